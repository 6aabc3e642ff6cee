/*
 * Opens windows by slot: an opener passes its arguments to Open, which checks the holder and the
 * template, finds the initialiser in the world's PopupRegistry, creates the window under its
 * holder and runs the initialiser on it. Self-filled slots have no initialiser, only a check that
 * their component is there. Questions that must not be doubled go through OpenOnce, which marks
 * the new window with a key that IsUp later looks for. Registration and Awake must both come
 * before the first opening.
 */
#include "ui/popup_manager.h"

#include "engine/singleton.h"
#include "ui/popup_window.h"
#include "ui/popups/select_popup.h"

using engine::GameObject;
using engine::Log;

// ---- the registry ----

PopupRegistry& PopupRegistry::Of(engine::World& world) {
  auto& registry = world.GetSystem<PopupRegistry>();
  // Set on each call, because RegisterTemplate needs the world and refuses to work while this
  // pointer is null.
  registry.world_ = &world;
  return registry;
}

void PopupRegistry::RegisterTemplate(const std::string& templateName, engine::TemplateBuilder builder) {
  if (!world_) {
    Log::Error("The popup registry was not reached through PopupRegistry::Of; {} has no template", templateName);
    return;
  }
  // CanOpen and Create build the path from the same folder and name, so all three have to agree or
  // the window is not found.
  world_->RegisterTemplate(PopupManager::kTemplateFolder + templateName, std::move(builder));
}

// The key pairs the template name with the slot's parameter types, so ItemInfoPopup has two
// entries: one for (int, int, int) and one for (ItemInvenType, int). Registering a key again
// replaces its entry in place, which keeps the order and avoids duplicates.
void PopupRegistry::AddEntry(KeyType key, PopupHolder holder, std::function<GameObject*(PopupManager&)> open) {
  // The name is copied out of the key here, before the key itself is moved into the list below.
  Entry entry{key.first, holder, std::move(open)};
  for (auto& [k, e] : entries_)
    if (k == key) {
      e = std::move(entry);
      return;
    }
  entries_.emplace_back(std::move(key), std::move(entry));
}

std::vector<PopupRegistry::Entry> PopupRegistry::entries() const {
  // A copy, so a caller's walk over it stays valid even if opening a window registers another.
  std::vector<Entry> out;
  for (const auto& [key, entry] : entries_) out.push_back(entry);
  return out;
}

bool PopupRegistry::HasItsComponent(const std::string& templateName, GameObject& window) const {
  auto it = components_.find(templateName);
  return it == components_.end() || it->second(window);
}

// ---- the manager ----

engine::Ref<PopupManager> PopupManager::instance;

PopupManager* PopupManager::Instance() { return engine::FindOrCreateInstance(instance, "PopupManager"); }

void PopupManager::Awake() {
  // Holders are looked up once; one not found here stays empty, and CanOpen then refuses the
  // windows meant for it.
  popupHolder = GameObject::Find("PopupHolder");
  toastHolder = GameObject::Find("ToastHolder");
}

