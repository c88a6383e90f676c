// The document's figure access: every read and write of a figure goes
// through these members, which pass the call to the figure store and keep
// the store's per-figure mark, the reference-edit change mark and the empty
// document's operation code in step with it.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "geometry/PlaneMasks.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "text/TextFrameArea.h"
#include "view/errors/LibraryErrors.h"

namespace {

constexpr uint8_t kPendingLinkBit = 0x02;
// This plane and the flag below count together: only a paste frame having both stays unmarked in
// InsertFigureTo.
constexpr int kPasteFramePlaneOfNoMark = 15;
constexpr uint16_t kPasteFrameNoMarkFlag = 0x0100;
constexpr int kFigureEditMarking = 1;
// The record alone, without attached parts: the reads that only look at
// the record's own fields.
constexpr int kPartsPlain = FDM_PART_RECORD;
constexpr int kScratchPages = 1;
constexpr int kScratchBackPages = 0;

// All runs from the first back page to the last page, so the two searches that take a range count
// on back pages having lower indexes than pages.
enum PageRange : int { kRangeAll = 0, kRangePages = 1, kRangeBackPages = 2 };

shared::FigureKind KindOf(const uint8_t* record) {
  return shared::KindOfWord(shared::ReadU16LE(record + figures::kKindWordAt));
}

// The mark is a bit in the record's first word. The store also keeps a mark for each figure, and
// ReadFigureFrom sets this bit from that one.
bool IsMarked(const uint8_t* record) { return shared::ReadU16LE(record) & figures::kFlagStoreMark; }

void SetMarked(uint8_t* record, bool marked) {
  uint16_t word = shared::ReadU16LE(record);
  // Changes only the mark bit; the other bits of the word are written back as read.
  word = marked ? (word | figures::kFlagStoreMark) : (word & ~figures::kFlagStoreMark);
  shared::PutU16LE(record, word);
}

// The byte holding the pending-link flag of a paste or image frame; -1 for
// the other kinds and for a paste frame too short to have its flag word.
int PendingLinkOffset(const uint8_t* record) {
  switch (KindOf(record)) {
    case shared::FigureKind::PasteFrame:
    case shared::FigureKind::OleFrame:
      // The paste frame's length is tested before its flag offset is given out, because a short
      // record ends before that word. The image frame has no such test.
      return figures::PasteFrameReaches(record, figures::kPasteFrameFlagsEnd)
                 ? figures::kPasteFrameFlagsAt
                 : -1;
    case shared::FigureKind::ImageFrame:
      return figures::kImageFlagsAt;
    default:
      return -1;
  }
}

bool HasPendingLink(const uint8_t* record) {
  int at = PendingLinkOffset(record);
  // The sign test must come first, as -1 would read the byte before the record.
  return at >= 0 && (record[at] & kPendingLinkBit);
}

// The stored copy of figure n never keeps the pending-link flag: it is read
// back, cleared and replaced, while the caller's record keeps the flag.
void ClearStoredPendingLink(HFDM store, const FDMPAGESET& set, int page, int n) {
  std::array<uint8_t, CDravDoc::kFigureRecordBytes> copy{};
  // FdmReadFigure and FdmReplaceFigure take only a figure number, so the page has to be selected
  // first.
  if (!FdmSelectPage(store, &set, page)) return;
  if (!FdmReadFigure(store, n, copy.data(), static_cast<int>(copy.size()), kPartsPlain)) return;
  // Relies on the callers having seen HasPendingLink hold for the record just stored; for a kind
  // without the flag the offset would be -1, outside the buffer.
  copy[PendingLinkOffset(copy.data())] &= ~kPendingLinkBit;
  FdmReplaceFigure(store, n, copy.data());
}

}  // namespace

bool CDravDoc::IsSamePageSet(const shared::PageSetRecord& a, const shared::PageSetRecord& b) {
  // Only the blocks bytes decide. The write members use this to tell the document's own pages from
  // another set, whose changes must not touch the document's marks and codes.
  return std::memcmp(a.blocks, b.blocks, sizeof(a.blocks)) == 0;
}

void CDravDoc::StampInputPlane(int inputPlane, uint8_t* record) {
  // Only the low 8 bits are kept. The plane filters in this file accept 1 to 16, so a figure
  // stamped with another value is skipped by them.
  if (record) record[figures::kPlaneAt] = static_cast<uint8_t>(inputPlane);
}

int CDravDoc::AppendFigure(int page, uint8_t* record) {
  return AppendFigureTo(&pageSet_, page, record);
}

