#include "files/PageTransfer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "bwoleutl/OleUtlItemCalls.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "figures/FrameItem.h"
#include "figures/FrameRecord.h"
#include "figures/ReferenceRecord.h"
#include "files/DocumentFileContext.h"
#include "files/DocumentFileState.h"
#include "files/DravDocFile.h"
#include "files/FigureEditRecord.h"
#include "geometry/PlaneMasks.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "interaction/items/SelectionItem.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shell/DocumentState.h"
#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "shell/OleItems.h"
#include "shell/services/DocumentError.h"
#include "text/TextFrameArea.h"
#include "view/EditPane.h"
#include "view/PagePlaneSettings.h"
#include "view/errors/LibraryErrors.h"

namespace {

constexpr int kSlotsPastNormal = 108;    // one past the last normal page
constexpr int kSlotsPastBackground = 9;  // one past the last background page
constexpr LONG kAnswerCancel = 4;
constexpr LONG kAnswerNone = -1;
constexpr LONG kAnswerOk = 1;

bool IsBackground(int page) { return page >= 1 && page <= page_transfer::kBackgroundPages; }

int FigureCount(HFDM store, const FDMPAGESET& set, int slot) {
  return FdmGetFigureCount(store, &set, slot);
}

}  // namespace

UsedPages CountUsedPages(const DocumentFileContext& context, const shared::PageSetRecord& set) {
  HFDM store = context.document->FigureStore();
  const FDMPAGESET pages = ToStorePageSet(set);
  UsedPages used;
  for (int page = 1; page <= page_transfer::kLastSlot; ++page) {
    if (FigureCount(store, pages, page) <= 0) continue;
    if (IsBackground(page)) {
      used.background = page;
    } else {
      used.normal = page - page_transfer::kBackgroundPages;
    }
  }
  return used;
}

int CountAndRange(DocumentFileContext& context, const shared::PageSetRecord& loaded) {
  const UsedPages used = CountUsedPages(context, loaded);
  context.options->pageCount = used.normal;
  context.options->backgroundPageCount = used.background;
  DeriveRanges(context);
  return 1;
}

void DeriveRanges(DocumentFileContext& context) {
  DocumentTransferOptions& o = *context.options;
  if (o.pageSet) {
    const UsedPages target = CountUsedPages(context, *o.pageSet);
    o.usedPageCount = target.normal;
    o.usedBackgroundPageCount = target.background;
  }
  switch (o.transferKind) {
    case transfer_kind::kWholeDocument:
      context.document->SetPageCounts(page_transfer::kNormalPages, page_transfer::kBackgroundPages);
      o.firstPage = 1;
      o.lastPage = o.pageCount + page_transfer::kBackgroundPages;
      o.inputPage = 1;
      return;
    case transfer_kind::kArea:
    case transfer_kind::kPages:
    case transfer_kind::kOverlapInsert:
      break;
    default:
      return;
  }
  if (!o.firstPage || !o.lastPage) ThrowDocumentError(page_transfer::kErrNoRange);
  const bool background = IsBackground(o.firstPage);
  const int lastLoaded =
      background ? o.backgroundPageCount : o.pageCount + page_transfer::kBackgroundPages;
  if (o.firstPage > lastLoaded) ThrowDocumentError(page_transfer::kErrPageNotInFile);
  if (o.lastPage > lastLoaded) o.lastPage = lastLoaded;
  int room = 0;
  if (o.transferKind != transfer_kind::kPages) {
    room = (background ? kSlotsPastBackground : kSlotsPastNormal) - o.inputPage;
  } else {
    const int used = background ? o.usedBackgroundPageCount : o.usedPageCount;
    if (used >= (background ? page_transfer::kBackgroundPages : page_transfer::kNormalPages)) {
      ThrowDocumentError(page_transfer::kErrDocumentFull);
    }
    const int lastUsedSlot = background ? used : used + page_transfer::kBackgroundPages;
    const int free =
        (background ? page_transfer::kBackgroundPages : page_transfer::kNormalPages) - used;
    room = o.inputPage > lastUsedSlot
               ? (background ? kSlotsPastBackground : kSlotsPastNormal) - o.inputPage
               : free;
  }
  if (o.lastPage - o.firstPage + 1 <= room) return;
  const LONG answer = context.document->FireInquire(page_transfer::kAskRangeCut,
                                                    page_transfer::kButtonsRangeCut, kAnswerOk);
  if (answer == kAnswerCancel || answer == kAnswerNone)
    ThrowDocumentError(page_transfer::kErrCancelled);
  o.lastPage = o.firstPage + room - 1;
}

int CheckTargetRange(DocumentFileContext& context) {
  const DocumentTransferOptions& o = *context.options;
  if (o.transferKind != transfer_kind::kPages) return 1;
  const bool background = IsBackground(o.inputPage);
  const int position = background ? o.inputPage : o.inputPage - page_transfer::kBackgroundPages;
  return context.document->InsertPages(background ? CDravDoc::kBackPageGroup : CDravDoc::kPageGroup,
                                       position, o.lastPage - o.firstPage + 1);
}

