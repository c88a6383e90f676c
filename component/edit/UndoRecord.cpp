#include "edit/UndoRecord.h"

#include <array>
#include <utility>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "geometry/PlaneMasks.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/FrameOleItems.h"
#include "shell/OleItemUndo.h"
#include "shell/OleItems.h"
#include "text/TextFrameArea.h"
#include "view/errors/LibraryErrors.h"

using shared::FigureKind;

namespace {

// The name-flag bit a text frame's copy never keeps.
constexpr uint16_t kTextFrameCopyClearedBit = 0x4000;
// What a text frame's field at byte 26 holds once its copy was put back.
constexpr int32_t kTextFrameRestoredValue = -1;

bool IsPasteFrame(FigureKind kind) {
  return kind == FigureKind::PasteFrame || kind == FigureKind::OleFrame;
}

// The image block an image frame's copy names; 0 for other copies.
MISCBLOCK ImageBlockOf(const FigureCopy& copy) {
  if (copy.size() < figures::kImageBlockAt + sizeof(uint32_t) ||
      figures::RecordKindOf(copy.data()) != FigureKind::ImageFrame) {
    return 0;
  }
  return shared::ReadU32LE(copy.data() + figures::kImageBlockAt);
}

bool IsTextFrame(FigureKind kind) {
  return kind == FigureKind::TextFrame || kind == FigureKind::LargeTextFrame;
}

// Frees a block it was given unless it is handed on.
class NewBlockGuard {
 public:
  explicit NewBlockGuard(MISCBLOCK block) : block_(block) {}
  ~NewBlockGuard() {
    if (block_) MiscBlockFree(block_);
  }
  NewBlockGuard(const NewBlockGuard&) = delete;
  NewBlockGuard& operator=(const NewBlockGuard&) = delete;
  MISCBLOCK HandOn() { return std::exchange(block_, 0); }

 private:
  MISCBLOCK block_;
};

}  // namespace

CUndoRecord::~CUndoRecord() {
  if (GetOleItemEditGroupHead() == this) SetOleItemEditGroupHead(nullptr);
}

int DuplicateImageBlock(FigureCopy& copy) {
  const MISCBLOCK source = ImageBlockOf(copy);
  if (!source) return 0;
  const uint32_t size = MiscBlockSize(source);
  if (size == 0) RaiseMemoryBlockError();
  const MISCBLOCK created = MiscBlockCreate(0, MiscBlockElementSize(source));
  if (!created) RaiseMemoryBlockError();
  NewBlockGuard block(created);
  if (MiscBlockInsertCopy(created, 0, source, 0, size) != size) RaiseMemoryBlockError();
  shared::PutU32LE(copy.data() + figures::kImageBlockAt, block.HandOn());
  return 1;
}

FigureCopy ReadStoreFigure(HFDM store, const FDMPAGESET& set, int slot, int index) {
  int kind = 0, size = 0;
  if (!FdmGetFigureInfo(store, &set, slot, index, &kind, &size) || size <= 0) {
    RaiseFigureStoreError(store);
  }
  FigureCopy record(static_cast<size_t>(size), 0);
  if (!FdmSelectPage(store, &set, slot) ||
      !FdmReadFigure(store, index, record.data(), size, FDM_PART_WHOLE)) {
    RaiseFigureStoreError(store);
  }
  return record;
}

FigureCopy GiveOwnImageBlock(HFDM store, const FDMPAGESET& set, int slot, int index) {
  FigureCopy record = ReadStoreFigure(store, set, slot, index);
  if (!DuplicateImageBlock(record)) RaiseMemoryBlockError();
  if (!FdmSelectEditPage(store, &set, slot) || !FdmReplaceFigure(store, index, record.data())) {
    MiscBlockFree(ImageBlockOf(record));
    RaiseFigureStoreError(store);
  }
  return record;
}

void GiveCopiedImageFramesOwnBlocks(HFDM store, const FDMPAGESET& set, int slot, int first,
                                    CUndoManager* undo) {
  const int count = FdmGetFigureCount(store, &set, slot);
  if (count < 0) RaiseFigureStoreError(store);
  for (int index = first; index < count; ++index) {
    int kind = 0, size = 0;
    if (!FdmGetFigureInfo(store, &set, slot, index, &kind, &size)) RaiseFigureStoreError(store);
    if (kind != static_cast<int>(FigureKind::ImageFrame)) continue;
    const FigureCopy record = GiveOwnImageBlock(store, set, slot, index);
    if (undo) undo->RegisterImageBlock(CUndoList::kFreeOnRollback, record.data());
  }
}

