#pragma once
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/render/sprite.h"

namespace engine {

// A character drawn from layered sprite parts (body, head, weapon...) on child
// objects of one rig object, all driven by one animator. Actors face by the
// rig object's horizontal scale, so flipping it flips every part together.
class CharacterRig : public Component {
 public:
  // Builds a rig object under parent: an Animator with the controller, this
  // component, and one renderer per part path, drawn in the order given. The
  // skin is the body's sprite sheet, which the controller's frame names are
  // found in (empty: the controller's own sheet).
  static CharacterRig* Create(const std::string& name, Transform* parent, const std::vector<std::string>& partPaths,
                              AnimatorControllerPtr controller, const std::string& skin = "");

  // The rig's animator: on the rig object itself, else the first one below it.
  Animator* animator() const;

  // A renderer at a child path ("Body", "Body/Weapon"), creating the objects
  // along the path when missing. Parts are drawn in sortingOrder.
  SpriteRenderer* AddPart(const std::string& path, int sortingOrder);
  SpriteRenderer* part(const std::string& path) const;
  std::vector<SpriteRenderer*> parts() const;

  // The body's sprite sheet (see Animator::SetSkin); a swapped controller keeps it.
  std::string skin() const;
  void SetSkin(const std::string& sheet);

  // Tints every part (hit flashes, fading out).
  void SetColor(Color c);
  Color color() const { return color_; }
  // Moves all parts to a sorting layer, keeping their order within the rig.
  void SetSortingLayer(int layer);

 private:
  struct Part {
    std::string path;
    Ref<SpriteRenderer> renderer;
  };
  std::vector<Part> parts_;
  Color color_ = Color::White();
};

}  // namespace engine
