/*
 * Turns the messages of a closed picker box into openings, closings and moves of the current item,
 * and reports each to the picker through its virtual operations. WindowProc hands input to the key
 * and mouse handlers, which work through DropDown, CloseUp and SetCurSel. Three indexes tie it
 * together: the current item, the grid's hot cell and the item current at the opening, against
 * which closings started here decide whether something was chosen. The mouse capture goes to the
 * grid's window on most ways of opening. The rest paints the box and button and carries the grid's
 * settings to and from variants and saved data.
 */
#include "DropDownSelect.h"

#include <algorithm>
#include <climits>

#include "ControlHelpers.h"
#include "shared/WheelScrollLines.h"
#include "win/Dialog.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/ScrollBar.h"
#include "win/SystemInfo.h"

// Both parts receive this while the picker is still under construction, so their constructors must
// not call its virtual operations.
CBxDropDownSelect::CBxDropDownSelect()
    : grid_(std::make_unique<CBxDropDownGrid>(this)),
      accessible_(std::make_unique<CBxDropDownSelectAccessible>(this)) {}

CBxAccessible& CBxDropDownSelect::Accessible() { return *accessible_; }

CBxDropDownSelect::~CBxDropDownSelect() = default;

// The grid held so far is destroyed here, and references taken from Grid() before the call die
// with it.
void CBxDropDownSelect::AdoptGrid(std::unique_ptr<CBxDropDownGrid> grid) {
  grid_ = std::move(grid);
}

// ---- opening, closing and the current item ----

BOOL CBxDropDownSelect::DropDown() {
  if (GetItemCount() <= 0 || DroppedDown()) return FALSE;
  OnBeforeDropDown();
  // The picker's event may have emptied it or opened it already.
  if (!GetSafeHwnd() || GetItemCount() <= 0 || DroppedDown()) return FALSE;
  // Remembered for the chosen flag of the closing: opened at 2 and closed at 5 counts as chosen,
  // closed at 2 again does not.
  indexAtOpen_ = current_;
  grid_->SetHotCell(current_);
  return grid_->Show() ? TRUE : FALSE;
}

