/*
 * Registers a builder under MainScene's player template name that assembles the hero in code: a
 * root with body, collider and Player component, and a child carrying the sprite.
 */
#include "world/map/hero_stand_in.h"

#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "engine/world.h"
#include "world/actors/player.h"
#include "world/main_scene.h"

void RegisterHeroStandIn(engine::World& world) {
  world.RegisterTemplate(MainScene::kPlayerTemplate, [](engine::Transform* parent) {
    // Looked up when the template is built, so the lambda holds no reference to the world that
    // registered it.
    engine::World& w = engine::World::Current();
    engine::GameObject* hero = w.CreateGameObject("Player", parent);
    hero->SetTag("Player");
    auto* body = hero->AddComponent<engine::Rigidbody2D>();
    // Otherwise contacts could spin the body and the sprite below it.
    body->SetFreezeRotation(true);
    hero->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    hero->AddComponent<Player>();
    engine::GameObject* rig = w.CreateGameObject("Body", hero->transform());
    auto* r = rig->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprites::Find("Sprites/Body/ShapeChange/Default/Hero", "Idle_0");
    r->sortingLayer = 1;
    return hero;
  });
}
