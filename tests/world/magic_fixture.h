#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/database_manager.h"
#include "data/record_json.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "platform/data_folder.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"
#include "support/harness.h"
#include "ui/audio_manager.h"
#include "world/buff/base_buff.h"
#include "world/buff/buff_manager.h"
#include "world/buff/buff_templates.h"
#include "world/buff/player_buff.h"
#include "world/actors/player.h"
#include "world/game_manager.h"
#include "world/magic/magic_manager.h"
#include "world/magic/magic_templates.h"
#include "world/main_scene.h"
#include "engine/physics/physics.h"

namespace magic_test {

inline MagicBuffEntity BuffRow(int id, const char* stringId, int duration, const char* background = "Blue") {
  MagicBuffEntity row;
  row.Id = id;
  row.StringId = stringId;
  row.Icon = stringId;
  row.Background = background;
  row.Duration = duration;
  return row;
}

// A started data manager over a fresh data folder and the fixture tables, the
// scene's audio (every sound request counted), a hero object with its buff
// list, and the HUD's buff bar.
class MagicWorld : public ::testing::Test {
 public:
  explicit MagicWorld(float frameDelta = 1.0f / 60) : tw(frameDelta) {}

  void SetUp() override {
    platform::DataFolder::SetCurrent(dir.str());
    platform::Settings::Open(dir.str());
    DatabaseManager::tablesFolder = std::string(QM_TEST_FIXTURES) + "/data/pack";
    auto& w = tw.world();
    RegisterBuffTemplates(w);
    db = w.CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
    w.BeginAwakeBatch();
    audio = w.CreateGameObject("AudioManager")->AddComponent<AudioManager>();
    audio->channels = 2;
    w.EndAwakeBatch();
    audio->sfxRequested.AddListener([this](SFX s) { ++sounds[s]; });
    tw.Step();
    db->LoadUserData();
    db->LoadLocalData();
    db->MagicBuffs.Entities = {BuffRow(1, "Haste", 60),        BuffRow(2, "GearHaste", 60),
                               BuffRow(3, "Berserk", 45, "Red"), BuffRow(4, "GearBerserk", 45, "Red"),
                               BuffRow(5, "ShapeChange", 300),   BuffRow(6, "Friend", 300),
                               BuffRow(7, "HeavyStep1", -1, "Red"), BuffRow(8, "ProtectShield", 60)};
    db->MagicBuffs.Entities[0].MoveSpeed = 20;
    db->MagicBuffs.Entities[0].AttackSpeed = 15;
    db->MagicBuffs.Entities[1].MoveSpeed = 30;
    db->MagicBuffs.Entities[2].MeleeDamage = 5;
    db->MagicBuffs.Entities[2].Armor = -5;
    db->MagicBuffs.Entities[6].MoveSpeed = -10;
    db->MagicBuffs.Entities[7].Armor = 5;
    hero = w.CreateGameObject("Player");
    hero->SetTag("Player");
    player = hero->AddComponent<Player>();
    buffs = hero->AddComponent<PlayerBuff>();
    canvas = engine::CreateCanvas("Canvas");
    bar = BuildBuffBar(canvas->transform());
  }
  void TearDown() override { DatabaseManager::tablesFolder.clear(); }

  // Creates a buff of a row the way a cast does (its own Id, StringId and icon).
  void Create(const std::string& type, float duration) {
    const MagicBuffEntity* row = FindByStringId(db->MagicBuffs.Entities, type);
    ASSERT_NE(row, nullptr) << type;
    bar->CreateBuff(row->Id, type, duration, nullptr);
  }
  std::vector<std::string> ActiveTypes() const {
    std::vector<std::string> out;
    for (auto& b : buffs->onBuff)
      if (b) out.push_back(b->type);
    return out;
  }
  // The records of the device save as written to disk.
  std::vector<BuffData> SavedRecords() const {
    LocalData saved;
    auto text = platform::Files::Current().ReadAllText(db->localDataFilePath);
    if (!text) return {};
    auto payload = text->substr(0, text->find('\n'));
    if (!FromJson(payload, saved)) return {};
    return saved.buffData;
  }
  int IconCount() const { return bar->transform()->childCount(); }