void CBxDropDownSelect::CloseUp(int index, bool chosen) {
  grid_->Hide();
  // Only a capture held by the control itself is released. Without the window test, a missing
  // window would equal the null that GetCapture returns when nobody has the mouse.
  if (GetSafeHwnd() && ::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
  // The change is reported before the closing, so the picker's OnCloseUp already finds the new
  // item current.
  if (index != current_) SetCurSel(index, true);
  OnCloseUp(index, chosen);
}

void CBxDropDownSelect::SetCurSel(int index, bool redraw) {
  if (index == current_ || index < -1 || index >= GetItemCount()) return;
  const int old = current_;
  // Stored before OnSelChanged runs, so a handler that asks for the current item gets the new one;
  // the box is repainted last and shows what the handler left.
  current_ = index;
  grid_->SetHotCell(index);
  OnSelChanged(old, index);
  if (redraw) RepaintBox();
}

// Takes the index unchecked and repaints nothing: the caller must keep it within -1 .. count - 1
// and see to the painting.
void CBxDropDownSelect::SetCurSelQuietly(int index) {
  current_ = index;
  grid_->SetHotCell(index);
}

void CBxDropDownSelect::OnGridClosed(bool chosen) {
  if (chosen) SetCurSel(grid_->HotCell(), true);
  if (GetSafeHwnd() && ::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
  // Passes current_ rather than the hot cell, because SetCurSel may have refused that cell as out
  // of range.
  OnCloseUp(current_, chosen);
}

// The arrow keys make each cell current at once, so closing this way does not bring the old item
// back: opened at 2 and moved to 5, Escape closes with 5 and chosen set.
void CBxDropDownSelect::CloseWithCurrent() { CloseUp(current_, current_ != indexAtOpen_); }

void CBxDropDownSelect::DropDownWithCapture() {
  if (DropDown()) ::SetCapture(DropDownWindow());
}

// Opens without capturing the mouse, unlike the keys, the mnemonic and a click.
void CBxDropDownSelect::ToggleDropped() {
  if (DroppedDown()) {
    CloseUp(current_, current_ != indexAtOpen_);
  } else {
    DropDown();
  }
}

LRESULT CBxDropDownSelect::OnMnemonic(MSG*) {
  DropDownWithCapture();
  return 0;
}

// ---- geometry and painting ----

RECT CBxDropDownSelect::ButtonRect() const {
  RECT client{};
  if (HWND hwnd = GetSafeHwnd()) ::GetClientRect(hwnd, &client);
  // With a client area 100 wide and a scroll bar of 17 the button spans 83 to 100. In a control
  // narrower than the scroll bar the maximum keeps the left edge at 0, and the button takes the
  // whole width.
  client.left = std::max(client.left, client.right - GetSystemMetrics(SM_CXVSCROLL));
  return client;
}

RECT CBxDropDownSelect::BoxRect() const {
  RECT box{};
  if (HWND hwnd = GetSafeHwnd()) ::GetClientRect(hwnd, &box);
  // The complement of ButtonRect: 0 to 83 in the same example, and empty when the button takes
  // everything.
  box.right = std::max(box.left, box.right - GetSystemMetrics(SM_CXVSCROLL));
  return box;
}

void CBxDropDownSelect::RepaintBox() {
  HWND hwnd = GetSafeHwnd();
  const RECT box = BoxRect();
  // InvalidateRect with a null window would redraw every window on the screen, so the handle is
  // tested first.
  if (!hwnd || IsRectEmpty(&box)) return;
  ::InvalidateRect(hwnd, &box, FALSE);
  ::UpdateWindow(hwnd);
}

void CBxDropDownSelect::RepaintGrid() {
  if (DroppedDown()) ::InvalidateRect(DropDownWindow(), nullptr, FALSE);
}

void CBxDropDownSelect::DrawGridBackground(HDC dc, const RECT& rect) {
  FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
}

void CBxDropDownSelect::SetPressed(bool pressed, bool now) {
  if (pressed == pressed_) return;
  // The state is kept even without a window; only the repainting needs one. With now false the
  // button waits for the next WM_PAINT.
  pressed_ = pressed;
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return;
  const RECT button = ButtonRect();
  ::InvalidateRect(hwnd, &button, FALSE);
  if (now) ::UpdateWindow(hwnd);
}

namespace {

// A line of points in one colour, each segment leaving its last pixel out.
void PolylineIn(HDC dc, int colorIndex, const POINT* points, int count) {
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colorIndex));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, points[0].x, points[0].y, nullptr);
  for (int i = 1; i < count; ++i) LineTo(dc, points[i].x, points[i].y);
  // GDI does not delete a pen that is still selected, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(pen);
}

// The drop arrow: a filled triangle pointing down, apex (cx, ay), base
// corners (cx - b, ay - b) and (cx + b, ay - b).
void DrawArrow(HDC dc, int colorIndex, LONG cx, LONG ay, LONG b) {
  HBRUSH brush = CreateSolidBrush(GetSysColor(colorIndex));
  // Polygon fills with the brush and outlines with the pen, so both need the colour to give a
  // solid triangle.
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colorIndex));
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  const POINT corners[] = {{cx, ay}, {cx - b, ay - b}, {cx + b, ay - b}};
  Polygon(dc, corners, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

}  // namespace

