/*
 * Takes back and repeats the copying, distributing and plane changes of selected figures. State 0,
 * captured before the change, gives the figures' page, numbers and count. Undo finds copied or
 * moved figures by position alone, as the last ones on their pages, so it needs those page ends
 * just as the command left them. Redo builds a new command from the stored parameters and runs it
 * on the selection it is given.
 */
#include "edit/PageCopyUndo.h"

#include <array>
#include <memory>

#include "bwfdm/FdmStore.h"
#include "edit/ChangePlaneCommand.h"
#include "edit/PageCopyCommands.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/OleItems.h"

using shared::FigureKind;

namespace {

// A moved paste frame's record notes that its item is still bound to it.
constexpr uint16_t kFrameLinkedBit = 0x0004;

// Tests the kind alone, not whether the figure was moved; both frame kinds count.
bool IsMovedPasteFrame(const uint8_t* head) {
  const FigureKind kind = figures::RecordKindOf(head);
  return kind == FigureKind::PasteFrame || kind == FigureKind::OleFrame;
}

// The target is set first because the commands read their figures from it.
int RunPageCopyCommand(CEditCommand& command, CSelection* selection) {
  command.SetTarget(selection);
  return command.Run(nullptr, 1);
}

}  // namespace

int CCopyToPagesUndo::Attach(CDravDoc* document) {
  if (!document || !document->GetSelectionManager()) return 0;
  const int frames = document->GetSelectionManager()->CountKind(CSelectionManager::kWorkingSlot,
                                                                selection_counter::kPasteFrames);
  // Two paste frames copied to pages 3 to 5 give 2 * 3 = 6; Close only asks whether the number is
  // zero.
  linkCount_ = frames > 0 ? frames * (last_ - first_ + 1) : 0;
  return CaptureSelection(document, kBefore);
}

int CCopyToPagesUndo::Close(CDravDoc* document) {
  if (linkCount_ == 0) return 1;
  // The copies are the last figures of every page of the range: a
  // selection of them per page gives their links.
  for (int16_t page = first_; page <= last_; ++page) {
    // With 12 figures on the page and 3 copies, figures 9, 10 and 11 are selected; a page holding
    // fewer figures than copies fails.
    const int count = document->GetFigureCount(page);
    const int copies = GetStateCount(kBefore);
    if (count < copies) return 0;
    CSelection copy(document);
    copy.Init(PageContext(document, page, kWholePageCode));
    for (int j = count - copies; j < count; ++j) {
      if (!copy.AddFigure(j, kItemAtTail, 1)) return 0;
    }
    if (!SaveOleFrameLinks(document, copy)) return 0;
  }
  return 1;
}

int CCopyToPagesUndo::UndoChange(CDravDoc* document, CSelection*) {
  const int copies = GetStateCount(kBefore);
  for (int16_t page = first_; page <= last_; ++page) {
    // The figures' own page received no copy.
    if (page == GetStatePage(kBefore)) continue;
    // The count is read once and the deletion runs downwards: with 12 figures and 3 copies it
    // takes 11, 10 and 9, so no deletion renumbers one still to come.
    const int count = document->GetFigureCount(page);
    for (int j = 0; j < copies; ++j) {
      if (!document->DeleteFigure(page, count - 1 - j)) return 0;
    }
  }
  document->RedrawAllPanes();
  return 1;
}

int CCopyToPagesUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  // Flag 0 keeps the command from making new items; the copies are bound to the items recorded in
  // Close instead.
  CCopyToPagesCommand command(document, first_, last_, 0);
  if (RunPageCopyCommand(command, selection) != 1) return 0;
  return RelinkOleFrames(document, GetOleFrameLinks());
}

