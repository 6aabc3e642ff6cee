/*
 * Runs the data manager over a fresh data folder and a small fixture pack, and checks what ends up
 * in memory, on disk and in the log. A test builds a Game, steps the world once for the manager's
 * first run, and then calls LoadUserData for the main save. After that a change either waits
 * behind the dirty flag for a flush or is written at once. Tests that count or break file
 * operations put FaultyFiles in place, which records the steps and fails the chosen ones.
 */
#include "data/database_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "data/localization_manager.h"
#include "data/record_json.h"
#include "items/item_manager.h"
#include "platform/data_folder.h"
#include "platform/locale/language_tag.h"
#include "platform/locale/localization.h"
#include "platform/faulty_files.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"
#include "support/harness.h"

namespace {

using platform::FaultyFiles;

const std::string kPack = std::string(QM_TEST_FIXTURES) + "/data/pack";
constexpr int kSword = 1, kArmor = 2, kPotion = 3, kBone = 17;

// A start scene with a data manager over a fresh data folder and the fixture pack.
struct Game {
  platform::TempFolder dir;
  testing_support::TestWorld tw;
  DatabaseManager* db = nullptr;

  Game() {
    // The folder, the settings and the table path are shared by the whole process, so they are set
    // before the manager that reads them is created.
    platform::DataFolder::SetCurrent(dir.str());
    platform::Settings::Open(dir.str());
    DatabaseManager::tablesFolder = kPack;
    db = tw.world().CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
  }
  // The path is static and would otherwise point the next test at the fixture pack.
  ~Game() { DatabaseManager::tablesFolder.clear(); }
  // Kept apart from the constructor so that a test can first place saves, settings or file faults
  // that the first run is to meet.
  DatabaseManager* Start() {
    tw.Step();  // the manager's first run
    return db;
  }

  // Reads a save back from disk through the signed reader. A legacy file loads with migrated set
  // and is turned down here, so a returned record shows that the file was written in the signed
  // form and parses.
  template <class T>
  std::optional<T> Saved(const std::string& name) {
    std::optional<std::string> payload;
    bool migrated = false;
    if (SecureSave::Read(dir / name, payload, migrated) != SecureSave::LoadResult::Loaded || migrated) return std::nullopt;
    T record;
    if (!FromJson(*payload, record)) return std::nullopt;
    return record;
  }
  std::string File(const std::string& name) {
    return platform::Files::Current().ReadAllText(dir / name).value_or("<missing>");
  }
  void Put(const std::string& name, const std::string& text) {
    ASSERT_TRUE(platform::Files::Current().Write(dir / name, text));
  }
  // Adds up the item's stacks in the file and not in memory, so 0 after a drop means that the drop
  // has not been written yet.
  int Count(int itemId) {
    auto saved = Saved<UserData>("UserData.txt");
    int n = 0;
    if (saved)
      for (const auto& e : saved->inventoryData)
        if (e.Id == itemId) n += e.Number;
    return n;
  }
};

// Lets a language change end: the string tables load on a worker thread, so
// the bound is wall time.
bool SettleLanguage(Game& g, LocalizationManager* m) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (m->active && std::chrono::steady_clock::now() < deadline) g.tw.Step();
  // False means that the ten seconds ran out with the change still going on.
  return !m->active;
}

// Lists are compared as JSON text, so a mismatch prints both in full.
std::string Items(const std::vector<ItemData>& list) { return ToJson(Serialization<ItemData>(list)); }

