#pragma once
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/render/sprite.h"
#include "engine/world.h"

namespace engine {

struct AnimatorStateInfo {
  std::string name;
  float length = 0;          // seconds, the state's own speed included
  float normalizedTime = 0;  // 1 per pass through the state
  bool loop = false;
  bool IsName(const std::string& n) const { return name == n; }
};

// Runs a controller's state machine and swaps the sprites it names. The
// animation step (after routines, before LateUpdate) advances time, takes at
// most one transition and writes the current frames.
class Animator : public Component {
 public:
  float speed = 1;
  // Off: switching the animator (or its object) off and on again starts over
  // from the default state with default parameters.
  bool keepAnimatorStateOnDisable = false;

  AnimatorControllerPtr controller() const { return controller_; }
  // Swapping controllers keeps the values of float, int and bool parameters
  // that the new controller has under the same name and type; the rest start
  // at their defaults, pending triggers are dropped, and the new controller
  // begins in its default state.
  void SetController(AnimatorControllerPtr c);

  // The sprite sheet the controller's frame names come from instead of its
  // default "sheet" (a body's look); empty for the controller's own. Kept
  // across controller swaps, so one controller per attack type serves every
  // body whose sheet names its frames alike.
  const std::string& skin() const { return skin_; }
  void SetSkin(const std::string& sheet);

  // Switches at once (and restarts the state when normalizedTime is given);
  // without a time, a state that is already playing carries on.
  void Play(const std::string& state, int layer = -1,
            float normalizedTime = -std::numeric_limits<float>::infinity());
  bool HasState(const std::string& state) const;

  void SetFloat(const std::string& name, float v);
  void SetInteger(const std::string& name, int v);
  void SetBool(const std::string& name, bool v);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  float GetFloat(const std::string& name) const;
  int GetInteger(const std::string& name) const;
  bool GetBool(const std::string& name) const;
  bool HasParameter(const std::string& name) const;

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  std::string currentStateName() const { return GetCurrentAnimatorStateInfo().name; }
  float currentStateLength() const { return GetCurrentAnimatorStateInfo().length; }

  // Looks up the renderers again (after parts were added or replaced).
  void Rebind();
  // One animation step; the animation system calls it every frame.
  void Tick(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  int Param(const std::string& name, AnimatorParameterType type) const;
  void ResetParameters();
  void Enter(int state);
  bool Holds(const AnimatorTransition& t, float prevTime) const;
  void Apply();
  int CurrentOrDefault() const;

  AnimatorControllerPtr controller_;
  std::string skin_;
  std::shared_ptr<const AnimatorSkinFrames> skinFrames_;  // null: the controller's own frames
  std::vector<Value> values_;
  int state_ = -1;
  float time_ = 0;
  bool justEntered_ = false;
  bool wasEnabled_ = false;
  std::vector<Ref<SpriteRenderer>> bindings_;
  std::vector<int> shown_;  // frame index last shown per target
  mutable std::set<std::string> warned_;
};

class AnimatorSystem : public EngineSystem {
 public:
  void Animate(float dt) override;
  void Add(Animator* a);
  void Remove(Animator* a);
  size_t count() const { return animators_.size(); }

 private:
  std::vector<Animator*> animators_;
};

}  // namespace engine