// Returns 1 when stored and 0 otherwise. The caller's record is changed on the way: its mark bit
// is cleared, as an appended figure never starts out marked.
int CDravDoc::AppendFigureTo(const shared::PageSetRecord* pageSet, int page, uint8_t* record) {
  if (!pageSet || !record) return 0;
  FDMPAGESET set = ToStorePageSet(*pageSet);
  if (!FdmSelectEditPage(store_, &set, page)) return 0;
  SetMarked(record, false);
  // A frame holding a text too long for a record (a copy of a frame whose
  // text lies in the text block) is stored with its text there again.
  const int count = FdmGetFigureCount(store_, &set, page);
  // Indexes start at 0, so inserting at the count is the same as appending: with 3 figures on the
  // page the new one gets index 3.
  if (textarea::NeedsTextArea(record)
          ? !textarea::InsertFigureKeepingText(store_, &set, page, count, record)
          : !FdmAppendFigure(store_, record)) {
    return 0;
  }
  if (HasPendingLink(record)) {
    // The count is asked again after the write, so count minus 1 is the figure just added.
    ClearStoredPendingLink(store_, set, page, FdmGetFigureCount(store_, &set, page) - 1);
  }
  bool own = IsSamePageSet(*pageSet, pageSet_);
  if (own && page == GetSpecialPageIndex()) MarkReferenceEditChanged();
  // The document's own pages now hold a figure, so a posted empty-document code no longer applies.
  if (own) CancelUpdateCode(kEmptyDocumentCode);
  return 1;
}

int CDravDoc::InsertFigure(int page, int index, uint8_t* record) {
  return InsertFigureTo(&pageSet_, page, index, record);
}

int CDravDoc::InsertFigureTo(const shared::PageSetRecord* pageSet, int page, int index,
                             uint8_t* record) {
  if (!pageSet || !record) return 0;
  FDMPAGESET set = ToStorePageSet(*pageSet);
  SetMarked(record, false);
  // In this mode a figure placed inside or directly behind the leading marked run joins it. With
  // marks yes, yes, no the run is 2, so indexes 0, 1 and 2 are marked and index 3 is not. An empty
  // page gives no mark.
  if (figureEditExecution_ == kFigureEditMarking && page == GetFirstPageIndex() &&
      FdmGetFigureCount(store_, &set, page) > 0 &&
      index <= CountLeadingMarkedFigures(*pageSet, page)) {
    bool unmarkedPasteFrame = KindOf(record) == shared::FigureKind::PasteFrame &&
                              record[figures::kPlaneAt] == kPasteFramePlaneOfNoMark &&
                              (shared::ReadU16LE(record) & kPasteFrameNoMarkFlag);
    if (!unmarkedPasteFrame) SetMarked(record, true);
  }
  // The page is selected both for editing and for reading, since the calls after this name a
  // figure by index alone.
  if (!FdmSelectEditPage(store_, &set, page) || !FdmSelectPage(store_, &set, page)) return 0;
  if (!textarea::InsertFigureKeepingText(store_, &set, page, index, record)) return 0;
  if (HasPendingLink(record)) ClearStoredPendingLink(store_, set, page, index);
  // The bit in the record does not replace the store's own mark, which is what later reads report,
  // so it is set separately. ClearStoredPendingLink selects this same page, so the index still
  // fits.
  if (IsMarked(record)) FdmSetFigureMark(store_, index, 1);
  bool own = IsSamePageSet(*pageSet, pageSet_);
  if (own && page == GetSpecialPageIndex()) MarkReferenceEditChanged();
  if (own) CancelUpdateCode(kEmptyDocumentCode);
  return 1;
}

int CDravDoc::ReplaceFigure(int page, int index, uint8_t* record) {
  return ReplaceFigureIn(&pageSet_, page, index, record);
}

int CDravDoc::ReplaceFigureIn(const shared::PageSetRecord* pageSet, int page, int index,
                              uint8_t* record) {
  if (!pageSet || !record) return 0;
  FDMPAGESET set = ToStorePageSet(*pageSet);
  // Unlike an insert, this applies in every nonzero mode and on whatever page is given. With a
  // leading run of 2, replacing index 0, 1 or 2 marks the figure and index 3 clears the bit. In
  // mode 0 the run is not counted at all.
  SetMarked(record,
            figureEditExecution_ != 0 && index <= CountLeadingMarkedFigures(*pageSet, page));
  if (!FdmSelectEditPage(store_, &set, page) || !FdmSelectPage(store_, &set, page)) return 0;
  if (!FdmReplaceFigure(store_, index, record)) return 0;
  if (IsMarked(record)) FdmSetFigureMark(store_, index, 1);
  // Replacing keeps the number of figures, so the empty-document code needs no change here, unlike
  // after an insert or a delete.
  if (IsSamePageSet(*pageSet, pageSet_) && page == GetSpecialPageIndex()) {
    MarkReferenceEditChanged();
  }
  return 1;
}