TEST(DataManager, NewGameBuildsTheStartingSaves) {
  Game g;
  auto* db = g.Start();
  EXPECT_TRUE(db->databaseLoadComplete);
  // The first run handles the tables and the device save only; the main save waits for
  // LoadUserData.
  EXPECT_FALSE(db->userDataLoadComplete);
  auto local = g.Saved<LocalData>("LocalData.txt");
  ASSERT_TRUE(local);
  EXPECT_EQ(ToJson(*local), "{\"UserId\":\"\",\"CloudId\":\"\",\"quickslotData\":[" +
                                std::string("{\"Type\":-1,\"Id\":-1,\"Auto\":false},") + "{\"Type\":-1,\"Id\":-1,\"Auto\":false}," +
                                "{\"Type\":-1,\"Id\":-1,\"Auto\":false},{\"Type\":-1,\"Id\":-1,\"Auto\":false}," +
                                "{\"Type\":-1,\"Id\":-1,\"Auto\":false},{\"Type\":-1,\"Id\":-1,\"Auto\":false}],\"buffData\":[]}");

  db->LoadUserData();
  EXPECT_TRUE(db->userDataLoadComplete);
  auto saved = g.Saved<UserData>("UserData.txt");
  ASSERT_TRUE(saved);
  // The same checks run on the record in memory and on the one read back, so a starting item that
  // was added but not saved would fail here.
  for (const UserData* user : {&db->userData, &*saved}) {
    EXPECT_EQ(user->Gold, 0);
    EXPECT_EQ(user->Level, 1);
    // The fourth value is the equip slot: the sword and the armour start out worn, while the
    // potions in the warehouse have -1.
    EXPECT_EQ(Items(user->inventoryData),
              Items({{kSword, 1, 0, static_cast<int>(EquipSlot::RightHand), 0, -1, 0},
                     {kArmor, 1, 0, static_cast<int>(EquipSlot::Chest), 0, -1, 0}}));
    EXPECT_EQ(Items(user->warehouseData), Items({{kPotion, 5, 0, -1, 0, -1, 0}}));
    EXPECT_EQ(ToJson(Serialization<InventoryExtendData>(user->inventoryExtendData)),
              "{\"target\":[{\"InventoryType\":0,\"ExtendCount\":0},{\"InventoryType\":1,\"ExtendCount\":0}]}");
    EXPECT_EQ(ToJson(Serialization<MapData>(user->mapData)), "{\"target\":[{\"Id\":1},{\"Id\":2}]}");
  }
  EXPECT_TRUE(g.tw.Logged("리셋 유저 데이터"));
  EXPECT_TRUE(g.tw.Logged("인벤확장 초기화 : Warehouse"));
}

// Saves written by earlier builds: a change of the shipped key would make every
// player's save unreadable, and this test would say so.
TEST(DataManager, SavesSignedWithTheShippedKeyLoad) {
  Game g;
  // The files have to be in place before Start, because the first run already reads the device
  // save.
  for (const char* name : {"UserData.txt", "LocalData.txt"}) {
    std::filesystem::copy_file(std::string(QM_TEST_FIXTURES) + "/data/saves/" + name, g.dir / name);
    // Records that this file has been signed before. An unsigned file is refused from then on, so
    // the fixtures can load only through their signatures.
    platform::Settings::Instance().SetInt(SecureSave::WatermarkKey(g.dir / name), 1);
  }
  auto* db = g.Start();
  db->LoadUserData();
  EXPECT_FALSE(db->dataIntegrityError);
  EXPECT_TRUE(db->userDataLoadComplete);
  EXPECT_EQ(db->userData.Gold, 120);
  EXPECT_EQ(db->userData.Level, 2);
  EXPECT_EQ(db->localData.UserId, "fixtureUser0000000000000000a");
}