void CBxDropDownSelect::DrawDropButton(HDC dc) {
  const RECT r = ButtonRect();
  const LONG w = r.right - r.left;
  const LONG h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  const bool disabled = (::GetWindowLongW(GetSafeHwnd(), GWL_STYLE) & WS_DISABLED) != 0;
  // Being disabled wins over a pressed_ that is still set.
  const bool pressed = !disabled && pressed_;
  // Half the arrow's base, which is also its height. A button of 17 by 21 gives (17 - 7) / 3 = 3;
  // below 16 either way it is 2, below 12 it is 1.
  const LONG b = w < 12 || h < 12 ? 1 : w < 16 || h < 16 ? 2 : (std::min(w, h) - 7) / 3;
  const LONG cx = r.left + (w - 1) / 2;
  // For that 17 by 21 button the apex lies at top + 10 - 1 + 3 = top + 12 and the base at top + 9.
  // An even b in an odd height moves the arrow one pixel down.
  const LONG ay = r.top + h / 2 - b / 2 + b + ((b % 2 == 0 && h % 2 == 1) ? 1 : 0);
  if (pressed) {
    const RECT face{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    // One pixel right and down, so that the arrow appears to sink with the button.
    DrawArrow(dc, COLOR_BTNTEXT, cx + 1, ay + 1, b);
    return;
  }
  const RECT face{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
  // The edges as one line, each part's last point the next one's first.
  const POINT highlight[] = {
      {r.right - 3, r.top + 1}, {r.left + 1, r.top + 1}, {r.left + 1, r.bottom - 2}};
  const POINT shadow[] = {
      {r.left + 1, r.bottom - 2}, {r.right - 2, r.bottom - 2}, {r.right - 2, r.top}};
  const POINT light[] = {{r.right - 2, r.top}, {r.left, r.top}, {r.left, r.bottom - 1}};
  // Ends one pixel above the button because the last point is not drawn; the top right corner
  // itself is still coloured.
  const POINT dark[] = {
      {r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top - 1}};
  PolylineIn(dc, COLOR_BTNHIGHLIGHT, highlight, 3);
  PolylineIn(dc, COLOR_BTNSHADOW, shadow, 3);
  PolylineIn(dc, COLOR_3DLIGHT, light, 3);
  PolylineIn(dc, COLOR_3DDKSHADOW, dark, 3);
  if (disabled) {
    // The light copy goes first and the grey arrow covers most of it, leaving an engraved edge at
    // the lower right.
    DrawArrow(dc, COLOR_BTNHIGHLIGHT, cx + 1, ay + 1, b);
    DrawArrow(dc, COLOR_GRAYTEXT, cx, ay, b);
  } else {
    DrawArrow(dc, COLOR_BTNTEXT, cx, ay, b);
  }
}

void CBxDropDownSelect::Paint() {
  HWND hwnd = GetSafeHwnd();
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(hwnd, &paint);
  if (!dc) return;
  RECT client{};
  ::GetClientRect(hwnd, &client);
  // WM_ERASEBKGND erases nothing, so the whole background has to be filled here.
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  // Brackets the picker's drawing; OnPaintEnd has to run before EndPaint, after which the device
  // context is no longer valid.
  OnPaintBegin(dc);
  const RECT box = BoxRect();
  RECT touched{};
  if (!IsRectEmpty(&box) && IntersectRect(&touched, &box, &paint.rcPaint)) DrawBox(dc, box);
  const RECT button = ButtonRect();
  if (!IsRectEmpty(&button) && IntersectRect(&touched, &button, &paint.rcPaint)) {
    DrawDropButton(dc);
  }
  OnPaintEnd(dc);
  ::EndPaint(hwnd, &paint);
}

// ---- keys ----

void CBxDropDownSelect::OnKeyDown(WPARAM key) {
  const int count = GetItemCount();
  if (DroppedDown()) {
    const int hot = grid_->HotCell();
    int cell = -1;
    switch (key) {
      case VK_RETURN:
      case VK_F4:
        // The hot cell can differ from the current item, so CloseUp may still change the selection
        // before it reports the closing.
        CloseUp(hot, hot != indexAtOpen_);
        return;
      case VK_ESCAPE:
        CloseWithCurrent();
        return;
      case VK_PRIOR:
        cell = grid_->GetCellPageUp(hot);
        break;
      case VK_NEXT:
        cell = grid_->GetCellPageDown(hot);
        break;
      case VK_LEFT:
        cell = grid_->GetCellLeft(hot);
        break;
      case VK_UP:
        cell = grid_->GetCellAbove(hot);
        break;
      case VK_RIGHT:
        cell = grid_->GetCellRight(hot);
        break;
      case VK_DOWN:
        cell = grid_->GetCellBelow(hot);
        break;
      case VK_END:
        cell = count - 1;
        break;
      case VK_HOME:
        cell = count > 0 ? 0 : -1;
        break;
      default:
        return;
    }
    // No move is possible. End in a list that has become empty also arrives here, as 0 - 1 is -1.
    if (cell == -1) return;
    // Needed besides SetCurSel, which returns early when the cell is already current and would
    // then leave the hot cell where it was.
    grid_->SetHotCell(cell);
    SetCurSel(cell, true);
    return;
  }
  switch (key) {
    case VK_LEFT:
      // Of five items, 0 goes back to 4, and so does -1, no current item; Right takes both 4 and
      // -1 to 0.
      if (count > 0) SetCurSel(current_ <= 0 ? count - 1 : current_ - 1, true);
      return;
    case VK_RIGHT:
      if (count > 0) SetCurSel(current_ < 0 || current_ >= count - 1 ? 0 : current_ + 1, true);
      return;
    case VK_UP:
    case VK_DOWN:
    case VK_F4:
      DropDownWithCapture();
      return;
    default:
      return;
  }
}

void CBxDropDownSelect::OnSysKeyDown(WPARAM key, LPARAM data) {
  if (key != VK_UP && key != VK_DOWN) return;
  // WM_SYSKEYDOWN also comes without Alt when no window has the focus; an open grid ignores that
  // case.
  if (DroppedDown()) {
    // Bit 29 of the key data: Alt is down.
    if (data & (1 << 29)) CloseWithCurrent();
  } else {
    DropDownWithCapture();
  }
}

BOOL CBxDropDownSelect::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_KEYDOWN && msg->hwnd == GetSafeHwnd() && DroppedDown() &&
      (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
    // Runs ahead of the dialog's own handling of Enter and Escape; TRUE ends the message here, so
    // the key is not handled twice.
    OnKeyDown(msg->wParam);
    return TRUE;
  }
  return CBxBuiltInCtrl::PreTranslateMessage(msg);
}

// ---- the mouse ----

void CBxDropDownSelect::OnButtonDown(POINT point) {
  mouseDown_ = true;
  if (DroppedDown()) {
    CloseWithCurrent();
    return;
  }
  const RECT button = ButtonRect();
  // Painted at once, before the opening calls the picker's event and shows the grid.
  if (PtInRect(&button, point)) SetPressed(true, true);
  DropDownWithCapture();
}

void CBxDropDownSelect::OnButtonUp() {
  mouseDown_ = false;
  SetPressed(false, true);
  // A plain click leaves the grid open, and from here on the mouse belongs to its window.
  if (DroppedDown()) {
    ::SetCapture(DropDownWindow());
  } else if (::GetCapture() == GetSafeHwnd()) {
    ::ReleaseCapture();
  }
}

void CBxDropDownSelect::OnMouseMove(WPARAM flags, POINT point) {
  if (mouseDown_) {
    const RECT button = ButtonRect();
    // While the press lasts, the button comes up when the pointer leaves it and goes down again on
    // its return.
    SetPressed(PtInRect(&button, point) != FALSE, true);
  }
  if (!DroppedDown()) return;
  // A press on the control dragged into the open grid goes on there, so
  // that pressing, dragging and releasing on a cell chooses it.
  HWND grid = DropDownWindow();
  // Converted by way of the screen, since the posted message must carry the grid's own client
  // coordinates.
  POINT inGrid = point;
  ::ClientToScreen(GetSafeHwnd(), &inGrid);
  ::ScreenToClient(grid, &inGrid);
  RECT client{};
  ::GetClientRect(grid, &client);
  if (!PtInRect(&client, inGrid)) return;
  // The press now belongs to the grid, so later moves over the control no longer work the button.
  mouseDown_ = false;
  ::PostMessageW(grid, WM_MOUSEMOVE, flags, MAKELPARAM(inGrid.x, inGrid.y));
}

LRESULT CBxDropDownSelect::OnWheel(WPARAM wParam) {
  if (!DroppedDown()) return 0;
  const int step = shared::WheelScrollLines();
  const bool down = GET_WHEEL_DELTA_WPARAM(wParam) < 0;
  HWND grid = DropDownWindow();
  // The system's setting for a page per notch has all bits set and reads as -1 in an int.
  if (step == -1) {
    ::PostMessageW(grid, WM_VSCROLL, down ? SB_PAGEDOWN : SB_PAGEUP, 0);
  } else if (step != 0 && step != INT_MIN) {
    // INT_MIN is kept out above because its negation does not fit an int. A setting of 3 posts
    // three line messages; of the delta only the sign counts.
    const int lines = step < 0 ? -step : step;
    for (int i = 0; i < lines; ++i) {
      ::PostMessageW(grid, WM_VSCROLL, down ? SB_LINEDOWN : SB_LINEUP, 0);
    }
  }
  return 1;
}

LRESULT CBxDropDownSelect::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = GetSafeHwnd();
  // Read as signed values: with the mouse captured, points left of or above the control are
  // negative.
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click and must count as a press too.
    case WM_LBUTTONDBLCLK:
      OnButtonDown(point);
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp();
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(wParam, point);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(wParam);
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_UP || wParam == VK_DOWN) {
        OnSysKeyDown(wParam, lParam);
        return 0;
      }
      break;
    // Keeps the dialog from using the arrows to move between its controls.
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
      RepaintBox();
      break;
    case WM_KILLFOCUS: {
      if (::GetCapture() == hwnd) ::ReleaseCapture();
      mouseDown_ = false;
      // Still reports the closing, with the item reached so far.
      if (DroppedDown()) CloseWithCurrent();
      SetPressed(false, false);
      const RECT box = BoxRect();
      if (hwnd) ::InvalidateRect(hwnd, &box, FALSE);
      break;
    }
    case WM_CANCELMODE:
      if (::GetCapture() == hwnd) ::ReleaseCapture();
      mouseDown_ = false;
      SetPressed(false, false);
      if (DroppedDown()) CloseWithCurrent();
      if (hwnd) ::InvalidateRect(hwnd, nullptr, FALSE);
      break;
    case WM_ENABLE:
      if (hwnd) ::InvalidateRect(hwnd, nullptr, FALSE);
      break;
    case WM_MOUSEWHEEL:
      return OnWheel(wParam);
    // Paint covers the whole client area, so erasing first would only flicker.
    case WM_ERASEBKGND:
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    // The box and button are placed from the right edge, so a new width moves both.
    case WM_SIZE:
      if (hwnd) ::InvalidateRect(hwnd, nullptr, FALSE);
      break;
    case WM_NCDESTROY:
      // Done while grid_ still exists; the message then goes on to the base.
      if (grid_->GetSafeHwnd()) grid_->DestroyWindow();
      break;
    default:
      break;
  }
  return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
}

