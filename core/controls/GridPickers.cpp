/*
 * Runs a scrolling grid of equal cells of which one at most is current, and shows those cells to
 * accessibility clients as list items. Mouse, keyboard, wheel, property and accessibility input is
 * turned into a cell index or number and ends in ChangeSelection, Scroll or a decision. The shared
 * state is current_ (a zero-based index, -1 for none), first_ (the index of the first shown cell,
 * kept at the start of a line) and flags_. Outside the class cells are numbered from 1, so 0 means
 * no cell. Below the grid stand helpers that paint hatch swatches and build cell names.
 */
#include "GridPickers.h"

#include <algorithm>
#include <string>

#include "ControlHelpers.h"
#include "bwgci/GciDraw.h"
#include "bwgci/GciFill.h"
#include "com/Bstr.h"
#include "shared/WheelScrollLines.h"
#include "win/Dialog.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Paint.h"
#include "win/ScrollBar.h"
#include "win/SystemInfo.h"
#include "win/Timer.h"
#include "win/WinEvents.h"

// ---- the grid ----

BEGIN_MESSAGE_MAP(CBxGridPicker, CBxBuiltInCtrl)
ON_MESSAGE(WM_CREATE, OnCreateWithoutInput)
ON_MESSAGE(WM_SIZE, OnSizeInvalidate)
ON_MESSAGE(WM_KEYDOWN, OnKeyDown)
ON_MESSAGE(WM_KEYUP, OnKeyUp)
ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
ON_MESSAGE(WM_LBUTTONUP, OnLButtonUp)
ON_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
ON_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
ON_MESSAGE(WM_TIMER, OnTimer)
ON_MESSAGE(WM_SETFOCUS, OnSetFocus)
ON_MESSAGE(WM_KILLFOCUS, OnKillFocus)
ON_MESSAGE(WM_CANCELMODE, OnCancelMode)
ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
ON_MESSAGE(WM_HSCROLL, OnHScroll)
ON_MESSAGE(WM_VSCROLL, OnVScroll)
ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheel)
ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
ON_MESSAGE(WM_PAINT, OnPaint)
ON_MESSAGE(WM_ENABLE, OnEnable)
ON_MESSAGE(WM_DESTROY, OnDestroy)
END_MESSAGE_MAP()

CBxGridPicker::CBxGridPicker(LONG lines, LONG columns) : lines_(lines), columns_(columns) {
  StockPart().SetEventMask(kEventAllStock);
}

// A line is the run of cells that scrolls as one: a column of lines_ cells in direction 1, a row
// of columns_ cells in direction 2. The division rounds up so that a part-filled last line counts:
// 10 cells in lines of 4 give (10 + 3) / 4 = 3. The sum is made in 64 bits because a line length
// may be close to the largest int.
int CBxGridPicker::LineCount() const {
  const int s = LineLength();
  return static_cast<int>((static_cast<int64_t>(ItemCount()) + s - 1) / s);
}

// The client area less a frame of 2 pixels on each side, which is left for the border. It comes
// back empty without a window, or when there is less than one pixel per row or column, so a caller
// that finds it non-empty can divide by the grid size and get cells at least one pixel wide and
// high.
RECT CBxGridPicker::CellArea() const {
  RECT area{};
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return area;
  RECT client{};
  ::GetClientRect(hwnd, &client);
  if (client.right - client.left - 4 < columns_ || client.bottom - client.top - 4 < lines_) {
    return area;
  }
  area = client;
  InflateRect(&area, -2, -2);
  return area;
}

// Places a cell relative to the first shown line, so a cell that is scrolled out gets a rectangle
// outside CellArea, not an empty one. In direction 1 with 4 lines and first_ at 4, index 9 lands
// in column 9 / 4 - 4 / 4 = 1 and row 9 % 4 = 1.
RECT CBxGridPicker::CellRect(int index) const {
  RECT cell{};
  const RECT area = CellArea();
  if (index < 0 || index >= ItemCount() || IsRectEmpty(&area)) return cell;
  // The division drops the remainder: 103 pixels over 10 columns give cells of 10, and the 3
  // pixels left at the right belong to no cell. Paint fills them with the background.
  const LONG w = (area.right - area.left) / columns_;
  const LONG h = (area.bottom - area.top) / lines_;
  if (ScrollDirection() == 1) {
    cell.left = area.left + w * (index / lines_ - first_ / lines_);
    cell.top = area.top + h * (index % lines_);
  } else {
    cell.left = area.left + w * (index % columns_);
    cell.top = area.top + h * (index / columns_ - first_ / columns_);
  }
  cell.right = cell.left + w;
  cell.bottom = cell.top + h;
  return cell;
}

bool CBxGridPicker::FullyVisible(int index) const {
  const RECT cell = CellRect(index);
  const RECT area = CellArea();
  return !IsRectEmpty(&cell) && cell.left >= area.left && cell.top >= area.top &&
         cell.right <= area.right && cell.bottom <= area.bottom;
}

// Returns a zero-based index, or -1 for the frame, the leftover pixels, an empty place after the
// last cell or a point outside the client area. Only the cells now shown are tried.
int CBxGridPicker::HitTest(POINT point) const {
  HWND hwnd = GetSafeHwnd();
  const int n = ItemCount();
  if (n == 0 || !hwnd) return -1;
  RECT client{};
  ::GetClientRect(hwnd, &client);
  if (!PtInRect(&client, point)) return -1;
  const int last = static_cast<int>(std::min<int64_t>(first_ + ShownCells(), n));
  for (int i = first_; i < last; ++i) {
    const RECT cell = CellRect(i);
    if (PtInRect(&cell, point)) return i;
  }
  return -1;
}

