// Undo of deleting the figures of some planes from a run of pages.
#include <algorithm>
#include <array>
#include <new>

#include "bwfdm/FdmStore.h"
#include "edit/PageOperationUndo.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/OleItemUndo.h"

namespace {

// The operation's delete mode that removes a page it left empty.
constexpr int kRemoveEmptiedPages = 1;
// The planes the mask can name: bit n - 1 for plane n.
constexpr int kHighestMaskPlane = 16;

}  // namespace

CRemovePlaneFiguresUndo::~CRemovePlaneFiguresUndo() { FreeEntries(); }

void CRemovePlaneFiguresUndo::FreeEntries() {
  for (PageEntry& entry : entries_) {
    for (FigureCopy& copy : entry.copies) ReleaseFigureCopy(copy, 1);
  }
  entries_.clear();
}

// The figures are chosen as the operation chooses them, on the same pages:
// count pages from first, within first's group.
int CRemovePlaneFiguresUndo::Attach(CDravDoc* document) {
  const bool background = first <= document->GetBackPageCount();
  const int groupLast =
      document->GroupLastSlot(background ? CDravDoc::kBackPageGroup : CDravDoc::kPageGroup);
  const int last = std::min<int>(first + count - 1, groupLast);
  std::array<uint8_t, FDM_HEAD_BYTES> head{};
  try {
    for (int slot = last; slot >= first; --slot) {
      PageEntry entry;
      entry.slot = static_cast<int16_t>(slot);
      const int figures = document->GetFigureCount(slot);
      for (int index = 0; index < figures; ++index) {
        if (!document->ReadFigure(slot, index, head.data(), static_cast<int>(head.size()),
                                  FDM_PART_HEAD)) {
          FreeEntries();
          return 0;
        }
        const int plane = head[figures::kPlaneAt];
        if (plane < 1 || plane > kHighestMaskPlane || !(planeMask >> (plane - 1) & 1)) continue;
        FigureCopy copy = ReadFigureCopy(document, entry.slot, static_cast<int16_t>(index), 1);
        if (copy.empty()) {
          FreeEntries();
          return 0;
        }
        entry.numbers.push_back(static_cast<int16_t>(index));
        entry.copies.push_back(std::move(copy));
      }
      entry.emptied = deleteMode == kRemoveEmptiedPages && figures > 0 &&
                      static_cast<int>(entry.numbers.size()) == figures;
      entries_.push_back(std::move(entry));
    }
  } catch (const std::bad_alloc&) {
    // Memory running out refuses the record: the list then drops it.
    FreeEntries();
    return 0;
  } catch (...) {
    FreeEntries();
    throw;
  }
  // Entries run from the first page to the last.
  std::reverse(entries_.begin(), entries_.end());
  if (deleteMode != kRemoveEmptiedPages) return 1;
  try {
    if (!CopyPages(document, first, last, kSettings)) {
      FreeEntries();
      return 0;
    }
  } catch (...) {
    FreeEntries();
    throw;
  }
  return 1;
}

int CRemovePlaneFiguresUndo::Close(CDravDoc*) { return first > 0 && count > 0 ? 1 : 0; }

// Every run of removed pages comes back as empty pages in one insertion,
// the runs from the first page on, so that each lands on its old slot;
// then the figures go back to their numbers, the lowest first. The record
// keeps its copies for a later undo: what goes into the store is a copy of
// its own (an image frame with a block of its own).
int CRemovePlaneFiguresUndo::Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  const int backPages = document->GetBackPageCount();
  for (size_t e = 0; e < entries_.size();) {
    if (!entries_[e].emptied) {
      ++e;
      continue;
    }
    size_t end = e;
    while (end < entries_.size() && entries_[end].emptied &&
           entries_[end].slot == entries_[e].slot + static_cast<int>(end - e)) {
      ++end;
    }
    const int slot = entries_[e].slot;
    const int inserted =
        slot <= backPages
            ? document->InsertPages(CDravDoc::kBackPageGroup, slot, static_cast<int>(end - e))
            : document->InsertPages(CDravDoc::kPageGroup, slot - backPages,
                                    static_cast<int>(end - e));
    if (!inserted) return 0;
    e = end;
  }
  if (!RestorePages(document)) return 0;
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    for (size_t i = 0; i < entry->numbers.size(); ++i) {
      FigureCopy own = entry->copies[i];
      const bool image = figures::RecordKindOf(own.data()) == shared::FigureKind::ImageFrame;
      if (image) DuplicateImageBlock(own);
      if (!InsertFigureCopy(document, entry->slot, entry->numbers[i], own)) return 0;
      if (image)
        document->GetUndoManager()->RegisterImageBlock(CUndoList::kFreeOnRollback, own.data());
    }
    if (!entry->numbers.empty()) RetieFrameItemsOfPage(document, entry->slot);
  }
  document->RedrawAllPanes();
  return 1;
}

int CRemovePlaneFiguresUndo::Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  return document->DeletePlanes(first, count, planeMask, deleteMode, 0);
}
