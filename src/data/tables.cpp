/*
 * Fills the master tables from JSON text and checks each cell against the C++ type of its column.
 * LoadRows does the work: it reads and parses the file, pairs cells with members through
 * Row::VisitFields and ReadCell, and moves the rows into the table only if it added no error. The
 * LoadTable overloads generated from QM_MASTER_TABLES are thin wrappers around it, which keeps the
 * template and the JSON library out of the header. Problems go to a list owned by the caller,
 * which may already hold messages from other tables.
 */
#include "data/tables.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <set>

#include "platform/files.h"

namespace {

using nlohmann::json;

std::string KindOf(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a bool";
    case json::value_t::string: return "a string";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return "a value";
  }
}

// Reads one cell; on a mismatch returns what was expected.
template <class T>
std::optional<std::string> ReadCell(const json& v, T& out) {
  if constexpr (std::is_same_v<T, std::string>) {
    if (!v.is_string()) return "expected a string";
    out = v.get<std::string>();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!v.is_boolean()) return "expected true or false";
    out = v.get<bool>();
  } else if constexpr (std::is_same_v<T, int>) {
    // The parser keeps non-negative integers as unsigned and negative ones as signed, so each is
    // compared in its own type: 2147483648 is refused, -2147483648 passes. A value written 5.0 is
    // a float to the parser and is refused here.
    if (!v.is_number_integer()) return "expected an integer";
    if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                               : (v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                  v.get<std::int64_t>() > std::numeric_limits<int>::max()))
      return "integer out of range";
    out = v.get<int>();
  } else if constexpr (std::is_same_v<T, float>) {
    if (!v.is_number()) return "expected a number";
    const double d = v.get<double>();
    // The negated <= also refuses NaN, which fails every comparison. The test has to precede the
    // cast: 1e39 fits a double but not a float.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return "number out of range";
    out = static_cast<float>(d);
  } else {
    static_assert(sizeof(T) == 0, "unsupported column type");
  }
  return std::nullopt;
}

template <class Table>
bool LoadRows(const std::string& path, const char* tableName, Table& table, std::vector<std::string>& errors) {
  using Row = typename Table::Row;
  // Cleared first, so that an early return leaves no rows from a previous load.
  table.Entities.clear();
  // Success is judged by growth of the shared list: entering with 3 messages and leaving with 3
  // means this table loaded.
  const size_t errorsBefore = errors.size();
  auto fail = [&](const std::string& what) { errors.push_back(std::string(tableName) + ": " + what); };

  auto& files = platform::Files::Current();
  if (!files.Exists(path)) {
    fail("file " + path + " is missing");
    return false;
  }
  std::string readError;
  auto text = files.ReadAllText(path, &readError);
  if (!text) {
    fail(readError);
    return false;
  }
  json doc;
  try {
    doc = json::parse(*text);
  } catch (const json::exception& e) {  // bad syntax, or a number no double can hold
    fail("file " + path + " is not valid JSON: " + e.what());
    return false;
  }
  // The order matters: indexing an array with a string key throws, and this line is outside the
  // try block.
  if (!doc.is_object() || !doc.contains("Entities") || !doc["Entities"].is_array()) {
    fail("file " + path + " has no \"Entities\" list");
    return false;
  }

  std::vector<Row> rows;
  const auto& entities = doc["Entities"];
  rows.reserve(entities.size());
  for (size_t index = 0; index < entities.size(); ++index) {
    const json& cells = entities[index];
    const std::string where = std::string(tableName) + " row " + std::to_string(index);
    if (!cells.is_object()) {
      errors.push_back(where + ": expected an object of columns, found " + KindOf(cells));
      continue;
    }
    Row row;
    // Collects the declared column names during the visit, so that the loop after it can report
    // leftover keys such as a misspelt column.
    std::set<std::string, std::less<>> known;
    Row::VisitFields(row, [&](const char* column, auto& field) {
      known.insert(column);
      auto it = cells.find(column);
      if (it == cells.end()) {
        errors.push_back(where + " column " + column + ": missing");
        return;
      }
      if (auto problem = ReadCell(*it, field))
        errors.push_back(where + " column " + column + ": " + *problem + ", found " + KindOf(*it));
    });
    for (auto it = cells.begin(); it != cells.end(); ++it)
      if (!known.contains(it.key())) errors.push_back(where + " column " + it.key() + ": unknown column");
    // A row with bad cells is still added, with defaults where reading failed; the error count
    // below discards the whole batch.
    rows.push_back(std::move(row));
  }
  if (errors.size() != errorsBefore) return false;
  table.Entities = std::move(rows);
  return true;
}

}  // namespace

std::optional<int> FindConstant(const GameConstant& table, ConstantName name) {
  const auto wanted = EnumName(name);
  for (const auto& row : table.Entities)
    if (row.Name == wanted) return row.Value;
  return std::nullopt;
}

#define QM_DEFINE_TABLE_LOAD(Class, Field)                                                                      \
  bool LoadTable(const std::string& path, const char* tableName, Class& table, std::vector<std::string>& errors) { \
    return LoadRows(path, tableName, table, errors);                                                            \
  }
QM_MASTER_TABLES(QM_DEFINE_TABLE_LOAD)
#undef QM_DEFINE_TABLE_LOAD

const std::vector<std::string>& MasterTableNames() {
  static const std::vector<std::string> names = {
#define QM_TABLE_NAME(Class, Field) #Field,
      QM_MASTER_TABLES(QM_TABLE_NAME)
#undef QM_TABLE_NAME
  };
  return names;
}
