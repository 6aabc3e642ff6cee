#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/random.h"
#include "items/item_manager.h"

// The fusion shared by the three collections (shapes, companions, magics): a
// number of spare copies of one entry become one book of the entry's tier, or
// of the next tier on a one-in-ten draw.

template <class Record>
Record* FindCollectionRecord(std::vector<Record>& records, int id) {
  for (auto& r : records)
    if (r.Id == id) return &r;
  return nullptr;
}

// What a fusion drew, for the caller's log line (written before the book is added).
struct FusionOutcome {
  bool success = false;  // the next tier was drawn
  std::string_view entryTier;
  std::string_view bookTier;
  int bookId = -1;
};

// The Id of the book gained, or -1 with nothing changed and nothing drawn
// when the entry is not owned, has too few spare copies, the count is below 1
// or the entry has no row; -1 with nothing changed when no book of the drawn
// tier exists. The book goes to the bag and the main save is written at once.
template <class Row, class Record>
int FuseCollection(DatabaseManager& db, const std::vector<Row>& rows, std::vector<Record>& records, int id,
                   ConstantName countName, std::string_view bookType,
                   const std::function<void(const FusionOutcome&)>& logOutcome) {
  const Row* row = FindById(rows, id);
  Record* record = FindCollectionRecord(records, id);
  const int count = db.GetConstant(countName);
  if (!record || record->Number < count) return -1;
  if (count < 1) {
    // Without a cost every fusion would hand out a free book.
    engine::Log::Error("{} is {}: fusion refused", EnumName(countName), count);
    return -1;
  }
  if (!row) {
    engine::Log::Error("Fusion of {}: no table row with that Id", id);
    return -1;
  }
  const auto rowTier = ParseEnum<Tier>(row->Tier);
  if (!rowTier) {
    engine::Log::Error("Fusion of {}: tier \"{}\" is no tier", id, row->Tier);
    return -1;
  }

  const bool success = engine::Random::Range(0, 100) < 10;
  const int bookTierValue = static_cast<int>(*rowTier) + (success ? 1 : 0);
  const std::string_view bookTier = EnumName(static_cast<Tier>(bookTierValue));  // "" past the top tier
  std::vector<const ItemEntity*> books;
  if (!bookTier.empty())
    books = FindAll(db.Items.Entities, [&](const ItemEntity& i) { return i.Tier == bookTier && i.Type == bookType; });
  if (books.empty()) return -1;

  record->Number -= count;
  const int bookId = books[engine::Random::Range(0, static_cast<int>(books.size()))]->Id;
  if (logOutcome) logOutcome(FusionOutcome{success, row->Tier, bookTier, bookId});
  // This write also stores the reduced count.
  ItemManager::Instance()->AddItem(bookId, 1, 0, -1, 0, -1, 0, ItemInvenType::Inventory, false);
  return bookId;
}
