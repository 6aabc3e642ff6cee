#pragma once
#include <string>
#include <vector>

namespace engine {
class World;
}
class DatabaseManager;

// Until companions can be chosen in the game, a save that has one: the
// companion `stringId` (a Friends StringId) owned and wearing `gear` (Items
// StringIds, each in its own slot), chosen in "SelectFriend" and
// "CurrentFriend", and a "Friend" buff in the device save that the next map
// build restores, which summons it. Writes both saves and the settings.
void ApplyCompanionFixture(DatabaseManager& db, const std::string& stringId, const std::vector<std::string>& gear);

// "DevCompanionTown": the squire summoned beside the hero in the town, with
// the town and companion buffs on the buff bar. "DevCompanionField": the scout
// with a bow on Meadow1 beside a hero too loaded to strike, shooting at a
// training target well above its level, so that "Miss" shows often. Both start
// like the game on a fresh save of their own, kept in the folder
// "DevCompanion" inside the data folder, never in the player's.
void RegisterDevCompanionScenes(engine::World& world);
