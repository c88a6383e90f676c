#include "GridPickers.h"

#include <algorithm>
#include <string>

#include "ControlHelpers.h"
#include "GradationFill.h"
#include "bwgci/GciDraw.h"
#include "com/Bstr.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Paint.h"
#include "win/WinEvents.h"

// ---- the grid ----

// The grids are made without an input method and repaint wholly when
// their size changes.
BEGIN_MESSAGE_MAP(CBxGridPicker, CBxBuiltInCtrl)
ON_MESSAGE(WM_CREATE, OnCreateWithoutInput)
ON_MESSAGE(WM_SIZE, OnSizeInvalidate)
END_MESSAGE_MAP()

CBxGridPicker::CBxGridPicker() = default;

RECT CBxGridPicker::ItemPlace(int index) const {
  RECT place{};
  if (index < 0 || index >= ItemCount() || columns_ <= 0 || rows_ <= 0) return place;
  const RECT area = GridArea();
  const LONG width = (area.right - area.left) / columns_;
  const LONG height = (area.bottom - area.top) / rows_;
  if (ColumnWise()) {
    place.left = area.left + width * (index / rows_ - first_ / rows_);
    place.top = area.top + height * (index % rows_);
  } else {
    place.left = area.left + width * (index % columns_);
    place.top = area.top + height * (index / columns_ - first_ / columns_);
  }
  place.right = place.left + width;
  place.bottom = place.top + height;
  return place;
}

void CBxGridPicker::SelectItem(int index) {
  if (index < 0 || index >= ItemCount() || index == selected_) return;
  const int old = selected_;
  selected_ = index;
  const RECT shown = CellRect(index);
  if (IsRectEmpty(&shown)) {
    ScrollIntoView(index);
    if (GetSafeHwnd()) Invalidate(FALSE);
  } else {
    InvalidateCell(old);
    InvalidateCell(index);
  }
  ReportSelectionChange(old);
}

void CBxGridPicker::Decide(int index) {
  HWND hwnd = GetSafeHwnd();
  FireDecided(index);
  if (!hwnd || !::IsWindow(hwnd)) return;
  if (HWND parent = ::GetParent(hwnd)) {
    const int id = ::GetDlgCtrlID(hwnd);
    ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, LBN_DBLCLK), reinterpret_cast<LPARAM>(hwnd));
  }
}

RECT CBxGridPicker::GridArea() const {
  RECT area{};
  if (HWND hwnd = GetSafeHwnd()) ::GetClientRect(hwnd, &area);
  InflateRect(&area, -2, -2);
  return area;
}

RECT CBxGridPicker::CellRect(int index) const {
  RECT cell{};
  if (index < first_ || index >= first_ + PageSize() || index >= ItemCount()) return cell;
  const int relative = index - first_;
  const bool columnWise = (flags_ & kColumnWise) != 0;
  const int column = columnWise ? relative / rows_ : relative % columns_;
  const int row = columnWise ? relative % rows_ : relative / columns_;
  const RECT area = GridArea();
  const LONG width = (area.right - area.left) / columns_;
  const LONG height = (area.bottom - area.top) / rows_;
  cell.left = area.left + column * width;
  cell.top = area.top + row * height;
  cell.right = cell.left + width;
  cell.bottom = cell.top + height;
  return cell;
}

int CBxGridPicker::IndexAt(POINT point) const {
  const RECT area = GridArea();
  const LONG width = (area.right - area.left) / columns_;
  const LONG height = (area.bottom - area.top) / rows_;
  if (width <= 0 || height <= 0 || point.x < area.left || point.y < area.top) return -1;
  const LONG column = (point.x - area.left) / width;
  const LONG row = (point.y - area.top) / height;
  if (column >= columns_ || row >= rows_) return -1;
  const bool columnWise = (flags_ & kColumnWise) != 0;
  const int index = first_ + (columnWise ? column * rows_ + row : row * columns_ + column);
  return index < ItemCount() ? index : -1;
}

