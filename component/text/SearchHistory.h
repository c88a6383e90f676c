// The texts searched for last: at most 10 of 1 to 256 UTF-16 units each,
// oldest first, kept in a movable memory block of 257 units an entry (the
// text and its terminating zero).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "bwmisc32/MiscBlock.h"

class SearchHistory {
 public:
  static constexpr size_t kEntries = 10;
  static constexpr size_t kEntryUnits = 257;
  static constexpr size_t kLongestText = kEntryUnits - 1;

  SearchHistory();
  ~SearchHistory();
  SearchHistory(const SearchHistory&) = delete;
  SearchHistory& operator=(const SearchHistory&) = delete;

  // Adds text as the newest entry: an equal entry moves there, and with ten
  // entries the oldest goes first. A text of no units or of more than 256
  // is not added. Answers 1.
  int Add(std::u16string_view text);
  // The entry index places before the newest (0 the newest); empty past the
  // last.
  std::u16string Get(size_t index) const;
  size_t Count() const;

 private:
  std::u16string EntryAt(size_t slot) const;
  void Remove(size_t slot);

  MISCBLOCK block_ = 0;
};