TEST(DataManager, NewMainSaveIsWrittenOnceAndComplete) {
  Game g;
  auto* db = g.Start();
  // Put in place after Start, so the recorded steps are those of LoadUserData alone.
  auto faulty = std::make_shared<FaultyFiles>();
  platform::ScopedFiles use(faulty);
  db->LoadUserData();
  // One write after the starting items and the maps: a start cut short leaves
  // either no main save or a whole one, and no half-built one as the backup.
  std::vector<std::string> writes;
  for (const auto& step : faulty->steps())
    if (step.find("UserData.txt") != std::string::npos) writes.push_back(step);
  // The text goes to a .tmp file and is then moved to its real name, so an interrupted write does
  // not leave half a file under that name.
  EXPECT_EQ(writes, (std::vector<std::string>{"Write UserData.txt.tmp", "Move UserData.txt.tmp UserData.txt"}));
  EXPECT_FALSE(std::filesystem::exists(g.dir / "UserData.txt.bak"));
  EXPECT_FALSE(db->userDataDirty);
  auto saved = g.Saved<UserData>("UserData.txt");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->mapData.size(), 2u);
  EXPECT_EQ(saved->inventoryData.size(), 2u);
}

TEST(DataManager, ALoadedSaveGetsTheCapacityRecordsItLacks) {
  struct Case {
    const char* records;
    const char* want;
  };
  // A missing type is added at the end with a count of 0, and records already there keep their
  // place and count: a lone type 1 with 3 stays first and type 0 follows it.
  const Case cases[] = {
      {"[]", "[{\"InventoryType\":0,\"ExtendCount\":0},{\"InventoryType\":1,\"ExtendCount\":0}]"},
      {"[{\"InventoryType\":1,\"ExtendCount\":3}]",
       "[{\"InventoryType\":1,\"ExtendCount\":3},{\"InventoryType\":0,\"ExtendCount\":0}]"},
      {"[{\"InventoryType\":0,\"ExtendCount\":2},{\"InventoryType\":1,\"ExtendCount\":1}]",
       "[{\"InventoryType\":0,\"ExtendCount\":2},{\"InventoryType\":1,\"ExtendCount\":1}]"},
  };
  for (const auto& c : cases) {
    Game g;
    auto* db = g.Start();
    // Start has written no main save yet, so a file without a signature is still taken as a legacy
    // one.
    g.Put("UserData.txt", std::string("{\"Gold\":7,\"inventoryExtendData\":") + c.records + "}");  // a legacy save
    db->LoadUserData();
    ASSERT_TRUE(db->userDataLoadComplete) << c.records;
    auto saved = g.Saved<UserData>("UserData.txt");
    ASSERT_TRUE(saved) << c.records;
    EXPECT_EQ(ToJson(Serialization<InventoryExtendData>(saved->inventoryExtendData)),
              std::string("{\"target\":") + c.want + "}") << c.records;
    EXPECT_EQ(saved->Gold, 7);
  }
}

