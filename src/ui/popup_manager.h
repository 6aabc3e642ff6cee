#pragma once
#include <any>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "data/enums.h"
#include "data/save_records.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

// An action handed to a window (what "yes" does, what the gold button does).
using PopupAction = std::function<void()>;

enum class PopupHolder { Popup, Toast };

// One window the manager opens: its template under "Prefabs/UI/Popups/", its
// holder, and the parameters of its initialiser. An initialiser that takes
// other parameters cannot be registered for it: that does not compile.
template <class... A>
struct PopupSlot {
  const char* templateName;
  PopupHolder holder = PopupHolder::Popup;
};

// A window without an initialiser: it fills itself when it is created or first runs.
struct SelfFilledPopup {
  const char* templateName;
  PopupHolder holder = PopupHolder::Popup;
};

// Every window of the game, one slot per opener of PopupManager.
namespace popup_slots {
inline constexpr PopupSlot<std::string> Notification{"NotificationPopup"};  // the message's name
inline constexpr PopupSlot<std::string> Select{"SelectPopup"};              // the question's name
inline constexpr SelfFilledPopup NetworkError{"NetworkErrorPopup"};
inline constexpr SelfFilledPopup Dead{"DeadPopup"};
inline constexpr PopupSlot<int, int, int> ItemInfo{"ItemInfoPopup"};         // itemId, itemNumber, itemEnchant
inline constexpr PopupSlot<ItemInvenType, int> ItemInfoAt{"ItemInfoPopup"};  // invenType, index
inline constexpr PopupSlot<int, int, int> ItemReward{"ItemRewardPopup"};     // itemId, itemEnchant, itemNumber
inline constexpr PopupSlot<std::vector<ItemData>> MultiItemReward{"MultiItemRewardPopup"};
inline constexpr PopupSlot<ItemHandle> ItemSplit{"ItemSplitPopup"};  // the bag entry to split
inline constexpr PopupSlot<int> ItemSelect{"ItemSelectPopup"};
// invenType, then the gem and the gold answer: the window adds them to
// useGemCallBack and useGoldCallBack, and its buttons answer through
// PopupWindow::Answer, which closes it.
inline constexpr PopupSlot<ItemInvenType, PopupAction, PopupAction> InventoryExtend{"InventoryExtendPopup"};
inline constexpr PopupSlot<> EnergyPurchase{"EnergyPurchasePopup"};
inline constexpr PopupSlot<std::string> PackageItemList{"PackageItemListPopup"};
inline constexpr PopupSlot<std::string> RandomGoodsInfo{"RandomGoodsInfoPopup"};
inline constexpr PopupSlot<int> MagicFusion{"MagicFusionPopup"};
inline constexpr PopupSlot<int> MagicInfo{"MagicInfoPopup"};
inline constexpr PopupSlot<int> ShapeFusion{"ShapeFusionPopup"};
inline constexpr PopupSlot<int> FriendFusion{"FriendFusionPopup"};
inline constexpr PopupSlot<int> FriendGear{"FriendGearPopup"};
inline constexpr PopupSlot<> StatInfo{"StatInfoPopup"};
inline constexpr SelfFilledPopup BuffInfo{"BuffInfoPopup"};
inline constexpr PopupSlot<int> QuestComplete{"QuestCompletePopup"};
inline constexpr PopupSlot<std::string> QuestAcceptToast{"ToastQuestAccept", PopupHolder::Toast};
inline constexpr PopupSlot<std::string> QuestCompleteToast{"ToastQuestComplete", PopupHolder::Toast};
inline constexpr PopupSlot<> Post{"PostPopup"};
inline constexpr PopupSlot<> Login{"LoginPopup"};
inline constexpr PopupSlot<> Signup{"SignupPopup"};
inline constexpr SelfFilledPopup Recovery{"RecoveryPopup"};
inline constexpr SelfFilledPopup Language{"LanguagePopup"};
}  // namespace popup_slots

class PopupManager;

