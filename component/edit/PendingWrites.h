// Changed records that keep their length, waiting to be written to their
// page together: the store chooses the page once for them all. Whatever
// reads the page again, or writes a record of another length, writes the
// waiting ones first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "shared/PageSetRecord.h"

class CDravDoc;

namespace command_records {

class PendingWrites {
 public:
  PendingWrites(CDravDoc* document, const shared::PageSetRecord& pageSet, int page);
  PendingWrites(const PendingWrites&) = delete;
  PendingWrites& operator=(const PendingWrites&) = delete;

  // Figure number's new record of size bytes waits (copied).
  void Add(int number, const uint8_t* record, size_t size);
  // The waiting records written in one replace; true also when none
  // waits. None waits afterwards, written or not.
  bool Flush();

 private:
  CDravDoc* document_;
  shared::PageSetRecord pageSet_;
  int page_;
  std::vector<uint8_t> bytes_;
  // Each waiting figure's number and where its record starts in bytes_.
  std::vector<std::pair<int, size_t>> waiting_;
};

}  // namespace command_records
