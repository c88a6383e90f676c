// The pane's initialisation and reset, page switching, plane masks,
// display switches, background colour and the re-applying of its state to
// the store view.
#include <algorithm>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "view/EmbeddedControls.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/MouseMode.h"
#include "view/PaneDefaults.h"
#include "view/PaneUpdateCodes.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SelectionManager.h"
#include "bwfdm/FdmView.h"
#include "com/Variant.h"
#include "shared/DocumentError.h"
#include "shared/PageSetRecord.h"
#include "win/SystemInfo.h"

namespace {

// Keeps the pane's display state and the store view in step. Initialise opens the store view,
// chooses a page and takes defaults; ReapplyState then pushes quality, page, planes, background
// and back pages into the view, and RebindPageSet uses it again after reopening the view. Input,
// view and select planes are held twice, once for normal pages and once for the rest, and the page
// class decides which set is read or written. For that reason the current page has to be settled
// before planes are set. Setters generally record a value in the state first and then send the
// derived value to the store.
constexpr uint16_t kBackgroundPagesBit = 0x4000;
constexpr uint16_t kViewObjectsBit = 0x8000;
// The low fourteen bits. Masking with this value also removes the background-pages and
// view-objects bits above them.
constexpr uint16_t kPlanesAToN = 0x3FFF;
constexpr uint16_t kAllPlanes = 0xFFFF;
constexpr uint16_t kAllBackPages = 255;
// The exclusive end of the bit loop in GetInputPlaneNumber, which therefore tests bits 0 to 15.
constexpr int kHighestPlaneBit = 16;
// The strip index of a pane that never shows background pages.
constexpr int16_t kNoBackPagesStripIndex = 16386;
// ApplyBackColor's "keep the back colour".
constexpr COLORREF kKeepBackColour = 0x7FFFFFFF;
// Below this weighted brightness (R x 30 + G x 59 + B x 11) a colour is dark.
constexpr int kDarkBrightness = 12801;
// The weights add up to 100, so a grey of level v has brightness 100 x v.
constexpr int kRedWeight = 30;
constexpr int kGreenWeight = 59;
constexpr int kBlueWeight = 11;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0;
// The container's ambient back colour and the system-colour mark of an
// OLE colour.
constexpr DISPID kAmbientBackColour = -701;
constexpr uint32_t kOleSystemColour = 0x80000000;
constexpr uint32_t kColourBits = 0xFFFFFF;
constexpr uint32_t kSystemColourIndex = 0xFF;
// Use-back-colour modes.
constexpr int16_t kOwnBackColour = 1;
constexpr int16_t kContainerBackColour = 2;
// The draw qualities that leave background pages out.
constexpr int16_t kDraftQuality = 1;
constexpr int16_t kSimplifiedQuality = 2;

}  // namespace

// Lifetime.

void CEditPane::Initialise() {
  CDravDoc* document = GetDocument();
  HFDM store = document->GetStore();
  const FDMPAGESET pageSet = ToStorePageSet(document->GetPageSet());
  // A missing store leaves the handle at 0 and so ends in the same error as a failed open.
  storeView_ = store ? FdmOpenView(store, &pageSet) : 0;
  if (storeView_ == 0) ThrowDocumentError(kErrNotConnected);
  FdmOrd130(store, storeView_, document->GetZoomBase(), document->GetZoomBase());
  ChooseStartPage();
  ResetViewOrigin();
  const bool flag26 = document->GetContainerFlag26();
  if (IsEmbeddedWithoutFullEditing()) {
    state_.marginArea = state_.marginFrame = state_.deskTop = 0;
    state_.splitBesideVertical = state_.splitBesideHorizontal = 0;
  } else if (!IsLayoutPane()) {
    if (flag26) {
      state_.marginFrame = 1;
      state_.splitBesideVertical = state_.splitBesideHorizontal = 0;
    }
    // The figure-stepping pane keeps the special zoom its set-up gives it.
    if (!settingsRestored_ && kind_ != kKindFigureStepping) TakeZoomDefaults();
  }
  ComputeDeskMarginsFromPage();
  TakeGridDefaults();
  if (IsLayoutPane()) {
    // The mode has to be set before the colour is applied: ApplyBackColor resolves the effective
    // colour through it and would otherwise send the paper or container colour.
    state_.useBackColour = kOwnBackColour;
    ApplyBackColor(kWhite);
  }
  storeScaleUnit_ = static_cast<int16_t>(FdmGetScaleUnit(store));
  ReapplyState();
}

