/*
 * Lets the user pick a colour, a gradation or a hatching pattern from a drop-down grid, with three
 * classes that turn zero-based item indexes into their own data. Container calls arrive by number
 * through each class's static table, and the put methods then change the current item either
 * through SetCurSel or quietly, in which case they update state, fire events and repaint
 * themselves. The On... methods translate indexes into the numbers or colours that the events
 * carry. Painting needs a graphics context for gradations and patterns: OnPaintBegin has to supply
 * it before DrawBox or DrawItem, and OnPaintEnd gives it up. Lists are not replaced while the grid
 * is open.
 */
#include "DropDownSelects.h"

#include <algorithm>

#include "../commondialogs/SharedAttributeSettings.h"
#include "AccessibilityEvents.h"
#include "ControlHelpers.h"
#include "GradationFill.h"
#include "GridPickers.h"
#include "SharedGciContext.h"
#include "bwgci/GciDraw.h"
#include "com/Bstr.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Geometry.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/WinEvents.h"

// ---- the paint context ----

void CBxPickerPaintContext::Begin(HDC dc) {
  // Ending first means that a second Begin without an End between them does not leak the earlier
  // context.
  End();
  context_ = GciCreateContext(nullptr);
  // A context that cannot be attached is freed at once, so Context() is null and the gradation
  // picker leaves out its swatches instead of drawing nowhere.
  if (context_ && !GciAttachDC(context_, dc)) End();
}

// May be called repeatedly, as Begin and the destructor both do: the pointer is null after the
// first call. Detaching has to come before the context is destroyed.
void CBxPickerPaintContext::End() {
  if (!context_) return;
  GciDetachDC(context_);
  GciDestroyContext(context_);
  context_ = nullptr;
}