int CDravDoc::ReplaceFiguresIn(const shared::PageSetRecord* pageSet, int page,
                               std::span<const FigureWrite> writes) {
  if (!pageSet) return 0;
  // An empty list succeeds without selecting a page or setting the change mark.
  if (writes.empty()) return 1;
  // While figure edits mark the leading figures, each figure's mark is
  // worked out on its own.
  if (figureEditExecution_ != 0) {
    for (const FigureWrite& write : writes) {
      // Stops at the first refusal, a null record included; figures replaced before it stay
      // replaced.
      if (!ReplaceFigureIn(pageSet, page, write.index, write.record)) return 0;
    }
    return 1;
  }
  FDMPAGESET set = ToStorePageSet(*pageSet);
  // One selection serves the whole list, so nothing in the loop may select another page.
  if (!FdmSelectEditPage(store_, &set, page) || !FdmSelectPage(store_, &set, page)) return 0;
  int result = 1;
  bool written = false;
  for (const FigureWrite& write : writes) {
    if (!write.record) {
      result = 0;
      break;
    }
    SetMarked(write.record, false);
    if (!FdmReplaceFigure(store_, write.index, write.record)) {
      result = 0;
      break;
    }
    written = true;
  }
  // The writes before a failure stay: the page has changed all the same.
  if (written && IsSamePageSet(*pageSet, pageSet_) && page == GetSpecialPageIndex()) {
    MarkReferenceEditChanged();
  }
  return result;
}

bool CDravDoc::GetFigurePageSet(FDMPAGESET* out) const {
  if (!out) return false;
  *out = ToStorePageSet(pageSet_);
  return true;
}

int CDravDoc::ReadFigure(int page, int index, uint8_t* buffer, int size, int parts) {
  return ReadFigureFrom(&pageSet_, page, index, buffer, size, parts);
}

int CDravDoc::ReadFigureFrom(const shared::PageSetRecord* pageSet, int page, int index,
                             uint8_t* buffer, int size, int parts, uint32_t* copied) {
  // Set to 0 before the checks, so a failed read never leaves an old length with the caller.
  if (copied) *copied = 0;
  if (!pageSet || !buffer) return 0;
  FDMPAGESET set = ToStorePageSet(*pageSet);
  int mark = 0;
  const int got = FdmReadPageFigure(store_, &set, page, index, buffer, size, parts, &mark);
  if (got <= 0) return 0;
  if (copied) *copied = static_cast<uint32_t>(got);
  // The mark bit in the buffer comes from the store's mark, whatever the stored bytes say; only
  // the value 1 counts as marked.
  SetMarked(buffer, mark == 1);
  return 1;
}

int CDravDoc::DeleteFigure(int page, int index) { return DeleteFigureFrom(&pageSet_, page, index); }

int CDravDoc::DeleteFigureFrom(const shared::PageSetRecord* pageSet, int page, int index) {
  if (!pageSet) return 0;
  FDMPAGESET set = ToStorePageSet(*pageSet);
  if (!FdmSelectEditPage(store_, &set, page)) return 0;
  if (!FdmDeleteFigure(store_, index)) return 0;
  bool own = IsSamePageSet(*pageSet, pageSet_);
  if (own && page == GetSpecialPageIndex()) MarkReferenceEditChanged();
  // Asked after the delete and over the whole page set, so the code is posted only when the
  // document's last figure has gone, not when one page becomes empty.
  if (own && !HasFigures()) PostUpdateCode(kEmptyDocumentCode);
  return 1;
}

// Moves or renews a figure by deleting it and inserting a copy. insertAt is counted after the
// delete: on a page of 4, moving figure 1 to the end takes insertAt 3. A negative value puts it
// back at index.
int CDravDoc::RewriteFigure(const shared::PageSetRecord* pageSet, int page, int index,
                            const uint8_t* record, int insertAt) {
  if (!pageSet || !record) return 0;
  std::vector<uint8_t> held(record, record + figures::RecordByteSize(store_, record));
  const FDMPAGESET set = ToStorePageSet(*pageSet);
  // Runs before the delete, so a refusal returns while the old figure is still on the page.
  if (!textarea::KeepTextInRecord(&set, &held)) return 0;
  // When the document's only figure is rewritten, the delete posts the empty-document code and the
  // insert withdraws it again.
  return DeleteFigureFrom(pageSet, page, index) &&
                 InsertFigureTo(pageSet, page, insertAt < 0 ? index : insertAt, held.data())
             ? 1
             : 0;
}

