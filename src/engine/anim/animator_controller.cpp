/*
 * Turns controller JSON into a checked, read-only AnimatorController and caches the result by
 * path. Parse reads parameters first, then states, then transitions, because each later part
 * refers to earlier ones by index. Sprites are resolved against the default sheet while parsing,
 * but each frame's written reference is kept so that FramesFor can resolve it again for a skin. A
 * bad file raises an exception inside Parse, which becomes a null result with an error text.
 */
#include "engine/anim/animator_controller.h"

#include <nlohmann/json.hpp>

#include <set>
#include <stdexcept>

#include "engine/asset_cache.h"
#include "engine/assets.h"
#include "engine/log.h"

namespace engine {
namespace {

using nlohmann::json;

// Must be called under Parse's try block, which turns the exception into the error text. Being
// noreturn, it can end a function that returns a value.
[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

AnimatorParameterType ParamType(const std::string& s) {
  if (s == "float") return AnimatorParameterType::Float;
  if (s == "int") return AnimatorParameterType::Int;
  if (s == "bool") return AnimatorParameterType::Bool;
  if (s == "trigger") return AnimatorParameterType::Trigger;
  Fail("unknown parameter type '" + s + "'");
}

// Checks the mode against the parameter's type, since Animator::Holds reads a different field for
// each kind of mode and a mismatch would test one that the parameter's setter never writes. Bools
// take If and IfNot, triggers If, floats Greater and Less, and ints those two plus Equals and
// NotEqual.
AnimatorConditionMode Mode(const std::string& s, AnimatorParameterType t, const std::string& param) {
  using M = AnimatorConditionMode;
  using T = AnimatorParameterType;
  static const std::map<std::string, M> modes = {{"If", M::If},       {"IfNot", M::IfNot},   {"Greater", M::Greater},
                                                 {"Less", M::Less},   {"Equals", M::Equals}, {"NotEqual", M::NotEqual}};
  auto it = modes.find(s);
  if (it == modes.end()) Fail("unknown condition mode '" + s + "'");
  M m = it->second;
  bool flag = t == T::Bool || t == T::Trigger;
  bool ok = flag ? (m == M::If || (m == M::IfNot && t == T::Bool))
                 : (m == M::Greater || m == M::Less || (t == T::Int && (m == M::Equals || m == M::NotEqual)));
  if (!ok) Fail("mode '" + s + "' does not fit parameter '" + param + "'");
  return m;
}

// A frame as written: null, "sheet:name", or a name from the state's own sheet
// (ownSheet, empty when the state names none) or else the default sheet.
AnimatorFrameRef ParseFrame(const json& f, const std::string& ownSheet) {
  // An empty name means a frame that shows no sprite. Any other non-string value throws and so
  // rejects the whole controller.
  if (f.is_null()) return {};
  std::string ref = f.get<std::string>();
  // Splits at the first colon: "Weapons:Sw_0" becomes name Sw_0 in sheet Weapons, overriding the
  // state's sheet.
  if (auto colon = ref.find(':'); colon != std::string::npos) return {ref.substr(colon + 1), ref.substr(0, colon)};
  return {ref, ownSheet};
}

// Looks up sprites for one controller and remembers the ones not found, so a name used in many
// frames is warned about once.
struct FrameResolver {
  std::string controller;
  std::set<std::string> missing;

  // `defaultSheet` serves the frames that name no sheet; without one a name is a sprite path.
  SpritePtr Resolve(const AnimatorFrameRef& ref, const std::string& defaultSheet) {
    // A deliberately blank frame gives null without a warning.
    if (ref.name.empty()) return nullptr;
    const std::string& sheet = ref.sheet.empty() ? defaultSheet : ref.sheet;
    SpritePtr sp = sheet.empty() ? Sprites::Load(ref.name) : Sprites::Find(sheet, ref.name);
    if (!sp && missing.insert(sheet + ":" + ref.name).second)
      Log::Warning("Animator controller {}: no sprite '{}'{}", controller, ref.name, sheet.empty() ? "" : " in " + sheet);
    return sp;
  }
};

}  // namespace

// Null tells the animator to use the tracks' own frames. Otherwise returns a table with one frame
// list per track slot, built on the first request for a skin.
std::shared_ptr<const AnimatorSkinFrames> AnimatorController::FramesFor(const std::string& skin) const {
  if (skin.empty() || skin == sheet) return nullptr;
  // Controllers are shared as const, so this cache is mutable and guarded. The lock is held while
  // the table is built, so a skin is not resolved twice at once.
  std::lock_guard lock(skinsMutex_);
  if (auto it = skins_.find(skin); it != skins_.end()) return it->second;
  auto table = std::make_shared<AnimatorSkinFrames>();
  table->skin = skin;
  // Sized for every track up front, so a track with an empty frame list still has an entry at its
  // slot.
  table->tracks.resize(static_cast<size_t>(trackCount));
  FrameResolver frames{name + " with skin " + skin, {}};
  for (const auto& st : states)
    for (const auto& t : st.tracks)
      for (const auto& ref : t.refs) table->tracks[static_cast<size_t>(t.slot)].push_back(frames.Resolve(ref, skin));
  return skins_.emplace(skin, std::move(table)).first->second;
}

// Returns -1 for an unknown name, which callers must check before indexing.
int AnimatorController::FindState(const std::string& s) const {
  auto it = stateIndex_.find(s);
  return it == stateIndex_.end() ? -1 : it->second;
}

int AnimatorController::FindParameter(const std::string& p) const {
  auto it = paramIndex_.find(p);
  return it == paramIndex_.end() ? -1 : it->second;
}

// Builds the controller in one pass and hands it out only when everything was valid. JSON errors,
// missing keys and wrong value types arrive as exceptions just like Fail's own. The error pointer
// may be null.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const std::string& text, const std::string& name,
                                                                     std::string* error) {
  auto c = std::make_shared<AnimatorController>();
  c->name = name;
  try {
    json j = json::parse(text);
    c->sheet = j.value("sheet", std::string());
    float fps = j.value("fps", 12.0f);
    FrameResolver frames{name, {}};

    for (auto& p : j.value("parameters", json::array())) {
      AnimatorParameter ap;
      ap.name = p.at("name").get<std::string>();
      ap.type = ParamType(p.at("type").get<std::string>());
      if (p.contains("default")) {
        auto& d = p["default"];
        if (ap.type == AnimatorParameterType::Float) ap.defaultFloat = d.get<float>();
        if (ap.type == AnimatorParameterType::Int) ap.defaultInt = d.get<int>();
        if (ap.type == AnimatorParameterType::Bool) ap.defaultBool = d.get<bool>();
      }
      if (c->paramIndex_.count(ap.name)) Fail("parameter '" + ap.name + "' appears twice");
      // The size before the push is the index the parameter is about to get.
      c->paramIndex_[ap.name] = static_cast<int>(c->parameters.size());
      c->parameters.push_back(ap);
    }

    // Gives each distinct path one index, so states that all drive "Body" share one target and
    // thereby one renderer binding in the animator.
    auto target = [&c](const std::string& path) {
      for (size_t i = 0; i < c->targets.size(); ++i)
        if (c->targets[i] == path) return static_cast<int>(i);
      c->targets.push_back(path);
      return static_cast<int>(c->targets.size() - 1);
    };
    auto states = j.at("states");
    if (!states.is_array() || states.empty()) Fail("a controller needs at least one state");
    for (auto& s : states) {
      AnimatorState st;
      st.name = s.at("name").get<std::string>();
      st.loop = s.value("loop", true);
      st.speed = s.value("speed", 1.0f);
      const std::string ownSheet = s.value("sheet", std::string());
      float stFps = s.value("fps", fps);
      // Zero is refused too, because the frame count is divided by it below. The check applies
      // even when a duration is given.
      if (!(stFps > 0)) Fail("state '" + st.name + "' needs fps above 0");
      size_t longest = 0;
      auto track = [&](const std::string& path, const json& list) {
        AnimatorTrack t;
        t.target = target(path);
        // The counter runs on across states: if the first state has two tracks, they get slots 0
        // and 1 and the next state starts at 2.
        t.slot = c->trackCount++;
        for (auto& f : list) {
          t.refs.push_back(ParseFrame(f, ownSheet));
          t.frames.push_back(frames.Resolve(t.refs.back(), c->sheet));
        }
        // The track with the most frames sets the state's length; shorter ones are stretched over
        // it. At 12 fps, tracks of 6 and 3 frames last 0.5 s, and the shorter one changes half as
        // often.
        longest = std::max(longest, t.frames.size());
        st.tracks.push_back(std::move(t));
      };
      // The empty path is the animator's own object.
      if (s.contains("frames")) track("", s["frames"]);
      json parts = s.value("parts", json::object());
      for (auto& [path, list] : parts.items()) track(path, list);
      // A given duration wins over the frame count. Two frames at 8 fps make 0.25 s, and with
      // neither the struct's default of 1 s stays. Zero is accepted; such a state shows its last
      // frame.
      if (s.contains("duration"))
        st.length = s["duration"].get<float>();
      else if (longest > 0)
        st.length = static_cast<float>(longest) / stFps;
      if (!(st.length >= 0)) Fail("state '" + st.name + "' has a negative duration");
      if (c->stateIndex_.count(st.name)) Fail("state '" + st.name + "' appears twice");
      // Must come before the push, which moves the name out of st.
      c->stateIndex_[st.name] = static_cast<int>(c->states.size());
      c->states.push_back(std::move(st));
    }
    if (j.contains("defaultState")) {
      c->defaultState = c->FindState(j["defaultState"].get<std::string>());
      if (c->defaultState < 0) Fail("default state '" + j["defaultState"].get<std::string>() + "' is not a state");
    }

    for (auto& t : j.value("transitions", json::array())) {
      AnimatorTransition tr;
      std::string from = t.at("from").get<std::string>();
      std::string to = t.at("to").get<std::string>();
      // -1 means any state here but also "not found" from FindState, so the check below looks at
      // the text again to tell them apart.
      tr.from = from == "*" ? -1 : c->FindState(from);
      tr.to = c->FindState(to);
      if (from != "*" && tr.from < 0) Fail("transition from unknown state '" + from + "'");
      if (tr.to < 0) Fail("transition to unknown state '" + to + "'");
      // The presence of the key decides whether the transition waits; the default of 1 only fills
      // the field.
      tr.hasExitTime = t.contains("exitTime");
      tr.exitTime = t.value("exitTime", 1.0f);
      tr.canTransitionToSelf = t.value("canTransitionToSelf", true);
      for (auto& cond : t.value("conditions", json::array())) {
        std::string pname = cond.at("parameter").get<std::string>();
        // Conditions store the index instead of the name, so testing them each step needs no
        // lookup.
        int pi = c->FindParameter(pname);
        if (pi < 0) Fail("condition on unknown parameter '" + pname + "'");
        AnimatorCondition ac;
        ac.parameter = pi;
        ac.mode = Mode(cond.at("mode").get<std::string>(), c->parameters[pi].type, pname);
        ac.threshold = cond.value("threshold", 0.0f);
        tr.conditions.push_back(ac);
      }
      // Without a condition or an exit point it would fire every frame.
      if (tr.conditions.empty() && !tr.hasExitTime) Fail("transition " + from + " -> " + to + " can never wait");
      // Both lists hold indices into transitions, appended in file order, which is the order the
      // animator tries them in.
      int index = static_cast<int>(c->transitions.size());
      if (tr.from < 0)
        c->anyStateTransitions.push_back(index);
      else
        c->states[tr.from].transitions.push_back(index);
      c->transitions.push_back(tr);
    }
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return nullptr;
  }
  return c;
}

namespace {

// The path also serves as the controller's name in log messages. A missing file is a warning and
// an invalid one an error; both give null.
AnimatorControllerPtr LoadController(const std::string& path) {
  auto text = Assets::ReadText(Assets::PathFor(path, ".controller.json"));
  if (!text) {
    Log::Warning("No animator controller at {}", path);
    return nullptr;
  }
  std::string error;
  auto c = AnimatorController::Parse(*text, path, &error);
  if (!c) Log::Error("Animator controller {} is broken: {}", path, error);
  return c;
}

// A function-local static is built on first use, so it doesn't depend on the initialization order
// of other globals.
AssetCache<AnimatorController>& ControllerCache() {
  static AssetCache<AnimatorController> cache(LoadController);
  return cache;
}

}  // namespace

AnimatorControllerPtr AnimatorControllers::Load(const std::string& path) { return ControllerCache().Get(path); }

// Controllers still held by an animator stay alive through their shared pointers.
void AnimatorControllers::ClearCache() { ControllerCache().Clear(); }

}  // namespace engine
