/*
 * Opens the game's panels and writes game state into the HUD. The panel methods end in OpenPanel,
 * which creates a template under the panel holder with a dim backdrop beneath it, or in the
 * PopupManager for popups. The HUD methods copy values when they are called and watch nothing, so
 * code that changes gold, health or a mission has to call the matching update. References to HUD
 * objects are tested before use, which lets the manager run with parts of the HUD absent. The log
 * methods add lines up to a cap.
 */
#include "ui/hud/ui_manager.h"

#include <fmt/format.h>

#include "data/database_manager.h"
#include "data/localization_manager.h"
#include "engine/log.h"
#include "engine/render/sprite.h"
#include "engine/singleton.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "platform/reachability.h"
#include "progression/quest_manager.h"
#include "progression/quest_navigation_ui.h"
#include "ui/audio_manager.h"
#include "ui/hud/log_list_item.h"
#include "ui/panels/panel_kinds.h"
#include "ui/popup_manager.h"
#include "ui/widgets/window_frame.h"
#include "world/actors/player.h"
#include "world/main_scene.h"

engine::Ref<UIManager> UIManager::m_instance;

namespace {

constexpr const char* kActionIconFolder = "Sprites/Icons/Action/";

// An empty reference is skipped, so callers need not check whether their part of the HUD exists.
void SetActive(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (auto* g = obj.get()) g->SetActive(on);
}

// Ties a panel's backdrop to the panel: shown and hidden with it, removed with it.
class PanelBackdrop : public engine::Component {
 public:
  // The component sits on the panel and points at the backdrop, so whatever hides or destroys the
  // panel needs to know nothing of the backdrop.
  engine::Ref<engine::GameObject> backdrop;
  void OnEnable() override { SetActive(backdrop, true); }
  void OnDisable() override { SetActive(backdrop, false); }
  void OnDestroy() override {
    if (auto* b = backdrop.get()) engine::Destroy(b);
  }
};

bool NetworkReachable() { return platform::InternetReachability() != platform::NetworkReachability::NotReachable; }

}  // namespace

UIManager* UIManager::instance() { return engine::FindInstance(m_instance); }

void UIManager::Awake() {
  m_instance = this;
  // A holder that was assigned beforehand is kept; the search by name is only the fallback.
  if (!panelHolder) panelHolder = engine::GameObject::Find("PanelHolder");
}

void UIManager::OnDestroy() {
  // Cleared only by the manager it refers to. If a newer one has already registered itself, the
  // late end of an older one must not erase it.
  if (m_instance.get() == this) m_instance.reset();
}

// ---- panels ----

engine::GameObject* UIManager::OpenPanel(const std::string& templateName) {
  // Returns the new panel, or null after logging the reason. Callers use that to decide on the
  // sound or to pass on a kind.
  const std::string path = kPanelFolder + templateName;
  engine::World& world = *gameObject()->world();
  engine::GameObject* holder = panelHolder.get();
  if (!holder) {
    engine::Log::Error("No PanelHolder: panel {} is not opened", templateName);
    return nullptr;
  }
  // Checked before anything is created, so a wrong name leaves no objects behind.
  if (!world.HasTemplate(path)) {
    engine::Log::Error("No template {}: the panel is not opened", path);
    return nullptr;
  }
  // Two copies of a panel may be open; the backdrop keeps the older one from
  // taking taps while the newer one covers it.
  engine::GameObject* backdrop = engine::CreateUIObject(templateName + " Backdrop", holder->transform());
  engine::RectOf(backdrop)->Stretch();
  backdrop->AddComponent<engine::Image>()->color = widgets::kDimColor;
  engine::GameObject* panel = world.Instantiate(path, holder->transform());
  if (!panel) {
    // Without a panel nothing would ever remove the backdrop, and it would go on dimming the
    // screen and taking taps.
    engine::Destroy(backdrop);
    engine::Log::Error("Template {} made nothing", path);
    return nullptr;
  }
  // The backdrop was created just before the panel and therefore lies directly beneath it, with
  // both above the panels opened earlier.
  panel->transform()->SetAsLastSibling();
  // The field is set only after the component is added, so an OnEnable that runs during the adding
  // finds it empty and does nothing. That is harmless, as the backdrop starts out active.
  panel->AddComponent<PanelBackdrop>()->backdrop = backdrop;
  return panel;
}

