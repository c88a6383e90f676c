// The selection manager's feedback: its overlays, the popup palette and the
// notices to the view and the host.
#include <vector>

#include "shell/services/DocumentError.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "edit/EditCommand.h"
#include "view/EditPane.h"
#include "figures/FigureRecordTests.h"
#include "shell/FrameOleItems.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/MouseMode.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionRecords.h"
#include "shared/FigureKind.h"
#include "win/Window.h"

using shared::FigureKind;
namespace counter = selection_counter;

namespace {

// The shortcut menus by what is selected.
constexpr int kMenuNothing = 304;
constexpr int kMenuFigures = 305;
constexpr int kMenuPoints = 306;
constexpr int kMenuPasteFrame = 311;
constexpr int kMenuChart = 312;
constexpr int kMenuPicture = 313;
constexpr int kMenuMovie = 314;
constexpr int kMenuMarquee = 315;
constexpr int kMenuImage = 316;
constexpr int kMenuTextFrames = 320;
constexpr int kMenuDimension = 352;
constexpr int kMenuGuidePost = 353;
constexpr int kMenuSpecial56 = 354;
// The menu's vertical alignment argument.
constexpr LONG kMenuAlignment = 1;

// The menus of one selected figure, in the order they are tested, by the
// counters that name them (unlocked).
struct SingleFigureMenu {
  // Passed to CountKind; the entry fits when that count is exactly 1.
  int counter;
  int alternative;  // a second counter that gives the same menu, or -1
  int menu;
};
// The first fitting entry wins, so the order is part of the rule. A figure counted both as a chart
// control and as a paste frame gets menu 312, not 311, because paste frames come last.
constexpr SingleFigureMenu kSingleFigureMenus[] = {
    {counter::kPictureControls, -1, kMenuPicture},
    {counter::kChartControls, -1, kMenuChart},
    {counter::kMovieControls, -1, kMenuMovie},
    {counter::kMarqueeControls, -1, kMenuMarquee},
    {counter::kLargeImageFrames, counter::kImageFrames, kMenuImage},
    {counter::kDimensions, -1, kMenuDimension},
    {counter::kGuidePosts, -1, kMenuGuidePost},
    {counter::kSpecialType56, -1, kMenuSpecial56},
    {counter::kPasteFrames, -1, kMenuPasteFrame},
};

// The popup palette kinds.
constexpr int kPaletteChosen = 0;
constexpr int kPaletteLine = 1;
constexpr int kPaletteEllipse = 2;
constexpr int kPalettePolyline = 3;
constexpr int kPaletteCurve = 4;
constexpr int kPaletteFill = 5;
constexpr int kPalettePoints = 6;
constexpr int kPaletteTextFrames = 7;
constexpr int kPaletteDimension = 9;
constexpr int kPaletteGuidePost = 10;
constexpr int kPaletteSpecial56 = 11;
constexpr int kPaletteReference = 12;
constexpr int kPaletteGroup = 13;
constexpr int kPaletteUnit = 14;
constexpr int kPaletteImage = 15;
constexpr int kPalettePicture = 16;
constexpr int kPaletteMovie = 17;
constexpr int kPaletteMarquee = 18;
constexpr int kPaletteChart = 19;
constexpr int kPaletteOleObject = 20;
constexpr int kPaletteFigures = 21;
constexpr int kPaletteLocked = 23;
// The palette point's distance from the selection's corner.
constexpr int32_t kPaletteOffset = 60;

struct PaletteOfKind {
  FigureKind kind;
  int palette;
};
// Composites, paste frames and OLE frames are missing on purpose of the lookup: OnePalette settles
// them before it reaches this table. A kind without an entry falls back to kPaletteChosen.
constexpr PaletteOfKind kPalettesByKind[] = {
    {FigureKind::Point, kPalettePoints},
    {FigureKind::PointSet, kPalettePoints},
    {FigureKind::Line, kPaletteLine},
    {FigureKind::Circle, kPaletteEllipse},
    {FigureKind::Polyline, kPalettePolyline},
    {FigureKind::FreeCurve, kPaletteCurve},
    {FigureKind::Bezier, kPaletteCurve},
    {FigureKind::Fill, kPaletteFill},
    {FigureKind::Reference, kPaletteReference},
    {FigureKind::ImageFrame, kPaletteImage},
    {FigureKind::LargeImageFrame, kPaletteImage},
    {FigureKind::TextFrame, kPaletteTextFrames},
    {FigureKind::LargeTextFrame, kPaletteTextFrames},
};

// Pairs an answer of GetFrameOleType with its palette; types not listed get the general OLE object
// palette.
struct PaletteOfOleType {
  int type;
  int palette;
};
constexpr PaletteOfOleType kPalettesByOleType[] = {{kFrameOlePicture, kPalettePicture},
                                                   {kFrameOleMovie, kPaletteMovie},
                                                   {kFrameOleMarquee, kPaletteMarquee},
                                                   {kFrameOleChart, kPaletteChart}};

// Sub kind 0 and the three group-like sub kinds share one test that tells special figure 56 from a
// plain group. Dimensions are split the same way, since a guide post carries the dimension sub
// kind.
int CompositePalette(HFDM store, const uint8_t* record) {
  switch (CompositeSubKind(record)) {
    case 0:
    case kSubKindGroup1:
    case kSubKindGroup2:
    case kSubKindSpecial:
      return figures::IsSpecialFigure56(store, record) ? kPaletteSpecial56 : kPaletteGroup;
    case kSubKindUnit:
      return kPaletteUnit;
    case kSubKindDimension:
      return figures::IsGuidePostFigure(store, record) ? kPaletteGuidePost : kPaletteDimension;
    default:
      return kPaletteChosen;
  }
}

// Chooses the palette for one figure's record, from the most specific rule to the most general.
int OnePalette(CDravDoc* document, const uint8_t* record) {
  // The lock is tested before the kind, so a locked line gets 23 and not 1.
  if (IsLockedRecord(record)) return kPaletteLocked;
  const int kind = RecordKind(record);
  if (kind == static_cast<int>(FigureKind::Composite)) {
    return CompositePalette(document->GetStore(), record);
  }
  if (kind == static_cast<int>(FigureKind::PasteFrame) ||
      kind == static_cast<int>(FigureKind::OleFrame)) {
    const int type = GetFrameOleType(document, record);
    for (const PaletteOfOleType& entry : kPalettesByOleType) {
      if (entry.type == type) return entry.palette;
    }
    return kPaletteOleObject;
  }
  for (const PaletteOfKind& entry : kPalettesByKind) {
    if (static_cast<int>(entry.kind) == kind) return entry.palette;
  }
  // This fallback of 0 reaches the pane as it is; ShowPopupPalette has already made its test for 0
  // and does not choose again.
  return kPaletteChosen;
}

}  // namespace

