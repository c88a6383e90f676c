// The view's activation step, its window commands, and the view settings
// its macro members change: the animation flag, the view style and the
// variation view.
#include <algorithm>
#include <iterator>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "view/EmbeddedControls.h"
#include "view/LayoutDisplay.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/MouseMode.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"

namespace {

// Window commands accepted and ignored.
constexpr UINT kDravViewIgnoredCommands[] = {32768, 32769, 32770, 58114};
// Window commands that report a change of edit mode, and the mode each
// reports.
struct DravViewRenewCommand {
  UINT id;
  int mode;
};
constexpr DravViewRenewCommand kDravViewRenewCommands[] = {
    {32781, 1}, {32783, 3}, {32785, 50}, {32786, 97}, {32790, 99}};
constexpr UINT kDravViewRenewPreviousCommand = 32780;
constexpr UINT kDravViewToggleEditModeCommand = 32782;
constexpr UINT kDravViewLeavePageDisplayCommand = 32784;
constexpr UINT kDravViewEndZoomPanCommand = 32787;
constexpr UINT kDravViewPasteMacrosCommand = 32788;
constexpr UINT kDravViewPendingNoticeCommand = 32789;
constexpr UINT kDravViewScrollPaletteCommand = 32791;

// Selection counters of the figures that animate themselves.
constexpr int kDravViewAnimatedKinds[] = {selection_counter::kPictureControls,
                                          selection_counter::kMovieControls,
                                          selection_counter::kMarqueeControls};

// ChangeVariationView's types and the pages across each shows.
constexpr int16_t kDravViewVariationEight = 1;
constexpr int16_t kDravViewVariationOne = 2;
constexpr int kDravViewEightAcross = 8;
constexpr int kDravViewOneAcross = 1;

// The view-style values that set the pane's switches (1 on, 2 off).
constexpr int16_t kDravViewStyleOn = 1;
constexpr int16_t kDravViewStyleOff = 2;

}  // namespace

// The page display flag is tested first, so a view with both referenceView_ and a nonzero
// layoutSubMode_ reports page display, not layout.
int16_t CDravView::GetWindowMode() const {
  if (referenceView_) return kWindowModePageDisplay;
  return layoutSubMode_ != 0 ? kWindowModeLayout : kWindowModeNormal;
}

// Returns true when the id is recognised, even if a missing pane or an unsuitable mode means
// nothing was done. False means that no document is attached or the id is unknown.
bool CDravView::OnViewCommand(UINT id) {
  CDravDoc* document = AttachedDocument();
  if (!document) return false;
  if (std::ranges::find(kDravViewIgnoredCommands, id) != std::end(kDravViewIgnoredCommands)) {
    return true;
  }
  // The search compares only the id member, so 32785 finds {32785, 50} and fires a change to mode
  // 50. Ids absent from the table fall through to the switch.
  const auto renew = std::ranges::find(kDravViewRenewCommands, id, &DravViewRenewCommand::id);
  if (renew != std::end(kDravViewRenewCommands)) {
    document->FireRenewEditMode(renew->mode);
    return true;
  }
  switch (id) {
    case kDravViewRenewPreviousCommand:
      // The mode to report is known only at run time, so this command cannot be a row of the table
      // above.
      document->FireRenewEditMode(document->GetPreviousInputModeType());
      return true;
    case kDravViewToggleEditModeCommand:
      document->ToggleBasicEditMode();
      return true;
    case kDravViewLeavePageDisplayCommand:
      if (GetWindowMode() == kWindowModePageDisplay) SwitchReferenceView(false, 0);
      return true;
    case kDravViewEndZoomPanCommand:
      if (focusPane_) focusPane_->EndPrivateZoomPan();
      return true;
    case kDravViewPasteMacrosCommand:
      if (CSelectionManager* manager = document->GetSelectionManager()) {
        CSelection* selection = manager->GetSelection(0);
        // The count is tested before a figure number is asked for, so an empty selection fires no
        // macro. An active pane is also required, though the macro is not passed one.
        if (selection && selection->GetCount() > 0 && GetActivePane()) {
          document->FireMacroByPastePartsOf(selection->GetPage(), selection->GetNthFigureNumber(1));
        }
      }
      return true;
    case kDravViewPendingNoticeCommand:
      document->FirePendingModeNotice();
      return true;
    case kDravViewScrollPaletteCommand:
      if (focusPane_) document->FireRedrawScrollPallet(focusPane_, true);
      return true;
    default:
      return false;
  }
}