// A hosted document keeps the page already in the state if it is a valid slot, and has its
// remembered pages brought into range. Other panes start at the first normal page, except the
// figure-stepping pane, which starts at the special page.
void CEditPane::ChooseStartPage() {
  CDravDoc* document = GetDocument();
  const int firstNormal = document->GetFirstPageIndex();
  const int backPages = document->GetBackPageCount();
  const bool hosted =
      (document->IsInplaceServer() || document->IsRunEmbedded() || document->IsRunLinked()) &&
      !document->GetContainerFlag26();
  if (hosted) {
    if (state_.currentPage <= 0 || state_.currentPage >= document->GetPageSlotCount()) {
      state_.currentPage = static_cast<int16_t>(firstNormal);
    }
    state_.lastNormalPage = static_cast<int16_t>(std::max<int>(state_.lastNormalPage, firstNormal));
    if (state_.lastBackPage < 1 || state_.lastBackPage > backPages) state_.lastBackPage = 1;
  } else if (kind_ == kKindFigureStepping) {
    const auto special = static_cast<int16_t>(document->GetSpecialPageIndex());
    state_.currentPage = state_.lastNormalPage = state_.lastBackPage = special;
    // The special page is not of the normal class, so its planes are read from the back set; that
    // is the set filled here.
    state_.inputPlaneBack = 1;
    state_.viewPlanesBack = state_.selectPlanesBack = kPlanesAToN;
    state_.backPagesShown = 0;
  } else {
    state_.currentPage = state_.lastNormalPage = static_cast<int16_t>(firstNormal);
    state_.lastBackPage = 1;
  }
  SetBackEditState(0, 0);
  trackedPage_ = static_cast<int16_t>(firstNormal);
}

void CEditPane::TakeZoomDefaults() {
  if (!app_) return;
  const PaneViewDefaults defaults(app_->Settings().paneDefaults);
  state_.specialZoom = defaults.ZoomCode();
  SetZoom(defaults.Zoom());
}

void CEditPane::TakeGridDefaults() {
  if (!app_) return;
  const PaneGridDefaults grid(app_->Settings().paneDefaultsSecond);
  state_.scaleGuides = grid.ScaleGuidesShown();
  state_.scaleGuideBorderFirst = grid.ScaleGuideBorderFirst();
  state_.scaleGuideBorderSecond = grid.ScaleGuideBorderSecond();
  state_.snapScaleGuide = grid.SnapScaleGuide();
  state_.gridOrigin = grid.Origin();
  state_.gridInterval = grid.Interval();
  state_.snapDivide = {grid.SnapDivideX(), grid.SnapDivideY()};
  state_.snapMode = grid.SnapMode();
  state_.gridColour = grid.GridColour();
  state_.gridDivideColour = grid.DivideColour();
  // Turns automatic colours off, so that GetGridColour returns the two colours just read.
  state_.gridAutoColour = 0;
  state_.grid = grid.GridShown();
  state_.gridPattern = grid.GridPattern();
}

// With the desk top in effect a page's width and height of desk lie around
// it (in pixels at the pane's zoom).
void CEditPane::ComputeDeskMarginsFromPage() {
  if (!IsDeskTopInEffect() || !HasStoreView()) {
    deskMargins_ = {};
    return;
  }
  const FDMRECT area = GetPageArea();
  const int32_t width = DocToClientLengthX(area.right - area.left);
  const int32_t height = DocToClientLengthY(area.bottom - area.top);
  // A page 800 by 600 pixels gets 800 pixels of desk on the left and right and 600 above and
  // below, making 2400 by 1800 in all.
  deskMargins_ = {width, height, width, height};
}

