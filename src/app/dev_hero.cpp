/*
 * Boots the game on Meadow1 and adds a practice enemy as soon as there is a hero to put it beside.
 * A helper object is carried across the scene load, polls each frame for a hero and active play,
 * calls PlaceTrainingTarget and then removes itself. PlaceTrainingTarget works on the current
 * scene and can be called with any position and level.
 */
#include "app/dev_hero.h"

#include "app/dev_scenes.h"
#include "engine/render/sprite.h"
#include "engine/world.h"
#include "world/actors/enemy.h"
#include "world/actors/player.h"
#include "world/game_manager.h"
#include "world/main_scene.h"

using namespace engine;

namespace {

constexpr const char* kTargetLook = "Sprites/Body/Monster/Velkit/Goblin";

// Lives through the load of scene "Main" and, once the map is built and play
// runs, puts the target beside the hero.
class DevTargetPlacer : public Component {
 public:
  void Update() override {
    MainScene* scene = MainScene::instance();
    Player* hero = scene ? scene->player.get() : nullptr;
    GameManager* gm = GameManager::instance();
    if (!hero || !gm || !gm->isGameActive) return;
    PlaceTrainingTarget(hero->transform()->position() + Vec3{3, 0, 0});
    // One target is enough: without this the next frame's Update would place another.
    Destroy(gameObject());
  }
};

void BuildDevHeroTarget() {
  BuildDevBoot("Meadow1", PlayerSpawnType::Default);
  GameObject* placer = World::Current().CreateGameObject("DevTargetPlacer");
  DontDestroyOnLoad(placer);
  placer->AddComponent<DevTargetPlacer>();
}

}  // namespace

Enemy* PlaceTrainingTarget(Vec3 at, int level) {
  GameObject* target = World::Current().CreateGameObject("TrainingTarget");
  target->SetTag("Enemy");
  target->transform()->SetPosition(at);
  auto* look = target->AddComponent<SpriteRenderer>();
  look->sprite = Sprites::Find(kTargetLook, "Idle_0");
  look->sortingLayer = 1;
  auto* enemy = target->AddComponent<Enemy>();
  enemy->startHealth = 1000000;
  // Current health is set apart from the maximum, so it is filled to match it.
  enemy->health(enemy->startHealth);
  enemy->level = level;
  return enemy;
}

void RegisterDevHeroScene(World& world) { world.RegisterScene("DevHeroTarget", BuildDevHeroTarget); }