// Chosen on purpose, and kept: a later change must not "fix" them.
TEST(DataManager, KeptOnPurposeTheMarkOnlyGrowsAndASecondLanguageChangeWaits) {
  // Set before the Game exists because the first run picks the language from it.
  platform::l10n::SetDeviceLanguageOverride("de-DE");
  Game g;
  std::int64_t now = DateTime::FromUnixSeconds(1'800'000'000).ticks;
  DateTime::SetUtcNowSource([&] { return now; });
  auto* db = g.Start();
  // The stored language is being applied (the first run began it); a change
  // asked for meanwhile is ignored.
  LocalizationManager::Instance()->ChangeLanguage(static_cast<int>(LanguageType::Japanese));
  db->LoadUserData();
  // Reopens the settings first, so the mark compared is the one that reached the disk and not a
  // value held in memory.
  auto stored = [&] {
    platform::Settings::Open(g.dir.str());
    return platform::Settings::Instance().GetString(DatabaseManager::TrustedTimeKey);
  };
  const std::string mark = stored();
  ASSERT_FALSE(mark.empty());
  now -= DateTime::kTicksPerDay;  // the device clock goes back a day
  db->userData.Gold = 1;
  ASSERT_TRUE(db->SaveUserData());
  EXPECT_EQ(stored(), mark);
  // The clock was one day behind the mark, so two days forward puts it one day past the mark, and
  // this save raises it.
  now += 2 * DateTime::kTicksPerDay;
  ASSERT_TRUE(db->SaveUserData());
  EXPECT_NE(stored(), mark);
  // The source refers to a local variable, so it is taken out before that variable goes away.
  DateTime::SetUtcNowSource(nullptr);

  auto* m = LocalizationManager::Instance();
  ASSERT_TRUE(SettleLanguage(g, m));
  EXPECT_EQ(g.tw.world().GetSystem<platform::l10n::Localization>().selectedLocale()->code,
            kLanguageTypes[static_cast<size_t>(db->language())].localeCode);
  // A German device starts in English. Japanese here would mean that the change asked for during
  // the first one had been taken up.
  EXPECT_EQ(db->language(), static_cast<int>(LanguageType::English));
  platform::l10n::SetDeviceLanguageOverride(std::nullopt);
}

TEST(DataManager, LegacyMainSaveIsWrittenBackSignedAndLaterUnsignedFilesAreRefused) {
  Game g;
  auto* db = g.Start();
  g.Put("UserData.txt", "{\"Gold\":77,\"Level\":4,\"mapData\":[{\"Id\":2}]}");
  db->LoadUserData();
  ASSERT_TRUE(db->userDataLoadComplete);
  EXPECT_EQ(db->userData.Gold, 77);
  auto saved = g.Saved<UserData>("UserData.txt");  // signed now
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Level, 4);
  // The signed write leaves this mark, and it divides the two loads: an unsigned file passed
  // before it was set and is refused afterwards.
  EXPECT_EQ(platform::Settings::Instance().GetInt("sv_wm_signed_UserData.txt"), 1);

  const std::string forged = "{\"Gold\":999999}";
  g.Put("UserData.txt", forged);
  db->LoadUserData();
  EXPECT_TRUE(db->dataIntegrityError);
  EXPECT_EQ(g.File("UserData.txt.invalid"), forged);
  EXPECT_EQ(g.File("UserData.txt"), forged);  // left as it was
}

TEST(DataManager, SavesThatCannotBeUsedStopTheStartAndAreKept) {
  struct Case {
    const char* name;
    std::string text;
    bool copyFails;
  };
  for (const Case& c : {Case{"bad signature", "{\"Gold\":1}\nnot-a-signature", false},
                        Case{"signed but not a record", "SIGNED", false},
                        Case{"copy fails", "{\"Gold\":1}\nbad", true}}) {
    Game g;
    auto* db = g.Start();
    // The array carries a valid signature, so it passes that check and fails only when it is read
    // as a record. The other texts fail at the signature.
    const std::string text = c.text == "SIGNED" ? "[1,2]\n" + SecureSave::Sign("[1,2]") : c.text;
    g.Put("UserData.txt", text);
    auto faulty = std::make_shared<FaultyFiles>();
    platform::ScopedFiles use(faulty);
    if (c.copyFails) faulty->FailOp(FaultyFiles::Op::Copy, ".invalid");
    db->LoadUserData();
    EXPECT_TRUE(db->dataIntegrityError) << c.name;
    // The load stays unfinished, so the start does not go on with a new game that would write over
    // the player's file.
    EXPECT_FALSE(db->userDataLoadComplete) << c.name;
    EXPECT_EQ(g.File("UserData.txt"), text) << c.name;
    // With the copy failed there is no .invalid file to compare, so the log line stands in for it.
    // The original has to be unchanged in both cases.
    if (c.copyFails) EXPECT_TRUE(g.tw.LoggedContaining("세이브 .invalid 보존 실패: ")) << c.name;
    else EXPECT_EQ(g.File("UserData.txt.invalid"), text) << c.name;
  }
}

