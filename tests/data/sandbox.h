/*
 * Gives save tests a temporary folder as the current data folder, with helpers to write, sign and
 * read files there.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/secure_save.h"
#include "platform/data_folder.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"

// A fresh data folder with its own settings store; read retries are recorded
// instead of waited for.
class SaveSandbox : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::DataFolder::SetCurrent(dir.str());
    platform::Settings::Open(dir.str());
    // The hook captures this fixture, so TearDown has to clear it before the fixture is gone.
    SecureSave::SetRetryWait([this](int ms) { waits.push_back(ms); });
  }
  void TearDown() override { SecureSave::SetRetryWait(nullptr); }

  std::string Path(const std::string& name) const { return dir / name; }
  // The signed form is the payload, a line break and its signature.
  std::string Signed(const std::string& payload) const { return payload + "\n" + SecureSave::Sign(payload); }
  // Writes the text as given; a test that wants a signature passes the result of Signed.
  void Put(const std::string& name, const std::string& text) const {
    ASSERT_TRUE(platform::Files::Current().Write(Path(name), text));
  }
  std::string Get(const std::string& name) const {
    return platform::Files::Current().ReadAllText(Path(name)).value_or("<missing>");
  }
  int Watermark(const std::string& name) const {
    return platform::Settings::Instance().GetInt(SecureSave::WatermarkKey(Path(name)));
  }

  platform::TempFolder dir;
  std::vector<int> waits;
};
