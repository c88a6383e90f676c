/*
 * Undoes an alignment by giving each figure its own way back. Attach must come first and stores
 * the corners before the change, KeepRemovedFigure collects figures while the change deletes them,
 * and Close turns the stored corners into offsets. Undo reinserts the deleted figures before the
 * snapshot is replayed, and UndoChange applies the offsets. Redo does not use the offsets but runs
 * the alignment again.
 */
#include "edit/MoveEachFigureUndo.h"

#include <algorithm>
#include <array>
#include <memory>

#include "bwfdm/FdmStore.h"
#include "edit/AlignFiguresCommand.h"
#include "edit/UndoManager.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "interaction/Selection.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/FrameOleItems.h"

// Releases the copies still held; after a successful undo the list is already empty.
CMoveEachFigureUndo::~CMoveEachFigureUndo() {
  for (Removed& r : removed_) ReleaseFigureCopy(r.record, 0);
}

void CMoveEachFigureUndo::KeepRemovedFigure(CDravDoc* document, int number,
                                            const std::vector<uint8_t>& record) {
  // The search keeps the list sorted and free of duplicates, which Undo relies on. A number handed
  // over twice has its older copy released before the new one replaces it.
  auto at = std::lower_bound(removed_.begin(), removed_.end(), number,
                             [](const Removed& r, int n) { return r.number < n; });
  if (at != removed_.end() && at->number == number) {
    ReleaseFigureCopy(at->record, 0);
  } else {
    at = removed_.insert(at, Removed{number, {}});
  }
  at->record = record;
  // A paste frame's item, removed with the frame, stays alive while the
  // copy holds it.
  if (figures::RecordKindOf(record.data()) == shared::FigureKind::PasteFrame) {
    HoldOleFrame(document, at->record);
  }
}

bool CMoveEachFigureUndo::IsRemoved(int number) const {
  return std::any_of(removed_.begin(), removed_.end(),
                     [number](const Removed& r) { return r.number == number; });
}

bool CMoveEachFigureUndo::ReadCorners(CDravDoc* document, std::vector<FDMPOINT>& corners) const {
  const int count = GetStateCount(kBefore);
  corners.assign(static_cast<size_t>(count), FDMPOINT{});
  for (int i = count - 1; i >= 0; --i) {
    const int number = GetFigureNumber(kBefore, i);
    if (IsRemoved(number)) continue;
    // Deleting a figure moves the later ones down by one. With 2 and 5 removed, the figure once
    // numbered 7 is found at 7 - 2 = 5. While nothing has been removed the count is 0 and the
    // number is used as it stands.
    const auto below = std::count_if(removed_.begin(), removed_.end(),
                                     [number](const Removed& r) { return r.number < number; });
    std::unique_ptr<CFigureObject> figure =
        document->LoadFigureObject(&document->GetPageSet(), GetStatePage(kBefore),
                                   number - static_cast<int>(below), FDM_PART_WHOLE);
    FDMRECT bounds{};
    if (!figure || !figure->GetBoundsRect(&bounds, 1)) return false;
    corners[static_cast<size_t>(i)] = FDMPOINT{bounds.left, bounds.top};
  }
  return true;
}

int CMoveEachFigureUndo::Attach(CDravDoc* document) {
  if (!CaptureSelection(document, kBefore)) return 0;
  // Until Close runs, offsets_ holds the absolute corners, not offsets.
  if (!ReadCorners(document, offsets_)) {
    offsets_.clear();
    return 0;
  }
  return 1;
}

// Subtracts the present corners from the stored ones: a corner that went from (100, 50) to (130,
// 50) leaves the offset (-30, 0). It must run once for each Attach, because a second call would
// subtract from offsets instead of corners. Both lists have one entry per figure of the before
// state, so one index serves both.
int CMoveEachFigureUndo::Close(CDravDoc* document) {
  std::vector<FDMPOINT> corners;
  if (!ReadCorners(document, corners)) return 0;
  for (size_t i = 0; i < offsets_.size(); ++i) {
    // A deleted figure comes back as it was stored, where it was.
    if (IsRemoved(GetFigureNumber(kBefore, static_cast<int>(i)))) {
      // A zero offset makes UndoChange pass over the figure.
      offsets_[i] = FDMPOINT{};
      continue;
    }
    offsets_[i].x -= corners[i].x;
    offsets_[i].y -= corners[i].y;
  }
  return 1;
}

int CMoveEachFigureUndo::Undo(CDravDoc* document, short* firstPage, FDMRECT* firstArea,
                              short* secondPage, FDMRECT* secondArea) {
  // In ascending order, so that each lands at its former number.
  for (Removed& r : removed_) {
    if (!InsertFigureCopy(document, static_cast<int16_t>(GetStatePage(kBefore)),
                          static_cast<int16_t>(r.number), r.record)) {
      return 0;
    }
    ReleaseFigureCopy(r.record, 0);
  }
  const int done = CSelectionUndo::Undo(document, firstPage, firstArea, secondPage, secondArea);
  // The figures are on the page again; redo hands them over anew.
  if (done) removed_.clear();
  return done;
}

// Looks figures up by their numbers in the before state, so the deleted ones must be back on the
// page by now. The offsets are parallel to that state's order.
int CMoveEachFigureUndo::UndoChange(CDravDoc* document, CSelection* selection) {
  const shared::PageSetRecord& pageSet = selection->GetPageSet();
  for (int i = GetStateCount(kBefore) - 1; i >= 0; --i) {
    const int number = GetFigureNumber(kBefore, i);
    const FDMPOINT offset = offsets_[static_cast<size_t>(i)];
    if (offset.x == 0 && offset.y == 0) continue;
    std::unique_ptr<CFigureObject> figure =
        document->LoadFigureObject(&pageSet, selection->GetPage(), number, FDM_PART_WHOLE);
    // The move changes only the loaded object; the page changes when its record is written back.
    if (!figure || !figure->Move(offsets_[static_cast<size_t>(i)]) ||
        !document->ReplaceFigureIn(&pageSet, selection->GetPage(), number, figure->GetRecord())) {
      return 0;
    }
    const shared::FigureKind kind = figures::RecordKindOf(figure->GetRecord());
    // These two kinds get a further position update, made from the record that has just been
    // moved.
    if (kind == shared::FigureKind::PasteFrame || kind == shared::FigureKind::OleFrame) {
      UpdateFrameItemPosition(document, figure->GetRecord());
    }
  }
  // The figures moved under the selection: its extents are computed anew.
  selection->InvalidateRegions();
  return 1;
}

int CMoveEachFigureUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  CAlignFiguresCommand command(document);
  CAlignFiguresCommand::Parameters p;
  // The options are read by position, so whoever builds this record must fill the array in this
  // same order.
  p.mode = options_[0];
  p.region = options_[1];
  p.hmode = options_[2];
  p.vmode = options_[3];
  p.hpos = options_[4];
  p.vpos = options_[5];
  p.rectangle = rect_;
  command.SetParameters(p);
  // Only the record's own redo runs on the answer the user gave; a repeat
  // on another selection asks again and opens a step of its own.
  CUndoManager* undo = document->GetUndoManager();
  if (undo && undo->IsReplaying()) command.ReplayFor(this);
  if (!command.SetTarget(selection)) return 0;
  return command.Run(nullptr, 1) == 1 ? 1 : 0;
}