// Differs from Initialise in that it also resets planes, back pages and display switches. Without
// the application object, the values that come from its settings stay as they are.
void CEditPane::ResetToDefaults() {
  CDravDoc* document = GetDocument();
  const PaneDisplayState defaults;
  // Set before the planes, because SetViewPlanes writes to the set that belongs to the current
  // page's class.
  state_.currentPage =
      static_cast<int16_t>(kind_ == kKindFigureStepping ? document->GetSpecialPageIndex()
                                                        : document->GetFirstPageIndex());
  state_.inputPlaneNormal = defaults.inputPlaneNormal;
  state_.viewPlanesNormal = defaults.viewPlanesNormal;
  state_.selectPlanesNormal = defaults.selectPlanesNormal;
  state_.inputPlaneBack = defaults.inputPlaneBack;
  state_.viewPlanesBack = defaults.viewPlanesBack;
  state_.selectPlanesBack = defaults.selectPlanesBack;
  SetViewPlanes(kAllPlanes);
  if (app_) {
    const PaneViewDefaults view(app_->Settings().paneDefaults);
    state_.useBackColour = view.UseBackColour();
    state_.backColour = view.BackColour();
  }
  ApplyBackPages(kAllBackPages);
  TakeGridDefaults();
  // An embedded pane without full editing gets no margins or split boxes and is shown at the base
  // zoom. A layout pane matches neither branch and keeps its margin, desk and zoom.
  if (IsEmbeddedWithoutFullEditing()) {
    state_.marginArea = state_.marginFrame = state_.deskTop = 0;
    state_.splitBesideVertical = state_.splitBesideHorizontal = 0;
    SetZoom(document->GetZoomBase());
    state_.specialZoom = kSpecialZoomActualSize;
  } else if (!IsLayoutPane() && app_) {
    const PaneViewDefaults view(app_->Settings().paneDefaults);
    state_.marginArea = view.MarginArea();
    state_.deskTop = view.DeskTop();
    SetZoom(view.Zoom());
    state_.specialZoom = view.ZoomCode();
  }
  if (app_) {
    const PaneViewDefaults view(app_->Settings().paneDefaults);
    state_.rulers = view.Rulers();
    state_.draftMode = view.DrawQuality();
  }
  state_.scrollBars = 1;
  state_.deskMargin = 1;
  // Clears the mark that makes Initialise skip the zoom defaults.
  settingsRestored_ = 0;
  // The defaults may turn the rulers on or off: the children are placed
  // for them now, so that the page is placed for the pane's own size and
  // the pane is first painted where it stays, rather than painted, moved
  // beside the rulers by its status box and painted again.
  RelayoutChildren();
  ComputeDeskMarginsFromPage();
  ApplyZoom(state_.specialZoom, 1, 0);
}

void CEditPane::ResetDisplayState(int kind) {
  // The kind is recorded even when there is no document to reset.
  lastResetKind_ = kind;
  if (!document_) return;
  // The old visible rectangle is dropped before the defaults lay the pane out.
  state_.visible = RECT{PaneDisplayState::kUnplaced, PaneDisplayState::kUnplaced,
                        PaneDisplayState::kUnplaced, PaneDisplayState::kUnplaced};
  ResetToDefaults();
  Repaint();
}

// The store view is bound to a page set when it is opened, so a new page set needs a new view,
// into which ReapplyState then puts the pane's state. Without a store view only the page number is
// corrected.
void CEditPane::RebindPageSet() {
  CDravDoc* document = GetDocument();
  if (state_.currentPage >= document->GetPageSlotCount()) {
    state_.currentPage = static_cast<int16_t>(document->GetFirstPageIndex());
  }
  if (!HasStoreView()) return;
  FdmCloseView(Store(), storeView_);
  const FDMPAGESET pageSet = ToStorePageSet(document->GetPageSet());
  // The handle is overwritten before it is tested, so after a failure the pane holds 0 and not the
  // closed view.
  storeView_ = FdmOpenView(Store(), &pageSet);
  if (storeView_ == 0) ThrowDocumentError(kErrNotConnected);
  FdmOrd130(Store(), storeView_, document->GetZoomBase(), document->GetZoomBase());
  ReapplyState();
}

