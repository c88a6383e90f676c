#include "DropDownSelects.h"

#include <algorithm>

#include "ControlHelpers.h"
#include "GradationFill.h"
#include "GridPickers.h"
#include "SharedGciContext.h"
#include "bwgci/GciDraw.h"
#include "com/Bstr.h"
#include "win/Dialog.h"
#include "win/Gdi.h"
#include "win/Geometry.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"

// ---- the dropped-down grid ----

// The grid's window: a pop-up below the select that holds the mouse while
// it is open, so that a click anywhere reaches it.
// What accessibility clients see of a picker's dropped-down grid: a list
// with one list item an item of the picker (child c is item c - 1), whose
// states, focus and selection follow the picker's current item; a click
// on a cell is its default action ("クリック", string 65473).
class CBxDropDownGridAccessible : public CBxCountedAccessible {
 public:
  static constexpr UINT kStringClick = 65473;

  CBxDropDownGridAccessible(CBxDropDownPicker* picker, CWnd* grid)
      : CBxCountedAccessible([picker] { return static_cast<LONG>(picker->ItemCount()); }),
        picker_(picker),
        grid_(grid) {
    SetEnumeratesChildren(true);
  }
  HRESULT get_accChildCount(LONG* count) override;
  HRESULT get_accName(VARIANT child, BSTR* name) override;
  HRESULT get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT get_accState(VARIANT child, VARIANT* state) override;
  HRESULT get_accFocus(VARIANT* focus) override;
  HRESULT get_accSelection(VARIANT* selection) override;
  HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT accSelect(LONG flags, VARIANT child) override;
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
  HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT accDoDefaultAction(VARIANT child) override;

 private:
  bool Enabled() const {
    HWND hwnd = picker_->GetSafeHwnd();
    return hwnd && ::IsWindowEnabled(hwnd);
  }
  bool PickerFocused() const {
    HWND hwnd = picker_->GetSafeHwnd();
    return hwnd && ::GetFocus() == hwnd;
  }
  CBxDropDownPicker* picker_;
  CWnd* grid_;
};

class CBxDropDownGrid : public CWnd {
 public:
  explicit CBxDropDownGrid(CBxDropDownPicker* picker)
      : picker_(picker), accessible_(picker, this) {}

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_GETOBJECT:
        return accessible_.AnswerGetObject(GetSafeHwnd(), wParam, lParam);
      case WM_NCDESTROY:
        if (accessible_.IsInitialised()) accessible_.Disconnect();
        return CWnd::WindowProc(message, wParam, lParam);
      case WM_LBUTTONDOWN: {
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const int index = picker_->GridIndexAt(point);
        if (index >= 0) {
          picker_->CloseUp(index, true);
        } else {
          picker_->CloseUp(picker_->IndexAtOpen(), false);
        }
        return 0;
      }
      case WM_KEYDOWN:
        picker_->OnGridKey(wParam);
        return 0;
      case WM_PAINT: {
        PAINTSTRUCT paint{};
        if (HDC dc = ::BeginPaint(GetSafeHwnd(), &paint)) {
          picker_->DrawGrid(dc);
          ::EndPaint(GetSafeHwnd(), &paint);
        }
        return 0;
      }
      default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
  }

 private:
  CBxDropDownPicker* picker_;
  CBxDropDownGridAccessible accessible_;
};

namespace {

constexpr int kGridMargin = 1;
constexpr size_t kGridColumns = 0;
constexpr size_t kGridRows = 1;
constexpr size_t kGridArrangement = 3;
constexpr LONG kMaxGridLines = 1024;

}  // namespace

CBxDropDownPicker::CBxDropDownPicker() = default;
CBxDropDownPicker::CBxDropDownPicker(LONG cellWidth, LONG cellHeight)
    : cellWidth_(cellWidth), cellHeight_(cellHeight) {}

CBxDropDownPicker::~CBxDropDownPicker() {
  if (window_ && window_->GetSafeHwnd()) window_->DestroyWindow();
}

bool CBxDropDownPicker::DroppedDown() const {
  return window_ && window_->GetSafeHwnd() && ::IsWindowVisible(window_->GetSafeHwnd());
}

HWND CBxDropDownPicker::DropDownWindow() const {
  return window_ ? window_->GetSafeHwnd() : nullptr;
}

BOOL CBxDropDownPicker::DropDown() {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd || DroppedDown() || ItemCount() <= 0) return FALSE;
  StockPart().FireEvent(1, PTS_NONE);
  if (!GetSafeHwnd() || DroppedDown()) return FALSE;
  RECT below{};
  ::GetWindowRect(hwnd, &below);
  const LONG width = grid_[kGridColumns] * cellWidth_ + 2 * kGridMargin;
  const LONG height = grid_[kGridRows] * cellHeight_ + 2 * kGridMargin;
  if (!window_) window_ = std::make_unique<CBxDropDownGrid>(this);
  if (!window_->GetSafeHwnd() &&
      !window_->CreateEx(0, nullptr, u"", WS_POPUP | WS_BORDER, below.left, below.bottom, width,
                         height, hwnd, 0)) {
    return FALSE;
  }
  HWND grid = window_->GetSafeHwnd();
  ::SetWindowPos(grid, nullptr, below.left, below.bottom, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  indexAtOpen_ = CurrentIndex();
  hot_ = indexAtOpen_;
  // The hot cell's line on top, as far as the lines below fill the grid.
  const int line = LineLength();
  const int lastLine = (ItemCount() - 1) / line;
  const int topLine =
      std::min(std::max(hot_, 0) / line, std::max(lastLine + 1 - VisibleLines(), 0));
  top_ = topLine * line;
  ::ShowWindow(grid, SW_SHOWNA);
  ::InvalidateRect(grid, nullptr, TRUE);
  ::SetCapture(grid);
  return TRUE;
}

