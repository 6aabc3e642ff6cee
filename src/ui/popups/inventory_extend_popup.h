#pragma once
#include <functional>

#include "data/enums.h"
#include "engine/signal.h"
#include "ui/popup_window.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// The offer of more bag or warehouse entries, for gold or for gems. Each
// payment button is enabled only while the balance covers its price; a
// payment runs the opener's listeners and closes the offer.
class InventoryExtendPopup : public PopupWindow {
 public:
  using SelectCallBack = std::function<void()>;

  engine::Ref<engine::Button> useGoldbutton;
  engine::Ref<engine::Button> useGembutton;
  engine::Ref<engine::Text> titleText;        // localized: <invenType>_Extend
  engine::Ref<engine::Text> descriptionText;  // localized: Try_<invenType>_Extend
  engine::Ref<engine::Text> currentSlotCountText;
  engine::Ref<engine::Text> ExtendedSlotCountText;
  engine::Ref<engine::Text> goldCost;
  engine::Ref<engine::Text> gemCost;

  void InitInventoryExtendPopup(ItemInvenType invenType);
  void AddUseGoldListener(SelectCallBack listener);
  void AddUseGemListener(SelectCallBack listener);
  // Nothing when no listener was added.
  void OnUseGold();
  void OnUseGem();
  void ClickClose() { Close(); }

 private:
  engine::Signal<> useGoldCallBack;
  engine::Signal<> useGemCallBack;
};

engine::GameObject* BuildInventoryExtendPopup(engine::Transform* parent);
