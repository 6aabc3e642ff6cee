#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/database_manager.h"
#include "data/record_json.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/numbers.h"
#include "engine/random.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "platform/data_folder.h"
#include "platform/faulty_files.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"
#include "support/harness.h"
#include "ui/audio_manager.h"
#include "world/actors/enemy.h"
#include "world/actors/player.h"
#include "world/buff/base_buff.h"
#include "world/buff/buff_manager.h"
#include "world/buff/buff_templates.h"
#include "world/buff/player_buff.h"
#include "world/game_manager.h"
#include "world/magic/magic_templates.h"
#include "world/main_scene.h"
#include "world/scenes.h"

namespace hero_test {

inline const std::string kPack = std::string(QM_TEST_FIXTURES) + "/data/pack";

// Draws that must be legal for the range asked: each scripted value is
// checked against the bounds of the call that takes it, and every call is
// written down ("int 1..8" is Range(1, 8), top excluded; "float 0..100" both
// ends included).
class RecordingRandom : public engine::RandomSource {
 public:
  std::deque<int> ints;
  std::deque<float> floats;
  std::vector<std::string> calls;

  int Range(int a, int b) override {
    calls.push_back("int " + std::to_string(a) + ".." + std::to_string(b));
    if (ints.empty()) return engine::RandomSource::Range(a, b);
    int v = ints.front();
    ints.pop_front();
    EXPECT_TRUE(b <= a ? v == a : (v >= a && v < b)) << v << " drawn from " << calls.back();
    return v;
  }
  float Range(float a, float b) override {
    calls.push_back("float " + engine::FloatText(a) + ".." + engine::FloatText(b));
    if (floats.empty()) return engine::RandomSource::Range(a, b);
    float v = floats.front();
    floats.pop_front();
    EXPECT_TRUE(v >= a && v <= b) << v << " drawn from " << calls.back();
    return v;
  }
};

inline SDL_Event Key(SDL_Scancode sc, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = sc;
  return e;
}

// The disk, with every write kept in order (file name and bytes).
class RecordingDisk : public platform::DiskFiles {
 public:
  std::vector<std::pair<std::string, std::string>> writes;
  platform::IoResult Write(const std::string& path, std::string_view bytes) override {
    Keep(path, bytes);
    return DiskFiles::Write(path, bytes);
  }
  platform::IoResult Overwrite(const std::string& path, std::string_view bytes) override {
    Keep(path, bytes);
    return DiskFiles::Overwrite(path, bytes);
  }

 private:
  void Keep(const std::string& path, std::string_view bytes) {
    writes.emplace_back(std::filesystem::path(path).filename().string(), std::string(bytes));
  }
};

// A headless world with the data manager over the fixture pack, the game
// manager (play running), the sound recorder, the game's templates and the
// HUD's buff bar.
struct HeroWorld {
  platform::TempFolder dir;
  std::shared_ptr<RecordingDisk> disk = std::make_shared<RecordingDisk>();
  std::shared_ptr<platform::FaultyFiles> files = std::make_shared<platform::FaultyFiles>(disk);
  platform::ScopedFiles useFiles{files};
  testing_support::TestWorld tw;
  DatabaseManager* db = nullptr;
  GameManager* gm = nullptr;
  engine::RecordingAudioBackend* sounds = nullptr;

  HeroWorld() {
    platform::DataFolder::SetCurrent(dir.str());
    platform::Settings::Open(dir.str());
    DatabaseManager::tablesFolder = kPack;
    db = tw.world().CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
    gm = tw.world().CreateGameObject("GameManager")->AddComponent<GameManager>();
    tw.world().BeginAwakeBatch();
    auto* audio = tw.world().CreateGameObject("AudioManager")->AddComponent<AudioManager>();
    audio->channels = 16;
    audio->sfxClips = AudioManager::LoadSfxClips();
    tw.world().EndAwakeBatch();
    sounds = tw.world().GetSystem<engine::AudioSystem>().recorder();
    engine::Input::System();
    tw.Step();
    db->userData = UserData(0, 0, 1, 0, "");
    RegisterWorldScenes(tw.world());  // the hero, bodies, backgrounds and effects
    RegisterBuffTemplates(tw.world());
    RegisterMagicTemplates(tw.world());
    gm->isGameActive = true;
    ForgetFileSteps();
    tw.ClearLogs();
  }
  ~HeroWorld() { DatabaseManager::tablesFolder.clear(); }
  HeroWorld(const HeroWorld&) = delete;