void CBxDropDownPicker::CloseUp(int index, bool chosen) {
  if (!DroppedDown()) return;
  HWND grid = window_->GetSafeHwnd();
  ::ShowWindow(grid, SW_HIDE);
  HWND captured = ::GetCapture();
  if (captured == grid || captured == GetSafeHwnd()) ::ReleaseCapture();
  if (index != CurrentIndex()) SelectIndex(index);
  OnCloseUp(index, chosen);
}

int CBxDropDownPicker::LineLength() const {
  const LONG length = grid_[kGridArrangement] == 1 ? grid_[kGridColumns] : grid_[kGridRows];
  return static_cast<int>(std::max<LONG>(length, 1));
}

int CBxDropDownPicker::VisibleLines() const {
  const LONG lines = grid_[kGridArrangement] == 1 ? grid_[kGridRows] : grid_[kGridColumns];
  return static_cast<int>(std::max<LONG>(lines, 1));
}

int CBxDropDownPicker::CellAbove(int cell) const {
  const int count = ItemCount();
  if (count <= 0) return -1;
  if (cell < 0) return top_;
  if (cell >= count) return -1;
  return cell - LineLength() >= 0 ? cell - LineLength() : -1;
}

int CBxDropDownPicker::CellBelow(int cell) const {
  const int count = ItemCount();
  if (count <= 0) return -1;
  if (cell < 0) return top_;
  if (cell >= count) return -1;
  const int line = LineLength();
  if (cell + line < count) return cell + line;
  // Above the last, partly filled line: its last cell.
  return cell / line < (count - 1) / line ? count - 1 : -1;
}

int CBxDropDownPicker::CellLeft(int cell) const {
  const int count = ItemCount();
  if (count <= 0) return -1;
  if (cell < 0) return top_;
  return cell >= 1 && cell < count ? cell - 1 : -1;
}

int CBxDropDownPicker::CellRight(int cell) const {
  const int count = ItemCount();
  if (count <= 0) return -1;
  if (cell < 0) return top_;
  return cell + 1 < count ? cell + 1 : -1;
}

int CBxDropDownPicker::CellPageUp(int cell) const {
  const int count = ItemCount();
  if (count <= 0) return -1;
  if (cell < 0) return top_;
  if (cell == 0 || cell >= count) return -1;
  return std::max(0, cell - LineLength() * (VisibleLines() - 1));
}

int CBxDropDownPicker::CellPageDown(int cell) const {
  const int count = ItemCount();
  if (count <= 0) return -1;
  if (cell < 0) return top_;
  if (cell >= count - 1) return -1;
  return std::min(count - 1, cell + LineLength() * (VisibleLines() - 1));
}

void CBxDropDownPicker::ScrollIntoView(int cell) {
  if (cell < 0) return;
  const int line = LineLength();
  const int page = line * VisibleLines();
  int top = top_;
  if (cell < top_) {
    top = cell / line * line;
  } else if (cell >= top_ + page) {
    top = (cell / line - VisibleLines() + 1) * line;
  }
  if (top == top_) return;
  top_ = std::max(top, 0);
  RepaintGrid();
}

void CBxDropDownPicker::MoveHot(int cell) {
  if (cell < 0) return;
  hot_ = cell;
  ScrollIntoView(cell);
  if (cell != CurrentIndex()) SelectIndex(cell);
  RepaintGrid();
}

void CBxDropDownPicker::OnGridKey(WPARAM key) {
  if (!DroppedDown()) return;
  switch (key) {
    case VK_RETURN:
    case VK_F4:
      CloseUp(hot_, hot_ != indexAtOpen_);
      return;
    case VK_ESCAPE:
      CloseUp(CurrentIndex(), CurrentIndex() != indexAtOpen_);
      return;
    case VK_LEFT:
      MoveHot(CellLeft(hot_));
      return;
    case VK_RIGHT:
      MoveHot(CellRight(hot_));
      return;
    case VK_UP:
      MoveHot(CellAbove(hot_));
      return;
    case VK_DOWN:
      MoveHot(CellBelow(hot_));
      return;
    case VK_PRIOR:
      MoveHot(CellPageUp(hot_));
      return;
    case VK_NEXT:
      MoveHot(CellPageDown(hot_));
      return;
    case VK_HOME:
      MoveHot(ItemCount() > 0 ? 0 : -1);
      return;
    case VK_END:
      MoveHot(ItemCount() - 1);
      return;
    default:
      return;
  }
}

void CBxDropDownPicker::OnClosedKey(WPARAM key) {
  const int count = ItemCount();
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT: {
      if (count <= 0) return;
      const int current = CurrentIndex();
      int next = 0;
      if (key == VK_LEFT) {
        next = current <= 0 ? count - 1 : current - 1;
      } else {
        next = current < 0 || current >= count - 1 ? 0 : current + 1;
      }
      if (next != current) SelectIndex(next);
      return;
    }
    case VK_UP:
    case VK_DOWN:
    case VK_F4:
      DropDown();
      return;
    default:
      return;
  }
}

RECT CBxDropDownPicker::ButtonRect() const {
  RECT client{};
  if (HWND hwnd = GetSafeHwnd()) ::GetClientRect(hwnd, &client);
  client.left = std::max(client.left, client.right - GetSystemMetrics(SM_CXVSCROLL));
  return client;
}

