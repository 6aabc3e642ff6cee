/*
 * Tests localisation from its parts upwards: matching a device's language tag to a locale, filling
 * named placeholders, and then a system that loads string tables from a folder and a component
 * that displays them. The fixture fixes the device language and writes a small pack, and Loc()
 * starts the load, so files are changed before a world's first initialisation. Locales are
 * selected by their index in the list, here 0 for Korean and 1 for English.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/world.h"
#include "platform/http_loopback.h"
#include "platform/locale/language_tag.h"
#include "platform/locale/localization.h"
#include "platform/locale/localized_string.h"
#include "support/harness.h"

using namespace platform::l10n;
using testing_support::TestWorld;
namespace fs = std::filesystem;

namespace {

TEST(LanguageTag, DeviceTagsPickTheirLocale) {
  const std::vector<std::string> codes = {"ko", "en", "ja", "zh-Hans", "zh-Hant"};
  struct Case {
    const char* tag;
    int want;  // -1: none of them
  };
  // For Chinese an explicit script wins over the region, so zh-Hans-TW is 3. Without a script the
  // region decides: CN and SG give 3, TW and HK give 4. With neither, or with a region such as US
  // that settles nothing, no locale is chosen.
  const Case cases[] = {
      {"ko-KR", 0},       {"en-US", 1},          {"ja_JP.UTF-8", 2},  {"zh-Hans", 3},
      {"zh-CN", 3},       {"zh_SG", 3},          {"zh-Hant", 4},      {"zh_TW.UTF-8", 4},
      {"zh-HK", 4},       {"zh-Hans-TW", 3},     {"zh", -1},          {"zh-US", -1},
      {"de-DE", -1},      {"C", -1},             {"", -1},            {"EN", 1},
      {"sr_RS@latin", -1},
  };
  for (auto& c : cases) {
    auto got = MatchLocale(ParseLanguageTag(c.tag), codes);
    EXPECT_EQ(got ? static_cast<int>(*got) : -1, c.want) << c.tag;
  }
}

TEST(NamedArguments, FillPlaceholdersByName) {
  struct Case {
    const char* text;
    const char* want;
  };
  const NamedArgs args = {{"monsterName", "Goblin"}, {"value", 12}, {"rate", 2.5}};
  // Doubled braces stand for one literal brace, so "{{value}}" gives "{value}" and not 12. An
  // unknown name or a brace that is never closed stays in the text as it was.
  const Case cases[] = {
      {"Defeat {monsterName} x{value}", "Defeat Goblin x12"},
      {"{value}/{value}", "12/12"},
      {"{rate}%", "2.5%"},
      {"{{value}} stays", "{value} stays"},
      {"{unknown} stays", "{unknown} stays"},
      {"open { brace", "open { brace"},
      {"", ""},
  };
  for (auto& c : cases) EXPECT_EQ(FormatNamed(c.text, args), c.want) << c.text;
}

// A small string pack written to a temporary folder.
class LocalizationSystem : public ::testing::Test {
 protected:
  LocalizationSystem() {
    // The pack has no German, so the start language is the fallback and does not depend on the
    // machine that runs the test. It has to be set before the system is initialised.
    SetDeviceLanguageOverride("de-DE");
    // The process id and the test name keep runs at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("qm_locale_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "tables");
    Write("locales.json", R"({"Locales": [{"Code": "ko", "Name": "한국어"}, {"Code": "en", "Name": "English"}]})");
    // The English text of "OnlyKorean" is present but empty, which the tests below expect to be
    // treated as missing.
    Write("tables/Ui.json", R"({
      "Hello": {"ko": "안녕하세요", "en": "Hello"},
      "Kills": {"ko": "{monsterName} {value}마리 처치", "en": "Defeat {value} {monsterName}"},
      "OnlyKorean": {"ko": "한국어만", "en": ""}
    })");
  }
  ~LocalizationSystem() override {
    // The override is not tied to this fixture's world, so it is cleared for the tests that
    // follow.
    SetDeviceLanguageOverride(std::nullopt);
    fs::remove_all(dir);
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  // Initialize is called on each use. The tests rely on a repeated call keeping the selected
  // locale and the record of warnings already given.
  Localization& Loc() {
    auto& loc = tw.world().GetSystem<Localization>();
    loc.Initialize(dir.string());
    return loc;
  }
  int Warnings() const {
    int n = 0;
    for (auto& l : tw.logs()) n += l.level == engine::LogLevel::Warning;
    return n;
  }

  TestWorld tw;
  fs::path dir;
};

TEST_F(LocalizationSystem, AnyDeviceLanguageWithoutALocaleStartsInEnglish) {
  EXPECT_EQ(Loc().availableLocales().size(), 2u);
  EXPECT_EQ(Loc().selectedLocale()->code, "en");
  EXPECT_EQ(Loc().GetString("Ui", "Hello"), "Hello");
  ASSERT_TRUE(Loc().SelectLocale(0));
  EXPECT_EQ(Loc().GetString("Ui", "Hello"), "안녕하세요");
  // With two locales, index 2 is one past the end. The call is refused and Korean stays selected.
  EXPECT_FALSE(Loc().SelectLocale(2));
  EXPECT_EQ(Loc().selectedLocale()->code, "ko");
}

TEST_F(LocalizationSystem, LookupsFillNamedArguments) {
  NamedArgs args = {{"monsterName", "Slime"}, {"value", 3}};
  EXPECT_EQ(Loc().GetString("Ui", "Kills", args), "Defeat 3 Slime");
  Loc().SelectLocale(0);
  // The same arguments serve both languages. Each text places them in its own order, which is why
  // they are matched by name and not by position.
  EXPECT_EQ(Loc().GetString("Ui", "Kills", args), "Slime 3마리 처치");
}

TEST_F(LocalizationSystem, MissingTextShowsTheKeyAndWarnsOncePerKeyAndLocale) {
  EXPECT_EQ(Loc().GetString("Ui", "OnlyKorean"), "OnlyKorean");
  EXPECT_EQ(Loc().GetString("Ui", "OnlyKorean"), "OnlyKorean");
  EXPECT_EQ(Loc().GetString("Ui", "Nowhere"), "Nowhere");
  EXPECT_EQ(Loc().GetString("NoSuchTable", "Hello"), "Hello");
  // Four lookups give three warnings: the repeated "OnlyKorean" counts once, "Nowhere" once, and
  // "Hello" once because its table does not exist.
  EXPECT_EQ(Warnings(), 3);
  EXPECT_TRUE(tw.LoggedContaining("'OnlyKorean'"));
  Loc().SelectLocale(0);
  EXPECT_EQ(Loc().GetString("Ui", "OnlyKorean"), "한국어만");
  EXPECT_EQ(Loc().GetString("Ui", "Nowhere"), "Nowhere");
  // The Korean text of "OnlyKorean" exists and adds nothing, but "Nowhere" is missing in this
  // locale too and warns anew, which makes four.
  EXPECT_EQ(Warnings(), 4);
}

TEST_F(LocalizationSystem, ContentCheckListsMissingTextsPerLocale) {
  // Written before the first Loc() so that the load meets it. The damaged table is reported as a
  // load error, and the Ui table must still be loaded and checked.
  Write("tables/Broken.json", "{ not json");
  auto missing = Loc().FindMissingTexts();
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0].table, "Ui");
  EXPECT_EQ(missing[0].key, "OnlyKorean");
  EXPECT_EQ(missing[0].locale, "en");
  ASSERT_EQ(Loc().loadErrors().size(), 1u);
  EXPECT_NE(Loc().loadErrors()[0].find("Broken"), std::string::npos);
}

TEST_F(LocalizationSystem, WrongShapedLocaleListIsALoadErrorNotTheEnd) {
  struct Case {
    const char* locales;
    std::vector<std::string> codes;
  };
  // The damage reaches further from case to case. A name of the wrong type costs only the name, an
  // entry of the wrong type costs that entry, and a list or document of the wrong type leaves no
  // locales at all. Each case must also leave a load error.
  const Case cases[] = {
      {R"({"Locales": [{"Code": "ko", "Name": 5}, {"Code": "en", "Name": "English"}]})", {"ko", "en"}},
      {R"({"Locales": ["ko", {"Code": "en"}]})", {"en"}},
      {R"({"Locales": {"Code": "ko"}})", {}},
      {R"([1, 2])", {}},
  };
  for (const auto& c : cases) {
    TestWorld world;  // a fresh run for each list
    Write("locales.json", c.locales);
    auto& loc = world.world().GetSystem<Localization>();
    loc.Initialize(dir.string());
    std::vector<std::string> codes;
    for (auto& l : loc.availableLocales()) codes.push_back(l.code);
    EXPECT_EQ(codes, c.codes) << c.locales;
    EXPECT_FALSE(loc.loadErrors().empty()) << c.locales;
    // A locale keeps its place in the list (the language number is its index), its code standing in for its name.
    if (!c.codes.empty()) EXPECT_EQ(loc.availableLocales()[0].name, c.codes[0] == "ko" ? "ko" : "en") << c.locales;
  }
}

TEST_F(LocalizationSystem, BindingRendersOnKeyArgumentsLocaleAndEnable) {
  // Finishes the load here, so that the changes below can be expected to render at once, without
  // frames in between.
  Loc().CompleteInitialization();
  auto* go = tw.world().CreateGameObject("Label");
  auto* binding = go->AddComponent<LocalizedStringBinding>();
  std::vector<std::string> shown;
  // Adding the listener does not itself report a text: after the two calls below exactly two
  // entries are expected.
  binding->AddStringChangedListener([&shown](const std::string& s) { shown.push_back(s); });

  binding->SetReference("Ui", "Hello");
  binding->SetEntry("Hello");  // the same key renders again
  EXPECT_EQ(shown, (std::vector<std::string>{"Hello", "Hello"}));

  Loc().SelectLocale(0);
  EXPECT_EQ(shown.back(), "안녕하세요");
  binding->SetEntry("Kills");
  // New arguments have to render the text again without another SetEntry.
  binding->SetArguments({{"monsterName", "Slime"}, {"value", 2}});
  EXPECT_EQ(shown.back(), "Slime 2마리 처치");

  size_t before = shown.size();
  go->SetActive(false);
  Loc().SelectLocale(1);  // an inactive label does not follow...
  EXPECT_EQ(shown.size(), before);
  go->SetActive(true);    // ...until it is shown again
  // The label catches up with the switch to English it missed while inactive, and it still has its
  // entry and arguments.
  EXPECT_EQ(shown.back(), "Defeat 2 Slime");

  engine::Destroy(go);
  // A frame is run after Destroy before the count is taken, so that later locale changes meet an
  // object that has gone. A binding that was still registered would add to `shown`.
  tw.Step();
  before = shown.size();
  Loc().SelectLocale(0);
  EXPECT_EQ(shown.size(), before);
}

TEST_F(LocalizationSystem, RoutinesWaitForTheLoadAcrossFrames) {
  struct Host : engine::Component {};
  auto* host = tw.world().CreateGameObject("Host")->AddComponent<Host>();
  bool resumed = false;
  // The pointers are passed as parameters because a coroutine copies those into its frame.
  // Captures would stay in the lambda object, which the coroutine does not keep alive.
  auto body = [](Localization* loc, bool* done) -> engine::Routine {
    co_await loc->WaitForInitialization();
    *done = true;
  };
  host->StartCoroutine(body(&Loc(), &resumed));
  EXPECT_FALSE(resumed);  // never in the same frame
  EXPECT_TRUE(loopback::StepUntil(tw, [&] { return resumed; }));  // the load runs on a worker thread
  EXPECT_TRUE(Loc().IsInitialized());
}

}  // namespace