// The joint codes describe this view's panes and the mode codes its
// display, so the step sets them in this view's own operations: the
// document's active view may still be another one while the step runs.
void CDravView::OnActivateView(BOOL activate) {
  CDravDoc* document = AttachedDocument();
  if (!document) return;
  CSelectionManager* selection = document->GetSelectionManager();
  CMouseMode* mode = document->GetCurrentMode();
  CModeOverlayManager* overlays = mode ? mode->GetOverlayManager() : nullptr;
  if (!activate) {
    // Passes 0 but leaves embeddedControls_ as it is, so the next activation can bring back the
    // state the flag holds.
    UpdateEmbeddedControls(this, 0);
    viewActive_ = false;
    if (focusPane_) focusPane_->NotifyDeactivated();
    if (selection) {
      selection->HideSelection();
      // Only page display empties slot 0. In the other modes the selection is just hidden, and the
      // UpdateSelectionDisplay call on activation works from what is still selected.
      if (GetWindowMode() == kWindowModePageDisplay) selection->ClearSlot(0);
    }
    if (overlays) overlays->HideAll(1);
    if (GetWindowMode() == kWindowModeLayout && layoutDisplay_) layoutDisplay_->Suspend();
    return;
  }
  viewActive_ = true;
  if (focusPane_) focusPane_->NotifyActivated();
  document->GetApp()->SetActiveDocument(document);
  UpdateEmbeddedControls(this, embeddedControls_);
  // Note the direction: true prohibits the code and false allows it. The calls below pass true for
  // a state that already holds, so the command that would set it again is the one prohibited.
  auto post = [this](uint32_t code, bool on) {
    on ? ProhibitOperation(code) : AllowOperation(code);
  };
  // With jointV true and jointH false, the V-on and H-off codes are prohibited, while V-off, H-on,
  // both-on and both-off are allowed.
  if (GetPaneCount() > 1) {
    const bool jointV = GetJointV();
    const bool jointH = GetJointH();
    post(kJointVOnCode, jointV);
    post(kJointVOffCode, !jointV);
    post(kJointBothOnCode, jointV && jointH);
    post(kJointBothOffCode, !jointV && !jointH);
    post(kJointHOnCode, jointH);
    post(kJointHOffCode, !jointH);
  } else {
    // Without a second pane there is nothing to join, so every code from kJointVOnCode to
    // kJointBothOffCode is prohibited. The loop runs over numeric values, so a joint code numbered
    // outside that range would not be reached.
    for (uint32_t code = kJointVOnCode; code <= kJointBothOffCode; ++code) post(code, true);
  }
  TakeViewObjectsCode();
  // This is the document's state, which is separate from this view's own mode: a normal or layout
  // view can be activated while the document is in page display. Only then do those two cases
  // prohibit the leave code; otherwise they don't touch it.
  const bool documentInPageDisplay = document->GetReferenceEditMode() != 0;
  switch (GetWindowMode()) {
    case kWindowModeNormal:
      if (documentInPageDisplay) post(kReferenceLeaveCode, true);
      post(kReferenceViewCode, false);
      post(kLayoutModeCode, false);
      break;
    case kWindowModeLayout:
      post(kReferenceViewCode, false);
      post(kLayoutModeCode, true);
      if (documentInPageDisplay) post(kReferenceLeaveCode, true);
      if (layoutDisplay_) layoutDisplay_->Refresh();
      break;
    case kWindowModePageDisplay:
      post(kReferenceViewCode, true);
      post(kReferenceLeaveCode, false);
      post(kLayoutModeCode, false);
      break;
  }
  document->SetActiveView(this);
  if (selection) selection->UpdateSelectionDisplay();
  // Tests layoutSubMode_ directly instead of GetWindowMode, so a page display view whose sub mode
  // is nonzero does not show its overlays either.
  if (overlays && layoutSubMode_ == 0) overlays->ShowAll(1);
  if (focusPane_) document->FireRedrawScrollPallet(focusPane_, true);
  document->FireRedisplayRefFigPalette();
  // Comes last so that the refresh follows the operation codes, the active view and the selection
  // set above.
  document->RefreshAllCommandStates();
}

// Needs an attached document, as the pointer is used without a test; OnActivateView returns early
// when there is none. The code is prohibited while the document's view object count is nonzero and
// allowed at zero.
void CDravView::TakeViewObjectsCode() {
  if (AttachedDocument()->GetViewObjectCount() != 0) {
    ProhibitOperation(CDravDoc::kViewObjectsCode);
  } else {
    AllowOperation(CDravDoc::kViewObjectsCode);
  }
}

// A selected animated figure keeps its selection frame over the control:
// turning the animations on then only shows the selection again, and the
// playback follows the flag on the next activation.
void CDravView::SetRunAnimation(bool on) {
  // Stored before the early return below, because OnActivateView reads this flag to set the
  // playback.
  embeddedControls_ = on ? 1 : 0;
  CDravDoc* document = AttachedDocument();
  CSelectionManager* manager = document ? document->GetSelectionManager() : nullptr;
  CSelection* selection = manager ? manager->GetSelection(0) : nullptr;
  // Turning the animations off makes this false whatever is selected, so the controls are updated
  // at once. A true result also implies that manager is not null, which the block below relies on.
  const bool animated =
      on && selection && std::ranges::any_of(kDravViewAnimatedKinds, [&](int kind) {
        return selection->ContainsKind(kind) != 0;
      });
  if (animated) {
    manager->HideSelection();
    manager->UpdateSelectionDisplay();
    return;
  }
  UpdateEmbeddedControls(this, embeddedControls_);
}

// A style other than 1 or 2, or a missing focus pane, leaves the switches unchanged, but the
// layout mode code is allowed in every case.
void CDravView::SetViewStyle(int16_t style) {
  if (focusPane_ && (style == kDravViewStyleOn || style == kDravViewStyleOff)) {
    focusPane_->SetViewStyleSwitches(style == kDravViewStyleOn);
  }
  AllowOperation(kLayoutModeCode);
}

// Type 1 with activePage 0 and lastPage 12 sets variationView_, picks the back pages and lays out
// 8 across, then sets active page 0 and last page 12. A type other than 1 or 2 clears
// variationView_ and keeps the current number across, while the sub mode and both page values are
// still applied.
void CDravView::ChangeVariationView(int16_t type, int16_t activePage, int16_t lastPage) {
  variationView_ = type == kDravViewVariationEight || type == kDravViewVariationOne;
  SetLayoutSubMode(activePage <= 0 ? CLayoutDisplay::kBackPages : CLayoutDisplay::kNormalPages);
  if (type == kDravViewVariationEight) SetXItem(kDravViewEightAcross);
  if (type == kDravViewVariationOne) SetXItem(kDravViewOneAcross);
  SetLayoutActivePage(activePage);
  SetViewLastPage(lastPage);
  AllowOperation(kLayoutModeCode);
}