namespace {

constexpr int kRecordBufferBytes = 28000;
constexpr int kGroupNamePart = 1;
constexpr int kReferenceNameBytes = 16;
constexpr uint8_t kPlaneUnset = 255;
constexpr uint8_t kFrameSavedFlag = 0x02;
constexpr uint8_t kHiddenFrameFlag = 0x01;
constexpr uint8_t kMarkBitOfSecondByte = 0x40;  // 0x4000 of the first word
constexpr uint8_t kReservedPlane = 15;
constexpr int32_t kPageOriginOffset = 16384;
// All of a page set's slots, their planes marked as loaded.
constexpr int kEverySlot = -1;
constexpr int kLoadedPlaneFlags = 7;

using Record = std::vector<uint8_t>;

shared::FigureKind KindOf(const uint8_t* record) {
  return shared::KindOfWord(shared::ReadU16LE(record + figures::kKindWordAt));
}

bool IsPasteFrame(const uint8_t* record) {
  const shared::FigureKind kind = KindOf(record);
  return (kind == shared::FigureKind::PasteFrame || kind == shared::FigureKind::OleFrame) &&
         IsPasteFrameRecord(record);
}

uint16_t PlaneBit(uint8_t plane) {
  return plane >= 1 && plane <= 16 ? static_cast<uint16_t>(1u << (plane - 1)) : 0;
}

// The plane of a mask's lowest set bit (1 for bit 0).
uint8_t LowestPlane(uint32_t mask) {
  uint8_t plane = 1;
  while (!(mask & 1u)) {
    mask >>= 1;
    ++plane;
  }
  return plane;
}

void SelectForReadAndWrite(HFDM store, const FDMPAGESET& set, int slot) {
  if (!FdmSelectPage(store, &set, slot) || !FdmSelectEditPage(store, &set, slot)) {
    RaiseFigureStoreError(store);
  }
}

// The record's length.
size_t ReadRecord(HFDM store, int n, Record& record) {
  const int length = FdmReadFigure(store, n, record.data(), kRecordBufferBytes, FDM_PART_WHOLE);
  if (length <= 0) RaiseFigureStoreError(store);
  return static_cast<size_t>(length);
}

// A slot's figures read in one call, in the store's entry layout (u32
// record length, mark, three zero bytes, the record, zero bytes up to a
// multiple of 4), handed out record by record.
class SlotEntries {
 public:
  SlotEntries(HFDM store, const FDMPAGESET& set, int slot) {
    uint32_t bytes = 0;
    int count = 0;
    if (!FdmReadPageEntries(store, &set, slot, nullptr, 0, &bytes, &count)) {
      RaiseFigureStoreError(store);
    }
    // Room the entries are read into, not cleared first.
    entries_ = std::make_unique_for_overwrite<uint8_t[]>(bytes);
    if (!FdmReadPageEntries(store, &set, slot, entries_.get(), bytes, &bytes, &count)) {
      RaiseFigureStoreError(store);
    }
    size_ = bytes;
  }
  // The next record and its length; false past the last.
  bool Next(const uint8_t** record, size_t* length) {
    uint8_t* next = nullptr;
    if (!Next(&next, length)) return false;
    *record = next;
    return true;
  }
  // The same, to be changed in place.
  bool Next(uint8_t** record, size_t* length) {
    if (at_ >= size_) return false;
    *length = shared::ReadU32LE(entries_.get() + at_);
    *record = entries_.get() + at_ + kEntryHeadBytes;
    last_ = at_;
    at_ += kEntryHeadBytes + ((*length + 3) & ~size_t{3});
    return true;
  }
  // Keeps the entry Next gave last, as it now is and without its mark,
  // behind those kept before it: the kept entries close up in place.
  void Keep() {
    const size_t size = at_ - last_;
    if (kept_ != last_) std::memmove(entries_.get() + kept_, entries_.get() + last_, size);
    entries_[kept_ + kEntryMarkAt] = 0;
    kept_ += size;
    ++keptCount_;
  }
  // Appends the entries kept since the last call to a slot in one call.
  void AppendKept(HFDM store, const FDMPAGESET& to, int slot) {
    if (keptCount_ > 0 &&
        !FdmAppendPageEntries(store, &to, slot, entries_.get() + appended_,
                              static_cast<uint32_t>(kept_ - appended_), keptCount_)) {
      RaiseFigureStoreError(store);
    }
    appended_ = kept_;
    keptCount_ = 0;
  }

 private:
  static constexpr size_t kEntryHeadBytes = 8;
  static constexpr size_t kEntryMarkAt = 4;
  std::unique_ptr<uint8_t[]> entries_;
  size_t size_ = 0;
  size_t at_ = 0;        // the next entry to read
  size_t last_ = 0;      // the entry read last
  size_t kept_ = 0;      // the end of the kept entries
  size_t appended_ = 0;  // the end of those already appended
  int keptCount_ = 0;
};

// Copies figure n of a slot, met in its entries, into the record buffer;
// one longer than the buffer fails as reading it alone does.
size_t CopyEntryRecord(HFDM store, const FDMPAGESET& set, int slot, int n, const uint8_t* entry,
                       size_t length, Record& record) {
  if (length > record.size()) {
    SelectForReadAndWrite(store, set, slot);
    return ReadRecord(store, n, record);
  }
  std::memcpy(record.data(), entry, length);
  return length;
}

bool IsOutsideArea(CDravDoc& document, HFDM store, const uint8_t* record) {
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  if (!FdmGetFigureBounds(store, record, bounds, 0)) RaiseFigureStoreError(store);
  return document.ClassifyBoundsInWorkArea(bounds) == kRectOutsideWorkArea;
}

bool IsOutsideRect(HFDM store, const uint8_t* record, const FDMRECT& area) {
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  if (!FdmGetFigureBounds(store, record, bounds, 0)) RaiseFigureStoreError(store);
  const int32_t left = shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT);
  const int32_t right = shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT);
  const int32_t top = shared::ReadI32LE(bounds + FDM_BOUNDS_TOP);
  const int32_t bottom = shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM);
  return right < area.left || left > area.right || bottom < area.top || top > area.bottom;
}