// Answers the index a move leads to, or -1 if it leads nowhere; it changes nothing itself. In
// direction 1 up and down step through the numbering, so they pass from the foot of one column to
// the head of the next, while left and right jump a whole column. Direction 2 swaps the two roles.
// With no current cell (a is -1) the answer is -1 for each move.
int CBxGridPicker::Neighbour(Move move, int a) const {
  const int n = ItemCount();
  const bool one = ScrollDirection() == 1;
  // Lines and columns may be as large as a long holds: the moves are
  // counted in 64 bits.
  const int64_t l = lines_, c = columns_;
  int64_t to = -1;
  switch (move) {
    case Move::kUp:
      if (a > 0 && a < n) to = one ? a - 1 : a - c;
      break;
    case Move::kLeft:
      if (a > 0 && a < n) to = one ? a - l : a - 1;
      break;
    case Move::kDown:
      if (a < 0 || a >= n) break;
      to = one ? a + 1 : a + c;
      // Past the end from a row above the last one: the last cell.
      if (!one && to >= n && n % c != 0 && a / c < (n - 1) / c) to = n - 1;
      break;
    case Move::kRight:
      if (a < 0 || a >= n) break;
      to = one ? a + l : a + 1;
      if (one && to >= n && n % l != 0 && a / l < (n - 1) / l) to = n - 1;
      break;
    case Move::kPageUp:
      // A page is one line less than the grid shows, so one line of the old view stays in sight.
      // With 3 rows of 4, page up from 5 gives 5 - 8 = -3, which is held at cell 0.
      if (a >= 1 && a < n) to = std::max<int64_t>(0, one ? a - (c - 1) * l : a - (l - 1) * c);
      break;
    case Move::kPageDown:
      if (a >= 0 && a < n - 1) {
        to = std::min<int64_t>(n - 1, one ? a + l * (c - 1) : a + c * (l - 1));
      }
      break;
  }
  return to < 0 || to >= n ? -1 : static_cast<int>(to);
}

// Takes a number from 1, or 0 to clear the selection; a number out of range or equal to the
// present one does nothing and fires nothing. The window is brought up to date before the events
// go out, so a handler finds the new selection and scroll position in place. Without a window the
// selection moves silently.
void CBxGridPicker::ChangeSelection(LONG number) {
  if (number < 0 || number > ItemCount() || number == current_ + 1) return;
  const LONG oldValue = SelectionValue();
  const int old = current_;
  // Set before any drawing, because the old cell is redrawn below as one that is no longer
  // current.
  current_ = static_cast<int>(number) - 1;
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) {
    if (current_ >= 0) MakeVisible(current_);
    return;
  }
  if (::IsWindowVisible(hwnd)) {
    // Single cells are drawn straight away only where no disabled look lies over them. The greyed
    // hatch spans the whole client, so in that state the whole window is repainted through Paint.
    if (::IsWindowEnabled(hwnd) || !HasDisabledLook()) {
      if (old >= 0 && FullyVisible(old)) DrawCellNow(old);
      if (current_ >= 0 && FullyVisible(current_)) DrawCellNow(current_);
    } else {
      ::InvalidateRect(hwnd, nullptr, FALSE);
    }
    if (current_ >= 0 && !FullyVisible(current_)) MakeVisible(current_);
  } else if (current_ >= 0) {
    MakeVisible(current_);
  }
  FireSelectionEvents(oldValue);
}

void CBxGridPicker::FireSelectionEvents(LONG oldValue) {
  StockPart().FireEvent(1, PTS_I4 PTS_I4, oldValue, SelectionValue());
  // Accessibility child ids start at 1 and 0 is the control itself, so nothing is raised when the
  // selection was cleared.
  if (current_ < 0) return;
  BxRaiseControlEvent(EVENT_OBJECT_SELECTION, GetSafeHwnd(), current_ + 1);
  BxRaiseControlEvent(EVENT_OBJECT_FOCUS, GetSafeHwnd(), current_ + 1);
}

// Reports a decision twice: as the control's own event, then to the parent window as a list box
// double-click in WM_COMMAND.
void CBxGridPicker::Decide(int index) {
  HWND hwnd = GetSafeHwnd();
  FireDecided(index);
  // The event handler may have destroyed the window, so the handle is tested again before the
  // parent is looked up.
  if (!hwnd || !::IsWindow(hwnd)) return;
  if (HWND parent = ::GetParent(hwnd)) {
    const int id = ::GetDlgCtrlID(hwnd);
    ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, LBN_DBLCLK), reinterpret_cast<LPARAM>(hwnd));
  }
}

// Scrolls by as little as brings the cell into the shown range, and does nothing if it is already
// there. A visible window goes through Scroll, which moves the pixels and repaints; a hidden one
// only gets a new first_ and scroll bar.
void CBxGridPicker::MakeVisible(int index) {
  const int s = LineLength();
  const int p = VisibleLines();
  if (index >= first_ && index < first_ + ShownCells()) return;
  // A cell past the visible ones lands in the last visible line.
  if (index >= first_ + ShownCells()) {
    // Steps back by the other visible lines to find the line that must come first. With rows of 4,
    // 3 of them visible and first_ at 0, index 17 becomes 17 - 8 = 9, so row 2 comes first, cells
    // 8 to 19 show and 17 is in the last row.
    index = static_cast<int>(std::max<int64_t>(0, index - static_cast<int64_t>(p - 1) * s));
  }
  const int line = std::max(0, std::min(index / s, MaxFirstLine()));
  if (line * s == first_) return;
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) {
    first_ = line * s;
  } else if (::IsWindowVisible(hwnd)) {
    Scroll(ScrollDirection() == 1 ? SB_HORZ : SB_VERT, SB_THUMBPOSITION, line);
  } else {
    first_ = line * s;
    Relayout(false);
  }
}

// Must follow any change of line length, direction or item count, since each can leave first_ in
// the middle of a line or beyond the last full page. first_ is rounded down to a line start and
// held to the last allowed first line; the scroll bar then follows.
void CBxGridPicker::Relayout(bool invalidate) {
  const int s = LineLength();
  first_ = std::max(0, std::min(first_ / s, MaxFirstLine())) * s;
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return;
  UpdateScrollBar();
  if (invalidate) {
    const RECT area = CellArea();
    ::InvalidateRect(hwnd, &area, FALSE);
  }
}

