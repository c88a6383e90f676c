// Undo and redo of inserting, deleting, moving, copying and clearing pages.
#include "edit/PageOperationUndo.h"

#include <algorithm>
#include <array>

#include "bwfdm/FdmStore.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "geometry/PlaneMasks.h"
#include "shell/DravDoc.h"
#include "shell/OleItems.h"
#include "view/errors/LibraryErrors.h"

namespace {

// The page operations' flags: delete mode 1 removes the pages; insert mode
// 1 inserts the copies as pages.
constexpr int kRemovePages = 1;
constexpr int kInsertCopies = 1;

int PagesIn(const CDravDoc* document, int group) {
  return group == CDravDoc::kPageGroup ? document->GetPageCount() : document->GetBackPageCount();
}

}  // namespace

int CInsertPagesUndo::Attach(CDravDoc* document) {
  TakeLeadingCount(document);
  return CopyLastPages(document, group, count);
}

int CInsertPagesUndo::Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  if (!document->DeletePages(group, position, count, kRemovePages)) return 0;
  if (!RestorePages(document)) return 0;
  document->RefreshPanePlanes();
  return 1;
}

int CInsertPagesUndo::Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  return document->InsertPages(group, position, count);
}

int CDeletePagesUndo::Attach(CDravDoc* document) {
  TakeLeadingCount(document);
  return CopyPageRange(document, group, first, count);
}

// Removed pages come back as empty pages first (the insertion pushes out
// the empty pages the deletion left at the group's end), then get their
// figures, settings and view objects.
int CDeletePagesUndo::Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  if (deleteMode == kRemovePages && !document->InsertPages(group, first, count)) return 0;
  if (!RestorePages(document)) return 0;
  document->RefreshPanePlanes();
  return 1;
}

int CDeletePagesUndo::Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  return document->DeletePages(group, first, count, deleteMode);
}

int CMovePagesUndo::Attach(CDravDoc* document) {
  TakeLeadingCount(document);
  if (sourceGroup == destinationGroup) return 1;
  if (sourceGroup != CDravDoc::kPageGroup) {
    movedNames_.assign(static_cast<size_t>(last - first + 1), std::u16string());
    for (int i = first; i <= last; ++i) {
      document->GetBackPageName(i, &movedNames_[static_cast<size_t>(i - first)]);
    }
  }
  if (!ReadViewObjectsOn(document, document->GroupSlot(sourceGroup, first),
                         document->GroupSlot(sourceGroup, last), &movedViewObjects_)) {
    return 0;
  }
  return CopyLastPages(document, destinationGroup, last - first + 1);
}

// The pages go back with the opposite move: from where they stand now to
// before the page that followed them. Within one group a range that ended
// the group has no such page; the pages the move pushed down go back up
// instead.
int CMovePagesUndo::Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  const int n = last - first + 1;
  int moved = 0;
  if (sourceGroup != destinationGroup) {
    moved = document->MovePages(sourceGroup, first, destinationGroup, destination,
                                destination + n - 1, leadingCount_);
  } else if (first < destination) {
    moved = document->MovePages(sourceGroup, first, destinationGroup, destination - n,
                                destination - 1, leadingCount_);
  } else if (last == PagesIn(document, sourceGroup)) {
    moved = document->MovePages(sourceGroup, destination, destinationGroup, destination + n, last,
                                leadingCount_);
  } else {
    moved = document->MovePages(sourceGroup, last + 1, destinationGroup, destination,
                                destination + n - 1, leadingCount_);
  }
  if (!moved || !RestorePages(document)) return 0;
  for (size_t i = 0; i < movedNames_.size(); ++i) {
    document->SetBackPageName(first + static_cast<int>(i), movedNames_[i]);
  }
  if (!RewriteViewObjects(document, movedViewObjects_)) return 0;
  document->RefreshPanePlanes();
  return 1;
}

int CMovePagesUndo::Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  return document->MovePages(destinationGroup, destination, sourceGroup, first, last, 0);
}

CCopyPagesUndo::~CCopyPagesUndo() {
  for (const OleFrameLink& link : links_) ReleaseOleItemUse(link.item);
}

int CCopyPagesUndo::Attach(CDravDoc* document) {
  TakeLeadingCount(document);
  if (insertMode != kInsertCopies) return 1;
  return CopyLastPages(document, destinationGroup, (last - first + 1) * std::max<int>(repeat, 1));
}

