#include "interaction/SelectionRecordReader.h"

#include <algorithm>
#include <cstring>

#include "bwfdm/FdmStore.h"
#include "figures/FigureRecord.h"
#include "geometry/PlaneMasks.h"
#include "interaction/Selection.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"

namespace {

// Reads a pass makes one by one before it reads the page whole: a pass
// that stops at its first figures pays no copy of the page.
constexpr int kReadsBeforePage = 32;
// The page is read whole only when the selection holds at least this share
// (one in four) of its figures.
constexpr int kPageShare = 4;
// The store's entry layout: u32 record length, the mark byte, three zero
// bytes, the record, zero bytes up to a multiple of 4.
constexpr uint32_t kEntryHeadBytes = 8;
constexpr uint32_t kEntryMarkAt = 4;

}  // namespace

CSelectionRecordReader::CSelectionRecordReader(const CSelection& selection, Reach reach,
                                               int figures)
    : selection_(selection), reach_(reach), figures_(figures) {}

bool CSelectionRecordReader::ReadPage() {
  pageState_ = PageState::kRefused;
  CDravDoc* document = selection_.GetDocument();
  const FDMPAGESET set = ToStorePageSet(selection_.GetPageSet());
  uint32_t bytes = 0;
  int count = 0;
  if (!FdmReadPageEntries(document->GetStore(), &set, selection_.GetPage(), nullptr, 0, &bytes,
                          &count) ||
      count <= 0 || (figures_ >= 0 ? figures_ : selection_.GetCount()) * kPageShare < count) {
    return false;
  }
  // Room the entries are read into, not cleared first.
  page_ = std::make_unique_for_overwrite<uint8_t[]>(bytes);
  if (!FdmReadPageEntries(document->GetStore(), &set, selection_.GetPage(), page_.get(), bytes,
                          &bytes, &count)) {
    page_.reset();
    return false;
  }
  pageBytes_ = bytes;
  entryAt_.resize(static_cast<size_t>(count));
  uint64_t at = 0;
  for (uint32_t& entry : entryAt_) {
    if (at > bytes || bytes - at < kEntryHeadBytes) {
      page_.reset();
      entryAt_.clear();
      return false;
    }
    entry = static_cast<uint32_t>(at);
    const uint32_t length = shared::ReadU32LE(page_.get() + at);
    at += kEntryHeadBytes + ((uint64_t{length} + 3) & ~uint64_t{3});
  }
  pageState_ = PageState::kRead;
  return true;
}

const uint8_t* CSelectionRecordReader::ReadFromPage(int n) {
  if (static_cast<size_t>(n) >= entryAt_.size()) return nullptr;
  const uint8_t* entry = page_.get() + entryAt_[static_cast<size_t>(n)];
  const uint32_t length = shared::ReadU32LE(entry);
  if (length > buffer_.size() ||
      length > pageBytes_ - entryAt_[static_cast<size_t>(n)] - kEntryHeadBytes) {
    return nullptr;
  }
  std::memcpy(buffer_.data(), entry + kEntryHeadBytes, length);
  // The mark travels in the record's first word, as a read of the figure
  // alone gives it.
  uint16_t word = shared::ReadU16LE(buffer_.data());
  word = entry[kEntryMarkAt] == 1 ? (word | figures::kFlagStoreMark)
                                  : (word & ~figures::kFlagStoreMark);
  shared::PutU16LE(buffer_.data(), word);
  used_ = std::min<size_t>(std::max<size_t>(length, sizeof(uint16_t)), buffer_.size());
  return buffer_.data();
}

const uint8_t* CSelectionRecordReader::Read(int n) {
  if (buffer_.empty()) buffer_.assign(CDravDoc::kCompositeRecordBytes, 0);
  std::fill(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(used_), 0);
  CDravDoc* document = selection_.GetDocument();
  if (!document || n < 0) {
    used_ = 0;
    return nullptr;
  }
  if (reach_ == Reach::kPass && pageState_ == PageState::kNotRead &&
      ++reads_ > kReadsBeforePage) {
    ReadPage();
  }
  if (pageState_ == PageState::kRead) {
    if (const uint8_t* record = ReadFromPage(n)) return record;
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
