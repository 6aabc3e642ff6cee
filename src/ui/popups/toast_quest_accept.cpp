/*
 * Shows a short-lived toast in a stack under a shared parent. The builder makes the frame, the
 * fixed header and an empty message label; the init call then sets the label's key and starts the
 * lifetime. From there each late update works the position out again from the sibling order, so no
 * toast stores its place and the later ones move up when one goes.
 */
#include "ui/popups/toast_quest_accept.h"

#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "ui/popup_manager.h"
#include "ui/widgets/placement.h"
#include "ui/widgets/window_frame.h"

using engine::RectOf;

namespace {

constexpr const char* kHudSheet = "Sprites/UI/Hud";
constexpr engine::Vec2 kSize{260, 42};

}  // namespace

void ToastQuestAccept::InitToastQuestAccept(const std::string& questName) {
  widgets::SetLabelKey(messageText.get(), questName);
  // The 1.5 s run from this call, not from the build.
  engine::Destroy(gameObject(), kLifetime);
  // Placed at once, so the toast does not sit in the top place over an older one until the next
  // late update.
  LateUpdate();
}

void ToastQuestAccept::LateUpdate() {
  // Its place in the stack: the live toasts of this kind before it under the holder.
  engine::Transform* parent = transform()->parent();
  int index = 0;
  if (parent)
    for (engine::Transform* sibling : parent->children()) {
      if (sibling == transform()) break;
      // A toast already destroyed but still listed among the children gives up its place.
      if (engine::IsAlive(sibling->gameObject()) && sibling->gameObject()->GetComponent<ToastQuestAccept>()) ++index;
    }
  // With two live toasts before it, index is 2 and y is -64 - 2 * 46 = -156.
  RectOf(this)->anchoredPosition = {0, -kTop - index * kSpacing};
}

engine::GameObject* BuildToastQuestAccept(engine::Transform* parent) {
  engine::GameObject* root = engine::CreateUIObject("ToastQuestAccept", parent);
  RectOf(root)->Place({0.5f, 1}, {0, -ToastQuestAccept::kTop}, kSize);
  auto* frame = root->AddComponent<engine::Image>();
  frame->sprite = engine::Sprites::Find(kHudSheet, "TrackerFrame");
  frame->raycastTarget = false;  // a toast never takes a tap meant for the game
  if (frame->sprite)
    frame->type = engine::Image::Type::Sliced;
  else
    frame->color = {0.1f, 0.12f, 0.2f, 0.85f};
  auto* toast = root->AddComponent<ToastQuestAccept>();

  widgets::PlacedLabel(root->transform(), "Header", "QuestAccepted", {{0.5f, 1}, {0, -4}, {kSize.x - 16, 16}},
                       engine::TextAnchor::MiddleCenter, 16, {1, 0.86f, 0.45f, 1});
  engine::Text* message = widgets::PlacedLabel(
      root->transform(), "MessageText", "", {{0.5f, 0}, {0, 4}, {kSize.x - 16, 16}}, engine::TextAnchor::MiddleCenter);
  message->wrap = false;
  toast->messageText = message;
  return root;
}

void RegisterToastQuestAccept(engine::World& world) {
  PopupRegistry::Of(world).Register(popup_slots::QuestAcceptToast, BuildToastQuestAccept,
                                    &ToastQuestAccept::InitToastQuestAccept);
}
