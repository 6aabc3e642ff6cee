#pragma once
#include <string>
#include <vector>

#include "data/enum_names.h"
#include "data/tables.h"
#include "engine/game_object.h"
#include "engine/render/sprite.h"
#include "ui/popup_window.h"
#include "ui/widgets/item_slot_item.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// The tabs of the teleport panel; TeleportUI exposes it as TeleportUI::TeleportTabType.
QM_ENUM(TeleportTabType, Field, Dungeon);

// One area of the teleport panel's list.
class MapListItem : public engine::Component {
 public:
  static constexpr const char* kTemplate = "Prefabs/UI/MapListItem";

  engine::SpritePtr currentMapFrame;  // a boss (whole-field) area
  engine::SpritePtr normalMapFrame;
  engine::Ref<engine::Image> frameImage;
  int index = -1;
  engine::Ref<engine::Text> mapNameText;  // bound to the area's name
  engine::Ref<engine::GameObject> bossImage;
  int unlockLevelValue = 0;
  engine::Ref<engine::GameObject> unlockLevel;   // the level badge
  engine::Ref<engine::Text> unlockLevelText;     // its caption, bound with the level
  engine::Ref<engine::GameObject> focus;
  engine::Ref<engine::GameObject> locked;
  engine::Ref<engine::Button> button;

  // The level badge shows only for a locked area while the player's level is
  // below newUnlockLevel (so never for a level of -1).
  void InitMapListItem(int newIndex, const std::string& newArea, bool newBossMap, bool newLocked, int newUnlockLevel,
                       bool select);
};

// One stage (a map of a field area).
class StageSlotItem : public engine::Component {
 public:
  static constexpr const char* kTemplate = "Prefabs/UI/StageSlotItem";

  engine::SpritePtr lockedFrame;
  engine::SpritePtr unlockFrame;
  engine::SpritePtr currentFrame;
  engine::Ref<engine::Image> frame;
  engine::Ref<engine::Text> stageNumber;
  engine::Ref<engine::GameObject> locked;
  engine::Ref<engine::GameObject> focus;
  engine::Ref<engine::Button> button;

  // The number (index + 1) shows only on an unlocked stage.
  void InitStageSlotItem(int index, bool current, bool unlock, bool selected);
};

// One difficulty of a dungeon, with the reward it pays.
class DungeonSlotItem : public engine::Component {
 public:
  static constexpr const char* kTemplate = "Prefabs/UI/DungeonSlotItem";

  engine::Ref<engine::Text> dungeonDifficultyText;  // bound to "Difficulty_" + the difficulty
  engine::Ref<engine::GameObject> locked;
  engine::Ref<engine::GameObject> focus;
  engine::Ref<engine::Text> rewardText;
  engine::Ref<ItemSlotItem> reward;
  engine::Ref<engine::Button> button;

  // `dungeon` is the area's MapDungeons StringId; empty shows no reward. The
  // caption and the reward show only when unlocked.
  void InitDungeonSlotItem(const std::string& dungeon, int index, bool unlock, bool selected);
};

// The drop preview of a whole-field area: what its boss and its ordinary
// monster can drop, rarest first.
class WholeFieldSlotItem : public engine::Component {
 public:
  static constexpr const char* kTemplate = "Prefabs/UI/WholeFieldSlotItem";

  engine::Ref<engine::GameObject> bossDropContents;
  engine::Ref<engine::GameObject> normalDropContents;
  std::string dropItemSlotItem = ItemSlotItem::kTemplate;
  engine::Ref<engine::Button> button;

  // An empty name changes nothing; otherwise both lists are made anew.
  void InitWholeFieldSlotItem(const std::string& areaName);
};

// The portal's fast travel: field areas and dungeons on two tabs, an area's
// stages or a dungeon's difficulties, the trip's cost in teleport stones or
// dungeon keys, and the move itself. Selections start at 0 on every opening.
class TeleportUI : public PopupWindow {
 public:
  using TeleportTabType = ::TeleportTabType;
  static constexpr const char* kTemplateName = "TeleportUI";  // under "Prefabs/UI/Panels/"
  static constexpr const char* kStoneItem = "TeleportStone";
  static constexpr const char* kKeyItem = "DungeonKey";

  engine::Ref<engine::Image> currentDungeonCostIcon;
  engine::Ref<engine::Text> currentDungeonCostText;
  engine::Ref<engine::Image> currentCostIcon;
  engine::Ref<engine::Text> currentCostText;
  std::vector<engine::Ref<engine::GameObject>> tabFocus;  // one per tab
  std::vector<engine::Ref<engine::Image>> tabIcon;
  std::vector<engine::Ref<engine::Text>> tabName;
  engine::Ref<engine::GameObject> contents;
  std::string contentsListItem = MapListItem::kTemplate;
  engine::Ref<engine::GameObject> stageContents;
  std::string stageContentsListItem = StageSlotItem::kTemplate;
  engine::Ref<engine::GameObject> wholeFieldContents;
  std::string wholeFieldContentsListItem = WholeFieldSlotItem::kTemplate;
  engine::Ref<engine::GameObject> dungeonContents;
  std::string dungeonContentsListItem = DungeonSlotItem::kTemplate;
  engine::Ref<engine::Text> mapNameText;  // bound to the stage's StringId
  engine::Ref<engine::GameObject> field;
  engine::Ref<engine::GameObject> wholeField;
  engine::Ref<engine::GameObject> dungeon;
  engine::Ref<engine::GameObject> mapUnlock;
  engine::Ref<engine::GameObject> mapLocked;
  engine::Ref<ItemSlotItem> costCharged;
  engine::Ref<engine::Button> moveButton;
  int selectTab = 0;
  int selectArea = 0;
  int selectStage = 0;
  std::vector<std::string> currentTabAreaList;
  std::vector<MapEntity> currentAreaStageList;

  // The set-up: rows and slots, their buttons, then the Field tab.
  void Start() override;

  void ClickTab(int index);
  void ClickArea(int index);
  void ClickStage(int index);
  void ClickDungeonReward(int index);
  void ClickMove();
  void ClickClose();
  void UpdateUI();
  // Whether any unlocked map of the save belongs to the area.
  bool CheckAreaUnlock(const std::string& newArea);
  // The distinct Area texts of the teleportable rows, in order of first appearance.
  static std::vector<std::string> GetUniqueAreaList(const std::vector<MapEntity>& maps);

  // Made at the set-up (empty before).
  const std::vector<engine::Ref<MapListItem>>& areaRows() const { return areaRows_; }
  const std::vector<engine::Ref<StageSlotItem>>& stageSlots() const { return stageSlots_; }
  const std::vector<engine::Ref<DungeonSlotItem>>& dungeonSlots() const { return dungeonSlots_; }
  WholeFieldSlotItem* wholeFieldSlot() const { return wholeFieldSlot_.get(); }

 private:
  std::vector<engine::Ref<MapListItem>> areaRows_;
  std::vector<engine::Ref<StageSlotItem>> stageSlots_;
  std::vector<engine::Ref<DungeonSlotItem>> dungeonSlots_;
  engine::Ref<WholeFieldSlotItem> wholeFieldSlot_;
};

// The panel, row and slot templates (registered by RegisterTravelPanels).
engine::GameObject* BuildTeleportUI(engine::Transform* parent);
engine::GameObject* BuildMapListItem(engine::Transform* parent);
engine::GameObject* BuildStageSlotItem(engine::Transform* parent);
engine::GameObject* BuildDungeonSlotItem(engine::Transform* parent);
engine::GameObject* BuildWholeFieldSlotItem(engine::Transform* parent);