// The slot form of Open calls this before it looks for an initialiser, and again through Create,
// so a missing holder or template is what gets reported first.
bool PopupManager::CanOpen(const std::string& templateName, PopupHolder holder) {
  bool toast = holder == PopupHolder::Toast;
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

GameObject* PopupManager::Create(const std::string& templateName, PopupHolder holder) {
  // Past this check the chosen holder is set, so its transform can be used as the parent below.
  if (!CanOpen(templateName, holder)) return nullptr;
  GameObject* parent = (holder == PopupHolder::Toast ? toastHolder : popupHolder).get();
  GameObject* go = engine::Instantiate(kTemplateFolder + templateName, parent->transform());
  if (!go) Log::Error("The template {} built nothing", templateName);
  return go;
}

GameObject* PopupManager::Open(const SelfFilledPopup& slot) {
  GameObject* window = Create(slot.templateName, slot.holder);
  if (!window) return nullptr;
  if (!PopupRegistry::Of(*gameObject()->world()).HasItsComponent(slot.templateName, *window)) {
    // A window without its component has no way to close; do not leave it up.
    Log::Error("The template {} has no {} component", slot.templateName, slot.templateName);
    engine::Destroy(window);
    return nullptr;
  }
  return window;
}

// Searches both holders, since a key does not say which one its window is under. Only their direct
// children count. A closing window is passed over, so the same question can be asked again while
// the old one is still going away.
bool PopupManager::IsUp(const std::string& openKey) const {
  for (const auto* holder : {popupHolder.get(), toastHolder.get()}) {
    if (!holder) continue;
    for (auto* child : holder->transform()->children())
      for (auto* window : child->gameObject()->GetComponents<PopupWindow>())
        if (window->openKey == openKey && !window->closing()) return true;
  }
  return false;
}

void PopupManager::OpenOnce(const std::string& openKey, const std::function<GameObject*()>& open) {
  if (IsUp(openKey)) {
    Log::Info("{} is up already; it is not opened twice", openKey);
    return;
  }
  // The mark is set only once a window exists: when opening fails, no key is left behind and the
  // next attempt is not refused.
  if (GameObject* window = open())
    for (auto* w : window->GetComponents<PopupWindow>()) w->openKey = openKey;
}

// ---- openers ----

void PopupManager::NotificationPopup(PopupMessage message) { NotificationPopup(EnumNameString(message)); }

void PopupManager::NotificationPopup(const std::string& textKey) { Open(popup_slots::Notification, textKey); }

void PopupManager::SelectPopup(PopupMessage message, PopupAction yes) {
  // This outer function captures by reference because OpenOnce runs it before returning. The key
  // contains the message's name, so different questions can be up together.
  OpenOnce("SelectPopup " + EnumNameString(message), [&]() -> GameObject* {
    GameObject* window = Open(popup_slots::Select, EnumNameString(message));
    // The leading :: selects the component class, which this method's own name would otherwise
    // hide.
    auto* popup = window ? window->GetComponent<::SelectPopup>() : nullptr;
    if (!popup) return nullptr;
    // The action is captured by value, since the button is pressed after this method has returned.
    // It may be empty, and calling an empty std::function throws, hence the test inside.
    popup->SetYesCallback([yes] {
      Log::Info("Yes callback");
      if (yes) yes();
    });
    popup->SetNoCallback([] { Log::Info("No callback"); });
    return window;
  });
}

void PopupManager::NetworkErrorPopup() { Open(popup_slots::NetworkError); }

void PopupManager::DeadPopup() { Open(popup_slots::Dead); }

void PopupManager::ItemInfoPopup(int itemId, int itemNumber, int itemEnchant) {
  Open(popup_slots::ItemInfo, itemId, itemNumber, itemEnchant);
}

// Opens the same template as the overload above; the slot's parameter types pick the other
// initialiser.
void PopupManager::ItemInfoPopup(ItemInvenType invenType, int index) {
  Open(popup_slots::ItemInfoAt, invenType, index);
}

// Called with (7, 3, 1), this passes 7, 1, 3 to Open; all are ints, so the compiler would not
// notice a wrong order.
void PopupManager::ItemRewardPopup(int itemId, int itemNumber, int itemEnchant) {
  // The reward popup's initialiser takes the enchant before the number.
  Open(popup_slots::ItemReward, itemId, itemEnchant, itemNumber);
}

void PopupManager::MultiItemRewardPopup(const std::vector<ItemData>& itemDatas) {
  Open(popup_slots::MultiItemReward, itemDatas);
}

void PopupManager::ItemSplitPopup(ItemHandle item) { Open(popup_slots::ItemSplit, item); }

void PopupManager::ItemSelectPopup(int itemId) { Open(popup_slots::ItemSelect, itemId); }

// The key contains the inventory type, so offers for two different inventories can be up at once.
void PopupManager::InventoryExtendPopup(ItemInvenType invenType, PopupAction useGold, PopupAction useGem) {
  OpenOnce("InventoryExtendPopup " + std::string(EnumName(invenType)), [&] {
    PopupAction onGem = [useGem] {
      Log::Info("use gem callback");
      if (useGem) useGem();
    };
    PopupAction onGold = [useGold] {
      Log::Info("use gold callback");
      if (useGold) useGold();
    };
    // Gem goes before gold, the reverse of this method's parameters. Both are PopupAction, so a
    // swap would compile and give each button the other's action.
    return Open(popup_slots::InventoryExtend, invenType, onGem, onGold);
  });
}

// From here on no opener goes through OpenOnce, so calling one twice can put up two windows.
void PopupManager::EnergyPurchasePopup() { Open(popup_slots::EnergyPurchase); }

void PopupManager::PackageItemListPopup(const std::string& packageName) {
  Open(popup_slots::PackageItemList, packageName);
}

void PopupManager::RandomGoodsInfoPopup(const std::string& goodsName) { Open(popup_slots::RandomGoodsInfo, goodsName); }

void PopupManager::MagicFusionPopup(int magicId) { Open(popup_slots::MagicFusion, magicId); }

void PopupManager::MagicInfoPopup(int magicId) { Open(popup_slots::MagicInfo, magicId); }

void PopupManager::ShapeFusionPopup(int shapeId) { Open(popup_slots::ShapeFusion, shapeId); }

void PopupManager::FriendFusionPopup(int friendId) { Open(popup_slots::FriendFusion, friendId); }

void PopupManager::FriendGearPopup(int friendId) { Open(popup_slots::FriendGear, friendId); }

void PopupManager::StatInfoPopup() { Open(popup_slots::StatInfo); }

void PopupManager::BuffInfoPopup() { Open(popup_slots::BuffInfo); }

void PopupManager::QuestCompletePopup(int questId) { Open(popup_slots::QuestComplete, questId); }

// Its slot names the toast holder, so a scene without a ToastHolder refuses this but can still
// open popups.
void PopupManager::QuestAccepedToast(const std::string& questStringId) {
  Open(popup_slots::QuestAcceptToast, questStringId);
}

void PopupManager::QuestCompleteToast(const std::string& questStringId) {
  Open(popup_slots::QuestCompleteToast, questStringId);
}

// A slot with an empty parameter list still needs a registered initialiser, as here and for the
// login and signup windows; the self-filled recovery and language windows do not.
void PopupManager::PostPopup() { Open(popup_slots::Post); }

void PopupManager::LoginPopup() { Open(popup_slots::Login); }

void PopupManager::SignupPopup() { Open(popup_slots::Signup); }

void PopupManager::RecoveryPopup() { Open(popup_slots::Recovery); }

void PopupManager::LanguagePopup() { Open(popup_slots::Language); }
