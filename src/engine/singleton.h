#pragma once
#include <string>

#include "engine/world.h"

namespace engine {

// The two accessors of the game's managers, over one cached Ref. Both follow
// the liveness rule of IsAlive: a cached instance that is marked for
// destruction, or that belongs to another world, counts as absent at once, so
// a manager whose scene is going is never handed out.

// Find-only: the cached instance, else the first live T in the loaded scenes
// (then cached); null when there is none. Never makes one.
template <class T>
T* FindInstance(Ref<T>& cache) {
  if (T* cached = cache.get(); IsAlive(cached) && cached->gameObject()->world() == World::CurrentOrNull())
    return cached;
  cache = FindObjectOfType<T>();
  return cache.get();
}

// Find-or-create: as FindInstance, else a new object named `objectName` in the
// current scene with a T added (its Awake runs before this returns).
template <class T>
T* FindOrCreateInstance(Ref<T>& cache, const std::string& objectName) {
  if (T* found = FindInstance(cache)) return found;
  T* made = World::Current().CreateGameObject(objectName)->template AddComponent<T>();
  cache = made;
  return made;
}

}  // namespace engine
