/*
 * Drives sprite animation from a controller's state machine. Setters write into a value list
 * parallel to the controller's parameters, and each Tick advances time in the current state, looks
 * for a transition whose conditions hold, enters its target and writes the resulting frames to the
 * bound renderers. State, condition, target and track indices all refer to the current controller,
 * so replacing it means rebuilding values, skin frames and bindings together. The system at the
 * end holds the enabled animators and ticks them.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine {
namespace {
const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: break;
  }
  return "trigger";
}
}  // namespace

// Setting the controller already in use returns early, so the running state carries on
// undisturbed.
void Animator::SetController(AnimatorControllerPtr c) {
  if (c == controller_) return;
  // Both copies must be taken before the reset: it overwrites values_, and the old parameter list
  // is still needed to match names and types.
  AnimatorControllerPtr old = controller_;
  std::vector<Value> oldValues = values_;
  controller_ = std::move(c);
  ResetParameters();
  if (old && controller_)
    for (size_t i = 0; i < controller_->parameters.size(); ++i) {
      const auto& p = controller_->parameters[i];
      if (p.type == AnimatorParameterType::Trigger) continue;
      int j = old->FindParameter(p.name);
      if (j >= 0 && old->parameters[j].type == p.type) values_[i] = oldValues[j];
    }
  // -1 means no state entered yet; the next Tick enters the default state of the new controller.
  state_ = -1;
  time_ = 0;
  warned_.clear();
  // Skin tables are indexed by the track slots of one controller, so a table from the previous one
  // would give wrong frames or run out of range.
  skinFrames_ = controller_ ? controller_->FramesFor(skin_) : nullptr;
  Rebind();
}

// State and time are left alone, so the new look continues at the same point of the animation.
// Without a controller the name is just stored, and SetController resolves it later.
void Animator::SetSkin(const std::string& sheet) {
  if (sheet == skin_) return;
  skin_ = sheet;
  skinFrames_ = controller_ ? controller_->FramesFor(skin_) : nullptr;
  std::fill(shown_.begin(), shown_.end(), -1);  // the next step shows the new look
}

// Keeps values_ the same length and order as the controller's parameters, which lets an index from
// FindParameter address both.
void Animator::ResetParameters() {
  values_.clear();
  if (!controller_) return;
  for (auto& p : controller_->parameters) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
}

// Turns a name into an index into values_, or -1 when there is no controller, no such parameter or
// a different type. Setters ignore -1 and getters return zero or false. The insert into warned_
// succeeds once per name, so a call repeated every frame logs one warning until the controller
// changes.
int Animator::Param(const std::string& name, AnimatorParameterType type) const {
  if (!controller_) return -1;
  int i = controller_->FindParameter(name);
  if (i < 0) {
    if (warned_.insert(name).second) Log::Warning("Animator on {}: parameter '{}' does not exist", this->name(), name);
    return -1;
  }
  if (controller_->parameters[i].type != type) {
    if (warned_.insert(name).second)
      Log::Warning("Animator on {}: parameter '{}' is a {}, not a {}", this->name(), name,
                   TypeName(controller_->parameters[i].type), TypeName(type));
    return -1;
  }
  return i;
}

void Animator::SetFloat(const std::string& n, float v) {
  if (int i = Param(n, AnimatorParameterType::Float); i >= 0) values_[i].f = v;
}
void Animator::SetInteger(const std::string& n, int v) {
  if (int i = Param(n, AnimatorParameterType::Int); i >= 0) values_[i].i = v;
}
void Animator::SetBool(const std::string& n, bool v) {
  if (int i = Param(n, AnimatorParameterType::Bool); i >= 0) values_[i].b = v;
}
// A trigger is stored in the bool field and stays set until a transition that tests it fires,
// ResetTrigger clears it or the parameters are reset.
void Animator::SetTrigger(const std::string& n) {
  if (int i = Param(n, AnimatorParameterType::Trigger); i >= 0) values_[i].b = true;
}
void Animator::ResetTrigger(const std::string& n) {
  if (int i = Param(n, AnimatorParameterType::Trigger); i >= 0) values_[i].b = false;
}
float Animator::GetFloat(const std::string& n) const {
  int i = Param(n, AnimatorParameterType::Float);
  return i >= 0 ? values_[i].f : 0.f;
}
int Animator::GetInteger(const std::string& n) const {
  int i = Param(n, AnimatorParameterType::Int);
  return i >= 0 ? values_[i].i : 0;
}
bool Animator::GetBool(const std::string& n) const {
  int i = Param(n, AnimatorParameterType::Bool);
  return i >= 0 && values_[i].b;
}
bool Animator::HasParameter(const std::string& n) const { return controller_ && controller_->FindParameter(n) >= 0; }
bool Animator::HasState(const std::string& s) const { return controller_ && controller_->FindState(s) >= 0; }

// Filling shown_ with -1 marks every target as not yet shown, so a missing renderer is looked up
// again for the new state.
void Animator::Enter(int state) {
  state_ = state;
  time_ = 0;
  justEntered_ = true;
  std::fill(shown_.begin(), shown_.end(), -1);
}

void Animator::Play(const std::string& state, int, float normalizedTime) {
  if (!controller_) return;
  int s = controller_->FindState(state);
  if (s < 0) {
    Log::Warning("Animator on {}: no state '{}' to play", name(), state);
    return;
  }
  // Negative infinity is the default argument and stands for "no time given", which leaves every
  // finite value usable as a start point.
  bool timed = normalizedTime != -std::numeric_limits<float>::infinity();
  if (s == state_ && !timed) return;
  Enter(s);
  // Must follow Enter, which sets the time to zero. For a 2 s state, 0.25 starts at 0.5 s.
  if (timed) time_ = normalizedTime * controller_->states[s].length;
}

// Needs a controller. Before the first Tick it reports the state that Tick would enter.
int Animator::CurrentOrDefault() const { return state_ >= 0 ? state_ : controller_->defaultState; }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
  AnimatorStateInfo info;
  if (!controller_) return info;
  const AnimatorState& st = controller_->states[CurrentOrDefault()];
  info.name = st.name;
  // A 1 s state at speed 2 reports 0.5 s. The absolute value keeps the length positive for a
  // negative speed, and speed 0 falls back to the plain length.
  float sp = std::fabs(st.speed);
  info.length = sp > 0 ? st.length / sp : st.length;
  // time_ already runs at the state's speed, so it is divided by the unscaled length. It isn't
  // wrapped: 1.25 s into a 0.5 s state gives 2.5. A state without length counts as finished.
  info.normalizedTime = st.length > 0 ? (state_ >= 0 ? time_ : 0) / st.length : 1;
  info.loop = st.loop;
  return info;
}

// True when the exit point, if there is one, is reached and every condition passes. prevTime is
// the state time before this step's advance. Needs an entered state.
bool Animator::Holds(const AnimatorTransition& t, float prevTime) const {
  if (t.hasExitTime) {
    const AnimatorState& st = controller_->states[state_];
    float len = st.length;
    float prev = len > 0 ? prevTime / len : std::numeric_limits<float>::infinity();
    float cur = len > 0 ? time_ / len : std::numeric_limits<float>::infinity();
    bool reached;
    // With exitTime 0.75, a step from 1.7 to 1.8 passes lengths gives floor(0.95) = 0 and
    // floor(1.05) = 1, so it counts. Otherwise the total time is compared, which stays reached
    // once passed, so conditions may come true later.
    if (st.loop && t.exitTime < 1 && len > 0)
      // The exit point comes round once per loop; it counts in the step that passes it.
      reached = std::floor(prev - t.exitTime) < std::floor(cur - t.exitTime);
    else
      reached = cur >= t.exitTime;
    if (!reached) return false;
  }
  for (auto& c : t.conditions) {
    const Value& v = values_[c.parameter];
    bool isInt = controller_->parameters[c.parameter].type == AnimatorParameterType::Int;
    float x = isInt ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v.b; break;
      case AnimatorConditionMode::IfNot: ok = !v.b; break;
      case AnimatorConditionMode::Greater: ok = x > c.threshold; break;
      case AnimatorConditionMode::Less: ok = x < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = v.i == static_cast<int>(std::lround(c.threshold)); break;
      case AnimatorConditionMode::NotEqual: ok = v.i != static_cast<int>(std::lround(c.threshold)); break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::Tick(float dt) {
  if (!controller_) return;
  if (state_ < 0) Enter(controller_->defaultState);
  // Must be read before time advances, as Holds compares the two to find a passed exit point.
  float prev = time_;
  // A state entered since the last step is shown from its starting time first, instead of skipping
  // ahead by dt.
  if (!justEntered_) time_ += dt * speed * controller_->states[state_].speed;
  justEntered_ = false;

  const AnimatorTransition* fire = nullptr;
  // The first transition that holds wins, in file order, and the state's own are tried only when
  // no any-state one fired.
  for (int i : controller_->anyStateTransitions) {
    const auto& t = controller_->transitions[i];
    if (t.to == state_ && !t.canTransitionToSelf) continue;
    if (Holds(t, prev)) {
      fire = &t;
      break;
    }
  }
  if (!fire)
    for (int i : controller_->states[state_].transitions)
      if (Holds(controller_->transitions[i], prev)) {
        fire = &controller_->transitions[i];
        break;
      }
  if (fire) {
    // Only the triggers tested by the transition taken are used up; others stay pending.
    for (auto& c : fire->conditions)
      if (controller_->parameters[c.parameter].type == AnimatorParameterType::Trigger) values_[c.parameter].b = false;
    Enter(fire->to);
    justEntered_ = false;  // time runs from the next step
  }
  Apply();
}

void Animator::Apply() {
  const AnimatorState& st = controller_->states[state_];
  for (auto& track : st.tracks) {
    // The slot picks the same track in the skin's table, whose frames stand in the same order as
    // the track's own.
    const std::vector<SpritePtr>& frames = skinFrames_ ? skinFrames_->tracks[track.slot] : track.frames;
    int n = static_cast<int>(frames.size());
    if (n == 0) continue;
    int idx;
    // A state without length has no position to compute, so it rests on its last frame.
    if (st.length <= 0) {
      idx = n - 1;
    } else {
      float norm = std::max(0.f, time_ / st.length);
      if (st.loop) norm -= std::floor(norm);
      // Four frames over 0.5 s at 0.3 s: 0.6 * 4 = 2.4, so index 2. At 0.8 s a looping state wraps
      // 1.6 to 0.6 and shows 2 again, while a non-looping one is held at the last index, 3.
      idx = std::min(n - 1, static_cast<int>(norm * n));
    }
    // Written every step, as animated properties are: a sprite set by hand
    // lasts until the next animation step.
    SpriteRenderer* r = bindings_[track.target].get();
    if (!r && shown_[track.target] != idx) {  // parts may have been added since the last binding
      Rebind();
      r = bindings_[track.target].get();
    }
    shown_[track.target] = idx;
    if (r) r->sprite = frames[idx];
  }
}

// Builds bindings_ and shown_ parallel to the controller's targets. A path without a renderer
// still gets an empty entry, as tracks address both lists by target index.
void Animator::Rebind() {
  bindings_.clear();
  shown_.clear();
  if (!controller_) return;
  for (auto& path : controller_->targets) {
    SpriteRenderer* r = nullptr;
    if (path.empty()) {
      r = GetComponent<SpriteRenderer>();
    } else if (Transform* t = transform()->Find(path)) {
      r = t->gameObject()->GetComponent<SpriteRenderer>();
    }
    bindings_.emplace_back(r);
  }
  shown_.assign(bindings_.size(), -1);
}

void Animator::OnEnable() {
  // The first enabling skips the reset, so parameters set beforehand survive.
  if (wasEnabled_ && !keepAnimatorStateOnDisable) {
    ResetParameters();
    state_ = -1;
    time_ = 0;
  }
  wasEnabled_ = true;
  Rebind();
  gameObject()->world()->GetSystem<AnimatorSystem>().Add(this);
}

void Animator::OnDisable() {
  if (auto* s = gameObject()->world()->FindSystem<AnimatorSystem>()) s->Remove(this);
}

// ---- AnimatorSystem ----

void AnimatorSystem::Animate(float dt) {
  // Ticks run no game code, so the list cannot change underneath.
  for (Animator* a : animators_) a->Tick(dt);
}

// An animator listed twice would advance twice per frame, so a repeated Add does nothing.
void AnimatorSystem::Add(Animator* a) {
  if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

// The list holds plain pointers, so an animator has to leave it before it is destroyed. Removing
// one that isn't listed changes nothing.
void AnimatorSystem::Remove(Animator* a) {
  animators_.erase(std::remove(animators_.begin(), animators_.end(), a), animators_.end());
}

}  // namespace engine