namespace {

// A menu panel: the Open sound only when it opened.
void OpenMenuPanel(UIManager& ui, const char* templateName) {
  if (ui.OpenPanel(templateName)) AudioManager::Play(SFX::Open);
}

}  // namespace

void UIManager::ShowInventoryUI() { OpenMenuPanel(*this, "InventoryUI"); }
void UIManager::ShowMagicUI() { OpenMenuPanel(*this, "MagicUI"); }
void UIManager::ShowShapeChangeUI() { OpenMenuPanel(*this, "ShapeChangeUI"); }
void UIManager::ShowFriendUI() { OpenMenuPanel(*this, "FriendUI"); }
void UIManager::ShowPetUI() { OpenMenuPanel(*this, "PetUI"); }
void UIManager::ShowQuestUI() { OpenMenuPanel(*this, "QuestUI"); }
void UIManager::ShowSettingsUI() { OpenMenuPanel(*this, "SettingsUI"); }

void UIManager::ShowPremiumShopUI() {
  // The rewarded-video service is not part of the game yet, so it never
  // reports itself ready: the shop waits for it like for a missing network.
  constexpr bool adsInitialised = false;
  if (!NetworkReachable() || !adsInitialised) {
    if (NetworkReachable()) engine::Log::Warning("Premium shop: the advertising service is not initialised");
    PopupManager::Instance()->NetworkErrorPopup();
    return;
  }
  OpenMenuPanel(*this, "PremiumShopUI");
}

void UIManager::ShowPostUI() {
  if (!NetworkReachable()) {
    PopupManager::Instance()->NetworkErrorPopup();
    return;
  }
  if (PopupManager::Instance()->Open(popup_slots::Post)) AudioManager::Play(SFX::Open);
}

// These four play no sound themselves; ShowFacilityUI plays it once after its choice.
void UIManager::ShowTeleportUI() { OpenPanel("TeleportUI"); }
void UIManager::ShowWarehouseUI() { OpenPanel("WarehouseUI"); }
void UIManager::ShowMissionUI() { OpenPanel("MissionUI"); }
void UIManager::ShowEnchantUI() { OpenPanel("EnchantUI"); }

namespace {

// A facility panel that serves several facilities: told which one before it first runs.
template <class Kind, class Value>
void OpenForKind(UIManager& ui, const char* templateName, Value Kind::*field, Value value) {
  // The member pointer names the field to fill, so one function serves both panel families.
  // ShowCraftUI(CraftType::Forge), for example, opens CraftUI and writes Forge into craftType of
  // each CraftPanelKind on the panel.
  engine::GameObject* panel = ui.OpenPanel(templateName);
  if (!panel) return;
  auto kinds = panel->GetComponents<Kind>();
  if (kinds.empty()) engine::Log::Error("{} has no component taking its facility's kind", templateName);
  for (Kind* k : kinds) k->*field = value;
}

}  // namespace

void UIManager::ShowCraftUI(CraftType type) { OpenForKind(*this, "CraftUI", &CraftPanelKind::craftType, type); }
void UIManager::ShowShopUI(ShopType type) { OpenForKind(*this, "ShopUI", &ShopPanelKind::shopType, type); }

void UIManager::ShowFacilityUI(NPCType type) {
  engine::Log::Info("NPC : {}", EnumName(type));
  // Some facilities share a panel and differ only in the kind passed on: Forge and Alchemy both
  // open CraftUI, GeneralShop and GearShop both open ShopUI.
  switch (type) {
    case NPCType::Portal: ShowTeleportUI(); break;
    case NPCType::Warehouse: ShowWarehouseUI(); break;
    case NPCType::Forge: ShowCraftUI(CraftType::Forge); break;
    case NPCType::GeneralShop: ShowShopUI(ShopType::GeneralShop); break;
    case NPCType::GearShop: ShowShopUI(ShopType::GearShop); break;
    case NPCType::Vigilante: ShowMissionUI(); break;
    case NPCType::Alchemy: ShowCraftUI(CraftType::Alchemy); break;
    case NPCType::Enchant: ShowEnchantUI(); break;
    case NPCType::Mailbox: PopupManager::Instance()->PostPopup(); break;
  }
  AudioManager::Play(SFX::Open);
}

// ---- HUD ----

void ShowBar(engine::Slider* bar, engine::Text* label, int value, int maximum) {
  if (bar) {
    // The maximum is set first, so the value is placed in the new range and not the old one.
    // Setting it without notification keeps a mere display update from reaching listeners for
    // slider changes.
    bar->SetMaxValue(static_cast<float>(maximum));
    bar->SetValueWithoutNotify(static_cast<float>(value));
  }
  if (label) label->text = fmt::format("{} / {}", value, maximum);
}