void CEditPane::ReapplyState() {
  if (RecalcScrolling()) InvalidateAll();
  busy_ = 1;
  // Quality is settled before the planes, since GetViewPlaneMaskFor leaves background pages out at
  // draft and simplified quality. A slide show always gets quality 0.
  if (kind_ == kKindSlideShow) state_.draftMode = 0;
  SetDrawQuality(state_.draftMode);
  // Re-applies the current page and keeps the selection.
  SetCurrentPage(-1, 1);
  SetViewPlanes(GetViewPlaneMask());
  ApplyBackColor(kKeepBackColour);
  ApplyBackPages(-1);
  busy_ = 0;
}

// Pages.

int CEditPane::GetPageClass(int page) const {
  if (!document_) return kPageClassNormal;
  if (page >= 1 && page <= document_->GetBackPageCount()) return kPageClassBackground;
  if (page == document_->GetSpecialPageIndex()) return kPageClassSpecial;
  return kPageClassNormal;
}

// Valid slots run from 1 to the slot count minus one. With no current mouse mode the answer is
// false.
bool CEditPane::CanChangePage(int page) const {
  if (!document_ || page < 1 || page >= document_->GetPageSlotCount()) return false;
  CMouseMode* mode = document_->GetCurrentMode();
  return mode && mode->AllowsPageChange() == 1;
}

// Returns 0 before any page state is changed if the number is invalid, the page is locked or the
// mouse mode refuses; a hidden pane skips the last two checks. A page of -1 re-applies the current
// one, which runs through the same steps and refreshes the store view.
int CEditPane::SetCurrentPage(int page, int keepSelection) {
  if (page == -1) page = state_.currentPage;
  if (!document_ || page < 1 || page >= document_->GetPageSlotCount()) return 0;
  int shownPage = state_.currentPage;
  // The page the store view really shows decides whether this is a change, since the pane's own
  // number may have been altered without the view following.
  if (HasStoreView()) {
    FDMVIEWSTATE viewState{};
    if (FdmGetViewState(Store(), storeView_, &viewState)) shownPage = viewState.page;
  }
  const bool editingBackground = IsBackgroundEditing() && GetPageClass() == kPageClassBackground;
  const bool changed = page != shownPage || (editingBackground && page != state_.currentPage);
  CMouseMode* mode = document_->GetCurrentMode();
  if (kind_ != kKindHidden) {
    // The lock blocks only real changes, so re-applying the current page still works.
    if (changed && document_->GetPageLock()) return 0;
    pageChanged_ = changed ? 1 : 0;
    if (!CanChangePage(page)) return 0;
    if (changed && mode) {
      // During a drag the overlays move along to the new page and the selection stays. Otherwise
      // the selection is hidden and cleared, unless the caller asks to keep it.
      if (mode->GetState() == CMouseMode::kStateDragging) {
        if (CModeOverlayManager* overlays = document_->GetOverlayManager()) {
          overlays->SetPage(static_cast<int16_t>(page));
        }
      } else if (!keepSelection) {
        if (CSelectionManager* selection = document_->GetSelectionManager()) {
          selection->HideSelection();
          selection->ClearSlot(CSelectionManager::kCurrentSlot);
        }
      }
    }
  }
  state_.previousPage = state_.currentPage;
  state_.currentPage = static_cast<int16_t>(page);
  // Told after the state is updated, so the mode sees the new page.
  if (mode) mode->OnPageChanged(this);
  pageClass_ = static_cast<int16_t>(GetPageClass(page));
  (pageClass_ == kPageClassNormal ? state_.lastNormalPage : state_.lastBackPage) =
      static_cast<int16_t>(page);
  // Per-page settings replace the pane's planes for this page class before they are sent below.
  // The figure-stepping pane is left out and keeps the planes ChooseStartPage gave it.
  if (document_->HasPerPagePlaneSettings() && kind_ != kKindFigureStepping) {
    if (const PagePlaneSettings* settings = document_->GetPageObject(page)) {
      const bool normal = pageClass_ == kPageClassNormal;
      (normal ? state_.inputPlaneNormal : state_.inputPlaneBack) = settings->inputPlanes;
      (normal ? state_.viewPlanesNormal : state_.viewPlanesBack) = settings->viewPlanes;
      (normal ? state_.selectPlanesNormal : state_.selectPlanesBack) = settings->selectPlanes;
      state_.backPagesShown = settings->backPages;
    }
  }
  document_->SetCurrentPage(page);
  if (view_) view_->SetShownPage(page);
  SetViewPlanes(GetViewPlaneMask());
  ApplyBackPages(-1);
  // The background-page code stays posted while a background or special page is shown and is
  // withdrawn on a normal one.
  if (pageClass_ == kPageClassNormal) {
    document_->CancelUpdateCode(kPaneBackgroundPageCode);
  } else {
    document_->PostUpdateCode(kPaneBackgroundPageCode);
  }
  if (kind_ != kKindHidden) ApplyViewTransform();
  return 1;
}

