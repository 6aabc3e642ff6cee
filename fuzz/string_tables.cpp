// The string tables and the locale list, as the game loads them and as the
// content check reads them.
#include <array>

#include "data/content_check.h"
#include "data/tables.h"
#include "fuzz_support.h"
#include "platform/locale/localization.h"
#include "platform/locale/string_table.h"

namespace {

constexpr std::array<const char*, 4> kTables = {"LocalizationStringTable", "ItemName", "RuneName", "MonsterName"};

// A small sound folder the input then replaces one file of.
const std::string& Base() {
  static const std::string dir = [] {
    const std::string d = fuzz::Scratch("string_tables");
    std::filesystem::create_directories(d + "/tables");
    return d;
  }();
  return dir;
}

void Restore() {
  const std::string& dir = Base();
  fuzz::Put(dir + "/locales.json",
            R"({"Locales": [{"Code": "ko", "Name": "한국어"}, {"Code": "en", "Name": "English"}, {"Code": "ja", "Name": "日本語"}]})");
  fuzz::Put(dir + "/tables/LocalizationStringTable.json",
            R"({"NoGold": {"ko": "골드가 부족합니다.", "en": "Not enough gold.", "ja": "ゴールドが足りません。"},
                "Kills": {"ko": "{monsterName} {value}마리", "en": "Defeat {value} {monsterName}", "ja": ""}})");
  fuzz::Put(dir + "/tables/ItemName.json", R"({"WoodenSword": {"ko": "나무 검", "en": "Wooden Sword"}})");
  fuzz::Put(dir + "/tables/RuneName.json", R"({})");
  fuzz::Put(dir + "/tables/MonsterName.json", R"({"Slime": {"en": "Slime"}})");
}

}  // namespace

// Byte 0: 0 the locale list, else a string table (picked by the byte); the rest is its file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Restore();
  const std::string& dir = Base();
  const std::string_view text = fuzz::Bytes(data + 1, size - 1);
  const std::string name = data[0] == 0 ? "" : kTables[data[0] % kTables.size()];
  fuzz::Put(name.empty() ? dir + "/locales.json" : dir + "/tables/" + name + ".json", text);

  if (!name.empty()) {
    std::string error;
    if (auto table = platform::l10n::StringTable::Parse(name, text, error))
      for (const auto& [key, texts] : table->entries())
        for (const auto& [locale, value] : texts)
          platform::l10n::FormatNamed(value, {{"monsterName", "Slime"}, {"value", 2}});
  }

  platform::l10n::Localization loc;
  loc.Initialize(dir);
  loc.CompleteInitialization();
  for (int i = 0; i < static_cast<int>(loc.availableLocales().size()); ++i) {
    loc.SelectLocale(i);
    loc.GetString("LocalizationStringTable", "NoGold");
    loc.GetString("LocalizationStringTable", "Kills", {{"monsterName", "Slime"}, {"value", 2}});
  }
  loc.FindMissingTexts();
  CheckTexts(fuzz::FixturePack(), dir);
  return 0;
}
