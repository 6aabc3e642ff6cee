#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/render/sprite.h"

namespace engine {

// An animator controller: named states that show sprite frames, parameters,
// and transitions between states. Controllers are data files under assets/
// ("<path>.controller.json"):
//
// {
//   "sheet": "Characters/Hero",            default sheet that frame names come from
//   "fps": 12,                             default frames per second
//   "parameters": [ {"name": "Speed", "type": "float", "default": 0},
//                   {"name": "Attack", "type": "trigger"} ],       float | int | bool | trigger
//   "defaultState": "Idle",                first state when left out
//   "states": [
//     {"name": "Idle", "loop": true, "fps": 8, "frames": ["Idle_0", "Idle_1"]},
//     {"name": "Attack", "loop": false, "speed": 1.5,
//      "parts": {"Body": ["Atk_0", "Atk_1"], "Body/Weapon": ["Sw_0", null]}},
//     {"name": "appear", "duration": 0.5, "loop": false}
//   ],
//   "transitions": [
//     {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.01}]},
//     {"from": "Attack", "to": "Idle", "exitTime": 1},
//     {"from": "*", "to": "Death", "conditions": [{"parameter": "Dead", "mode": "If"}], "canTransitionToSelf": false}
//   ]
// }
//
// "frames" drive the animator's own object's SpriteRenderer, "parts" the ones
// at child paths below it. A frame is a sprite name in the sheet, "sheet:name"
// for another sheet, a sprite path when there is no sheet, or null (no sprite).
// The top-level "sheet" is only the default: an animator with a skin (a rig's
// body sheet, see Animator::SetSkin) takes the frame names that would come from
// it from the skin instead, so one controller drives bodies of any look whose
// sheets name their frames alike. A state's own "sheet" and "sheet:name"
// frames stay as written.
// A state lasts "duration" seconds if given, else frames / fps (1 s when it has
// neither); its frames are spread evenly over that time. "from": "*" is an
// any-state transition (checked before the current state's own). Modes: If and
// IfNot (bool, trigger), Greater and Less (float, int), Equals and NotEqual (int).
// "exitTime" (in state lengths) makes the transition wait for that point.
enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  int parameter = 0;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  int from = -1;  // -1: any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  bool canTransitionToSelf = true;
};

// One frame as written: where its sprite comes from.
struct AnimatorFrameRef {
  std::string name;   // empty: no sprite
  std::string sheet;  // the sheet it names or its state names; empty: the default sheet (or the skin)
};

struct AnimatorTrack {
  int target = 0;  // index into AnimatorController::targets
  int slot = 0;    // index of this track among all the controller's tracks
  std::vector<AnimatorFrameRef> refs;
  std::vector<SpritePtr> frames;  // resolved against the default sheet
};

// Every track's frames resolved against one skin, by track slot.
struct AnimatorSkinFrames {
  std::string skin;
  std::vector<std::vector<SpritePtr>> tracks;
};

struct AnimatorState {
  std::string name;
  bool loop = true;
  float speed = 1;
  float length = 1;  // seconds at speed 1
  std::vector<AnimatorTrack> tracks;
  std::vector<int> transitions;  // this state's own, in file order
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<int> anyStateTransitions;
  std::vector<std::string> targets;  // "" = the animator's own object, else a child path
  int defaultState = 0;

  std::string sheet;  // the default sheet ("sheet"), empty when none
  int trackCount = 0;

  int FindState(const std::string& stateName) const;
  int FindParameter(const std::string& paramName) const;

  // The frames with names from the default sheet taken from `skin` instead;
  // null for no skin or the default sheet itself (the tracks' own frames
  // serve). Resolved once per skin and kept.
  std::shared_ptr<const AnimatorSkinFrames> FramesFor(const std::string& skin) const;

  // Null (and *error set) when the text is not a valid controller.
  static std::shared_ptr<const AnimatorController> Parse(const std::string& jsonText, const std::string& name,
                                                         std::string* error = nullptr);

 private:
  std::map<std::string, int> stateIndex_;
  std::map<std::string, int> paramIndex_;
  mutable std::mutex skinsMutex_;
  mutable std::map<std::string, std::shared_ptr<const AnimatorSkinFrames>> skins_;
};
using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

// Controllers by resource path, cached; null (and a logged error) when missing or broken.
struct AnimatorControllers {
  static AnimatorControllerPtr Load(const std::string& path);
  static void ClearCache();
};

}  // namespace engine