// The windows of one world: each window's code registers its template and its
// initialiser once, next to its builder:
//
//   PopupRegistry::Of(world).Register(popup_slots::ItemSelect, BuildItemSelectPopup,
//                                     &ItemSelectPopup::InitItemSelectPopup);
//
// A method initialiser is called on the component named after the template
// (a window without it is reported and removed); an overloaded method needs a
// cast to the slot's parameters. A function initialiser gets the new window.
class PopupRegistry : public engine::EngineSystem {
 public:
  template <class... A>
  using Init = std::function<void(engine::GameObject& window, A...)>;

  static PopupRegistry& Of(engine::World& world);

  // `builder` may be empty when the template comes with another slot of the same window.
  template <class... A, class Popup, class... P>
  requires std::is_invocable_v<void (Popup::*)(P...), Popup&, A...>
  void Register(const PopupSlot<A...>& slot, engine::TemplateBuilder builder, void (Popup::*init)(P...));
  template <class... A>
  void Register(const PopupSlot<A...>& slot, engine::TemplateBuilder builder, std::type_identity_t<Init<A...>> init);
  template <class Popup>
  void Register(const SelfFilledPopup& slot, engine::TemplateBuilder builder);

  template <class... A>
  const Init<A...>* Find(const PopupSlot<A...>& slot) const {
    auto it = inits_.find(Key<A...>(slot.templateName));
    return it == inits_.end() ? nullptr : std::any_cast<Init<A...>>(&it->second);
  }
  // Whether a new self-filled window carries its component (true when its
  // template was not registered here).
  bool HasItsComponent(const std::string& templateName, engine::GameObject& window) const;

  // A registered window and how to open it with default arguments, for a check
  // that opens every one.
  struct Entry {
    std::string templateName;
    PopupHolder holder;
    std::function<engine::GameObject*(PopupManager&)> openWithDefaults;
  };
  std::vector<Entry> entries() const;

 private:
  using KeyType = std::pair<std::string, std::type_index>;
  template <class... A>
  static KeyType Key(const std::string& name) {
    return {name, std::type_index(typeid(void (*)(A...)))};
  }
  void AddEntry(KeyType key, PopupHolder holder, std::function<engine::GameObject*(PopupManager&)> open);
  void RegisterTemplate(const std::string& templateName, engine::TemplateBuilder builder);

  engine::World* world_ = nullptr;  // the world whose system this is
  std::map<KeyType, std::any> inits_;
  std::map<std::string, std::function<bool(engine::GameObject&)>> components_;
  std::vector<std::pair<KeyType, Entry>> entries_;  // in registration order
};

// Opens every popup and toast of the game: loads the window's template from
// "Prefabs/UI/Popups/", creates it as the last child of its holder (so it is
// drawn above, and takes the pointer before, every earlier window) and hands
// the arguments to its initialiser. It keeps no list of open windows: each one
// removes itself. A question is asked once at a time: the same question again
// while it is up is refused, so a double tap cannot run its answer twice.
class PopupManager : public engine::Component {
 public:
  static constexpr const char* kTemplateFolder = "Prefabs/UI/Popups/";

  static engine::Ref<PopupManager> instance;
  engine::Ref<engine::GameObject> popupHolder;  // "PopupHolder": parent of every popup
  engine::Ref<engine::GameObject> toastHolder;  // "ToastHolder": parent of the quest toasts

  // The cached manager, else the first in the loaded scenes, else a new object
  // "PopupManager" with the component.
  static PopupManager* Instance();

  void Awake() override;

  // A message; its text is the string-table entry named after the value.
  void NotificationPopup(PopupMessage message);
  // The same window for a message that is no PopupMessage (the list of those is
  // fixed): `textKey` names its entry in the general string table.
  void NotificationPopup(const std::string& textKey);
  // A yes/no question: yes logs, runs `yes` once and closes; no closes only.
  // Refused while the same question is up.
  void SelectPopup(PopupMessage message, PopupAction yes);
  void NetworkErrorPopup();
  void DeadPopup();

