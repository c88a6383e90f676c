// The pane's pointer feedback: the cursor shape and the window cursor, the
// hover palette, the page and page-edge tests under the pointer, the
// wheel's line count, the asynchronous mouse-key flags and the input
// method's state across the view's focus.
#include <algorithm>
#include <memory>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "figures/FigureObject.h"
#include "view/PaneChildWindows.h"
#include "view/PaneCrosshair.h"
#include "view/PaneRuler.h"
#include "view/RulerCornerBox.h"
#include "interaction/SelectionManager.h"
#include "bwpre/Errors.h"
#include "shared/WheelScrollLines.h"
#include "win/Input.h"
#include "win/SystemInfo.h"
#include "zemalib/Zema.h"

namespace {

// The ranges of cursor ids that name one of the component's cursors, laid
// end to end over the component's cursor table.
struct CursorRange {
  int first;
  int last;
};
constexpr CursorRange kCursorRanges[] = {{0, 34}, {70, 74}, {90, 94}, {100, 132}};

bool FeedbackKeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }
bool IsAsyncDown(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

// The settings kept with the open status, in the order they are saved.
struct ImeSetting {
  BOOL (*get)(HZEMACTX, LONG*);
  BOOL (*set)(HZEMACTX, LONG);
};
// Entry i is kept in imeState_[i + 1], since slot 0 holds the open status. SaveImeState and
// RestoreImeState both walk this table by index, so the two stay matched whatever the order.
constexpr ImeSetting kImeSettings[kZemaSettingCount] = {
    {ZemaGetConversionMode, ZemaSetConversionMode},
    {ZemaGetSentenceMode, ZemaSetSentenceMode},
    {ZemaGetCompositionStyle, ZemaSetCompositionStyle},
    {ZemaGetCandidateStyle, ZemaSetCandidateStyle},
    {ZemaGetStatusPosition, ZemaSetStatusPosition},
};

}  // namespace

// Adds up the sizes of the ranges already passed, so ids with gaps between them map to consecutive
// table positions. The first range fills 0 to 34, so id 72 gives 35 + 72 - 70 = 37 and id 100
// gives 45. An id in a gap, such as 50, gives -1.
int PaneCursorIndex(int id) {
  int base = 0;
  for (const CursorRange& range : kCursorRanges) {
    if (id >= range.first && id <= range.last) return base + id - range.first;
    base += range.last - range.first + 1;
  }
  return -1;
}

UINT GetAsyncMouseKeyFlags() {
  // GetAsyncKeyState reports physical buttons, while the MK_ flags name logical ones. With the
  // buttons swapped, holding the physical left one therefore has to yield MK_RBUTTON.
  const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
  UINT flags = 0;
  if (IsAsyncDown(VK_LBUTTON)) flags |= swapped ? MK_RBUTTON : MK_LBUTTON;
  if (IsAsyncDown(VK_RBUTTON)) flags |= swapped ? MK_LBUTTON : MK_RBUTTON;
  if (IsAsyncDown(VK_SHIFT)) flags |= MK_SHIFT;
  if (IsAsyncDown(VK_CONTROL)) flags |= MK_CONTROL;
  if (IsAsyncDown(VK_MBUTTON)) flags |= MK_MBUTTON;
  return flags;
}

// The cursor.

void CEditPane::SetCursorShape(int id) {
  PaneCrosshair& crosshair = TheCrosshair();
  if (crosshair.cursorShape == id && !reapplyCursor_) return;
  // The crosshair state is shared by the panes, so its owner may be another pane than this one.
  // The owner takes the crosshair off before the shape changes and puts it back afterwards, so it
  // is never erased under a shape it was not drawn with.
  CEditPane* owner = crosshair.drawn ? crosshair.owner : nullptr;
  if (owner) owner->DrawCrosshair(false);
  crosshair.cursorShape = static_cast<int16_t>(id);
  if (owner) owner->DrawCrosshair(true);
}

int CEditPane::GetCursorShape() const { return TheCrosshair().cursorShape; }

void CEditPane::ApplyCursor() {
  CDravView* view = GetViewControl();
  int id = TheCrosshair().cursorShape;
  // Panning and thumbnail dragging override only the local id. The shared shape stays as it was,
  // so the first call after either ends shows it again.
  if (panning_) {
    id = kPanningCursor;
  } else if (!view->IsFrameUIActive() && view->GetLayout() == CDravView::kLayoutDisplay &&
             view->IsDragging()) {
    id = FeedbackKeyDown(VK_CONTROL) ? kThumbnailCopyCursor : kThumbnailDragCursor;
  }
  const int index = PaneCursorIndex(id);
  // An id without a table position, or a position without a loaded cursor, leaves the window's
  // present cursor alone.
  if (index >= 0 && app_) {
    if (HCURSOR cursor = app_->GetCursorAt(static_cast<size_t>(index))) SetCursor(cursor);
  }
  reapplyCursor_ = false;
}

// The page under the pointer.

int CEditPane::IsCursorOverPage() const {
  if (!m_hWnd) return 0;
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(m_hWnd, &cursor);
  return IsInPageClientRect(cursor.x, cursor.y) ? 1 : 0;
}

