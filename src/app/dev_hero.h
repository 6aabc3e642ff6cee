#pragma once

namespace engine {
class World;
}

// The development scene "DevHeroTarget": the game started on Meadow1 at the
// map's own arrival point, with a training target (tagged "Enemy", standing still, all but
// unkillable) 3 units east of the hero, which the hero hunts and strikes.
void RegisterDevHeroScene(engine::World& world);
