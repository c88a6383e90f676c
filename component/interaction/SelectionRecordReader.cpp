#include "interaction/SelectionRecordReader.h"

#include <algorithm>

#include "interaction/Selection.h"
#include "shell/DravDoc.h"

CSelectionRecordReader::CSelectionRecordReader(const CSelection& selection)
    : selection_(selection) {}

const uint8_t* CSelectionRecordReader::Read(int n) {
  if (buffer_.empty()) buffer_.assign(CDravDoc::kCompositeRecordBytes, 0);
  std::fill(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(used_), 0);
  CDravDoc* document = selection_.GetDocument();
  if (!document || n < 0) {
    used_ = 0;
    return nullptr;
  }
  // A failed read may still have written into the buffer.
  used_ = buffer_.size();
  uint32_t copied = 0;
  if (!document->ReadFigureFrom(&selection_.GetPageSet(), selection_.GetPage(), n, buffer_.data(),
                                static_cast<int>(buffer_.size()), FDM_PART_WHOLE, &copied)) {
    return nullptr;
  }
  // What the store copied, which in a damaged entry may be more than the
  // record's own length field names, and the first word, which takes the
  // store's mark even in a record shorter than it.
  used_ = std::min<size_t>(std::max<size_t>(copied, sizeof(uint16_t)), buffer_.size());
  return buffer_.data();
}