std::string ExpPercentText(int exp, int maxExp) {
  // Guards the division below; UpdateExpBar passes 0 when the level has no row.
  if (maxExp <= 0) return "Exp 0.00%";
  // An exp of 50 out of 400 gives 0.125 * 100, shown as "Exp 12.50%".
  return fmt::format("Exp {:.2f}%", static_cast<float>(exp) / static_cast<float>(maxExp) * 100.0f);
}

namespace {

// The hero of the running map, or null.
Player* Hero() {
  MainScene* scene = MainScene::instance();
  return scene ? scene->player.get() : nullptr;
}

// The hero's level, or the saved one while there is no hero.
int HeroLevel(const DatabaseManager& db) {
  Player* hero = Hero();
  return hero ? hero->level : db.userData.Level;
}

}  // namespace

void UIManager::UpdateHealthBar() {
  // While there is no hero the bar keeps what it last showed. The same holds for mana.
  if (Player* hero = Hero()) ShowBar(healthBar.get(), healthText.get(), hero->health(), hero->startHealth);
}

void UIManager::UpdateManaBar() {
  if (Player* hero = Hero()) ShowBar(manaBar.get(), manaText.get(), hero->mana(), hero->startMana);
}

void UIManager::UpdateExpBar() {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return;
  const int level = HeroLevel(*db);
  const ExpTableEntity* row =
      FindFirst(db->ExpTables.Entities, [&](const ExpTableEntity& r) { return r.Level == level; });
  // A missing row counts as 0, so it takes the same path as a row whose MaxExp is not positive.
  const int maxExp = row ? row->MaxExp : 0;
  if (maxExp <= 0) engine::Log::Error("ExpTables: no positive MaxExp for level {}; the bar shows 0%", level);
  if (auto* bar = expBar.get()) {
    // The range is kept at 1 or more, since a slider from 0 to 0 has no fraction to show. Together
    // with the value 0 below, an unknown level gives an empty bar.
    bar->SetMaxValue(static_cast<float>(std::max(maxExp, 1)));
    bar->SetValueWithoutNotify(maxExp > 0 ? static_cast<float>(db->userData.Exp) : 0.f);
  }
  if (auto* t = expText.get()) t->text = ExpPercentText(db->userData.Exp, maxExp);
}

void UIManager::UpdateLevel() {
  DatabaseManager* db = DatabaseManager::instance();
  if (auto* t = levelText.get(); t && db) t->text = std::to_string(HeroLevel(*db));
}

void UIManager::UpdateMapInfo() {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return;
  const int id = db->currentMap();
  const MapEntity* map = FindById(db->Maps.Entities, id);
  if (!map) {
    engine::Log::Error("UpdateMapInfo: map {} has no Maps row", id);
    return;
  }
  // The label gets the key and not a finished text, so the string table decides what is shown.
  widgets::SetLabelKey(mapNameText.get(), map->StringId);
}

void UIManager::UpdateGold() {
  DatabaseManager* db = DatabaseManager::instance();
  if (auto* t = goldText.get(); t && db) t->text = std::to_string(db->userData.Gold);
}

void UIManager::UpdateGem() {
  DatabaseManager* db = DatabaseManager::instance();
  if (auto* t = gemText.get(); t && db) t->text = std::to_string(db->userData.Gem);
}

void UIManager::UpdateActionButton(ActionButtonType type) {
  MainScene* scene = MainScene::instance();
  // Stored before the check for None, so the scene does not keep the previous action after the
  // button is hidden.
  if (scene) scene->actionButtonType = type;
  if (type == ActionButtonType::None) {
    SetActive(actionButton, false);
    return;
  }
  SetActive(actionButton, true);
  // The sprite is named after the enumerator, so renaming a value of ActionButtonType means
  // renaming its icon as well.
  if (auto* icon = actionButtonIcon.get())
    icon->sprite = engine::Sprites::Load(std::string(kActionIconFolder) + EnumNameString(type));
}

// Switches visibility only; the stored type and the icon stay as UpdateActionButton left them.
void UIManager::SetActiveActionButton(bool active) { SetActive(actionButton, active); }
void UIManager::SetActiveDungeonTimer(bool active) { SetActive(dungeonTimer, active); }

void UIManager::UpdateDungeonTimer(const std::string& timeString) {
  if (auto* t = dungeonTimerText.get()) t->text = timeString;
}

