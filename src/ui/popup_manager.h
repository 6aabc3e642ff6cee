#pragma once
#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <typeindex>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/enums.h"
#include "data/save_records.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

// An action handed to a window (what "yes" does, what the gold button does).
using PopupAction = std::function<void()>;

// How the windows that live in other parts of the game are filled once the
// manager has created them: each window's code registers its initialiser next
// to its template, under the template's name and the initialiser's parameter
// list, in the world that holds the template.
//
//   PopupInitRegistry::Of(world).RegisterMethod("ItemSelectPopup", &ItemSelectPopup::InitItemSelectPopup);
//
// Two lists need more than a method: "InventoryExtendPopup" takes
// (ItemInvenType, PopupAction onGem, PopupAction onGold); its function must call
// InitInventoryExtendPopup(invenType), then add onGem to useGemCallBack and
// onGold to useGoldCallBack. "ItemRewardPopup" takes the initialiser's order
// (itemId, itemEnchant, itemNumber).
class PopupInitRegistry : public engine::EngineSystem {
 public:
  template <class... A>
  using Init = std::function<void(engine::GameObject& popup, A...)>;

  static PopupInitRegistry& Of(engine::World& world) { return world.GetSystem<PopupInitRegistry>(); }

  template <class... A>
  void Register(const std::string& templateName, std::type_identity_t<Init<A...>> init) {
    inits_[Key<A...>(templateName)] = std::move(init);
  }

  // Takes the component named after the template from the new window and calls
  // the method; a window without that component is reported and removed.
  template <class Popup, class... P>
  void RegisterMethod(const std::string& templateName, void (Popup::*init)(P...)) {
    Register<std::decay_t<P>...>(templateName, [templateName, init](engine::GameObject& go, std::decay_t<P>... args) {
      if (auto* popup = go.GetComponent<Popup>()) {
        (popup->*init)(args...);
        return;
      }
      engine::Log::Error("The template {} has no {} component", templateName, templateName);
      engine::Destroy(&go);
    });
  }

  template <class... A>
  const Init<A...>* Find(const std::string& templateName) const {
    auto it = inits_.find(Key<A...>(templateName));
    return it == inits_.end() ? nullptr : std::any_cast<Init<A...>>(&it->second);
  }

 private:
  template <class... A>
  static std::pair<std::string, std::type_index> Key(const std::string& name) {
    return {name, std::type_index(typeid(void (*)(A...)))};
  }
  std::map<std::pair<std::string, std::type_index>, std::any> inits_;
};

// Opens every popup and toast of the game: loads the window's template from
// "Prefabs/UI/Popups/", creates it as the last child of its holder (so it is
// drawn above, and takes the pointer before, every earlier window) and hands
// the arguments to its initialiser. It keeps no list of open windows: each one
// removes itself.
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
  void SelectPopup(PopupMessage message, PopupAction yes);
  void NetworkErrorPopup();
  void DeadPopup();

  void ItemInfoPopup(int itemId, int itemNumber, int itemEnchant);
  void ItemInfoPopup(ItemInvenType invenType, int index);
  void ItemRewardPopup(int itemId, int itemNumber, int itemEnchant);
  void MultiItemRewardPopup(const std::vector<ItemData>& itemDatas);
  void ItemSplitPopup(const ItemData& item);
  void ItemSelectPopup(int itemId);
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

 private:
  enum class Holder { Popup, Toast };
  // Creates the window, or reports why it cannot and gives null.
  engine::GameObject* Open(const std::string& templateName, Holder holder = Holder::Popup);
  bool CanOpen(const std::string& templateName, Holder holder);
  template <class T>
  T* OpenOwn(const std::string& templateName);
  // The registered initialiser, or nullopt (reported) when the window cannot be opened.
  template <class... A>
  std::optional<PopupInitRegistry::Init<A...>> InitFor(const std::string& templateName, Holder holder);
  template <class... A>
  void OpenAndInit(const std::string& templateName, Holder holder, A... args);
};