// Replaces the overlay held in the caller's field with a new one tied to the current slot. The
// overlay manager and the document must exist. The answer tells whether an overlay was made, not
// whether it is visible: one created hidden counts as success.
bool CSelectionManager::RemakeOverlay(CModeOverlay** overlay, int kind, int16_t page, int visible) {
  overlays_->DestroyOverlay(overlay);
  const ProgramSettings& settings = document_->GetApp()->Settings();
  // A request to show is granted only with both display settings on; otherwise the overlay is made
  // hidden.
  const int show = visible && settings.editDisplay && settings.showEditMarks ? 1 : 0;
  *overlay = overlays_->CreateOverlay(kind, page, show, kCurrentSlot);
  return *overlay != nullptr;
}

// Makes the overlays of one feedback type for the current selection's page. The answer is 1 when
// the whole set exists, or when the items were expanded.
int CSelectionManager::ShowFeedback(int type, int visible) {
  if (!overlays_ || !document_) ThrowDocumentError(edit_error::kCommandFailed);
  // With an empty selection the overlays are still made, but hidden, so MoveHandleOverlays can
  // show them later.
  visible = visible && GetSelectionCount(kCurrentSlot) > 0 ? 1 : 0;
  const int16_t page = static_cast<int16_t>(GetSelectionPage(kCurrentSlot));
  int answer = 0;
  switch (type) {
    case kHandleFeedback:
      answer = CreateHandleOverlays(page, visible);
      break;
    case kTransformFeedback:
      answer = CreateTransformOverlays(page, visible);
      break;
    case kExpandFeedback:
      // In the point editing state the items are not expanded again, yet the answer is 1 either
      // way.
      if (feedbackState_ != kPointEditingState) ExpandSelectionItems(kCurrentSlot, 0);
      return 1;
    case kKind4Feedback:
      return CreateKind4Overlay(page, visible);
    default:
      return 0;
  }
  // Keeps a type from being left half made: if the resize handles were created but the parameter
  // handles were not, both are destroyed.
  if (!answer) DestroyFeedbackOverlays(type);
  return answer;
}