int CDravDoc::DeleteFigureListFrom(const shared::PageSetRecord* pageSet, int page,
                                   const std::vector<int16_t>& numbers) {
  if (!pageSet) return 0;
  if (numbers.empty()) return 1;
  FDMPAGESET set = ToStorePageSet(*pageSet);
  if (!FdmSelectEditPage(store_, &set, page)) return 0;
  // The store takes 32-bit numbers, so the 16-bit list is widened into a copy first.
  const std::vector<int32_t> list(numbers.begin(), numbers.end());
  if (!FdmDeleteFigureList(store_, static_cast<int>(list.size()), list.data())) return 0;
  bool own = IsSamePageSet(*pageSet, pageSet_);
  if (own && page == GetSpecialPageIndex()) MarkReferenceEditChanged();
  if (own && !HasFigures()) PostUpdateCode(kEmptyDocumentCode);
  return 1;
}

uint16_t CDravDoc::GetFigureCount(int page) {
  FDMPAGESET set = ToStorePageSet(pageSet_);
  int count = FdmGetFigureCount(store_, &set, page);
  // A negative count, the store's failure, becomes 0; cast directly, -1 would read as 65535
  // figures.
  return static_cast<uint16_t>(count < 0 ? 0 : count);
}

bool CDravDoc::HasFigures() {
  FDMPAGESET set = ToStorePageSet(pageSet_);
  return !FdmIsPageEmpty(store_, &set);
}

int CDravDoc::PageSetHasFigures(const shared::PageSetRecord& pageSet) {
  FDMPAGESET set = ToStorePageSet(pageSet);
  int slots = 0, reserved = 0;
  // A failure raises here, because 0 would wrongly say that the set is empty.
  if (!FdmGetPageCount(store_, &set, &slots, &reserved)) RaiseFigureStoreError(store_);
  // The upper bound is included and the scan starts at page 0: with 2 slots it asks pages 0, 1 and
  // 2.
  for (int page = 0; page <= slots; ++page) {
    if (FdmGetFigureCount(store_, &set, page) > 0) return 1;
  }
  return 0;
}

int CDravDoc::CountFiguresInPlanes(int page, uint16_t planeMask) {
  std::array<uint8_t, kPlaneScanBytes> buffer{};
  int figures = GetFigureCount(page);
  int count = 0;
  for (int n = 0; n < figures; ++n) {
    if (!ReadFigure(page, n, buffer.data(), static_cast<int>(buffer.size()), kPartsPlain)) {
      // -1 keeps a failed read apart from a true count of 0, so callers must test for it before
      // using the result.
      return -1;
    }
    int plane = buffer[figures::kPlaneAt];
    // Plane p is bit p - 1 of the mask: 0x0005 counts planes 1 and 3. The range test also keeps
    // the shift valid for a stored plane of 0.
    if (plane >= 1 && plane <= 16 && (planeMask & (1u << (plane - 1)))) ++count;
  }
  return count;
}

int CDravDoc::ReadFigureHeader(int page, int index, uint8_t* header) {
  FDMPAGESET set = ToStorePageSet(pageSet_);
  if (!header || !FdmSelectPage(store_, &set, page)) return 0;
  return FdmReadFigureHeader(store_, index, header);
}

int CDravDoc::FindFirstNonEmptyPage(int range) {
  // Every range value other than kRangePages starts at the back pages, and every value other than
  // kRangeBackPages ends at the last page, so an unknown value searches everything.
  int first = range == kRangePages ? GetFirstPageIndex() : GetFirstBackPageIndex();
  int last = range == kRangeBackPages ? GetLastBackPageIndex() : GetLastPageIndex();
  for (int page = first; page <= last; ++page) {
    if (GetFigureCount(page) != 0) return page;
  }
  return -1;
}

int CDravDoc::FindLastNonEmptyPage(int range) {
  int first = range == kRangePages ? GetFirstPageIndex() : GetFirstBackPageIndex();
  int last = range == kRangeBackPages ? GetLastBackPageIndex() : GetLastPageIndex();
  // The same range as in FindFirstNonEmptyPage, walked downwards; -1 again means that all its
  // pages are empty.
  for (int page = last; page >= first; --page) {
    if (GetFigureCount(page) != 0) return page;
  }
  return -1;
}