std::string ReferenceName(HFDM store, int n) {
  char name[kReferenceNameBytes] = {};
  int length = 0;
  if (!FdmReadFigurePart(store, n, kGroupNamePart, name, sizeof name, &length)) return {};
  return std::string(name, strnlen(name, sizeof name));
}

// The index of the document's reference figure of that name, -1 when none.
int FindDocumentReference(CDravDoc& document, const std::string& name) {
  const int count = document.GetReferenceMasterCount();
  for (int m = 0; m < count; ++m) {
    if (document.GetReferenceMasterName(m) == name) return m;
  }
  return -1;
}

// Step 1 of the merge: a loaded reference figure named like one of the
// document's gives way to the document's (kind 5: to nothing), so that
// the inserted figures refer to the existing definition.
void MergeReferencesByName(DocumentFileContext& context, const FDMPAGESET& from) {
  CDravDoc& document = *context.document;
  const DocumentTransferOptions& o = *context.options;
  HFDM store = document.FigureStore();
  Record record(kRecordBufferBytes);
  bool asked = false;
  for (int n = 0; n < FdmGetFigureCount(store, &from, 0); ++n) {
    SelectForReadAndWrite(store, from, 0);
    ReadRecord(store, n, record);
    if (!FdmRefreshFigure(store, record.data(), 0) || !FdmReplaceFigure(store, n, record.data())) {
      RaiseFigureStoreError(store);
    }
    if (o.transferKind == transfer_kind::kWholeDocument ||
        o.transferKind == transfer_kind::kInternal) {
      continue;
    }
    const std::string name = ReferenceName(store, n);
    if (name.empty()) continue;
    const int existing = FindDocumentReference(document, name);
    if (existing < 0) continue;
    if (!(context.flags & kContextNoReferenceQuestion) && !asked) {
      asked = true;
      if (document.FireInquire(page_transfer::kAskSameReferenceName, page_transfer::kButtonsYesNo,
                               1) == page_transfer::kAnswerCancelQuestion) {
        ThrowDocumentError(page_transfer::kErrCancelled);
      }
    }
    SelectForReadAndWrite(store, from, 0);
    if (!FdmDeleteFigure(store, n)) RaiseFigureStoreError(store);
    if (o.transferKind == transfer_kind::kReferenceFigures) {
      --n;
      continue;
    }
    const shared::PageSetRecord& own = document.GetPageSet();
    if (document.ReadFigureFrom(&own, 0, existing, record.data(), kRecordBufferBytes,
                                FDM_PART_WHOLE) <= 0) {
      RaiseFigureStoreError(store);
    }
    SelectForReadAndWrite(store, from, 0);
    if (!FdmInsertFigure(store, n, record.data())) RaiseFigureStoreError(store);
  }
}

// Kinds whose records older generations keep in another form: old
// splines, fills, composites and the older text frames.
bool IsOfOlderForm(shared::FigureKind kind) {
  return kind == shared::FigureKind::FreeCurve || kind == shared::FigureKind::Fill ||
         kind == shared::FigureKind::Composite || kind == shared::FigureKind::TextFrame;
}

// A movable byte block for the figure converter, freed also when the
// conversion raises.
class ConversionBlock {
 public:
  ConversionBlock() : block_(MiscBlockCreate(0, 1)) {
    if (!block_) ThrowDocumentError(page_transfer::kErrNotConverted);
  }
  ~ConversionBlock() { MiscBlockFree(block_); }
  ConversionBlock(const ConversionBlock&) = delete;
  ConversionBlock& operator=(const ConversionBlock&) = delete;
  MISCBLOCK get() const { return block_; }

 private:
  MISCBLOCK block_;
};

constexpr uint32_t kConvertedHeadBytes = 16;

// Replaces figure n of the slot by the records the figure converter makes
// of it, inserted in order at its place. When they would not fit (more
// than one in slot 0, more than the slot holds elsewhere) the figure is
// left out and the notice set. Answers the number of records inserted.
int ReplaceByConversion(DocumentFileContext& context, const FDMPAGESET& set, int slot, int n,
                        const uint8_t* record) {
  HFDM store = context.document->FigureStore();
  ConversionBlock source;
  ConversionBlock converted;
  const uint32_t size = figures::RecordByteSize(store, record);
  int written = 0;
  if (size < kConvertedHeadBytes || size > static_cast<uint32_t>(kRecordBufferBytes) ||
      MiscBlockInsert(source.get(), 0, size, record) != size ||
      !FigureRecordTool(store).ConvertFigureSet(source.get(), converted.get(), &written) ||
      written <= 0) {
    ThrowDocumentError(page_transfer::kErrNotConverted);
  }
  SelectForReadAndWrite(store, set, slot);
  if (!FdmDeleteFigure(store, n)) RaiseFigureStoreError(store);
  if ((slot == 0 && written > 1) ||
      FigureCount(store, set, slot) + written > page_transfer::kMostFiguresPerSlot) {
    context.options->notice = 1;
    return 0;
  }
  Record out;
  uint32_t at = 0;
  for (int i = 0; i < written; ++i) {
    uint8_t head[kConvertedHeadBytes];
    if (MiscBlockRead(converted.get(), at, kConvertedHeadBytes, head) != kConvertedHeadBytes) {
      ThrowDocumentError(page_transfer::kErrNotConverted);
    }
    const uint32_t length = shared::ReadU16LE(head + figures::kLengthAt);
    if (length < kConvertedHeadBytes) ThrowDocumentError(page_transfer::kErrNotConverted);
    out.resize(length);
    if (MiscBlockRead(converted.get(), at, length, out.data()) != length) {
      ThrowDocumentError(page_transfer::kErrNotConverted);
    }
    if (!FdmInsertFigure(store, n + i, out.data())) RaiseFigureStoreError(store);
    at += length;
  }
  return written;
}

