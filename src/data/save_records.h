/*
 * Declares the saved and exchanged data as field lists, from which QM_RECORD makes both the struct
 * and the VisitFields walk that the JSON code uses to write, read and compare it. A field's name
 * is therefore also its JSON member name, and its place in the list sets its place in the text.
 * Small records nest in lists inside UserData and LocalData, and CloudData holds a whole UserData.
 * Renaming a field makes the reader skip the value stored under the old name and keep the initial
 * one.
 */
#pragma once
#include <string>
#include <vector>

#include "data/item_handle.h"
#include "data/record.h"

// The records of the main save (UserData), the device save (LocalData) and the
// server (mailbox, cloud copy). Fields are listed in the order the files hold them.

#define QM_ITEM_DATA(F)                                                                                      \
  F(int, Id) F(int, Number) F(int, Enchant) F(int, EquipSlot, -1) F(int, BrokenLevel) F(int, Rune, -1)       \
  F(int, RuneUpgrade)
// `identity` is not a field: it is never saved (see ItemHandle).
QM_RECORD(ItemData, QM_ITEM_DATA,
          ItemEntryIdentity identity{};
          ItemHandle handle() const { return identity.handle(); });

// The position in `list` of the entry `handle` names; -1 when it is not there.
inline int IndexOfEntry(const std::vector<ItemData>& list, ItemHandle handle) {
  // An empty handle is turned away before the search, so it cannot match an entry whose own handle
  // is empty.
  if (!handle) return -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].handle() == handle) return static_cast<int>(i);
  return -1;
}

#define QM_SHAPE_CHANGE_DATA(F) F(int, Id) F(int, Number)
QM_RECORD(ShapeChangeData, QM_SHAPE_CHANGE_DATA);

#define QM_FRIEND_DATA(F) \
  F(std::vector<ItemData>, friendInventoryData) F(int, Id) F(int, Number) F(int, CustomizeMagic, -1)
// The default constructor has to be spelled out because the second one would suppress it, and the
// JSON code creates blank records when it reads list elements and collects field names. The second
// constructor leaves friendInventoryData empty.
QM_RECORD(FriendData, QM_FRIEND_DATA,
          FriendData() = default;
          FriendData(int newId, int newNumber, int newCustomizeMagic)
          : Id(newId), Number(newNumber), CustomizeMagic(newCustomizeMagic) {});

#define QM_MAGIC_DATA(F) F(int, Id) F(int, Number)
QM_RECORD(MagicData, QM_MAGIC_DATA);

#define QM_MAP_DATA(F) F(int, Id)
QM_RECORD(MapData, QM_MAP_DATA);

#define QM_QUEST_DATA(F) F(int, Id) F(int, State) F(int, Value)
QM_RECORD(QuestData, QM_QUEST_DATA);

#define QM_MISSION_DATA(F)                                                                                   \
  F(int, State) F(int, MapId) F(int, MonsterId) F(int, Goal) F(int, Value) F(int, RewardType)                \
  F(int, RewardTarget) F(int, RewardValue)
QM_RECORD(MissionData, QM_MISSION_DATA);

#define QM_INVENTORY_EXTEND_DATA(F) F(int, InventoryType) F(int, ExtendCount)
QM_RECORD(InventoryExtendData, QM_INVENTORY_EXTEND_DATA);

#define QM_RESTRICTED_PURCHASE_DATA(F) F(int, Id) F(std::string, PurchaseTime)
QM_RECORD(RestrictedPurchaseData, QM_RESTRICTED_PURCHASE_DATA);

// Type and Id start at -1, so a member missing from the text does not turn into 0: {"Auto":true}
// reads as Type -1, Id -1, Auto true.
#define QM_QUICKSLOT_DATA(F) F(int, Type, -1) F(int, Id, -1) F(bool, Auto)
QM_RECORD(QuickslotData, QM_QUICKSLOT_DATA);

#define QM_BUFF_DATA(F) F(int, Id) F(int, Duration)
QM_RECORD(BuffData, QM_BUFF_DATA);

// RecordTextWriter keeps list texts by field position, here 5 (warehouseData) to 14 (missionData),
// the first five fields being plain values.
#define QM_USER_DATA(F)                                                                                      \
  F(int, Gold) F(int, Gem) F(int, Level) F(int, Exp) F(std::string, MissionGenerateTime)                     \
  F(std::vector<ItemData>, warehouseData) F(std::vector<ShapeChangeData>, shapeChangeData)                   \
  F(std::vector<FriendData>, friendData) F(std::vector<MapData>, mapData) F(std::vector<QuestData>, questData) \
  F(std::vector<ItemData>, inventoryData) F(std::vector<MagicData>, magicData)                               \
  F(std::vector<RestrictedPurchaseData>, restrictedPurchaseData)                                             \
  F(std::vector<InventoryExtendData>, inventoryExtendData) F(std::vector<MissionData>, missionData)
QM_RECORD(UserData, QM_USER_DATA,
          UserData() = default;
          UserData(int newGold, int newGem, int newLevel, int newExp, std::string newMissionGenerateTime)
          : Gold(newGold), Gem(newGem), Level(newLevel), Exp(newExp),
            MissionGenerateTime(std::move(newMissionGenerateTime)) {});

#define QM_LOCAL_DATA(F) \
  F(std::string, UserId) F(std::string, CloudId) F(std::vector<QuickslotData>, quickslotData) F(std::vector<BuffData>, buffData)
QM_RECORD(LocalData, QM_LOCAL_DATA,
          LocalData() = default;
          LocalData(std::string newUserId, std::string newCloudId)
          : UserId(std::move(newUserId)), CloudId(std::move(newCloudId)) {});

// --- Server records ----------------------------------------------------------

#define QM_POST_DATA(F) F(int, Type) F(int, TypeDetail) F(int, ItemEnchant) F(int, Value)
QM_RECORD(PostData, QM_POST_DATA,
          PostData() = default;
          PostData(int type, int typeDetail, int itemEnchant, int value)
          : Type(type), TypeDetail(typeDetail), ItemEnchant(itemEnchant), Value(value) {});

#define QM_USER_POST_DATA(F) F(std::vector<PostData>, postData)
QM_RECORD(UserPostData, QM_USER_POST_DATA);

// The nested save is read with its path carried along, so a text value for its Gold is reported as
// "uploadUserData.Gold: expected an integer".
#define QM_CLOUD_DATA(F) F(int, Downloadble) F(std::string, UploadTime) F(UserData, uploadUserData)
QM_RECORD(CloudData, QM_CLOUD_DATA,
          CloudData() = default;
          CloudData(int newDownloadable, std::string newUploadTime)
          : Downloadble(newDownloadable), UploadTime(std::move(newUploadTime)) {});

// Wraps a bare list so it can be written as a JSON object.
template <class T>
struct Serialization {
  std::vector<T> target;

  Serialization() = default;
  explicit Serialization(std::vector<T> list) : target(std::move(list)) {}

  // Written by hand because QM_RECORD cannot make a template. It is enough to satisfy the Record
  // concept, so ToJson and FromJson accept the wrapper. Self is deduced as const or not, which
  // lets one walk serve both writing and reading.
  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor&& visit) {
    // This string is the JSON member name: a list of 1 and 2 becomes {"target":[1,2]}, an empty
    // one {"target":[]}.
    visit("target", self.target);
  }
};
