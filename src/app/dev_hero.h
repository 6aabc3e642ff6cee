#pragma once
#include "engine/math.h"

namespace engine {
class World;
}
class Enemy;

// A training target at `at` in the current scene: tagged "Enemy", standing
// still, all but unkillable, of the given level.
Enemy* PlaceTrainingTarget(engine::Vec3 at, int level = 1);

// The development scene "DevHeroTarget": the game started on Meadow1 at the
// map's own arrival point, with a training target (tagged "Enemy", standing still, all but
// unkillable) 3 units east of the hero, which the hero hunts and strikes.
void RegisterDevHeroScene(engine::World& world);
