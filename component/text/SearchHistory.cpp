/*
 * Keeps each text in a fixed-size slot of one memory block; adding removes an equal or the oldest
 * slot and then inserts at the end, so slot order is age order and Get counts back from the last
 * slot.
 */
#include "text/SearchHistory.h"

#include <array>

namespace {

constexpr uint32_t kEntryBytes = SearchHistory::kEntryUnits * sizeof(char16_t);

}  // namespace

SearchHistory::SearchHistory() : block_(MiscBlockCreate(0, kEntryBytes)) {}

SearchHistory::~SearchHistory() {
  if (block_) MiscBlockFree(block_);
}

size_t SearchHistory::Count() const { return block_ ? MiscBlockSize(block_) : 0; }

std::u16string SearchHistory::EntryAt(size_t slot) const {
  std::array<char16_t, kEntryUnits> units{};
  if (MiscBlockRead(block_, static_cast<uint32_t>(slot), 1, units.data()) != 1) return {};
  return std::u16string(units.data());
}

void SearchHistory::Remove(size_t slot) { MiscBlockDelete(block_, static_cast<uint32_t>(slot), 1); }

int SearchHistory::Add(std::u16string_view text) {
  if (!block_ || text.empty() || text.size() > kLongestText) return 1;
  for (size_t slot = 0; slot < Count(); ++slot) {
    if (EntryAt(slot) == text) {
      // Removing shifts the later slots, so the search stops here; since equal texts are not kept
      // twice, one match is enough.
      Remove(slot);
      break;
    }
  }
  // Tested after an equal entry is gone: repeating one of ten texts leaves nine, and the oldest
  // survives.
  if (Count() >= kEntries) Remove(0);
  std::array<char16_t, kEntryUnits> units{};
  text.copy(units.data(), text.size());
  MiscBlockInsert(block_, static_cast<uint32_t>(Count()), 1, units.data());
  return 1;
}

std::u16string SearchHistory::Get(size_t index) const {
  const size_t count = Count();
  if (index >= count) return {};
  return EntryAt(count - 1 - index);
}