  // The hero as the map build places it, set up.
  Player* Spawn(engine::Vec3 at = {}) {
    engine::GameObject* go = engine::Instantiate(MainScene::kPlayerTemplate, at);
    Player* p = go ? go->GetComponent<Player>() : nullptr;
    if (p) p->Setup();
    return p;
  }
  // A main scene that holds the map's flags; its build never runs.
  MainScene* Scene(bool inTown) {
    auto* scene = tw.world().CreateGameObject("MainScene")->AddComponent<MainScene>();
    scene->SetEnabled(false);
    scene->inTown = inTown;
    return scene;
  }
  // A monster that stands where it is put: the base behaviour only.
  Enemy* Target(engine::Vec3 at, int health, int level = 1) {
    engine::GameObject* go = tw.world().CreateGameObject("Target");
    go->SetTag("Enemy");
    go->transform()->SetPosition(at);
    auto* e = go->AddComponent<Enemy>();
    e->startHealth = health;
    e->health(health);
    e->level = level;
    return e;
  }
  // The HUD's buff bar, for buffs made the game's way.
  BuffManager* Bar() {
    if (!bar_) bar_ = BuildBuffBar(engine::CreateCanvas("HUD")->transform());
    return bar_.get();
  }
  // A buff of a MagicBuffs row, made by the bar.
  void Create(const std::string& type, float duration) {
    const MagicBuffEntity* row = FindByStringId(db->MagicBuffs.Entities, type);
    ASSERT_NE(row, nullptr) << type;
    Bar()->CreateBuff(row->Id, type, duration, nullptr);
  }
  // The buff records of every device save written since set-up, in order.
  std::vector<std::vector<BuffData>> DeviceSaves() const {
    std::vector<std::vector<BuffData>> out;
    for (const auto& [name, bytes] : disk->writes) {
      if (name.rfind("LocalData.txt", 0) != 0) continue;
      LocalData saved;
      if (FromJson(bytes.substr(0, bytes.find('\n')), saved)) out.push_back(saved.buffData);
    }
    return out;
  }
  // A stand-in buff that only lists itself (it counts nothing down).
  BaseBuff* Buff(Player* p, const std::string& type) {
    auto* b = tw.world().CreateGameObject(type)->AddComponent<BaseBuff>();
    b->type = type;
    if (PlayerBuff* holder = p->playerBuff.get()) holder->onBuff.push_back(b);
    return b;
  }
  RecordingRandom& Scripted() {
    auto r = std::make_unique<RecordingRandom>();
    RecordingRandom* raw = r.get();
    tw.world().SetRandom(std::move(r));
    return *raw;
  }
  void Press(SDL_Scancode sc, bool down) { tw.world().DispatchEvent(Key(sc, down)); }

  int Played(const std::string& clip) const {
    int n = 0;
    for (const auto& p : sounds->played()) n += p.clip == clip;
    return n;
  }
  // Counting of file writes starts again from here.
  void ForgetFileSteps() {
    stepsSeen_ = files->steps().size();
    disk->writes.clear();
  }
  // Main-save and device-save writes since set-up (or the last ForgetFileSteps).
  int Saves() const { return Writes("Write UserData.txt.tmp"); }
  int LocalSaves() const { return Writes("Write LocalData.txt.tmp"); }
  int Writes(const std::string& step) const {
    int n = 0;
    for (size_t i = stepsSeen_; i < files->steps().size(); ++i) n += files->steps()[i] == step;
    return n;
  }
  std::vector<std::string> Warnings() const {
    std::vector<std::string> out;
    for (const auto& line : tw.logs())
      if (line.level == engine::LogLevel::Warning) out.push_back(line.text);
    return out;
  }

 private:
  size_t stepsSeen_ = 0;
  engine::Ref<BuffManager> bar_;
};

}  // namespace hero_test