// The mode is recorded in any case, but the view is refreshed only while a background page is
// shown.
void CEditPane::SetBackPageOverlap(int16_t mode) {
  backPageOverlap_ = mode;
  if (GetPageClass() != kPageClassBackground) return;
  ApplyBackPages(-1);
  ResetViewOrigin();
  ApplyViewTransform();
  InvalidateAll();
}

void CEditPane::SetBackPageOverlapPage(int16_t page) {
  if (!document_ || GetPageClass(page) != kPageClassNormal || page == backPageOverlapPage_) return;
  backPageOverlapPage_ = page;
  // Setting the same mode again serves as the refresh for the new page.
  if (backPageOverlap_ == 1) SetBackPageOverlap(backPageOverlap_);
}

// Planes.

uint16_t CEditPane::GetViewPlaneMaskFor(int pageClass) const {
  uint16_t mask = pageClass == kPageClassNormal ? state_.viewPlanesNormal : state_.viewPlanesBack;
  mask &= static_cast<uint16_t>(~kBackgroundPagesBit);
  const bool quality = state_.draftMode != kDraftQuality && state_.draftMode != kSimplifiedQuality;
  if (document_ && document_->GetShowBackPages() && kind_ != kKindLayoutLast &&
      document_->GetBackPageSwitch() && quality) {
    mask |= kBackgroundPagesBit;
  }
  // Comes last so that slide mode also removes a background-pages bit set just above.
  if (IsSlideMode()) mask &= kPlanesAToN;
  return mask;
}

// The view-objects bit of the argument is ignored: it follows the document's display switch. The
// result goes into the set of the current page's class.
uint16_t CEditPane::StoreViewPlaneMask(uint16_t mask) {
  if (document_ && document_->GetDisplayView()) {
    mask |= kViewObjectsBit;
  } else {
    mask &= static_cast<uint16_t>(~kViewObjectsBit);
  }
  (GetPageClass() == kPageClassNormal ? state_.viewPlanesNormal : state_.viewPlanesBack) = mask;
  return mask;
}

void CEditPane::SetViewPlanes(uint16_t mask) {
  StoreViewPlaneMask(mask);
  // The mask is read back rather than passed on, so the store receives the derived mask and not
  // the caller's raw one.
  if (HasStoreView()) FdmSetViewColor(Store(), storeView_, GetViewPlaneMask());
  if (view_) UpdateEmbeddedControls(view_, view_->GetEmbeddedControlsWord());
}

// A mask of -1 sends the recorded back pages again. Another mask is recorded first, except on a
// background page, where the record stays untouched.
void CEditPane::ApplyBackPages(int mask) {
  if (index_ == kNoBackPagesStripIndex) return;
  const int pageClass = GetPageClass();
  if (mask != -1 && pageClass != kPageClassBackground) {
    state_.backPagesShown = static_cast<uint16_t>(mask);
  }
  const bool editingBackground = IsBackgroundEditing() && pageClass == kPageClassBackground;
  // A background page beyond the mask's bits draws no other background page.
  const int bit = state_.currentPage - 1;
  const int edited = bit < kBackPageMaskBits ? 1 << bit : 0;
  // While a background page is edited, its own bit replaces the recorded pattern: page 3 gives 1
  // << 2, which is 4.
  const int pattern = editingBackground ? edited : state_.backPagesShown;
  if (HasStoreView()) FdmSetViewPattern(Store(), storeView_, pattern);
  if (view_) UpdateEmbeddedControls(view_, view_->GetEmbeddedControlsWord());
}