void CBxGridPicker::UpdateScrollBar() {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return;
  // Only the bar along the scroll direction is used. The other one is hidden each time because the
  // direction may have changed since the last call.
  const int bar = ScrollDirection() == 1 ? SB_HORZ : SB_VERT;
  ::ShowScrollBar(hwnd, bar == SB_HORZ ? SB_VERT : SB_HORZ, FALSE);
  if (!(flags_ & kVisibleScrollBar)) {
    ::ShowScrollBar(hwnd, bar, FALSE);
    return;
  }
  ::ShowScrollBar(hwnd, bar, TRUE);
  const int lines = LineCount();
  // When the lines all fit, or the window is disabled, the bar stays in place but greyed, so the
  // client area keeps its size.
  if (lines - 1 < VisibleLines() || !::IsWindowEnabled(hwnd)) {
    ::EnableScrollBar(hwnd, static_cast<UINT>(bar), ESB_DISABLE_BOTH);
    return;
  }
  ::EnableScrollBar(hwnd, static_cast<UINT>(bar), ESB_ENABLE_BOTH);
  // Position and range count lines, not cells. Windows stops the thumb at maximum - page + 1,
  // which matches the limit in Scroll: 10 lines with 4 visible give a range of 0 to 9, a page of 4
  // and a last position of 6.
  SCROLLINFO info{sizeof(info),
                  SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                  0,
                  lines - 1,
                  static_cast<UINT>(VisibleLines()),
                  first_ / LineLength(),
                  0};
  ::SetScrollInfo(hwnd, bar, &info, TRUE);
}

// Turns a scroll code into a new first line, held between 0 and the last full page, then repaints
// and moves the thumb. The selection is left alone. Position is a line number and counts only for
// the two thumb codes.
void CBxGridPicker::Scroll(int bar, int code, int position) {
  HWND hwnd = GetSafeHwnd();
  const int n = ItemCount();
  // Nothing can scroll when the shown cells cover the items, and that also keeps maxLine from
  // going negative. SB_ENDSCROLL is greater than SB_BOTTOM and is dropped here.
  if (!hwnd || ShownCells() >= n || code > SB_BOTTOM) return;
  const bool vertical = bar == SB_VERT;
  const int length = vertical ? columns_ : lines_;
  const int visible = vertical ? lines_ : columns_;
  const int maxLine = static_cast<int>((static_cast<int64_t>(n) + length - 1) / length) - visible;
  const int line = first_ / length;
  // One line of overlap between pages, but at least one line of movement when a single line is
  // visible.
  const int page = std::max(visible - 1, 1);
  int to = line;
  switch (code) {
    case SB_LINEUP:
      to = line - 1;
      break;
    case SB_LINEDOWN:
      to = line + 1;
      break;
    case SB_PAGEUP:
      to = line - page;
      break;
    case SB_PAGEDOWN:
      to = line + page;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      to = position;
      break;
    case SB_TOP:
      to = 0;
      break;
    case SB_BOTTOM:
      to = maxLine;
      break;
    default:
      break;
  }
  to = std::max(0, std::min(to, maxLine));
  // Noted before first_ is overwritten: if first_ was not at a line start, rounding it shifts the
  // cells even though the line number stays the same, so a full repaint is needed.
  const bool offLine = first_ % length != 0;
  first_ = to * length;
  if (to != line) {
    const RECT area = CellArea();
    const LONG w = IsRectEmpty(&area) ? 0 : (area.right - area.left) / columns_;
    const LONG h = IsRectEmpty(&area) ? 0 : (area.bottom - area.top) / lines_;
    // Only the part covered by cells is moved. The frame and the leftover pixels at the right and
    // bottom stay where they are.
    const RECT block{area.left, area.top, area.left + columns_ * w, area.top + lines_ * h};
    const int difference = to - line;
    if (std::abs(difference) > 0 && std::abs(difference) < visible - 1) {
      // Less than a page: the drawn cells move and only the strip they
      // uncover is repainted.
      ::ScrollWindow(hwnd, vertical ? 0 : -difference * w, vertical ? -difference * h : 0, &block,
                     &block);
    } else {
      ::InvalidateRect(hwnd, &block, FALSE);
    }
    ::UpdateWindow(hwnd);
    if (flags_ & kVisibleScrollBar) ::SetScrollPos(hwnd, bar, to, TRUE);
  } else if (offLine) {
    ::InvalidateRect(hwnd, nullptr, FALSE);
    ::UpdateWindow(hwnd);
  }
}

void CBxGridPicker::InvalidateCell(int index) {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd || index < 0) return;
  const RECT cell = CellRect(index);
  if (!IsRectEmpty(&cell)) ::InvalidateRect(hwnd, &cell, FALSE);
}

// Called after the items changed. The current cell is held to the last item, or becomes -1 if none
// are left, and no selection event is fired. The caller gets the former index back and can compare
// the two.
int CBxGridPicker::RefreshCells() {
  const int old = current_;
  Relayout(false);
  current_ = std::min(current_, ItemCount() - 1);
  if (HWND hwnd = GetSafeHwnd()) {
    BxRaiseControlEvent(EVENT_OBJECT_REORDER, hwnd, CHILDID_SELF);
    const RECT area = CellArea();
    ::InvalidateRect(hwnd, &area, FALSE);
  }
  return old;
}

// Draws one cell outside WM_PAINT. The drawing context is shared, so it has to be detached from
// this DC before the DC is released.
void CBxGridPicker::DrawCellNow(int index) {
  HWND hwnd = GetSafeHwnd();
  HDC dc = ::GetDC(hwnd);
  if (!dc) return;
  if (HGCI context = SharedContext().For(dc)) {
    DrawCell(context, dc, index, CellRect(index));
    GciDetachDC(context);
  }
  ::ReleaseDC(hwnd, dc);
}