// A monster drop only marks the save; each of these writes it.
TEST(DataManager, DeferredDropIsWrittenByQuitPauseFlushAndMapChange) {
  struct Case {
    const char* name;
    std::function<void(Game&)> after;
    bool written;
  };
  // The flush runs on a 3 s cycle: 3.1 s passes one flush and 2.5 s passes none, so the last case
  // shows that the drop is really held back.
  const std::vector<Case> cases = {
      {"quit", [](Game& g) { g.tw.world().SendApplicationQuit(); }, true},
      {"pause", [](Game& g) { g.tw.world().SendApplicationPause(true); }, true},
      {"3 s flush", [](Game& g) { g.tw.StepSeconds(3.1); }, true},
      {"nothing within 3 s", [](Game& g) { g.tw.StepSeconds(2.5); }, false},
  };
  for (const auto& c : cases) {
    Game g;
    g.Start()->LoadUserData();
    // The last argument defers the write: two bones are in memory and the dirty flag is set, while
    // the file still holds none.
    ItemManager::Instance()->AddItem(kBone, 2, 0, -1, 0, -1, 0, ItemInvenType::Inventory, true);
    EXPECT_TRUE(g.db->userDataDirty) << c.name;
    EXPECT_EQ(g.Count(kBone), 0) << c.name;
    c.after(g);
    EXPECT_EQ(g.Count(kBone), c.written ? 2 : 0) << c.name;
    EXPECT_EQ(g.db->userDataDirty, !c.written) << c.name;
  }
}

TEST(DataManager, FailedFlushKeepsTheRecordDirtyAndRetriesNextCycle) {
  Game g;
  g.Start()->LoadUserData();
  auto faulty = std::make_shared<FaultyFiles>();
  platform::ScopedFiles use(faulty);
  // The 1 lets a single store fail, so the next attempt can succeed.
  faulty->FailOp(FaultyFiles::Op::Store, "UserData.txt", 1);
  ItemManager::Instance()->AddItem(kBone, 1, 0, -1, 0, -1, 0, ItemInvenType::Inventory, true);

  g.tw.StepSeconds(3.1);
  EXPECT_TRUE(g.tw.LoggedContaining("Main save not written"));
  EXPECT_TRUE(g.db->userDataDirty);
  EXPECT_EQ(g.Count(kBone), 0);

  // 3.1 s and 3.0 s make 6.1 s, just past the second flush. The flag left set by the failed one is
  // what makes this one write.
  g.tw.StepSeconds(3.0);
  EXPECT_FALSE(g.db->userDataDirty);
  EXPECT_EQ(g.Count(kBone), 1);
}

// Writes stay off the disk's latency; the flush, pause and quit push them down.
TEST(DataManager, OnlyTheFlushPointsMakeTheSavesDurable) {
  struct Case {
    const char* name;
    std::function<void(Game&)> act;
    bool durable;
  };
  const std::vector<Case> cases = {
      {"a write at once", [](Game& g) { ASSERT_TRUE(g.db->CommitUserData(SaveMode::Now)); }, false},
      {"a device save", [](Game& g) { ASSERT_TRUE(g.db->SaveLocalData()); }, false},
      {"3 s flush", [](Game& g) { g.tw.StepSeconds(3.1); }, true},
      {"pause", [](Game& g) { g.tw.world().SendApplicationPause(true); }, true},
      {"quit", [](Game& g) { g.tw.world().SendApplicationQuit(); }, true},
  };
  for (const auto& c : cases) {
    Game g;
    g.Start()->LoadUserData();
    auto faulty = std::make_shared<FaultyFiles>();
    platform::ScopedFiles use(faulty);
    g.db->userData.Gold = 9;
    // Marks the main save as changed, because the flush, pause and quit write it only when
    // something is waiting.
    g.db->RequestSaveUserData();
    c.act(g);
    const auto& steps = faulty->steps();
    const std::string save = c.name == std::string("a device save") ? "LocalData.txt" : "UserData.txt";
    // Splits the record at the disk barrier. Where there was none the iterator is the end, so the
    // checks below cover all the steps.
    const auto durable = std::find(steps.begin(), steps.end(), "Durable");
    EXPECT_EQ(durable != steps.end(), c.durable) << c.name;
    // The write itself: its own steps only, no flush to the disk among them.
    EXPECT_TRUE(std::any_of(steps.begin(), durable, [&](const std::string& step) {
      return step.find(save) != std::string::npos;
    })) << c.name;
    EXPECT_TRUE(std::none_of(steps.begin(), durable, [](const std::string& step) { return step.rfind("Flush", 0) == 0; }))
        << c.name;
    // The barrier ends the step and leaves a backup of what it made durable.
    if (c.durable) {
      EXPECT_EQ(steps.back(), "Durable") << c.name;
      EXPECT_EQ(g.File(save + ".bak"), g.File(save)) << c.name;
    }
  }
}

