/*
 * Shows the items of an owning control as a grid of cells in a tool window that pops up under or
 * above that control. The cells are numbered from 0 and laid out line by line; the navigation
 * methods turn a cell into its neighbour, and the hot cell and the top cell are the state that
 * painting, hit testing and scrolling share. Messages enter through WindowProc, move the hot cell
 * with SetHotCell and end in Close, which tells the owner whether a cell was chosen. The owner
 * supplies the item count and margin and draws the cells. A second class changes the numbering so
 * that cell 0 can have a line of its own.
 */
#include "DropDownGrid.h"

#include <algorithm>

#include "AccessibilityEvents.h"
#include "DropDownGridAccessible.h"
#include "DropDownSelect.h"
#include "win/Gdi.h"
#include "win/Image.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/ScrollBar.h"
#include "win/SystemInfo.h"
#include "win/Timer.h"
#include "win/WinEvents.h"

CBxDropDownGrid::CBxDropDownGrid(CBxDropDownSelect* owner)
    : owner_(owner), accessible_(std::make_unique<CBxDropDownGridAccessible>(this)) {}

// The window goes while the members still exist, because WM_NCDESTROY comes back to WindowProc,
// which uses accessible_.
CBxDropDownGrid::~CBxDropDownGrid() {
  if (GetSafeHwnd()) DestroyWindow();
}

bool CBxDropDownGrid::IsShown() const {
  HWND hwnd = GetSafeHwnd();
  return hwnd && ::IsWindowVisible(hwnd);
}

// A negative item count from the owner reads as 0, so the callers need only test for an empty
// grid.
int CBxDropDownGrid::Count() const { return std::max(owner_->GetItemCount(), 0); }

LONG CBxDropDownGrid::Margin() const { return owner_->GetGridMargin(); }

// Takes 1 to kMaxSetting and ignores everything else, as well as any call while the grid is shown.
// The top cell is clamped again since more visible lines may leave room under the last one.
void CBxDropDownGrid::SetVisibleLines(int lines) {
  if (lines <= 0 || lines > kMaxSetting || IsShown()) return;
  visibleLines_ = lines;
  ClampTopCell();
}

// The clamp also puts top_ back on the start of a line: with 20 cells and 2 visible lines, a top_
// of 6 under 3 columns becomes 4 under 4 columns.
void CBxDropDownGrid::SetColumns(int columns) {
  if (columns <= 0 || columns > kMaxSetting || IsShown()) return;
  columns_ = columns;
  ClampTopCell();
}

// Nothing has to be laid out again here: the grid is hidden, and Show places the window from the
// current cell size.
void CBxDropDownGrid::SetCellWidth(LONG width) {
  if (width > 0 && width <= kMaxSetting && !IsShown()) cellWidth_ = width;
}

void CBxDropDownGrid::SetCellHeight(LONG height) {
  if (height > 0 && height <= kMaxSetting && !IsShown()) cellHeight_ = height;
}

// The two layouts start their lines at different cells, so an old top_ could fall in the middle of
// a line; 0 starts a line in both.
void CBxDropDownGrid::SetSpecialFirstCell(bool on) {
  if (IsShown()) return;
  specialFirst_ = on;
  top_ = 0;
}

// ---- navigation ----

int CBxDropDownGrid::GetCellAbove(int cell) const {
  const int count = Count();
  if (count <= 0) return -1;
  if (cell == -1) return top_;
  if (cell <= 0 || cell >= count) return -1;
  return cell - columns_ >= 0 ? cell - columns_ : -1;
}

int CBxDropDownGrid::GetCellBelow(int cell) const {
  const int count = Count();
  if (count <= 0) return -1;
  if (cell == -1) return top_;
  if (cell < 0 || cell >= count) return -1;
  // Columns are at most 2^31 - 1 and cells below the count: no overflow
  // in 64 bits.
  if (static_cast<long long>(cell) + columns_ < count) return cell + columns_;
  return GetLineOfCell(cell) < GetLastLine() ? count - 1 : -1;
}

