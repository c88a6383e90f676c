/*
 * Carries an edit from its target check to the final redraw. Run checks, prepares and sorts the
 * target, records its old region, and then lets RunInUndoGroup call Execute and the finish step
 * between opening and closing the group. The extents recorded before and after the change, each
 * with its own flag, tell the redraw what to invalidate. The finish step moves the items of paste
 * frames and makes one drawing pass of the page in a scratch memory context. Subclasses steer the
 * run through the virtual methods it asks on the way.
 */
#include "edit/EditCommand.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "edit/PageDrawingPass.h"
#include "edit/UndoManager.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "files/AutoBackup.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SelectionRecords.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/FrameOleItems.h"
#include "shell/InlineHelpers.h"
#include "shell/services/DocumentError.h"
#include "shell/services/UserFeedback.h"
#include "win/Gdi.h"

using shared::FigureKind;

namespace {

// The beep of a command refused because every target is locked.
constexpr int kLockedTargetsBeep = 0;
// The scratch bitmap of the finish step's drawing pass.
constexpr int kFinishBitmapSize = 50;
constexpr char kDisplayDriver[] = "DISPLAY";

bool IsPasteFrameKind(const uint8_t* record) {
  const auto kind = figures::RecordKindOf(record);
  return kind == FigureKind::PasteFrame || kind == FigureKind::OleFrame;
}

// With a from 0 to 10 and b from 10 to 20 across, 10 >= 10 holds, so extents that share just an
// edge meet if they also meet vertically.
bool ExtentsMeet(const FDMRECT& a, const FDMRECT& b) {
  return a.right >= b.left && a.left <= b.right && a.bottom >= b.top && a.top <= b.bottom;
}

// The display context, a memory context compatible with it and the scratch
// bitmap selected into it; everything is released on every way out.
class FinishDrawingContext {
 public:
  // A step that fails leaves its handle null, and previous_ is set only once the bitmap is
  // selected.
  FinishDrawingContext() {
    display_ = CreateDCA(kDisplayDriver, nullptr, nullptr, nullptr);
    if (!display_) return;
    memory_ = CreateCompatibleDC(display_);
    bitmap_ = CreateCompatibleBitmap(display_, kFinishBitmapSize, kFinishBitmapSize);
    if (memory_ && bitmap_) previous_ = SelectObject(memory_, bitmap_);
  }
  ~FinishDrawingContext() {
    // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
    // into a context.
    if (memory_ && previous_) SelectObject(memory_, previous_);
    if (bitmap_) DeleteObject(bitmap_);
    if (memory_) DeleteDC(memory_);
    if (display_) DeleteDC(display_);
  }
  // A copy would release the same handles a second time.
  FinishDrawingContext(const FinishDrawingContext&) = delete;
  FinishDrawingContext& operator=(const FinishDrawingContext&) = delete;

  // Testing previous_ covers every step of the constructor: it is null unless both contexts and
  // the bitmap were made and the selection worked.
  HDC Memory() const { return previous_ ? memory_ : nullptr; }

