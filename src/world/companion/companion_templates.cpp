/*
 * Registers builders that assemble companions and shots in code, so the world can create them by
 * template path. RegisterCompanionTemplates stores one lambda per body sheet and per shot type,
 * and no object is built until a lambda runs. BuildCompanion then makes the object tree and hands
 * Allince its controllers and head bars. BuildShot leaves target, damage and speed at Projectile's
 * defaults, so whoever fires the shot has to fill them in.
 */
#include "world/companion/companion_templates.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/character_rig.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "ui/widgets/head_bar.h"
#include "world/actors/player_templates.h"
#include "world/companion/allince.h"
#include "world/companion/projectile.h"
#include "world/vfx/frame_player.h"

using namespace engine;

namespace {

// The trailing slash matters: sheet names are appended to the folder as they are.
constexpr const char* kBodySheets = "Sprites/Body/Friend/";
constexpr const char* kEffectSheets = "Sprites/Effects/";
// This order becomes the index order of Allince::controllers.
constexpr const char* kControllers[] = {"Animations/Humanoid/Sword", "Animations/Humanoid/Bow",
                                        "Animations/Humanoid/Magic"};
// The bars stand this far above the top of the body.
constexpr float kBarsClearance = 0.3f;
// Shots draw over the ground and the actors, like the other effects.
constexpr int kShotLayer = 2;
constexpr float kShotFps = 10;

GameObject* BuildCompanion(const std::string& name, const std::string& sheet, Transform* parent) {
  World& w = World::Current();
  GameObject* root = w.CreateGameObject(name, parent);
  root->SetTag("Player");
  auto* body = root->AddComponent<Rigidbody2D>();
  body->SetBodyType(RigidbodyType2D::Dynamic);
  body->SetFreezeRotation(true);
  auto* feet = root->AddComponent<CircleCollider2D>();
  // Offset equals radius, so the circle spans y 0 to 0.6 and its lowest point sits on the root's
  // origin.
  feet->SetRadius(0.3f);
  feet->SetOffset({0, 0.3f});
  auto* companion = root->AddComponent<Allince>();
  for (const char* path : kControllers) companion->controllers.push_back(AnimatorControllers::Load(path));

  GameObject* look = w.CreateGameObject("Body", root->transform());
  auto* renderer = look->AddComponent<SpriteRenderer>();
  renderer->sprite = Sprites::Find(sheet, "Idle_0");
  renderer->sortingLayer = 1;
  auto* rig = look->AddComponent<CharacterRig>();
  look->AddComponent<Animator>();
  rig->SetSkin(sheet);

  // Without a sprite a height of 1.5 stands in, which puts the bars at 1.5 + 0.3 = 1.8.
  const float top = renderer->sprite ? renderer->sprite->sizeInUnits().y : 1.5f;
  Canvas* bars = widgets::CreateHeadBarHolder(root->transform(), top + kBarsClearance);
  companion->healthBar = widgets::CreateHeadBar(bars->transform(), "HealthBar", 1.5f, {0.86f, 0.2f, 0.2f, 1});
  companion->manaBar = widgets::CreateHeadBar(bars->transform(), "ManaBar", -1.5f, {0.25f, 0.45f, 0.95f, 1});
  return root;
}

// The enum name serves as object name, sheet name and frame prefix, so renaming a value means
// renaming its art: Arrow reads "Sprites/Effects/Arrow".
GameObject* BuildShot(ProjectileType type, Transform* parent) {
  const std::string name = EnumNameString(type);
  GameObject* go = World::Current().CreateGameObject(name, parent);
  go->AddComponent<Projectile>();
  const std::string sheet = kEffectSheets + name;
  auto* renderer = go->AddComponent<SpriteRenderer>();
  renderer->sortingLayer = kShotLayer;
  auto* frames = go->AddComponent<FramePlayer>();
  frames->frames = FramePlayer::Frames(sheet, name);
  frames->framesPerSecond = kShotFps;
  frames->loop = true;
  // Gives the renderer a picture from the start; front() on an empty list would be undefined.
  if (!frames->frames.empty()) renderer->sprite = frames->frames.front();
  return go;
}

}  // namespace

void RegisterCompanionTemplates(World& world) {
  for (const std::string& name : BodySheetNames(kBodySheets)) {
    const std::string sheet = kBodySheets + name;
    // The lambda outlives this loop pass, so it holds copies of both strings; references would
    // dangle.
    world.RegisterTemplate(Allince::kTemplateFolder + name,
                           [name, sheet](Transform* parent) { return BuildCompanion(name, sheet, parent); });
  }
  for (ProjectileType type : {ProjectileType::Arrow, ProjectileType::EnergyBall})
    world.RegisterTemplate(Projectile::TemplatePath(type), [type](Transform* parent) { return BuildShot(type, parent); });
}