int CCopyPagesUndo::TargetSlot(CDravDoc* document, int i, int r) const {
  return document->GroupSlot(destinationGroup, destination + (i - first) + r * (last - first + 1));
}

// The copies' paste frames: every figure of an inserted page, else the
// figures the copy appended (as many from the end as the source holds).
int CCopyPagesUndo::GatherLinks(CDravDoc* document) {
  if (linksGathered_) return 1;
  std::array<uint8_t, FDM_HEAD_BYTES> head{};
  for (int i = first; i <= last; ++i) {
    const int source = document->GroupSlot(sourceGroup, i);
    for (int r = 0; r < std::max<int>(repeat, 1); ++r) {
      const int target = TargetSlot(document, i, r);
      const int figures = document->GetFigureCount(target);
      const int copied = insertMode == kInsertCopies
                             ? figures
                             : std::min<int>(figures, document->GetFigureCount(source));
      for (int index = figures - copied; index < figures; ++index) {
        if (!document->ReadFigure(target, index, head.data(), static_cast<int>(head.size()),
                                  FDM_PART_HEAD)) {
          return 0;
        }
        if (!IsPasteFrameRecord(head.data())) continue;
        COleUtlItem* item = FindFrameRecordItem(document, head.data());
        if (!item) return 0;
        AddOleItemUse(item);
        links_.push_back(
            OleFrameLink{static_cast<uint16_t>(target), static_cast<uint16_t>(index), item});
      }
    }
  }
  linksGathered_ = true;
  return 1;
}

int CCopyPagesUndo::Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  if (!GatherLinks(document)) return 0;
  const int total = (last - first + 1) * std::max<int>(repeat, 1);
  if (insertMode == kInsertCopies) {
    if (!document->DeletePages(destinationGroup, destination, total, kRemovePages) ||
        !RestorePages(document)) {
      return 0;
    }
    document->RefreshPanePlanes();
    return 1;
  }
  HFDM store = document->GetStore();
  const FDMPAGESET set = ToStorePageSet(document->GetPageSet());
  std::array<uint8_t, FDM_HEAD_BYTES> head{};
  for (int i = first; i <= last; ++i) {
    const int copied = document->GetFigureCount(document->GroupSlot(sourceGroup, i));
    for (int r = 0; r < std::max<int>(repeat, 1); ++r) {
      const int target = TargetSlot(document, i, r);
      const int figures = document->GetFigureCount(target);
      if (copied > figures) return 0;
      std::vector<int32_t> numbers;
      for (int index = figures - copied; index < figures; ++index) {
        if (!document->ReadFigure(target, index, head.data(), static_cast<int>(head.size()),
                                  FDM_PART_HEAD)) {
          return 0;
        }
        if (IsPasteFrameRecord(head.data()))
          SetFrameRecordItemFlags(document, head.data(), ItemRemoved);
        numbers.push_back(index);
      }
      if (numbers.empty()) continue;
      // The copies' image frames own their blocks, which go with them.
      document->GetUndoManager()->RegisterImageBlocksFrom(CUndoList::kFreeOnCommit,
                                                          figures - copied, target);
      if (!FdmSelectPage(store, &set, target) || !FdmSelectEditPage(store, &set, target) ||
          !FdmDeleteFigureList(store, static_cast<int>(numbers.size()), numbers.data())) {
        RaiseFigureStoreError(store);
      }
    }
  }
  document->RedrawAllPanes();
  return 1;
}

// The copies are made without new items; the links bind them to the items
// the first run made.
int CCopyPagesUndo::Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  if (!document->CopyPages(destinationGroup, destination, sourceGroup, first, last, insertMode,
                           repeat, 0)) {
    return 0;
  }
  return CSelectionUndo::RelinkOleFrames(document, links_);
}

// Clearing keeps the page settings and view objects: only the figures are
// saved, from the first page slot to the last one holding any.
int CClearPagesUndo::Attach(CDravDoc* document) {
  TakeLeadingCount(document);
  int lastUsed = 0;
  for (int slot = document->GetPageSlotCount(); slot >= 1; --slot) {
    if (document->GetFigureCount(slot) > 0) {
      lastUsed = slot;
      break;
    }
  }
  return CopyPages(document, 1, lastUsed, kFigures);
}

int CClearPagesUndo::Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  if (!RestorePages(document)) return 0;
  document->ResetAllPanes();
  document->RefreshPageTabs();
  document->FireRedisplayRefFigPalette();
  return 1;
}

int CClearPagesUndo::Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  return document->ClearAllPages(1, 1);
}