// Draws the cells that meet the update region first, cuts each out of the clip region, and then
// fills the rest of the area with the background. No pixel of a cell is painted twice, which
// avoids flicker.
void CBxGridPicker::Paint(HDC dc, const RECT& region) {
  HWND hwnd = GetSafeHwnd();
  // The first paint of a window settles first_ and the scroll bar, as the properties may have been
  // set before the window existed.
  if (!(flags_ & kPainted)) {
    flags_ |= kPainted;
    Relayout(false);
  }
  RECT client{};
  ::GetClientRect(hwnd, &client);
  const RECT area = CellArea();
  if (IsRectEmpty(&area)) {
    FillRect(dc, &client, Background());
    return;
  }
  const int last = static_cast<int>(std::min<int64_t>(first_ + ShownCells(), ItemCount()));
  std::vector<int> cells;
  for (int i = first_; i < last; ++i) {
    const RECT cell = CellRect(i);
    RECT meet{};
    if (IntersectRect(&meet, &cell, &region)) cells.push_back(i);
  }
  HGCI context = SharedContext().For(dc);
  if (!context) return;
  for (int i : cells) {
    const RECT cell = CellRect(i);
    DrawCell(context, dc, i, cell);
    ::ExcludeClipRect(dc, cell.left, cell.top, cell.right, cell.bottom);
  }
  const bool enabled = ::IsWindowEnabled(hwnd);
  if (enabled || !HasDisabledLook()) {
    // The cells are still cut out here, so the fill reaches only the gaps. The clip must be lifted
    // before the border or the hatch is drawn.
    FillRect(dc, &area, Background());
    ::SelectClipRgn(dc, nullptr);
    DrawBorder(dc, client);
  } else {
    FillRect(dc, &client, Background());
    ::SelectClipRgn(dc, nullptr);
    // Greyed out: the library's hatch 32 in the button shadow over the
    // whole client, from its top-left corner, the gaps left as they are.
    constexpr int kDisabledHatch = 32;
    uint8_t rows[8];
    if (GciStockHatchRows(kDisabledHatch - GCI_HATCH_FIRST_STYLE + 1, rows)) {
      GciFillRectangle(context, client.left, client.top, client.right + 1, client.bottom + 1,
                       ::GetSysColor(COLOR_BTNSHADOW), rows);
    }
  }
  GciDetachDC(context);
}

void CBxGridPicker::RedrawBorder() {
  HWND hwnd = GetSafeHwnd();
  // Under the disabled look Paint draws no border, so none may be added here when the focus
  // changes.
  if (!hwnd || (HasDisabledLook() && !::IsWindowEnabled(hwnd))) return;
  HDC dc = ::GetDC(hwnd);
  if (!dc) return;
  RECT client{};
  ::GetClientRect(hwnd, &client);
  DrawBorder(dc, client);
  ::ReleaseDC(hwnd, dc);
}

// Keyboard and mouse exclude each other: keys are ignored while the mouse button is tracked, and
// kKeyHeld in turn holds off mouse presses until the key is released or the focus is lost. A move
// that leads nowhere from a current cell leaves everything as it is.
void CBxGridPicker::KeyDown(UINT key) {
  if (flags_ & kTracking) return;
  const int n = ItemCount();
  int target = -1;
  switch (key) {
    case VK_RETURN:
      target = current_;
      break;
    case VK_PRIOR:
      target = Neighbour(Move::kPageUp, current_);
      break;
    case VK_NEXT:
      target = Neighbour(Move::kPageDown, current_);
      break;
    case VK_END:
      target = n - 1;
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_LEFT:
      target = Neighbour(Move::kLeft, current_);
      break;
    case VK_UP:
      target = Neighbour(Move::kUp, current_);
      break;
    case VK_RIGHT:
      target = Neighbour(Move::kRight, current_);
      break;
    case VK_DOWN:
      target = Neighbour(Move::kDown, current_);
      break;
    default:
      break;
  }
  if (target >= 0) {
    flags_ |= kKeyHeld;
    if (key == VK_RETURN) {
      // Return fires only the control's own event; the parent's WM_COMMAND notice belongs to
      // Decide.
      FireDecided(target);
    } else {
      ChangeSelection(target + 1);
    }
  } else if (current_ < 0 && n > 0) {
    // No current cell yet: any key makes the first visible cell current.
    flags_ |= kKeyHeld;
    ChangeSelection(first_ + 1);
  }
}

// Takes Return before dialog handling can turn it into a press of the default button. TRUE marks
// the message as used, so it does not reach OnKeyDown and is not handled twice.
BOOL CBxGridPicker::PreTranslateMessage(MSG* msg) {
  if (msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN || msg->hwnd != GetSafeHwnd()) {
    return CBxBuiltInCtrl::PreTranslateMessage(msg);
  }
  KeyDown(VK_RETURN);
  return TRUE;
}

LRESULT CBxGridPicker::OnKeyDown(WPARAM wParam, LPARAM lParam) {
  KeyDown(static_cast<UINT>(wParam));
  return DefWindowProc(WM_KEYDOWN, wParam, lParam);
}

LRESULT CBxGridPicker::OnKeyUp(WPARAM wParam, LPARAM lParam) {
  flags_ &= ~kKeyHeld;
  return DefWindowProc(WM_KEYUP, wParam, lParam);
}

LRESULT CBxGridPicker::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
  HWND hwnd = GetSafeHwnd();
  ::SetFocus(hwnd);
  if (!(flags_ & kKeyHeld) && ItemCount() > 0) {
    // Tracking starts even if the press hits no cell, so a drag may begin on an empty place and
    // pick up a cell later. The capture keeps the moves coming once the pointer leaves the window.
    flags_ |= kTracking;
    ::SetCapture(hwnd);
    const int hit = HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    if (hit >= 0) ChangeSelection(hit + 1);
  }
  return DefWindowProc(WM_LBUTTONDOWN, wParam, lParam);
}

