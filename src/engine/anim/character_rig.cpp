/*
 * Builds and manages a character made of several sprite renderers under one object, with an
 * Animator choosing their frames. Parts are found by child path, the same paths a controller uses
 * as targets, so the two must agree. Skin changes go to the animator, while tint and layer go
 * straight to the renderers.
 */
#include "engine/anim/character_rig.h"

namespace engine {

CharacterRig* CharacterRig::Create(const std::string& name, Transform* parent,
                                   const std::vector<std::string>& partPaths, AnimatorControllerPtr controller,
                                   const std::string& skin) {
  World& w = World::Current();
  w.BeginAwakeBatch();
  GameObject* go = w.CreateGameObject(name, parent);
  auto* rig = go->AddComponent<CharacterRig>();
  // The position in the list becomes the sorting order: "Body" then "Weapon" get 0 and 1. Parts
  // exist before the controller is set, so its binding pass finds them.
  for (size_t i = 0; i < partPaths.size(); ++i) rig->AddPart(partPaths[i], static_cast<int>(i));
  auto* animator = go->AddComponent<Animator>();
  // Set before the controller, so the frames are resolved for this skin right away.
  animator->SetSkin(skin);
  animator->SetController(std::move(controller));
  w.EndAwakeBatch();
  return rig;
}

std::string CharacterRig::skin() const {
  auto* a = animator();
  return a ? a->skin() : std::string();
}

void CharacterRig::SetSkin(const std::string& sheet) {
  if (auto* a = animator()) a->SetSkin(sheet);
}

Animator* CharacterRig::animator() const {
  if (auto* a = GetComponent<Animator>()) return a;
  return GetComponentInChildren<Animator>(true);
}

// Walks the path piece by piece and reuses objects that exist: "Body/Weapon" finds or creates
// Body, then Weapon below it. Calling it again for a known path updates the order and tint without
// adding a second entry.
SpriteRenderer* CharacterRig::AddPart(const std::string& path, int sortingOrder) {
  Transform* cur = transform();
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string piece = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    Transform* next = cur->Find(piece);
    if (!next) next = gameObject()->world()->CreateGameObject(piece, cur)->transform();
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  GameObject* go = cur->gameObject();
  auto* r = go->GetComponent<SpriteRenderer>();
  if (!r) r = go->AddComponent<SpriteRenderer>();
  r->sortingOrder = sortingOrder;
  r->color = color_;
  for (auto& p : parts_)
    if (p.path == path) {
      p.renderer = r;
      return r;
    }
  parts_.push_back({path, r});
  // The animator may already hold an empty binding for this path, so it has to look again.
  if (auto* a = animator()) a->Rebind();
  return r;
}

// Null for an unknown path and for a part whose renderer is gone.
SpriteRenderer* CharacterRig::part(const std::string& path) const {
  for (auto& p : parts_)
    if (p.path == path) return p.renderer.get();
  return nullptr;
}

std::vector<SpriteRenderer*> CharacterRig::parts() const {
  std::vector<SpriteRenderer*> out;
  for (auto& p : parts_)
    if (auto* r = p.renderer.get()) out.push_back(r);
  return out;
}

void CharacterRig::SetColor(Color c) {
  // Remembered so that parts added later start with the same tint.
  color_ = c;
  for (auto* r : parts()) r->color = c;
}

void CharacterRig::SetSortingLayer(int layer) {
  for (auto* r : parts()) r->sortingLayer = layer;
}

}  // namespace engine