TEST(DataManager, CommitStatesWhetherTheStepGoesOnAndAFailedWriteIsRetried) {
  Game g;
  g.Start()->LoadUserData();
  auto faulty = std::make_shared<FaultyFiles>();
  platform::ScopedFiles use(faulty);

  g.db->userData.Gold = 5;
  EXPECT_TRUE(g.db->CommitUserData(SaveMode::Queued));  // nothing written, nothing to fail
  EXPECT_TRUE(faulty->steps().empty());
  EXPECT_TRUE(g.db->userDataDirty);
  ASSERT_TRUE(g.db->CommitUserData(SaveMode::Now));
  EXPECT_FALSE(g.db->userDataDirty);
  EXPECT_EQ(g.Saved<UserData>("UserData.txt")->Gold, 5);

  // A failed write undoes nothing in memory: Gold stays 6 while the file keeps 5. False tells the
  // caller not to go on with its step, and the dirty flag hands the change to the next flush.
  faulty->FailOp(FaultyFiles::Op::Store, "UserData.txt", 1);
  g.db->userData.Gold = 6;
  EXPECT_FALSE(g.db->CommitUserData(SaveMode::Now));
  EXPECT_TRUE(g.tw.LoggedContaining("Main save not written"));
  EXPECT_EQ(g.Saved<UserData>("UserData.txt")->Gold, 5);
  EXPECT_EQ(g.db->userData.Gold, 6);
  EXPECT_TRUE(g.db->userDataDirty) << "the next flush carries the change";
  g.tw.StepSeconds(3.1);
  EXPECT_EQ(g.Saved<UserData>("UserData.txt")->Gold, 6);
}

TEST(DataManager, FailedDeviceSaveWriteAtFirstRunIsLoggedAndStartGoesOn) {
  Game g;
  auto faulty = std::make_shared<FaultyFiles>();
  platform::ScopedFiles use(faulty);
  // Armed before Start, because the first run is what creates the device save.
  faulty->FailOp(FaultyFiles::Op::Write, "LocalData.txt.tmp");
  auto* db = g.Start();
  EXPECT_TRUE(db->databaseLoadComplete);
  EXPECT_TRUE(g.tw.LoggedContaining("Device save not written"));
  // The six quickslots are there in memory although their file could not be written, so play can
  // go on.
  EXPECT_EQ(db->localData.quickslotData.size(), 6u);
  db->LoadUserData();  // the rest of the start-up still works
  EXPECT_TRUE(db->userDataLoadComplete);
  EXPECT_TRUE(g.Saved<UserData>("UserData.txt"));
}