void UIManager::UpdateQuestNavigationUI() {
  engine::GameObject* tracker = questNavigation.get();
  if (!tracker) return;
  const std::vector<int>& inProgress = QuestManager::Instance()->inProgressQuest;
  if (inProgress.empty()) {
    tracker->SetActive(false);
    return;
  }
  tracker->SetActive(true);
  // The tracker has room for one quest and follows the first in the list.
  if (auto* nav = tracker->GetComponent<QuestNavigationUI>()) nav->InitQuestNavigationUI(inProgress.front());
}

void UIManager::UpdateMissionInfoUI() {
  DatabaseManager* db = DatabaseManager::instance();
  if (!db) return;
  const MissionData* ongoing = nullptr;
  // An empty generation time means the stored missions are not searched at all, and the tracker is
  // hidden as if none were ongoing.
  if (!db->userData.MissionGenerateTime.empty())
    for (const MissionData& m : db->userData.missionData)
      if (m.State == static_cast<int>(MissionState::Ongoing)) {
        // The first ongoing mission wins. The pointer refers into the user data's list and is used
        // only within this call.
        ongoing = &m;
        break;
      }
  if (!ongoing) {
    SetActive(missionInfo, false);
    return;
  }
  SetActive(missionInfo, true);
  const MonsterEntity* monster = FindById(db->Monsters.Entities, ongoing->MonsterId);
  std::string name =
      monster ? LocalizationManager::Instance()->GetLocalizedString("MonsterName", monster->StringId) : "";
  if (!monster) engine::Log::Error("Mission tracker: monster {} has no Monsters row", ongoing->MonsterId);
  // With Value 3 and Goal 10 the text ends in "3/10". If the monster has no row, the name is empty
  // and the counts still appear.
  if (auto* t = missionTarget.get()) t->text = fmt::format("{} {}/{}", name, ongoing->Value, ongoing->Goal);
  // Without a row the label keeps its earlier key, so it may still name the previous map.
  if (const MapEntity* map = FindById(db->Maps.Entities, ongoing->MapId))
    widgets::SetLabelKey(missionMap.get(), map->StringId);
  else
    engine::Log::Error("Mission tracker: map {} has no Maps row", ongoing->MapId);
}

// ---- acquisition log ----

namespace {

// A new line at the end of the log, after dropping the oldest live lines over
// the cap. Lines removed earlier in the frame are still children until the
// frame ends, so only live ones are counted and removed.
LogListItem* AddLogLine(UIManager& ui) {
  engine::GameObject* contents = ui.logContents.get();
  if (!contents) return nullptr;
  std::vector<engine::GameObject*> live;
  for (engine::Transform* child : contents->transform()->children())
    if (engine::IsAlive(child->gameObject())) live.push_back(child->gameObject());
  // Makes room for the line about to be added. With a cap of 100 and 100 live lines, only i = 0
  // meets 0 + 100 <= 100, so one line goes and the new one brings the count back to 100. The cap
  // is added on the left because subtracting it from the unsigned size would wrap round for a
  // short log.
  for (size_t i = 0; i + UIManager::kMaxLogLines <= live.size(); ++i) engine::Destroy(live[i]);
  engine::GameObject* line = engine::Instantiate(ui.logListItem, contents->transform());
  if (!line) {
    engine::Log::Error("No template {}: the log line is not shown", ui.logListItem);
    return nullptr;
  }
  // Keeps the newest line last, which is also what makes the front of the live list the oldest.
  line->transform()->SetAsLastSibling();
  auto* item = line->GetComponent<LogListItem>();
  if (!item) engine::Log::Error("The template {} has no LogListItem", ui.logListItem);
  return item;
}

}  // namespace

void UIManager::CreateItemLog(int itemId, int itemValue) {
  engine::Log::Info("CreateItemLog : {}", itemId);
  // The line is filled right after it is created, as its label has no key until then. A null
  // result has nothing to fill, and the entry is skipped.
  if (auto* item = AddLogLine(*this)) item->InitItemLogListItem(itemId, itemValue);
}

void UIManager::CreateGoldLog(int value) {
  if (auto* item = AddLogLine(*this)) item->InitGoldLogListItem(value);
}

void UIManager::CreateGemLog(int value) {
  if (auto* item = AddLogLine(*this)) item->InitGemLogListItem(value);
}

void UIManager::SetActiveLoading(bool active) { SetActive(loading, active); }