int CDravDoc::CountLeadingMarkedFigures(const shared::PageSetRecord& pageSet, int page) {
  FDMPAGESET set = ToStorePageSet(pageSet);
  int figures = FdmGetFigureCount(store_, &set, page);
  // Failures raise instead of returning, as a count of 0 would make the callers mark figures
  // wrongly.
  if (figures < 0 || !FdmSelectPage(store_, &set, page)) RaiseFigureStoreError(store_);
  int count = 0;
  for (; count < figures; ++count) {
    std::array<uint8_t, FDM_FIGURE_INFO_BYTES> info{};
    if (!FdmReadFigureHeader(store_, count, info.data())) RaiseFigureStoreError(store_);
    // The first unmarked figure ends the run, and marked ones behind it do not count: yes, yes,
    // no, yes gives 2.
    if (!(info[5] & FDM_INFO_MARKED)) break;
  }
  return count;
}

// Creates the scratch set on first use and keeps it for later calls. clear matters only from the
// second call on, and only the value 1 empties the pages.
shared::PageSetRecord* CDravDoc::GetScratchPageSet(shared::PageSetRecord* out, int clear) {
  if (!scratchCreated_) {
    CreatePageSet(&scratchPageSet_, kScratchPages, kScratchBackPages);
    scratchCreated_ = true;
  } else if (clear == 1) {
    FDMPAGESET set = ToStorePageSet(scratchPageSet_);
    int slots = 0, reserved = 0;
    if (FdmGetPageCount(store_, &set, &slots, &reserved)) {
      for (int page = 1; page <= slots; ++page) FdmClearPage(store_, &set, page);
    }
  }
  if (out) *out = scratchPageSet_;
  // Returns the caller's own pointer, so a null out gives null back even though the set was
  // created or cleared.
  return out;
}

int CDravDoc::GetRecordBounds(const uint8_t* record, RECT* out, int boundsMode) {
  std::array<uint8_t, FDM_BOUNDS_BYTES> bounds{};
  if (!record || !out || !FdmGetFigureBounds(store_, record, bounds.data(), boundsMode)) return 0;
  // The store delivers the bounds as bytes, so each edge is put together as a little-endian 32-bit
  // value. out is written only after the store has answered.
  out->left = shared::ReadI32LE(bounds.data() + FDM_BOUNDS_LEFT);
  out->top = shared::ReadI32LE(bounds.data() + FDM_BOUNDS_TOP);
  out->right = shared::ReadI32LE(bounds.data() + FDM_BOUNDS_RIGHT);
  out->bottom = shared::ReadI32LE(bounds.data() + FDM_BOUNDS_BOTTOM);
  return 1;
}

int CDravDoc::GetFiguresExtent(int page, uint16_t planeMask, RECT* out, int boundsMode,
                               bool unclipped) {
  if (!out) return 0;
  *out = {};
  // Figures in the margins count: the comparison is with the paper.
  FDMRECT paper{};
  GetPageRect(&paper, kPaperRectMode);
  std::vector<uint8_t> buffer(kCompositeRecordBytes);
  bool taken = false;
  int figures = GetFigureCount(page);
  for (int n = 0; n < figures; ++n) {
    // An unreadable figure ends the scan, and the extent gathered so far is still returned.
    if (!ReadFigure(page, n, buffer.data(), kCompositeRecordBytes, kPartsPlain)) break;
    int plane = buffer[figures::kPlaneAt];
    if (plane < 1 || plane > 16 || !(planeMask & (1u << (plane - 1)))) continue;
    RECT r;
    if (!GetRecordBounds(buffer.data(), &r, boundsMode)) continue;
    if (!unclipped) {
      // The comparisons are strict, so a figure that only touches the paper's edge still counts,
      // with zero width or height after clipping.
      if (r.right < paper.left || r.left > paper.right || r.bottom < paper.top ||
          r.top > paper.bottom) {
        continue;
      }
      // Only the part on the paper counts: a figure from -20 to 50 on paper from 0 to 100 adds 0
      // to 50.
      r = {std::max(r.left, paper.left), std::max(r.top, paper.top), std::min(r.right, paper.right),
           std::min(r.bottom, paper.bottom)};
    }
    *out = taken ? RECT{std::min(out->left, r.left), std::min(out->top, r.top),
                        std::max(out->right, r.right), std::max(out->bottom, r.bottom)}
                 : r;
    // The first figure must replace the zeroed rectangle instead of joining it: a single figure
    // from 10 to 20 would otherwise give 0 to 20.
    taken = true;
  }
  return taken ? 1 : 0;
}