// During a drag the cell under the pointer becomes current. Outside the client area each move
// steps one cell and starts a timer, which goes on stepping while the mouse is held still.
LRESULT CBxGridPicker::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  if (!(flags_ & kTracking)) return DefWindowProc(WM_MOUSEMOVE, wParam, lParam);
  HWND hwnd = GetSafeHwnd();
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  RECT client{};
  ::GetClientRect(hwnd, &client);
  const bool one = ScrollDirection() == 1;
  // In direction 2, a pointer to the right of the grid gets the current cell's x and keeps its own
  // y. It is then inside again, and the drag selects within the same column. A pointer above or
  // below stays outside and leads to the stepping branch.
  if (!PtInRect(&client, point) && current_ >= 0) {
    // Across the scroll direction the point follows the current cell, so
    // that a drag beside the grid still moves along it.
    const RECT cell = CellRect(current_);
    if (one) {
      point.y = cell.top;
    } else {
      point.x = cell.left;
    }
  }
  if (PtInRect(&client, point)) {
    StopAutoScroll();
    const int hit = HitTest(point);
    if (hit >= 0) ChangeSelection(hit + 1);
  } else {
    const Move move = one ? (point.x < client.left ? Move::kLeft : Move::kRight)
                          : (point.y < client.top ? Move::kUp : Move::kDown);
    const int next = Neighbour(move, current_);
    if (next >= 0) {
      ChangeSelection(next + 1);
      if (!(flags_ & kAutoScrolling)) {
        ::SetTimer(hwnd, kAutoScrollTimer, kAutoScrollInterval, nullptr);
        flags_ |= kAutoScrolling;
      }
    } else {
      StopAutoScroll();
    }
  }
  return DefWindowProc(WM_MOUSEMOVE, wParam, lParam);
}

LRESULT CBxGridPicker::OnTimer(WPARAM wParam, LPARAM lParam) {
  if (wParam != kAutoScrollTimer || !(flags_ & kAutoScrolling)) {
    return DefWindowProc(WM_TIMER, wParam, lParam);
  }
  HWND hwnd = GetSafeHwnd();
  // A resting mouse sends no messages, so the pointer's place is asked for afresh. The right and
  // bottom of a client rectangle lie just outside it, hence the tests with >=.
  POINT point{};
  ::GetCursorPos(&point);
  ::ScreenToClient(hwnd, &point);
  RECT client{};
  ::GetClientRect(hwnd, &client);
  int next = -1;
  if (ScrollDirection() == 1) {
    if (point.x < client.left) next = Neighbour(Move::kLeft, current_);
    if (point.x >= client.right) next = Neighbour(Move::kRight, current_);
  } else {
    if (point.y < client.top) next = Neighbour(Move::kUp, current_);
    if (point.y >= client.bottom) next = Neighbour(Move::kDown, current_);
  }
  if (next >= 0) ChangeSelection(next + 1);
  return 0;
}

LRESULT CBxGridPicker::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
  if (flags_ & kTracking) {
    flags_ &= ~kTracking;
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    StopAutoScroll();
  }
  return DefWindowProc(WM_LBUTTONUP, wParam, lParam);
}

// The second press of a double click arrives as this message, not as WM_LBUTTONDOWN, so the cell
// is made current here before the decision is reported.
LRESULT CBxGridPicker::OnLButtonDblClk(WPARAM wParam, LPARAM lParam) {
  if (!(flags_ & kKeyHeld)) {
    const int hit = HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    if (hit >= 0) {
      ChangeSelection(hit + 1);
      Decide(hit);
    }
  }
  return DefWindowProc(WM_LBUTTONDBLCLK, wParam, lParam);
}

void CBxGridPicker::StopAutoScroll() {
  if (!(flags_ & kAutoScrolling)) return;
  ::KillTimer(GetSafeHwnd(), kAutoScrollTimer);
  flags_ &= ~kAutoScrolling;
}

// Also clears kKeyHeld: once the focus is gone, the key's release goes to another window, and a
// flag left set would keep blocking the mouse.
void CBxGridPicker::EndTracking() {
  if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
  flags_ &= ~(kTracking | kKeyHeld);
  StopAutoScroll();
}

LRESULT CBxGridPicker::OnSetFocus(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefWindowProc(WM_SETFOCUS, wParam, lParam);
  RedrawBorder();
  return result;
}

LRESULT CBxGridPicker::OnKillFocus(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefWindowProc(WM_KILLFOCUS, wParam, lParam);
  EndTracking();
  RedrawBorder();
  return result;
}

LRESULT CBxGridPicker::OnCancelMode(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefWindowProc(WM_CANCELMODE, wParam, lParam);
  EndTracking();
  return result;
}

// Asks the dialog manager to send the arrow keys here instead of moving the focus with them.
// Return is not requested; PreTranslateMessage catches it.
LRESULT CBxGridPicker::OnGetDlgCode(WPARAM, LPARAM) { return DLGC_WANTARROWS; }

