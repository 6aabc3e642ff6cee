/*
 * Builds a small field of play for each test, with tables whose numbers the tests can reckon with,
 * and leaves it to the test to place companions and monsters. SetUp goes from the folders to the
 * managers, then to the loaded tables and their extra rows, and last to the hero, the scene and
 * the buff bar, so a derived fixture must call it before it touches any of the pointers. A
 * companion comes in by being written into the user data and then summoned through the scene,
 * either directly or by starting its buff. What happened is read back from the dummies' blows, the
 * recorded sounds and the objects alive in the world.
 */
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/database_manager.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "platform/data_folder.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"
#include "support/harness.h"
#include "ui/audio_manager.h"
#include "world/actors/player.h"
#include "world/buff/base_buff.h"
#include "world/buff/buff_manager.h"
#include "world/buff/buff_templates.h"
#include "world/buff/player_buff.h"
#include "world/companion/allince.h"
#include "world/companion/companion_templates.h"
#include "world/game_manager.h"
#include "world/magic/magic_templates.h"
#include "world/main_scene.h"
#include "world/vfx/damage_text.h"
#include "world/vfx/vfx_templates.h"

namespace companion_test {

// Companion rows: Friends Id, its body template and attack type.
inline constexpr int kSquire = 1, kScout = 2, kApprentice = 3;
// Magics of the companions.
inline constexpr int kMend = 10, kVolley = 11, kSpark = 12, kGuard = 13;
// Items and rune words of the companions' gear and the hero's bag.
inline constexpr int kBow = 101, kCharm = 102, kBlade = 103, kSack = 104, kAnvil = 105;
inline constexpr int kRune = 201;

// One string serves as both the row's key and its icon. Fields not named here keep the entity's
// defaults.
inline MagicBuffEntity BuffRow(int id, const char* stringId, int duration) {
  MagicBuffEntity row;
  row.Id = id;
  row.StringId = stringId;
  row.Icon = stringId;
  row.Background = "Blue";
  row.Duration = duration;
  return row;
}

// An actor tagged "Enemy" that keeps every blow it takes.
class Dummy : public LivingEntity {
 public:
  std::vector<int> blows;
  void OnDamage(int damage, engine::Vec3 hitPoint, engine::Vec3 hitNormal) override {
    // Noted before the base class handles it, so the list holds the damage as it was dealt,
    // whatever the base then does with it.
    blows.push_back(damage);
    LivingEntity::OnDamage(damage, hitPoint, hitNormal);
  }
};

// A field of play without a map build: the data manager over a fresh folder
// with the fixtures' tables and the companions' rows, a running game, the
// main scene (its build switched off) naming a hero with its buff list, the
// HUD's buff bar, the scene's audio (every sound counted in order), and the
// companion, shot, buff, magic and effect templates.
class CompanionWorld : public ::testing::Test {
 public:
  explicit CompanionWorld(float frameDelta = 1.0f / 60) : tw(frameDelta) {}

  void SetUp() override {
    // The folder, the settings and the tables' path are set before the managers are created, so
    // that these work on the test's own data from the start.
    platform::DataFolder::SetCurrent(dir.str());
    platform::Settings::Open(dir.str());
    DatabaseManager::tablesFolder = std::string(QM_TEST_FIXTURES) + "/data/pack";
    auto& w = tw.world();
    RegisterCompanionTemplates(w);
    RegisterBuffTemplates(w);
    RegisterMagicTemplates(w);
    RegisterVfxTemplates(w);
    db = w.CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
    w.BeginAwakeBatch();
    auto* audio = w.CreateGameObject("AudioManager")->AddComponent<AudioManager>();
    // Set inside the awake batch, so that the count is in place when the batch ends.
    audio->channels = 2;
    w.EndAwakeBatch();
    audio->sfxRequested.AddListener([this](SFX s) { sounds.push_back(s); });
    game = w.CreateGameObject("GameManager")->AddComponent<GameManager>();
    tw.Step();
    db->LoadUserData();
    db->LoadLocalData();
    game->isGameActive = true;
    // Has to follow the loading: it extends the loaded tables and copies the first character row,
    // and at(0) throws if there is none.
    Rows();

    hero = w.CreateGameObject("Player");
    hero->SetTag("Player");
    // The body and the collider go on before Player, so the hero already has both when that
    // component is added.
    hero->AddComponent<engine::Rigidbody2D>()->SetFreezeRotation(true);
    hero->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    player = hero->AddComponent<Player>();
    buffs = hero->AddComponent<PlayerBuff>();
    scene = w.CreateGameObject("MainScene")->AddComponent<MainScene>();
    scene->SetEnabled(false);  // no map build: the test places everything
    // With the build switched off, the links it would need are set by hand. The party starts with
    // the hero alone.
    scene->player = player;
    scene->playerObject = hero;
    scene->playerParty = {engine::Ref<LivingEntity>(player)};
    canvas = engine::CreateCanvas("Canvas");
    bar = BuildBuffBar(canvas->transform());
    tw.Step();
    // Logs and sounds from the setup are dropped, so that a test counts only what it causes
    // itself.
    tw.ClearLogs();
    sounds.clear();
  }
  // The path is static and outlives the fixture; left set, it would carry over into later tests of
  // the same program.
  void TearDown() override { DatabaseManager::tablesFolder.clear(); }