int CSelectionManager::CreateHandleOverlays(int16_t page, int visible) {
  if (feedbackState_ == kPointEditingState) HideSelectionOverlay();
  // The two results are taken in separate statements so that the parameter handles are remade even
  // when the resize handles fail; joining the calls with && would skip the second.
  const bool resize =
      RemakeOverlay(&resizeOverlay_, CModeOverlayManager::kResizeHandles, page, visible);
  const bool parameter =
      RemakeOverlay(&parameterOverlay_, CModeOverlayManager::kParameterHandles, page, visible);
  return resize && parameter ? 1 : 0;
}

int CSelectionManager::CreateTransformOverlays(int16_t page, int visible) {
  if (feedbackState_ == kPointEditingState) HideSelectionOverlay();
  const bool rotation =
      RemakeOverlay(&rotationOverlay_, CModeOverlayManager::kRotationHandles, page, visible);
  // Unlike the handles beside it, an existing centre mark is kept, not remade. MoveHandleOverlays
  // later gives it the selection's page and the saved centre.
  if (!centreOverlay_) centreOverlay_ = overlays_->CreateCentreOverlay(page, savedCentre_, visible);
  const bool shear =
      RemakeOverlay(&shearOverlay_, CModeOverlayManager::kShearHandles, page, visible);
  return rotation && centreOverlay_ && shear ? 1 : 0;
}

int CSelectionManager::CreateKind4Overlay(int16_t page, int visible) {
  // The overlay manager makes no overlay of kind 4.
  constexpr int kFourthTransformKind = 4;
  if (feedbackState_ == kPointEditingState) HideSelectionOverlay();
  RemakeOverlay(&kind4Overlay_, kFourthTransformKind, page, visible);
  // The fixed 0 is also what ShowFeedback answers for this type.
  return 0;
}

void CSelectionManager::DestroyFeedbackOverlays(int type) {
  if (!overlays_) return;
  switch (type) {
    case kHandleFeedback:
      overlays_->DestroyOverlay(&resizeOverlay_);
      overlays_->DestroyOverlay(&parameterOverlay_);
      return;
    case kTransformFeedback:
      overlays_->DestroyOverlay(&rotationOverlay_);
      overlays_->DestroyOverlay(&centreOverlay_);
      overlays_->DestroyOverlay(&shearOverlay_);
      return;
    case kKind4Feedback:
      overlays_->DestroyOverlay(&kind4Overlay_);
      return;
    // kExpandFeedback ends here, because expanding items creates no overlay to destroy.
    default:
      return;
  }
}

void CSelectionManager::HideFeedbackOverlays() {
  if (!overlays_) return;
  // Fields without an overlay are passed on as null, so this loop relies on Hide accepting null.
  // The list repeats the one in GetFeedbackOverlay; a new feedback overlay has to be added to
  // both.
  for (CModeOverlay* overlay : {resizeOverlay_, rotationOverlay_, centreOverlay_, shearOverlay_,
                                kind4Overlay_, parameterOverlay_}) {
    overlays_->Hide(overlay);
  }
}

// Takes everything about the selection off the screen without changing the selection or destroying
// an overlay, so UpdateSelectionDisplay can bring it back.
void CSelectionManager::HideSelection() {
  if (!overlays_) return;
  try {
    HideFeedbackOverlays();
    CEditPane* pane = ActivePane();
    if (pane && pane->IsPopupPaletteShown()) pane->HidePopupPalette();
    // Hidden last, so a throw from an earlier step leaves the selection overlay as it was and the
    // handler only has to bring back the handles.
    HideSelectionOverlay();
  } catch (...) {
    // Move 0 shows the handles again on the page they already have.
    MoveHandleOverlays(0);
    throw;
  }
}

void CSelectionManager::HideSelectionOverlay() {
  if (overlays_) overlays_->Hide(selectionOverlay_);
}