  void ItemInfoPopup(int itemId, int itemNumber, int itemEnchant);
  void ItemInfoPopup(ItemInvenType invenType, int index);
  void ItemRewardPopup(int itemId, int itemNumber, int itemEnchant);
  void MultiItemRewardPopup(const std::vector<ItemData>& itemDatas);
  // The bag entry by its handle: the window resolves it when it splits, so a
  // bag that changed while it was up splits the right entry or none.
  void ItemSplitPopup(ItemHandle item);
  void ItemSelectPopup(int itemId);
  // Refused while the offer for the same inventory is up.
  void InventoryExtendPopup(ItemInvenType invenType, PopupAction useGold, PopupAction useGem);
  void EnergyPurchasePopup();
  void PackageItemListPopup(const std::string& packageName);
  void RandomGoodsInfoPopup(const std::string& goodsName);
  void MagicFusionPopup(int magicId);
  void MagicInfoPopup(int magicId);
  void ShapeFusionPopup(int shapeId);
  void FriendFusionPopup(int friendId);
  void FriendGearPopup(int friendId);
  void StatInfoPopup();
  void BuffInfoPopup();
  void QuestCompletePopup(int questId);
  void QuestAccepedToast(const std::string& questStringId);
  void QuestCompleteToast(const std::string& questStringId);
  void PostPopup();
  void LoginPopup();
  void SignupPopup();
  void RecoveryPopup();
  void LanguagePopup();

  // What the openers above do: the new window, or null (reported) when it
  // cannot be opened.
  template <class... A>
  engine::GameObject* Open(const PopupSlot<A...>& slot, std::type_identity_t<A>... args);
  engine::GameObject* Open(const SelfFilledPopup& slot);

  // Whether a window opened under `openKey` is up and not closing.
  bool IsUp(const std::string& openKey) const;

 private:
  bool CanOpen(const std::string& templateName, PopupHolder holder);
  engine::GameObject* Create(const std::string& templateName, PopupHolder holder);
  // Refuses (and logs) when a window under `openKey` is up; otherwise marks the window opened by `open`.
  void OpenOnce(const std::string& openKey, const std::function<engine::GameObject*()>& open);
};

// ---- templates ----

template <class... A>
engine::GameObject* PopupManager::Open(const PopupSlot<A...>& slot, std::type_identity_t<A>... args) {
  if (!CanOpen(slot.templateName, slot.holder)) return nullptr;
  const auto* found = PopupRegistry::Of(*gameObject()->world()).Find(slot);
  if (!found) {
    engine::Log::Error("No initialiser is registered for {}; it is not opened", slot.templateName);
    return nullptr;
  }
  auto init = *found;  // a copy: the call may register more
  engine::GameObject* window = Create(slot.templateName, slot.holder);
  if (!window) return nullptr;
  init(*window, args...);
  return engine::IsAlive(window) ? window : nullptr;  // an initialiser may have taken it down
}

template <class... A, class Popup, class... P>
requires std::is_invocable_v<void (Popup::*)(P...), Popup&, A...>
void PopupRegistry::Register(const PopupSlot<A...>& slot, engine::TemplateBuilder builder, void (Popup::*init)(P...)) {
  std::string name = slot.templateName;
  Register(slot, std::move(builder), [name, init](engine::GameObject& window, A... args) {
    if (auto* popup = window.GetComponent<Popup>()) {
      (popup->*init)(args...);
      return;
    }
    engine::Log::Error("The template {} has no {} component", name, name);
    engine::Destroy(&window);
  });
}

template <class... A>
void PopupRegistry::Register(const PopupSlot<A...>& slot, engine::TemplateBuilder builder,
                             std::type_identity_t<Init<A...>> init) {
  KeyType key = Key<A...>(slot.templateName);
  inits_[key] = std::move(init);
  if (builder) RegisterTemplate(slot.templateName, std::move(builder));
  AddEntry(key, slot.holder, [slot](PopupManager& manager) { return manager.Open(slot, A{}...); });
}

template <class Popup>
void PopupRegistry::Register(const SelfFilledPopup& slot, engine::TemplateBuilder builder) {
  components_[slot.templateName] = [](engine::GameObject& window) { return window.GetComponent<Popup>() != nullptr; };
  if (builder) RegisterTemplate(slot.templateName, std::move(builder));
  AddEntry(Key<>(slot.templateName), slot.holder, [slot](PopupManager& manager) { return manager.Open(slot); });
}