// ---- the grid's settings by number ----

HRESULT CBxDropDownSelect::GetGrid1(VARIANT* value) {
  *value = BxLongVariant(grid_->VisibleLines());
  return S_OK;
}

HRESULT CBxDropDownSelect::GetGrid2(VARIANT* value) {
  *value = BxLongVariant(grid_->Columns());
  return S_OK;
}

HRESULT CBxDropDownSelect::GetGrid3(VARIANT* value) {
  *value = BxLongVariant(grid_->CellWidth());
  return S_OK;
}

HRESULT CBxDropDownSelect::GetGrid4(VARIANT* value) {
  *value = BxLongVariant(grid_->CellHeight());
  return S_OK;
}

HRESULT CBxDropDownSelect::PutGrid1(const VARIANT& value) {
  grid_->SetVisibleLines(BxVariantLong(value));
  return S_OK;
}

HRESULT CBxDropDownSelect::PutGrid2(const VARIANT& value) {
  grid_->SetColumns(BxVariantLong(value));
  return S_OK;
}

HRESULT CBxDropDownSelect::PutGrid3(const VARIANT& value) {
  grid_->SetCellWidth(BxVariantLong(value));
  return S_OK;
}

HRESULT CBxDropDownSelect::PutGrid4(const VARIANT& value) {
  grid_->SetCellHeight(BxVariantLong(value));
  return S_OK;
}

BOOL CBxDropDownSelect::LoadGridSettings(CPropExchange* px) {
  constexpr DWORD kSavedVersion = 0x10000;
  if (!px->IsLoading()) return FALSE;
  if (!StockPart().ExchangeVersionAndStock(px, kSavedVersion)) return FALSE;
  // The grid's present values double as the defaults, so a setting absent from the data stays as
  // it is.
  LONG columns = grid_->Columns();
  LONG lines = grid_->VisibleLines();
  LONG width = grid_->CellWidth();
  LONG height = grid_->CellHeight();
  PX_Long(px, u"CellColumns", columns, columns);
  PX_Long(px, u"CellLines", lines, lines);
  PX_Long(px, u"CellWidth", width, width);
  PX_Long(px, u"CellHeight", height, height);
  // Applied only after all four are read, through the same functions that serve the numbered
  // properties.
  PutGrid2(BxLongVariant(columns));
  PutGrid1(BxLongVariant(lines));
  PutGrid3(BxLongVariant(width));
  PutGrid4(BxLongVariant(height));
  return TRUE;
}
