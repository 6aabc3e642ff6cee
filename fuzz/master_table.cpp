// A master table as a person or a damaged disk may leave it, loaded beside the
// other tables of the fixture pack and then put through the content check.
#include "data/content_check.h"
#include "data/tables.h"
#include "fuzz_support.h"

// Byte 0 picks the table (in the data manager's order); the rest is its file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string& dir = fuzz::Scratch("master_table");
  const int wanted = data[0] % static_cast<int>(MasterTableNames().size());
  const std::string path = dir + "/" + MasterTableNames()[static_cast<size_t>(wanted)] + ".json";
  fuzz::Put(path, fuzz::Bytes(data + 1, size - 1));

  auto tables = std::make_unique<MasterTables>(fuzz::FixturePack());
  std::vector<std::string> errors;
  bool loaded = false;
  int index = 0;
#define QM_FUZZ_LOAD(Class, Field) \
  if (index++ == wanted) loaded = LoadTable(path, #Field, tables->Field, errors);
  QM_MASTER_TABLES(QM_FUZZ_LOAD)
#undef QM_FUZZ_LOAD
  if (loaded != errors.empty()) fuzz::Finding("a table load and its report disagree");
  if (loaded) CheckContent(*tables);
  return 0;
}