int CBxDropDownGrid::GetCellLeft(int cell) const {
  const int count = Count();
  if (count <= 0) return -1;
  if (cell == -1) return top_;
  return cell >= 1 && cell < count ? cell - 1 : -1;
}

int CBxDropDownGrid::GetCellRight(int cell) const {
  const int count = Count();
  if (count <= 0) return -1;
  if (cell == -1) return top_;
  return cell >= 0 && cell + 1 < count ? cell + 1 : -1;
}

int CBxDropDownGrid::GetCellPageUp(int cell) const {
  const int count = Count();
  if (count <= 0) return -1;
  if (cell == -1) return top_;
  if (cell <= 0 || cell >= count) return -1;
  // A page is one line less than the visible lines, so one line stays in common. With 4 columns
  // and 3 visible lines the step is 8: cell 10 goes to 2, and cell 5 stops at 0.
  const long long step = static_cast<long long>(columns_) * (visibleLines_ - 1);
  return static_cast<int>(std::max<long long>(0, cell - step));
}

int CBxDropDownGrid::GetCellPageDown(int cell) const {
  const int count = Count();
  if (count <= 0) return -1;
  if (cell == -1) return top_;
  if (cell < 0 || cell >= count - 1) return -1;
  // The same step as for page up, cut off at the last cell: with a step of 8 and 30 cells, cell 25
  // goes to 29.
  const long long step = static_cast<long long>(columns_) * (visibleLines_ - 1);
  return static_cast<int>(std::min<long long>(count - 1, cell + step));
}

int CBxDropDownGrid::GetLastLine() const {
  const int count = Count();
  return count <= 0 ? -1 : (count - 1) / columns_;
}

int CBxDropDownGrid::GetLineOfCell(int cell) const { return cell / columns_; }

// Multiplied in 64 bits and held at INT32_MAX, so a large line times a large column count can't
// wrap to a negative cell.
int CBxDropDownGrid::GetFirstCellOfLine(int line) const {
  return static_cast<int>(std::min<long long>(static_cast<long long>(line) * columns_, INT32_MAX));
}

int CBxDropDownGrid::GetColumnOfCell(int cell) const { return cell % columns_; }

// The lower bound of 0 covers an item count that has dropped below top_. With 10 cells, 4 columns,
// 2 visible lines and top_ at 4, the result is 6, not 8.
int CBxDropDownGrid::GetVisibleCellCount() const {
  const long long shown = static_cast<long long>(columns_) * visibleLines_;
  return static_cast<int>(std::clamp<long long>(Count() - top_, 0, shown));
}

// In client coordinates, and only as large as the cells need: 3 items in 4 columns give a grid 3
// cells wide and 1 line high. It does not depend on top_.
void CBxDropDownGrid::GetGridRect(RECT* rect) const {
  const int count = Count();
  if (count <= 0) {
    *rect = RECT{};
    return;
  }
  const LONG margin = Margin();
  const LONG used = std::min(count, columns_);
  const LONG lines = std::min(GetLastLine() + 1, visibleLines_);
  *rect = RECT{margin, margin, margin + used * cellWidth_, margin + lines * cellHeight_};
}

// The rectangle is filled in even for a cell scrolled out of view; only the result says whether it
// lies wholly inside the grid. For a hidden grid or a bad cell it stays empty. Example: 4 columns,
// cells of 20 by 20, margin 2 and top_ 4 put cell 9 in column 1, one line below the top, at 22,
// 22.
BOOL CBxDropDownGrid::GetCellRect(int cell, RECT* rect, const RECT* grid) const {
  *rect = RECT{};
  if (!IsShown() || cell < 0 || cell >= Count()) return FALSE;
  RECT own{};
  if (!grid) {
    GetGridRect(&own);
    grid = &own;
  }
  const LONG left = grid->left + GetColumnOfCell(cell) * cellWidth_;
  const LONG top = grid->top + (GetLineOfCell(cell) - GetLineOfCell(top_)) * cellHeight_;
  *rect = RECT{left, top, left + cellWidth_, top + cellHeight_};
  return rect->left >= grid->left && rect->top >= grid->top && rect->right <= grid->right &&
         rect->bottom <= grid->bottom;
}

