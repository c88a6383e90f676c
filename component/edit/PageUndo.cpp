// The saved pages of the page records: taking copies of a run of page
// slots and putting them back.
#include <algorithm>
#include <new>

#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "edit/PageOperationUndo.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "figures/FrameRecord.h"
#include "geometry/PlaneMasks.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/OleItemUndo.h"
#include "shell/OleItems.h"
#include "view/errors/LibraryErrors.h"

namespace {

using shared::FigureKind;

// The page-state bits set on a slot while it is copied into, as the page
// operations set them.
constexpr int kCopyStateBits = 3;
constexpr int kStateBitsMask = 7;
// A view-object record: its page at byte 34; the table's 16-byte header
// holds the count in its first word.
constexpr uint32_t kViewObjectHeaderBytes = 16;
constexpr uint32_t kViewObjectRecordBytes = 96;
constexpr uint32_t kViewObjectPageAt = 34;

bool IsPasteFrameKind(int kind) {
  return kind == static_cast<int>(FigureKind::PasteFrame) ||
         kind == static_cast<int>(FigureKind::OleFrame);
}

}  // namespace

void CPageUndo::TakeLeadingCount(CDravDoc* document) {
  leadingCount_ = static_cast<int16_t>(
      document->CountLeadingMarkedFigures(document->GetPageSet(), document->GetFirstPageIndex()));
}

int CPageUndo::CopyLastPages(CDravDoc* document, int group, int count) {
  const int last = document->GroupLastSlot(group);
  const int firstOfGroup = document->GroupSlot(group, 1);
  const int first = std::max(last - count + 1, firstOfGroup);
  return CopyPages(document, first, last, kFigures | kSettings);
}

int CPageUndo::CopyPageRange(CDravDoc* document, int group, int first, int count) {
  const int from = document->GroupSlot(group, first);
  const int through = std::min(from + count - 1, document->GroupLastSlot(group));
  return CopyPages(document, from, through, kFigures | kSettings);
}

int CPageUndo::CopyPages(CDravDoc* document, int first, int last, int parts) {
  FreeAll();
  if (last < first) return 1;
  firstSlot_ = static_cast<int16_t>(first);
  parts_ = parts;
  pages_.assign(static_cast<size_t>(last - first + 1), SavedPage{});
  try {
    if ((parts & kFigures) && !SaveFigures(document, first, last)) {
      FreeAll();
      return 0;
    }
    if (!(parts & kSettings)) return 1;
    for (int slot = first; slot <= last; ++slot) {
      SavedPage& saved = pages_[static_cast<size_t>(slot - first)];
      if (const PagePlaneSettings* settings = document->GetPageObject(slot)) {
        saved.settings = *settings;
        saved.hasSettings = true;
      }
      if (slot <= document->GetBackPageCount()) document->GetBackPageName(slot, &saved.name);
    }
    if (!ReadViewObjectsOn(document, first, last, &viewObjects_)) {
      FreeAll();
      return 0;
    }
  } catch (const std::bad_alloc&) {
    // Memory running out refuses the record: the list then drops it.
    FreeAll();
    return 0;
  } catch (...) {
    FreeAll();
    throw;
  }
  return 1;
}

// The copies live in a page set of their own, slot k + 1 for the k-th
// saved page, so that the whole page is copied in one store call. Image
// frames get blocks of their own, which the operation may free, and paste
// frames hold a use of their items, which it may remove.
int CPageUndo::SaveFigures(CDravDoc* document, int first, int last) {
  HFDM store = document->GetStore();
  const FDMPAGESET set = ToStorePageSet(document->GetPageSet());
  const int count = last - first + 1;
  document->CreatePageSet(&copy_, count, 0);
  hasCopy_ = true;
  copyDocument_ = document;
  const FDMPAGESET copy = ToStorePageSet(copy_);
  for (int k = 0; k < count; ++k) {
    const int slot = first + k;
    if (!FdmCopyPage(store, &set, slot, &copy, k + 1)) RaiseFigureStoreError(store);
    SavedPage& saved = pages_[static_cast<size_t>(k)];
    const int figures = FdmGetFigureCount(store, &copy, k + 1);
    if (figures < 0) RaiseFigureStoreError(store);
    for (int index = 0; index < figures; ++index) {
      int kind = 0, size = 0;
      if (!FdmGetFigureInfo(store, &copy, k + 1, index, &kind, &size)) {
        RaiseFigureStoreError(store);
      }
      if (kind == static_cast<int>(FigureKind::ImageFrame)) {
        const FigureCopy record = GiveOwnImageBlock(store, copy, k + 1, index);
        saved.imageFrames.emplace_back(index,
                                       shared::ReadU32LE(record.data() + figures::kImageBlockAt));
      } else if (IsPasteFrameKind(kind)) {
        const FigureCopy record = ReadStoreFigure(store, copy, k + 1, index);
        COleUtlItem* item = FindFrameRecordItem(document, record.data());
        if (!item) return 0;
        AddOleItemUse(item);
        heldItems_.push_back(item);
        saved.pasteFrames.push_back(index);
      }
    }
  }
  return 1;
}