void CBxDropDownPicker::SetPressed(bool pressed) {
  if (pressed == pressed_) return;
  pressed_ = pressed;
  const RECT button = ButtonRect();
  if (GetSafeHwnd()) ::InvalidateRect(GetSafeHwnd(), &button, FALSE);
}

namespace {

// A line of points in one colour, each segment leaving its last pixel out.
void PolylineIn(HDC dc, int colorIndex, const POINT* points, int count) {
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colorIndex));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, points[0].x, points[0].y, nullptr);
  for (int i = 1; i < count; ++i) LineTo(dc, points[i].x, points[i].y);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// The drop arrow: a filled triangle pointing down, apex (cx, ay), base
// corners (cx - b, ay - b) and (cx + b, ay - b).
void DrawArrow(HDC dc, int colorIndex, LONG cx, LONG ay, LONG b) {
  HBRUSH brush = CreateSolidBrush(GetSysColor(colorIndex));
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

void CBxDropDownPicker::DrawDropButton(HDC dc) {
  const RECT r = ButtonRect();
  const LONG w = r.right - r.left;
  const LONG h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  const bool disabled = !::IsWindowEnabled(GetSafeHwnd());
  const bool pressed = !disabled && pressed_;
  const LONG b = w < 12 || h < 12 ? 1 : w < 16 || h < 16 ? 2 : (std::min(w, h) - 7) / 3;
  LONG cx = r.left + (w - 1) / 2;
  LONG ay = r.top + h / 2 - b / 2 + b + ((b % 2 == 0 && h % 2 == 1) ? 1 : 0);
  if (pressed) {
    const RECT face{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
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
  const POINT dark[] = {
      {r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top - 1}};
  PolylineIn(dc, COLOR_BTNHIGHLIGHT, highlight, 3);
  PolylineIn(dc, COLOR_BTNSHADOW, shadow, 3);
  PolylineIn(dc, COLOR_3DLIGHT, light, 3);
  PolylineIn(dc, COLOR_3DDKSHADOW, dark, 3);
  if (disabled) {
    DrawArrow(dc, COLOR_BTNHIGHLIGHT, cx + 1, ay + 1, b);
    DrawArrow(dc, COLOR_GRAYTEXT, cx, ay, b);
  } else {
    DrawArrow(dc, COLOR_BTNTEXT, cx, ay, b);
  }
}

RECT CBxDropDownPicker::GridCellRect(int index) const {
  const LONG columns = grid_[kGridColumns];
  const LONG rows = grid_[kGridRows];
  index -= top_;
  if (index < 0 || index >= columns * rows) return RECT{};
  const bool alongRows = grid_[kGridArrangement] == 1;
  const LONG column = alongRows ? index % columns : index / rows;
  const LONG row = alongRows ? index / columns : index % rows;
  const LONG left = kGridMargin + column * cellWidth_;
  const LONG top = kGridMargin + row * cellHeight_;
  return RECT{left, top, left + cellWidth_, top + cellHeight_};
}

void CBxDropDownPicker::DrawGrid(HDC dc) {
  HWND grid = DropDownWindow();
  if (!grid) return;
  RECT client{};
  ::GetClientRect(grid, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  HGCI context = GciCreateContext(nullptr);
  if (!context) return;
  if (GciAttachDC(context, dc)) {
    const int last = std::min<LONG>(ItemCount(), top_ + grid_[kGridColumns] * grid_[kGridRows]);
    for (int index = top_; index < last; ++index) {
      DrawGridCell(dc, context, index, GridCellRect(index));
    }
    GciDetachDC(context);
  }
  GciDestroyContext(context);
}

int CBxDropDownPicker::GridIndexAt(POINT point) const {
  const LONG x = point.x - kGridMargin;
  const LONG y = point.y - kGridMargin;
  if (x < 0 || y < 0 || cellWidth_ <= 0 || cellHeight_ <= 0) return -1;
  const LONG column = x / cellWidth_;
  const LONG row = y / cellHeight_;
  if (column >= grid_[kGridColumns] || row >= grid_[kGridRows]) return -1;
  const LONG index = top_ + (grid_[kGridArrangement] == 1 ? row * grid_[kGridColumns] + column
                                                          : column * grid_[kGridRows] + row);
  return index < ItemCount() ? static_cast<int>(index) : -1;
}

void CBxDropDownPicker::RepaintGrid() {
  if (DroppedDown()) ::InvalidateRect(window_->GetSafeHwnd(), nullptr, TRUE);
}

LRESULT CBxDropDownPicker::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (!::IsWindowEnabled(GetSafeHwnd())) break;
      mouseDown_ = true;
      if (DroppedDown()) {
        // A click on the control while the grid is open closes it.
        CloseUp(CurrentIndex(), CurrentIndex() != indexAtOpen_);
        break;
      }
      const RECT button = ButtonRect();
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (PtInRect(&button, point)) SetPressed(true);
      DropDown();
      break;
    }
    case WM_LBUTTONUP:
      mouseDown_ = false;
      SetPressed(false);
      break;
    case WM_KEYDOWN:
      if (DroppedDown()) {
        OnGridKey(wParam);
      } else {
        OnClosedKey(wParam);
      }
      break;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_KILLFOCUS:
      mouseDown_ = false;
      SetPressed(false);
      if (DroppedDown()) CloseUp(CurrentIndex(), CurrentIndex() != indexAtOpen_);
      break;
    case WM_ENABLE:
      if (GetSafeHwnd()) ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
      break;
    case WM_ERASEBKGND:
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      if (HDC dc = ::BeginPaint(GetSafeHwnd(), &paint)) {
        RECT client{};
        ::GetClientRect(GetSafeHwnd(), &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        const RECT field = FieldRect();
        if (!IsRectEmpty(&field)) DrawField(dc, field);
        DrawDropButton(dc);
        ::EndPaint(GetSafeHwnd(), &paint);
      }
      return 0;
    }
    default:
      break;
  }
  return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
}

// ---- the common part ----

HRESULT CBxDropDownPicker::GetGrid(int index, VARIANT* value) {
  *value = BxLongVariant(grid_[static_cast<size_t>(index)]);
  return S_OK;
}

HRESULT CBxDropDownPicker::PutGrid(int index, const VARIANT& value) {
  const LONG setting = BxVariantLong(value);
  if (setting <= 0 || DroppedDown()) return S_OK;
  // Columns and rows stop at 1024 each, so the grid's cell products stay
  // within an int; a larger count is refused like a non-positive one.
  const auto slot = static_cast<size_t>(index);
  if ((slot == kGridColumns || slot == kGridRows) && setting > kMaxGridLines) return S_OK;
  grid_[static_cast<size_t>(index)] = setting;
  return S_OK;
}

RECT CBxDropDownPicker::FieldRect() const {
  RECT field{};
  if (HWND hwnd = GetSafeHwnd()) ::GetClientRect(hwnd, &field);
  field.right -= GetSystemMetrics(SM_CXVSCROLL);
  return field;
}

void CBxDropDownPicker::RepaintField() {
  HWND hwnd = GetSafeHwnd();
  const RECT field = FieldRect();
  if (hwnd && !IsRectEmpty(&field)) ::InvalidateRect(hwnd, &field, FALSE);
}

// ---- the colour select ----

std::span<const BWDropDownColorSelect10::Entry> BWDropDownColorSelect10::Numbers() {
  using C = BWDropDownColorSelect10;
  static const Entry numbers[] = {
      {1, &C::GetList, &C::PutList},
      {2, &C::GetGrid1, &C::PutGrid1},
      {3, &C::GetGrid2, &C::PutGrid2},
      {4, &C::GetGrid3, &C::PutGrid3},
      {5, &C::GetGrid4, &C::PutGrid4},
      {6, &C::GetSelected, &C::PutSelected},
      {7, &C::GetExtraShown, &C::PutExtraShown},
      {8, &C::GetExtraText, &C::PutExtraText},
      {DISPID_REFRESH, nullptr, nullptr, &C::CallRefresh},
      {10, nullptr, nullptr, &C::CallSelectColor},
      {11, nullptr, nullptr, &C::CallCurrentColor},
  };
  return numbers;
}

int BWDropDownColorSelect10::ItemCount() const {
  return static_cast<int>(palette_.ColorCount()) + Extra();
}

LONG BWDropDownColorSelect10::ColorAt(int index) const {
  const int colour = index - Extra();
  if (colour < 0 || colour >= static_cast<int>(palette_.ColorCount())) return -1;
  return static_cast<LONG>(palette_.Colors()[static_cast<size_t>(colour)]);
}

std::u16string BWDropDownColorSelect10::GridItemName(int index) const {
  if (index < Extra()) return std::u16string(static_cast<LPCWSTR>(extraText_));
  return BxColourCellName(ColorAt(index));
}

LONG BWDropDownColorSelect10::CurrentColor() const {
  return selected_ >= 0 ? ColorAt(selected_) : customColor_;
}

void BWDropDownColorSelect10::Select(int index) {
  if (index == selected_) return;
  const LONG oldColour = CurrentColor();
  selected_ = index;
  if (index >= 0) customColor_ = ColorAt(index);
  RepaintField();
  if (index == 0 && extraShown_) {
    StockPart().FireEvent(3, PTS_NONE);
  } else {
    StockPart().FireEvent(2, PTS_I4 PTS_I4, oldColour, CurrentColor());
  }
}

void BWDropDownColorSelect10::OnCloseUp(int index, bool chosen) {
  const bool extra = index == 0 && extraShown_;
  StockPart().FireEvent(4, PTS_I4 PTS_BOOL PTS_BOOL, extra ? LONG{-1} : ColorAt(index),
                        static_cast<BOOL>(extra), static_cast<BOOL>(chosen));
}

void BWDropDownColorSelect10::DrawField(HDC dc, const RECT& field) {
  const LONG colour = CurrentColor();
  const bool enabled = ::IsWindowEnabled(GetSafeHwnd());
  if (colour < 0) {
    FillRect(dc, &field, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
  } else {
    DrawGridCell(dc, nullptr, selected_ >= 0 ? selected_ : -1, field);
    if (selected_ < 0) {
      HBRUSH fill = CreateSolidBrush(static_cast<COLORREF>(colour));
      const RECT inside{field.left + 1, field.top + 1, field.right - 1, field.bottom - 1};
      FillRect(dc, &inside, fill);
      DeleteObject(fill);
    }
  }
  if (::GetFocus() == GetSafeHwnd() || DroppedDown())
    FrameRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
}

HRESULT BWDropDownColorSelect10::GetList(VARIANT* value) {
  *value = BxObjectVariant(&palette_);
  return S_OK;
}

HRESULT BWDropDownColorSelect10::PutList(const VARIANT& value) {
  const auto* palette = BxVariantObject<core::CBxColorPalette>(value);
  if (!palette) return S_OK;
  palette_ = *palette;
  selected_ = palette_.ColorCount() > 0 ? Extra() : -1;
  customColor_ = selected_ >= 0 ? ColorAt(selected_) : -1;
  RepaintField();
  return S_OK;
}

HRESULT BWDropDownColorSelect10::GetSelected(VARIANT* value) {
  *value = BxLongVariant(selected_ + 1);
  return S_OK;
}

HRESULT BWDropDownColorSelect10::PutSelected(const VARIANT& value) {
  const LONG number = BxVariantLong(value);
  if (number < 0 || number > ItemCount()) return S_OK;
  Select(static_cast<int>(number) - 1);
  return S_OK;
}

HRESULT BWDropDownColorSelect10::GetExtraShown(VARIANT* value) {
  *value = BxBoolVariant(extraShown_);
  return S_OK;
}

HRESULT BWDropDownColorSelect10::PutExtraShown(const VARIANT& value) {
  const bool shown = BxVariantLong(value) != 0;
  if (shown == extraShown_) return S_OK;
  // The same colour stays selected as the items move by one.
  if (selected_ >= 0) selected_ += shown ? 1 : -1;
  extraShown_ = shown;
  if (selected_ >= ItemCount()) selected_ = ItemCount() - 1;
  RepaintField();
  return S_OK;
}

HRESULT BWDropDownColorSelect10::GetExtraText(VARIANT* value) {
  *value = BxTextVariant(extraText_);
  return S_OK;
}

HRESULT BWDropDownColorSelect10::PutExtraText(const VARIANT& value) {
  extraText_ = BxVariantText(value);
  if (extraShown_ && selected_ == 0) RepaintField();
  return S_OK;
}

void BWDropDownColorSelect10::DrawGridCell(HDC dc, HGCI, int index, const RECT& cell) {
  constexpr COLORREF kOutline = 0xFFFFFF;
  const LONG colour = ColorAt(index);
  HBRUSH fill = CreateSolidBrush(colour < 0 ? kOutline : static_cast<COLORREF>(colour));
  FillRect(dc, &cell, fill);
  DeleteObject(fill);
  HBRUSH outline = CreateSolidBrush(kOutline);
  FrameRect(dc, &cell, outline);
  DeleteObject(outline);
}

HRESULT BWDropDownColorSelect10::CallRefresh(const std::vector<VARIANT>&, VARIANT*) {
  CloseUp(IndexAtOpen(), false);
  if (selected_ >= ItemCount()) Select(ItemCount() - 1);
  RepaintField();
  return S_OK;
}

HRESULT BWDropDownColorSelect10::CallSelectColor(const std::vector<VARIANT>& args, VARIANT*) {
  const LONG colour = BxArgLong(args, 0, -1);
  for (int i = Extra(); i < ItemCount(); ++i) {
    if (ColorAt(i) == colour) {
      Select(i);
      return S_OK;
    }
  }
  // No item holds it: it stays the current colour on its own.
  Select(-1);
  customColor_ = colour;
  RepaintField();
  return S_OK;
}

HRESULT BWDropDownColorSelect10::CallCurrentColor(const std::vector<VARIANT>&, VARIANT* result) {
  *result = BxLongVariant(CurrentColor());
  return S_OK;
}

// ---- the gradation select ----

std::span<const BWDropDownGradationSelect10::Entry> BWDropDownGradationSelect10::Numbers() {
  using C = BWDropDownGradationSelect10;
  static const Entry numbers[] = {
      {1, &C::GetGrid1, &C::PutGrid1},
      {2, &C::GetGrid2, &C::PutGrid2},
      {3, &C::GetGrid3, &C::PutGrid3},
      {4, &C::GetGrid4, &C::PutGrid4},
      {5, &C::GetSelected, &C::PutSelected},
      {6, &C::GetSecondColor, &C::PutSecondColor},
      {7, &C::GetFirstColor, &C::PutFirstColor},
      {8, &C::GetList, &C::PutList},
      {9, &C::GetGradation, &C::PutGradation},
      {DISPID_REFRESH, nullptr, nullptr, &C::CallRelayout},
  };
  return numbers;
}

LRESULT BWDropDownGradationSelect10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return CBxNumberedCtrl::WindowProc(message, wParam, lParam);
  PAINTSTRUCT paint{};
  if (HDC dc = ::BeginPaint(GetSafeHwnd(), &paint)) {
    Draw(dc);
    ::EndPaint(GetSafeHwnd(), &paint);
  }
  return 0;
}

void BWDropDownGradationSelect10::Draw(HDC dc) {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return;
  RECT client{};
  ::GetClientRect(hwnd, &client);
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  FillRect(dc, &client, face);
  const RECT field = FieldRect();
  if (IsRectEmpty(&field)) return;
  const RECT inside{field.left + 1, field.top + 1, field.right - 1, field.bottom - 1};
  if (selected_ >= 0 && !IsRectEmpty(&inside)) {
    if (HGCI context = GciCreateContext(nullptr)) {
      if (GciAttachDC(context, dc)) {
        const core::Gradation& entry = list_.Entry(static_cast<size_t>(selected_));
        const CxbwGradation shape(entry.type, entry.centerX, entry.centerY, entry.slantAngle);
        BxPaintGradation(context, inside, BxGradationDescription(shape, BxTableStops(gradation_)),
                         true);
        GciDetachDC(context);
      }
      GciDestroyContext(context);
    }
  }
  FrameRect(dc, &field, face);
  DrawDropButton(dc);
}

HRESULT BWDropDownGradationSelect10::GetSelected(VARIANT* value) {
  *value = BxLongVariant(selected_ + 1);
  return S_OK;
}

HRESULT BWDropDownGradationSelect10::PutSelected(const VARIANT& value) {
  const LONG number = BxVariantLong(value);
  if (number < 0 || number > ItemCount() || number - 1 == selected_) return S_OK;
  SelectIndex(static_cast<int>(number) - 1);
  return S_OK;
}

void BWDropDownGradationSelect10::DrawGridCell(HDC, HGCI context, int index, const RECT& cell) {
  const RECT inside{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
  if (IsRectEmpty(&inside)) return;
  const core::Gradation& entry = list_.Entry(static_cast<size_t>(index));
  const CxbwGradation shape(entry.type, entry.centerX, entry.centerY, entry.slantAngle);
  BxPaintGradation(
      context, inside,
      BxGradationDescription(shape, index == selected_ ? BxTableStops(gradation_) : BxShapeStops()),
      false);
}

void BWDropDownGradationSelect10::SelectIndex(int index) {
  const int old = selected_;
  selected_ = index;
  RepaintField();
  StockPart().FireEvent(3, PTS_I4 PTS_I4, static_cast<LONG>(old + 1), static_cast<LONG>(index + 1));
}

void BWDropDownGradationSelect10::OnCloseUp(int index, bool chosen) {
  StockPart().FireEvent(2, PTS_I4 PTS_BOOL, static_cast<LONG>(index + 1),
                        static_cast<BOOL>(chosen));
}

HRESULT BWDropDownGradationSelect10::GetSecondColor(VARIANT* value) {
  *value = BxLongVariant(static_cast<LONG>(gradation_.SecondColor()));
  return S_OK;
}

HRESULT BWDropDownGradationSelect10::PutSecondColor(const VARIANT& value) {
  const auto colour = static_cast<COLORREF>(BxVariantLong(value));
  if (colour == gradation_.SecondColor()) return S_OK;
  gradation_.SetSecondColor(colour);
  RepaintField();
  RepaintGrid();
  return S_OK;
}

HRESULT BWDropDownGradationSelect10::GetFirstColor(VARIANT* value) {
  *value = BxLongVariant(static_cast<LONG>(gradation_.FirstColor()));
  return S_OK;
}

HRESULT BWDropDownGradationSelect10::PutFirstColor(const VARIANT& value) {
  const auto colour = static_cast<COLORREF>(BxVariantLong(value));
  if (colour == gradation_.FirstColor()) return S_OK;
  gradation_.SetFirstColor(colour);
  RepaintField();
  RepaintGrid();
  return S_OK;
}

HRESULT BWDropDownGradationSelect10::GetList(VARIANT* value) {
  *value = BxObjectVariant(&list_);
  return S_OK;
}

HRESULT BWDropDownGradationSelect10::PutList(const VARIANT& value) {
  const auto* list = BxVariantObject<core::CxbwGradationTable>(value);
  if (!list) return S_OK;
  list_ = *list;
  selected_ = ItemCount() > 0 ? 0 : -1;
  RepaintField();
  return S_OK;
}

HRESULT BWDropDownGradationSelect10::GetGradation(VARIANT* value) {
  *value = BxObjectVariant(&gradation_);
  return S_OK;
}

HRESULT BWDropDownGradationSelect10::PutGradation(const VARIANT& value) {
  const auto* table = BxVariantObject<CBxTransitionColorTable>(value);
  if (!table) return S_OK;
  gradation_.CopyFrom(*table);
  if (GetSafeHwnd()) Invalidate(FALSE);
  RepaintGrid();
  return S_OK;
}

HRESULT BWDropDownGradationSelect10::CallRelayout(const std::vector<VARIANT>&, VARIANT*) {
  if (selected_ >= ItemCount()) selected_ = ItemCount() - 1;
  RepaintField();
  return S_OK;
}

// ---- the hatching-pattern select ----

namespace {

CBxSharedGciContext& Shared() {
  static CBxSharedGciContext shared;
  return shared;
}

}  // namespace

BWDropDownHatchingPatternSelect10::BWDropDownHatchingPatternSelect10()
    : CBxNumberedCtrl(kCellSize, kCellSize) {
  Shared().Enter();
}

BWDropDownHatchingPatternSelect10::~BWDropDownHatchingPatternSelect10() { Shared().Leave(); }

HGCI BWDropDownHatchingPatternSelect10::GetSharedContext(HDC dc) { return Shared().For(dc); }

std::span<const BWDropDownHatchingPatternSelect10::Entry>
BWDropDownHatchingPatternSelect10::Numbers() {
  using C = BWDropDownHatchingPatternSelect10;
  static const Entry numbers[] = {
      {1, &C::GetPatterns},
      {2, &C::GetGrid1},
      {3, &C::GetGrid2},
      {4, &C::GetGrid3},
      {5, &C::GetGrid4},
      {7, &C::GetPatternKind},
      {8, &C::GetCount},
      {9, &C::GetSelectedValue},
      {DISPID_FORECOLOR, &C::GetForeColor},
      {DISPID_BACKCOLOR, &C::GetBackColor},
      {DISPID_REFRESH, nullptr, nullptr, &C::CallRefresh},
  };
  return numbers;
}

int BWDropDownHatchingPatternSelect10::ItemCount() const {
  const int user = static_cast<int>(patterns_.Count());
  return kind_ == 1 ? user : kind_ == 2 ? kBuiltInPatterns + user : kBuiltInPatterns;
}

void BWDropDownHatchingPatternSelect10::SetPatterns(const core::HatchPatternStore& patterns) {
  if (&patterns == &patterns_) return;
  patterns_.Clear();
  for (size_t i = 0; i < patterns.Count(); ++i) patterns_.NewEntry() = patterns.Entry(i);
}

BOOL BWDropDownHatchingPatternSelect10::SetPatternKind(LONG kind) {
  if (kind < 0 || kind > 2) return FALSE;
  kind_ = kind;
  return TRUE;
}

void BWDropDownHatchingPatternSelect10::Refresh() {
  CloseUp(IndexAtOpen(), false);
  if (current_ >= ItemCount()) current_ = ItemCount() - 1;
  BxRaiseControlEvent(EVENT_OBJECT_REORDER, DropDownWindow(), CHILDID_SELF);
  RepaintField();
}

void BWDropDownHatchingPatternSelect10::SelectIndex(int index) {
  const int old = current_;
  current_ = index;
  RepaintField();
  StockPart().FireEvent(3, PTS_I4 PTS_I4, NumberOf(old), NumberOf(index));
}

LONG BWDropDownHatchingPatternSelect10::NumberOf(int index) const {
  if (index < 0) return 0;
  return index + (kind_ == 1 ? kBuiltInPatterns + 1 : 1);
}

std::u16string BWDropDownHatchingPatternSelect10::GridItemName(int index) const {
  return BxHatchPatternCellName(NumberOf(index));
}

std::u16string BWDropDownGradationSelect10::GridItemName(int index) const {
  return BxGradationCellName(index + 1);
}

void BWDropDownHatchingPatternSelect10::OnCloseUp(int index, bool chosen) {
  StockPart().FireEvent(2, PTS_I4 PTS_BOOL, NumberOf(index), static_cast<BOOL>(chosen));
}

void BWDropDownHatchingPatternSelect10::DrawSwatch(HGCI context, int index, const RECT& rect,
                                                   COLORREF fore, COLORREF back) const {
  BxPaintHatchSwatch(context, patterns_, NumberOf(index), rect, fore, back);
}

void BWDropDownHatchingPatternSelect10::DrawGridCell(HDC dc, HGCI context, int index,
                                                     const RECT& cell) {
  const RECT inside{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
  if (IsRectEmpty(&inside)) return;
  DrawSwatch(context, index, inside, RGB(0, 0, 0), RGB(255, 255, 255));
  if (index == HotCell()) {
    // The hot cell's frame, 2 pixels wide in the highlight colour.
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    GciFillRectangle(context, cell.left, cell.top, cell.right, cell.top + 2, highlight, nullptr);
    GciFillRectangle(context, cell.left, cell.bottom - 2, cell.right, cell.bottom, highlight,
                     nullptr);
    GciFillRectangle(context, cell.left, cell.top, cell.left + 2, cell.bottom, highlight, nullptr);
    GciFillRectangle(context, cell.right - 2, cell.top, cell.right, cell.bottom, highlight,
                     nullptr);
  }
}

void BWDropDownHatchingPatternSelect10::DrawField(HDC dc, const RECT& field) {
  const RECT inside{field.left + 1, field.top + 1, field.right - 1, field.bottom - 1};
  if (current_ < 0 || IsRectEmpty(&inside)) return;
  HGCI context = GetSharedContext(dc);
  if (!context) return;
  DrawSwatch(context, current_, inside, StockPart().ForeColor(), StockPart().BackColor());
  GciDetachDC(context);
}

HRESULT BWDropDownHatchingPatternSelect10::GetPatterns(VARIANT* value) {
  *value = BxObjectVariant(&patterns_);
  return S_OK;
}

HRESULT BWDropDownHatchingPatternSelect10::GetPatternKind(VARIANT* value) {
  *value = BxLongVariant(kind_);
  return S_OK;
}

HRESULT BWDropDownHatchingPatternSelect10::GetCount(VARIANT* value) {
  *value = BxLongVariant(ItemCount());
  return S_OK;
}

HRESULT BWDropDownHatchingPatternSelect10::GetSelectedValue(VARIANT* value) {
  LONG item = 0;
  if (current_ >= 0) item = current_ + (kind_ == 1 ? kBuiltInPatterns + 1 : 1);
  *value = BxLongVariant(item);
  return S_OK;
}

HRESULT BWDropDownHatchingPatternSelect10::GetForeColor(VARIANT* value) {
  *value = BxLongVariant(static_cast<LONG>(StockPart().ForeColor()));
  return S_OK;
}

HRESULT BWDropDownHatchingPatternSelect10::GetBackColor(VARIANT* value) {
  *value = BxLongVariant(static_cast<LONG>(StockPart().BackColor()));
  return S_OK;
}

HRESULT BWDropDownHatchingPatternSelect10::CallRefresh(const std::vector<VARIANT>&, VARIANT*) {
  Refresh();
  return S_OK;
}

// ---- what accessibility clients see of the dropped-down grid ----

namespace {

// The object floats over the dialog (STATE_SYSTEM_FLOATING).
constexpr LONG kStateFloating = 0x1000;

}  // namespace

HRESULT CBxDropDownGridAccessible::get_accChildCount(LONG* count) {
  if (!count) return E_INVALIDARG;
  *count = picker_->ItemCount();
  return S_OK;
}

HRESULT CBxDropDownGridAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_INVALIDARG;
  *name = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) return CBxCountedAccessible::get_accName(child, name);
  return BxAnswerText(picker_->GridItemName(child.lVal - 1), name);
}

HRESULT CBxDropDownGridAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_INVALIDARG;
  VariantInit(role);
  if (!IsValidChild(child)) return E_INVALIDARG;
  *role = BxLongVariant(IsSelfChildId(child) ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM);
  return S_OK;
}

