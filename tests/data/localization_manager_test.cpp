/*
 * Drives LocalizationManager inside a TestWorld: a test asks for a language, Settle steps the
 * world until the change is over, and the result is read from the Localization system or a bound
 * label. A change runs over frames and the manager's active flag marks it as running, so a test
 * has to settle before it looks at the outcome or asks for the next language.
 */
#include <gtest/gtest.h>

#include "data/localization_manager.h"
#include "engine/world.h"
#include "platform/http_loopback.h"
#include "platform/locale/language_tag.h"
#include "platform/locale/localization.h"
#include "platform/locale/localized_string.h"
#include "platform/settings.h"
#include "platform/temp_folder.h"

using platform::l10n::Localization;
using platform::l10n::LocalizedStringBinding;
using platform::l10n::SetDeviceLanguageOverride;
using testing_support::TestWorld;

namespace {

class LocalizationManagerTest : public ::testing::Test {
 protected:
  // The override of the device language outlives a single test, so it is cleared for the next one.
  ~LocalizationManagerTest() override { SetDeviceLanguageOverride(std::nullopt); }
  // Lets a language change run to its end.
  void Settle() {
    auto* m = LocalizationManager::Instance();
    // A failed ASSERT leaves Settle but not the test that called it, which goes on to its own
    // checks.
    ASSERT_TRUE(loopback::StepUntil(tw, [m] { return !m->active; }));
  }
  std::string Selected() {
    // No locale may be selected yet; that reads as an empty code.
    auto* l = tw.world().GetSystem<Localization>().selectedLocale();
    return l ? l->code : "";
  }

  TestWorld tw;
};

TEST_F(LocalizationManagerTest, SecondChangeInTheSameFrameIsIgnored) {
  auto* m = LocalizationManager::Instance();
  m->ChangeLanguage(static_cast<int>(LanguageType::Japanese));
  // Asked for with no step in between, while the change to Japanese is still running, so the first
  // request wins.
  m->ChangeLanguage(static_cast<int>(LanguageType::Korean));
  Settle();
  EXPECT_EQ(Selected(), "ja");

  // Also when the tables were loaded long ago: the change takes a frame.
  m->ChangeLanguage(static_cast<int>(LanguageType::ChineseSimplified));
  m->ChangeLanguage(static_cast<int>(LanguageType::English));
  Settle();
  EXPECT_EQ(Selected(), "zh-Hans");
}

TEST_F(LocalizationManagerTest, UnknownLanguageKeepsTheCurrentOneAndDoesNotJam) {
  auto* m = LocalizationManager::Instance();
  m->ChangeLanguage(static_cast<int>(LanguageType::Korean));
  Settle();
  // 7 stands for no language. The request must be logged, leave Korean selected and still end its
  // run: if active stayed set, Settle would fail and the change to English below would be ignored.
  m->ChangeLanguage(7);
  Settle();
  EXPECT_EQ(Selected(), "ko");
  EXPECT_TRUE(tw.LoggedContaining("Language 7"));
  m->ChangeLanguage(static_cast<int>(LanguageType::English));
  Settle();
  EXPECT_EQ(Selected(), "en");
}

TEST_F(LocalizationManagerTest, InstanceIsFoundOrMadeAndEndsWithItsScene) {
  tw.world().RegisterScene("A", [] {});
  // Scene B brings its own manager, which Instance must find instead of making a second one.
  tw.world().RegisterScene("B", [] {
    engine::World::Current().CreateGameObject("Placed")->AddComponent<LocalizationManager>();
  });
  tw.LoadScene("A");
  auto* made = LocalizationManager::Instance();
  EXPECT_EQ(made->gameObject()->name, "LocalizationManager");
  EXPECT_EQ(LocalizationManager::Instance(), made);

  tw.LoadScene("B");
  // Instance is asked again after each load because the earlier pointer belongs to an object that
  // went with its scene. The names tell a placed manager from one made on demand, and the count
  // shows that no old one is left.
  auto* placed = LocalizationManager::Instance();
  EXPECT_EQ(placed->gameObject()->name, "Placed");
  EXPECT_EQ(engine::FindObjectsOfType<LocalizationManager>().size(), 1u);

  tw.LoadScene("A");
  auto* fresh = LocalizationManager::Instance();
  EXPECT_EQ(fresh->gameObject()->name, "LocalizationManager");
  EXPECT_EQ(engine::FindObjectsOfType<LocalizationManager>().size(), 1u);
}

TEST_F(LocalizationManagerTest, LookupsAndABoundLabelFollowTheLanguage) {
  auto* m = LocalizationManager::Instance();
  m->ChangeLanguage(static_cast<int>(LanguageType::Korean));
  Settle();
  EXPECT_EQ(m->GetLocalizedString("LocalizationStringTable", "NoGold"), "골드가 부족합니다.");

  std::string label;
  auto* binding = tw.world().CreateGameObject("ContentText")->AddComponent<LocalizedStringBinding>();
  binding->AddStringChangedListener([&label](const std::string& s) { label = s; });
  // Setting the reference reports the current text at once: the label is checked without a step in
  // between.
  binding->SetReference("LocalizationStringTable", "NoGold");
  EXPECT_EQ(label, "골드가 부족합니다.");

  const std::pair<LanguageType, const char*> steps[] = {
      {LanguageType::Japanese, "ゴールドが足りません。"},
      {LanguageType::ChineseTraditional, "金幣不足。"},
      {LanguageType::English, "You don't have enough gold."},
  };
  // The binding is not touched again; each new text has to reach the label through the language
  // change alone.
  for (auto& [language, text] : steps) {
    m->ChangeLanguage(static_cast<int>(language));
    Settle();
    EXPECT_EQ(label, text);
  }
}

}  // namespace
