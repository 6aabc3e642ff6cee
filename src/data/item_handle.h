#pragma once
#include <atomic>
#include <cstdint>

// Names one bag, warehouse or companion-gear entry for the rest of the run,
// whatever is added to or taken from the list around it. It lives only in
// memory and is never written to a save: the entries of a loaded save get new
// ones. Panels, popups and marks keep handles, not positions or pointers, and
// resolve them when the action runs; a handle whose entry is gone resolves to
// nothing.
struct ItemHandle {
  std::uint64_t key = 0;  // 0: no entry

  explicit operator bool() const { return key != 0; }
  bool operator==(const ItemHandle&) const = default;
};

// The identity an entry carries. A copy is a new entry with an identity of its
// own; a move (a list growing or closing a gap) keeps it, and leaves the
// moved-from object with none.
class ItemEntryIdentity {
 public:
  ItemEntryIdentity() noexcept : key_(Next()) {}
  ItemEntryIdentity(const ItemEntryIdentity&) noexcept : key_(Next()) {}
  ItemEntryIdentity(ItemEntryIdentity&& other) noexcept : key_(other.key_) { other.key_ = 0; }
  ItemEntryIdentity& operator=(const ItemEntryIdentity& other) noexcept {
    if (this != &other) key_ = Next();
    return *this;
  }
  ItemEntryIdentity& operator=(ItemEntryIdentity&& other) noexcept {
    if (this != &other) {
      key_ = other.key_;
      other.key_ = 0;
    }
    return *this;
  }

  ItemHandle handle() const { return ItemHandle{key_}; }

 private:
  static std::uint64_t Next() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  std::uint64_t key_;
};
