#pragma once

namespace engine {
class Button;
class Joystick;
class Transform;
class World;
}  // namespace engine
class UIManager;
class MenuUI;

// The HUD of scene "Main", built under a screen canvas. Objects a player or a
// test finds by name: "HUD" (the root), "Status" (bars "HealthBar", "ManaBar",
// "ExpBar" and "Level"), "MapName", "DungeonTimer", "Purse" ("Gold", "Gem"),
// "Menu" (its buttons "MenuInventory" ... "MenuRestart", and "MenuExpand",
// "MenuClose" beside it), "MissionInfo", "QuestNavigation", "LogContents",
// "QuickSlot" (the bar's place), "ActionButton" (with "Icon"), "Joystick", and
// after the panel holder "Loading".
struct Hud {
  UIManager* manager = nullptr;
  MenuUI* menu = nullptr;
  engine::Button* actionButton = nullptr;
  engine::Joystick* joystick = nullptr;
  engine::Transform* quickSlot = nullptr;  // where the quick-slot bar goes
};

// Builds the HUD under `canvas`, then the holders "PanelHolder" and
// "DialogHolder", the loading overlay, then "PopupHolder" and "ToastHolder",
// so panels cover the HUD and windows cover the panels.
Hud BuildHud(engine::Transform* canvas);

// The log-line template and the two placeholder panels.
void RegisterHudTemplates(engine::World& world);
