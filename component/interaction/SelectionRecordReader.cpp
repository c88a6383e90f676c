#include "interaction/SelectionRecordReader.h"

#include <algorithm>

#include "figures/FigureRecord.h"
#include "interaction/Selection.h"
#include "shell/DravDoc.h"

CSelectionRecordReader::CSelectionRecordReader(const CSelection& selection)
    : selection_(selection), buffer_(CDravDoc::kCompositeRecordBytes, 0) {}

const uint8_t* CSelectionRecordReader::Read(int n) {
  std::fill(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(used_), 0);
  CDravDoc* document = selection_.GetDocument();
  if (!document || n < 0) {
    used_ = 0;
    return nullptr;
  }
  // Whatever happens, the store wrote at most the whole buffer.
  used_ = buffer_.size();
  if (!document->ReadFigureFrom(&selection_.GetPageSet(), selection_.GetPage(), n, buffer_.data(),
                                static_cast<int>(buffer_.size()), FDM_PART_WHOLE)) {
    return nullptr;
  }
  const uint32_t size = figures::RecordByteSize(document->GetStore(), buffer_.data());
  if (size > 0 && size <= buffer_.size()) used_ = size;
  return buffer_.data();
}
