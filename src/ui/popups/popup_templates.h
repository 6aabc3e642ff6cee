#pragma once
#include "engine/game_object.h"

// Builders of the four generic windows (registered under Prefabs/UI/Popups/ by
// RegisterUiTemplates). Each fills its parent with a dimmed layer and centres a
// 640x360-friendly window on it.
engine::GameObject* BuildNotificationPopup(engine::Transform* parent);
engine::GameObject* BuildSelectPopup(engine::Transform* parent);
engine::GameObject* BuildNetworkErrorPopup(engine::Transform* parent);
engine::GameObject* BuildDeadPopup(engine::Transform* parent);