uint16_t CEditPane::GetInputPlaneMask() const {
  return GetPageClass() == kPageClassNormal ? state_.inputPlaneNormal : state_.inputPlaneBack;
}

void CEditPane::SetInputPlaneMask(uint16_t mask) {
  (GetPageClass() == kPageClassNormal ? state_.inputPlaneNormal : state_.inputPlaneBack) = mask;
}

// Returns the number of the highest plane set, counted from 1, or 0 for an empty mask. A mask of
// 0x0005 has bits 0 and 2 set and gives 3.
int CEditPane::GetInputPlaneNumber() const {
  const uint16_t mask = GetInputPlaneMask();
  int number = 0;
  for (int bit = 0; bit < kHighestPlaneBit; ++bit) {
    if (mask >> bit & 1) number = bit + 1;
  }
  return number;
}

uint16_t CEditPane::GetSelectPlanes() const {
  return GetPageClass() == kPageClassNormal ? state_.selectPlanesNormal : state_.selectPlanesBack;
}

void CEditPane::SetSelectPlanes(uint16_t mask) {
  (GetPageClass() == kPageClassNormal ? state_.selectPlanesNormal : state_.selectPlanesBack) = mask;
}

// Tests the normal-page set whatever page is shown; a plane outside the valid range gives 0.
int CEditPane::IsPlaneViewed(int plane) const {
  if (plane < shared::kFirstPlane || plane > shared::kLastPlane) return 0;
  return (state_.viewPlanesNormal & shared::PlaneBit(plane)) ? 1 : 0;
}

int CEditPane::IsPlaneSelectable(int plane) const {
  if (plane < shared::kFirstPlane || plane > shared::kLastPlane) return 0;
  return (state_.selectPlanesNormal & shared::PlaneBit(plane)) ? 1 : 0;
}

// Only records the mask; ApplyBackPages has to follow for the store view to use it. On a
// background page the call does nothing.
void CEditPane::SetViewBackPages(uint16_t mask) {
  if (GetPageClass() == kPageClassBackground) return;
  state_.backPagesShown = mask;
}

void CEditPane::ApplyPagePlaneSettings(uint16_t inputPlanes, uint16_t viewPlanes,
                                       uint16_t selectPlanes, uint16_t backPages) {
  const bool normalPage = GetPageClass() == kPageClassNormal;
  (normalPage ? state_.inputPlaneNormal : state_.inputPlaneBack) = inputPlanes;
  (normalPage ? state_.selectPlanesNormal : state_.selectPlanesBack) = selectPlanes;
  // Written directly because ApplyBackPages would not record a mask on a background page; the -1
  // below then sends it.
  state_.backPagesShown = backPages;
  SetViewPlanes(viewPlanes);
  ApplyBackPages(-1);
  Repaint();
}

// Display switches.

bool CEditPane::IsSlideMode() const { return document_ && document_->IsSlideMode(); }

bool CEditPane::IsEmbeddedWithoutFullEditing() const {
  return document_ && (document_->IsRunEmbedded() || document_->IsInplaceServer()) &&
         !document_->GetContainerFlag26();
}

// The desk top needs the margin area as well: with the margin off, the switch alone has no effect.
bool CEditPane::IsDeskTopInEffect() const {
  return !IsSlideMode() && state_.marginArea && state_.deskTop;
}

// Turns a switch-on request into 0 for an embedded pane without full editing and in slide mode.
// Other values pass unchanged, so switching off always works.
int32_t CEditPane::AllowedSwitch(int32_t on) const {
  return on && (IsEmbeddedWithoutFullEditing() || IsSlideMode()) ? 0 : on;
}

// The caller must have checked that there is a document.
void CEditPane::PostOrCancel(uint32_t code, bool post) {
  post ? document_->PostUpdateCode(code) : document_->CancelUpdateCode(code);
}