 private:
  HDC display_ = nullptr;
  HDC memory_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace

ExtentInvalidation InvalidatePageExtents(CDravDoc* document, int16_t firstPage,
                                         const FDMRECT* first, int16_t secondPage,
                                         const FDMRECT* second) {
  if (first && second && firstPage == secondPage && ExtentsMeet(*first, *second)) {
    // The union takes the outermost edge on each side: left 0 to right 10 and left 8 to right 25
    // give 0 to 25.
    const FDMRECT united{std::min(first->left, second->left), std::min(first->top, second->top),
                         std::max(first->right, second->right),
                         std::max(first->bottom, second->bottom)};
    document->InvalidatePanesOfPage(firstPage, united);
    return ExtentInvalidation::kUnited;
  }
  if (first) document->InvalidatePanesOfPage(firstPage, *first);
  if (second) document->InvalidatePanesOfPage(secondPage, *second);
  return first || second ? ExtentInvalidation::kSeparate : ExtentInvalidation::kNone;
}

CEditCommand::CEditCommand(CDravDoc* document) : document_(document) {
  if (document_) undoManager_ = document_->GetUndoManager();
}

int CEditCommand::SetTarget(CSelection* target) {
  if (!target) return 0;
  target_ = target;
  return 1;
}

// Needs a target, which Run has tested before. Three figures with three locked beep and end the
// run; with two locked the run goes on and PrepareTargets drops those two.
int CEditCommand::CheckTargets() {
  const int count = target_->GetCount();
  if (count == 0) ThrowDocumentError(edit_error::kNoSelection);
  if (count == target_->CountKind(selection_counter::kLocked)) {
    BeepForKind(kLockedTargetsBeep);
    return 0;
  }
  return 1;
}

// Asked after PrepareTargets, since dropping figures can empty a target that passed CheckTargets.
int CEditCommand::CheckTargetsExist() {
  if (target_->GetCount() == 0) ThrowDocumentError(edit_error::kNoTargetLeft);
  return 1;
}

int CEditCommand::PrepareTargets() {
  if (!target_) return kPrepareFailed;
  // The answer is used as a PrepareTargets code, so the values of DropFlaggedFigures must agree
  // with kPrepared, kPrepareQuietEnd and kPrepareFailed.
  return target_->DropFlaggedFigures();
}

void CEditCommand::BeginUndoGroup(void*) {
  // The three group methods test the same flag, so a command that leaves the group to its caller
  // neither opens, closes nor aborts one here.
  if (ownsUndoGroup_ == 1 && undoManager_) {
    undoManager_->BeginGroup(kGenericUndoCategory, nullptr);
  }
}

void CEditCommand::EndUndoGroup() {
  if (ownsUndoGroup_ == 1 && undoManager_) undoManager_->EndGroup();
}

void CEditCommand::AbortUndoGroup() {
  if (ownsUndoGroup_ == 1 && undoManager_) undoManager_->AbortGroup();
}

int CEditCommand::Run(void* argument, int redraw) {
  ProhibitAutoBackup();
  // The guard lives until Run is left, also when an error is thrown.
  AutoBackupGuard busy;
  if (!target_ || !document_) ThrowDocumentError(edit_error::kCommandFailed);
  if (!CheckTargets()) return 0;
  switch (PrepareTargets()) {
    case kPrepared:
      break;
    case kPrepareQuietEnd:
      return 0;
    default:
      ThrowDocumentError(edit_error::kCommandFailed);
  }
  // The old region must be read while the figures are still unchanged. A failure here is raised
  // before the group opens, so there is nothing to abort.
  if (!CheckTargetsExist() || !RecordBeforeExtent(GetRedrawMode()) ||
      (SortsTargets() == 1 && !target_->SortByFigureNumber())) {
    ThrowDocumentError(edit_error::kCommandFailed);
  }
  BeginUndoGroup(argument);
  try {
    // On 0 RunInUndoGroup has already aborted the group; only a throw leaves that to the handler
    // below.
    if (!RunInUndoGroup(argument)) return 0;
  } catch (...) {
    AbortUndoGroup();
    throw;
  }
  if (redraw == 1) {
    // Modes that record nothing also answer 1 here, and RedrawChanged then does nothing for
    // kRedrawNothing. Only a region that cannot be computed leads to the redraw of the whole page.
    if (RecordAfterExtent(GetRedrawMode())) {
      RedrawChanged(argument);
    } else {
      document_->RedrawPanesOfPage(target_->GetPage());
    }
  }
  // The group is closed by now, so an override cannot count on an abort to take its work back.
  AfterExecute();
  // The selection the caller commits holds only figures the active pane
  // lets be selected.
  target_->SetPane(document_->GetActiveViewPane());
  target_->DropUnselectablePlanes();
  if (RefreshesReferencePalette()) document_->FireRedisplayRefFigPalette();
  return 1;
}

// Has three ways out: a throw when Execute fails, 0 with the group aborted when the command
// cancels or the finish step fails, and 1 with the group closed.
int CEditCommand::RunInUndoGroup(void* argument) {
  if (!Execute(argument)) ThrowDocumentError(edit_error::kCommandFailed);
  // The cancel answer is tested first, so a cancelled command skips the finish step.
  if (CancelsAfterExecute() == 1 || !FinishTargetPage(GetFinishMode())) {
    AbortUndoGroup();
    return 0;
  }
  EndUndoGroup();
  return 1;
}

int CEditCommand::RecordBeforeExtent(int mode) {
  if (mode != kRedrawBefore && mode != kRedrawBoth) return 1;
  if (!target_ || !target_->GetRegion(&beforeExtent_)) return 0;
  beforePage_ = target_->GetPage();
  // Set last, so that a region that could not be read is never taken for a recorded one.
  hasBeforeExtent_ = 1;
  return 1;
}

int CEditCommand::RecordAfterExtent(int mode) {
  if (mode != kRedrawAfter && mode != kRedrawBoth && mode != kRedrawAfterToo) return 1;
  if (!target_) return 0;
  // The figures changed under the target: its region is read anew.
  target_->InvalidateRegions();
  if (!target_->GetRegion(&afterExtent_)) return 0;
  afterPage_ = target_->GetPage();
  hasAfterExtent_ = 1;
  return 1;
}

void CEditCommand::RedrawChanged(void*) {
  switch (GetRedrawMode()) {
    case kRedrawAfter:
    case kRedrawAfterToo:
      InvalidateAfterExtent(afterPage_);
      return;
    case kRedrawBefore:
      InvalidateBeforeExtent(beforePage_);
      return;
    case kRedrawBoth:
      InvalidateBothExtents();
      return;
    default:
      return;
  }
}

void CEditCommand::InvalidateBeforeExtent(int16_t page) {
  if (!hasBeforeExtent_) return;
  document_->InvalidatePanesOfPage(page, beforeExtent_);
  document_->UpdateAllPaneWindows();
}

void CEditCommand::InvalidateAfterExtent(int16_t page) {
  if (!hasAfterExtent_) return;
  document_->InvalidatePanesOfPage(page, afterExtent_);
  document_->UpdateAllPaneWindows();
}

void CEditCommand::InvalidateBothExtents() {
  if (!hasBeforeExtent_ || !hasAfterExtent_) return;
  // Both pointers are given, so the answer is kUnited or kSeparate, and only kSeparate updates the
  // windows here.
  if (InvalidatePageExtents(document_, beforePage_, &beforeExtent_, afterPage_, &afterExtent_) ==
      ExtentInvalidation::kSeparate) {
    document_->UpdateAllPaneWindows();
  }
}

int CEditCommand::DrawTargetFigures() {
  if (!target_) return 0;
  for (const auto& item : target_->Items()) {
    std::unique_ptr<CFigureObject> figure = document_->LoadFigureObject(
        &target_->GetPageSet(), target_->GetPage(), item->GetNumber(), FDM_PART_WHOLE);
    if (!figure) return 0;
    document_->DrawFigureInPanes(target_->GetPage(), figure.get());
    // A paste frame also has its rectangle invalidated in all panes; figures of other kinds, OLE
    // frames among them, are only drawn.
    if (figures::RecordKindOf(figure->GetRecord()) == FigureKind::PasteFrame) {
      document_->InvalidateAllPanes(*figures::FrameRect(figure->GetRecord()));
    }
  }
  return 1;
}

int16_t CEditCommand::CountLeadingMarkedFigures(const shared::PageSetRecord& pageSet, int page) {
  return static_cast<int16_t>(document_->CountLeadingMarkedFigures(pageSet, page));
}

// A mode other than 1 skips the paste frames, but the drawing pass still runs and still decides
// the result.
int CEditCommand::FinishTargetPage(int mode) {
  if (!target_) return 0;
  if (mode == 1) {
    // The kinds of all targets come in one store call, and only paste
    // frames are read whole; when that call fails each target is read, and
    // one that cannot be read fails the step as before.
    std::vector<int32_t> numbers;
    numbers.reserve(target_->Items().size());
    for (const auto& item : target_->Items()) numbers.push_back(item->GetNumber());
    // One block per target in the order of numbers: the header of numbers[2] starts at 2 *
    // FDM_FIGURE_INFO_BYTES.
    std::vector<uint8_t> headers(numbers.size() * FDM_FIGURE_INFO_BYTES);
    const FDMPAGESET set = ToStorePageSet(target_->GetPageSet());
    HFDM store = document_->GetStore();
    // The order matters: the page is selected before the headers are read, because the header call
    // names no page itself. An empty list or a negative number keeps the store from being asked at
    // all.
    const bool kinds =
        !numbers.empty() &&
        std::all_of(numbers.begin(), numbers.end(), [](int32_t n) { return n >= 0; }) &&
        FdmSelectPage(store, &set, target_->GetPage()) &&
        FdmReadFigureHeaders(store, static_cast<int>(numbers.size()), numbers.data(),
                             headers.data());
    std::array<uint8_t, FDM_HEAD_BYTES> head{};
    for (size_t i = 0; i < numbers.size(); ++i) {
      if (kinds) {
        const int kind = headers[i * FDM_FIGURE_INFO_BYTES + kHeaderKindAt];
        if (kind != static_cast<int>(FigureKind::PasteFrame) &&
            kind != static_cast<int>(FigureKind::OleFrame)) {
          continue;
        }
      }
      // A negative number can get here only when kinds is false, since the test above requires all
      // numbers to be 0 or more.
      if (numbers[i] < 0 ||
          !document_->ReadFigureFrom(&target_->GetPageSet(), target_->GetPage(), numbers[i],
                                     head.data(), static_cast<int>(head.size()), FDM_PART_HEAD)) {
        return 0;
      }
      // The kind is tested again because without the headers every target is read, whatever it is.
      if (IsPasteFrameKind(head.data())) UpdateFrameItemPosition(document_, head.data());
    }
  }
  // The context is a local object, so its handles outlive the drawing pass and are released after
  // the result is known.
  FinishDrawingContext context;
  if (!context.Memory()) return 0;
  return RunPageDrawingPass(document_, target_->GetPageSet(), target_->GetPage(), context.Memory());
}

shared::PageSetRecord CEditCommand::GetTargetPageSet() const {
  return target_ ? target_->GetPageSet() : shared::PageSetRecord{};
}

int CEditCommand::GetTargetPage() const { return target_ ? target_->GetPage() : -1; }

int CEditCommand::GetTargetCount() const { return target_ ? target_->GetCount() : 0; }

CSelection::Position CEditCommand::GetTargetTail() const {
  return target_ ? target_->Tail() : CSelection::Position{};
}

int CEditCommand::PrevTargetFigure(CSelection::Position& position) const {
  return target_ ? target_->PrevFigureNumber(position) : -1;
}

CSelectionItem* CEditCommand::PrevTargetItem(CSelection::Position& position) const {
  // End() refers to no item and must not be dereferenced. The item is taken before
  // PrevFigureNumber moves the position away from it.
  if (!target_ || position == target_->End()) return nullptr;
  CSelectionItem* item = position->get();
  target_->PrevFigureNumber(position);
  return item;
}

int CEditCommand::SortTargets() { return target_ ? target_->SortByFigureNumber() : 0; }