int CBxGridPicker::IndexAtArgs(const std::vector<VARIANT>& args) const {
  POINT point{BxArgLong(args, 0), BxArgLong(args, 1)};
  HWND hwnd = GetSafeHwnd();
  if (BxArgLong(args, 2) != 0) {
    if (!hwnd) return 0;
    ::ScreenToClient(hwnd, &point);
  }
  return IndexAt(point) + 1;
}

void CBxGridPicker::ScrollIntoView(int index) {
  const int line = LineLength();
  const int lineStart = index / line * line;
  if (index < first_) {
    first_ = lineStart;
  } else if (index >= first_ + PageSize()) {
    first_ = std::max(0, lineStart - (PageSize() - line));
  }
}

void CBxGridPicker::BringFirstIntoRange() {
  const int line = LineLength();
  const int lines = (ItemCount() + line - 1) / line;
  const int lastPage = std::max(0, lines * line - PageSize());
  first_ = std::max(0, std::min(first_ / line * line, lastPage));
}

void CBxGridPicker::Relayout(bool reorder) {
  const int old = selected_;
  selected_ = std::min(selected_, ItemCount() - 1);
  if (selected_ >= 0) ScrollIntoView(selected_);
  BringFirstIntoRange();
  if (HWND hwnd = GetSafeHwnd()) {
    if (reorder) BxRaiseControlEvent(EVENT_OBJECT_REORDER, hwnd, CHILDID_SELF);
    const RECT area = GridArea();
    ::InvalidateRect(hwnd, &area, FALSE);
  }
  if (selected_ != old) ReportSelectionChange(old);
}

void CBxGridPicker::ReportSelectionChange(int oldIndex) {
  StockPart().FireEvent(1, PTS_I4 PTS_I4, static_cast<LONG>(oldIndex + 1),
                        static_cast<LONG>(selected_ + 1));
  if (selected_ < 0) return;
  BxRaiseControlEvent(EVENT_OBJECT_SELECTION, GetSafeHwnd(), selected_ + 1);
  BxRaiseControlEvent(EVENT_OBJECT_FOCUS, GetSafeHwnd(), selected_ + 1);
}

void CBxGridPicker::InvalidateCell(int index) {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd || index < 0) return;
  const RECT cell = CellRect(index);
  if (!IsRectEmpty(&cell)) ::InvalidateRect(hwnd, &cell, FALSE);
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

HRESULT CBxGridPicker::GetRows(VARIANT* value) {
  *value = BxLongVariant(rows_);
  return S_OK;
}

HRESULT CBxGridPicker::PutRows(const VARIANT& value) {
  const LONG rows = BxVariantLong(value);
  if (rows < 1 || rows == rows_) return S_OK;
  rows_ = rows;
  Relayout(true);
  return S_OK;
}

HRESULT CBxGridPicker::GetDisplayOption(VARIANT* value) {
  *value = BxBoolVariant((flags_ & kDisplayOption) != 0);
  return S_OK;
}

HRESULT CBxGridPicker::PutDisplayOption(const VARIANT& value) {
  const DWORD flags =
      BxVariantLong(value) != 0 ? (flags_ | kDisplayOption) : (flags_ & ~kDisplayOption);
  if (flags == flags_) return S_OK;
  flags_ = flags;
  if (GetSafeHwnd()) Invalidate(FALSE);
  return S_OK;
}

HRESULT CBxGridPicker::GetArrangement(VARIANT* value) {
  *value = BxLongVariant((flags_ & kColumnWise) ? 2 : 1);
  return S_OK;
}

HRESULT CBxGridPicker::PutArrangement(const VARIANT& value) {
  const DWORD flags = BxVariantLong(value) == 1 ? (flags_ & ~kColumnWise) : (flags_ | kColumnWise);
  if (flags == flags_) return S_OK;
  flags_ = flags;
  Relayout(true);
  return S_OK;
}

HRESULT CBxGridPicker::CallRelayout(const std::vector<VARIANT>&, VARIANT*) {
  Relayout(true);
  return S_OK;
}

