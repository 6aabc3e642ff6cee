/*
 * Supplies the builders behind the hero's templates. RegisterPlayerTemplates ties one template to
 * BuildPlayer, then asks BodySheetNames which sheets exist and registers a Body builder for the
 * names it gets. Registering builds nothing: a builder creates its object under the given parent
 * when it is run. The root holds physics, buffs and bars, a body holds the drawing parts, so a
 * body can change without touching the root.
 */
#include "world/actors/player_templates.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "engine/assets.h"

#include "engine/anim/animator.h"
#include "engine/anim/character_rig.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "ui/widgets/head_bar.h"
#include "world/actors/player.h"
#include "world/buff/player_buff.h"
#include "world/main_scene.h"

using namespace engine;

namespace {

constexpr const char* kBodySheets = "Sprites/Body/ShapeChange/";
// BuildPlayer loads these in order into the player's controllers list, so reordering them changes
// which controller sits at which index.
constexpr const char* kControllers[] = {"Animations/Humanoid/Sword", "Animations/Humanoid/Bow",
                                        "Animations/Humanoid/Magic"};
constexpr float kBarsHeight = 1.95f;  // above the feet, clear of the tallest body

GameObject* BuildPlayer(Transform* parent) {
  World& w = World::Current();
  GameObject* root = w.CreateGameObject("Player", parent);
  root->SetTag("Player");
  auto* body = root->AddComponent<Rigidbody2D>();
  body->SetBodyType(RigidbodyType2D::Dynamic);
  body->SetFreezeRotation(true);
  auto* feet = root->AddComponent<CircleCollider2D>();
  // Radius and upward offset are equal, so the circle's lowest point rests on the root's origin,
  // at the feet.
  feet->SetRadius(0.3f);
  feet->SetOffset({0, 0.3f});
  auto* player = root->AddComponent<Player>();
  root->AddComponent<PlayerBuff>();
  for (const char* path : kControllers) player->controllers.push_back(AnimatorControllers::Load(path));

  Canvas* bars = widgets::CreateHeadBarHolder(root->transform(), kBarsHeight);
  player->healthBar = widgets::CreateHeadBar(bars->transform(), "HealthBar", 1.5f, {0.86f, 0.2f, 0.2f, 1});
  player->manaBar = widgets::CreateHeadBar(bars->transform(), "ManaBar", -1.5f, {0.25f, 0.45f, 0.95f, 1});
  return root;
}

// One body: the rig object carries its renderer, the rig and the animator.
TemplateBuilder Body(std::string name, std::string sheet) {
  // The closure owns its strings because it outlives this call and the loop that supplied the
  // name.
  return [name = std::move(name), sheet = std::move(sheet)](Transform* parent) {
    GameObject* go = World::Current().CreateGameObject(name, parent);
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->sprite = Sprites::Find(sheet, "Idle_0");
    renderer->sortingLayer = 1;
    auto* rig = go->AddComponent<CharacterRig>();
    go->AddComponent<Animator>();
    // The hero's controllers name frames; this body's sheet supplies them.
    rig->SetSkin(sheet);
    return go;
  };
}

}  // namespace

std::vector<std::string> BodySheetNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::path(Assets::Root()) / folder;
  constexpr std::string_view kExt = ".sheet.json";
  // With the error code, a folder that cannot be opened yields an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string file = entry.path().filename().string();
    // The strict size test drops a file called just ".sheet.json", whose name would be empty.
    // "Knight.sheet.json" has 17 characters; less the 11 of the extension, "Knight" remains.
    if (entry.is_regular_file(ec) && file.size() > kExt.size() && file.ends_with(kExt))
      names.push_back(file.substr(0, file.size() - kExt.size()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

void RegisterPlayerTemplates(World& world) {
  world.RegisterTemplate(MainScene::kPlayerTemplate, BuildPlayer);
  const std::string defaults = std::string(kBodySheets) + "Default/";
  for (const std::string& name : BodySheetNames(defaults))
    world.RegisterTemplate(Player::kDefaultShapeFolder + name, Body(name, defaults + name));
  // The listing does not descend and skips directories, so the Default folder inside this one adds
  // nothing here.
  for (const std::string& name : BodySheetNames(kBodySheets))
    world.RegisterTemplate(Player::kShapeFolder + name, Body(name, kBodySheets + name));
}