// Does nothing unless editing display is on, the current mode shows selections and something is
// selected. A caller that has hidden the overlay can therefore find it still hidden afterwards.
void CSelectionManager::ShowSelectionOverlay() {
  if (!overlays_ || !document_ || !document_->GetApp()->Settings().editDisplay) return;
  CMouseMode* mode = document_->GetCurrentMode();
  if (!mode || !mode->ShowsSelection() || GetSelectionCount(kCurrentSlot) == 0) return;
  // The page is set before showing, since a commit may have moved the selection to another page
  // than the overlay's.
  overlays_->SetOverlayPage(selectionOverlay_,
                            static_cast<int16_t>(GetSelectionPage(kCurrentSlot)));
  overlays_->Show(selectionOverlay_);
}

// Shows the feedback overlays that exist; with move 1 it first puts them on the current
// selection's page. With an empty selection they keep their page.
void CSelectionManager::MoveHandleOverlays(int move) {
  if (!overlays_ || !document_) return;
  const ProgramSettings& settings = document_->GetApp()->Settings();
  if (!settings.showEditMarks || !settings.editDisplay) return;
  CModeOverlay* feedback[kFeedbackOverlayCount];
  for (int i = 0; i < kFeedbackOverlayCount; ++i) feedback[i] = GetFeedbackOverlay(i);
  if (move == 1 && GetSelectionCount(kCurrentSlot) > 0) {
    const auto page = static_cast<int16_t>(GetSelectionPage(kCurrentSlot));
    for (CModeOverlay* overlay : feedback) overlays_->SetOverlayPage(overlay, page);
  }
  for (CModeOverlay* overlay : feedback) {
    // The null test matters: without a centre mark, centreOverlay_ is null and would equal every
    // other missing entry, and SetPoint would be called on null.
    if (overlay && overlay == centreOverlay_) overlays_->SetPoint(overlay, savedCentre_);
    overlays_->Show(overlay);
  }
}

// The order of this array is the index order promised in the header. It is built on each call, so
// it reflects overlays made or destroyed since the last one; an index outside 0 to 5 gives null.
CModeOverlay* CSelectionManager::GetFeedbackOverlay(int index) const {
  CModeOverlay* const feedback[kFeedbackOverlayCount] = {resizeOverlay_, rotationOverlay_,
                                                         centreOverlay_, shearOverlay_,
                                                         kind4Overlay_,  parameterOverlay_};
  return index >= 0 && index < kFeedbackOverlayCount ? feedback[index] : nullptr;
}

// The two calls apply different conditions: the selection overlay depends on the current mode, the
// handles only on the display settings.
void CSelectionManager::UpdateSelectionDisplay() {
  ShowSelectionOverlay();
  MoveHandleOverlays(1);
}

// Called after the saved centre has changed. The mark is hidden while its point changes, so it is
// not moved while shown.
void CSelectionManager::RedrawCentreOverlay() {
  if (!overlays_) return;
  overlays_->Hide(centreOverlay_);
  overlays_->SetPoint(centreOverlay_, savedCentre_);
  overlays_->Show(centreOverlay_);
}

// Leaving point editing hides the selection overlay under the old state and shows it under the new
// one, so the state must change between the two calls. From any other state no redraw is done.
void CSelectionManager::ResetFeedbackState() {
  if (feedbackState_ != kPointEditingState) {
    feedbackState_ = kWholeFigureState;
    return;
  }
  HideSelectionOverlay();
  feedbackState_ = kWholeFigureState;
  ShowSelectionOverlay();
}

// Only the current slot's items are on display, so only for that slot is the overlay hidden first.
// It is not shown again here; that is left to the caller.
void CSelectionManager::ExpandSelectionItems(int slot, int selectPoints) {
  if (slot == kCurrentSlot) HideSelectionOverlay();
  if (CSelection* selection = SelectionOf(slot)) selection->ExpandItems(selectPoints);
}