// ---- the colour grid ----

std::span<const BWColorSelect10::Entry> BWColorSelect10::Numbers() {
  using C = BWColorSelect10;
  static const Entry numbers[] = {
      {1, nullptr, &C::PutList},
      {2, nullptr, &C::PutColumns},
      {3, nullptr, &C::PutRows},
      {4, nullptr, &C::PutSelected},
      {5, nullptr, &C::PutDisplayOption},
      {6, nullptr, &C::PutArrangement},
      {7, nullptr, &C::PutExtraItem},
      {DISPID_REFRESH, nullptr, nullptr, &C::CallRelayout},
      {8, nullptr, nullptr, &C::CallSelectColor},
      {9, nullptr, nullptr, &C::CallSelectedColor},
      {10, nullptr, nullptr, &C::CallItemAt},
  };
  return numbers;
}

int BWColorSelect10::ItemCount() const { return static_cast<int>(palette_.ColorCount()) + Extra(); }

LONG BWColorSelect10::ColorAt(int index) const {
  const int colour = index - Extra();
  if (colour < 0 || colour >= static_cast<int>(palette_.ColorCount())) return -1;
  return static_cast<LONG>(palette_.Colors()[static_cast<size_t>(colour)]);
}

void BWColorSelect10::DrawFocusFrame(HDC dc, const RECT& rect) {
  HWND hwnd = GetSafeHwnd();
  const bool focused = hwnd && GetFocus() == hwnd;
  FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(focused ? BLACK_BRUSH : WHITE_BRUSH)));
  RECT inner = rect;
  InflateRect(&inner, -1, -1);
  FrameRect(dc, &inner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

HRESULT BWColorSelect10::PutList(const VARIANT& value) {
  const auto* palette = BxVariantObject<core::CBxColorPalette>(value);
  if (!palette) return S_OK;
  palette_ = *palette;
  const int old = selected_;
  selected_ = ItemCount() == 0 ? -1 : 0;
  first_ = 0;
  Relayout(true);
  if (selected_ != old) ReportSelectionChange(old);
  return S_OK;
}

HRESULT BWColorSelect10::PutSelected(const VARIANT& value) {
  const LONG number = BxVariantLong(value);
  if (number < 0 || number > ItemCount() || number - 1 == selected_) return S_OK;
  const int old = selected_;
  selected_ = number - 1;
  HWND hwnd = GetSafeHwnd();
  if (hwnd && !::IsWindowEnabled(hwnd)) {
    Invalidate(FALSE);
  } else {
    InvalidateCell(old);
    InvalidateCell(selected_);
  }
  return S_OK;
}

HRESULT BWColorSelect10::PutExtraItem(const VARIANT& value) {
  const bool on = BxVariantLong(value) != 0;
  if (on == (Extra() != 0)) return S_OK;
  // The same colour stays selected: its index moves with the extra item.
  if (on) {
    flags_ |= kExtraItem;
    if (selected_ >= 0) ++selected_;
  } else {
    flags_ &= ~kExtraItem;
    if (selected_ >= 0) --selected_;
  }
  Relayout(true);
  return S_OK;
}

HRESULT BWColorSelect10::CallSelectColor(const std::vector<VARIANT>& args, VARIANT* result) {
  const LONG colour = BxArgLong(args, 0, -1);
  if (selected_ >= 0 && ColorAt(selected_) == colour) {
    *result = BxLongVariant(1);
    return S_OK;
  }
  int found = -1;
  for (int i = Extra(); i < ItemCount() && found < 0; ++i) {
    if (ColorAt(i) == colour) found = i;
  }
  const int old = selected_;
  selected_ = found;
  if (found >= 0) ScrollIntoView(found);
  if (GetSafeHwnd()) Invalidate(FALSE);
  if (selected_ != old) ReportSelectionChange(old);
  *result = BxLongVariant(found >= 0 ? 1 : 0);
  return S_OK;
}

HRESULT BWColorSelect10::CallSelectedColor(const std::vector<VARIANT>&, VARIANT* result) {
  *result = BxLongVariant(selected_ < 0 ? -1 : ColorAt(selected_));
  return S_OK;
}

HRESULT BWColorSelect10::CallItemAt(const std::vector<VARIANT>& args, VARIANT* result) {
  *result = BxLongVariant(IndexAtArgs(args));
  return S_OK;
}

// ---- the gradation grid ----

std::span<const BWGradationSelect10::Entry> BWGradationSelect10::Numbers() {
  using C = BWGradationSelect10;
  static const Entry numbers[] = {
      {1, &C::GetColumns, &C::PutColumns},
      {2, &C::GetRows, &C::PutRows},
      {3, &C::GetSelected, &C::PutSelected},
      {4, &C::GetSecondColor, &C::PutSecondColor},
      {5, &C::GetFirstColor, &C::PutFirstColor},
      {6, &C::GetList, &C::PutList},
      {7, &C::GetCurrent, &C::PutCurrent},
      {8, &C::GetDisplayOption, &C::PutDisplayOption},
      {9, &C::GetArrangement, &C::PutArrangement},
      {DISPID_REFRESH, nullptr, nullptr, &C::CallRelayout},
      {10, nullptr, nullptr, &C::CallItemAt},
  };
  return numbers;
}

LRESULT BWGradationSelect10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return CBxNumberedCtrl::WindowProc(message, wParam, lParam);
  PAINTSTRUCT paint{};
  if (HDC dc = ::BeginPaint(GetSafeHwnd(), &paint)) {
    Draw(dc);
    ::EndPaint(GetSafeHwnd(), &paint);
  }
  return 0;
}

