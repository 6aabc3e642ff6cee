#pragma once
#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/world.h"

// Starts like the game, on a chosen map, and then plays a few steps of a
// story moment the way a player would reach it: a routine that outlives the
// start screen and runs once the map's build is done.
class StoryMoment : public engine::Component {
 public:
  std::string map;  // a Maps StringId
  std::function<engine::Routine(StoryMoment&)> play;
  // When set: changes the loaded saves just before scene "Main" loads.
  std::function<void()> prepare;

  void Awake() override;
  void Update() override;

  // The hero set down at a point (the physics step delivers what it walks into).
  static void PutHero(engine::Vec2 at);
  static void CloseDialogs();
  template <class T>
  static T* First(const std::function<bool(T&)>& pick) {
    for (T* t : engine::FindObjectsOfType<T>())
      if (engine::IsAlive(t) && pick(*t)) return t;
    return nullptr;
  }

 private:
  bool started_ = false;
  bool playing_ = false;
};

// The start screen's start-up with a story moment on `map`.
void Moment(const std::string& map, std::function<engine::Routine(StoryMoment&)> play,
            std::function<void()> prepare = {});

// Development scenes of the story's moments, each started like the game on a
// fresh save and then played a few steps the way a player gets there:
// "DevStoryCaptain" (the hero at the captain), "DevStoryDialog" (the
// welcome accepted, then replayed from the tracker over the paused town),
// "DevStoryGate" (the hero in the town's east gate) and "DevStoryChest" (a
// chest opened on Dewdrop Field).
void RegisterDevStoryScenes(engine::World& world);
