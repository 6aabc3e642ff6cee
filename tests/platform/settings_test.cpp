#include "platform/settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/faulty_files.h"
#include "platform/temp_folder.h"

namespace {

using platform::FaultyFiles;
using platform::Settings;

TEST(Settings, RoundTripThroughTheFile) {
  platform::TempFolder dir;
  auto& s = Settings::Open(dir.str());
  s.SetString("Language", "1");
  s.SetString("Name", "퀼무어 ✓");
  s.SetInt("sv_wm_signed_UserData.txt", 1);
  s.SetInt("Negative", -42);
  ASSERT_TRUE(s.Save());

  s.DeleteAll();
  Settings::Open(dir.str());
  EXPECT_EQ(s.GetString("Language"), "1");
  EXPECT_EQ(s.GetString("Name"), "퀼무어 ✓");
  EXPECT_EQ(s.GetInt("sv_wm_signed_UserData.txt"), 1);
  EXPECT_EQ(s.GetInt("Negative"), -42);
}

TEST(Settings, AbsentOrOtherKindReadsAsAbsent) {
  platform::TempFolder dir;
  auto& s = Settings::Open(dir.str());
  s.SetString("Text", "7");
  s.SetInt("Number", 7);
  EXPECT_EQ(s.GetInt("Missing"), 0);
  EXPECT_EQ(s.GetString("Missing"), "");
  EXPECT_EQ(s.GetInt("Text"), 0);       // a string key is not an integer
  EXPECT_EQ(s.GetString("Number"), "");  // nor the other way round
  EXPECT_TRUE(s.HasKey("Text"));
  s.DeleteKey("Text");
  EXPECT_FALSE(s.HasKey("Text"));
  EXPECT_EQ(s.GetInt("Missing", 5), 5);
}

TEST(Settings, DamagedFileFallsBackToThePreviousStore) {
  platform::TempFolder dir;
  auto& s = Settings::Open(dir.str());
  s.SetInt("Kept", 1);
  ASSERT_TRUE(s.Save());
  s.SetInt("Kept", 2);
  ASSERT_TRUE(s.Save());  // the first store is now settings.json.bak
  ASSERT_TRUE(platform::Files::Current().Write(dir / "settings.json", "{\"Kept\": "));
  Settings::Open(dir.str());
  EXPECT_EQ(s.GetInt("Kept"), 1);
}

TEST(Settings, FailedSaveLeavesNoTemporaryFile) {
  // A store without a backup is written through ".tmp": its write fails, or
  // the replace and the move that would stand in for it.
  for (FaultyFiles::Op op : {FaultyFiles::Op::Write, FaultyFiles::Op::Move}) {
    platform::TempFolder dir;
    auto& s = Settings::Open(dir.str());
    s.SetInt("Value", 1);
    ASSERT_TRUE(s.Save());
    auto faulty = std::make_shared<FaultyFiles>();
    platform::ScopedFiles use(faulty);
    if (op == FaultyFiles::Op::Move) faulty->FailOp(FaultyFiles::Op::Replace, "settings.json");
    faulty->FailOp(op, "settings.json.tmp");
    faulty->FailOp(op, "settings.json");
    s.SetInt("Value", 2);
    EXPECT_FALSE(s.Save());
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.tmp"));
    Settings::Open(dir.str());
    EXPECT_EQ(s.GetInt("Value"), 1);
  }
}

// A save cut short at any step leaves a store that reads as the old or the new values.
TEST(Settings, SaveInterruptedAtEachStepLeavesOldOrNew) {
  for (int step = 0;; ++step) {
    platform::TempFolder dir;
    auto& s = Settings::Open(dir.str());
    s.SetInt("Value", 1);
    ASSERT_TRUE(s.Save());
    auto faulty = std::make_shared<FaultyFiles>();
    bool done;
    {
      platform::ScopedFiles use(faulty);
      faulty->FailStep(step, FaultyFiles::Mode::Crash);
      s.SetInt("Value", 2);
      done = static_cast<bool>(s.Save());
    }
    Settings::Open(dir.str());
    const int value = s.GetInt("Value");
    EXPECT_TRUE(value == 1 || value == 2) << "crash at step " << step << " read " << value;
    if (done) {
      EXPECT_FALSE(faulty->crashed());
      EXPECT_EQ(value, 2);
      EXPECT_GE(step, 2);  // write and replace both ran
      break;
    }
  }
}

}  // namespace