// The margin and the free space after the last item belong to no cell and give -1.
int CBxDropDownGrid::HitTest(POINT point) const {
  if (!IsShown() || Count() <= 0) return -1;
  const int last = top_ + GetVisibleCellCount();
  for (int cell = top_; cell < last; ++cell) {
    RECT rect{};
    GetCellRect(cell, &rect);
    if (PtInRect(&rect, point)) return cell;
  }
  return -1;
}

// ---- hot cell and scrolling ----

void CBxDropDownGrid::SetHotCell(int cell) {
  if (cell < -1 || cell >= Count() || cell == hot_) return;
  const int old = hot_;
  // Set before the drawing, because DrawCell compares with hot_ to decide how a cell looks: the
  // old one is redrawn plain, the new one hot.
  hot_ = cell;
  HWND hwnd = GetSafeHwnd();
  if (IsShown()) {
    if (HDC dc = ::GetDC(hwnd)) {
      owner_->OnPaintBegin(dc);
      // Both cells are drawn before the scrolling, so the pixels that Scroll moves already show
      // the new state. A cell out of view is skipped here and painted when it is scrolled in.
      DrawCell(dc, old);
      DrawCell(dc, cell);
      owner_->OnPaintEnd(dc);
      ::ReleaseDC(hwnd, dc);
    }
    ScrollIntoView(cell);
  }
  if (hwnd) {
    // Accessibility children count from 1, hence cell + 1; a hot cell of -1 gives 0, the list
    // itself.
    RaiseWinEvent(EVENT_OBJECT_SELECTION, hwnd, OBJID_CLIENT, cell + 1);
    RaiseWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, cell + 1);
  }
}

void CBxDropDownGrid::DrawCell(HDC dc, int cell) {
  RECT rect{};
  if (cell >= 0 && GetCellRect(cell, &rect)) owner_->DrawItem(dc, cell, rect, cell == hot_);
}

void CBxDropDownGrid::ScrollIntoView(int cell) {
  if (cell < 0) return;
  const int last = top_ + GetVisibleCellCount() - 1;
  if (cell >= top_ && cell <= last) return;
  const int target =
      cell > last ? GetFirstCellOfLine(std::max(GetLineOfCell(cell) - visibleLines_ + 1, 0)) : cell;
  Scroll(SB_THUMBPOSITION, GetLineOfCell(target));
}

void CBxDropDownGrid::Scroll(int code, int position) {
  const int lastLine = GetLastLine();
  // Nothing scrolls when all lines fit. The range of codes also drops SB_ENDSCROLL, which lies
  // above SB_BOTTOM.
  if (visibleLines_ > lastLine || code < SB_LINEUP || code > SB_BOTTOM) return;
  const int maxTop = std::max(GetLineOfCell(Count() - 1) - visibleLines_ + 1, 0);
  const int step = std::max(visibleLines_ - 1, 1);
  const int current = GetLineOfCell(top_);
  long long line = current;
  switch (code) {
    case SB_LINEUP:
      line = current - 1LL;
      break;
    case SB_LINEDOWN:
      line = current + 1LL;
      break;
    case SB_PAGEUP:
      line = static_cast<long long>(current) - step;
      break;
    case SB_PAGEDOWN:
      line = static_cast<long long>(current) + step;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      line = position;
      break;
    case SB_TOP:
      line = 0;
      break;
    // Only SB_BOTTOM gets here, as the check at the start turned away the codes outside the range.
    default:
      line = maxTop;
      break;
  }
  const int newLine = static_cast<int>(std::clamp<long long>(line, 0, maxTop));
  const int newTop = GetFirstCellOfLine(newLine);
  if (newTop == top_) return;
  top_ = newTop;
  HWND hwnd = GetSafeHwnd();
  // Without a window the new top cell is still kept for the next showing.
  if (!hwnd) return;
  RECT grid{};
  GetGridRect(&grid);
  const int moved = newLine - current;
  if (moved != 0 && std::abs(moved) < visibleLines_ - 1) {
    // Move the lines still shown and repaint only the uncovered ones.
    ::ScrollWindowEx(hwnd, 0, -moved * cellHeight_, &grid, &grid, nullptr, nullptr, SW_INVALIDATE);
  } else {
    ::InvalidateRect(hwnd, &grid, FALSE);
  }
  ::UpdateWindow(hwnd);
  ::SetScrollPos(hwnd, SB_VERT, newLine, TRUE);
}

