#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "data/tables.h"

namespace platform::l10n {
class StringTable;
}  // namespace platform::l10n

// Every cross-reference, fixed key, constant and enumeration text the game's
// rules rely on, checked on loaded tables. One line per problem, each naming
// table, row and column: "Crafts row 2 column ResultItem: ...".
std::vector<std::string> CheckContent(const MasterTables& tables);

// The part of CheckContent that the mission board and the teleport panel
// need: MissionRefreshTime within a day, every area the portal serves within
// the panel's slots, a whole-field area's boss and first monster.
std::vector<std::string> CheckTravelContent(const MasterTables& tables);

// The magic parameter tables: the times that run a routine or a countdown are
// above 0 (a buff's negative duration means permanent), and no "Buff" magic is
// a shape or companion buff. Part of CheckContent.
std::vector<std::string> CheckMagicContent(const MasterTables& tables);

// The texts the tables need, checked against a string pack folder (locales.json
// and tables/<Table>.json): every name key of items, monsters, maps, quests,
// magics and companions, and every key in every locale. One line per problem,
// naming the table, key and locale.
std::vector<std::string> CheckTexts(const MasterTables& tables, const std::string& stringsDir);

// Every sprite path that a table row names, checked against an assets folder
// (item, magic and buff icons, shop pictures, shape-change and companion
// pictures), and the icons the rules load by a fixed path. One line per path
// that does not load, naming table, row and column.
std::vector<std::string> CheckSprites(const MasterTables& tables, const std::string& assetsDir);

// The story's own rules: every Dialog quest is completed by some "Dialog"
// trigger action aimed at its target; no quest is of a type nothing completes;
// no counting quest has a goal of 0; a "Dialog" action names its dialog.
std::vector<std::string> CheckStory(const MasterTables& tables);
// The story's texts in the general string table: every dialog key, the
// "_Completable" text of each quest that changes its description, the
// quest-accepted header, each townsperson's name. (Called by CheckTexts.)
std::vector<std::string> CheckStoryTexts(const MasterTables& tables, const platform::l10n::StringTable& texts);

// Loads every table from `dir` and checks it; when a "strings" folder stands
// beside `dir` (as assets/strings beside assets/tables), its texts too, and
// with a "Sprites" folder beside it, its sprite paths. Writes each problem (or a line
// saying the pack is sound) to `report`. Returns 0 for a sound pack, 1 otherwise.
int RunContentCheck(const std::string& dir, std::ostream& report);
