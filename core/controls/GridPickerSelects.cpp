// The three swatch grid selects on the shared grid: what each stores,
// numbers, fires and draws.
#include <algorithm>

#include "../commondialogs/SharedAttributeSettings.h"
#include "ControlHelpers.h"
#include "GradationFill.h"
#include "GridPickers.h"
#include "bwgci/GciDraw.h"
#include "win/Gdi.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/WinEvents.h"

namespace {

constexpr DWORD kColorSelectVersion = 0x10000;
constexpr DWORD kGradationSelectVersion = 0x10000;
constexpr DWORD kHatchingSelectVersion = 0x10001;

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kLightGrey = 0xC0C0C0;
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kBlack = 0;

// The rectangle's edge (right and bottom inside it) in a colour.
void Outline(HGCI context, const RECT& rect, COLORREF colour) {
  const COLORREF line = GciSetLineColor(context, colour);
  const int fill = GciSetFillMode(context, GCI_FILL_OFF);
  GciRectangle(context, rect.left, rect.top, rect.right, rect.bottom);
  GciSetFillMode(context, fill);
  GciSetLineColor(context, line);
}

void Fill(HGCI context, const RECT& rect, COLORREF colour) {
  GciFillRectangle(context, rect.left, rect.top, rect.right, rect.bottom, colour, nullptr);
}

RECT Inset(const RECT& rect, LONG by) {
  return RECT{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

// The none cell's grey cross.
void Cross(HGCI context, const RECT& r) {
  const COLORREF line = GciSetLineColor(context, kGrey);
  GciLine(context, r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
  GciLine(context, r.left + 2, r.bottom - 3, r.right - 2, r.top + 1);
  GciSetLineColor(context, line);
}

// The current cell of the gradation and hatching grids: the rectangle
// (left + 2, top + 2, right - 1, bottom - 1) in the highlight colour, 2
// pixels wide.
void HighlightFrame(HGCI context, const RECT& cell) {
  constexpr int kFrameWidth = 2;
  const GciPenDescription pen{GCI_PEN_SOLID, ::GetSysColor(COLOR_HIGHLIGHT), kFrameWidth};
  HGCIOBJ frame = nullptr;
  if (!GciCreatePen(context, &pen, &frame)) return;
  HGCIOBJ before = GciSelectObject(context, frame);
  const int fill = GciSetFillMode(context, GCI_FILL_OFF);
  const COLORREF line = GciSetLineColor(context, ::GetSysColor(COLOR_HIGHLIGHT));
  GciRectangle(context, cell.left + 2, cell.top + 2, cell.right - 1, cell.bottom - 1);
  GciSetLineColor(context, line);
  GciSetFillMode(context, fill);
  GciSelectObject(context, before);
  GciReleaseObject(frame);
}

// The frame of the gradation and hatching grids: dark shadow while
// focused, else button face, and button face 1 pixel inside.
void ButtonFaceBorder(HWND hwnd, HDC dc, const RECT& client) {
  const bool focused = hwnd && ::GetFocus() == hwnd;
  FrameRect(dc, &client, ::GetSysColorBrush(focused ? COLOR_3DDKSHADOW : COLOR_BTNFACE));
  const RECT inner = Inset(client, 1);
  FrameRect(dc, &inner, ::GetSysColorBrush(COLOR_BTNFACE));
}

CBxSharedGciContext& ColorSelectContext() {
  static CBxSharedGciContext shared;
  return shared;
}
CBxSharedGciContext& GradationSelectContext() {
  static CBxSharedGciContext shared;
  return shared;
}
CBxSharedGciContext& HatchingSelectContext() {
  static CBxSharedGciContext shared;
  return shared;
}

}  // namespace

// ---- the colour grid ----

BWColorSelect10::BWColorSelect10() : CBxNumberedCtrl(8, 8), palette_(core::CurrentColorPalette()) {
  ColorSelectContext().Enter();
  if (palette_.ColorCount() > 0) current_ = 0;
}

BWColorSelect10::~BWColorSelect10() { ColorSelectContext().Leave(); }

CBxSharedGciContext& BWColorSelect10::SharedContext() { return ColorSelectContext(); }

std::span<const BWColorSelect10::Entry> BWColorSelect10::Numbers() {
  using C = BWColorSelect10;
  static const Entry numbers[] = {
      {1, &C::GetPalette, &C::PutPalette},
      {2, &C::GetLines, &C::PutLines},
      {3, &C::GetColumns, &C::PutColumns},
      {4, &C::GetCurrentNumber, &C::PutCurrentNumber},
      {5, &C::GetVisibleScrollBar, &C::PutVisibleScrollBar},
      {6, &C::GetScrollDirection, &C::PutScrollDirection},
      {7, &C::GetNoneCell, &C::PutNoneCell},
      {DISPID_REFRESH, nullptr, nullptr, &C::CallRefresh},
      {8, nullptr, nullptr, &C::CallSelectColor},
      {9, nullptr, nullptr, &C::CallSelectedColor},
      {10, nullptr, nullptr, &C::CallHitTest},
  };
  return numbers;
}

int BWColorSelect10::ItemCount() const { return static_cast<int>(palette_.ColorCount()) + Extra(); }

LONG BWColorSelect10::ColorAt(int index) const {
  const int colour = index - Extra();
  if (colour < 0 || colour >= static_cast<int>(palette_.ColorCount())) return -1;
  return static_cast<LONG>(palette_.Colors()[static_cast<size_t>(colour)]);
}

std::u16string BWColorSelect10::ItemName(int index) const {
  return BxColourCellName(ColorAt(index));
}

void BWColorSelect10::DrawFocusFrame(HDC dc, const RECT& rect) {
  HWND hwnd = GetSafeHwnd();
  const bool focused = hwnd && ::GetFocus() == hwnd;
  FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(focused ? BLACK_BRUSH : WHITE_BRUSH)));
  const RECT inner = Inset(rect, 1);
  FrameRect(dc, &inner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

HBRUSH BWColorSelect10::Background() const {
  return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

void BWColorSelect10::DrawCell(HGCI context, HDC, int index, const RECT& r) {
  const bool none = (flags_ & kNoneCell) && index == 0;
  const auto colour = static_cast<COLORREF>(ColorAt(index));
  const bool white = !none && colour == kWhite;
  const RECT inside = Inset(r, 1);
  if (index == current_) {
    Fill(context, inside, none ? kWhite : colour);
    Outline(context, inside, none || white ? kLightGrey : kWhite);
    if (none) Cross(context, r);
    Outline(context, r, kBlack);
  } else if (none || white) {
    Outline(context, r, kWhite);
    Fill(context, inside, kWhite);
    Outline(context, inside, none ? kGrey : kLightGrey);
    if (none) Cross(context, r);
  } else {
    Fill(context, r, colour);
    Outline(context, r, kWhite);
  }
}

void BWColorSelect10::FireSelectionEvents(LONG oldValue) {
  if (!NoneCurrent()) {
    CBxGridPicker::FireSelectionEvents(oldValue);
    return;
  }
  StockPart().FireEvent(2, PTS_NONE);
  BxRaiseControlEvent(EVENT_OBJECT_SELECTION, GetSafeHwnd(), 1);
  BxRaiseControlEvent(EVENT_OBJECT_FOCUS, GetSafeHwnd(), 1);
}

void BWColorSelect10::FireDecided(int index) {
  const bool none = (flags_ & kNoneCell) && index == 0;
  StockPart().FireEvent(3, PTS_I4 PTS_BOOL, none ? 0L : ColorAt(index), none ? TRUE : FALSE);
}

HRESULT BWColorSelect10::GetPalette(VARIANT* value) {
  *value = BxObjectVariant(&palette_);
  return S_OK;
}

HRESULT BWColorSelect10::PutPalette(const VARIANT& value) {
  const auto* palette = BxVariantObject<core::CBxColorPalette>(value);
  if (!palette) return S_OK;
  const LONG old = SelectionValue();
  if (palette != &palette_) palette_ = *palette;
  first_ = 0;
  current_ = ItemCount() == 0 ? -1 : 0;
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return S_OK;
  BxRaiseControlEvent(EVENT_OBJECT_REORDER, hwnd, CHILDID_SELF);
  Relayout(true);
  FireSelectionEvents(old);
  return S_OK;
}

HRESULT BWColorSelect10::GetNoneCell(VARIANT* value) {
  *value = BxBoolVariant(Extra() != 0);
  return S_OK;
}

HRESULT BWColorSelect10::PutNoneCell(const VARIANT& value) {
  const bool on = BxVariantLong(value) != 0;
  if (on == (Extra() != 0)) return S_OK;
  const LONG old = SelectionValue();
  // The same colour stays current: its index moves with the none cell.
  if (on) {
    flags_ |= kNoneCell;
    if (current_ >= 0) ++current_;
  } else {
    flags_ &= ~kNoneCell;
    if (current_ > 0) --current_;
    if (ItemCount() == 0) current_ = -1;
  }
  if (!GetSafeHwnd()) return S_OK;
  Relayout(true);
  FireSelectionEvents(old);
  return S_OK;
}

HRESULT BWColorSelect10::CallRefresh(const std::vector<VARIANT>&, VARIANT*) {
  RefreshCells();
  FireSelectionEvents(0);
  return S_OK;
}

HRESULT BWColorSelect10::CallSelectColor(const std::vector<VARIANT>& args, VARIANT* result) {
  const LONG colour = BxArgLong(args, 0, -1);
  if (colour == SelectionValue()) {
    *result = BxLongVariant(TRUE);
    return S_OK;
  }
  if (palette_.ColorCount() == 0) {
    *result = BxLongVariant(FALSE);
    return S_OK;
  }
  const auto& colours = palette_.Colors();
  const auto found = std::find(colours.begin(), colours.end(), static_cast<COLORREF>(colour));
  if (found == colours.end()) {
    ChangeSelection(0);
    *result = BxLongVariant(FALSE);
    return S_OK;
  }
  ChangeSelection(static_cast<LONG>(found - colours.begin()) + Extra() + 1);
  *result = BxLongVariant(TRUE);
  return S_OK;
}

HRESULT BWColorSelect10::CallSelectedColor(const std::vector<VARIANT>&, VARIANT* result) {
  *result = BxLongVariant(SelectionValue());
  return S_OK;
}

HRESULT BWColorSelect10::CallHitTest(const std::vector<VARIANT>& args, VARIANT* result) {
  *result = BxLongVariant(CellAtArgs(args));
  return S_OK;
}

void BWColorSelect10::DoPropExchange(CPropExchange* px) {
  Persisted values{};
  if (!LoadGridValues(px, kColorSelectVersion, false, values)) return;
  BOOL none = FALSE;
  PX_Bool(px, u"Unchangeable", none, FALSE);
  PutScrollDirection(BxLongVariant(values.direction));
  PutVisibleScrollBar(BxLongVariant(values.scrollBar));
  PutNoneCell(BxLongVariant(none));
}

// ---- the gradation grid ----

BWGradationSelect10::BWGradationSelect10() : CBxNumberedCtrl(4, 3) {
  GradationSelectContext().Enter();
  // The stored table, given the default gradations when empty and brought
  // up to version 2.
  core::LoadGradationTable(&list_);
  if (ItemCount() > 0) current_ = 0;
}

BWGradationSelect10::~BWGradationSelect10() { GradationSelectContext().Leave(); }

CBxSharedGciContext& BWGradationSelect10::SharedContext() { return GradationSelectContext(); }

std::span<const BWGradationSelect10::Entry> BWGradationSelect10::Numbers() {
  using C = BWGradationSelect10;
  static const Entry numbers[] = {
      {1, &C::GetLines, &C::PutLines},
      {2, &C::GetColumns, &C::PutColumns},
      {3, &C::GetCurrentNumber, &C::PutCurrentNumber},
      {4, &C::GetStartColor, &C::PutStartColor},
      {5, &C::GetEndColor, &C::PutEndColor},
      {6, &C::GetList, &C::PutList},
      {7, &C::GetColors, &C::PutColors},
      {8, &C::GetVisibleScrollBar, &C::PutVisibleScrollBar},
      {9, &C::GetScrollDirection, &C::PutScrollDirection},
      {DISPID_REFRESH, nullptr, nullptr, &C::CallRefresh},
      {10, nullptr, nullptr, &C::CallHitTest},
  };
  return numbers;
}

int BWGradationSelect10::CurrentKind() const { return list_.KindAt(current_); }

bool BWGradationSelect10::SetCurrentKind(int kind) {
  if (!list_.SetKindAt(current_, kind)) return false;
  if (HWND hwnd = GetSafeHwnd()) {
    const RECT cell = CellRect(current_);
    ::InvalidateRect(hwnd, &cell, TRUE);
  }
  return true;
}

std::u16string BWGradationSelect10::ItemName(int index) const {
  return BxGradationCellName(index + 1);
}

void BWGradationSelect10::FireDecided(int) {
  StockPart().FireEvent(2, PTS_I4, static_cast<LONG>(current_ + 1));
}

void BWGradationSelect10::DrawBorder(HDC dc, const RECT& client) {
  ButtonFaceBorder(GetSafeHwnd(), dc, client);
}

void BWGradationSelect10::DrawCell(HGCI context, HDC, int index, const RECT& cell) {
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  if (index < 0 || index >= ItemCount()) {
    Fill(context, cell, face);
    Outline(context, cell, face);
    return;
  }
  Outline(context, cell, face);
  const core::Gradation& entry = list_.Entry(static_cast<size_t>(index));
  const CxbwGradation shape(entry.type, entry.centerX, entry.centerY, entry.slantAngle);
  const bool current = index == current_;
  const RECT inside = Inset(cell, 1);
  if (!IsRectEmpty(&inside)) {
    BxPaintGradation(
        context, inside,
        BxGradationDescription(shape, current ? BxTableStops(colors_) : BxShapeStops()), false);
  }
  if (current) HighlightFrame(context, cell);
}

HRESULT BWGradationSelect10::GetStartColor(VARIANT* value) {
  *value = BxLongVariant(static_cast<LONG>(colors_.SecondColor()));
  return S_OK;
}

HRESULT BWGradationSelect10::PutStartColor(const VARIANT& value) {
  const auto colour = static_cast<COLORREF>(BxVariantLong(value));
  if (colour == colors_.SecondColor()) return S_OK;
  colors_.SetSecondColor(colour);
  InvalidateCell(current_);
  return S_OK;
}

HRESULT BWGradationSelect10::GetEndColor(VARIANT* value) {
  *value = BxLongVariant(static_cast<LONG>(colors_.FirstColor()));
  return S_OK;
}

HRESULT BWGradationSelect10::PutEndColor(const VARIANT& value) {
  const auto colour = static_cast<COLORREF>(BxVariantLong(value));
  if (colour == colors_.FirstColor()) return S_OK;
  colors_.SetFirstColor(colour);
  InvalidateCell(current_);
  return S_OK;
}

HRESULT BWGradationSelect10::GetList(VARIANT* value) {
  *value = BxObjectVariant(&list_);
  return S_OK;
}

HRESULT BWGradationSelect10::PutList(const VARIANT& value) {
  const auto* list = BxVariantObject<core::CxbwGradationTable>(value);
  if (!list) return S_OK;
  if (list != &list_) list_ = *list;
  first_ = 0;
  const int old = current_;
  current_ = ItemCount() > 0 ? 0 : -1;
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return S_OK;
  // Raised whether or not the current cell moved: the cells are new.
  BxRaiseControlEvent(EVENT_OBJECT_REORDER, hwnd, CHILDID_SELF);
  Relayout(true);
  if (current_ != old) FireSelectionEvents(old + 1);
  return S_OK;
}

HRESULT BWGradationSelect10::GetColors(VARIANT* value) {
  *value = BxObjectVariant(&colors_);
  return S_OK;
}

HRESULT BWGradationSelect10::PutColors(const VARIANT& value) {
  const auto* table = BxVariantObject<CBxTransitionColorTable>(value);
  if (!table) return S_OK;
  if (table != &colors_) colors_.CopyFrom(*table);
  if (HWND hwnd = GetSafeHwnd()) {
    const RECT area = CellArea();
    ::InvalidateRect(hwnd, &area, FALSE);
  }
  return S_OK;
}

HRESULT BWGradationSelect10::CallRefresh(const std::vector<VARIANT>&, VARIANT*) {
  const int old = RefreshCells();
  if (current_ != old) FireSelectionEvents(old + 1);
  return S_OK;
}

HRESULT BWGradationSelect10::CallHitTest(const std::vector<VARIANT>& args, VARIANT* result) {
  *result = BxLongVariant(CellAtArgs(args));
  return S_OK;
}

void BWGradationSelect10::DoPropExchange(CPropExchange* px) {
  Persisted values{};
  if (!LoadGridValues(px, kGradationSelectVersion, false, values)) return;
  PutScrollDirection(BxLongVariant(values.direction));
  PutVisibleScrollBar(BxLongVariant(values.scrollBar));
}

// ---- the hatching-pattern grid ----

BWHatchingPatternSelect10::BWHatchingPatternSelect10() : CBxNumberedCtrl(4, 4) {
  HatchingSelectContext().Enter();
  StockPart().SetForeColor(kBlack);
  StockPart().SetBackColor(kWhite);
  current_ = 0;
}

BWHatchingPatternSelect10::~BWHatchingPatternSelect10() { HatchingSelectContext().Leave(); }

CBxSharedGciContext& BWHatchingPatternSelect10::SharedContext() { return HatchingSelectContext(); }

std::span<const BWHatchingPatternSelect10::Entry> BWHatchingPatternSelect10::Numbers() {
  using C = BWHatchingPatternSelect10;
  static const Entry numbers[] = {
      {1, &C::GetLines, &C::PutLines},
      {2, &C::GetColumns, &C::PutColumns},
      {4, &C::GetPatterns, &C::PutPatterns},
      {5, &C::GetView, &C::PutView},
      {6, &C::GetCount},
      {7, &C::GetPatternId, &C::PutPatternId},
      {8, &C::GetVisibleScrollBar, &C::PutVisibleScrollBar},
      {9, &C::GetScrollDirection, &C::PutScrollDirection},
      {DISPID_FORECOLOR, &C::GetForeColor, &C::PutForeColor},
      {DISPID_BACKCOLOR, &C::GetBackColor, &C::PutBackColor},
      {DISPID_REFRESH, nullptr, nullptr, &C::CallRefresh},
      {10, nullptr, nullptr, &C::CallHitTest},
  };
  return numbers;
}

int BWHatchingPatternSelect10::ItemCount() const {
  const int user = static_cast<int>(patterns_.Count());
  switch (view_) {
    case 1:
      return user;
    case 2:
      return kBuiltInPatterns + user;
    default:
      return kBuiltInPatterns;
  }
}

LONG BWHatchingPatternSelect10::ValueOf(int index) const {
  if (index < 0) return 0;
  return index + (view_ == 1 ? kBuiltInPatterns + 1 : 1);
}

std::u16string BWHatchingPatternSelect10::ItemName(int index) const {
  return BxHatchPatternCellName(ValueOf(index));
}

void BWHatchingPatternSelect10::FireDecided(int) {
  StockPart().FireEvent(2, PTS_I4, ValueOf(current_));
}

void BWHatchingPatternSelect10::DrawBorder(HDC dc, const RECT& client) {
  ButtonFaceBorder(GetSafeHwnd(), dc, client);
}

void BWHatchingPatternSelect10::DrawCell(HGCI context, HDC, int index, const RECT& cell) {
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  const bool current = index == current_;
  const RECT inside = Inset(cell, 1);
  if (!IsRectEmpty(&inside)) {
    BxPaintHatchSwatch(context, patterns_, ValueOf(index), inside,
                       current ? StockPart().ForeColor() : kBlack,
                       current ? StockPart().BackColor() : kWhite);
  }
  Outline(context, cell, face);
  if (current) HighlightFrame(context, cell);
}

void BWHatchingPatternSelect10::RepaintCurrent() {
  InvalidateCell(current_);
  if (HWND hwnd = GetSafeHwnd()) ::UpdateWindow(hwnd);
}

HRESULT BWHatchingPatternSelect10::GetPatterns(VARIANT* value) {
  *value = BxObjectVariant(&patterns_);
  return S_OK;
}

HRESULT BWHatchingPatternSelect10::PutPatterns(const VARIANT& value) {
  const auto* store = BxVariantObject<core::HatchPatternStore>(value);
  if (!store) return S_OK;
  const LONG old = SelectionValue();
  if (store != &patterns_) {
    patterns_.Clear();
    for (size_t i = 0; i < store->Count(); ++i) patterns_.NewEntry() = store->Entry(i);
  }
  if (ItemCount() == 0) {
    current_ = -1;
    first_ = 0;
  } else if (current_ >= ItemCount()) {
    current_ = 0;
    first_ = 0;
  }
  HWND hwnd = GetSafeHwnd();
  // Only the views that show user patterns have new cells.
  if (hwnd && view_ != 0) BxRaiseControlEvent(EVENT_OBJECT_REORDER, hwnd, CHILDID_SELF);
  Relayout(true);
  if (old > kBuiltInPatterns) FireSelectionEvents(old);
  return S_OK;
}

HRESULT BWHatchingPatternSelect10::GetView(VARIANT* value) {
  *value = BxLongVariant(view_);
  return S_OK;
}

void BWHatchingPatternSelect10::SetView(LONG view) {
  if (view < 0 || view > 2 || view == view_) return;
  const LONG oldValue = SelectionValue();
  view_ = view;
  RefreshAndReport(oldValue);
}

HRESULT BWHatchingPatternSelect10::PutView(const VARIANT& value) {
  SetView(BxVariantLong(value));
  return S_OK;
}

HRESULT BWHatchingPatternSelect10::GetCount(VARIANT* value) {
  *value = BxLongVariant(ItemCount());
  return S_OK;
}

HRESULT BWHatchingPatternSelect10::GetPatternId(VARIANT* value) {
  *value = BxLongVariant(ValueOf(current_));
  return S_OK;
}

HRESULT BWHatchingPatternSelect10::PutPatternId(const VARIANT& value) {
  const int64_t id = BxVariantLong(value);
  const int64_t index = id - (view_ == 1 ? kBuiltInPatterns + 1 : 1);
  if (index < -1 || index >= ItemCount()) return S_OK;
  ChangeSelection(static_cast<LONG>(index + 1));
  return S_OK;
}

HRESULT BWHatchingPatternSelect10::GetForeColor(VARIANT* value) {
  *value = BxLongVariant(static_cast<LONG>(StockPart().ForeColor()));
  return S_OK;
}

HRESULT BWHatchingPatternSelect10::PutForeColor(const VARIANT& value) {
  const auto colour = static_cast<COLORREF>(BxVariantLong(value));
  if (colour == StockPart().ForeColor()) return S_OK;
  StockPart().SetForeColor(colour);
  RepaintCurrent();
  return S_OK;
}

HRESULT BWHatchingPatternSelect10::GetBackColor(VARIANT* value) {
  *value = BxLongVariant(static_cast<LONG>(StockPart().BackColor()));
  return S_OK;
}

HRESULT BWHatchingPatternSelect10::PutBackColor(const VARIANT& value) {
  const auto colour = static_cast<COLORREF>(BxVariantLong(value));
  if (colour == StockPart().BackColor()) return S_OK;
  StockPart().SetBackColor(colour);
  RepaintCurrent();
  return S_OK;
}

void BWHatchingPatternSelect10::RefreshAndReport(LONG oldValue) {
  const int old = RefreshCells();
  if (current_ != old) FireSelectionEvents(oldValue);
}

HRESULT BWHatchingPatternSelect10::CallRefresh(const std::vector<VARIANT>&, VARIANT*) {
  RefreshAndReport(SelectionValue());
  return S_OK;
}

HRESULT BWHatchingPatternSelect10::CallHitTest(const std::vector<VARIANT>& args, VARIANT* result) {
  *result = BxLongVariant(ValueOf(CellAtArgs(args) - 1));
  return S_OK;
}

void BWHatchingPatternSelect10::DoPropExchange(CPropExchange* px) {
  Persisted values{};
  if (!LoadGridValues(px, kHatchingSelectVersion, true, values)) return;
  SetView(values.view);
  PutScrollDirection(BxLongVariant(values.direction));
  PutVisibleScrollBar(BxLongVariant(values.scrollBar));
}