HRESULT CBxDropDownGridAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_INVALIDARG;
  VariantInit(state);
  if (!IsValidChild(child)) return E_INVALIDARG;
  HWND grid = grid_->GetSafeHwnd();
  const bool shown = grid && ::IsWindowVisible(grid);
  const bool enabled = Enabled();
  const bool active = BxApplicationIsActive(picker_->GetSafeHwnd());
  const LONG current = picker_->CurrentIndex() + 1;
  LONG bits = 0;
  if (IsSelfChildId(child)) {
    bits = kStateFloating;
    if (enabled && shown) {
      if (PickerFocused()) bits |= STATE_SYSTEM_FOCUSED;
      if (active) bits |= STATE_SYSTEM_FOCUSABLE;
    }
  } else {
    if (enabled) {
      bits |= STATE_SYSTEM_SELECTABLE;
      if (active) bits |= STATE_SYSTEM_FOCUSABLE;
      if (PickerFocused() && child.lVal == current) bits |= STATE_SYSTEM_FOCUSED;
    }
    if (child.lVal == current) bits |= STATE_SYSTEM_SELECTED;
    const RECT cell = picker_->GridCellRect(child.lVal - 1);
    if (IsRectEmpty(&cell)) bits |= STATE_SYSTEM_INVISIBLE;
  }
  if (!enabled) bits |= STATE_SYSTEM_UNAVAILABLE;
  if (!shown) bits |= STATE_SYSTEM_INVISIBLE;
  *state = BxLongVariant(bits);
  return S_OK;
}