namespace {

// The frame of a hot swatch: 2 pixels in the highlight colour.
void FrameHot(HDC dc, const RECT& cell) {
  // A system colour brush belongs to the system and must not be deleted, unlike the brushes made
  // in Fill and Frame. FrameRect draws a border one pixel wide, so two nested frames give the two
  // pixels.
  HBRUSH highlight = GetSysColorBrush(COLOR_HIGHLIGHT);
  const RECT outer{cell.left, cell.top, cell.right, cell.bottom};
  const RECT inner{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
  FrameRect(dc, &outer, highlight);
  FrameRect(dc, &inner, highlight);
}

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void Frame(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FrameRect(dc, &rect, brush);
  DeleteObject(brush);
}

// The three bytes of each grey are equal, so the blue-green-red order of a COLORREF makes no
// difference here.
constexpr COLORREF kCellWhite = 0xFFFFFF;
constexpr COLORREF kCellLightGrey = 0xC0C0C0;
constexpr COLORREF kCellMidGrey = 0x808080;

// A colour cell: filled with the colour, outlined in white (black when
// hot); a white cell shows a light grey inner outline to stand out.
void DrawColourCell(HDC dc, COLORREF colour, const RECT& r, bool hot) {
  const RECT inside{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  // A hot cell gets its black frame on the outer ring and the white one a pixel further in. Only
  // the inside is filled, because the black frame covers the ring: for a cell from 0 to 10 the
  // fill spans 1 to 9.
  if (hot) {
    Fill(dc, inside, colour);
    Frame(dc, inside, colour == kCellWhite ? kCellLightGrey : kCellWhite);
    Frame(dc, r, 0);
    return;
  }
  Fill(dc, r, colour);
  Frame(dc, r, kCellWhite);
  if (colour == kCellWhite) Frame(dc, inside, kCellLightGrey);
}

// The special cell: white with a light grey inner outline and a mid grey
// cross.
void DrawSpecialCell(HDC dc, const RECT& r, bool hot) {
  Fill(dc, r, kCellWhite);
  const RECT inside{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  Frame(dc, inside, kCellLightGrey);
  HPEN pen = CreatePen(PS_SOLID, 1, kCellMidGrey);
  HGDIOBJ old = SelectObject(dc, pen);
  // LineTo leaves out its end point, hence the uneven offsets. In a cell from 0 to 12 the first
  // line runs from (2,2) to (9,9) and the second from (2,9) to (9,2), so both diagonals cover the
  // same square.
  MoveToEx(dc, r.left + 2, r.top + 2, nullptr);
  LineTo(dc, r.right - 2, r.bottom - 2);
  MoveToEx(dc, r.left + 2, r.bottom - 3, nullptr);
  LineTo(dc, r.right - 2, r.top + 1);
  // The pen must be selected out of the device context before it is deleted.
  SelectObject(dc, old);
  DeleteObject(pen);
  Frame(dc, r, hot ? 0 : kCellWhite);
}

// A null window counts as enabled, so drawing without a window uses the normal colours.
bool Disabled(HWND hwnd) { return hwnd && (::GetWindowLongW(hwnd, GWL_STYLE) & WS_DISABLED); }

// Box steps shared by the pickers: the face colour fill for no item, with
// a "?" framed inside; the highlight frame while focused or open.
void DrawNoItem(HDC dc, HWND hwnd, const RECT& box) {
  const bool enabled = !Disabled(hwnd);
  FillRect(dc, &box, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
  RECT mark{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3};
  // A box of six pixels or less in width or height has no room for the mark and keeps the plain
  // fill.
  if (IsRectEmpty(&mark)) return;
  const COLORREF text = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
  // A bold copy of the system's icon-title font.
  LOGFONTW look{};
  // If the system does not give its icon-title font, the stock GUI font supplies the description;
  // either way only the weight is then changed.
  if (!SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(look), &look, 0)) {
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(look), &look);
  }
  look.lfWeight = FW_BOLD;
  HFONT font = CreateFontIndirectW(&look);
  // Without a font of its own the mark is drawn in whatever font the device context holds, and
  // there is nothing to restore afterwards.
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldText = SetTextColor(dc, text);
  DrawTextW(dc, u"?", 1, &mark, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SetTextColor(dc, oldText);
  SetBkMode(dc, oldMode);
  if (font) {
    SelectObject(dc, oldFont);
    DeleteObject(font);
  }
  Frame(dc, mark, text);
}

// Has to run after the box content, since the highlight goes over the outermost pixels that the
// content or its outline has already painted.
void FrameFocus(HDC dc, const CBxDropDownSelect& select, const RECT& box) {
  if (::GetFocus() == select.GetSafeHwnd() || select.DroppedDown())
    FrameRect(dc, &box, GetSysColorBrush(COLOR_HIGHLIGHT));
}

}  // namespace

// ---- the colour picker ----

BWDropDownColorSelect10::BWDropDownColorSelect10()
    : palette_(core::CurrentColorPalette()), specialText_(u"変更しない") {
  // The grid must be adopted before anything else here: ColorAt asks the grid whether the special
  // first cell is on. colour_ is then set by hand, as it is wherever this class moves the item
  // quietly.
  AdoptGrid(std::make_unique<CBxColorDropDownGrid>(this));
  if (palette_.ColorCount() > 0) {
    SetCurSelQuietly(0);
    colour_ = ColorAt(0);
  }
}

std::span<const BWDropDownColorSelect10::Entry> BWDropDownColorSelect10::Numbers() {
  using C = BWDropDownColorSelect10;
  // Each row holds a number, a getter, a setter and a method; rows for methods have null
  // accessors. The array is static so that the returned span stays valid. The numbers differ
  // between the pickers: the selected item is 6 here but 5 in the gradation picker.
  static const Entry numbers[] = {
      {1, &C::GetList, &C::PutList},
      {2, &C::GetGrid1, &C::PutGrid1},
      {3, &C::GetGrid2, &C::PutGrid2},
      {4, &C::GetGrid3, &C::PutGrid3},
      {5, &C::GetGrid4, &C::PutGrid4},
      {6, &C::GetSelected, &C::PutSelected},
      {7, &C::GetSpecialOn, &C::PutSpecialOn},
      {8, &C::GetSpecialText, &C::PutSpecialText},
      {DISPID_REFRESH, nullptr, nullptr, &C::CallRefresh},
      {10, nullptr, nullptr, &C::CallSetColor},
      {11, nullptr, nullptr, &C::CallGetColor},
  };
  return numbers;
}

int BWDropDownColorSelect10::GetItemCount() const {
  return static_cast<int>(palette_.ColorCount()) + Special();
}

LONG BWDropDownColorSelect10::ColorAt(int index) const {
  // The special item shifts the palette by one. With it on, item 0 gives -1 and therefore no
  // colour, and item 1 gives palette colour 0; with it off, item 0 is palette colour 0.
  const int colour = index - Special();
  if (colour < 0 || colour >= static_cast<int>(palette_.ColorCount())) return -1;
  return static_cast<LONG>(palette_.Colors()[static_cast<size_t>(colour)]);
}

std::u16string BWDropDownColorSelect10::GridItemName(int index) const {
  if (index < Special()) return std::u16string(static_cast<LPCWSTR>(specialText_));
  return BxColourCellName(ColorAt(index));
}

std::u16string BWDropDownColorSelect10::BoxValue() const {
  // The special item has to be tested first, because its colour_ is -1 just as for no item and
  // would otherwise give an empty value.
  if (GetCurSel() == 0 && SpecialOn()) return std::u16string(static_cast<LPCWSTR>(specialText_));
  return colour_ < 0 ? std::u16string() : BxColourCellName(colour_);
}

void BWDropDownColorSelect10::OnBeforeDropDown() {
  // The colour is kept before event 1 goes out, so a handler that changes the colour does not
  // alter what CloseUp brings back.
  colourAtOpen_ = colour_;
  StockPart().FireEvent(1, PTS_NONE);
}

void BWDropDownColorSelect10::OnSelChanged(int, int newIndex) {
  // The special item is reported by event 3 without arguments, other changes by event 2 with the
  // old and the new colour.
  const LONG old = colour_;
  if (newIndex == 0 && SpecialOn()) {
    colour_ = -1;
    StockPart().FireEvent(3, PTS_NONE);
    return;
  }
  // An index without a palette colour, such as -1, leaves colour_ as it was, so the last colour
  // stays in the box although no item is current.
  if (ColorAt(newIndex) >= 0) colour_ = ColorAt(newIndex);
  StockPart().FireEvent(2, PTS_I4 PTS_I4, old, colour_);
}

void BWDropDownColorSelect10::OnCloseUp(int index, bool chosen) {
  // Both the special item and no item report the colour -1; the second argument tells them apart.
  const bool special = index == 0 && SpecialOn();
  StockPart().FireEvent(4, PTS_I4 PTS_BOOL PTS_BOOL, special ? LONG{-1} : ColorAt(index),
                        static_cast<BOOL>(special), static_cast<BOOL>(chosen));
}

void BWDropDownColorSelect10::CloseUp(int index, bool chosen) {
  // Handles one case itself: the grid opened on a colour that no item holds, an item became
  // current meanwhile, and the grid closes with none. If 0x123456 was set from outside the palette
  // and item 3 became current while open, colour_ holds the colour of item 3. OnSelChanged could
  // not undo that, since it keeps colour_ for index -1, so colourAtOpen_ is put back here.
  if (index != -1 || IndexAtOpen() != -1 || GetCurSel() == -1) {
    CBxDropDownSelect::CloseUp(index, chosen);
    return;
  }
  Grid().Hide();
  // The capture is released only when this control holds it, so that another window does not lose
  // its own.
  if (GetSafeHwnd() && ::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
  const LONG before = colour_;
  // Index and colour are both restored before event 2, so a handler that reads the picker finds
  // them in agreement.
  SetCurSelQuietly(-1);
  colour_ = colourAtOpen_;
  StockPart().FireEvent(2, PTS_I4 PTS_I4, before, colour_);
  RepaintBox();
  OnCloseUp(index, chosen);
}

void BWDropDownColorSelect10::DrawItem(HDC dc, int index, const RECT& cell, bool hot) {
  if (index == 0 && SpecialOn()) {
    DrawSpecialCell(dc, cell, hot);
    return;
  }
  const LONG colour = ColorAt(index);
  // -1 must not be cast to a COLORREF, so a cell without a palette colour is drawn white.
  DrawColourCell(dc, colour < 0 ? kCellWhite : static_cast<COLORREF>(colour), cell, hot);
}

void BWDropDownColorSelect10::DrawGridBackground(HDC dc, const RECT& rect) {
  Fill(dc, rect, kCellWhite);
}

void BWDropDownColorSelect10::DrawBox(HDC dc, const RECT& box) {
  HWND hwnd = GetSafeHwnd();
  const bool enabled = !Disabled(hwnd);
  if (GetCurSel() == 0 && SpecialOn()) {
    FillRect(dc, &box, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    // The text uses the parent's font. That font stays the parent's property: it is selected out
    // again below but not deleted.
    HWND parent = ::GetParent(hwnd);
    auto font =
        parent ? reinterpret_cast<HFONT>(::SendMessageW(parent, WM_GETFONT, 0, 0)) : nullptr;
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldText =
        SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    RECT text{box.left + 1, box.top, box.right, box.bottom};
    DrawTextW(dc, static_cast<LPCWSTR>(specialText_), -1, &text, DT_VCENTER | DT_SINGLELINE);
    SetTextColor(dc, oldText);
    SetBkMode(dc, oldMode);
    if (font) SelectObject(dc, oldFont);
  } else if (colour_ < 0) {
    DrawNoItem(dc, hwnd, box);
  } else {
    // The choice depends on colour_ and not on the index, so a colour that no item holds is shown
    // like one from the palette.
    DrawColourCell(dc, static_cast<COLORREF>(colour_), box, false);
  }
  FrameFocus(dc, *this, box);
}

HRESULT BWDropDownColorSelect10::GetList(VARIANT* value) {
  *value = BxObjectVariant(&palette_);
  return S_OK;
}

HRESULT BWDropDownColorSelect10::PutList(const VARIANT& value) {
  const auto* palette = BxVariantObject<core::CBxColorPalette>(value);
  // A value that is no palette, or any value while the grid is open, is ignored and still answers
  // S_OK, so the caller cannot tell from the result.
  if (!palette || DroppedDown()) return S_OK;
  const LONG old = colour_;
  palette_ = *palette;
  if (GetItemCount() == 0) {
    SetCurSelQuietly(-1);
    colour_ = -1;
  } else {
    // A new list starts at its first item, whatever was current before. With the special item on
    // that item has no colour, hence -1.
    SetCurSelQuietly(0);
    colour_ = SpecialOn() ? -1 : ColorAt(0);
  }
  RaiseWinEvent(EVENT_OBJECT_REORDER, DropDownWindow(), OBJID_CLIENT, CHILDID_SELF);
  // Events and repaint need a window; before there is one the list changes silently. The event
  // goes out even when the new first colour equals the old one.
  if (HWND hwnd = GetSafeHwnd()) {
    if (GetCurSel() == 0 && SpecialOn()) {
      StockPart().FireEvent(3, PTS_NONE);
    } else {
      StockPart().FireEvent(2, PTS_I4 PTS_I4, old, colour_);
    }
    const RECT box = BoxRect();
    ::InvalidateRect(hwnd, &box, FALSE);
  }
  return S_OK;
}

HRESULT BWDropDownColorSelect10::GetSelected(VARIANT* value) {
  *value = BxLongVariant(GetCurSel() + 1);
  return S_OK;
}

HRESULT BWDropDownColorSelect10::PutSelected(const VARIANT& value) {
  // Numbers start at 1 and 0 stands for no item. With 17 items, 0 gives index -1, 17 gives index
  // 16, and 18 is ignored.
  const LONG number = BxVariantLong(value);
  if (number < 0 || number > GetItemCount()) return S_OK;
  SetCurSel(static_cast<int>(number) - 1, true);
  return S_OK;
}

HRESULT BWDropDownColorSelect10::GetSpecialOn(VARIANT* value) {
  *value = BxBoolVariant(SpecialOn());
  return S_OK;
}

HRESULT BWDropDownColorSelect10::PutSpecialOn(const VARIANT& value) {
  const bool on = BxVariantLong(value) != 0;
  if (on == SpecialOn() || DroppedDown()) return S_OK;
  // The index is read before the switch, because the same index means another colour afterwards.
  // Palette colour 4 is item 4 without the special cell and item 5 with it.
  const int current = GetCurSel();
  Grid().SetSpecialFirstCell(on);
  // The items move by one: the same colour stays current.
  if (on && current >= 0) {
    SetCurSel(current + 1, true);
  } else if (!on && current > 0) {
    SetCurSel(current - 1, true);
  } else if (!on && current == 0) {
    // The special item was current and index 0 now means the first palette colour. The index does
    // not move, so the colour is set and repainted by hand, without an event.
    colour_ = ColorAt(0);
    RepaintBox();
  }
  // With an empty palette the special item was the only one, so switching it off leaves nothing
  // that could be current.
  if (GetItemCount() == 0) SetCurSelQuietly(-1);
  return S_OK;
}

HRESULT BWDropDownColorSelect10::GetSpecialText(VARIANT* value) {
  *value = BxTextVariant(specialText_);
  return S_OK;
}

HRESULT BWDropDownColorSelect10::PutSpecialText(const VARIANT& value) {
  specialText_ = BxVariantText(value);
  if (GetSafeHwnd() && SpecialOn() && GetCurSel() == 0) RepaintBox();
  return S_OK;
}

void BWDropDownColorSelect10::DoPropExchange(CPropExchange* px) {
  if (!LoadGridSettings(px)) return;
  // The present state serves as the default, so a missing setting changes nothing. Going through
  // PutSpecialOn keeps the current colour aligned with the shifted items.
  BOOL special = SpecialOn() ? TRUE : FALSE;
  PX_Bool(px, u"Unchangeable", special, special);
  PutSpecialOn(BxBoolVariant(special));
}

HRESULT BWDropDownColorSelect10::CallRefresh(const std::vector<VARIANT>&, VARIANT*) {
  // The grid is closed first, with the item that was current at its opening, so that the index
  // checked below is the settled one.
  if (DroppedDown()) CloseUp(IndexAtOpen(), false);
  const LONG old = colour_;
  // The palette may have become shorter: at 10 items an index of 15 becomes 9. With no items left
  // the index becomes -1, and colour_ keeps its value because neither branch below applies.
  const bool clamped = GetCurSel() >= GetItemCount();
  if (clamped) SetCurSelQuietly(GetItemCount() - 1);
  const int current = GetCurSel();
  if (current == 0 && SpecialOn()) {
    colour_ = -1;
  } else if (current >= 0) {
    colour_ = ColorAt(current);
  }
  RaiseWinEvent(EVENT_OBJECT_REORDER, DropDownWindow(), OBJID_CLIENT, CHILDID_SELF);
  if (HWND hwnd = GetSafeHwnd()) {
    const RECT box = BoxRect();
    ::InvalidateRect(hwnd, &box, FALSE);
  }
  if (colour_ != old || clamped) StockPart().FireEvent(2, PTS_I4 PTS_I4, old, colour_);
  return S_OK;
}

BOOL BWDropDownColorSelect10::SetColor(LONG colour) {
  // As an unsigned value a negative colour is very large, so the one comparison with 0xFFFFFF
  // rules out negatives as well as values beyond 24 bits.
  const auto value = static_cast<uint32_t>(colour);
  // The colour that is already current answers TRUE before the palette is searched, even if no
  // item holds it.
  if (value <= 0xFFFFFF && colour == colour_) return TRUE;
  const auto& colours = palette_.Colors();
  // With duplicate colours in the palette the first one becomes current. Its position is moved
  // past the special item: position 2 becomes item 3 when that is on.
  const auto found = std::find(colours.begin(), colours.end(), value);
  if (value <= 0xFFFFFF && found != colours.end()) {
    SetCurSel(static_cast<int>(found - colours.begin()) + Special(), true);
    return TRUE;
  }
  const LONG old = colour_;
  const int oldIndex = GetCurSel();
  // A colour outside the palette is kept without a current item, while a value out of range clears
  // the colour. Either way the answer is FALSE, and the hot cell is cleared because no cell
  // matches.
  colour_ = value > 0xFFFFFF ? -1 : colour;
  SetCurSelQuietly(-1);
  Grid().SetHotCell(-1);
  if (GetSafeHwnd() && (colour_ != old || oldIndex != -1)) {
    StockPart().FireEvent(2, PTS_I4 PTS_I4, old, colour_);
    RepaintBox();
  }
  return FALSE;
}

HRESULT BWDropDownColorSelect10::CallSetColor(const std::vector<VARIANT>& args, VARIANT* result) {
  *result = BxBoolVariant(SetColor(BxArgLong(args, 0, -1)) != FALSE);
  return S_OK;
}

HRESULT BWDropDownColorSelect10::CallGetColor(const std::vector<VARIANT>&, VARIANT* result) {
  *result = BxLongVariant(colour_);
  return S_OK;
}

// ---- the gradation picker ----

BWDropDownGradationSelect10::BWDropDownGradationSelect10() {
  // The stored table, given the default gradations when empty and brought
  // up to version 2.
  core::LoadGradationTable(&list_);
  // Four lines of three columns show 12 gradations at once. These are starting values;
  // DoPropExchange can load others over them.
  Grid().SetVisibleLines(4);
  Grid().SetColumns(3);
  Grid().SetCellWidth(48);
  Grid().SetCellHeight(36);
  if (GetItemCount() > 0) SetCurSelQuietly(0);
}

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
      {DISPID_REFRESH, nullptr, nullptr, &C::CallRefresh},
  };
  return numbers;
}

std::u16string BWDropDownGradationSelect10::GridItemName(int index) const {
  return BxGradationCellName(index + 1);
}

std::u16string BWDropDownGradationSelect10::BoxValue() const {
  return GetCurSel() < 0 ? std::u16string() : BxGradationCellName(GetCurSel() + 1);
}

void BWDropDownGradationSelect10::DrawBox(HDC dc, const RECT& box) {
  HWND hwnd = GetSafeHwnd();
  if (GetCurSel() < 0) {
    DrawNoItem(dc, hwnd, box);
    FrameFocus(dc, *this, box);
    return;
  }
  const RECT inside{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  // Without a context, or in a box too small for an inside, the swatch is left out and the frames
  // are still drawn.
  if (paint_.Context() && !IsRectEmpty(&inside)) {
    // Relies on the current index lying within the table; PutList and CallRefresh bring it back
    // there. The table gives the shape, and gradation_ gives the colours.
    const core::Gradation& entry = list_.Entry(static_cast<size_t>(GetCurSel()));
    const CxbwGradation shape(entry.type, entry.centerX, entry.centerY, entry.slantAngle);
    BxPaintGradation(paint_.Context(), inside,
                     BxGradationDescription(shape, BxTableStops(gradation_)), true);
  }
  FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
  FrameFocus(dc, *this, box);
}

void BWDropDownGradationSelect10::DrawItem(HDC dc, int index, const RECT& cell, bool hot) {
  const RECT inside{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
  // Cells beyond the table are filled with the button face: with 10 gradations in rows of three,
  // cells 10 and 11 stay blank. The negative test has to come first, before the cast to an
  // unsigned type.
  if (index < 0 || static_cast<size_t>(index) >= list_.Count()) {
    FillRect(dc, &cell, GetSysColorBrush(COLOR_BTNFACE));
  } else if (paint_.Context() && !IsRectEmpty(&inside)) {
    const core::Gradation& entry = list_.Entry(static_cast<size_t>(index));
    const CxbwGradation shape(entry.type, entry.centerX, entry.centerY, entry.slantAngle);
    BxPaintGradation(paint_.Context(), inside, BxGradationDescription(shape, BxShapeStops()),
                     false);
  }
  FrameRect(dc, &cell, GetSysColorBrush(COLOR_BTNFACE));
  if (hot) FrameHot(dc, cell);
}

bool BWDropDownGradationSelect10::SetCurrentKind(int kind) {
  if (!list_.SetKindAt(GetCurSel(), kind)) return false;
  RepaintBox();
  return true;
}

HRESULT BWDropDownGradationSelect10::GetSelected(VARIANT* value) {
  *value = BxLongVariant(GetCurSel() + 1);
  return S_OK;
}

HRESULT BWDropDownGradationSelect10::PutSelected(const VARIANT& value) {
  const LONG number = BxVariantLong(value);
  if (number < 0 || number > GetItemCount()) return S_OK;
  SetCurSel(static_cast<int>(number) - 1, true);
  return S_OK;
}

void BWDropDownGradationSelect10::OnSelChanged(int oldIndex, int newIndex) {
  // Adding 1 turns indexes into item numbers, so no item (-1) is reported as 0.
  StockPart().FireEvent(3, PTS_I4 PTS_I4, static_cast<LONG>(oldIndex + 1),
                        static_cast<LONG>(newIndex + 1));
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
  // Setting the same colour again causes no repaint.
  if (colour == gradation_.SecondColor()) return S_OK;
  gradation_.SetSecondColor(colour);
  RepaintBox();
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
  RepaintBox();
  RepaintGrid();
  return S_OK;
}

HRESULT BWDropDownGradationSelect10::GetList(VARIANT* value) {
  *value = BxObjectVariant(&list_);
  return S_OK;
}

HRESULT BWDropDownGradationSelect10::PutList(const VARIANT& value) {
  const auto* list = BxVariantObject<core::CxbwGradationTable>(value);
  if (!list || DroppedDown()) return S_OK;
  // The old index is kept so that event 3 is fired only if the index itself moves. Replacing the
  // list while the first item is current therefore fires nothing, whereas the colour picker
  // reports each replacement once it has a window.
  const int old = GetCurSel();
  list_ = *list;
  SetCurSelQuietly(GetItemCount() > 0 ? 0 : -1);
  RaiseWinEvent(EVENT_OBJECT_REORDER, DropDownWindow(), OBJID_CLIENT, CHILDID_SELF);
  if (HWND hwnd = GetSafeHwnd()) {
    const RECT box = BoxRect();
    ::InvalidateRect(hwnd, &box, FALSE);
  }
  if (GetCurSel() != old) OnSelChanged(old, GetCurSel());
  return S_OK;
}

HRESULT BWDropDownGradationSelect10::GetGradation(VARIANT* value) {
  *value = BxObjectVariant(&gradation_);
  return S_OK;
}

HRESULT BWDropDownGradationSelect10::PutGradation(const VARIANT& value) {
  const auto* table = BxVariantObject<CBxTransitionColorTable>(value);
  if (!table) return S_OK;
  // Accepted while the grid is open too, unlike PutList, since the colours change neither the
  // number of items nor their order.
  gradation_.CopyFrom(*table);
  if (GetSafeHwnd()) Invalidate(FALSE);
  RepaintGrid();
  return S_OK;
}

HRESULT BWDropDownGradationSelect10::CallRefresh(const std::vector<VARIANT>&, VARIANT*) {
  if (DroppedDown()) CloseUp(IndexAtOpen(), false);
  // An index past the end moves to the last item; for an empty table that gives -1, which is no
  // item.
  if (GetCurSel() >= GetItemCount()) SetCurSel(GetItemCount() - 1, false);
  RaiseWinEvent(EVENT_OBJECT_REORDER, DropDownWindow(), OBJID_CLIENT, CHILDID_SELF);
  if (HWND hwnd = GetSafeHwnd()) {
    const RECT box = BoxRect();
    ::InvalidateRect(hwnd, &box, FALSE);
  }
  return S_OK;
}

// ---- the hatching-pattern picker ----

namespace {

// Made on first use and then shared by the hatching pickers of the process.
CBxSharedGciContext& Shared() {
  static CBxSharedGciContext shared;
  return shared;
}

}  // namespace

BWDropDownHatchingPatternSelect10::BWDropDownHatchingPatternSelect10() {
  // Enter here and Leave in the destructor must stay paired, because the shared context lives from
  // the first picker to the last.
  Shared().Enter();
  Grid().SetVisibleLines(4);
  Grid().SetColumns(4);
  Grid().SetCellWidth(kCellSize);
  Grid().SetCellHeight(kCellSize);
  // Index 0 is valid from the start, since kind_ begins at 0 and that view holds the stock
  // patterns.
  SetCurSelQuietly(0);
}

BWDropDownHatchingPatternSelect10::~BWDropDownHatchingPatternSelect10() { Shared().Leave(); }

HGCI BWDropDownHatchingPatternSelect10::GetSharedContext(HDC dc) { return Shared().For(dc); }

std::span<const BWDropDownHatchingPatternSelect10::Entry>
BWDropDownHatchingPatternSelect10::Numbers() {
  using C = BWDropDownHatchingPatternSelect10;
  static const Entry numbers[] = {
      {1, &C::GetPatterns, &C::PutPatterns},
      {2, &C::GetGrid1, &C::PutGrid1},
      {3, &C::GetGrid2, &C::PutGrid2},
      {4, &C::GetGrid3, &C::PutGrid3},
      {5, &C::GetGrid4, &C::PutGrid4},
      {7, &C::GetPatternKind, &C::PutPatternKind},
      {8, &C::GetCount},
      {9, &C::GetSelectedValue, &C::PutSelectedValue},
      {DISPID_FORECOLOR, &C::GetForeColor},
      {DISPID_BACKCOLOR, &C::GetBackColor},
      {DISPID_REFRESH, nullptr, nullptr, &C::CallRefresh},
  };
  return numbers;
}

int BWDropDownHatchingPatternSelect10::GetItemCount() const {
  const int user = static_cast<int>(patterns_.Count());
  // With 5 user patterns, view 0 has 90 items, view 1 has 5 and view 2 has 95.
  return kind_ == 1 ? user : kind_ == 2 ? kBuiltInPatterns + user : kBuiltInPatterns;
}

BOOL BWDropDownHatchingPatternSelect10::SetPatternKind(LONG kind) {
  if (kind < 0 || kind > 2) return FALSE;
  if (kind == kind_) return TRUE;
  // The kind must be set before Refresh, which limits the index by the new item count. An index
  // that still fits is kept but means another pattern: index 2 is number 3 in view 0 and number 93
  // in view 1.
  kind_ = kind;
  Refresh();
  return TRUE;
}

void BWDropDownHatchingPatternSelect10::Refresh() {
  if (DroppedDown()) CloseUp(IndexAtOpen(), false);
  if (GetCurSel() >= GetItemCount()) SetCurSel(GetItemCount() - 1, false);
  RaiseWinEvent(EVENT_OBJECT_REORDER, DropDownWindow(), OBJID_CLIENT, CHILDID_SELF);
  if (HWND hwnd = GetSafeHwnd()) {
    const RECT box = BoxRect();
    ::InvalidateRect(hwnd, &box, FALSE);
  }
}

void BWDropDownHatchingPatternSelect10::OnSelChanged(int oldIndex, int newIndex) {
  // An old index that no longer lies within the items is reported as 0, as no item is.
  StockPart().FireEvent(3, PTS_I4 PTS_I4, NumberOf(oldIndex), NumberOf(newIndex));
}

LONG BWDropDownHatchingPatternSelect10::NumberOf(int index) const {
  if (index < 0 || index >= GetItemCount()) return 0;
  // Stock patterns have the numbers 1 to 90 and user patterns follow from 91, so a user pattern
  // has the same number in both views that show it: index 0 in view 1 and index 90 in view 2 both
  // give 91.
  return index + (kind_ == 1 ? kBuiltInPatterns + 1 : 1);
}

std::u16string BWDropDownHatchingPatternSelect10::BoxValue() const {
  const LONG number = NumberOf(GetCurSel());
  return number == 0 ? std::u16string() : BxHatchPatternCellName(number);
}

std::u16string BWDropDownHatchingPatternSelect10::GridItemName(int index) const {
  return BxHatchPatternCellName(NumberOf(index));
}

void BWDropDownHatchingPatternSelect10::OnCloseUp(int index, bool chosen) {
  StockPart().FireEvent(2, PTS_I4 PTS_BOOL, NumberOf(index), static_cast<BOOL>(chosen));
}

void BWDropDownHatchingPatternSelect10::DrawSwatch(HGCI context, int index, const RECT& rect,
                                                   COLORREF fore, COLORREF back) const {
  BxPaintHatchSwatch(context, patterns_, NumberOf(index), rect, fore, back);
}

// painting_ is valid only between OnPaintBegin and OnPaintEnd. It is null when the shared context
// is not available, and the swatches are then skipped.
void BWDropDownHatchingPatternSelect10::OnPaintBegin(HDC dc) { painting_ = GetSharedContext(dc); }

void BWDropDownHatchingPatternSelect10::OnPaintEnd(HDC) {
  // The context is detached but not destroyed, since other pickers use it too; while it stayed
  // attached, it could not serve another device context.
  if (painting_) GciDetachDC(painting_);
  painting_ = nullptr;
}

void BWDropDownHatchingPatternSelect10::DrawItem(HDC dc, int index, const RECT& cell, bool hot) {
  const RECT inside{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
  if (!IsRectEmpty(&inside) && painting_) {
    DrawSwatch(painting_, index, inside, RGB(0, 0, 0), RGB(255, 255, 255));
  }
  // Outlined in the button face as the gradation cells are.
  FrameRect(dc, &cell, GetSysColorBrush(COLOR_BTNFACE));
  if (hot) FrameHot(dc, cell);
}

void BWDropDownHatchingPatternSelect10::DrawBox(HDC dc, const RECT& box) {
  const RECT inside{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  if (GetCurSel() < 0) {
    DrawNoItem(dc, GetSafeHwnd(), box);
  } else if (painting_ && !IsRectEmpty(&inside)) {
    DrawSwatch(painting_, GetCurSel(), inside, StockPart().ForeColor(), StockPart().BackColor());
  }
}

HRESULT BWDropDownHatchingPatternSelect10::GetPatterns(VARIANT* value) {
  *value = BxObjectVariant(&patterns_);
  return S_OK;
}

HRESULT BWDropDownHatchingPatternSelect10::PutPatterns(const VARIANT& value) {
  const auto* patterns = BxVariantObject<core::HatchPatternStore>(value);
  if (!patterns || DroppedDown()) return S_OK;
  // The old number is taken before the table changes, because NumberOf checks the index against
  // the present item count.
  const LONG oldNumber = NumberOf(GetCurSel());
  // The caller may pass back this picker's own table. Clearing it first would then empty the
  // source, so the copy is skipped.
  if (patterns != &patterns_) {
    patterns_.Clear();
    for (size_t i = 0; i < patterns->Count(); ++i) patterns_.NewEntry() = patterns->Entry(i);
  }
  SetCurSelQuietly(GetItemCount() > 0 ? 0 : -1);
  // View 0 shows only stock patterns, so a new user table leaves its grid as it was and there is
  // no reorder to announce.
  if (kind_ != 0) {
    RaiseWinEvent(EVENT_OBJECT_REORDER, DropDownWindow(), OBJID_CLIENT, CHILDID_SELF);
  }
  if (HWND hwnd = GetSafeHwnd()) {
    const RECT box = BoxRect();
    ::InvalidateRect(hwnd, &box, FALSE);
  }
  // Only a user pattern can have changed under the current item.
  if (oldNumber > kBuiltInPatterns) {
    // Both numbers can be equal, such as 91 and 91 in view 1, as another pattern may now stand
    // under the same number.
    StockPart().FireEvent(3, PTS_I4 PTS_I4, oldNumber, NumberOf(GetCurSel()));
  }
  return S_OK;
}

HRESULT BWDropDownHatchingPatternSelect10::GetPatternKind(VARIANT* value) {
  *value = BxLongVariant(kind_);
  return S_OK;
}

void BWDropDownHatchingPatternSelect10::DoPropExchange(CPropExchange* px) {
  if (!LoadGridSettings(px)) return;
  // The present view is the default for a missing setting, and a loaded value outside 0 to 2 is
  // refused by SetPatternKind, which leaves the view unchanged.
  LONG view = kind_;
  PX_Long(px, u"View", view, view);
  PutPatternKind(BxLongVariant(view));
}

HRESULT BWDropDownHatchingPatternSelect10::PutPatternKind(const VARIANT& value) {
  SetPatternKind(BxVariantLong(value));
  return S_OK;
}

HRESULT BWDropDownHatchingPatternSelect10::GetCount(VARIANT* value) {
  *value = BxLongVariant(GetItemCount());
  return S_OK;
}

HRESULT BWDropDownHatchingPatternSelect10::GetSelectedValue(VARIANT* value) {
  *value = BxLongVariant(NumberOf(GetCurSel()));
  return S_OK;
}

HRESULT BWDropDownHatchingPatternSelect10::PutSelectedValue(const VARIANT& value) {
  const LONG number = BxVariantLong(value);
  // Turns a pattern number back into an index, the reverse of NumberOf. In view 1 with 3 user
  // patterns, number 93 gives index 2, while 94 gives 3 and is ignored.
  const LONG index = number - (kind_ == 1 ? kBuiltInPatterns + 1 : 1);
  if (index < -1 || index >= GetItemCount()) return S_OK;
  SetCurSel(static_cast<int>(index), true);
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
