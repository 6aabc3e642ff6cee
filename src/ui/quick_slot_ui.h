#pragma once
#include <string>
#include <vector>

#include "data/save_records.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/signal.h"
#include "engine/ui/event_system.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// One slot of the quick-slot bar (and of the copies the bag and magic book
// panels show). It takes the pointer on its own object, beside its button: a
// tap raises OnButtonClick unless a drag happened since the press, and the
// first step of a drag raises OnButtonDragDown or OnButtonDragUp.
class QuickSlotItem : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerClickHandler,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
 public:
  static constexpr const char* kTemplate = "Prefabs/UI/QuickSlotItem";
  static constexpr float kAutoDrop = 15;  // how far the slot part sits lower while auto-use is on

  // Every listener receives the slot's buttonIndex.
  using ButtonEventHandler = engine::Signal<int>;
  using ButtonDragEventHandler = engine::Signal<int>;

  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> count;
  engine::Ref<engine::GameObject> focus;
  engine::Ref<engine::GameObject> slot;
  engine::Ref<engine::GameObject> infinityImage;
  engine::Ref<engine::Button> button;
  ButtonEventHandler OnButtonClick;
  ButtonDragEventHandler OnButtonDragDown;
  ButtonDragEventHandler OnButtonDragUp;
  float currentTime = 0;  // cooldown left in seconds; > 0 cooling down
  engine::Ref<engine::GameObject> coolTimePanel;
  engine::Ref<engine::Text> timeText;
  int buttonIndex = 0;
  engine::WaitForSeconds seconds{0.1};
  bool isDragging = false;

  // quickSlotType: -1 empty, else a QuickSlotType value.
  void InitQuickSlotItem(int quickSlotType, int id, bool isAuto);
  // Starts the cooldown display; a cooldown still running is replaced.
  void Execute(float cooldown);

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

 private:
  engine::Routine CoolTimeRoutine();
  engine::Coroutine coolTime_;
};

// The HUD's quick-slot bar: slot i shows stored entry i of the device save;
// a tap uses it, a swipe down turns auto-use on and a swipe up off, and once
// a second every auto slot is tried. MainScene.quickSlot points at it.
class QuickSlotUI : public engine::Component {
 public:
  static constexpr const char* kTemplate = "Prefabs/UI/QuickSlotUI";
  // Auto potions fire below this share of health (or mana).
  static constexpr float kPotionRatio = 0.8f;
  // Auto buffs and summons renew at this many seconds left or fewer.
  static constexpr float kRenewSeconds = 1.0f;

  std::string quickSlotItem = QuickSlotItem::kTemplate;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Redraws every slot from its stored entry.
  void UpdateUI();
  // Uses slot `index` when CheckAvailable allows it, then starts its cooldown.
  void ClickSlot(int index, bool isAuto);
  bool CheckAvailable(int index, bool isAuto);
  void HandleButtonClick(int index);
  void HandleButtonDragUp(int index);
  void HandleButtonDragDown(int index);

  // The slots of the bar once it is built (empty before).
  const std::vector<engine::Ref<QuickSlotItem>>& slots() const { return slots_; }

 private:
  engine::Routine CreateQuickSlot();
  engine::Routine AutoUseRoutine();
  std::vector<engine::Ref<QuickSlotItem>> slots_;
};

// The stored slots: QuickslotMaxCount of them (a shorter list from an older
// device save is padded with empty entries; entries past the count are
// ignored). Null outside 0..QuickSlotCount()-1 or without a data manager.
int QuickSlotCount();
QuickslotData* QuickSlotEntry(int index);

// The templates: one slot (36x36) and the bar, a row of slots.
engine::GameObject* BuildQuickSlotItem(engine::Transform* parent);
engine::GameObject* BuildQuickSlotUI(engine::Transform* parent);
