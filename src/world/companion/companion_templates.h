#pragma once

namespace engine {
class World;
}

// The companion's object templates and its two shots:
//  - "Prefabs/Friend/<name>" for every body sheet under "Sprites/Body/Friend/"
//    (the Friends rows' StringIds): the root "<name>" (tag "Player", so monsters
//    take it for a target and a multi-attack counts it; a dynamic zero-gravity
//    body with rotation frozen; one circle collider; Allince with the Sword, Bow
//    and Magic controllers), its child "Body" (the CharacterRig with its
//    Animator and SpriteRenderer, skinned with the body sheet) and its child
//    "BarHolder" with the sliders "HealthBar" and "ManaBar".
//  - "Prefabs/VFX/Arrow" and "Prefabs/VFX/EnergyBall": a Projectile and the
//    sheet of the same name under "Sprites/Effects/", drawn pointing along +x.
void RegisterCompanionTemplates(engine::World& world);