HRESULT CBxDropDownGridAccessible::get_accFocus(VARIANT* focus) {
  if (!focus) return E_INVALIDARG;
  VariantInit(focus);
  if (PickerFocused()) *focus = BxLongVariant(picker_->CurrentIndex() + 1);
  return S_OK;
}

HRESULT CBxDropDownGridAccessible::get_accSelection(VARIANT* selection) {
  if (!selection) return E_INVALIDARG;
  VariantInit(selection);
  if (picker_->CurrentIndex() >= 0) *selection = BxLongVariant(picker_->CurrentIndex() + 1);
  return S_OK;
}

HRESULT CBxDropDownGridAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action) return E_INVALIDARG;
  *action = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child) || !Enabled()) return S_FALSE;
  return BxAnswerResourceText(kStringClick, action);
}

HRESULT CBxDropDownGridAccessible::accSelect(LONG flags, VARIANT child) {
  if (!(flags & (SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION))) return E_INVALIDARG;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child) || !Enabled()) return S_FALSE;
  if ((flags & SELFLAG_TAKEFOCUS) && !PickerFocused()) return S_FALSE;
  picker_->SelectIndex(child.lVal - 1);
  return S_OK;
}

HRESULT CBxDropDownGridAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                               VARIANT child) {
  if (!left || !top || !width || !height) return E_INVALIDARG;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) {
    return CBxCountedAccessible::accLocation(left, top, width, height, child);
  }
  *left = *top = *width = *height = 0;
  HWND grid = grid_->GetSafeHwnd();
  const RECT cell = picker_->GridCellRect(child.lVal - 1);
  if (!grid || IsRectEmpty(&cell)) return S_FALSE;
  POINT corner{cell.left, cell.top};
  ::ClientToScreen(grid, &corner);
  *left = corner.x;
  *top = corner.y;
  *width = cell.right - cell.left;
  *height = cell.bottom - cell.top;
  return S_OK;
}

