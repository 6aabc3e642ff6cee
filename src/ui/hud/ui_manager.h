#pragma once
#include <array>
#include <string>

#include "data/enums.h"
#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine
class QuestNavigationUI;

// The main scene's screen controller: the HUD (bars, level, purse, map name,
// action button, dungeon timer, trackers, acquisition log, loading overlay),
// the full-screen panels and the facility openers. It lives only in scene
// "Main" and never polls: whoever changes what it shows calls its refresh.
class UIManager : public engine::Component {
 public:
  static constexpr const char* kPanelFolder = "Prefabs/UI/Panels/";
  static constexpr const char* kLogListItemTemplate = "Prefabs/UI/LogListItem";
  static constexpr int kMaxLogLines = 100;

  static engine::Ref<UIManager> m_instance;
  // The cached instance, else the first in the loaded scenes; never makes one.
  static UIManager* instance();

  engine::Ref<engine::GameObject> actionButton;
  engine::Ref<engine::GameObject> questNavigation;  // carries QuestNavigationUI once the tracker exists
  engine::Ref<engine::Image> actionButtonIcon;
  engine::Ref<engine::Slider> healthBar;
  engine::Ref<engine::Slider> manaBar;
  engine::Ref<engine::Slider> expBar;
  engine::Ref<engine::Text> healthText;
  engine::Ref<engine::Text> manaText;
  engine::Ref<engine::Text> expText;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> mapNameText;  // bound to a string-table entry
  engine::Ref<engine::Text> goldText;
  engine::Ref<engine::Text> gemText;
  // Entry 0 an unselected tab's caption, entry 1 the selected one's.
  std::array<engine::Color, 2> tabColor{};
  // One colour per Tier value.
  std::array<engine::Color, 5> tierColor{};
  engine::Ref<engine::GameObject> logContents;
  std::string logListItem = kLogListItemTemplate;
  engine::Ref<engine::GameObject> dungeonTimer;
  engine::Ref<engine::Text> dungeonTimerText;
  engine::Ref<engine::GameObject> missionInfo;
  engine::Ref<engine::Text> missionTarget;
  engine::Ref<engine::Text> missionMap;         // bound to a string-table entry
  engine::Ref<engine::GameObject> panelHolder;  // "PanelHolder", found at creation
  engine::Ref<engine::GameObject> loading;

  void Awake() override;
  void OnDestroy() override;

  // Panel openers: each creates "Prefabs/UI/Panels/<Name>" as the last child of panelHolder.
  void ShowInventoryUI();
  void ShowMagicUI();
  void ShowShapeChangeUI();
  void ShowFriendUI();
  void ShowPetUI();
  void ShowQuestUI();
  void ShowSettingsUI();
  void ShowPremiumShopUI();
  void ShowPostUI();
  void ShowTeleportUI();
  void ShowWarehouseUI();
  void ShowCraftUI(CraftType type);
  void ShowShopUI(ShopType type);
  void ShowMissionUI();
  void ShowEnchantUI();
  void ShowFacilityUI(NPCType type);

  // HUD refreshes; each reads the current values itself.
  void UpdateHealthBar();
  void UpdateManaBar();
  void UpdateExpBar();
  void UpdateLevel();
  void UpdateMapInfo();
  void UpdateGold();
  void UpdateGem();
  void UpdateActionButton(ActionButtonType type);
  void SetActiveActionButton(bool active);
  void SetActiveDungeonTimer(bool active);
  void UpdateDungeonTimer(const std::string& timeString);
  void UpdateQuestNavigationUI();
  void UpdateMissionInfoUI();
  void CreateItemLog(int itemId, int itemValue);
  void CreateGoldLog(int value);
  void CreateGemLog(int value);
  void SetActiveLoading(bool active);

  // The panel made from "Prefabs/UI/Panels/" + templateName under panelHolder,
  // behind a backdrop that takes the taps meant for what lies below; null
  // (logged) without the template or the holder.
  engine::GameObject* OpenPanel(const std::string& templateName);
};

// A bar and its "value / maximum" label. The maximum is set before the value,
// since a slider clamps its value to the maximum it has.
void ShowBar(engine::Slider* bar, engine::Text* label, int value, int maximum);
// "Exp 25.00%": two fixed decimals; a maximum of 0 or less reads 0.00%.
std::string ExpPercentText(int exp, int maxExp);
