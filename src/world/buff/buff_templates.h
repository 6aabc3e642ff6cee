#pragma once

namespace engine {
class Transform;
class World;
}  // namespace engine
class BuffManager;

// The buff icon template (BuffManager::kBuffIconTemplate): a 40x36 cell whose
// own image is the blue or red background, with the children "icon" (the
// buff's sprite) and "timeText" (the countdown), and a button on the cell.
void RegisterBuffTemplates(engine::World& world);

// The buff bar: a row "BuffBar" of icons in creation order, centred at the top
// of `hud` under the map's name and the dungeon timer, carrying the BuffManager.
BuffManager* BuildBuffBar(engine::Transform* hud);