HRESULT CBxDropDownGridAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (!end || direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
  VariantInit(end);
  if (!IsValidChild(start)) return E_INVALIDARG;
  const LONG n = picker_->ItemCount();
  const LONG k = std::max<LONG>(1, picker_->GridSetting(static_cast<int>(kGridColumns)));
  LONG to = 0;
  if (IsSelfChildId(start)) {
    // Not built yet: up and previous from the grid itself (the picker's
    // own object) wait for the pickers' accessible objects.
    if (direction == NAVDIR_FIRSTCHILD && n > 0) to = 1;
    if (direction == NAVDIR_LASTCHILD && n > 0) to = n;
  } else {
    const LONG c = start.lVal;
    switch (direction) {
      case NAVDIR_UP:
        to = c - k;
        break;
      case NAVDIR_DOWN:
        to = c + k;
        break;
      case NAVDIR_LEFT:
        to = (c - 1) % k == 0 ? 0 : c - 1;
        break;
      case NAVDIR_RIGHT:
        to = (c % k == 0 || c == n) ? 0 : c + 1;
        break;
      case NAVDIR_NEXT:
        to = c + 1;
        break;
      case NAVDIR_PREVIOUS:
        to = c - 1;
        break;
      default:
        break;
    }
  }
  if (to < 1 || to > n) return S_FALSE;
  *end = BxLongVariant(to);
  return S_OK;
}

HRESULT CBxDropDownGridAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (!child) return E_INVALIDARG;
  VariantInit(child);
  HWND grid = grid_->GetSafeHwnd();
  if (!grid) return S_FALSE;
  RECT window{};
  ::GetWindowRect(grid, &window);
  if (x < window.left || x >= window.right || y < window.top || y >= window.bottom) return S_FALSE;
  POINT point{x, y};
  ::ScreenToClient(grid, &point);
  *child = BxLongVariant(picker_->GridIndexAt(point) + 1);
  return S_OK;
}

HRESULT CBxDropDownGridAccessible::accDoDefaultAction(VARIANT child) {
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child) || !Enabled()) return S_FALSE;
  // As a click on the cell: the item is taken and the grid closes.
  picker_->CloseUp(child.lVal - 1, true);
  return S_OK;
}
