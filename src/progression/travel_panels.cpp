/*
 * Ties template names to the functions that build the mission board, the teleport panel and their
 * rows and slots, so the world can create them by name later.
 */
#include "progression/travel_panels.h"

#include <string>

#include "engine/world.h"
#include "progression/mission_ui.h"
#include "progression/teleport_ui.h"
#include "ui/hud/ui_manager.h"

void RegisterTravelPanels(engine::World& world) {
  // OpenPanel in UIManager looks under this folder; rows and slots register without it.
  const std::string panels = UIManager::kPanelFolder;
  world.RegisterTemplate(panels + MissionUI::kTemplateName, BuildMissionUI);
  world.RegisterTemplate(MissionListItem::kTemplate, BuildMissionListItem);
  world.RegisterTemplate(panels + TeleportUI::kTemplateName, BuildTeleportUI);
  world.RegisterTemplate(MapListItem::kTemplate, BuildMapListItem);
  world.RegisterTemplate(StageSlotItem::kTemplate, BuildStageSlotItem);
  world.RegisterTemplate(DungeonSlotItem::kTemplate, BuildDungeonSlotItem);
  world.RegisterTemplate(WholeFieldSlotItem::kTemplate, BuildWholeFieldSlotItem);
}