void BWGradationSelect10::Draw(HDC dc) {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return;
  RECT client{};
  ::GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  HGCI context = GciCreateContext(nullptr);
  if (!context) return;
  if (GciAttachDC(context, dc)) {
    const int last = std::min(first_ + PageSize(), ItemCount());
    for (int index = first_; index < last; ++index) DrawCell(context, dc, index);
    GciDetachDC(context);
  }
  GciDestroyContext(context);
}

void BWGradationSelect10::DrawCell(HGCI context, HDC dc, int index) {
  const RECT cell = CellRect(index);
  if (IsRectEmpty(&cell)) return;
  FillRect(dc, &cell, GetSysColorBrush(COLOR_BTNFACE));
  const core::Gradation& entry = list_.Entry(static_cast<size_t>(index));
  const CxbwGradation shape(entry.type, entry.centerX, entry.centerY, entry.slantAngle);
  const bool selected = index == selected_;
  const RECT inside{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
  if (!IsRectEmpty(&inside)) {
    BxPaintGradation(
        context, inside,
        BxGradationDescription(shape, selected ? BxTableStops(current_) : BxShapeStops()), false);
  }
  if (!selected) return;
  constexpr int kFrameWidth = 2;
  const GciPenDescription pen{GCI_PEN_SOLID, GetSysColor(COLOR_HIGHLIGHT), kFrameWidth};
  HGCIOBJ frame = nullptr;
  if (!GciCreatePen(context, &pen, &frame)) return;
  HGCIOBJ before = GciSelectObject(context, frame);
  const int fillBefore = GciSetFillMode(context, GCI_FILL_OFF);
  GciRectangle(context, cell.left + 2, cell.top + 2, cell.right - 1, cell.bottom - 1);
  GciSetFillMode(context, fillBefore);
  GciSelectObject(context, before);
  GciReleaseObject(frame);
}

void BWGradationSelect10::Relayout(bool) {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return;
  BringFirstIntoRange();
  const RECT area = GridArea();
  ::InvalidateRect(hwnd, &area, FALSE);
}

HRESULT BWGradationSelect10::GetSelected(VARIANT* value) {
  *value = BxLongVariant(selected_ + 1);
  return S_OK;
}

HRESULT BWGradationSelect10::PutSelected(const VARIANT& value) {
  const LONG number = BxVariantLong(value);
  if (number < 0 || number > ItemCount() || number - 1 == selected_) return S_OK;
  const int old = selected_;
  selected_ = number - 1;
  HWND hwnd = GetSafeHwnd();
  if (hwnd && ::IsWindowVisible(hwnd)) {
    InvalidateCell(old);
    const RECT cell = CellRect(selected_);
    if (selected_ >= 0 && IsRectEmpty(&cell)) {
      ScrollIntoView(selected_);
      Relayout(false);
    } else {
      InvalidateCell(selected_);
    }
    ::UpdateWindow(hwnd);
  } else if (selected_ >= 0) {
    ScrollIntoView(selected_);
  }
  ReportSelectionChange(old);
  return S_OK;
}

HRESULT BWGradationSelect10::GetSecondColor(VARIANT* value) {
  *value = BxLongVariant(static_cast<LONG>(current_.SecondColor()));
  return S_OK;
}

HRESULT BWGradationSelect10::PutSecondColor(const VARIANT& value) {
  const auto colour = static_cast<COLORREF>(BxVariantLong(value));
  if (colour == current_.SecondColor()) return S_OK;
  current_.SetSecondColor(colour);
  InvalidateCell(selected_);
  return S_OK;
}

HRESULT BWGradationSelect10::GetFirstColor(VARIANT* value) {
  *value = BxLongVariant(static_cast<LONG>(current_.FirstColor()));
  return S_OK;
}

HRESULT BWGradationSelect10::PutFirstColor(const VARIANT& value) {
  const auto colour = static_cast<COLORREF>(BxVariantLong(value));
  if (colour == current_.FirstColor()) return S_OK;
  current_.SetFirstColor(colour);
  InvalidateCell(selected_);
  return S_OK;
}

HRESULT BWGradationSelect10::GetList(VARIANT* value) {
  *value = BxObjectVariant(&list_);
  return S_OK;
}

HRESULT BWGradationSelect10::PutList(const VARIANT& value) {
  const auto* list = BxVariantObject<core::CxbwGradationTable>(value);
  if (!list) return S_OK;
  list_ = *list;
  first_ = 0;
  const int old = selected_;
  selected_ = ItemCount() > 0 ? 0 : -1;
  HWND hwnd = GetSafeHwnd();
  // Raised whether or not the selection moved: the cells' order is new.
  BxRaiseControlEvent(EVENT_OBJECT_REORDER, hwnd, CHILDID_SELF);
  if (hwnd) {
    Relayout(false);
    if (selected_ != old) ReportSelectionChange(old);
  }
  return S_OK;
}

HRESULT BWGradationSelect10::GetCurrent(VARIANT* value) {
  *value = BxObjectVariant(&current_);
  return S_OK;
}

HRESULT BWGradationSelect10::PutCurrent(const VARIANT& value) {
  const auto* table = BxVariantObject<CBxTransitionColorTable>(value);
  if (!table) return S_OK;
  current_.CopyFrom(*table);
  if (HWND hwnd = GetSafeHwnd()) {
    const RECT area = GridArea();
    ::InvalidateRect(hwnd, &area, FALSE);
  }
  return S_OK;
}

HRESULT BWGradationSelect10::CallItemAt(const std::vector<VARIANT>& args, VARIANT* result) {
  *result = BxLongVariant(IndexAtArgs(args));
  return S_OK;
}

// ---- the hatching-pattern grid ----

std::span<const BWHatchingPatternSelect10::Entry> BWHatchingPatternSelect10::Numbers() {
  using C = BWHatchingPatternSelect10;
  static const Entry numbers[] = {
      {1, &C::GetColumns, &C::PutColumns},
      {2, &C::GetRows, &C::PutRows},
      {4, &C::GetPatterns, &C::PutPatterns},
      {5, &C::GetPatternKind, &C::PutPatternKind},
      {6, &C::GetCount},
      {7, &C::GetSelectedValue, &C::PutSelectedValue},
      {8, &C::GetDisplayOption, &C::PutDisplayOption},
      {9, &C::GetArrangement, &C::PutArrangement},
      {DISPID_FORECOLOR, &C::GetForeColor, &C::PutForeColor},
      {DISPID_BACKCOLOR, &C::GetBackColor, &C::PutBackColor},
      {DISPID_REFRESH, nullptr, nullptr, &C::CallRelayout},
      {10, nullptr, nullptr, &C::CallItemAt},
  };
  return numbers;
}

int BWHatchingPatternSelect10::ItemCount() const {
  const int user = static_cast<int>(patterns_.Count());
  switch (kind_) {
    case 1:
      return user;
    case 2:
      return kBuiltInPatterns + user;
    default:
      return kBuiltInPatterns;
  }
}

void BxPaintHatchSwatch(HGCI context, const core::HatchPatternStore& patterns, LONG number,
                        const RECT& rect, COLORREF fore, COLORREF back) {
  constexpr LONG kStockPatterns = 90;
  core::CxbwPatternBitmap bitmap(8);
  if (number >= 1 && number <= kStockPatterns) {
    bitmap.FromHatchStyle(static_cast<int>(number));
  } else {
    const auto user = static_cast<size_t>(number - kStockPatterns - 1);
    if (number <= kStockPatterns || user >= patterns.Count()) {
      GciFillRectangle(context, rect.left, rect.top, rect.right, rect.bottom,
                       ::GetSysColor(COLOR_BTNFACE), nullptr);
      return;
    }
    const core::CxbwHatchingPattern& pattern = patterns.Entry(user);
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

LRESULT BWHatchingPatternSelect10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return CBxNumberedCtrl::WindowProc(message, wParam, lParam);
  PAINTSTRUCT paint{};
  if (HDC dc = ::BeginPaint(GetSafeHwnd(), &paint)) {
    Draw(dc);
    ::EndPaint(GetSafeHwnd(), &paint);
  }
  return 0;
}

void BWHatchingPatternSelect10::Draw(HDC dc) {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return;
  RECT client{};
  ::GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  HGCI context = GciCreateContext(nullptr);
  if (!context) return;
  if (GciAttachDC(context, dc)) {
    const int last = std::min(first_ + PageSize(), ItemCount());
    for (int index = first_; index < last; ++index) {
      const RECT cell = CellRect(index);
      if (IsRectEmpty(&cell)) continue;
      const bool selected = index == selected_;
      const RECT inside{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
      if (!IsRectEmpty(&inside)) {
        BxPaintHatchSwatch(context, patterns_, ValueOf(index), inside,
                           selected ? StockPart().ForeColor() : RGB(0, 0, 0),
                           selected ? StockPart().BackColor() : RGB(255, 255, 255));
      }
      FrameRect(dc, &cell, GetSysColorBrush(COLOR_BTNFACE));
      if (!selected) continue;
      constexpr int kFrameWidth = 2;
      const GciPenDescription pen{GCI_PEN_SOLID, GetSysColor(COLOR_HIGHLIGHT), kFrameWidth};
      HGCIOBJ frame = nullptr;
      if (!GciCreatePen(context, &pen, &frame)) continue;
      HGCIOBJ before = GciSelectObject(context, frame);
      const int fillBefore = GciSetFillMode(context, GCI_FILL_OFF);
      GciRectangle(context, cell.left + 2, cell.top + 2, cell.right - 1, cell.bottom - 1);
      GciSetFillMode(context, fillBefore);
      GciSelectObject(context, before);
      GciReleaseObject(frame);
    }
    GciDetachDC(context);
  }
  GciDestroyContext(context);
}

LONG BWHatchingPatternSelect10::ValueOf(int index) const {
  if (index < 0) return 0;
  return index + (kind_ == 1 ? kBuiltInPatterns + 1 : 1);
}

HRESULT BWHatchingPatternSelect10::GetPatterns(VARIANT* value) {
  *value = BxObjectVariant(&patterns_);
  return S_OK;
}

HRESULT BWHatchingPatternSelect10::PutPatterns(const VARIANT& value) {
  const auto* store = BxVariantObject<core::HatchPatternStore>(value);
  if (!store) return S_OK;
  if (store != &patterns_) {
    patterns_.Clear();
    for (size_t i = 0; i < store->Count(); ++i) patterns_.NewEntry() = store->Entry(i);
  }
  const int old = selected_;
  if (ItemCount() == 0) {
    selected_ = -1;
  } else if (selected_ >= ItemCount()) {
    selected_ = 0;
  }
  // Only kinds showing the user's patterns change their cells.
  Relayout(kind_ != 0);
  if (selected_ != old) ReportSelectionChange(old);
  return S_OK;
}

HRESULT BWHatchingPatternSelect10::GetPatternKind(VARIANT* value) {
  *value = BxLongVariant(kind_);
  return S_OK;
}

HRESULT BWHatchingPatternSelect10::PutPatternKind(const VARIANT& value) {
  const LONG kind = BxVariantLong(value);
  if (kind < 0 || kind > 2 || kind == kind_) return S_OK;
  kind_ = kind;
  Relayout(true);
  return S_OK;
}

HRESULT BWHatchingPatternSelect10::GetCount(VARIANT* value) {
  *value = BxLongVariant(ItemCount());
  return S_OK;
}

HRESULT BWHatchingPatternSelect10::GetSelectedValue(VARIANT* value) {
  *value = BxLongVariant(ValueOf(selected_));
  return S_OK;
}

HRESULT BWHatchingPatternSelect10::PutSelectedValue(const VARIANT& value) {
  const LONG given = BxVariantLong(value);
  int index = -1;
  if (given != -1) {
    index = given - ValueOf(0);
    if (index < 0 || index >= ItemCount()) return S_OK;
  }
  if (index == selected_) return S_OK;
  const int old = selected_;
  selected_ = index;
  if (selected_ >= 0) ScrollIntoView(selected_);
  if (GetSafeHwnd()) Invalidate(FALSE);
  ReportSelectionChange(old);
  return S_OK;
}

HRESULT BWHatchingPatternSelect10::GetForeColor(VARIANT* value) {
  *value = BxLongVariant(static_cast<LONG>(StockPart().ForeColor()));
  return S_OK;
}

HRESULT BWHatchingPatternSelect10::PutForeColor(const VARIANT& value) {
  StockPart().SetForeColor(static_cast<COLORREF>(BxVariantLong(value)));
  InvalidateCell(selected_);
  return S_OK;
}

HRESULT BWHatchingPatternSelect10::GetBackColor(VARIANT* value) {
  *value = BxLongVariant(static_cast<LONG>(StockPart().BackColor()));
  return S_OK;
}

HRESULT BWHatchingPatternSelect10::PutBackColor(const VARIANT& value) {
  StockPart().SetBackColor(static_cast<COLORREF>(BxVariantLong(value)));
  InvalidateCell(selected_);
  return S_OK;
}

HRESULT BWHatchingPatternSelect10::CallItemAt(const std::vector<VARIANT>& args, VARIANT* result) {
  const int number = IndexAtArgs(args);
  *result = BxLongVariant(ValueOf(number - 1));
  return S_OK;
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
  if (colour < 0) return BxResourceText(kStringNone);
  std::u16string name = NumberedText(kStringRed, colour & 0xFF, true);
  name += u',';
  name += NumberedText(kStringGreen, (colour >> 8) & 0xFF, true);
  name += u',';
  name += NumberedText(kStringBlue, (colour >> 16) & 0xFF, true);
  return name;
}

void BWColorSelect10::FireDecided(int index) {
  const LONG colour = ColorAt(index);
  StockPart().FireEvent(3, PTS_I4 PTS_BOOL, colour < 0 ? 0L : colour, colour < 0 ? TRUE : FALSE);
}

std::u16string BxGradationCellName(LONG number) { return NumberedText(kStringGradation, number); }

std::u16string BxHatchPatternCellName(LONG number) {
  constexpr LONG kStockPatterns = BWHatchingPatternSelect10::kBuiltInPatterns;
  if (number <= kStockPatterns) return NumberedText(kStringStockPattern, number);
  return NumberedText(kStringUserPattern, number - kStockPatterns);
}

std::u16string BWColorSelect10::ItemName(int index) const {
  return BxColourCellName(ColorAt(index));
}

std::u16string BWGradationSelect10::ItemName(int index) const {
  return BxGradationCellName(index + 1);
}

void BWGradationSelect10::FireDecided(int) {
  StockPart().FireEvent(2, PTS_I4, static_cast<LONG>(selected_ + 1));
}

std::u16string BWHatchingPatternSelect10::ItemName(int index) const {
  return BxHatchPatternCellName(ValueOf(index));
}

void BWHatchingPatternSelect10::FireDecided(int) {
  StockPart().FireEvent(2, PTS_I4, ValueOf(selected_));
}

// ---- what accessibility clients see ----

namespace {

int GridItemOf(const VARIANT& child) { return IsSelfChildId(child) ? -1 : child.lVal - 1; }

}  // namespace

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
    const RECT shown = grid_.CellRect(item);
    if (visible && IsRectEmpty(&shown)) bits |= STATE_SYSTEM_INVISIBLE;
  }
  if (!visible) bits |= STATE_SYSTEM_INVISIBLE;
  if (!enabled) bits |= STATE_SYSTEM_UNAVAILABLE;
  *state = BxLongVariant(bits);
  return S_OK;
}

HRESULT CBxGridPickerAccessible::get_accFocus(VARIANT* focus) {
  if (!focus) return E_INVALIDARG;
  VariantInit(focus);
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

HRESULT CBxGridPickerAccessible::accSelect(LONG flags, VARIANT child) {
  if (!(flags & (SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION)) || flags < 0 || flags >= 32) {
    return E_INVALIDARG;
  }
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child) || !Enabled()) return S_FALSE;
  if ((flags & SELFLAG_TAKEFOCUS) && !Focused()) return S_FALSE;
  grid_.SelectItem(GridItemOf(child));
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
  const RECT place = grid_.ItemPlace(GridItemOf(child));
  POINT corner{place.left, place.top};
  ::ClientToScreen(hwnd, &corner);
  *left = corner.x;
  *top = corner.y;
  *width = place.right - place.left;
  *height = place.bottom - place.top;
  return S_OK;
}

