#pragma once
#include <functional>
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

// What a summoned companion reads of its Friends row: a Characters row of its
// attack type and its magic (Magic0). Part of CheckContent.
std::vector<std::string> CheckCompanionContent(const MasterTables& tables);

// The texts the tables need, checked against a string pack folder (locales.json
// and tables/<Table>.json): every name key of items, monsters, maps, quests,
// magics and companions, and every key in every locale. One line per problem,
// naming the table, key and locale.
std::vector<std::string> CheckTexts(const MasterTables& tables, const std::string& stringsDir);

// Whether string table `table` has a text for `key`.
using HasText = std::function<bool(const std::string& table, const std::string& key)>;
// The texts of the bag screens (item kinds, descriptions, rune-word effects,
// captions), part of CheckTexts.
void CheckItemScreenTexts(const MasterTables& tables, const HasText& has, std::vector<std::string>& problems);

// Every sprite path that a table row names, checked against an assets folder
// (item, magic and buff icons, shop pictures, shape-change and companion
// pictures), and the icons the rules load by a fixed path. One line per path
// that does not load, naming table, row and column.
std::vector<std::string> CheckSprites(const MasterTables& tables, const std::string& assetsDir);

// The monsters' and dungeons' own rules (part of CheckContent): rig layouts,
// field maps that can draw the monsters they hold, three maps and a filled
// pool per dungeon, and its rewards.
std::vector<std::string> CheckMonsterContent(const MasterTables& tables);
// Every monster row's body sheet, from which its look template is made (part of CheckSprites).
namespace engine {
class SpritePathCheck;
}
std::vector<std::string> CheckMonsterSprites(const MasterTables& tables, engine::SpritePathCheck& sprites);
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