LRESULT CBxGridPicker::OnHScroll(WPARAM wParam, LPARAM lParam) {
  Scroll(SB_HORZ, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
  return DefWindowProc(WM_HSCROLL, wParam, lParam);
}

LRESULT CBxGridPicker::OnVScroll(WPARAM wParam, LPARAM lParam) {
  Scroll(SB_VERT, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
  return DefWindowProc(WM_VSCROLL, wParam, lParam);
}

// Each wheel message moves by the system's line count, whatever the size of its delta; a negative
// delta scrolls down. DefWindowProc is not called, so the message is not handed on to the parent
// even if nothing scrolled.
LRESULT CBxGridPicker::OnMouseWheel(WPARAM wParam, LPARAM) {
  const short delta = GET_WHEEL_DELTA_WPARAM(wParam);
  const int lines = shared::WheelScrollLines();
  constexpr int kPageScroll = -1;
  // The smallest int is turned away because std::abs cannot represent its positive counterpart.
  if (delta == 0 || lines == 0 || lines == static_cast<int>(0x80000000)) return 1;
  const int bar = ScrollDirection() == 1 ? SB_HORZ : SB_VERT;
  const bool down = delta < 0;
  if (lines == kPageScroll) {
    Scroll(bar, down ? SB_PAGEDOWN : SB_PAGEUP, 0);
    return 1;
  }
  for (int i = 0; i < std::abs(lines); ++i) Scroll(bar, down ? SB_LINEDOWN : SB_LINEUP, 0);
  return 1;
}

// Nothing is erased beforehand, since Paint fills whatever the cells leave free and erasing would
// flicker.
LRESULT CBxGridPicker::OnEraseBkgnd(WPARAM, LPARAM) { return 0; }

LRESULT CBxGridPicker::OnPaint(WPARAM, LPARAM) {
  PAINTSTRUCT paint{};
  if (HDC dc = ::BeginPaint(GetSafeHwnd(), &paint)) {
    Paint(dc, paint.rcPaint);
    ::EndPaint(GetSafeHwnd(), &paint);
  }
  return 0;
}

LRESULT CBxGridPicker::OnEnable(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefWindowProc(WM_ENABLE, wParam, lParam);
  // The bar is greyed along with the window, and the whole client is repainted because the
  // disabled look covers or uncovers it.
  UpdateScrollBar();
  ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
  return result;
}

LRESULT CBxGridPicker::OnDestroy(WPARAM wParam, LPARAM lParam) {
  // A window made again lays the grid out again at its first paint.
  flags_ &= ~kPainted;
  return DefWindowProc(WM_DESTROY, wParam, lParam);
}

// ---- properties every grid has ----

HRESULT CBxGridPicker::GetLines(VARIANT* value) {
  *value = BxLongVariant(lines_);
  return S_OK;
}

HRESULT CBxGridPicker::PutLines(const VARIANT& value) {
  const LONG lines = BxVariantLong(value);
  // A value below 1 is ignored without an error. This keeps zero out of lines_, by which CellRect
  // and Neighbour divide.
  if (lines < 1 || lines == lines_) return S_OK;
  lines_ = lines;
  Relayout(true);
  return S_OK;
}

HRESULT CBxGridPicker::GetColumns(VARIANT* value) {
  *value = BxLongVariant(columns_);
  return S_OK;
}

HRESULT CBxGridPicker::PutColumns(const VARIANT& value) {
  const LONG columns = BxVariantLong(value);
  if (columns < 1 || columns == columns_) return S_OK;
  columns_ = columns;
  Relayout(true);
  return S_OK;
}

HRESULT CBxGridPicker::GetCurrentNumber(VARIANT* value) {
  *value = BxLongVariant(current_ + 1);
  return S_OK;
}

HRESULT CBxGridPicker::PutCurrentNumber(const VARIANT& value) {
  // 0 clears the selection. A number beyond the items is ignored and still answered with S_OK.
  ChangeSelection(BxVariantLong(value));
  return S_OK;
}

HRESULT CBxGridPicker::GetVisibleScrollBar(VARIANT* value) {
  *value = BxBoolVariant((flags_ & kVisibleScrollBar) != 0);
  return S_OK;
}

HRESULT CBxGridPicker::PutVisibleScrollBar(const VARIANT& value) {
  const DWORD flags =
      BxVariantLong(value) != 0 ? (flags_ | kVisibleScrollBar) : (flags_ & ~kVisibleScrollBar);
  if (flags == flags_) return S_OK;
  flags_ = flags;
  if (HWND hwnd = GetSafeHwnd()) {
    ::InvalidateRect(hwnd, nullptr, FALSE);
    UpdateScrollBar();
  }
  return S_OK;
}

HRESULT CBxGridPicker::GetScrollDirection(VARIANT* value) {
  *value = BxLongVariant(ScrollDirection());
  return S_OK;
}

HRESULT CBxGridPicker::PutScrollDirection(const VARIANT& value) {
  // Any value other than 1 selects direction 2.
  const DWORD flags = BxVariantLong(value) == 1 ? (flags_ & ~kDirection2) : (flags_ | kDirection2);
  if (flags == flags_) return S_OK;
  flags_ = flags;
  Relayout(true);
  return S_OK;
}

// Arguments are x, y and a flag that is non-zero when the point is in screen coordinates. The
// answer is a cell number, with 0 for no cell or no window.
int CBxGridPicker::CellAtArgs(const std::vector<VARIANT>& args) const {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return 0;
  POINT point{BxArgLong(args, 0), BxArgLong(args, 1)};
  if (BxArgLong(args, 2) != 0) ::ScreenToClient(hwnd, &point);
  return HitTest(point) + 1;
}

// Reads the stored properties and returns false when saving or when the version exchange fails.
// The grid size is applied here; view, scroll bar and direction are only handed back in values for
// the caller to apply.
bool CBxGridPicker::LoadGridValues(CPropExchange* px, DWORD version, bool withView,
                                   Persisted& values) {
  if (!px->IsLoading()) return false;
  if (!StockPart().ExchangeVersionAndStock(px, version)) return false;
  // The present settings serve as defaults, so a property absent from the stored data keeps its
  // current value.
  values = Persisted{lines_, columns_, 0, ScrollDirection(), (flags_ & kVisibleScrollBar) != 0};
  PX_Long(px, u"CellLines", values.lines, values.lines);
  PX_Long(px, u"CellColumns", values.columns, values.columns);
  if (withView) PX_Long(px, u"View", values.view, 0);
  PX_Bool(px, u"VisibleScrollBar", values.scrollBar, values.scrollBar);
  PX_Long(px, u"ScrollDirection", values.direction, values.direction);
  PutColumns(BxLongVariant(values.columns));
  PutLines(BxLongVariant(values.lines));
  return true;
}

// Numbers 1 to 90 are stock patterns, and those from 91 on are user patterns counted from 0, so 95
// is entry 4. A number with no pattern behind it gives a plain square in the button face colour.
void BxPaintHatchSwatch(HGCI context, const core::HatchPatternStore& patterns, LONG number,
                        const RECT& rect, COLORREF fore, COLORREF back) {
  constexpr LONG kStockPatterns = 90;
  core::CxbwPatternBitmap bitmap(8);
  if (number >= 1 && number <= kStockPatterns) {
    bitmap.FromHatchStyle(static_cast<int>(number));
  } else {
    const auto user = static_cast<size_t>(number - kStockPatterns - 1);
    // The first test is needed for numbers of 0 or less: their difference is negative and means
    // nothing as an unsigned index.
    if (number <= kStockPatterns || user >= patterns.Count()) {
      GciFillRectangle(context, rect.left, rect.top, rect.right, rect.bottom,
                       ::GetSysColor(COLOR_BTNFACE), nullptr);
      return;
    }
    const core::CxbwHatchingPattern& pattern = patterns.Entry(user);
    // The first size that holds a bitmap is used and scaled to 8, the size the stock patterns are
    // drawn in here.
    for (size_t size = 0; size < core::kHatchPatternSizes; ++size) {
      const core::CxbwPatternBitmap& found =
          pattern.Bitmap(static_cast<core::HatchPatternSize>(size));
      if (found.IsEmpty()) continue;
      bitmap = found;
      bitmap.Rescale(8);
      break;
    }
  }
  bitmap.Paint(context, rect, fore, back);
}

// ---- the items' names and decisions ----

namespace {

constexpr UINT kStringRed = 65466;
constexpr UINT kStringGreen = 65467;
constexpr UINT kStringBlue = 65468;
constexpr UINT kStringNone = 65469;
constexpr UINT kStringStockPattern = 65470;
constexpr UINT kStringUserPattern = 65471;
constexpr UINT kStringGradation = 65472;

// The text of a string resource, an optional "=" and the number.
std::u16string NumberedText(UINT id, LONG number, bool equals = false) {
  std::u16string text = BxResourceText(id);
  if (equals) text += u'=';
  for (char c : std::to_string(number)) text += static_cast<char16_t>(c);
  return text;
}

}  // namespace

std::u16string BxColourCellName(LONG colour) {
  // A negative value stands for no colour. Otherwise red is in the lowest byte, as in a COLORREF:
  // 0x204060 gives red 96, green 64 and blue 32.
  if (colour < 0) return BxResourceText(kStringNone);
  std::u16string name = NumberedText(kStringRed, colour & 0xFF, true);
  name += u',';
  name += NumberedText(kStringGreen, (colour >> 8) & 0xFF, true);
  name += u',';
  name += NumberedText(kStringBlue, (colour >> 16) & 0xFF, true);
  return name;
}

std::u16string BxGradationCellName(LONG number) { return NumberedText(kStringGradation, number); }

std::u16string BxHatchPatternCellName(LONG number) {
  constexpr LONG kStockPatterns = BWHatchingPatternSelect10::kBuiltInPatterns;
  if (number <= kStockPatterns) return NumberedText(kStringStockPattern, number);
  // User patterns are numbered from 1 again, so the first one after the built-in patterns is named
  // with 1.
  return NumberedText(kStringUserPattern, number - kStockPatterns);
}

// ---- what accessibility clients see ----

namespace {

// Child ids start at 1 and cell indexes at 0; the control itself becomes -1.
int GridItemOf(const VARIANT& child) { return IsSelfChildId(child) ? -1 : child.lVal - 1; }

}  // namespace

// The count is asked of the grid each time it is needed, so it follows changes to the items. The
// grid is held by reference and must outlive this object.
CBxGridPickerAccessible::CBxGridPickerAccessible(CBxGridPicker& grid)
    : CBxCountedAccessible([&grid] { return static_cast<LONG>(grid.ItemCount()); }), grid_(grid) {
  SetEnumeratesChildren(true);
}

bool CBxGridPickerAccessible::Enabled() const {
  HWND hwnd = grid_.GetSafeHwnd();
  return hwnd && ::IsWindowEnabled(hwnd);
}

bool CBxGridPickerAccessible::Focused() const {
  HWND hwnd = grid_.GetSafeHwnd();
  return hwnd && ::GetFocus() == hwnd;
}

HRESULT CBxGridPickerAccessible::get_accChildCount(LONG* count) {
  if (!count) return E_INVALIDARG;
  *count = grid_.ItemCount();
  return S_OK;
}

HRESULT CBxGridPickerAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_INVALIDARG;
  *name = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) return CBxCountedAccessible::get_accName(child, name);
  const std::u16string text = grid_.ItemName(GridItemOf(child));
  *name = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT CBxGridPickerAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_INVALIDARG;
  VariantInit(role);
  if (!IsValidChild(child)) return E_INVALIDARG;
  *role = BxLongVariant(IsSelfChildId(child) ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM);
  return S_OK;
}

