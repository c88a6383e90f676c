#include "DropDownSelects.h"

#include <algorithm>

#include "GradationFill.h"
#include "SharedGciContext.h"
#include "bwgci/GciDraw.h"
#include "win/Gdi.h"
#include "win/Geometry.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"

// ---- the dropped-down grid ----

// The grid's window: a pop-up below the select that holds the mouse while
// it is open, so that a click anywhere reaches it.
class CBxDropDownGrid : public CWnd {
 public:
  explicit CBxDropDownGrid(CBxDropDownPicker* picker) : picker_(picker) {}

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_LBUTTONDOWN: {
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const int index = picker_->GridIndexAt(point);
        picker_->CloseUp(index >= 0 ? index : picker_->IndexAtOpen());
        return 0;
      }
      case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) picker_->CloseUp(picker_->IndexAtOpen());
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
};

namespace {

constexpr int kGridMargin = 1;
constexpr size_t kGridColumns = 0;
constexpr size_t kGridRows = 1;
constexpr size_t kGridArrangement = 3;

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
  if (!hwnd || DroppedDown()) return FALSE;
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
  ::ShowWindow(grid, SW_SHOWNA);
  ::SetCapture(grid);
  return TRUE;
}

void CBxDropDownPicker::CloseUp(int index) {
  if (!DroppedDown()) return;
  HWND grid = window_->GetSafeHwnd();
  ::ShowWindow(grid, SW_HIDE);
  HWND captured = ::GetCapture();
  if (captured == grid || captured == GetSafeHwnd()) ::ReleaseCapture();
  if (index != CurrentIndex()) SelectIndex(index);
}

RECT CBxDropDownPicker::GridCellRect(int index) const {
  const LONG columns = grid_[kGridColumns];
  const LONG rows = grid_[kGridRows];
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
    const int last = std::min<LONG>(ItemCount(), grid_[kGridColumns] * grid_[kGridRows]);
    for (int index = 0; index < last; ++index) {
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
  const LONG index = grid_[kGridArrangement] == 1 ? row * grid_[kGridColumns] + column
                                                  : column * grid_[kGridRows] + row;
  return index < ItemCount() ? static_cast<int>(index) : -1;
}

void CBxDropDownPicker::RepaintGrid() {
  if (DroppedDown()) ::InvalidateRect(window_->GetSafeHwnd(), nullptr, TRUE);
}

LRESULT CBxDropDownPicker::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN && ::IsWindowEnabled(GetSafeHwnd())) DropDown();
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

LONG BWDropDownColorSelect10::CurrentColor() const {
  return selected_ >= 0 ? ColorAt(selected_) : customColor_;
}

void BWDropDownColorSelect10::Select(int index) {
  if (index == selected_) return;
  selected_ = index;
  if (index >= 0) customColor_ = ColorAt(index);
  RepaintField();
  StockPart().FireEvent(1, PTS_I4, static_cast<LONG>(selected_ + 1));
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
  CloseUp(IndexAtOpen());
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
  selected_ = index;
  RepaintField();
  StockPart().FireEvent(1, PTS_I4, static_cast<LONG>(index + 1));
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
  CloseUp(IndexAtOpen());
  if (current_ >= ItemCount()) current_ = ItemCount() - 1;
  BxRaiseControlEvent(EVENT_OBJECT_REORDER, DropDownWindow(), CHILDID_SELF);
  RepaintField();
}

void BWDropDownHatchingPatternSelect10::SelectIndex(int index) {
  current_ = index;
  RepaintField();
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
