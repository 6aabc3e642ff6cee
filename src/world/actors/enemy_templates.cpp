/*
 * Registers builder functions that put monster objects together in code: one for the base that
 * monsters share (body, feet collider, health bar) and one for each look, made from a body sheet.
 * RegisterEnemyTemplates walks the layouts and the sheets found for each, and registers a builder
 * under the matching path. No monster object is created at that point; this happens when a builder
 * runs with a parent.
 */
#include "world/actors/enemy_templates.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/character_rig.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "ui/widgets/placement.h"
#include "world/actors/enemy.h"
#include "world/actors/player_templates.h"

using namespace engine;

namespace {

constexpr const char* kBodySheets = "Sprites/Body/Monster/";
constexpr const char* kControllers = "Animations/Monster/";
constexpr float kBarHeight = 1.4f;  // above the feet; Setup lifts it over taller bodies
constexpr Vec2 kBarSize{20, 2};     // canvas pixels, 16 to a unit

GameObject* BuildBase(Transform* parent) {
  World& w = World::Current();
  GameObject* root = w.CreateGameObject("Enemy", parent);
  root->SetTag("Enemy");
  auto* body = root->AddComponent<Rigidbody2D>();
  body->SetBodyType(RigidbodyType2D::Dynamic);
  body->SetFreezeRotation(true);
  // Radius 0.3 with the centre 0.3 up puts the circle's lowest point at y 0, so the root's origin
  // is the spot the monster stands on.
  auto* feet = root->AddComponent<CircleCollider2D>();
  feet->SetRadius(0.3f);
  feet->SetOffset({0, 0.3f});
  auto* enemy = root->AddComponent<Enemy>();

  // The holder has to be the first child made, because the look is expected after it as child 1.
  // At 16 pixels to a unit, the 20 by 2 bar measures 1.25 by 0.125 units.
  Canvas* holder = CreateCanvas("BarHolder", Canvas::RenderMode::WorldSpace, 0, root->transform());
  holder->transform()->SetLocalPosition({0, kBarHeight, 0});
  RectOf(holder)->sizeDelta = kBarSize;
  GameObject* barGo = CreateUIObject("HealthBar", holder->transform());
  RectOf(barGo)->Stretch();
  auto* back = barGo->AddComponent<Image>();
  back->sprite = Sprites::Find(widgets::kToolkitSheet, "White");
  back->color = {0.08f, 0.06f, 0.1f, 0.85f};
  back->raycastTarget = false;
  auto* slider = barGo->AddComponent<Slider>();
  slider->interactable = false;
  GameObject* fillGo = CreateUIObject("Fill", barGo->transform());
  RectOf(fillGo)->Stretch();
  auto* fill = fillGo->AddComponent<Image>();
  fill->sprite = back->sprite;
  fill->color = {0.86f, 0.2f, 0.2f, 1};
  fill->raycastTarget = false;
  slider->fillRect = RectOf(fillGo);
  enemy->healthBar = slider;
  // The bar starts hidden; enemy->healthBar already refers to its slider, so it can be reached and
  // shown through that.
  barGo->SetActive(false);
  return root;
}

// The object that shows the body: its renderer and the layout's animator in the body's sheet.
void AddBody(GameObject* go, const std::string& layout, const std::string& sheet) {
  auto* renderer = go->AddComponent<SpriteRenderer>();
  renderer->sprite = Sprites::Find(sheet, "Idle_0");
  renderer->sortingLayer = 1;
  auto* animator = go->AddComponent<Animator>();
  animator->SetController(AnimatorControllers::Load(kControllers + layout));
  animator->SetSkin(sheet);
}

// The builder holds its own copies of both strings, so it stays valid after the caller's list of
// sheet names is gone.
TemplateBuilder Look(std::string layout, std::string name) {
  return [layout = std::move(layout), name = std::move(name)](Transform* parent) {
    World& w = World::Current();
    const std::string sheet = kBodySheets + layout + "/" + name;
    GameObject* root = w.CreateGameObject(name, parent);
    if (layout == "Velkit") {
      AddBody(root, layout, sheet);
      root->AddComponent<CharacterRig>();
    } else if (layout == "Dorrow") {
      GameObject* rig = w.CreateGameObject("Rig", root->transform());
      GameObject* pivot = w.CreateGameObject("Pivot", rig->transform());
      AddBody(w.CreateGameObject("Body", pivot->transform()), layout, sheet);
    } else {
      // A layout without a branch of its own lands here: a new name in MonsterRigLayouts gets the
      // Rig > Body shape until a branch is added for it.
      GameObject* rig = w.CreateGameObject("Rig", root->transform());
      AddBody(w.CreateGameObject("Body", rig->transform()), layout, sheet);
    }
    return root;
  };
}

}  // namespace

const std::vector<std::string>& MonsterRigLayouts() {
  static const std::vector<std::string> layouts{"Velkit", "Dorrow", "Tamberly"};
  return layouts;
}

void RegisterEnemyTemplates(World& world) {
  world.RegisterTemplate(Enemy::kBaseTemplate, BuildBase);
  for (const std::string& layout : MonsterRigLayouts())
    for (const std::string& name : BodySheetNames(kBodySheets + layout))
      world.RegisterTemplate(Enemy::kLookFolder + layout + "/" + name, Look(layout, name));
}