  // Friends and buffs are replaced outright, while characters, magics, items and rune words are
  // added to what the tables already hold.
  void Rows() {
    // All three companions share the same stats, so their bonuses are easy to work out: Str 9 / 3
    // = 3 on a sword blow and Dex 12 / 3 = 4 on an arrow.
    auto friendRow = [](int id, const char* name, const char* type, const char* magic) {
      FriendEntity f;
      f.Id = id;
      f.StringId = name;
      f.Tier = "Normal";
      f.AttackType = type;
      f.Str = 9;
      f.Dex = 12;
      f.Con = 10;
      f.Int = 7;
      f.Wis = 6;
      f.Magic0 = magic;
      return f;
    };
    db->Friends.Entities = {friendRow(kSquire, "Squire", "Sword", "Mend"),
                            friendRow(kScout, "Scout", "Bow", "Volley"),
                            friendRow(kApprentice, "Apprentice", "Magic", "Spark")};
    // The hero's row stays first; the companions of the other two styles find theirs after it.
    CharacterEntity bow = db->Characters.Entities.at(0), magic = bow;
    bow.AttackType = "Bow";
    bow.StartHp = 80;
    bow.StartMp = 40;
    bow.AttackRange = 3;
    magic.AttackType = "Magic";
    magic.StartHp = 70;
    magic.StartMp = 60;
    magic.AttackRange = 3;
    // Both rows are copies, so they stay valid even if the table moves its storage as it grows.
    db->Characters.Entities.push_back(bow);
    db->Characters.Entities.push_back(magic);

    auto magicRow = [](int id, const char* name, const char* type, int mana, int cooldown) {
      MagicEntity m;
      m.Id = id;
      m.StringId = name;
      m.Icon = name;
      m.Tier = "Normal";
      m.UseMana = mana;
      m.Cooldown = cooldown;
      m.Type = type;
      return m;
    };
    // Each of the four costs 5 mana, so every cast shows as a drop of 5.
    db->Magics.Entities.push_back(magicRow(kMend, "Mend", "Heal", 5, 6));
    db->Magics.Entities.push_back(magicRow(kVolley, "Volley", "MultiAttack", 5, 12));
    db->Magics.Entities.push_back(magicRow(kSpark, "Spark", "Bullet", 5, 4));
    db->Magics.Entities.push_back(magicRow(kGuard, "Guard", "Buff", 5, 4));

    auto item = [](int id, const char* name, const char* type, float weight) {
      ItemEntity i;
      i.Id = id;
      i.StringId = name;
      i.Tier = "Normal";
      i.Icon = name;
      i.Type = type;
      i.Weight = weight;
      i.OverlapMaxNumber = 1;
      i.Equipable = "All";
      return i;
    };
    ItemEntity bowItem = item(kBow, "HuntingBow", "Bow", 2);
    bowItem.Attack = 6;
    // Together with the scout's 12 / 3 from Dex this gives a range extra of 8.
    bowItem.ExtraDamage = 4;
    ItemEntity charm = item(kCharm, "Charm", "Ring", 0.5f);
    charm.MagicDamage = 3;
    charm.MoveSpeed = 20;
    ItemEntity blade = item(kBlade, "Blade", "Sword", 3);
    blade.Attack = 5;
    blade.GearMagic = "LightningWeapon";
    ItemEntity sack = item(kSack, "Sack", "Material", 1);
    // The one item here that stacks; the others keep the limit of 1 set by the helper.
    sack.Overlap = true;
    sack.OverlapMaxNumber = 9999;
    ItemEntity anvil = item(kAnvil, "Anvil", "Sword", 0);
    // The list copies the items as they stand, so a field set after this line would not reach the
    // table.
    for (const ItemEntity& i : {bowItem, charm, blade, sack, anvil}) db->Items.Entities.push_back(i);

    RuneWordEntity rune;
    rune.Id = kRune;
    rune.StringId = "Test";
    rune.RuneWordEffectType = "MaxHp";
    rune.RuneWordEffectValue = 50;
    db->RuneWords.Entities.push_back(rune);

    db->MagicBuffs.Entities = {BuffRow(1, "Friend", 300),     BuffRow(2, "TownBuff", -1),
                               BuffRow(3, "HeavyStep1", -1),  BuffRow(4, "HeavyStep2", -1),
                               BuffRow(5, "HeavyStep3", -1),  BuffRow(6, "WeaponBreak", -1),
                               BuffRow(7, "Guard", 60)};
    // A walking pace a test can follow.
    Constant(ConstantName::DefaultMoveSpeed, 2);
  }

