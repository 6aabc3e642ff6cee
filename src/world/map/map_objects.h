#pragma once
#include "data/enums.h"
#include "engine/math.h"

namespace engine {
class Transform;
}  // namespace engine
class NPC;
class TresureBox;

namespace map_objects {

// A townsperson of `type` with its feet at `position`: its figure (the
// townsfolk controller in its own body sheet), a trigger circle, the focus
// ring, the speech bubble and, under `buttons` (the scene's canvas of world
// buttons) when there is one, its name button.
NPC* BuildTownsperson(engine::Transform* parent, NPCType type, engine::Vec2 position, engine::Transform* buttons);
// A closed chest standing at `position`, with its sparkle and its (hidden) burst.
TresureBox* BuildTresureBox(engine::Transform* parent, engine::Vec2 position);

}  // namespace map_objects