  platform::TempFolder dir;
  testing_support::TestWorld tw;
  DatabaseManager* db = nullptr;
  AudioManager* audio = nullptr;
  std::map<SFX, int> sounds;
  engine::GameObject* hero = nullptr;
  Player* player = nullptr;
  PlayerBuff* buffs = nullptr;
  engine::Canvas* canvas = nullptr;
  BuffManager* bar = nullptr;
};

// An actor that keeps every blow it takes (and takes it through the base).
class TestMonster : public LivingEntity {
 public:
  struct Blow {
    int damage;
    engine::Vec3 hitPoint, hitNormal;
  };
  std::vector<Blow> blows;
  void OnDamage(int damage, engine::Vec3 hitPoint, engine::Vec3 hitNormal) override {
    blows.push_back({damage, hitPoint, hitNormal});
    LivingEntity::OnDamage(damage, hitPoint, hitNormal);
  }
  int hits() const { return static_cast<int>(blows.size()); }
};

// A companion that can fire the multi-attack's arrows.
class TestCompanion : public LivingEntity, public IMultiShot {
 public:
  int shots = 0;
  std::vector<double> shotTimes;
  void MultiShot() override {
    ++shots;
    shotTimes.push_back(engine::Time::time());
  }
};

// MagicWorld with the effect templates, a running game (blows count), the
// main scene naming the hero, and helpers for monsters and casts.
class MagicCast : public MagicWorld {
 public:
  explicit MagicCast(float frameDelta = 1.0f / 60) : MagicWorld(frameDelta) {}

  void SetUp() override {
    MagicWorld::SetUp();
    auto& w = tw.world();
    RegisterMagicTemplates(w);
    game = w.CreateGameObject("GameManager")->AddComponent<GameManager>();
    game->isGameActive = true;
    scene = w.CreateGameObject("MainScene")->AddComponent<MainScene>();
    scene->SetEnabled(false);  // holds the party; its map build would set the bare hero up and let it hunt
    scene->player = player;
    scene->playerParty = {engine::Ref<LivingEntity>(player)};
    player->mana(100);
    player->startMana = 100;
    // A buff rebuilds the hero's stats from the character row and the stored mana: the same 100.
    db->Characters.Entities[0].StartMp = 100;
    db->mana(100);
  }

  TestMonster* Monster(engine::Vec2 at, float radius = 0.4f, const char* tag = "Enemy") {
    auto* go = tw.world().CreateGameObject("Monster" + std::to_string(++monsterCount_));
    go->SetTag(tag);
    go->transform()->SetPosition(at);
    go->AddComponent<engine::Rigidbody2D>();
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
    auto* m = go->AddComponent<TestMonster>();
    m->startHealth = 100000;
    m->health(100000);
    return m;
  }
  template <class T>
  std::vector<T*> All() {
    return engine::FindObjectsOfType<T>();
  }
  int Sounds(SFX s) const {
    auto it = sounds.find(s);
    return it == sounds.end() ? 0 : it->second;
  }
  int TotalSounds() const {
    int n = 0;
    for (auto& [s, c] : sounds) n += c;
    return n;
  }
  MagicEntity& AddMagic(int id, const std::string& stringId, const std::string& type, int mana = 7) {
    MagicEntity row;
    row.Id = id;
    row.StringId = stringId;
    row.Icon = stringId;
    row.Tier = "Normal";
    row.UseMana = mana;
    row.Type = type;
    db->Magics.Entities.push_back(row);
    return db->Magics.Entities.back();
  }

  GameManager* game = nullptr;
  MainScene* scene = nullptr;

 private:
  int monsterCount_ = 0;
};

}  // namespace magic_test
