/*
 * Gathers changed records back to back in one byte buffer and hands them to the document in a
 * single replace.
 */
#include "edit/PendingWrites.h"

#include "shell/DravDoc.h"

namespace command_records {

PendingWrites::PendingWrites(CDravDoc* document, const shared::PageSetRecord& pageSet, int page)
    : document_(document), pageSet_(pageSet), page_(page) {}

void PendingWrites::Add(int number, const uint8_t* record, size_t size) {
  // Stored as an offset because bytes_ may move as it grows: records of 40 and 60 bytes start at 0
  // and 40.
  waiting_.emplace_back(number, bytes_.size());
  bytes_.insert(bytes_.end(), record, record + size);
}

bool PendingWrites::Flush() {
  if (waiting_.empty()) return true;
  std::vector<CDravDoc::FigureWrite> writes;
  writes.reserve(waiting_.size());
  // Pointers into bytes_ are formed only now that it has stopped growing, and it must stay filled
  // until the replace returns.
  for (const auto& [number, offset] : waiting_) {
    writes.push_back(CDravDoc::FigureWrite{number, bytes_.data() + offset});
  }
  const bool written = document_->ReplaceFiguresIn(&pageSet_, page_, writes) == 1;
  waiting_.clear();
  bytes_.clear();
  return written;
}

}  // namespace command_records
