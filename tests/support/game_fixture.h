#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "data/database_manager.h"
#include "engine/audio/audio.h"
#include "engine/world.h"
#include "platform/data_folder.h"
#include "platform/faulty_files.h"
#include "platform/locale/localization.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"
#include "support/harness.h"
#include "world/game_manager.h"

namespace testing_support {

// A started data manager over a fresh data folder (every file step recorded)
// and the game manager, both kept across scene loads, with every scene and
// template of the game registered as the binary registers them: what the
// start screen leaves behind when it loads scene "Main". Tables come from `pack` (the test fixtures' pack by default).
struct GameFixture {
  platform::TempFolder dir;
  std::shared_ptr<platform::FaultyFiles> files = std::make_shared<platform::FaultyFiles>();
  platform::ScopedFiles useFiles{files};
  TestWorld tw;
  DatabaseManager* db = nullptr;
  GameManager* gm = nullptr;

  explicit GameFixture(const std::string& pack) {
    platform::DataFolder::SetCurrent(dir.str());
    platform::Settings::Open(dir.str());
    DatabaseManager::tablesFolder = pack;
    RegisterGame(tw.world());
    db = tw.world().CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
    gm = tw.world().CreateGameObject("GameManager")->AddComponent<GameManager>();
    tw.Step();
    db->userData = UserData(0, 0, 1, 0, "");
    db->localDataLoaded = true;
    files->Clear();
    tw.ClearLogs();
  }
  ~GameFixture() { DatabaseManager::tablesFolder.clear(); }

  // Loads scene "Main" and runs its build to the end (two frames).
  void LoadMain() {
    tw.LoadScene("Main");
    tw.Step(2);
  }
  int MainSaves() const {
    int n = 0;
    for (const auto& step : files->steps()) n += platform::FaultyFiles::WritesVersionOf(step, "UserData.txt");
    return n;
  }
  engine::RecordingAudioBackend& Sounds() { return *tw.world().GetSystem<engine::AudioSystem>().recorder(); }
  std::vector<std::string> SoundsPlayed() {
    std::vector<std::string> out;
    for (auto& p : Sounds().played()) out.push_back(p.clip);
    return out;
  }
  void SetLanguage(int locale) { tw.world().GetSystem<platform::l10n::Localization>().SelectLocale(locale); }
  std::vector<std::string> Lines(engine::LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : tw.logs())
      if (line.level == level) out.push_back(line.text);
    return out;
  }
};

}  // namespace testing_support
