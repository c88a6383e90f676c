// The view's context-help hit test: the help topic of the pane window
// under a point. Only shown windows count.
#include "shell/DravView.h"
#include "view/PaneChildWindows.h"

namespace {

// Help context ids of the view's areas.
constexpr LRESULT kHelpSplitBox = 40001;
constexpr LRESULT kHelpRulerCorner = 40002;
constexpr LRESULT kHelpRulerOrigin = 40003;
constexpr LRESULT kHelpScrollBar = 40004;
constexpr LRESULT kHelpRuler = 40005;
constexpr LRESULT kHelpRulerUnit = 40006;
constexpr LRESULT kHelpPaneClient = 40007;
constexpr LRESULT kHelpStripZoom = 40008;
constexpr LRESULT kHelpStripPlane = 40010;
constexpr LRESULT kHelpStripPage = 40011;
constexpr LRESULT kHelpStripFigureNumber = 40012;
constexpr LRESULT kHelpStripCall = 40013;
constexpr LRESULT kHelpStripRegister = 40014;

// The point is in screen coordinates, and the whole window counts, borders included. PtInRect
// leaves out the right and bottom edges, so neighbouring windows do not both claim a point.
bool ShownAt(HWND window, POINT screen) {
  if (!window || !IsWindowVisible(window)) return false;
  RECT r{};
  GetWindowRect(window, &r);
  return PtInRect(&r, screen) != 0;
}

int CellWidth(const CPaneStatusBox& box, int bit) {
  RECT cell{};
  box.GetCellRect(bit, &cell);
  return cell.right - cell.left;
}

// The strip's parts from its left: page, zoom, plane; in the
// figure-stepping display figure number, zoom, call, register.
LRESULT StripHelp(const CPaneStatusBox& box, int x, bool stepping) {
  const int zoom = CellWidth(box, CPaneStatusBox::kCellZoom);
  // With widths of 60 for the number, 40 for zoom and 50 for call, x up to 59 is the figure
  // number, 60 to 99 zoom, 100 to 149 call, and everything from 150 on the register.
  if (stepping) {
    const int first = CellWidth(box, CPaneStatusBox::kCellFigureNumber);
    const int call = CellWidth(box, CPaneStatusBox::kCellCall);
    if (x < first) return kHelpStripFigureNumber;
    if (x < first + zoom) return kHelpStripZoom;
    if (x >= first + call + zoom) return kHelpStripRegister;
    return kHelpStripCall;
  }
  const int page = CellWidth(box, CPaneStatusBox::kCellPage);
  if (x < page) return kHelpStripPage;
  if (x < page + zoom) return kHelpStripZoom;
  // The plane has no upper limit: whatever lies right of page and zoom counts as plane.
  return kHelpStripPlane;
}

// The origin is tested before the unit cell and wins where both would match.
LRESULT RulerHelp(const CPaneRuler& ruler, POINT screen) {
  POINT client = screen;
  ScreenToClient(ruler.m_hWnd, &client);
  if (ruler.HitsOrigin(client)) return kHelpRulerOrigin;
  if (ruler.HitsUnitCell(client)) return kHelpRulerUnit;
  return kHelpRuler;
}

// The first match wins, and the pane's own window comes last, so that its parts get their own
// topics before the general one. A result of 0 means that the point is not on this pane.
LRESULT PaneHelp(const CEditPane& pane, POINT screen, bool stepping) {
  if (ShownAt(pane.GetVerticalScrollBar(), screen) ||
      ShownAt(pane.GetHorizontalScrollBar(), screen)) {
    return kHelpScrollBar;
  }
  for (const CSplitterBox* box :
       {pane.GetSplitBoxBesideVertical(), pane.GetSplitBoxBesideHorizontal()}) {
    if (box && ShownAt(box->m_hWnd, screen)) return kHelpSplitBox;
  }
  for (const CPaneRuler* ruler : {pane.GetVerticalRuler(), pane.GetHorizontalRuler()}) {
    if (ruler && ShownAt(ruler->m_hWnd, screen)) return RulerHelp(*ruler, screen);
  }
  if (const CRulerCornerBox* corner = pane.GetRulerCorner();
      corner && ShownAt(corner->m_hWnd, screen)) {
    return kHelpRulerCorner;
  }
  if (const CPaneStatusBox* box = pane.GetStatusBox(); box && ShownAt(box->m_hWnd, screen)) {
    RECT r{};
    GetWindowRect(box->m_hWnd, &r);
    return StripHelp(*box, screen.x - r.left, stepping);
  }
  if (ShownAt(pane.m_hWnd, screen)) return kHelpPaneClient;
  return 0;
}

}  // namespace

LRESULT CDravView::OnHelpHitTest(WPARAM, LPARAM lParam) {
  if (layout_ != kLayoutNormal && layout_ != kLayoutFigureStepping) return 0;
  // The halves are read as signed numbers because a point left of or above the view is negative:
  // 0xFFF0 is -16, not 65520.
  POINT screen{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  ClientToScreen(m_hWnd, &screen);
  for (POSITION p = GetFirstPanePosition(); p;) {
    // A pane that answers 0 passes the question on to the next one.
    if (const LRESULT id = PaneHelp(*GetNextPane(p), screen, layout_ == kLayoutFigureStepping)) {
      return id;
    }
  }
  return 0;
}