// The codes are posted to the document and not kept per pane, so only the pane with the focus
// reports its switches.
void CEditPane::ReportSwitchCodes() {
  if (!document_ || !view_ || view_->GetFocusPane() != this) return;
  PostOrCancel(kPaneMarginAreaOffCode, state_.marginArea == 0);
  PostOrCancel(kPaneSplitVerticalOffCode, state_.splitBesideVertical == 0);
  PostOrCancel(kPaneSplitHorizontalOffCode, state_.splitBesideHorizontal == 0);
  PostOrCancel(kPaneSplitBothCode,
               !(state_.splitBesideVertical == 1 && state_.splitBesideHorizontal == 1));
}

void CEditPane::SetDisplayMargin(int32_t on) {
  SetSwitch(state_.marginArea, AllowedSwitch(on));
  ReportSwitchCodes();
}

void CEditPane::SetDisplayDeskTop(int32_t on) { SetSwitch(state_.deskTop, AllowedSwitch(on)); }

void CEditPane::SetSplitBoxes(int32_t besideVertical, int32_t besideHorizontal) {
  state_.splitBesideVertical = AllowedSwitch(besideVertical);
  state_.splitBesideHorizontal = AllowedSwitch(besideHorizontal);
  ReportSwitchCodes();
  RelayoutChildren();
}

void CEditPane::SetDisplayView(int32_t on) {
  state_.viewObjects = on;
  // The document's switch has to change before SetViewPlanes runs, because StoreViewPlaneMask
  // takes the view-objects bit from it.
  if (document_) document_->SetDisplayView(on);
  if (app_) app_->MutableSettings().lastPaneDisplayView = on;
  SetViewPlanes(GetViewPlaneMask());
  Repaint();
}

void CEditPane::SetDisplayAssistLine(int32_t on) {
  state_.assistLines = on;
  if (app_) app_->MutableSettings().lastPaneDisplayAssistLine = on;
  SetViewPlanes(GetViewPlaneMask());
  Repaint();
}

// Background colour.

void CEditPane::GetBackgroundColor(COLORREF* colour, COLORREF* contrast) const {
  COLORREF resolved = app_ ? app_->GetPaperColour() : kWhite;
  if (state_.useBackColour == kOwnBackColour) {
    resolved = state_.backColour;
  } else if (state_.useBackColour == kContainerBackColour) {
    resolved = GetAmbientBackColour();
  }
  if (colour) *colour = resolved;
  if (contrast) *contrast = resolved == kBlack ? kWhite : kBlack;
}

// Falls back to the pane's own colour when the container supplies none.
COLORREF CEditPane::GetAmbientBackColour() const {
  LONG ambient = 0;
  if (!document_ || !document_->GetAmbientProperty(kAmbientBackColour, VT_I4, &ambient)) {
    return state_.backColour;
  }
  const auto ole = static_cast<uint32_t>(ambient);
  // With the high bit set, the low byte is a system colour index: 0x80000005 becomes
  // GetSysColor(5). Otherwise the low 24 bits are the colour itself.
  return (ole & kOleSystemColour) ? GetSysColor(static_cast<int>(ole & kSystemColourIndex))
                                  : (ole & kColourBits);
}

COLORREF CEditPane::GetBackgroundColor() const {
  COLORREF colour = kWhite;
  GetBackgroundColor(&colour, nullptr);
  return colour;
}

// Records the colour, then works with the resolved one, which differs from it when the pane does
// not use its own back colour. Passing the keep value only refreshes the dark flag and the store
// view.
void CEditPane::ApplyBackColor(COLORREF colour) {
  if (colour != kKeepBackColour) state_.backColour = colour;
  const COLORREF effective = GetBackgroundColor();
  const int brightness = GetRValue(effective) * kRedWeight + GetGValue(effective) * kGreenWeight +
                         GetBValue(effective) * kBlueWeight;
  // A grey of level 128 weighs 12800 and counts as dark; level 129 weighs 12900 and does not.
  darkBackground_ = brightness < kDarkBrightness ? 1 : 0;
  if (HasStoreView()) FdmSetViewBackground(Store(), storeView_, effective);
  Invalidate(nullptr);
}
