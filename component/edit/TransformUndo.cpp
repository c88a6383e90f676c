/*
 * Takes back and repeats moves, scalings, rotations, skews and mirrorings of the selected figures.
 * Attach captures the state before the command and Close the state after it, and undo needs both
 * to know which figures to treat and where they are. A plain move is undone by calculation, with
 * the offset negated, while the other transforms rely on the figure copies of their base. Redo
 * runs a new command on the selection it is given and then binds the frames again with the links
 * captured at Close.
 */
#include "edit/TransformUndo.h"

#include <new>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "edit/MirrorCommand.h"
#include "edit/PageStateMark.h"
#include "edit/RotateCommand.h"
#include "edit/ScaleCommand.h"
#include "edit/SkewCommand.h"
#include "figures/FigureRecord.h"
#include "geometry/PlaneMasks.h"
#include "shell/DravDoc.h"
#include "shell/FrameOleItems.h"

// An empty planes_ tells MovedBack that there are no plane bytes to put back, so each failure
// after the list was sized clears it again.
int CDragTransformUndo::Attach(CDravDoc* document) {
  if (!CaptureSelection(document, kBefore)) return 0;
  if (params_.planeOption == 0) return 1;
  const int count = GetStateCount(kBefore);
  try {
    planes_.assign(static_cast<size_t>(count), 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const FDMPAGESET pageSet = ToStorePageSet(document->GetPageSet());
  HFDM store = document->GetStore();
  uint8_t head[FDM_HEAD_BYTES];
  // FdmReadFigure takes no page, so the page of the state must be selected first.
  if (!FdmSelectPage(store, &pageSet, GetStatePage(kBefore))) {
    planes_.clear();
    return 0;
  }
  for (int i = count - 1; i >= 0; --i) {
    if (!FdmReadFigure(store, GetFigureNumber(kBefore, i), head, sizeof head, FDM_PART_HEAD)) {
      planes_.clear();
      return 0;
    }
    planes_[static_cast<size_t>(i)] = head[figures::kPlaneAt];
  }
  return 1;
}

// Here i is the figure's place in the captured state and picks its plane byte, while index is its
// present number on the page; the two differ in general.
FigureCopy CDragTransformUndo::MovedBack(CDravDoc* document, int16_t page, int16_t index, int i) {
  FigureCopy copy = ReadFigureCopy(document, page, index, 0);
  if (copy.empty()) return copy;
  if (!FdmMoveFigure(document->GetStore(), copy.data(), -params_.offset.x, -params_.offset.y)) {
    return {};
  }
  if (!planes_.empty()) copy[figures::kPlaneAt] = planes_[static_cast<size_t>(i)];
  return copy;
}

// Each figure is replaced at its own number, so no number shifts during the loop. A failure
// returns 0 with the figures handled before it already moved back.
int CDragTransformUndo::MoveBackInPlace(CDravDoc* document) {
  const int16_t page = GetStatePage(kBefore);
  for (int i = GetStateCount(kBefore) - 1; i >= 0; --i) {
    const auto n = static_cast<int16_t>(GetFigureNumber(kBefore, i));
    FigureCopy copy = MovedBack(document, page, n, i);
    if (copy.empty()) return 0;
    if (!document->ReplaceFigure(page, n, copy.data())) return 0;
    UpdateFrameItemPosition(document, copy.data());
  }
  return 1;
}

int CDragTransformUndo::MoveBackFromPage(CDravDoc* document) {
  const int16_t from = GetStatePage(kAfter);
  const int16_t to = GetStatePage(kBefore);
  PageStateMark mark(document, document->GetPageSet(), from);
  for (int i = 0; i < GetStateCount(kBefore); ++i) {
    // The figures before this one have left the page already.
    const auto n = static_cast<int16_t>(GetFigureNumber(kAfter, i) - i);
    // Each earlier pass took one figure off the page, so the captured number is lowered by i:
    // figures captured as 7, 8 and 9 are all found at 7. This relies on the state listing its
    // figures in ascending order, as does inserting them at their former numbers one after the
    // other.
    FigureCopy copy = MovedBack(document, from, n, i);
    if (copy.empty()) return 0;
    if (!document->DeleteFigure(from, n) ||
        !document->InsertFigure(to, GetFigureNumber(kBefore, i), copy.data())) {
      return 0;
    }
    UpdateFrameItemPosition(document, copy.data());
  }
  return 1;
}

int CDragTransformUndo::UndoChange(CDravDoc* document, CSelection* selection) {
  // The nested record is undone before the figures, and its failure ends the undo before one of
  // them is touched. The page and area it reports are dropped.
  if (nested_) {
    short page = -1;
    FDMRECT area{};
    if (!nested_->Undo(document, &page, &area, &page, &area)) return 0;
  }
  int done = 0;
  if (params_.copy == 1) {
    done = DeleteStateFigures(document, kAfter, selection, 0);
  } else if (GetStatePage(kBefore) == GetStatePage(kAfter)) {
    done = MoveBackInPlace(document);
  } else {
    done = MoveBackFromPage(document);
  }
  // The former selection is rebuilt only after the figures were put back; a failed step skips it.
  return done && BuildSelection(document, kBefore, selection) ? 1 : 0;
}

int CDragTransformUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  // A copy is changed, so that params_ keeps the page it was given; the redo aims at the page the
  // figures had at Close.
  DragTransformParams params = params_;
  params.page = GetStatePage(kAfter);
  CDragTransformCommand command(document, params);
  if (!command.SetTarget(selection)) return 0;
  if (command.Run(nullptr, 1) != 1) return 0;
  return RelinkOleFrames(document, GetOleFrameLinks());
}

int CDragTransformUndo::Close(CDravDoc* document) {
  return CaptureSelection(document, kAfter, params_.copy == 1 ? 1 : 0);
}

int CTransformUndo::Close(CDravDoc* document) {
  return CaptureSelection(document, kAfter, copy_ == 1 ? 1 : 0);
}

int CTransformUndo::Attach(CDravDoc* document) {
  if (copy_ == 1) return CaptureSelection(document, kBefore);
  return CSavedFiguresUndo::Attach(document);
}

int CTransformUndo::UndoChange(CDravDoc* document, CSelection* selection) {
  const int done = copy_ == 1 ? DeleteStateFigures(document, kAfter, selection, 0)
                              : CSavedFiguresUndo::UndoChange(document, selection);
  return done && BuildSelection(document, kBefore, selection) ? 1 : 0;
}

// The figures are saved before the command runs, since it changes what the next undo has to put
// back.
int CTransformUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  if (!SaveBefore(document)) return 0;
  std::unique_ptr<CFigureTransformCommand> command = MakeCommand(document);
  if (!command->SetTarget(selection)) return 0;
  if (command->Run(nullptr, 1) != 1) return 0;
  return RelinkOleFrames(document, GetOleFrameLinks());
}