// Builds the state from the window and, for a cell, from the selection and scroll position. A cell
// has the focus only if it is the selected one and the window has the keyboard focus.
HRESULT CBxGridPickerAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_INVALIDARG;
  VariantInit(state);
  if (!IsValidChild(child)) return E_INVALIDARG;
  HWND hwnd = grid_.GetSafeHwnd();
  const bool enabled = Enabled();
  const bool visible = hwnd && ::IsWindowVisible(hwnd);
  const bool active = BxApplicationIsActive(hwnd);
  LONG bits = 0;
  if (IsSelfChildId(child)) {
    if (Focused()) bits |= STATE_SYSTEM_FOCUSED;
    if (enabled && active) bits |= STATE_SYSTEM_FOCUSABLE;
  } else {
    const int item = GridItemOf(child);
    if (enabled) {
      bits |= STATE_SYSTEM_SELECTABLE;
      if (active) bits |= STATE_SYSTEM_FOCUSABLE;
    }
    if (item == grid_.Selected()) {
      bits |= STATE_SYSTEM_SELECTED;
      if (Focused()) bits |= STATE_SYSTEM_FOCUSED;
    }
    const int first = grid_.FirstShown();
    const bool shown = item >= first && item < first + grid_.ShownCells();
    // A cell scrolled out of view counts as invisible even though the window itself can be seen.
    if (visible && !shown) bits |= STATE_SYSTEM_INVISIBLE;
  }
  if (!visible) bits |= STATE_SYSTEM_INVISIBLE;
  if (!enabled) bits |= STATE_SYSTEM_UNAVAILABLE;
  *state = BxLongVariant(bits);
  return S_OK;
}

