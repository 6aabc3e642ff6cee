#pragma once

namespace engine {
class World;
class Transform;
}  // namespace engine

// Registers the window templates of this folder under "Prefabs/UI/Popups/<Name>":
// NotificationPopup, SelectPopup, NetworkErrorPopup, DeadPopup.
void RegisterUiTemplates(engine::World& world);

// Development scenes: "DevPopups" opens each generic window from a toolbar
// (needs RegisterUiTemplates).
void RegisterUiDevScenes(engine::World& world);

// The two objects every scene that opens windows holds, stretched over a
// screen canvas (or a full-screen object on one): "PopupHolder", then
// "ToastHolder" so toasts are drawn over popups.
void CreatePopupHolders(engine::Transform* canvas);
