#include "ui/popup_manager.h"

#include "ui/popups/dead_popup.h"
#include "ui/popups/network_error_popup.h"
#include "ui/popups/notification_popup.h"
#include "ui/popups/select_popup.h"

using engine::GameObject;
using engine::Log;

engine::Ref<PopupManager> PopupManager::instance;

PopupManager* PopupManager::Instance() {
  if (auto* cached = instance.get(); cached && !cached->destroyPending() && !cached->gameObject()->destroyPending())
    return cached;
  auto* found = engine::FindObjectOfType<PopupManager>();
  if (!found) found = engine::World::Current().CreateGameObject("PopupManager")->AddComponent<PopupManager>();
  instance = found;
  return found;
}

void PopupManager::Awake() {
  popupHolder = GameObject::Find("PopupHolder");
  toastHolder = GameObject::Find("ToastHolder");
}

bool PopupManager::CanOpen(const std::string& templateName, Holder holder) {
  bool toast = holder == Holder::Toast;
  if (!(toast ? toastHolder : popupHolder)) {
    Log::Error("The scene has no {}; {} is not opened", toast ? "ToastHolder" : "PopupHolder", templateName);
    return false;
  }
  std::string path = kTemplateFolder + templateName;
  if (!gameObject()->world()->HasTemplate(path)) {
    Log::Error("No window template at '{}'; {} is not opened", path, templateName);
    return false;
  }
  return true;
}

GameObject* PopupManager::Open(const std::string& templateName, Holder holder) {
  if (!CanOpen(templateName, holder)) return nullptr;
  GameObject* parent = (holder == Holder::Toast ? toastHolder : popupHolder).get();
  GameObject* go = engine::Instantiate(kTemplateFolder + templateName, parent->transform());
  if (!go) Log::Error("The template {} built nothing", templateName);
  return go;
}

// The four windows whose classes live here.
template <class T>
T* PopupManager::OpenOwn(const std::string& templateName) {
  GameObject* go = Open(templateName);
  if (!go) return nullptr;
  if (auto* popup = go->GetComponent<T>()) return popup;
  // A window without its component has no way to close; do not leave it up.
  Log::Error("The template {} has no {} component", templateName, templateName);
  engine::Destroy(go);
  return nullptr;
}

template <class... A>
std::optional<PopupInitRegistry::Init<A...>> PopupManager::InitFor(const std::string& templateName, Holder holder) {
  if (!CanOpen(templateName, holder)) return std::nullopt;
  const auto* found = PopupInitRegistry::Of(*gameObject()->world()).Find<A...>(templateName);
  if (!found) {
    Log::Error("No initialiser is registered for {}; it is not opened", templateName);
    return std::nullopt;
  }
  return *found;  // a copy: the call may register more
}

template <class... A>
void PopupManager::OpenAndInit(const std::string& templateName, Holder holder, A... args) {
  auto init = InitFor<A...>(templateName, holder);
  if (!init) return;
  if (GameObject* go = Open(templateName, holder)) (*init)(*go, args...);
}

void PopupManager::NotificationPopup(PopupMessage message) { NotificationPopup(EnumNameString(message)); }

void PopupManager::NotificationPopup(const std::string& textKey) {
  if (auto* popup = OpenOwn<::NotificationPopup>("NotificationPopup")) popup->InitNotificationPopup(textKey);
}

void PopupManager::SelectPopup(PopupMessage message, PopupAction yes) {
  auto* popup = OpenOwn<::SelectPopup>("SelectPopup");
  if (!popup) return;
  popup->InitSelectPopup(EnumNameString(message));
  engine::Ref<GameObject> window(popup->gameObject());
  popup->SetYesCallback([window, yes] {
    Log::Info("Yes callback");
    if (yes) yes();
    if (auto* go = window.get()) engine::Destroy(go);
  });
  popup->SetNoCallback([window] {
    Log::Info("No callback");
    if (auto* go = window.get()) engine::Destroy(go);
  });
}

void PopupManager::NetworkErrorPopup() { OpenOwn<::NetworkErrorPopup>("NetworkErrorPopup"); }

void PopupManager::DeadPopup() { OpenOwn<::DeadPopup>("DeadPopup"); }