// Needs a current selection with at least one item, which ShowPopupPalette checks first. Three
// items that are all simple text frames give 7; if only two of the three are, the answer is 21. A
// single item is judged by its stored record.
int CSelectionManager::ChoosePaletteKind() {
  CSelection* current = SelectionOf(kCurrentSlot);
  const int count = current ? current->GetCount() : 0;
  if (count >= 2) {
    const bool allTextFrames = current->CountKind(counter::kSimpleTextFrames) == count;
    return allTextFrames ? kPaletteTextFrames : kPaletteFigures;
  }
  std::vector<uint8_t> record;
  FDMRECT extent{};
  // Item numbers start at 1, so this is the sole selected figure.
  const int n = current->GetNthFigureNumber(1);
  if (!current->ReadRecord(n, &record) || !current->ReadStoredExtent(n, &extent)) {
    document_->RaiseLastStoreError();
  }
  return OnePalette(document_, record.data());
}

// Acts only when the current selection belongs to the active pane, and answers 1 in every case.
// Kind 0 asks for the kind to be chosen from the selection; another kind is shown as given,
// without the test for an empty selection.
int CSelectionManager::ShowPopupPalette(FDMPOINT point, int kind) {
  CEditPane* pane = ActivePane();
  CSelection* current = SelectionOf(kCurrentSlot);
  if (!pane || !current || current->GetPane() != pane) return 1;
  if (kind == kPaletteChosen) {
    // This test must come before ChoosePaletteKind, which reads the first item without checking
    // that there is one.
    if (current->IsEmpty()) {
      pane->HidePopupPalette();
      return 1;
    }
    kind = ChoosePaletteKind();
  }
  pane->ShowPopupPalette(kind, point);
  return 1;
}

void CSelectionManager::RefreshPickState() {
  FDMPOINT point{};
  GetPalettePoint(&point);
  ShowPopupPalette(point, kPaletteChosen);
}

// A region with right 1000 and bottom 500 and a popup distance of 40 in document units gives the
// point 1100, 600. Without an active pane the distance counts as 0 and only the fixed 60 is added.
void CSelectionManager::GetPalettePoint(FDMPOINT* out) {
  if (!out) return;
  const FDMRECT region = GetSelectionRegion(kCurrentSlot);
  // Beyond the fixed offset the palette keeps the program's popup distance,
  // a screen length, from the selection.
  CEditPane* pane = document_ ? document_->GetActiveViewPane() : nullptr;
  const int32_t distance =
      pane ? pane->ScreenMmToDocLength(document_->GetApp()->Settings().popupDistance) : 0;
  *out = {region.right + kPaletteOffset + distance, region.bottom + kPaletteOffset + distance};
}

void CSelectionManager::PostToggleEditMode() {
  CDravView* view = document_ ? document_->GetActiveView() : nullptr;
  // Posted, so the view handles it after the caller has returned; without a view window the
  // request is dropped.
  if (view && view->m_hWnd) PostMessageW(view->m_hWnd, WM_COMMAND, kToggleEditModeCommand, 0);
}

// Goes from the narrowest rule to the widest. A lone text frame gets 320 before the single-figure
// table is tried, and a lone dimension gets 352 even in point editing, because the point menu is
// tested after the table.
int CSelectionManager::ChooseShortcutMenu() {
  CSelection* current = SelectionOf(kCurrentSlot);
  const int count = current ? current->GetCount() : 0;
  if (count == 0) return kMenuNothing;
  if (current->CountKind(counter::kSimpleTextFrames) == count) return kMenuTextFrames;
  if (count == 1) {
    for (const SingleFigureMenu& entry : kSingleFigureMenus) {
      // The alternative is compared with 0 first because -1 means there is none and must not reach
      // CountKind.
      if (current->CountKind(entry.counter) == 1 ||
          (entry.alternative >= 0 && current->CountKind(entry.alternative) == 1)) {
        return entry.menu;
      }
    }
  }
  // The point menu needs both the point editing state and a selection that can use it; otherwise
  // point editing falls through to the general figure menu.
  if (feedbackState_ == kPointEditingState &&
      (current->CanTakeMorePoints() || current->HasSelectedBezierPoints() ||
       current->HasSelectedBezierRun())) {
    return kMenuPoints;
  }
  return kMenuFigures;
}

// Opens no menu itself: it hands the chosen menu number and the unchanged coordinates to the
// document's notice.
void CSelectionManager::RequestShortcutMenu(int32_t x, int32_t y) {
  if (!document_) return;
  document_->FireShortcutMenuRequired(ChooseShortcutMenu(), x, y, kMenuAlignment);
}