FigureCopy CUndoRecord::ReadFigureCopy(CDravDoc* document, int16_t page, int16_t index,
                                       int prepareFrames) {
  const FDMPAGESET set = ToStorePageSet(document->GetPageSet());
  HFDM store = document->GetStore();
  // One read into a buffer of the largest record's size gives the copy;
  // a figure that is missing or does not fit is measured first, as before.
  // Plain bytes: a thread-local object with a destructor would keep the
  // library from being unloaded.
  thread_local std::array<uint8_t, CDravDoc::kCompositeRecordBytes> whole;
  FigureCopy copy;
  if (const int read = FdmReadPageFigure(store, &set, page, index, whole.data(),
                                         static_cast<int>(whole.size()), FDM_PART_WHOLE, nullptr);
      read > 0) {
    copy.assign(whole.begin(), whole.begin() + read);
  } else {
    int kind = 0;
    int size = 0;
    if (!FdmGetFigureInfo(store, &set, page, index, &kind, &size) || size <= 0) return {};
    copy.assign(static_cast<size_t>(size), 0);
    if (!FdmReadPageFigure(store, &set, page, index, copy.data(), size, FDM_PART_WHOLE, nullptr)) {
      RaiseFigureStoreError(store);
    }
  }
  if (figures::RecordKindOf(copy.data()) == FigureKind::Composite) {
    // A composite's member frames whose texts lie in the text block: the
    // copy carries the texts behind its record.
    textarea::HoldTextInRecord(&set, &copy);
  }
  if (IsTextFrame(figures::RecordKindOf(copy.data()))) {
    // The copy keeps the frame's text itself: the area the frame names
    // goes when the frame goes.
    textarea::HoldTextInRecord(&set, &copy);
    uint8_t* flags = copy.data() + figures::kTextFrameNameFlagsAt;
    shared::PutU16LE(flags, shared::ReadU16LE(flags) & ~kTextFrameCopyClearedBit);
  }
  if (prepareFrames == 1 && !PrepareFrameCopy(document, copy)) return {};
  return copy;
}

int CUndoRecord::PrepareFrameCopy(CDravDoc* document, FigureCopy& copy) {
  const FigureKind kind = figures::RecordKindOf(copy.data());
  if (IsPasteFrame(kind)) return HoldOleFrame(document, copy);
  if (kind == FigureKind::ImageFrame) return DuplicateImageBlock(copy);
  return 1;
}

// The record's use keeps the item alive through the sweeps, so that undoing
// the change finds it again.
int CUndoRecord::HoldOleFrame(CDravDoc* document, FigureCopy& copy) {
  COleUtlItem* item = FindFrameRecordItem(document, copy.data());
  if (!item) return 0;
  AddOleItemUse(item);
  itemDocument_ = document;
  return 1;
}

int CUndoRecord::InsertFigureCopy(CDravDoc* document, int16_t page, int16_t index,
                                  FigureCopy& copy) {
  if (copy.empty() || !document->InsertFigure(page, index, copy.data())) return 0;
  if (IsPasteFrame(figures::RecordKindOf(copy.data()))) {
    // The item withdrawn with its frame is shown again from the next
    // commit on; the copy's use, given back once the copy goes, no longer
    // has to keep it.
    SetFrameRecordItemFlags(document, copy.data(), ItemAdded);
    UpdateFrameItemPosition(document, copy.data());
  }
  NoteCopyPutBack(copy);
  return 1;
}

void CUndoRecord::NoteCopyPutBack(FigureCopy& copy) {
  if (!copy.empty() && IsTextFrame(figures::RecordKindOf(copy.data()))) {
    shared::PutI32LE(copy.data() + figures::kTextFramePlaceAt, kTextFrameRestoredValue);
  }
}

SelectionContext CUndoRecord::PageContext(CDravDoc* document, int16_t page, uint32_t code) {
  SelectionContext context;
  context.pageSet = document->GetPageSet();
  context.pane = document->GetActiveViewPane();
  context.page = page;
  context.code = code;
  return context;
}

// An item deleted while the copy held it (an edit copy the begin sweep
// removed) is not found: there is no use left to give back.
void CUndoRecord::ReleaseFigureCopy(FigureCopy& copy, int releaseItems) {
  if (copy.empty()) return;
  if (itemDocument_ && IsPasteFrame(figures::RecordKindOf(copy.data()))) {
    if (COleUtlItem* item = FindFrameRecordItem(itemDocument_, copy.data())) {
      ReleaseOleItemUse(item);
    }
  }
  if (releaseItems == 1) {
    if (const MISCBLOCK block = ImageBlockOf(copy)) MiscBlockFree(block);
  }
  copy.clear();
}
