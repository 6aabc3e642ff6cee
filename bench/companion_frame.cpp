// The companion's costs, headless with the null drawing backend, on Meadow1
// built by the real main scene (background, HUD, hero):
//  - a busy field: the hero among 50 monsters, mean frame over 600 frames;
//    then the same field with the scout summoned and 50 of its arrows kept in
//    flight. The figure is the difference (target: at most 0.2 ms a frame);
//  - one HeavyBuff at 100 % load while its three buffs are active: three
//    re-grants, each ending the old buff and making a new one, with the
//    device-save writes on disk and the stat rebuilds (target: at most 3 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "data/database_manager.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/world.h"
#include "platform/data_folder.h"
#include "platform/faulty_files.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"
#include "world/actors/enemy.h"
#include "world/actors/player.h"
#include "world/buff/player_buff.h"
#include "world/companion/allince.h"
#include "world/companion/projectile.h"
#include "world/game_manager.h"
#include "world/main_scene.h"
#include "world/spawner/spawner.h"

namespace {

using namespace engine;

// A started game on Meadow1 without monsters of its own; the hero never dies here.
struct FieldWorld {
  platform::TempFolder dir;
  FakeClock clock;
  World world;
  DatabaseManager* db = nullptr;
  GameManager* gm = nullptr;
  MainScene* scene = nullptr;
  Player* hero = nullptr;

  FieldWorld() {
    Log::SetConsoleEnabled(false);
    world.SetClock(&clock);
    platform::DataFolder::SetCurrent(dir.str());
    platform::Settings::Open(dir.str());
    RegisterGame(world);
    db = world.CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
    gm = world.CreateGameObject("GameManager")->AddComponent<GameManager>();
    Step();
    db->userData = UserData(0, 0, 5, 0, "");
    db->localDataLoaded = true;
    int meadow = 0;
    for (MapEntity& m : db->Maps.Entities)
      if (m.StringId == "Meadow1") {
        meadow = m.Id;
        m.MonsterNumber = 0;
        m.Boss = "";
      }
    db->currentMap(meadow);
    world.LoadScene("Main");
    for (int i = 0; i < 10 && !(gm->isGameActive && MainScene::instance()); ++i) Step();
    scene = MainScene::instance();
    hero = scene ? scene->player.get() : nullptr;
    if (!hero) {
      Log::Error("The main scene was not built: no hero");
      std::abort();
    }
    hero->startHealth = 1 << 30;
    hero->health(hero->startHealth);
  }

  void Step() {
    clock.Advance(1.0 / 60);
    world.Step(1.0f / 60);
  }

  // A monster of the spawner's when it makes them, else one of the base behaviour with a body.
  Enemy* Monster(Vec3 at) {
    Spawner* spawner = Spawner::Instance();
    spawner->monsterPools = {"GreenSlime", "HornedRabbit", "GreenSlime"};
    Enemy* e = spawner->CreateEnemy(false, false);
    if (!e) {
      GameObject* go = world.CreateGameObject("Monster");
      go->SetTag("Enemy");
      go->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
      go->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
      e = go->AddComponent<Enemy>();
    }
    e->startHealth = 1 << 30;
    e->health(e->startHealth);
    e->transform()->SetPosition(at);
    return e;
  }

  // 50 monsters on a ring around the hero, inside their tracking range.
  void BusyField() {
    const Vec3 at = hero->transform()->position();
    for (int i = 0; i < 50; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / 50;
      const float r = 1.5f + static_cast<float>(i % 3) * 0.5f;
      Monster(at + Vec3{std::cos(a) * r, std::sin(a) * r, 0});
    }
  }

