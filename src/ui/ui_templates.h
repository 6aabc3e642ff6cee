#pragma once

namespace engine {
class World;
}  // namespace engine

// Registers the windows of this folder with the world's popup registry (their
// templates go under "Prefabs/UI/Popups/<Name>"): NotificationPopup,
// SelectPopup, NetworkErrorPopup, DeadPopup, ToastQuestAccept; and the HUD's
// log line and placeholder panels (hud.h).
void RegisterUiTemplates(engine::World& world);
