/*
 * Pins down the JSON form of the save records: the exact text written, what reading accepts, and
 * the error given for a wrong kind of value. ToJson is the reference for RecordTextWriter, which
 * has to produce the same text while it reuses parts of its last one. Reading goes by member name,
 * so the order matters in the written text but not in the text read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "data/record_json.h"
#include "data/save_records.h"

namespace {

TEST(SaveRecords, WrittenCompactInFieldOrder) {
  UserData user(10, 2, 3, 40, "");
  // The values stand in the order Id, Number, Enchant, EquipSlot, BrokenLevel, Rune, RuneUpgrade,
  // as the text below shows.
  user.inventoryData.push_back({7, 5, 1, 1, 0, -1, 0});
  user.mapData.push_back({1});
  FriendData companion(4, 0, -1);
  companion.friendInventoryData.push_back({9, 1, 0, 4, 2, 3, 1});
  user.friendData.push_back(companion);
  user.inventoryExtendData.push_back({0, 2});
  // Compared as a whole, so spaces, the order of members and empty lists, written as [], all
  // count. In a friend's record the nested list comes before Id.
  EXPECT_EQ(ToJson(user),
            "{\"Gold\":10,\"Gem\":2,\"Level\":3,\"Exp\":40,\"MissionGenerateTime\":\"\",\"warehouseData\":[],"
            "\"shapeChangeData\":[],\"friendData\":[{\"friendInventoryData\":[{\"Id\":9,\"Number\":1,\"Enchant\":0,"
            "\"EquipSlot\":4,\"BrokenLevel\":2,\"Rune\":3,\"RuneUpgrade\":1}],\"Id\":4,\"Number\":0,"
            "\"CustomizeMagic\":-1}],\"mapData\":[{\"Id\":1}],\"questData\":[],\"inventoryData\":[{\"Id\":7,"
            "\"Number\":5,\"Enchant\":1,\"EquipSlot\":1,\"BrokenLevel\":0,\"Rune\":-1,\"RuneUpgrade\":0}],"
            "\"magicData\":[],\"restrictedPurchaseData\":[],\"inventoryExtendData\":[{\"InventoryType\":0,"
            "\"ExtendCount\":2}],\"missionData\":[]}");

  // A quote and a backslash must be escaped, while the Korean letter stays as it is.
  LocalData local("u\"\\id 한", "");
  local.quickslotData.push_back({});
  EXPECT_EQ(ToJson(local), "{\"UserId\":\"u\\\"\\\\id 한\",\"CloudId\":\"\",\"quickslotData\":[{\"Type\":-1,\"Id\":-1,"
                           "\"Auto\":false}],\"buffData\":[]}");
  CloudData cloud(1, "5250082658427387904");
  // rfind from position 0 tests for a prefix; the nested user data after it is left out of the
  // comparison.
  EXPECT_EQ(ToJson(cloud).rfind("{\"Downloadble\":1,\"UploadTime\":\"5250082658427387904\",\"uploadUserData\":{", 0), 0u);
  EXPECT_EQ(ToJson(Serialization<PostData>({PostData(1, 7, 2, 3)})),
            "{\"target\":[{\"Type\":1,\"TypeDetail\":7,\"ItemEnchant\":2,\"Value\":3}]}");
}

// The writer that keeps its list texts between writes must write what a fresh
// ToJson writes after every kind of change, nested lists included.
TEST(SaveRecords, TheKeptListTextsFollowEveryChange) {
  UserData user(10, 2, 3, 40, "");
  // Five entries with the Ids 1 to 5, so that the later changes can hit the middle, the front and
  // the end of the list.
  for (int i = 0; i < 5; ++i) user.inventoryData.push_back({i + 1, 1, 0, -1, 0, -1, 0});
  FriendData companion(4, 0, -1);
  companion.friendInventoryData.push_back({9, 1, 0, 4, 2, 3, 1});
  user.friendData.push_back(companion);
  // The order matters, as each change works on what the one before left. The swap keeps the same
  // entries and the same length, so only their order tells; the nested change leaves the friend's
  // own fields alone; and the refill after emptying brings back the very entry the list began
  // with, for which an old text may still be around.
  const std::pair<const char*, std::function<void(UserData&)>> changes[] = {
      {"nothing", [](UserData&) {}},
      {"a plain field", [](UserData& u) { u.Gold += 5; }},
      {"one field of one entry", [](UserData& u) { u.inventoryData[2].Enchant = 7; }},
      {"an entry added", [](UserData& u) { u.inventoryData.push_back({42, 3, 0, -1, 0, -1, 0}); }},
      {"an entry removed", [](UserData& u) { u.inventoryData.erase(u.inventoryData.begin()); }},
      {"two entries swapped", [](UserData& u) { std::swap(u.inventoryData[0], u.inventoryData[1]); }},
      {"a nested list's entry", [](UserData& u) { u.friendData[0].friendInventoryData[0].Rune = 8; }},
      {"the list emptied", [](UserData& u) { u.inventoryData.clear(); }},
      {"the list refilled", [](UserData& u) { u.inventoryData.push_back({1, 1, 0, -1, 0, -1, 0}); }},
  };
  // One writer and one text serve all steps: a fresh writer would have nothing kept to get wrong,
  // and Write must replace the old text, not add to it.
  RecordTextWriter<UserData> writer;
  std::string text;
  for (const auto& [what, change] : changes) {
    change(user);
    writer.Write(user, text);
    EXPECT_EQ(text, ToJson(user)) << what;
  }
}

TEST(SaveRecords, ReadByNameIgnoringUnknownAndKeepingDefaults) {
  UserData user;
  // Number comes before Id, "Shiny" and "Future" are unknown, and the null stands where a text
  // belongs; none of these may make the read fail.
  ASSERT_TRUE(FromJson("{\"inventoryData\":[{\"Number\":3,\"Id\":8,\"Shiny\":true}],\"Future\":{\"x\":1},"
                       "\"Gem\":9,\"MissionGenerateTime\":null}",
                       user));
  EXPECT_EQ(user.Gem, 9);
  EXPECT_EQ(user.Gold, 0);
  ASSERT_EQ(user.inventoryData.size(), 1u);
  EXPECT_EQ(user.inventoryData[0].Id, 8);
  EXPECT_EQ(user.inventoryData[0].Number, 3);
  EXPECT_EQ(user.inventoryData[0].EquipSlot, -1);  // missing: not worn
  EXPECT_EQ(user.inventoryData[0].Rune, -1);

  UserData copy;
  ASSERT_TRUE(FromJson(ToJson(user), copy));
  // Compares the written texts, which covers every member that is saved.
  EXPECT_EQ(ToJson(copy), ToJson(user));
}

TEST(SaveRecords, WrongKindsAreReportedWithTheMemberPath) {
  struct Case {
    // The text to read and the full error, which starts with the path to the bad member, list
    // index included, or with "record" when the outermost value is wrong.
    const char* text;
    const char* error;
  };
  // 4294967296 is 2^32, one more than 32 bits can hold. Text that is not JSON at all has no path
  // to report.
  for (const Case& c : {Case{"{\"Gold\":\"ten\"}", "Gold: expected an integer"},
                        Case{"{\"inventoryData\":[{\"Id\":1.5}]}", "inventoryData[0].Id: expected an integer"},
                        Case{"{\"Gold\":4294967296}", "Gold: integer out of range"},
                        Case{"{\"mapData\":{}}", "mapData: expected a list"}, Case{"[1]", "record: expected an object"},
                        Case{"{\"Gold\":", "not valid JSON"}}) {
    UserData user;
    std::string error;
    EXPECT_FALSE(FromJson(c.text, user, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