int CPageUndo::ReadViewObjectsOn(CDravDoc* document, int first, int last,
                                 std::vector<SavedViewObject>* out) {
  const uint32_t count = document->GetViewObjectCount();
  for (uint32_t index = 0; index < count; ++index) {
    SavedViewObject entry;
    entry.index = index;
    if (!document->ReadViewObject(entry.record.data(), index)) return 0;
    const int16_t page = shared::ReadI16LE(entry.record.data() + kViewObjectPageAt);
    if (page >= first && page <= last) out->push_back(entry);
  }
  return 1;
}

// Written into the table directly: the table's own writer would take the
// write for a new change of the document.
int CPageUndo::RewriteViewObjects(CDravDoc* document, const std::vector<SavedViewObject>& saved) {
  const MISCBLOCK table = document->GetViewObjectTable();
  for (const SavedViewObject& entry : saved) {
    std::array<uint8_t, kViewObjectRecordBytes> current{};
    if (!document->ReadViewObject(current.data(), entry.index)) continue;
    if (shared::ReadI16LE(current.data() + kViewObjectPageAt) !=
        shared::ReadI16LE(entry.record.data() + kViewObjectPageAt)) {
      continue;
    }
    if (MiscBlockOverwrite(table, kViewObjectHeaderBytes + entry.index * kViewObjectRecordBytes,
                           kViewObjectRecordBytes, entry.record.data()) != kViewObjectRecordBytes) {
      return 0;
    }
  }
  return 1;
}

int CPageUndo::RestorePages(CDravDoc* document) {
  if ((parts_ & kFigures) && hasCopy_ && !RestoreFigures(document)) return 0;
  if (!(parts_ & kSettings)) return 1;
  RestoreSettings(document);
  return RestoreViewObjects(document);
}

int CPageUndo::RestoreFigures(CDravDoc* document) {
  HFDM store = document->GetStore();
  const FDMPAGESET set = ToStorePageSet(document->GetPageSet());
  const FDMPAGESET copy = ToStorePageSet(copy_);
  CUndoManager* undo = document->GetUndoManager();
  for (size_t k = 0; k < pages_.size(); ++k) {
    const int slot = firstSlot_ + static_cast<int>(k);
    FdmSetPlaneFlags(store, &set, slot, 1, kCopyStateBits);
    const int copied = FdmCopyPage(store, &copy, static_cast<int>(k) + 1, &set, slot);
    FdmSetPlaneFlags(store, &set, slot, 0, kStateBitsMask);
    if (!copied) return 0;
    // The copy keeps its blocks for a later undo; the page gets its own,
    // which a rollback of this step frees again.
    GiveCopiedImageFramesOwnBlocks(store, set, slot, 0, undo);
    for (int index : pages_[k].pasteFrames) {
      SetFrameFigureItemFlags(document, slot, index, ItemAdded);
    }
    if (!pages_[k].pasteFrames.empty()) RetieFrameItemsOfPage(document, slot);
  }
  return 1;
}

void CPageUndo::RestoreSettings(CDravDoc* document) {
  for (size_t k = 0; k < pages_.size(); ++k) {
    const int slot = firstSlot_ + static_cast<int>(k);
    const SavedPage& saved = pages_[k];
    if (saved.hasSettings) {
      if (PagePlaneSettings* target = document->GetPageObject(slot)) {
        *target = saved.settings;
        target->document = document;
        for (ScaleGuide& guide : target->scaleGuides) guide.page = target;
      }
    }
    if (slot <= document->GetBackPageCount()) document->SetBackPageName(slot, saved.name);
  }
}

// Each record goes back to the index it had, in ascending order, so that
// the records before it stand where they stood. What stands on the pages
// now (records a clearing left) gives way first.
int CPageUndo::RestoreViewObjects(CDravDoc* document) {
  const int last = firstSlot_ + static_cast<int>(pages_.size()) - 1;
  for (uint32_t index = document->GetViewObjectCount(); index-- > 0;) {
    std::array<uint8_t, kViewObjectRecordBytes> record{};
    if (!document->ReadViewObject(record.data(), index)) return 0;
    const int16_t page = shared::ReadI16LE(record.data() + kViewObjectPageAt);
    if (page >= firstSlot_ && page <= last && !document->DeleteViewObject(index)) return 0;
  }
  const MISCBLOCK table = document->GetViewObjectTable();
  for (const SavedViewObject& entry : viewObjects_) {
    std::array<uint8_t, kViewObjectHeaderBytes> header{};
    if (!document->ReadViewObjectHeader(header.data())) return 0;
    const uint32_t count = shared::ReadU32LE(header.data());
    const uint32_t index = std::min(entry.index, count);
    if (MiscBlockInsert(table, kViewObjectHeaderBytes + index * kViewObjectRecordBytes,
                        kViewObjectRecordBytes, entry.record.data()) != kViewObjectRecordBytes) {
      return 0;
    }
    shared::PutU32LE(header.data(), count + 1);
    if (!document->WriteViewObjectHeader(header.data())) return 0;
  }
  return 1;
}

void CPageUndo::FreeAll() {
  for (COleUtlItem* item : heldItems_) ReleaseOleItemUse(item);
  heldItems_.clear();
  for (const SavedPage& page : pages_) {
    for (const auto& frame : page.imageFrames) {
      if (frame.second) MiscBlockFree(frame.second);
    }
  }
  pages_.clear();
  viewObjects_.clear();
  if (hasCopy_) copyDocument_->FreePageSet(&copy_);
  hasCopy_ = false;
  copy_ = {};
  parts_ = 0;
}