void PopupManager::ItemInfoPopup(int itemId, int itemNumber, int itemEnchant) {
  OpenAndInit("ItemInfoPopup", Holder::Popup, itemId, itemNumber, itemEnchant);
}

void PopupManager::ItemInfoPopup(ItemInvenType invenType, int index) {
  OpenAndInit("ItemInfoPopup", Holder::Popup, invenType, index);
}

void PopupManager::ItemRewardPopup(int itemId, int itemNumber, int itemEnchant) {
  // The reward popup's initialiser takes the enchant before the number.
  OpenAndInit("ItemRewardPopup", Holder::Popup, itemId, itemEnchant, itemNumber);
}

void PopupManager::MultiItemRewardPopup(const std::vector<ItemData>& itemDatas) {
  OpenAndInit("MultiItemRewardPopup", Holder::Popup, itemDatas);
}

void PopupManager::ItemSplitPopup(const ItemData& item) { OpenAndInit("ItemSplitPopup", Holder::Popup, item); }

void PopupManager::ItemSelectPopup(int itemId) { OpenAndInit("ItemSelectPopup", Holder::Popup, itemId); }

void PopupManager::InventoryExtendPopup(ItemInvenType invenType, PopupAction useGold, PopupAction useGem) {
  auto init = InitFor<ItemInvenType, PopupAction, PopupAction>("InventoryExtendPopup", Holder::Popup);
  if (!init) return;
  GameObject* go = Open("InventoryExtendPopup");
  if (!go) return;
  engine::Ref<GameObject> window(go);
  PopupAction onGem = [window, useGem] {
    Log::Info("use gem callback");
    if (useGem) useGem();
    if (auto* w = window.get()) engine::Destroy(w);
  };
  PopupAction onGold = [window, useGold] {
    Log::Info("use gold callback");
    if (useGold) useGold();
    if (auto* w = window.get()) engine::Destroy(w);
  };
  (*init)(*go, invenType, onGem, onGold);
}

void PopupManager::EnergyPurchasePopup() { OpenAndInit("EnergyPurchasePopup", Holder::Popup); }

void PopupManager::PackageItemListPopup(const std::string& packageName) {
  OpenAndInit("PackageItemListPopup", Holder::Popup, packageName);
}

void PopupManager::RandomGoodsInfoPopup(const std::string& goodsName) {
  OpenAndInit("RandomGoodsInfoPopup", Holder::Popup, goodsName);
}

void PopupManager::MagicFusionPopup(int magicId) { OpenAndInit("MagicFusionPopup", Holder::Popup, magicId); }

void PopupManager::MagicInfoPopup(int magicId) { OpenAndInit("MagicInfoPopup", Holder::Popup, magicId); }

void PopupManager::ShapeFusionPopup(int shapeId) { OpenAndInit("ShapeFusionPopup", Holder::Popup, shapeId); }

void PopupManager::FriendFusionPopup(int friendId) { OpenAndInit("FriendFusionPopup", Holder::Popup, friendId); }

void PopupManager::FriendGearPopup(int friendId) { OpenAndInit("FriendGearPopup", Holder::Popup, friendId); }

void PopupManager::StatInfoPopup() { OpenAndInit("StatInfoPopup", Holder::Popup); }

// Fills itself when it runs.
void PopupManager::BuffInfoPopup() { Open("BuffInfoPopup"); }

void PopupManager::QuestCompletePopup(int questId) { OpenAndInit("QuestCompletePopup", Holder::Popup, questId); }

void PopupManager::QuestAccepedToast(const std::string& questStringId) {
  OpenAndInit("ToastQuestAccept", Holder::Toast, questStringId);
}

void PopupManager::QuestCompleteToast(const std::string& questStringId) {
  OpenAndInit("ToastQuestComplete", Holder::Toast, questStringId);
}

void PopupManager::PostPopup() { OpenAndInit("PostPopup", Holder::Popup); }

void PopupManager::LoginPopup() { OpenAndInit("LoginPopup", Holder::Popup); }

void PopupManager::SignupPopup() { OpenAndInit("SignupPopup", Holder::Popup); }

// These two fill themselves when they are created.
void PopupManager::RecoveryPopup() { Open("RecoveryPopup"); }

void PopupManager::LanguagePopup() { Open("LanguagePopup"); }