HRESULT CBxGridPickerAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (!end || direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
  VariantInit(end);
  if (!IsValidChild(start)) return E_INVALIDARG;
  const LONG n = grid_.ItemCount();
  LONG to = 0;
  if (IsSelfChildId(start)) {
    if (direction == NAVDIR_FIRSTCHILD && n > 0) to = 1;
    if (direction == NAVDIR_LASTCHILD && n > 0) to = n;
  } else {
    const LONG e = start.lVal;
    // Along the lines: row-major with C columns, column-major with L rows.
    const LONG c = grid_.Columns(), l = grid_.Rows();
    const bool down = grid_.ColumnWise();
    switch (direction) {
      case NAVDIR_UP:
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
  *end = BxLongVariant(to);
  return S_OK;
}

HRESULT CBxGridPickerAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (!child) return E_INVALIDARG;
  VariantInit(child);
  HWND hwnd = grid_.GetSafeHwnd();
  if (!hwnd) return S_FALSE;
  RECT window{};
  ::GetWindowRect(hwnd, &window);
  if (x < window.left || x >= window.right || y < window.top || y >= window.bottom) return S_FALSE;
  POINT point{x, y};
  ::ScreenToClient(hwnd, &point);
  *child = BxLongVariant(grid_.IndexAt(point) + 1);
  return S_OK;
}

HRESULT CBxGridPickerAccessible::accDoDefaultAction(VARIANT child) {
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child) || !Enabled()) return S_FALSE;
  grid_.Decide(GridItemOf(child));
  return S_OK;
}