// Returns 1 to 4 for the left, top, right and bottom edge, 5 and 6 for the top left and top right
// corners, 7 and 8 for the bottom ones, and 0 for no hit. The page starts at -16384 on both axes,
// so a page 20000 wide has its right edge at 3616.
int CEditPane::HitPageEdge(int32_t x, int32_t y) const {
  if (!IsDeskTopInEffect() || !document_) return 0;
  const FDMRECT r = GetHitRect(POINT{x, y}, 1);
  constexpr int32_t kPageLeftTop = -16384;
  const FDMRECT page{kPageLeftTop, kPageLeftTop, document_->GetPageWidth() + kPageLeftTop,
                     document_->GetPageHeight() + kPageLeftTop};
  auto straddles = [](int32_t low, int32_t high, int32_t edge) {
    return low <= edge && edge <= high;
  };
  const bool left = straddles(r.left, r.right, page.left);
  const bool right = straddles(r.left, r.right, page.right);
  const bool withinX = r.left >= page.left && r.right <= page.right;
  const bool withinY = r.top >= page.top && r.bottom <= page.bottom;
  // The horizontal edges are tested first because a corner also straddles a vertical edge; testing
  // left and right earlier would report a corner as a plain side.
  if (straddles(r.top, r.bottom, page.top)) return left ? 5 : right ? 6 : withinX ? 2 : 0;
  if (straddles(r.top, r.bottom, page.bottom)) return left ? 7 : right ? 8 : withinX ? 4 : 0;
  if (left && withinY) return 1;
  if (right && withinY) return 3;
  return 0;
}

int CEditPane::GetWheelScrollLines() { return shared::WheelScrollLines(); }

// The hover palette.

void CEditPane::OnHoverTimer() {
  CDravView* view = GetViewControl();
  CDravDoc* document = GetDocument();
  // The palette appears only over the empty area beside the page: the view must have the focus, no
  // window may hold the capture, and this pane must be the topmost window under the pointer. A
  // figure there, a current selection or a palette already shown also stops it.
  if (!m_hWnd || GetFocus() != view->m_hWnd || GetCapture()) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  RECT window{};
  GetWindowRect(&window);
  if (!PtInRect(&window, cursor) || WindowFromPoint(cursor) != m_hWnd) return;
  if (IsCursorOverPage() || view->GetLayout() == CDravView::kLayoutDisplay) return;
  POINT at = cursor;
  ScreenToClient(m_hWnd, &at);
  ClientToDocPoint(&at);
  CSelectionManager* selection = document->GetSelectionManager();
  if (!selection) return;
  const FigureObjectPick pick{state_.currentPage, at.x, at.y, 0, 0};
  if (selection->PickFigureObjectAt(pick)) return;
  if (selection->GetSelectionCount(CSelectionManager::kCurrentSlot) > 0) return;
  if (popupShown_ && commandPalette_ && commandPalette_->IsShown()) return;
  ShowPopupPalette(kHoverPaletteKind, 0, nullptr);
}

void CEditPane::ShowPopupPalette(int kind, int force, const FDMPOINT* point) {
  CDravDoc* document = GetDocument();
  // force skips the user's setting only; the page display view and host notify mode still refuse
  // the palette.
  if (!force && !document->GetApp()->Settings().popupCommand) return;
  if (GetViewControl()->GetPageDisplayView() || IsHostNotifyMode()) return;
  if (commandPalette_) {
    commandPalette_->Hide();
  } else {
    commandPalette_ = std::make_unique<CPopupCommand>(document, this);
  }
  popupShown_ = true;
  popupKind_ = kind;
  // Without a point the earlier popupPoint_ is kept, while Request still receives the null.
  if (point) popupPoint_ = *point;
  if (commandPalette_->SetContext(kind)) commandPalette_->Request(point);
}

// The input method across the view's focus.

void CEditPane::SaveImeState() {
  if (!m_hWnd) return;
  try {
    HZEMACTX context = ZemaGetContext(m_hWnd);
    if (!context) return;
    // Cleared first, so that a closed input method leaves zeros in the setting slots rather than
    // values from an earlier save.
    imeState_.fill(0);
    imeState_[0] = ZemaGetOpenStatus(context);
    if (imeState_[0]) {
      for (size_t i = 0; i < std::size(kImeSettings); ++i) {
        LONG value = 0;
        kImeSettings[i].get(context, &value);
        imeState_[i + 1] = value;
      }
    }
    ZemaReleaseContext(m_hWnd, context);
    imeSaved_ = true;
  } catch (const CSprException&) {
    SprClearErrorState();
  }
}

void CEditPane::RestoreImeState() {
  if (!imeSaved_ || !m_hWnd) return;
  HZEMACTX context = ZemaGetContext(m_hWnd);
  if (context) {
    // The settings are written back only if the input method was open when saved, as they were not
    // read otherwise. A closed one is just closed again if it has been opened since.
    if (imeState_[0]) {
      for (size_t i = 0; i < std::size(kImeSettings); ++i) {
        kImeSettings[i].set(context, imeState_[i + 1]);
      }
      ZemaSetOpenStatus(context, TRUE);
    } else if (ZemaGetOpenStatus(context)) {
      ZemaSetOpenStatus(context, FALSE);
    }
    ZemaReleaseContext(m_hWnd, context);
  }
  // A saved state is used once, even if no context was available; a second restore does nothing
  // until SaveImeState succeeds again.
  imeSaved_ = false;
}

int CEditPane::IsAnyTracking() const {
  // Capture stands for tracking here: a ruler or the corner box counts as being dragged while it
  // holds the mouse capture.
  const HWND capture = GetCapture();
  if (!capture) return 0;
  for (CWnd* child :
       {static_cast<CWnd*>(GetHorizontalRuler()), static_cast<CWnd*>(GetVerticalRuler()),
        static_cast<CWnd*>(GetRulerCorner())}) {
    if (child && child->m_hWnd == capture) return 1;
  }
  return 0;
}