// The record holds the factors without kPercent and the command takes them with it, so the
// multiplication here has to match the way the command fills the record. The same holds for the
// two factors of the skew below.
std::unique_ptr<CFigureTransformCommand> CScaleUndo::MakeCommand(CDravDoc* document) {
  return std::make_unique<CScaleCommand>(
      document, value_, CScaleCommand::kBothSeparately, scaleX_ * CFigureTransformCommand::kPercent,
      scaleY_ * CFigureTransformCommand::kPercent, reference_, copy_, optionD_, optionE_, 0);
}

std::unique_ptr<CFigureTransformCommand> CRotateUndo::MakeCommand(CDravDoc* document) {
  return std::make_unique<CRotateCommand>(document, angle_, reference_, copy_, optionD_, optionE_,
                                          0);
}

std::unique_ptr<CFigureTransformCommand> CFactorTransformUndo::MakeCommand(CDravDoc* document) {
  return std::make_unique<CSkewCommand>(
      document, CSkewCommand::kBoth, first_ * CFigureTransformCommand::kPercent,
      second_ * CFigureTransformCommand::kPercent, reference_, copy_, optionD_, optionE_, 0);
}

// The axis runs through reference_ and second_. The option words are not passed on; the
// constructor sets them to 0.
std::unique_ptr<CFigureTransformCommand> CAxisTransformUndo::MakeCommand(CDravDoc* document) {
  return std::make_unique<CMirrorCommand>(document, CMirrorCommand::kTwoPointAxis, reference_,
                                          second_, copy_, 0);
}