void CBxDropDownGrid::ClampTopCell() {
  const int line = std::min(GetLineOfCell(top_), std::max(GetLastLine() + 1 - visibleLines_, 0));
  const int top = GetFirstCellOfLine(line);
  if (top == top_) return;
  top_ = top;
  SetUpScrollBar();
  if (IsShown()) {
    RECT grid{};
    GetGridRect(&grid);
    ::InvalidateRect(GetSafeHwnd(), &grid, FALSE);
  }
}

// Read from the window style, which ShowScrollBar switches, so no separate flag has to be kept in
// step.
bool CBxDropDownGrid::HasScrollBar() const {
  HWND hwnd = GetSafeHwnd();
  return hwnd && (::GetWindowLongW(hwnd, GWL_STYLE) & WS_VSCROLL) != 0;
}

void CBxDropDownGrid::SetUpScrollBar() {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return;
  const int lastLine = GetLastLine();
  if (visibleLines_ > lastLine) {
    ::ShowScrollBar(hwnd, SB_VERT, FALSE);
    return;
  }
  ::ShowScrollBar(hwnd, SB_VERT, TRUE);
  SCROLLINFO info{sizeof(SCROLLINFO),
                  SIF_ALL | SIF_DISABLENOSCROLL,
                  0,
                  lastLine,
                  static_cast<UINT>(visibleLines_),
                  GetLineOfCell(top_),
                  0};
  ::SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

// ---- opening and closing ----

bool CBxDropDownGrid::Show() {
  if (Count() <= 0 || IsShown()) return false;
  if (!GetSafeHwnd()) {
    // A tool window of the screen, a child of the desktop window: showing
    // it takes neither the activation nor the focus from the dialog, so
    // the control keeps the keys while the grid is open.
    constexpr UINT kClassStyle = CS_VREDRAW | CS_HREDRAW | CS_SAVEBITS;
    constexpr DWORD kStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER;
    LPCTSTR windowClass = AfxRegisterWndClass(kClassStyle, ::LoadCursorW(nullptr, IDC_ARROW));
    if (!CreateEx(WS_EX_TOOLWINDOW, windowClass, u"", kStyle, 0, 0, 100, 100, ::GetDesktopWindow(),
                  0)) {
      return false;
    }
  }
  HWND hwnd = GetSafeHwnd();
  ::SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 100, 100, SWP_NOACTIVATE);
  ::ShowWindow(hwnd, SW_SHOWNA);
  ClampTopCell();
  const int line = GetLineOfCell(std::max(hot_, 0));
  const int lastTop = std::max(GetLastLine() + 1 - visibleLines_, 0);
  top_ = GetFirstCellOfLine(std::min(line, lastTop));
  // The bar comes before Place, which measures the room the bar takes from the client area.
  SetUpScrollBar();
  Place();
  ::InvalidateRect(hwnd, nullptr, FALSE);
  return true;
}