// Post-processes the figures of one slot; the planes met are ORed into
// usedPlanes. Figures of a file of an older generation, and all loaded
// figures in figure edit, have their kinds of older form converted.
void PostProcessSlot(DocumentFileContext& context, const FDMPAGESET& set, int slot, bool older,
                     uint16_t* usedPlanes) {
  CDravDoc& document = *context.document;
  const DocumentTransferOptions& o = *context.options;
  HFDM store = document.FigureStore();
  const FigureEditRecord* edit = o.figureEdit ? document.GetFigureEditRecord() : nullptr;
  // Most of a document's slots are empty: they have nothing to read and
  // need no record buffer.
  if (FdmGetFigureCount(store, &set, slot) == 0) return;
  Record record(kRecordBufferBytes);
  // The slot's figures as read, in one call: a figure the steps leave as it
  // was is not stored again. Figure n of the slot is always the next one
  // not yet met, whatever the steps deleted or converted before it.
  SlotEntries entries(store, set, slot);
  const uint8_t* read = nullptr;
  size_t length = 0;
  if (FdmGetFigureCount(store, &set, slot) > 0) SelectForReadAndWrite(store, set, slot);
  int directoryIndex = 0;
  for (int n = 0; entries.Next(&read, &length); ++n) {
    length = CopyEntryRecord(store, set, slot, n, read, length, record);
    uint8_t* r = record.data();
    const bool pasteFrame = IsPasteFrame(r);
    if (o.transferKind == transfer_kind::kOverlapInsert && slot != 0 && (o.offsetX || o.offsetY) &&
        !FdmMoveFigure(store, r, o.offsetX, o.offsetY)) {
      RaiseFigureStoreError(store);
    }
    if (edit && !pasteFrame && (edit->figureRect[0] || edit->figureRect[1]) &&
        !FdmMoveFigure(store, r, edit->figureRect[0] + kPageOriginOffset,
                       edit->figureRect[1] + kPageOriginOffset)) {
      RaiseFigureStoreError(store);
    }
    if (!o.figureEdit && slot != 0) {
      if (r[figures::kPlaneAt] == kPlaneUnset) r[figures::kPlaneAt] = 1;
      if (!(static_cast<uint32_t>(o.filePlaneMask) & PlaneBit(r[figures::kPlaneAt]))) {
        SelectForReadAndWrite(store, set, slot);
        if (!FdmDeleteFigure(store, n--)) RaiseFigureStoreError(store);
        if (pasteFrame) ++directoryIndex;
        continue;
      }
    }
    if (o.inputPlaneMask)
      r[figures::kPlaneAt] = LowestPlane(static_cast<uint32_t>(o.inputPlaneMask));
    if (!o.figureEdit) r[figures::kDisplayFlagsAt] &= static_cast<uint8_t>(~kMarkBitOfSecondByte);
    if (pasteFrame && !o.figureEdit) {
      if (!RestorePasteFrameItem(context, r, directoryIndex, slot, n)) {
        FdmSetPlaneFlags(store, &set, slot, 0, kLoadedPlaneFlags);
        FdmDeleteFigure(store, n);
        ThrowDocumentError(page_transfer::kErrItemNotRestored);
      }
      r[paste_frame::kFlagsAt] |= kFrameSavedFlag;
      ++directoryIndex;
    } else if (KindOf(r) == shared::FigureKind::ImageFrame) {
      r[figures::kImageFlagsAt] |= kFrameSavedFlag;
    }
    if (std::memcmp(r, read, length) != 0) {
      SelectForReadAndWrite(store, set, slot);
      if (!FdmReplaceFigure(store, n, r)) RaiseFigureStoreError(store);
    }
    if (o.transferKind != transfer_kind::kWholeDocument &&
        o.transferKind != transfer_kind::kInternal && slot != 0 &&
        IsOutsideArea(document, store, r)) {
      SelectForReadAndWrite(store, set, slot);
      if (!FdmDeleteFigure(store, n--)) RaiseFigureStoreError(store);
      continue;
    }
    *usedPlanes |= PlaneBit(r[figures::kPlaneAt]);
    const shared::FigureKind kind = KindOf(r);
    // Not built yet: waits for the older document formats. Their text
    // frames (kind 20) are converted from the page set's text block, which
    // the figure converter does not read; they stay as read.
    if ((older || o.figureEdit) && IsOfOlderForm(kind) && kind != shared::FigureKind::TextFrame) {
      n += ReplaceByConversion(context, set, slot, n, r) - 1;
    }
  }
}

// Copies a loaded slot into a target slot (appended to its figures).
void CopySlot(HFDM store, const FDMPAGESET& from, int fromSlot, const FDMPAGESET& to, int toSlot) {
  if (FigureCount(store, from, fromSlot) <= 0) return;
  if (!FdmCopyPlane(store, &from, fromSlot, &to, toSlot)) RaiseFigureStoreError(store);
}

