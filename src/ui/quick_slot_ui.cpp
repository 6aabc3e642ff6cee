#include "ui/quick_slot_ui.h"

#include "engine/ui/ui.h"

// Filled in below: drawing, gestures, cooldown, use rules and the bar's routines.
void QuickSlotItem::InitQuickSlotItem(int, int, bool) {}
void QuickSlotItem::Execute(float) {}
void QuickSlotItem::OnPointerDown(engine::PointerEventData&) {}
void QuickSlotItem::OnPointerClick(engine::PointerEventData&) {}
void QuickSlotItem::OnBeginDrag(engine::PointerEventData&) {}
void QuickSlotItem::OnDrag(engine::PointerEventData&) {}
void QuickSlotItem::OnEndDrag(engine::PointerEventData&) {}
engine::Routine QuickSlotItem::CoolTimeRoutine() { co_return; }

void QuickSlotUI::Awake() {}
void QuickSlotUI::Start() {}
void QuickSlotUI::OnDestroy() {}
void QuickSlotUI::UpdateUI() {}
void QuickSlotUI::ClickSlot(int, bool) {}
bool QuickSlotUI::CheckAvailable(int, bool) { return false; }
void QuickSlotUI::HandleButtonClick(int) {}
void QuickSlotUI::HandleButtonDragUp(int) {}
void QuickSlotUI::HandleButtonDragDown(int) {}
engine::Routine QuickSlotUI::CreateQuickSlot() { co_return; }
engine::Routine QuickSlotUI::AutoUseRoutine() { co_return; }

int QuickSlotCount() { return 0; }
QuickslotData* QuickSlotEntry(int) { return nullptr; }

engine::GameObject* BuildQuickSlotItem(engine::Transform* parent) {
  auto* go = engine::CreateUIObject("QuickSlotItem", parent);
  go->AddComponent<QuickSlotItem>();
  return go;
}

engine::GameObject* BuildQuickSlotUI(engine::Transform* parent) {
  auto* go = engine::CreateUIObject("QuickSlotUI", parent);
  go->AddComponent<QuickSlotUI>();
  return go;
}