TEST(DataManager, StoredSettingsReadTheirTextForms) {
  Game g;
  auto* db = g.Start();
  auto& store = platform::Settings::Instance();
  // Absent: the documented starting values.
  EXPECT_EQ(db->language(), LocalizationManager::GetLanguage());
  EXPECT_FLOAT_EQ(db->bgmVolume(), 1.0f);
  EXPECT_EQ(db->health(), 100);
  EXPECT_EQ(db->mana(), 30);
  EXPECT_EQ(db->currentMap(), 1);  // the town
  EXPECT_EQ(db->currentShape(), -1);
  EXPECT_EQ(db->selectFriend(), -1);

  struct Volume {
    const char* text;
    float value;
  };
  // A decimal comma reads like a point, so 0,25 gives 0.25. Text that is no number gives the
  // starting volume of 1.0.
  for (const Volume& v : {Volume{"0.5", 0.5f}, Volume{"0,5", 0.5f}, Volume{"1", 1.0f}, Volume{"0,25", 0.25f},
                          Volume{"loud", 1.0f}, Volume{"", 1.0f}}) {
    store.SetString("SfxVolume", v.text);
    EXPECT_FLOAT_EQ(db->sfxVolume(), v.value) << v.text;
  }
  db->bgmVolume(0.5f);
  EXPECT_EQ(store.GetString("BgmVolume"), "0.5");
  db->bgmVolume(0.3f);
  EXPECT_FLOAT_EQ(db->bgmVolume(), 0.3f);

  db->language(2);
  EXPECT_EQ(store.GetString("Language"), "2");
  EXPECT_EQ(db->language(), 2);
  // Zero is a real value here and must read back as 0; taken for an absent setting it would come
  // back as 100.
  db->health(0);
  db->currentMap(2);
  db->selectShape(3);
  EXPECT_EQ(store.GetString("Health"), "0");
  EXPECT_EQ(db->health(), 0);
  EXPECT_EQ(db->currentMap(), 2);
  EXPECT_EQ(db->selectShape(), 3);
  store.SetString("Mana", "lots");
  EXPECT_EQ(db->mana(), 30);

  g.tw.world().SendApplicationQuit();  // the store reaches the disk
  // The reference taken earlier is used again below, so reopening has to refill the same instance
  // and not put a new one in its place.
  platform::Settings::Open(g.dir.str());
  EXPECT_EQ(store.GetString("CurrentMap"), "2");
}

// The language the game starts in, as its first run applies it.
TEST(DataManager, StartsInTheStoredLanguageElseTheDevices) {
  struct Case {
    const char* device;
    const char* stored;  // nullptr: nothing stored
    const char* want;
  };
  // A stored number wins over the device: 0 gives Korean on a German device and 4 gives zh-Hant on
  // a Korean one. With nothing stored, zh-TW finds zh-Hant but a bare zh ends in English, as
  // German does.
  const Case cases[] = {
      {"de-DE", nullptr, "en"}, {"ja-JP", nullptr, "ja"}, {"zh", nullptr, "en"},  {"zh-TW", nullptr, "zh-Hant"},
      {"de-DE", "0", "ko"},     {"ja-JP", "0", "ko"},     {"ko-KR", "4", "zh-Hant"},
      {"ja-JP", "12", "ja"},  // a stored value that names no language keeps the device's
      {"ja-JP", "Korean", "ja"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + (c.stored ? c.stored : "-"));
    platform::l10n::SetDeviceLanguageOverride(c.device);
    Game g;
    if (c.stored) platform::Settings::Instance().SetString("Language", c.stored);
    g.Start();
    auto* m = LocalizationManager::Instance();
    ASSERT_TRUE(SettleLanguage(g, m));
    EXPECT_EQ(g.tw.world().GetSystem<platform::l10n::Localization>().selectedLocale()->code, c.want);
    platform::l10n::SetDeviceLanguageOverride(std::nullopt);
  }
}

TEST(DataManager, ASecondManagerRemovesItself) {
  Game g;
  g.Start();
  auto* second = g.tw.world().CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
  // The reference turns false once the object is destroyed, where a plain pointer would be left
  // dangling.
  engine::Ref<engine::GameObject> secondObject(second->gameObject());
  g.tw.Step();
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(DatabaseManager::instance(), g.db);
  // The first manager still answers from its tables, so the second one took nothing with it when
  // it left.
  EXPECT_EQ(g.db->GetConstant(ConstantName::QuickslotMaxCount), 6);
}

}  // namespace