// Moves a loaded page into a target slot: the items of its paste frames
// learn where their frames now lie.
void MovePage(DocumentFileContext& context, const FDMPAGESET& from, int fromSlot,
              const FDMPAGESET& to, int toSlot) {
  HFDM store = context.document->FigureStore();
  const int before = std::max(FigureCount(store, to, toSlot), 0);
  CopySlot(store, from, fromSlot, to, toSlot);
  if (FigureCount(store, to, toSlot) <= before) return;
  // Only a paste frame whose item the document holds learns anything: a
  // document without items leaves the page unread.
  const CDravItemContainer* items = context.document->GetItemContainer();
  if (!items || items->GetItemCount() == 0) return;
  SlotEntries entries(store, to, toSlot);
  const uint8_t* record = nullptr;
  size_t length = 0;
  for (int n = 0; entries.Next(&record, &length); ++n) {
    if (n < before || !IsPasteFrame(record)) continue;
    if (COleUtlItem* item = FindFrameRecordItem(context.document, record)) {
      SetOleItemFrameLocation(item, toSlot, n);
    }
  }
}

}  // namespace

void PostProcessLoadedPages(DocumentFileContext& context, const shared::PageSetRecord& loaded,
                            int generation) {
  const DocumentTransferOptions& o = *context.options;
  if (o.transferKind == transfer_kind::kReferenceFigures) return;
  CDravDoc& document = *context.document;
  HFDM store = document.FigureStore();
  const FDMPAGESET set = ToStorePageSet(loaded);
  int slots = 0;
  int background = 0;
  if (!FdmGetPageCount(store, &set, &slots, &background)) RaiseFigureStoreError(store);
  const bool older = generation < kFirstCurrentGeneration;
  uint16_t usedPlanes = 0;
  PostProcessSlot(context, set, 0, older, &usedPlanes);
  // A whole document: every slot but the last (past the special page).
  int first = 1;
  int last = slots - 1;
  if (o.transferKind != transfer_kind::kWholeDocument) {
    first = slots < o.firstPage ? 1 : std::max(o.firstPage, 1);
    last = std::min(o.lastPage, slots);
  }
  for (int slot = first; slot <= last; ++slot) {
    PostProcessSlot(context, set, slot, older, &usedPlanes);
  }
  document.MemberState().usedPlanes |= usedPlanes;
}

namespace {

// Figure edit keeps the mark bit in the loaded records; the figures at the
// front of each target slot that carry it get the store's mark back, which
// the move between page sets did not bring.
void RestoreStoreMarks(const DocumentFileContext& context, const FDMPAGESET& target) {
  if (!context.options->figureEdit) return;
  HFDM store = context.document->FigureStore();
  int slots = 0;
  int backgroundSlots = 0;
  if (!FdmGetPageCount(store, &target, &slots, &backgroundSlots)) RaiseFigureStoreError(store);
  uint8_t head[FDM_HEAD_BYTES] = {};
  for (int slot = 0; slot <= slots; ++slot) {
    SelectForReadAndWrite(store, target, slot);
    const int count = FigureCount(store, target, slot);
    for (int n = 0; n < count; ++n) {
      if (FdmReadFigure(store, n, head, sizeof head, FDM_PART_HEAD) <= 0) {
        RaiseFigureStoreError(store);
      }
      if (!(head[figures::kDisplayFlagsAt] & kMarkBitOfSecondByte)) break;
      if (!FdmSetFigureMark(store, n, 1)) RaiseFigureStoreError(store);
    }
  }
}

}  // namespace

int MergeLoadedPages(DocumentFileContext& context, const shared::PageSetRecord& loaded,
                     const shared::PageSetRecord& target, int generation) {
  DocumentTransferOptions& o = *context.options;
  HFDM store = context.document->FigureStore();
  const FDMPAGESET from = ToStorePageSet(loaded);
  const FDMPAGESET to = ToStorePageSet(target);
  MergeReferencesByName(context, from);
  PostProcessLoadedPages(context, loaded, generation);
  if (!FdmSetPlaneFlags(store, &from, kEverySlot, 1, kLoadedPlaneFlags)) {
    RaiseFigureStoreError(store);
  }
  if (o.transferKind == transfer_kind::kWholeDocument ||
      o.transferKind == transfer_kind::kReferenceFigures) {
    const int references = FigureCount(store, from, 0);
    if (references > 0) {
      if (FigureCount(store, to, 0) + references >= page_transfer::kMostReferenceFigures) {
        ThrowDocumentError(page_transfer::kErrTooManyReferences);
      }
      CopySlot(store, from, 0, to, 0);
    } else if (o.transferKind == transfer_kind::kReferenceFigures) {
      ThrowDocumentError(page_transfer::kErrNoReferencesToLoad);
    }
    if (o.transferKind == transfer_kind::kReferenceFigures) {
      RestoreStoreMarks(context, to);
      return 1;
    }
    int slots = 0;
    int backgroundSlots = 0;
    if (!FdmGetPageCount(store, &from, &slots, &backgroundSlots)) RaiseFigureStoreError(store);
    for (int slot = 1; slot <= o.backgroundPageCount; ++slot)
      MovePage(context, from, slot, to, slot);
    for (int j = 0; j < o.pageCount; ++j) {
      MovePage(context, from, backgroundSlots + j + 1, to, page_transfer::kBackgroundPages + 1 + j);
    }
    RestoreStoreMarks(context, to);
    return 1;
  }
  int targetSlot = o.inputPage;
  for (int slot = o.firstPage; slot <= o.lastPage && targetSlot <= page_transfer::kLastSlot;
       ++slot) {
    if (FigureCount(store, from, slot) <= 0) continue;
    MovePage(context, from, slot, to, targetSlot++);
  }
  const int references = FigureCount(store, to, 0);
  if (references >= page_transfer::kMostReferenceFigures) {
    if (!FdmSelectEditPage(store, &to, 0)) RaiseFigureStoreError(store);
    for (int n = references - 1; n >= page_transfer::kMostReferenceFigures - 1; --n) {
      if (!FdmDeleteFigure(store, n)) RaiseFigureStoreError(store);
    }
    o.notice = 1;
  }
  RestoreStoreMarks(context, to);
  return 1;
}

