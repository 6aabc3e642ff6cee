// The companion with the real hero in the shipped game: a save that owns one
// is started from the start screen, the map build summons it, and it follows
// the hero walked by keys and shoots at what the hero hunts.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/dev_companion.h"
#include "data/database_manager.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/ui.h"
#include "engine/ui_pointer.h"
#include "items/item_manager.h"
#include "progression/dialog_ui.h"
#include "support/game_play.h"
#include "support/harness.h"
#include "world/actors/enemy.h"
#include "world/actors/player.h"
#include "world/buff/base_buff.h"
#include "world/buff/player_buff.h"
#include "world/companion/allince.h"
#include "world/companion/projectile.h"
#include "world/main_scene.h"
#include "world/scenes.h"
#include "world/spawner/spawner.h"
#include "world/start_scene.h"

using engine::GameObject;
using engine::Vec3;

namespace {

struct CompanionPlay {
  testing_support::GamePlay game;
  testing_support::TestWorld& tw = game.tw;
  ui_test::Pointer& ptr = game.ptr;

  void StepUntil(const std::function<bool()>& done, double maxSeconds = 30) { game.StepUntil(done, maxSeconds); }
  bool Built() {
    MainScene* s = MainScene::instance();
    return s && s->player && !tw.world().sceneLoadPending();
  }
  // From the start screen into `map` on a save that owns `companion` wearing
  // `gear`, with `armours` heavy pieces in the hero's bag; without
  // `monsters`, the map spawns none of its own.
  void Enter(const char* map, const char* companion, const std::vector<std::string>& gear, int armours = 0,
             bool monsters = true) {
    tw.LoadScene(kStartSceneName);
    // Only once the button shows: a new guest's start-up resets the device state before it.
    auto shown = [] {
      StartScene* start = StartScene::instance();
      return start && start->gameStart && start->gameStart->activeSelf();
    };
    StepUntil(shown);
    ASSERT_TRUE(shown());
    DatabaseManager* db = DatabaseManager::instance();
    auto row = std::find_if(db->Maps.Entities.begin(), db->Maps.Entities.end(),
                            [&](const MapEntity& m) { return m.StringId == map; });
    ASSERT_NE(row, db->Maps.Entities.end()) << map;
    db->currentMap(row->Id);
    if (!monsters) {
      row->MonsterNumber = 0;
      row->Boss = "";
    }
    const ItemEntity* armour = FindByStringId(db->Items.Entities, "IronArmor");
    ASSERT_NE(armour, nullptr);
    for (int i = 0; i < armours; ++i) db->userData.inventoryData.push_back({armour->Id, 1});
    ApplyCompanionFixture(*db, companion, gear);
    ptr.Click(engine::RectOf(GameObject::Find("GameStart"))->canvasRect().center());
    StepUntil([&] { return engine::SceneManager::GetActiveScene().name == "Main" && Built(); });
    ASSERT_TRUE(Built());
    tw.Step(2);
    // The map's welcome pauses play until it is closed.
    for (DialogUI* d : engine::FindObjectsOfType<DialogUI>()) d->ClickClose();
    tw.Step(2);
  }
  Player* Hero() { return MainScene::instance()->player.get(); }
  Allince* Friend() { return MainScene::instance()->allince.get(); }
  float Apart() { return Vec3::Distance(Friend()->transform()->position(), Hero()->transform()->position()); }
  void Key(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    tw.world().DispatchEvent(e);
  }
};

TEST(PlayCompanion, TheSquireIsSummonedBesideTheHeroInTheTownAndFollowsItsWalk) {
  CompanionPlay p;
  p.Enter("Town", "Squire", {});
  ASSERT_TRUE(MainScene::instance()->inTown);
  Allince* squire = p.Friend();
  ASSERT_NE(squire, nullptr) << "the restored Friend buff summons the chosen companion";
  EXPECT_EQ(squire->gameObject()->name, "Squire");
  EXPECT_EQ(squire->health(), squire->startHealth);
  EXPECT_LE(p.Apart(), 2.1f);
  PlayerBuff* buffs = p.Hero()->playerBuff.get();
  ASSERT_NE(buffs, nullptr);
  EXPECT_NE(buffs->FindBuff("Friend"), nullptr);
  EXPECT_NE(buffs->FindBuff("TownBuff"), nullptr);
  EXPECT_EQ(MainScene::instance()->playerParty.size(), 2u);

  // The hero walks east by keys for three seconds; the squire keeps up.
  const Vec3 start = p.Hero()->transform()->position();
  p.Key(SDL_SCANCODE_RIGHT, true);
  float farthest = 0;
  for (int i = 0; i < 180; ++i) {
    p.tw.Step();
    farthest = std::max(farthest, p.Apart());
  }
  p.Key(SDL_SCANCODE_RIGHT, false);
  EXPECT_GT(p.Hero()->transform()->position().x - start.x, 2 * p.Hero()->moveSpeed);
  EXPECT_LT(farthest, 3.f) << "the leash pulls it after the hero all the way";

  // Once the hero stands, the squire comes within the leash and stops there.
  p.tw.StepSeconds(2);
  EXPECT_LT(p.Apart(), Allince::kLeashDistance);
  const Vec3 rest = squire->transform()->position();
  p.tw.StepSeconds(1);
  EXPECT_LT(Vec3::Distance(squire->transform()->position(), rest), 0.05f) << "it never wanders off on its own";
}

TEST(PlayCompanion, AMapChangeSummonsItAgainFullBesideTheHero) {
  CompanionPlay p;
  p.Enter("Town", "Squire", {});
  Allince* hurt = p.Friend();
  ASSERT_NE(hurt, nullptr);
  hurt->OnDamage(hurt->startHealth / 2, {}, {});
  ASSERT_LT(hurt->health(), hurt->startHealth);
  const float leftBefore = p.Hero()->playerBuff->FindBuff("Friend")->currentTime;

  DatabaseManager* db = DatabaseManager::instance();
  const int meadow = FindByStringId(db->Maps.Entities, "Meadow1")->Id;
  MainScene::instance()->ChangeCurrentMap(meadow, true);
  p.StepUntil([&] { return p.Built() && MainScene::instance()->buildMapId() == meadow; });
  ASSERT_EQ(MainScene::instance()->buildMapId(), meadow);
  p.tw.Step(2);

  Allince* again = p.Friend();
  ASSERT_NE(again, nullptr) << "the saved Friend buff summons it on the new map";
  EXPECT_EQ(again->gameObject()->name, "Squire");
  EXPECT_EQ(again->health(), again->startHealth);
  EXPECT_LE(p.Apart(), 2.1f);
  EXPECT_EQ(MainScene::instance()->playerParty.size(), 2u);
  EXPECT_EQ(db->currentFriend(), again->friendId);
  // The buff goes on with the time it had left, it does not start afresh.
  const BaseBuff* buff = p.Hero()->playerBuff->FindBuff("Friend");
  ASSERT_NE(buff, nullptr);
  EXPECT_LE(buff->currentTime, leftBefore);
}

TEST(PlayCompanion, ASummonScrollFromTheBagCallsTheChosenCompanionBack) {
  CompanionPlay p;
  p.Enter("Meadow1", "Scout", {"BronzeBow"});
  MainScene* scene = MainScene::instance();
  scene->SummonFriend(-1);
  p.tw.Step();
  ASSERT_EQ(p.Friend(), nullptr);
  ASSERT_EQ(p.Hero()->playerBuff->FindBuff("Friend"), nullptr);

  DatabaseManager* db = DatabaseManager::instance();
  const ItemEntity* scroll = FindByStringId(db->Items.Entities, "FriendSummonScroll");
  ASSERT_NE(scroll, nullptr);
  auto& bag = db->userData.inventoryData;
  bag.push_back({scroll->Id, 2});
  ItemManager::Instance()->UseItemAsInventory(static_cast<int>(bag.size()) - 1);
  p.tw.Step();

  Allince* scout = p.Friend();
  ASSERT_NE(scout, nullptr);
  EXPECT_EQ(scout->gameObject()->name, "Scout");
  EXPECT_EQ(scout->health(), scout->startHealth);
  EXPECT_NE(p.Hero()->playerBuff->FindBuff("Friend"), nullptr);
  EXPECT_EQ(bag.back().Number, 1);
}

TEST(PlayCompanion, OnMeadowOneTheScoutShootsAtWhatTheHeroHunts) {
  CompanionPlay p;
  // An overloaded hero walks to its target but cannot strike: every blow is the scout's.
  p.Enter("Meadow1", "Scout", {"BronzeBow"}, 40, false);
  Allince* scout = p.Friend();
  ASSERT_NE(scout, nullptr);
  ASSERT_NE(p.Hero()->playerBuff->FindBuff("HeavyStep3"), nullptr);

  GameObject* go = p.tw.world().CreateGameObject("Target");
  go->SetTag("Enemy");
  go->transform()->SetPosition(p.Hero()->transform()->position() + Vec3{4, 0, 0});
  auto* target = go->AddComponent<Enemy>();
  target->startHealth = 1000000;
  target->health(target->startHealth);

  int arrows = 0;
  std::vector<engine::Ref<Projectile>> inFlight;
  for (int i = 0; i < 6 * 60; ++i) {
    p.tw.Step();
    std::vector<engine::Ref<Projectile>> now;
    for (Projectile* shot : engine::FindObjectsOfType<Projectile>()) {
      EXPECT_EQ(shot->caster.get(), scout);
      EXPECT_EQ(shot->target.get(), target);
      EXPECT_TRUE(shot->weapon.has_value());
      arrows += std::none_of(inFlight.begin(), inFlight.end(), [&](const auto& r) { return r.get() == shot; });
      now.emplace_back(shot);
    }
    inFlight = std::move(now);
  }
  EXPECT_EQ(p.Hero()->targetEntity.get(), target);
  EXPECT_EQ(scout->targetEntity.get(), target) << "it takes the hero's target";
  EXPECT_GE(arrows, 4) << "about one a second once in reach";
  EXPECT_LT(target->health(), target->startHealth) << "arrows landed";
  EXPECT_LT(p.Apart(), Allince::kLeashDistance + 0.5f);
}

TEST(PlayCompanion, TheMeadowsMonstersGoForTheScoutWhileItShootsWhatTheHeroHunts) {
  CompanionPlay p;
  p.Enter("Meadow1", "Scout", {"BronzeBow"});
  Allince* scout = p.Friend();
  ASSERT_NE(scout, nullptr);
  Spawner* spawner = Spawner::Instance();
  ASSERT_FALSE(spawner->enemies.empty()) << "the map spawns its monsters";
  // One of them just beyond the scout, on the side away from the hero.
  engine::Ref<Enemy> monster = spawner->enemies.front();
  ASSERT_TRUE(monster);
  const Vec3 hero = p.Hero()->transform()->position(), at = scout->transform()->position();
  Vec3 away = at - hero;
  away = away.magnitude() > 1e-3f ? away / away.magnitude() : Vec3{1, 0, 0};
  if (auto* body = monster->GetComponent<engine::Rigidbody2D>()) body->SetPosition({at.x + away.x, at.y + away.y});
  monster->transform()->SetPosition(at + away);

  bool targeted = false;
  int shots = 0, lowest = scout->health();
  std::vector<engine::Ref<Projectile>> inFlight;
  for (int i = 0; i < 4 * 60 && !scout->dead(); ++i) {
    p.tw.Step();
    if (monster && monster->targetEntity.get() == scout) targeted = true;
    lowest = std::min(lowest, scout->health());
    std::vector<engine::Ref<Projectile>> now;
    for (Projectile* shot : engine::FindObjectsOfType<Projectile>()) {
      if (std::none_of(inFlight.begin(), inFlight.end(), [&](const auto& r) { return r.get() == shot; })) {
        ++shots;
        // It assists: a new arrow flies at the hero's target, not at its own attacker.
        EXPECT_EQ(shot->target.get(), p.Hero()->targetEntity.get());
      }
      now.emplace_back(shot);
    }
    inFlight = std::move(now);
  }
  EXPECT_TRUE(targeted) << "the companion is tagged like the hero, so monsters go for it";
  EXPECT_LT(lowest, scout->startHealth) << "and their blows land on it";
  EXPECT_GE(shots, 2);
}

// Every shipped companion, with a weapon of its kind, fights beside the hero
// among the meadow's monsters, and nothing it does logs an error.
TEST(PlayCompanion, EveryShippedCompanionFightsOnMeadowOneWithoutAnError) {
  struct Case {
    const char* name;
    const char* weapon;
  };
  const Case cases[] = {{"Squire", "BronzeSword"},
                        {"Scout", "BronzeBow"},
                        {"Apprentice", "BronzeStaff"},
                        {"Paladin", "BronzeSword"},
                        {"Archmage", "BronzeStaff"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CompanionPlay p;
    p.Enter("Meadow1", c.name, {c.weapon});
    Allince* companion = p.Friend();
    ASSERT_NE(companion, nullptr);
    p.Hero()->startHealth = 1 << 20;
    p.Hero()->health(p.Hero()->startHealth);
    // A monster beside the hero, so that the fight starts at once.
    Spawner* spawner = Spawner::Instance();
    ASSERT_FALSE(spawner->enemies.empty());
    Enemy* monster = spawner->enemies.front().get();
    const Vec3 beside = p.Hero()->transform()->position() + Vec3{1.2f, 0, 0};
    if (auto* body = monster->GetComponent<engine::Rigidbody2D>()) body->SetPosition({beside.x, beside.y});
    monster->transform()->SetPosition(beside);
    p.tw.ClearLogs();
    bool attacked = false;
    for (int i = 0; i < 10 * 60 && engine::IsAlive(companion); ++i) {
      p.tw.Step();
      attacked = attacked || companion->lastAttackTime > 0;
    }
    EXPECT_TRUE(attacked) << "it fought";
    for (const auto& line : p.tw.logs()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  }
}

}  // namespace
