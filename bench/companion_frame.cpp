// The companion's costs, headless with the null drawing backend, on the busy
// field the monsters' benchmarks use (Meadow1 built by the real main scene,
// the hero among 50 monsters chasing and fighting it):
//  - that field's mean frame over 600 frames, then the same field with the
//    scout summoned and 50 of its arrows kept in flight. The figure is the
//    difference (target: at most 0.2 ms a frame);
//  - one HeavyBuff at 100 % load while its three buffs are active: three
//    re-grants, each ending the old buff and making a new one, with the
//    device-save writes on disk and the stat rebuilds (target: at most 3 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "field_world.h"
#include "data/database_manager.h"
#include "engine/world.h"
#include "platform/faulty_files.h"
#include "platform/files.h"
#include "world/actors/enemy.h"
#include "world/actors/player.h"
#include "world/buff/player_buff.h"
#include "world/companion/allince.h"
#include "world/companion/projectile.h"
#include "world/main_scene.h"

namespace {

using namespace engine;
using bench_support::FieldWorld;

// The scout with a bow, owned and summoned the way the Friend buff does it,
// and kept alive among the monsters.
Allince* SummonScout(FieldWorld& w) {
  const FriendEntity* scout = FindByStringId(w.db->Friends.Entities, "Scout");
  const ItemEntity* bow = FindByStringId(w.db->Items.Entities, "BronzeBow");
  if (!scout || !bow) return nullptr;
  FriendData owned(scout->Id, 1, -1);
  ItemData weapon;
  weapon.Id = bow->Id;
  weapon.Number = 1;
  weapon.EquipSlot = static_cast<int>(EquipSlot::RightHand);
  owned.friendInventoryData.push_back(weapon);
  w.db->userData.friendData.push_back(owned);
  w.scene->SummonFriend(scout->Id);
  Allince* made = w.scene->allince.get();
  if (made) {
    made->startHealth = 1 << 30;
    made->health(made->startHealth);
  }
  return made;
}

void BM_BusyFieldWithTheCompanionAnd50Shots(benchmark::State& state) {
  double field = 0, withCompanion = 0, fieldCpu = 0, withCompanionCpu = 0, shotsInFlight = 0, landed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FieldWorld w;
    w.Monsters(50, 1 << 20);
    w.Settle();
    const FieldWorld::Frames alone = w.Measure(600);
    field = alone.mean;
    fieldCpu = alone.cpuMean;

    Allince* scout = SummonScout(w);
    if (!scout) {
      state.SkipWithError("No scout or no bow in the tables");
      return;
    }
    // Far monsters to shoot at, so that each arrow flies for about two seconds.
    const Vec3 at = w.hero->transform()->position();
    std::vector<Enemy*> far = w.Monsters(8, 1 << 20);
    for (size_t i = 0; i < far.size(); ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(far.size());
      far[i]->transform()->SetPosition(at + Vec3{std::cos(a) * 6, std::sin(a) * 6, 0});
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
    const FieldWorld::Frames together = w.Measure(600, [&] {
      topUp();
      inFlight += static_cast<double>(FindObjectsOfType<Projectile>().size());
    });
    withCompanion = together.mean;
    withCompanionCpu = together.cpuMean;
    shotsInFlight = inFlight / 600;
    // The arrows landed: the far monsters took damage.
    landed = 0;
    for (Enemy* e : far) landed += e->startHealth - e->health();
    state.ResumeTiming();
  }
  state.counters["field_mean_frame_ms"] = field;
  state.counters["with_companion_mean_frame_ms"] = withCompanion;
  state.counters["companion_cost_ms"] = withCompanion - field;
  // The same in processor time, which leaves out waits for a busy machine's cores.
  state.counters["companion_cost_cpu_ms"] = withCompanionCpu - fieldCpu;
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