void SettleLoadedDocument(DocumentFileContext& context, const shared::PageSetRecord& loaded,
                          int generation) {
  HFDM store = context.document->FigureStore();
  const FDMPAGESET set = ToStorePageSet(loaded);
  MergeReferencesByName(context, set);
  PostProcessLoadedPages(context, loaded, generation);
  if (FigureCount(store, set, 0) >= page_transfer::kMostReferenceFigures) {
    ThrowDocumentError(page_transfer::kErrTooManyReferences);
  }
  int slots = 0;
  if (!FdmGetPageCount(store, &set, &slots, nullptr)) RaiseFigureStoreError(store);
  // Only the file's own pages stay: figures the file keeps on background
  // or normal pages past its page counts, or past the last page, would
  // stay hidden and be saved again.
  const DocumentTransferOptions& o = *context.options;
  const auto kept = [&o](int slot) {
    if (slot <= page_transfer::kBackgroundPages) return slot <= o.backgroundPageCount;
    return slot <= page_transfer::kBackgroundPages + o.pageCount &&
           slot <= page_transfer::kLastSlot;
  };
  for (int slot = 1; slot <= slots; ++slot) {
    if (kept(slot)) continue;
    if (FigureCount(store, set, slot) > 0 && !FdmClearPage(store, &set, slot)) {
      RaiseFigureStoreError(store);
    }
  }
  RestoreStoreMarks(context, set);
}

void NoteDroppedFigure(DocumentFileContext& context) {
  DocumentTransferOptions& o = *context.options;
  if (!o.figureEdit || o.notice) return;
  if (context.document->FireInquire(page_transfer::kAskFiguresDropped, page_transfer::kButtonsYesNo,
                                    1) == page_transfer::kAnswerCancelQuestion) {
    ThrowDocumentError(page_transfer::kErrCancelled);
  }
  o.notice = 1;
}

uint16_t GetPanePlaneMask(const DocumentFileContext& context) {
  CEditPane* pane = context.document->GetActiveViewPane();
  if (!pane) ThrowMemoryException();
  return pane->GetViewPlaneMask();
}

int16_t GetPaneCurrentPage(const DocumentFileContext& context) {
  CEditPane* pane = context.document->GetActiveViewPane();
  if (!pane) ThrowMemoryException();
  return pane->GetCurrentPage();
}

int RestorePasteFrameItem(DocumentFileContext& context, uint8_t* frame, int, int page, int index) {
  CDravItemContainer* loaded = context.options->itemContainer;
  CDravItemContainer* own = context.document->GetItemContainer();
  if (!loaded || !own) return 0;
  COleUtlItem* item =
      loaded->FindItemByIndex(shared::ReadI32LE(frame + paste_frame::kItemNumberAt));
  if (!item) return 0;
  // The frame shows the item's presentation block of this process (the
  // file's is the saving process's).
  const MISCBLOCK block = GetOleItemDataBlock(item);
  if (!block) return 0;
  // Pictures and charts draw from a presentation their control makes: it is
  // brought up to date before the frame shows it.
  const int32_t frameKind = GetOleItemFrameKind(item);
  if (frameKind == kFrameOlePicture || frameKind == kFrameOleChart) {
    OleUtlContainerItemCall(item, 1, 0);
  }
  // The item joins the document's items under the number the document
  // gives it, which the frame carries from now on.
  if (loaded != own) own->AddItem(loaded->TakeItem(item));
  SetOleItemFrameLocation(item, page, index);
  // Loaded, not yet present: only a read that succeeds makes the document's
  // items present; the frames of a read that fails are never the
  // document's, and an item merely loaded leaves them alone when it goes.
  OleItemSetUpdateFlags(item, ItemLoaded);
  shared::PutI32LE(frame + paste_frame::kItemNumberAt, item->GetItemNumber());
  shared::PutU32LE(frame + paste_frame::kDataBlockAt, block);
  StoreFrameRectInItem(context.document, frame);
  return 1;
}

int SavePasteFrameItem(DocumentFileContext& context, VdaHandle, uint8_t* frame, int) {
  COleUtlItem* item = FindFrameRecordItem(context.document, frame);
  if (!item) return page_transfer::kItemFailed;
  SetOleItemSaveMark(item, 1);
  if (!item->IsItemKept()) {
    SetOleItemSaveMark(item, 0);
    return page_transfer::kItemLeftOut;
  }
  return page_transfer::kItemStored;
}

namespace {

// What CopyPages leaves out beside the planes: the work area (or the edit
// area in figure edit) unless the whole work space is saved.
struct CopyFilter {
  bool area = false;
  bool editArea = false;
  FDMRECT edit{};
  bool planes = false;
  uint32_t planeMask = 0;
};

// A figure kept for the target: the paste frame's item stored, flags set,
// the store's mark cleared. False when it is left out.
bool PrepareForSave(DocumentFileContext& context, uint8_t* r) {
  const DocumentTransferOptions& o = *context.options;
  if (IsPasteFrame(r)) {
    if (o.figureEdit) {
      NoteDroppedFigure(context);
      return false;
    }
    const int stored = SavePasteFrameItem(context, kVdaNoHandle, r, 0);
    if (stored == page_transfer::kItemLeftOut) return false;
    if (stored == page_transfer::kItemFailed) ThrowDocumentError(page_transfer::kErrItemNotStored);
    r[paste_frame::kFlagsAt] |= kFrameSavedFlag;
  } else if (KindOf(r) == shared::FigureKind::ImageFrame) {
    r[figures::kImageFlagsAt] |= kFrameSavedFlag;
  } else if (KindOf(r) == shared::FigureKind::Reference && o.figureEdit) {
    NoteDroppedFigure(context);
    return false;
  }
  if (!o.figureEdit) r[figures::kDisplayFlagsAt] &= static_cast<uint8_t>(~kMarkBitOfSecondByte);
  return true;
}

}  // namespace

