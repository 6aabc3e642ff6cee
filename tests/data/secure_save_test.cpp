#include "data/secure_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/faulty_files.h"
#include "platform/hmac.h"
#include "sandbox.h"

namespace {

using platform::FaultyFiles;
using LoadResult = SecureSave::LoadResult;

class SecureSaveTest : public SaveSandbox {
 protected:
  LoadResult ReadMain(std::optional<std::string>& payload, bool& migrated) {
    return SecureSave::Read(Path("UserData.txt"), payload, migrated);
  }
};

TEST_F(SecureSaveTest, SignIsLowerCaseHexAndWatermarkKeyUsesTheFileName) {
  const auto signature = SecureSave::Sign("{\"Gold\":1}");
  ASSERT_EQ(signature.size(), 64u);
  EXPECT_EQ(signature.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(signature, SecureSave::Sign("{\"Gold\":2}"));
  EXPECT_EQ(SecureSave::WatermarkKey(Path("UserData.txt")), "sv_wm_signed_UserData.txt");
  EXPECT_EQ(SecureSave::WatermarkKey("LocalData.txt"), "sv_wm_signed_LocalData.txt");
}

struct ReadCase {
  const char* name;
  // Files by suffix ("" is the main file); "SIGNED:x" is x signed, anything else is written as is.
  std::map<std::string, std::string> files;
  int watermark;
  LoadResult result;
  std::optional<std::string> payload;
  bool migrated;
};

TEST_F(SecureSaveTest, ReadOrderAndRules) {
  const std::string sigA = SecureSave::Sign("A");
  std::string upper = sigA;
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::vector<ReadCase> cases = {
      {"main valid", {{"", "SIGNED:A"}, {".tmp", "SIGNED:B"}}, 1, LoadResult::Loaded, "A", false},
      {"main missing, tmp valid", {{".tmp", "SIGNED:B"}, {".bak", "SIGNED:C"}}, 1, LoadResult::Loaded, "B", false},
      {"main altered, bak valid", {{"", "X\n" + sigA}, {".bak", "SIGNED:C"}}, 1, LoadResult::Loaded, "C", false},
      {"signature trimmed", {{"", "A\n  " + sigA + " \r"}}, 1, LoadResult::Loaded, "A", false},
      {"upper-case signature fails", {{"", "A\n" + upper}}, 1, LoadResult::Invalid, std::nullopt, false},
      {"split at the last line feed", {{"", "SIGNED:{\n\"a\":1}"}}, 1, LoadResult::Loaded, "{\n\"a\":1}", false},
      {"signature before the last line feed fails", {{"", "A\n" + sigA + "\nB"}}, 1, LoadResult::Invalid, std::nullopt, false},
      {"no file at all", {}, 0, LoadResult::NotFound, std::nullopt, false},
      {"legacy while watermark 0", {{"", "{\"Gold\":5}"}}, 0, LoadResult::Loaded, "{\"Gold\":5}", true},
      {"legacy rejected once signed", {{"", "{\"Gold\":5}"}}, 1, LoadResult::Invalid, std::nullopt, false},
      {"legacy main rejected, bak valid", {{"", "{\"Gold\":5}"}, {".bak", "SIGNED:C"}}, 1, LoadResult::Loaded, "C", false},
      {"only a damaged bak", {{".bak", "C\nnot-a-signature"}}, 0, LoadResult::Invalid, std::nullopt, false},
      // A first write cut short leaves only a partial ".tmp": there is no save yet.
      {"only a partial tmp", {{".tmp", "{\"Gold\":1,\"Ge"}}, 0, LoadResult::NotFound, std::nullopt, false},
      {"partial tmp beside a damaged main", {{"", "X\nbad"}, {".tmp", "{\"Go"}}, 0, LoadResult::Invalid, std::nullopt, false},
  };
  for (const auto& c : cases) {
    platform::TempFolder caseDir;
    platform::DataFolder::SetCurrent(caseDir.str());
    const std::string main = caseDir / "UserData.txt";
    for (const auto& [suffix, text] : c.files) {
      const std::string body = text.rfind("SIGNED:", 0) == 0 ? Signed(text.substr(7)) : text;
      ASSERT_TRUE(platform::Files::Current().Write(main + suffix, body));
    }
    platform::Settings::Instance().SetInt(SecureSave::WatermarkKey(main), c.watermark);
    std::optional<std::string> payload = "stale";
    bool migrated = true;
    EXPECT_EQ(SecureSave::Read(main, payload, migrated), c.result) << c.name;
    EXPECT_EQ(payload, c.payload) << c.name;
    EXPECT_EQ(migrated, c.migrated) << c.name;
  }
}

TEST_F(SecureSaveTest, ReadIsTriedThreeTimes50msApart) {
  struct Case {
    int failures;
    LoadResult result;
    int reads;
  };
  for (const Case& c : {Case{2, LoadResult::Loaded, 3}, Case{3, LoadResult::Invalid, 3}}) {
    waits.clear();
    Put("UserData.txt", Signed("A"));
    auto faulty = std::make_shared<FaultyFiles>();
    platform::ScopedFiles use(faulty);
    faulty->FailOp(FaultyFiles::Op::Read, "UserData.txt", c.failures);
    std::optional<std::string> payload;
    bool migrated;
    EXPECT_EQ(ReadMain(payload, migrated), c.result) << c.failures;
    EXPECT_EQ(faulty->reads(), c.reads) << c.failures;
    EXPECT_EQ(waits, (std::vector<int>{50, 50})) << c.failures;
  }
}

TEST_F(SecureSaveTest, WriteSignsKeepsBackupAndSetsTheWatermarkOnDisk) {
  ASSERT_TRUE(SecureSave::Write(Path("UserData.txt"), "one"));
  EXPECT_EQ(Get("UserData.txt"), "one\n" + SecureSave::Sign("one"));
  EXPECT_FALSE(platform::Files::Current().Exists(Path("UserData.txt.tmp")));
  ASSERT_TRUE(SecureSave::Write(Path("UserData.txt"), "two"));
  EXPECT_EQ(Get("UserData.txt.bak"), Signed("one"));

  platform::Settings::Open(dir.str());  // what reached the disk
  EXPECT_EQ(Watermark("UserData.txt"), 1);
  EXPECT_EQ(Watermark("LocalData.txt"), 0);
  // The mark stays when the file later disappears: an unsigned file is refused.
  std::filesystem::remove(Path("UserData.txt"));
  std::filesystem::remove(Path("UserData.txt.bak"));
  Put("UserData.txt", "{\"Gold\":999}");
  std::optional<std::string> payload;
  bool migrated;
  EXPECT_EQ(ReadMain(payload, migrated), LoadResult::Invalid);
}

TEST_F(SecureSaveTest, FailedWriteIsReportedLeavesTheSaveAloneAndNoTemporaryFile) {
  struct Case {
    const char* name;
    FaultyFiles::Op op;
    const char* suffix;
  };
  // The first case writes over a save without a backup (through ".tmp"); the
  // later ones meet one with a backup (through the spare, or through ".tmp"
  // again where the exchange fails).
  for (const Case& c : {Case{"temporary file", FaultyFiles::Op::Write, ".tmp"},
                        Case{"spare", FaultyFiles::Op::Overwrite, ".next"},
                        Case{"replace and move", FaultyFiles::Op::Move, "UserData.txt"}}) {
    ASSERT_TRUE(SecureSave::Write(Path("UserData.txt"), "old"));
    auto faulty = std::make_shared<FaultyFiles>();
    platform::ScopedFiles use(faulty);
    if (c.op == FaultyFiles::Op::Move) {
      faulty->FailOp(FaultyFiles::Op::Exchange, "UserData.txt", 1);
      faulty->FailOp(FaultyFiles::Op::Replace, "UserData.txt", 1);
    }
    faulty->FailOp(c.op, c.suffix, -1);
    EXPECT_FALSE(SecureSave::Write(Path("UserData.txt"), "new")) << c.name;
    EXPECT_FALSE(std::filesystem::exists(Path("UserData.txt.tmp"))) << c.name;
    std::optional<std::string> payload;
    bool migrated;
    EXPECT_EQ(ReadMain(payload, migrated), LoadResult::Loaded) << c.name;
    EXPECT_EQ(payload, "old") << c.name;
  }
}

TEST_F(SecureSaveTest, FailedReplaceFallsBackToMoves) {
  ASSERT_TRUE(SecureSave::Write(Path("UserData.txt"), "old"));
  auto faulty = std::make_shared<FaultyFiles>();
  platform::ScopedFiles use(faulty);
  faulty->FailOp(FaultyFiles::Op::Replace, "UserData.txt", 1);
  ASSERT_TRUE(SecureSave::Write(Path("UserData.txt"), "new"));
  EXPECT_EQ(Get("UserData.txt"), Signed("new"));
  EXPECT_EQ(Get("UserData.txt.bak"), Signed("old"));
}

// Cuts a write short at every step in turn and reads with the disk again: the
// save must load as the old or the new record each time.
struct Interruption {
  const char* name;
  int previousWrites;  // 0: no save yet; 1: a save without a backup; 2: the usual state
  FaultyFiles::Op failsFirst;  // this step reports an error once before the cut (Read: none)
};

TEST_F(SecureSaveTest, WriteInterruptedAtEachStepLeavesALoadableSave) {
  using Op = FaultyFiles::Op;
  for (const Interruption& c : {Interruption{"first write", 0, Op::Read}, Interruption{"replace", 1, Op::Read},
                                Interruption{"fallback moves", 1, Op::Replace}, Interruption{"spare", 2, Op::Read},
                                Interruption{"no exchange", 2, Op::Exchange}}) {
    int steps = 0;
    for (int step = 0;; ++step) {
      platform::TempFolder caseDir;
      platform::Settings::Open(caseDir.str());
      const std::string main = caseDir / "UserData.txt";
      if (c.previousWrites >= 2) ASSERT_TRUE(SecureSave::Write(main, "older"));  // becomes the .bak
      if (c.previousWrites >= 1) ASSERT_TRUE(SecureSave::Write(main, "old"));
      auto faulty = std::make_shared<FaultyFiles>();
      bool written;
      {
        platform::ScopedFiles use(faulty);
        if (c.failsFirst != Op::Read) faulty->FailOp(c.failsFirst, "UserData.txt", 1);
        faulty->FailStep(step, FaultyFiles::Mode::Crash);
        written = static_cast<bool>(SecureSave::Write(main, "new"));
      }
      std::optional<std::string> payload;
      bool migrated;
      const auto result = SecureSave::Read(main, payload, migrated);
      if (c.previousWrites > 0) {
        EXPECT_EQ(result, LoadResult::Loaded) << c.name << ", crash at step " << step;
        EXPECT_TRUE(payload == "old" || payload == "new") << c.name << ", crash at step " << step;
      } else {
        EXPECT_TRUE(result == LoadResult::NotFound || (result == LoadResult::Loaded && payload == "new"))
            << c.name << ", crash at step " << step;
      }
      if (written && !faulty->crashed()) {
        EXPECT_EQ(payload, "new") << c.name;
        steps = step;
        break;
      }
    }
    EXPECT_GE(steps, 2) << c.name << ": too few steps were interrupted";
  }
}

// A replace cut short between keeping the backup and moving the new file in
// leaves the save and its backup as two names of one file; no later write
// may then write into the save in place.
TEST_F(SecureSaveTest, ASaveLinkedToItsBackupIsNeverWrittenInPlace) {
  const std::string main = Path("UserData.txt");
  ASSERT_TRUE(SecureSave::Write(main, "one"));
  ASSERT_TRUE(SecureSave::Write(main, "two"));
  std::filesystem::remove(main + ".bak");
  std::filesystem::create_hard_link(main, main + ".bak");
  ASSERT_TRUE(platform::MakeReplacedFilesDurable());  // the spare changes places with the backup
  for (int step = 0;; ++step) {
    auto faulty = std::make_shared<FaultyFiles>();
    platform::ScopedFiles use(faulty);
    faulty->FailStep(step, FaultyFiles::Mode::Crash);
    if (SecureSave::Write(main, "three") && !faulty->crashed()) {
      EXPECT_EQ(Get("UserData.txt"), Signed("three"));
      break;
    }
    EXPECT_EQ(Get("UserData.txt"), Signed("two")) << "cut at step " << step << " changed the save itself";
  }
}

// A first write cut short after its ".tmp" file was complete leaves the save
// there alone; the next write, cut short anywhere, must not lose it.
TEST_F(SecureSaveTest, ASaveLeftInTheTemporaryFileSurvivesTheNextWrite) {
  for (int step = 0;; ++step) {
    platform::TempFolder caseDir;
    platform::Settings::Open(caseDir.str());
    const std::string main = caseDir / "UserData.txt";
    ASSERT_TRUE(platform::Files::Current().Write(main + ".tmp", Signed("first")));
    auto faulty = std::make_shared<FaultyFiles>();
    bool written;
    {
      platform::ScopedFiles use(faulty);
      faulty->FailStep(step, FaultyFiles::Mode::Crash);
      written = static_cast<bool>(SecureSave::Write(main, "second"));
    }
    std::optional<std::string> payload;
    bool migrated;
    EXPECT_EQ(SecureSave::Read(main, payload, migrated), LoadResult::Loaded) << "crash at step " << step;
    EXPECT_TRUE(payload == "first" || payload == "second") << "crash at step " << step;
    if (written && !faulty->crashed()) {
      EXPECT_EQ(payload, "second");
      EXPECT_GE(step, 2);
      break;
    }
  }
}

TEST_F(SecureSaveTest, TheBarrierPushesTheSaveAndRefreshesItsBackup) {
  const std::string main = Path("UserData.txt");
  for (const char* payload : {"one", "two", "three", "four"}) ASSERT_TRUE(SecureSave::Write(main, payload));
  // Between barriers the backup stays what it was, so a power cut still finds a good one.
  EXPECT_EQ(Get("UserData.txt.bak"), Signed("one"));
  EXPECT_FALSE(platform::Files::Current().Exists(Path("UserData.txt.tmp")));
  auto faulty = std::make_shared<FaultyFiles>();
  {
    platform::ScopedFiles use(faulty);
    ASSERT_TRUE(platform::MakeReplacedFilesDurable());
  }
  EXPECT_EQ(Get("UserData.txt.bak"), Signed("four"));
  EXPECT_EQ(Get("UserData.txt"), Signed("four"));
  const auto& steps = faulty->steps();
  EXPECT_EQ(steps.front(), "Durable");  // the files first, then a backup copied from durable content
  EXPECT_NE(std::find(steps.begin(), steps.end(), "Flush UserData.txt.next"), steps.end());
  EXPECT_EQ(steps.back(), "Durable");

  // A barrier with nothing written since only pushes the disk.
  faulty = std::make_shared<FaultyFiles>();
  platform::ScopedFiles use(faulty);
  ASSERT_TRUE(platform::MakeReplacedFilesDurable());
  EXPECT_EQ(faulty->steps(), (std::vector<std::string>{"Durable", "Durable"}));
}

TEST_F(SecureSaveTest, KeyComesFromTheShippedConfigurationOnly) {
  const std::string shipped = SecureSave::Sign("x");
  Put("save_signing.json", "{\"SaveSigningKey\": \"" + std::string(64, 'b') + "\"}");
  setenv("QM_SAVE_SIGNING_KEY", std::string(64, 'a').c_str(), 1);
  SecureSave::ReloadKey();
  EXPECT_EQ(SecureSave::Sign("x"), shipped);  // neither the data folder nor the environment re-keys the game
  unsetenv("QM_SAVE_SIGNING_KEY");

  // A content folder without a usable key is a configuration fault: nothing is signed or written.
  const std::string assets = platform::AssetsFolder::Current();
  for (const char* config : {"", "{\"SaveSigningKey\": \"too-short\"}", "{\"SaveSigningKey\": 5}"}) {
    platform::TempFolder otherAssets;
    std::filesystem::create_directories(otherAssets / "config");
    if (*config) ASSERT_TRUE(platform::Files::Current().Write(otherAssets / "config/save_signing.json", config));
    platform::AssetsFolder::SetCurrent(otherAssets.str());
    SecureSave::ReloadKey();
    EXPECT_TRUE(SecureSave::KeyProblem().has_value()) << config;
    EXPECT_THROW(SecureSave::BuildKey(), std::runtime_error) << config;
    EXPECT_FALSE(SecureSave::Write(Path("UserData.txt"), "x")) << config;
    EXPECT_FALSE(std::filesystem::exists(Path("UserData.txt"))) << config;
    EXPECT_FALSE(std::filesystem::exists(Path("UserData.txt.tmp"))) << config;
  }
  platform::AssetsFolder::SetCurrent(assets);
  SecureSave::ReloadKey();
  EXPECT_FALSE(SecureSave::KeyProblem().has_value());
  EXPECT_EQ(SecureSave::Sign("x"), shipped);
}

TEST_F(SecureSaveTest, AfterAFallbackReadTheNextWriteKeepsTheGoodBackup) {
  ASSERT_TRUE(SecureSave::Write(Path("UserData.txt"), "good"));
  ASSERT_TRUE(SecureSave::Write(Path("UserData.txt"), "better"));  // "good" is the .bak now
  const std::string damaged = "better-but-edited\n" + SecureSave::Sign("better");
  Put("UserData.txt", damaged);

  std::optional<std::string> payload;
  bool migrated;
  ASSERT_EQ(ReadMain(payload, migrated), LoadResult::Loaded);
  EXPECT_EQ(payload, "good");
  EXPECT_EQ(Get("UserData.txt.invalid"), damaged);
  EXPECT_FALSE(std::filesystem::exists(Path("UserData.txt")));

  ASSERT_TRUE(SecureSave::Write(Path("UserData.txt"), "next"));  // the game's next save
  EXPECT_EQ(Get("UserData.txt"), Signed("next"));
  EXPECT_EQ(Get("UserData.txt.bak"), Signed("good"));  // still verifies
  Put("UserData.txt", "damaged again\n" + std::string(64, '0'));
  ASSERT_EQ(ReadMain(payload, migrated), LoadResult::Loaded);
  EXPECT_EQ(payload, "good");
}

}  // namespace