  // The mean of `frames` timed frames; `before` runs untimed ahead of each.
  double MeanFrame(int frames, const std::function<void()>& before = {}) {
    double total = 0;
    for (int i = 0; i < frames; ++i) {
      if (before) before();
      const auto t0 = std::chrono::steady_clock::now();
      Step();
      total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    return total / frames;
  }

  // The scout with a bow, owned and summoned the way the Friend buff does it.
  Allince* SummonScout() {
    const FriendEntity* scout = FindByStringId(db->Friends.Entities, "Scout");
    const ItemEntity* bow = FindByStringId(db->Items.Entities, "BronzeBow");
    if (!scout || !bow) return nullptr;
    FriendData owned(scout->Id, 1, -1);
    ItemData weapon;
    weapon.Id = bow->Id;
    weapon.Number = 1;
    weapon.EquipSlot = static_cast<int>(EquipSlot::RightHand);
    owned.friendInventoryData.push_back(weapon);
    db->userData.friendData.push_back(owned);
    scene->SummonFriend(scout->Id);
    return scene->allince.get();
  }
};

void BM_BusyFieldWithTheCompanionAnd50Shots(benchmark::State& state) {
  double field = 0, withCompanion = 0, shotsInFlight = 0, landed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FieldWorld w;
    w.BusyField();
    for (int i = 0; i < 240; ++i) w.Step();  // targets taken, the first 3 s flush done
    field = w.MeanFrame(600);

    Allince* scout = w.SummonScout();
    if (!scout) {
      state.SkipWithError("No scout or no bow in the tables");
      return;
    }
    // Far monsters to shoot at, so that each arrow flies for about two seconds.
    std::vector<Enemy*> far;
    const Vec3 at = w.hero->transform()->position();
    for (int i = 0; i < 8; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / 8;
      far.push_back(w.Monster(at + Vec3{std::cos(a) * 6, std::sin(a) * 6, 0}));
    }
    int fired = 0;
    auto topUp = [&] {
      const Ref<LivingEntity> own = scout->targetEntity;
      for (auto n = FindObjectsOfType<Projectile>().size(); n < 50; ++n, ++fired) {
        scout->targetEntity = far[static_cast<size_t>(fired) % far.size()];
        scout->Shoot(ProjectileType::Arrow);
      }
      scout->targetEntity = own;
    };
    for (int i = 0; i < 120; ++i) {
      topUp();
      w.Step();
    }
    double inFlight = 0;
    withCompanion = w.MeanFrame(600, [&] {
      topUp();
      inFlight += static_cast<double>(FindObjectsOfType<Projectile>().size());
    });
    shotsInFlight = inFlight / 600;
    // The arrows landed: the far monsters took damage.
    landed = 0;
    for (Enemy* e : far) landed += e->startHealth - e->health();
    state.ResumeTiming();
  }
  state.counters["field_mean_frame_ms"] = field;
  state.counters["with_companion_mean_frame_ms"] = withCompanion;
  state.counters["companion_cost_ms"] = withCompanion - field;
  state.counters["shots_in_flight"] = shotsInFlight;
  state.counters["arrow_damage_landed"] = landed;
  state.SetLabel("figure = companion_cost_ms");
}
BENCHMARK(BM_BusyFieldWithTheCompanionAnd50Shots)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_HeavyBuffAtFullLoadWithItsThreeBuffs(benchmark::State& state) {
  FieldWorld w;
  // A bag heavier than nothing, and a capacity it exceeds.
  for (const ItemEntity& item : w.db->Items.Entities)
    if (item.Weight > 0 && w.db->userData.inventoryData.size() < 40) w.db->userData.inventoryData.push_back({item.Id, 1});
  w.Step();
  auto overloaded = [&] { w.hero->carableWeight = 1; };
  overloaded();
  w.scene->HeavyBuff();
  // One call counted, to show the writes are real and how many there are.
  int deviceSaves = 0;
  {
    auto counted = std::make_shared<platform::FaultyFiles>();
    platform::ScopedFiles use(counted);
    overloaded();
    w.scene->HeavyBuff();
    for (const std::string& step : counted->steps())
      deviceSaves += step == "Overwrite LocalData.txt.next" || step == "Write LocalData.txt.tmp";
  }
  for (auto _ : state) {
    state.PauseTiming();
    overloaded();  // the rebuilds of the last call may have moved it
    state.ResumeTiming();
    w.scene->HeavyBuff();
  }
  int active = 0;
  for (const char* kind : {"HeavyStep1", "HeavyStep2", "HeavyStep3"})
    active += w.hero->playerBuff && w.hero->playerBuff->FindBuff(kind) ? 1 : 0;
  state.counters["heavy_buffs_active"] = active;
  state.counters["device_save_writes"] = deviceSaves;
  state.SetLabel("time = one HeavyBuff");
}
BENCHMARK(BM_HeavyBuffAtFullLoadWithItsThreeBuffs)->Unit(benchmark::kMicrosecond)->Repetitions(3);

}  // namespace