void CopyPages(DocumentFileContext& context, const shared::PageSetRecord& target, int firstSource,
               int count, int firstTarget) {
  CDravDoc& document = *context.document;
  DocumentTransferOptions& o = *context.options;
  HFDM store = document.FigureStore();
  const FDMPAGESET from = ToStorePageSet(*o.pageSet);
  const FDMPAGESET to = ToStorePageSet(target);
  int sourceSlots = 0;
  int targetSlots = 0;
  int reserved = 0;
  if (!FdmGetPageCount(store, &from, &sourceSlots, &reserved) ||
      !FdmGetPageCount(store, &to, &targetSlots, &reserved)) {
    RaiseFigureStoreError(store);
  }
  CopyFilter filter;
  uint32_t filePlanes = static_cast<uint32_t>(o.filePlaneMask);
  const FigureEditRecord* edit = o.figureEdit ? document.GetFigureEditRecord() : nullptr;
  if (o.figureEdit) {
    o.displayedPlanesChosen = 1;
    filePlanes = GetPanePlaneMask(context);
    if (edit) {
      filter.editArea = true;
      filter.edit = {edit->figureRect[0], edit->figureRect[1], edit->figureRect[2],
                     edit->figureRect[3]};
    }
  } else {
    const CDravDocFile* file = document.GetFile();
    filter.area = !file || !file->State().xbwSaveWorkSpace;
  }
  Record record(kRecordBufferBytes);
  for (int page = 0; page < count; ++page) {
    const int source = firstSource + page;
    const int slot = firstTarget + page;
    if (source > sourceSlots || slot > targetSlots) break;
    uint32_t planes = filePlanes;
    if (o.displayedPlanesChosen && !o.figureEdit && document.GetPageRegist() == 1) {
      if (const PagePlaneSettings* settings = document.GetPageObject(source))
        planes = settings->viewPlanes;
    }
    if (FigureCount(store, from, source) <= 0) continue;
    // The page's figures are read in one call, changed where they lie and
    // those kept appended in one call.
    SlotEntries entries(store, from, source);
    uint8_t* r = nullptr;
    size_t length = 0;
    for (int n = 0; entries.Next(&r, &length); ++n) {
      // One longer than the record buffer fails as reading it alone does.
      if (length > record.size()) {
        SelectForReadAndWrite(store, from, source);
        ReadRecord(store, n, record);
      }
      if (IsPasteFrame(r) && r[figures::kPlaneAt] == kReservedPlane &&
          (r[figures::kDisplayFlagsAt] & kHiddenFrameFlag)) {
        continue;
      }
      if (source != 0 && ((filter.area && IsOutsideArea(document, store, r)) ||
                          (filter.editArea && IsOutsideRect(store, r, filter.edit)))) {
        NoteDroppedFigure(context);
        continue;
      }
      if (o.displayedPlanesChosen && !(planes & PlaneBit(r[figures::kPlaneAt]))) {
        NoteDroppedFigure(context);
        continue;
      }
      if (!PrepareForSave(context, r)) continue;
      if (edit && !FdmMoveFigure(store, r, -(edit->figureRect[0] + kPageOriginOffset),
                                 -(edit->figureRect[1] + kPageOriginOffset))) {
        RaiseFigureStoreError(store);
      }
      if (textarea::LiesInTextBlock(r, length)) {
        // A frame whose text lies in the source's text block names an area
        // the target does not have: the figures before it go in first, then
        // the frame takes its text along into an area of the target's own.
        entries.AppendKept(store, to, slot);
        std::vector<uint8_t> held(r, r + length);
        textarea::HoldTextInRecord(&from, &held);
        if (!FdmSelectEditPage(store, &to, slot) ||
            !textarea::InsertFigureKeepingText(store, &to, slot, FigureCount(store, to, slot),
                                               held.data())) {
          RaiseFigureStoreError(store);
        }
        continue;
      }
      // A copy carries no mark, as an appended figure does not.
      entries.Keep();
    }
    entries.AppendKept(store, to, slot);
  }
}

