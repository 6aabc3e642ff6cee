#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "data/tables.h"

// Every cross-reference, fixed key, constant and enumeration text the game's
// rules rely on, checked on loaded tables. One line per problem, each naming
// table, row and column: "Crafts row 2 column ResultItem: ...".
std::vector<std::string> CheckContent(const MasterTables& tables);

// Loads every table from `dir` and checks it. Writes each problem (or a line
// saying the pack is sound) to `report`. Returns 0 for a sound pack, 1 otherwise.
int RunContentCheck(const std::string& dir, std::ostream& report);