  // Rows are matched by the enumerator's name. If the table has no such row, nothing changes and
  // nothing is reported.
  void Constant(ConstantName name, int value) {
    for (GameConstantEntity& c : db->GameConstants.Entities)
      if (c.Name == EnumName(name)) c.Value = value;
  }

  // The companion is owned, with this gear.
  void Own(int friendId, std::vector<ItemData> gear = {}) {
    // Adds an entry without looking for an earlier one, so owning the same companion twice leaves
    // two entries.
    FriendData f(friendId, 1, -1);
    f.friendInventoryData = std::move(gear);
    db->userData.friendData.push_back(f);
  }
  static ItemData Gear(int id, EquipSlot slot, int enchant = 0, int rune = -1) {
    ItemData d;
    d.Id = id;
    d.Number = 1;
    d.Enchant = enchant;
    d.EquipSlot = static_cast<int>(slot);
    d.Rune = rune;
    return d;
  }

  // Owns and summons one, the way the "Friend" buff does.
  Allince* Summon(int friendId, std::vector<ItemData> gear = {}) {
    Own(friendId, std::move(gear));
    scene->SummonFriend(friendId);
    // The result is whatever the scene now holds, so a summon that yields nothing comes back as
    // null; tests check for that before using it.
    return scene->allince.get();
  }
  // A "Friend" buff as an item starts it: the table's duration takes the selected companion.
  void StartFriendBuff(int selected) {
    // The choice has to be made first, because the call that creates the buff carries only the
    // buff's own id, name and duration, not the companion.
    db->selectFriend(selected);
    // Used without a null check, which relies on the "Friend" row that Rows puts in the table.
    const MagicBuffEntity* row = FindByStringId(db->MagicBuffs.Entities, "Friend");
    bar->CreateBuff(row->Id, row->StringId, static_cast<float>(row->Duration), nullptr);
  }

  // The default health of 1000 lets a dummy outlast many blows of the size dealt here, such as 9
  // or 13.
  Dummy* Monster(engine::Vec2 at, int health = 1000) {
    auto* go = tw.world().CreateGameObject("Monster");
    go->SetTag("Enemy");
    go->transform()->SetPosition(at);
    auto* m = go->AddComponent<Dummy>();
    m->startHealth = health;
    m->health(health);
    return m;
  }
  void PutHero(engine::Vec2 at) {
    // A hero with a body is moved through it; the transform is written directly only when there is
    // none.
    if (auto* body = hero->GetComponent<engine::Rigidbody2D>())
      body->SetPosition(at);
    else
      hero->transform()->SetPosition(at);
  }

  std::vector<std::string> ActiveBuffs() const {
    std::vector<std::string> out;
    // Empty slots in the list are skipped.
    for (auto& b : buffs->onBuff)
      if (b) out.push_back(b->type);
    return out;
  }
  // Live objects of a name, and the floating texts that read `text`.
  static int Count(const std::string& name) {
    int n = 0;
    // Objects already destroyed can still be in the world's list, so the name alone is not enough.
    for (auto& o : engine::World::Current().objects()) n += o->name == name && engine::IsAlive(o.get());
    return n;
  }
  static int Texts(const std::string& text) {
    int n = 0;
    // The whole text has to match, so a search for "1" does not count a "13".
    for (DamageText* t : engine::FindObjectsOfType<DamageText>()) n += t->damage == text;
    return n;
  }
  int Played(SFX s) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), s)); }

  // Declared before the world and therefore destroyed after it, so the folder still exists while
  // the world is taken down.
  platform::TempFolder dir;
  testing_support::TestWorld tw;
  // The pointers from here to the buff bar do not own anything: the objects belong to the world,
  // and a pointer is good only while its object lives.
  DatabaseManager* db = nullptr;
  GameManager* game = nullptr;
  engine::GameObject* hero = nullptr;
  Player* player = nullptr;
  PlayerBuff* buffs = nullptr;
  MainScene* scene = nullptr;
  engine::Canvas* canvas = nullptr;
  BuffManager* bar = nullptr;
  std::vector<SFX> sounds;
};

}  // namespace companion_test