namespace {

// The reference figure numbers (slot 0 indexes) the pages of a set use.
std::vector<bool> UsedReferences(HFDM store, const FDMPAGESET& set, int slots, int references) {
  std::vector<bool> used(static_cast<size_t>(references), false);
  Record record(kRecordBufferBytes);
  for (int slot = 1; slot <= slots; ++slot) {
    const int count = FigureCount(store, set, slot);
    for (int n = 0; n < count; ++n) {
      if (!FdmSelectPage(store, &set, slot)) RaiseFigureStoreError(store);
      ReadRecord(store, n, record);
      if (KindOf(record.data()) != shared::FigureKind::Reference) continue;
      const uint16_t source = shared::ReadU16LE(record.data() + figures::kReferenceSourceAt);
      if (source < used.size()) used[source] = true;
    }
  }
  return used;
}

// Deletes the reference figures no page of the set refers to, and renumbers
// the references to those behind them.
void DropUnusedReferences(HFDM store, const FDMPAGESET& set) {
  int slots = 0;
  int reserved = 0;
  if (!FdmGetPageCount(store, &set, &slots, &reserved)) RaiseFigureStoreError(store);
  const int references = FigureCount(store, set, 0);
  if (references <= 0) return;
  const std::vector<bool> used = UsedReferences(store, set, slots, references);
  std::vector<int> renumbered(used.size(), -1);
  std::vector<int32_t> dropped;
  int next = 0;
  for (size_t m = 0; m < used.size(); ++m) {
    if (used[m]) {
      renumbered[m] = next++;
    } else {
      dropped.push_back(static_cast<int32_t>(m));
    }
  }
  if (dropped.empty()) return;
  if (!FdmSelectEditPage(store, &set, 0) ||
      !FdmDeleteFigureList(store, static_cast<int>(dropped.size()), dropped.data())) {
    RaiseFigureStoreError(store);
  }
  Record record(kRecordBufferBytes);
  for (int slot = 1; slot <= slots; ++slot) {
    const int count = FigureCount(store, set, slot);
    for (int n = 0; n < count; ++n) {
      SelectForReadAndWrite(store, set, slot);
      ReadRecord(store, n, record);
      if (KindOf(record.data()) != shared::FigureKind::Reference) continue;
      uint8_t* at = record.data() + figures::kReferenceSourceAt;
      shared::PutU16LE(at, static_cast<uint16_t>(renumbered[shared::ReadU16LE(at)]));
      if (!FdmReplaceFigure(store, n, record.data())) RaiseFigureStoreError(store);
    }
  }
}

}  // namespace

void CopyPagesForSave(DocumentFileContext& context, const shared::PageSetRecord& scratch) {
  CDravDoc& document = *context.document;
  DocumentTransferOptions& o = *context.options;
  HFDM store = document.FigureStore();
  const FDMPAGESET from = ToStorePageSet(*o.pageSet);
  const FDMPAGESET to = ToStorePageSet(scratch);
  const int kind = o.transferKind;
  if (kind == transfer_kind::kReferenceFigures || kind == transfer_kind::kInternal ||
      (kind == transfer_kind::kWholeDocument && !o.figureEdit)) {
    if (FigureCount(store, from, 0) > 0) {
      CopySlot(store, from, 0, to, 0);
    } else if (kind == transfer_kind::kReferenceFigures) {
      ThrowDocumentError(page_transfer::kErrNoReferencesToSave);
    }
  }
  if (kind == transfer_kind::kInternal) CopyPages(context, scratch, 1, 1, 1);
  if (o.figureEdit) {
    int slots = 0;
    int reserved = 0;
    if (!FdmGetPageCount(store, &from, &slots, &reserved)) RaiseFigureStoreError(store);
    for (int slot = 0; slot <= slots; ++slot) {
      if (slot != page_transfer::kBackgroundPages + 1 && FigureCount(store, from, slot) > 0) {
        NoteDroppedFigure(context);
        break;
      }
    }
    CopyPages(context, scratch, page_transfer::kBackgroundPages + 1, 1,
              page_transfer::kBackgroundPages + 1);
    return;
  }
  if (kind == transfer_kind::kReferenceFigures) return;
  // The commands name the first page and the input page from 1; an unset
  // one (0) means the first.
  int first = std::max(o.firstPage, 1);
  int input = std::max(o.inputPage, 1);
  // An internal save has its first slot already: the range does not copy
  // it onto itself a second time.
  if (kind == transfer_kind::kInternal && first == 1 && input == 1) first = input = 2;
  CopyPages(context, scratch, first, o.lastPage - first + 1, input);
  const CDravDocFile* file = document.GetFile();
  if (kind == transfer_kind::kWholeDocument && file && !file->State().xbwSaveUnusedReferFig) {
    DropUnusedReferences(store, to);
  }
}

void CopySelectionForSave(DocumentFileContext& context, const shared::PageSetRecord& scratch,
                          int toFirstPage) {
  CDravDoc& document = *context.document;
  const DocumentTransferOptions& o = *context.options;
  HFDM store = document.FigureStore();
  CSelectionManager* manager = document.GetSelectionManager();
  CSelection* selection =
      manager ? manager->GetSelection(CSelectionManager::kCurrentSlot) : nullptr;
  if (!selection) ThrowDocumentError(page_transfer::kErrNoSelection);
  const FDMRECT region = manager->GetSelectionDataRegion(CSelectionManager::kCurrentSlot);
  const int32_t dx = -region.left - kPageOriginOffset;
  const int32_t dy = -region.top - kPageOriginOffset;
  const FDMPAGESET to = ToStorePageSet(scratch);
  const int slot = toFirstPage ? 1 : page_transfer::kBackgroundPages + 1;
  const shared::PageSetRecord& source = selection->GetPageSet();
  const int page = selection->GetPage();
  Record record(kRecordBufferBytes);
  for (const auto& item : selection->Items()) {
    if (document.ReadFigureFrom(&source, page, item->GetNumber(), record.data(), kRecordBufferBytes,
                                FDM_PART_WHOLE) <= 0) {
      break;
    }
    uint8_t* r = record.data();
    if (o.areaCode == 0 && !FdmMoveFigure(store, r, dx, dy)) RaiseFigureStoreError(store);
    if (IsPasteFrame(r) && toFirstPage) {
      r[paste_frame::kFlagsAt] |= kFrameSavedFlag;
    } else if (!PrepareForSave(context, r)) {
      continue;
    }
    if (!FdmSelectEditPage(store, &to, slot) || !FdmAppendFigure(store, r)) {
      RaiseFigureStoreError(store);
    }
  }
}
