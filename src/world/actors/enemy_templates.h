#pragma once
#include <string>
#include <vector>

namespace engine {
class World;
}

// The monsters' object templates:
//  - "Prefabs/Monster/Default/Enemy", the base of every monster: the root
//    "Enemy" (tag "Enemy", a dynamic body with rotation frozen, one circle
//    collider at the feet, Enemy) and its child 0 "BarHolder", a world-space
//    canvas with the slider "HealthBar" (Enemy.healthBar).
//  - "Prefabs/Monster/<PrefabType>/<name>", one look per body sheet under
//    "Sprites/Body/Monster/<PrefabType>/", built as its rig layout wants it
//    (the spawner places it as child 1 of the base):
//      Velkit    <name> [SpriteRenderer, CharacterRig, Animator]
//      Dorrow    <name> > Rig > Pivot > Body [SpriteRenderer, Animator]
//      Tamberly  <name> > Rig > Body [SpriteRenderer, Animator]
//    The animator runs the layout's controller "Animations/Monster/<PrefabType>"
//    in the body's own sheet.
void RegisterEnemyTemplates(engine::World& world);

// The three rig layouts a Monsters row's PrefabType may name.
const std::vector<std::string>& MonsterRigLayouts();