// Gives back the capture and stops the tracking timer, but tells the owner nothing; Close does
// that.
void CBxDropDownGrid::Hide() {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return;
  if (::GetCapture() == hwnd) ::ReleaseCapture();
  if (tracking_) {
    tracking_ = false;
    KillTimer(kTrackTimer);
  }
  if (::IsWindowVisible(hwnd)) ::ShowWindow(hwnd, SW_HIDE);
}

void CBxDropDownGrid::Place() {
  HWND hwnd = GetSafeHwnd();
  HWND owner = owner_->GetSafeHwnd();
  // SetWindowPos below sends WM_WINDOWPOSCHANGED, whose handler calls Place again; placing_ stops
  // that recursion.
  if (!hwnd || !owner || placing_) return;
  placing_ = true;
  RECT grid{};
  GetGridRect(&grid);
  const LONG margin = Margin();
  const LONG wantWidth = 2 * margin + (grid.right - grid.left);
  const LONG wantHeight = 2 * margin + (grid.bottom - grid.top);
  RECT window{};
  RECT client{};
  ::GetWindowRect(hwnd, &window);
  ::GetClientRect(hwnd, &client);
  // Window size less client size is what the border and scroll bar take. A window of 100 with a
  // client width of 81 and 84 wanted becomes 103 wide.
  const LONG width = window.right - window.left + wantWidth - client.right;
  const LONG height = window.bottom - window.top + wantHeight - client.bottom;
  RECT below{};
  ::GetWindowRect(owner, &below);
  RECT screen{};
  if (HDC dc = ::GetDC(nullptr)) {
    ::GetClipBox(dc, &screen);
    ::ReleaseDC(nullptr, dc);
  }
  LONG top = below.bottom;
  // Goes above the control only when it does not fit below and there is more room above. On a
  // screen 1080 high, a control from 900 to 920 with a grid 200 high puts the top at 700.
  if (top + height > screen.bottom && below.top - screen.top > screen.bottom - below.bottom) {
    top = below.top - height;
  }
  if (window.left != below.left || window.top != top || window.right - window.left != width ||
      window.bottom - window.top != height) {
    ::SetWindowPos(hwnd, nullptr, below.left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(hwnd, nullptr, FALSE);
  }
  placing_ = false;
}

// Hidden first, so that IsShown is already false when the owner is told.
void CBxDropDownGrid::Close(bool chosen) {
  Hide();
  owner_->OnGridClosed(chosen);
}

// ---- painting ----

void CBxDropDownGrid::Paint() {
  HWND hwnd = GetSafeHwnd();
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(hwnd, &paint);
  if (!dc) return;
  owner_->OnPaintBegin(dc);
  const int last = top_ + GetVisibleCellCount();
  for (int cell = top_; cell < last; ++cell) {
    RECT rect{};
    GetCellRect(cell, &rect);
    RECT touched{};
    if (IsRectEmpty(&rect) || !IntersectRect(&touched, &rect, &paint.rcPaint)) continue;
    owner_->DrawItem(dc, cell, rect, cell == hot_);
    ::ExcludeClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  }
  RECT client{};
  ::GetClientRect(hwnd, &client);
  owner_->DrawGridBackground(dc, client);
  owner_->OnPaintEnd(dc);
  ::EndPaint(hwnd, &paint);
}

// ---- the mouse ----

bool CBxDropDownGrid::InClient(POINT point) const {
  RECT client{};
  ::GetClientRect(GetSafeHwnd(), &client);
  return PtInRect(&client, point) != FALSE;
}

void CBxDropDownGrid::OnMouseMove(WPARAM flags, POINT point) {
  HWND hwnd = GetSafeHwnd();
  // Taken at the first move, so that a press outside the grid also arrives here and can close it.
  if (::GetCapture() != hwnd) ::SetCapture(hwnd);
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  RECT grid{};
  GetGridRect(&grid);
  // Once a drag has begun, a pointer off the grid is moved to the hot cell's left edge. Only its
  // height then counts, and the drag runs up and down the hot cell's column.
  if (tracking_ && !PtInRect(&grid, point) && hot_ >= 0) {
    RECT hot{};
    GetCellRect(hot_, &hot);
    point.x = hot.left;
  }
  const bool pressed = (flags & MK_LBUTTON) != 0;
  if (InClient(point)) {
    if (pressed) {
      tracking_ = true;
    } else {
      KillTimer(kTrackTimer);
    }
    const int cell = HitTest(point);
    if (cell >= 0) SetHotCell(cell);
    return;
  }
  if (!pressed) return;
  RECT client{};
  ::GetClientRect(hwnd, &client);
  // Above or below the client area the hot cell goes one line at once, and the timer then repeats
  // the step while the button is held.
  const int target = point.y < client.top       ? GetCellAbove(hot_)
                     : point.y >= client.bottom ? GetCellBelow(hot_)
                                                : -1;
  if (target < 0) return;
  SetHotCell(target);
  tracking_ = true;
  SetTimer(kTrackTimer, kTrackInterval);
}

void CBxDropDownGrid::OnTimer() {
  if (!tracking_) return;
  HWND hwnd = GetSafeHwnd();
  // The position is asked for afresh because a pointer held still outside the window sends no
  // moves.
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ::ScreenToClient(hwnd, &cursor);
  RECT client{};
  ::GetClientRect(hwnd, &client);
  if (cursor.y < client.top) {
    SetHotCell(GetCellAbove(hot_));
  } else if (cursor.y >= client.bottom) {
    SetHotCell(GetCellBelow(hot_));
  }
}

LRESULT CBxDropDownGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = GetSafeHwnd();
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_GETOBJECT:
      return accessible_->AnswerGetObject(hwnd, wParam, lParam);
    case WM_NCDESTROY:
      if (accessible_->IsInitialised()) accessible_->Disconnect();
      break;
    case WM_MOUSEACTIVATE:
      // A click on the open grid leaves the dialog active: taking the
      // activation would take the focus from the control, which closes the
      // grid before the click could choose a cell.
      return MA_NOACTIVATE;
    case WM_LBUTTONDOWN: {
      if (::GetCapture() == hwnd && HasScrollBar()) {
        // The scroll bar beside the client area works while the grid holds
        // the mouse: hand the press to it.
        RECT client{};
        ::GetClientRect(hwnd, &client);
        const LONG width = GetSystemMetrics(SM_CXVSCROLL);
        if (point.x >= client.right && point.x < client.right + width && point.y >= client.top &&
            point.y < client.bottom) {
          ::ReleaseCapture();
          POINT screen = point;
          ::ClientToScreen(hwnd, &screen);
          ::PostMessageW(hwnd, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(screen.x, screen.y));
          return 0;
        }
      }
      if (InClient(point)) {
        const int cell = HitTest(point);
        if (cell >= 0) SetHotCell(cell);
      } else {
        Close(false);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      // The choice is made on the release, not the press, so a drag can still change the cell. A
      // release off the cells closes the grid with nothing chosen.
      const bool chosen = InClient(point) && HitTest(point) >= 0;
      Close(chosen);
      return 0;
    }
    case WM_MOUSEMOVE:
      OnMouseMove(wParam, point);
      return 0;
    case WM_CANCELMODE:
      if (::GetCapture() == hwnd) ::ReleaseCapture();
      Close(false);
      return 0;
    case WM_TIMER:
      if (wParam == kTrackTimer) {
        OnTimer();
        return 0;
      }
      break;
    case WM_VSCROLL:
      Scroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      // The scroll bar's own tracking ended the grid's capture, so it is taken again when the
      // scrolling is over.
      if (LOWORD(wParam) == SB_ENDSCROLL && IsShown()) ::SetCapture(hwnd);
      return 0;
    // No erasing: Paint covers the cells and the background around them.
    case WM_ERASEBKGND:
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_WINDOWPOSCHANGED: {
      // Default handling first, then Place corrects a size or position that no longer fits the
      // grid or its owner.
      const LRESULT answer = CWnd::WindowProc(message, wParam, lParam);
      if (IsShown()) Place();
      return answer;
    }
    case WM_SHOWWINDOW:
      if (wParam) SetUpScrollBar();
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// ---- the colour picker's grid ----

int CBxColorDropDownGrid::GetCellAbove(int cell) const {
  if (!SpecialFirstCell()) return CBxDropDownGrid::GetCellAbove(cell);
  const int count = Count();
  if (count <= 0) return -1;
  if (cell == -1) return TopCell();
  if (cell <= 0 || cell >= count) return -1;
  return cell <= Columns() ? 0 : cell - Columns();
}

int CBxColorDropDownGrid::GetCellBelow(int cell) const {
  if (!SpecialFirstCell()) return CBxDropDownGrid::GetCellBelow(cell);
  const int count = Count();
  if (count <= 0) return -1;
  if (cell == -1) return TopCell();
  if (cell < 0 || cell >= count) return -1;
  // From the single first cell the only way down is to the start of the next line.
  if (cell == 0) return count > 1 ? 1 : -1;
  if (static_cast<long long>(cell) + Columns() < count) return cell + Columns();
  return GetLineOfCell(cell) < GetLastLine() ? count - 1 : -1;
}

int CBxColorDropDownGrid::GetCellPageDown(int cell) const {
  if (!SpecialFirstCell() || cell != 0) return CBxDropDownGrid::GetCellPageDown(cell);
  const int count = Count();
  if (count <= 1) return -1;
  return std::min(GetFirstCellOfLine(VisibleLines() - 1), count - 1);
}

int CBxColorDropDownGrid::GetLastLine() const {
  if (!SpecialFirstCell()) return CBxDropDownGrid::GetLastLine();
  const int count = Count();
  return count <= 0 ? -1 : GetLineOfCell(count - 1);
}

int CBxColorDropDownGrid::GetLineOfCell(int cell) const {
  if (!SpecialFirstCell()) return CBxDropDownGrid::GetLineOfCell(cell);
  return static_cast<int>((static_cast<long long>(cell) + Columns() - 1) / Columns());
}

int CBxColorDropDownGrid::GetFirstCellOfLine(int line) const {
  if (!SpecialFirstCell() || line <= 0) return CBxDropDownGrid::GetFirstCellOfLine(line);
  return static_cast<int>(
      std::min<long long>(static_cast<long long>(line) * Columns() - Columns() + 1, INT32_MAX));
}

int CBxColorDropDownGrid::GetColumnOfCell(int cell) const {
  if (!SpecialFirstCell()) return CBxDropDownGrid::GetColumnOfCell(cell);
  return cell <= 0 ? 0 : (cell - 1) % Columns();
}

int CBxColorDropDownGrid::GetVisibleCellCount() const {
  if (!SpecialFirstCell() || TopCell() != 0) return CBxDropDownGrid::GetVisibleCellCount();
  // While cell 0's line is in view it counts for one cell only: 4 lines of 8 columns show 25
  // cells. Scrolled past it, all lines are full ones and the base's count holds.
  const long long shown = static_cast<long long>(VisibleLines() - 1) * Columns() + 1;
  return static_cast<int>(std::min<long long>(Count(), shown));
}

void CBxColorDropDownGrid::GetGridRect(RECT* rect) const {
  CBxDropDownGrid::GetGridRect(rect);
  const int count = Count();
  if (!SpecialFirstCell() || count < 2) return;
  rect->right = rect->left + std::min(count - 1, Columns()) * CellWidth();
}