int CDistributeToPagesUndo::MoveBack(CDravDoc* document) {
  const int16_t home = GetStatePage(kBefore);
  // Runs from the first figure up, so that the lower numbers are filled again before a higher one
  // is inserted: with 2 and 5 taken out, 2 has to be back before 5 fits its old place.
  for (int j = 0; j < GetStateCount(kBefore); ++j) {
    const int16_t page = static_cast<int16_t>(first_ + j);
    // Read before the insertion. If the home page holds 5 figures, the moved one is number 4;
    // inserting it lower down pushes that one to 5, which equals count.
    const int count = document->GetFigureCount(page);
    if (count <= 0) return 0;
    std::unique_ptr<CFigureObject> figure =
        document->LoadFigureObject(&document->GetPageSet(), page, count - 1, FDM_PART_WHOLE);
    if (!figure) return 0;
    uint8_t* record = figure->GetRecord();
    if (IsMovedPasteFrame(record)) {
      // Set in the loaded record before it is inserted, so that the restored figure carries the
      // bit.
      shared::PutU16LE(record + paste_frame::kFlagsAt,
                       shared::ReadU16LE(record + paste_frame::kFlagsAt) | kFrameLinkedBit);
    }
    if (!document->InsertFigure(home, GetFigureNumber(kBefore, j), record)) return 0;
    // On the figures' own page the insertion moved the last figure up.
    if (!document->DeleteFigure(page, page == home ? count : count - 1)) return 0;
  }
  return 1;
}

int CDistributeToPagesUndo::UndoChange(CDravDoc* document, CSelection* selection) {
  int done = 1;
  if (move_ == 1) {
    done = MoveBack(document);
  } else {
    // Copies left their sources alone, so removing the last figure of each page is enough; the
    // loop stops at the first failure.
    for (int j = 0; j < GetStateCount(kBefore) && done; ++j) {
      const int16_t page = static_cast<int16_t>(first_ + j);
      done = document->DeleteFigure(page, document->GetFigureCount(page) - 1);
    }
  }
  if (done) done = BuildSelection(document, kBefore, selection) ? 1 : 0;
  // Redrawn even after a failure, since some pages may already have changed.
  document->RedrawAllPanes();
  return done;
}

int CDistributeToPagesUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  CDistributeToPagesCommand command(document, first_, move_);
  return RunPageCopyCommand(command, selection);
}

int CChangePlaneUndo::Attach(CDravDoc* document) {
  CSelectionManager* manager = document ? document->GetSelectionManager() : nullptr;
  if (!manager) return 0;
  // The capture runs with the current selection swapped into the working slot. The second swap
  // below puts both back and is reached on failure too.
  manager->SwapSlots(CSelectionManager::kCurrentSlot, CSelectionManager::kWorkingSlot);
  int done = CaptureSelection(document, kBefore);
  std::array<uint8_t, FDM_HEAD_BYTES> head{};
  planes_.assign(static_cast<size_t>(GetStateCount(kBefore)), 0);
  for (int i = GetStateCount(kBefore) - 1; i >= 0 && done; --i) {
    done = document->ReadFigure(GetStatePage(kBefore), GetFigureNumber(kBefore, i), head.data(),
                                static_cast<int>(head.size()), FDM_PART_HEAD);
    // Entry i belongs to figure i of state 0, the pairing that undo relies on.
    planes_[static_cast<size_t>(i)] = head[figures::kPlaneAt];
  }
  manager->SwapSlots(CSelectionManager::kCurrentSlot, CSelectionManager::kWorkingSlot);
  // A failed read drops the planes and the captured state together, so no half-filled record
  // stays.
  if (!done) {
    planes_.clear();
    FreeAll();
  }
  return done;
}

int CChangePlaneUndo::UndoChange(CDravDoc* document, CSelection* selection) {
  const int16_t page = GetStatePage(kBefore);
  for (int i = GetStateCount(kBefore) - 1; i >= 0; --i) {
    const int16_t number = static_cast<int16_t>(GetFigureNumber(kBefore, i));
    FigureCopy copy = ReadFigureCopy(document, page, number, 0);
    if (copy.empty()) return 0;
    // Only the plane byte changes in the copy just read, so the rest of the figure is written back
    // as it stands now.
    copy[figures::kPlaneAt] = planes_[static_cast<size_t>(i)];
    if (!document->ReplaceFigure(page, number, copy.data())) return 0;
  }
  const int done = BuildSelection(document, kBefore, selection) ? 1 : 0;
  document->RedrawAllPanes();
  return done;
}

int CChangePlaneUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  CChangePlaneCommand command(document, plane_);
  return RunPageCopyCommand(command, selection);
}