HRESULT CBxGridPickerAccessible::get_accFocus(VARIANT* focus) {
  if (!focus) return E_INVALIDARG;
  VariantInit(focus);
  // If the focused grid has no current cell, -1 + 1 gives 0, the id of the control itself. Without
  // the focus the answer stays VT_EMPTY.
  if (Focused()) *focus = BxLongVariant(grid_.Selected() + 1);
  return S_OK;
}

HRESULT CBxGridPickerAccessible::get_accSelection(VARIANT* selection) {
  if (!selection) return E_INVALIDARG;
  VariantInit(selection);
  if (grid_.ItemCount() > 0 && grid_.Selected() >= 0)
    *selection = BxLongVariant(grid_.Selected() + 1);
  return S_OK;
}

HRESULT CBxGridPickerAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action) return E_INVALIDARG;
  *action = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child) || !Enabled()) return S_FALSE;
  return BxAnswerResourceText(kStringDecide, action);
}

// Selects a cell on behalf of a client. Flags that ask for neither focus nor selection are
// refused, as are values beyond the known bits. A request for the focus succeeds only if the
// window already has it, since the focus is not moved here.
HRESULT CBxGridPickerAccessible::accSelect(LONG flags, VARIANT child) {
  if (!(flags & (SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION)) || flags < 0 || flags >= 32) {
    return E_INVALIDARG;
  }
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child) || !Enabled()) return S_FALSE;
  if ((flags & SELFLAG_TAKEFOCUS) && !Focused()) return S_FALSE;
  // Child ids and selection numbers both start at 1, so the id is passed on unchanged.
  grid_.ChangeSelection(child.lVal);
  return S_OK;
}

HRESULT CBxGridPickerAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                             VARIANT child) {
  if (!left || !top || !width || !height) return E_INVALIDARG;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) {
    return CBxCountedAccessible::accLocation(left, top, width, height, child);
  }
  *left = *top = *width = *height = 0;
  HWND hwnd = grid_.GetSafeHwnd();
  if (!hwnd) return S_FALSE;
  // The rectangle is not cut to the visible area, so a scrolled-out cell reports a place outside
  // the grid.
  const RECT place = grid_.CellRect(GridItemOf(child));
  POINT corner{place.left, place.top};
  ::ClientToScreen(hwnd, &corner);
  *left = corner.x;
  *top = corner.y;
  *width = place.right - place.left;
  *height = place.bottom - place.top;
  return S_OK;
}

// Works with numbers from 1, where 0 stands for no target and ends in S_FALSE. From the control
// itself only first and last child lead anywhere; from a cell those two lead nowhere. Unlike
// Neighbour, a step along a line does not run on into the next one.
HRESULT CBxGridPickerAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (!end || direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
  VariantInit(end);
  if (!IsValidChild(start)) return E_INVALIDARG;
  const LONG n = grid_.ItemCount();
  int64_t to = 0;
  if (IsSelfChildId(start)) {
    if (direction == NAVDIR_FIRSTCHILD && n > 0) to = 1;
    if (direction == NAVDIR_LASTCHILD && n > 0) to = n;
  } else {
    const int64_t e = start.lVal;
    // Direction 1 runs down the columns of L cells, direction 2 along the
    // rows of C cells; up and down (direction 1) or left and right
    // (direction 2) stop at the column's or row's end.
    const int64_t c = grid_.Columns(), l = grid_.Lines();
    const bool down = grid_.ScrollDirection() == 1;
    switch (direction) {
      case NAVDIR_UP:
        // With 4 lines, cell 5 heads the second column: (5 - 1) % 4 is 0, so up has no target.
        // Cell 4 ends the first column, and 4 % 4 is 0, so down has none either.
        to = down ? ((e - 1) % l ? e - 1 : 0) : e - c;
        break;
      case NAVDIR_DOWN:
        to = down ? (e % l ? e + 1 : 0) : e + c;
        break;
      case NAVDIR_LEFT:
        to = down ? e - l : ((e - 1) % c ? e - 1 : 0);
        break;
      case NAVDIR_RIGHT:
        to = down ? e + l : (e % c ? e + 1 : 0);
        break;
      case NAVDIR_NEXT:
        to = e + 1;
        break;
      case NAVDIR_PREVIOUS:
        to = e - 1;
        break;
      default:
        break;
    }
  }
  if (to < 1 || to > n) return S_FALSE;
  *end = BxLongVariant(static_cast<LONG>(to));
  return S_OK;
}

HRESULT CBxGridPickerAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (!child) return E_INVALIDARG;
  VariantInit(child);
  HWND hwnd = grid_.GetSafeHwnd();
  if (!BxWindowHolds(hwnd, x, y)) return S_FALSE;
  POINT point{x, y};
  ::ScreenToClient(hwnd, &point);
  *child = BxLongVariant(grid_.HitTest(point) + 1);
  return S_OK;
}

HRESULT CBxGridPickerAccessible::accDoDefaultAction(VARIANT child) {
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child) || !Enabled()) return S_FALSE;
  // The decision is reported for the given cell without making it current, unlike a double click.
  grid_.Decide(GridItemOf(child));
  return S_OK;
}
