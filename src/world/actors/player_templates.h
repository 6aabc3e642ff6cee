#pragma once
#include <string>
#include <vector>

namespace engine {
class World;
}

// The hero's object templates:
//  - "Prefabs/Player": the root "Player" (tag "Player", a dynamic zero-gravity
//    body with rotation frozen, one circle collider, Player with the Sword, Bow
//    and Magic controllers) and its child "BarHolder", a world-space canvas over
//    the head with the sliders "HealthBar" and "ManaBar". The body is added under
//    the root by Player::ShapeChange.
//  - "Prefabs/ShapeChange/Default/<name>" for the characters' own shapes and
//    "Prefabs/ShapeChange/<name>" for every shape: one object "<name>" with the
//    CharacterRig, its Animator and the SpriteRenderer, drawn from
//    "Sprites/Body/ShapeChange/[Default/]<name>". One template per body sheet
//    the art holds there.
void RegisterPlayerTemplates(engine::World& world);

// The names of the body sheets in a folder of the content (the hero's shapes,
// a monster layout, the companions), sorted.
std::vector<std::string> BodySheetNames(const std::string& folder);
