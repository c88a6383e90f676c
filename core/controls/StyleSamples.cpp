/*
 * Paints one owner-drawn item per call from its rectangle and a colour pair passed in. Arrows,
 * ruled and margin lines and shadings go through a graphics context that is attached to the item's
 * device context for that call and given its line and fill settings back on return, while names
 * and font items use plain GDI. Nothing but constant tables is kept between calls, so items can be
 * drawn in any order. The remaining functions choose the colours, measure the window's font and
 * size a select once its window exists.
 */
#include "StyleSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "BuiltInCtrl.h"
#include "ControlHelpers.h"
#include "bwgci/GciDraw.h"
#include "bwgci/GciFill.h"
#include "bwgci/GciStyles.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Image.h"
#include "win/ListControls.h"
#include "win/Paint.h"
#include "win/Resources.h"
#include "win/Version.h"
#include "zidu/ModuleState.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Whether an item is drawn enabled: the control is, and the item state is
// not exactly ODS_DISABLED.
bool ItemEnabled(HWND control, UINT state) {
  // A null control counts as enabled. The state is compared whole, not masked: ODS_DISABLED alone
  // greys the item, while ODS_DISABLED with ODS_SELECTED leaves the answer to the control.
  return (!control || IsWindowEnabled(control)) && state != ODS_DISABLED;
}

// FillRect leaves out the right column and bottom row of the rectangle; callers that need them
// covered pass Grown(rect).
void FillWith(HDC dc, RECT rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// The item rectangle one pixel larger to the right and bottom.
RECT Grown(const RECT& r) { return RECT{r.left, r.top, r.right + 1, r.bottom + 1}; }

// Measures the font selected in the device context at that moment, so a caller that wants the
// window's font must select it first. A failed measurement gives 0.
int DcCharHeight(HDC dc) {
  TEXTMETRICW metrics{};
  return GetTextMetricsW(dc, &metrics) ? static_cast<int>(metrics.tmHeight) : 0;
}

// The graphics context attached to an item's device context while it
// lives, its line and fill settings restored afterwards.
class AttachedContext {
 public:
  // On failure context_ is set to null, which makes the object test false and turns the destructor
  // into a no-op. The settings are read only after the attach has worked.
  AttachedContext(HGCI context, HDC dc) : context_(context) {
    if (!context_ || !dc || !GciAttachDC(context_, dc)) {
      context_ = nullptr;
      return;
    }
    line_ = GciGetLineColor(context_);
    fill_ = GciGetFillColor(context_);
    fillMode_ = GciGetFillMode(context_);
  }
  // Runs on every return path of the drawing functions. The settings and the clip box are put back
  // while the context is still attached; detaching comes last.
  ~AttachedContext() {
    if (!context_) return;
    GciSetLineColor(context_, line_);
    GciSetFillColor(context_, fill_);
    GciSetFillMode(context_, fillMode_);
    GciSetClipBox(context_, nullptr, 0);
    GciDetachDC(context_);
  }
  AttachedContext(const AttachedContext&) = delete;
  AttachedContext& operator=(const AttachedContext&) = delete;
  explicit operator bool() const { return context_ != nullptr; }

 private:
  HGCI context_;
  COLORREF line_ = 0;
  COLORREF fill_ = 0;
  int fillMode_ = GCI_FILL_OFF;
};

// A pen of a dash style (stock, or the runs given) selected while the
// object lives.
class DashPen {
 public:
  // With runs given, stockStyle is ignored and the dash is described by the vector's own storage.
  // Declare a DashPen after the AttachedContext it draws through: locals are destroyed in reverse
  // order, so the old pen is then selected again before the context is detached.
  DashPen(HGCI context, COLORREF colour, int width, int32_t stockStyle,
          const std::vector<int32_t>* runs = nullptr)
      : context_(context) {
    const GciDashDescription dash =
        runs
            ? GciDashDescription{GCI_DASH_USER, 0, static_cast<int32_t>(runs->size()), runs->data()}
            : GciDashDescription{stockStyle, 0, 0, nullptr};
    const GciPenDescription pen{GCI_PEN_DASHED, colour, width, &dash};
    if (GciCreatePen(context, &pen, &pen_)) before_ = GciSelectObject(context, pen_);
  }
  // The earlier pen goes back in before this one is released, so that the context is not left with
  // a released pen selected.
  ~DashPen() {
    if (!pen_) return;
    GciSelectObject(context_, before_);
    GciReleaseObject(pen_);
  }
  DashPen(const DashPen&) = delete;
  DashPen& operator=(const DashPen&) = delete;

 private:
  HGCI context_;
  HGCIOBJ pen_ = nullptr;
  HGCIOBJ before_ = nullptr;
};

}  // namespace

// Selection decides the background and the disabled state only the text, so a selected item of a
// disabled control is grey on the highlight colour.
BxSampleColours BxListItemColours(HWND control, UINT state) {
  const bool selected = (state & ODS_SELECTED) != 0;
  const bool enabled = ItemEnabled(control, state);
  return {GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW),
          GetSysColor(!enabled   ? COLOR_GRAYTEXT
                      : selected ? COLOR_HIGHLIGHTTEXT
                                 : COLOR_WINDOWTEXT)};
}

// Here the disabled state is tested first and overrides selection altogether: a disabled item has
// no highlight.
BxSampleColours BxSelectItemColours(HWND control, UINT state, bool oldSystem) {
  if (!ItemEnabled(control, state)) {
    return {GetSysColor(oldSystem ? COLOR_WINDOW : COLOR_BTNFACE), GetSysColor(COLOR_GRAYTEXT)};
  }
  const bool selected = (state & ODS_SELECTED) != 0;
  return {GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW),
          GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT)};
}

int BxWindowCharHeight(HWND hwnd) {
  if (!hwnd) return 0;
  HDC dc = GetDC(hwnd);
  if (!dc) return 0;
  // A window that has set no font answers null; the device context's default font is then measured
  // instead.
  auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  HGDIOBJ before = font ? SelectObject(dc, font) : nullptr;
  const int height = DcCharHeight(dc);
  if (before) SelectObject(dc, before);
  ReleaseDC(hwnd, dc);
  return height;
}

// Platform NT with major version 3 answers true, with 4 or above false. If the version cannot be
// read the answer is false, so the newer look is used.
bool BxIsOldSystem() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  if (!GetVersionExW(&info)) return false;
  const bool windows95 = info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
  const bool nt4 = info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion >= 4;
  return !windows95 && !nt4;
}

bool BxSetUpStyleSelect(HWND hwnd, int lines) {
  const bool oldSystem = BxIsOldSystem();
  const int height = BxWindowCharHeight(hwnd);
  if (!hwnd || height <= 0) return oldSystem;
  // Item 0 stands for the list's items and item -1 for the field. The field must be set before the
  // client area is read below, because its height changes the window's.
  SendMessageW(hwnd, CB_SETITEMHEIGHT, 0, height);
  SendMessageW(hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height + (oldSystem ? 8 : 2));
  RECT client{};
  GetClientRect(hwnd, &client);
  // The height set on a drop-down combo includes its open list. With 5 lines of 16 pixels and a
  // client height of 24 it becomes 5 * 16 + 24 + 2 = 106.
  SetWindowPos(hwnd, nullptr, 0, 0, client.right - client.left,
               lines * height + (client.bottom - client.top) + 2,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return oldSystem;
}

std::u16string BxNumberedName(UINT stringId, LONG number) {
  std::u16string name = BxResourceText(stringId);
  // The digits and a possible minus sign are plain ASCII, so widening each char gives the right
  // UTF-16 unit.
  for (char c : std::to_string(number)) name += static_cast<char16_t>(c);
  return name;
}

// The buffer's size is not passed in, so it must hold name.size() + 1 units. With a null buffer
// only the length is answered.
LRESULT BxCopyItemName(const std::u16string& name, LPARAM buffer) {
  if (auto* out = reinterpret_cast<LPWSTR>(buffer)) {
    name.copy(out, name.size());
    out[name.size()] = 0;
  }
  return static_cast<LRESULT>(name.size());
}

// ---- arrow heads ----

BOOL BxDrawArrowItem(HGCI context, const DRAWITEMSTRUCT& item, int arrow,
                     const BxSampleColours& colours) {
  AttachedContext attached(context, item.hDC);
  if (!attached) return FALSE;
  const RECT& r = item.rcItem;
  FillWith(item.hDC, Grown(r), colours.background);
  // The head's slanted sides are 0.6 of a character height long and leave the shaft at 30 degrees.
  // For a character height of 16 and x0 = 10, s is 9.6, so back is 18 and rise is 4 after
  // truncation.
  const double s = DcCharHeight(item.hDC) * 0.6;
  const LONG x0 = r.left + r.right / 10;
  const LONG mid = (r.top + r.bottom) / 2;
  GciSetLineColor(context, colours.foreground);
  GciLine(context, x0, mid, r.right - 1, mid);
  const LONG back = static_cast<LONG>(s * std::cos(kPi / 6) + x0);
  const LONG rise = static_cast<LONG>(s * std::sin(kPi / 6));
  const POINT tip{x0, mid}, upper{back, mid - rise}, lower{back, mid + rise};
  switch (arrow) {
    case 0:
    case 1:
      GciLine(context, tip.x, tip.y, upper.x, upper.y);
      GciLine(context, tip.x, tip.y, lower.x, lower.y);
      if (arrow == 1) GciLine(context, upper.x, upper.y, lower.x, lower.y);
      break;
    case 2:
    case 3: {
      // The triangle tip, top corner, bottom corner, filled and outlined.
      HPEN pen = CreatePen(PS_SOLID, 1, colours.foreground);
      // The hollow triangle is filled with the background colour rather than left open, which
      // hides the stretch of shaft already drawn beneath it. The outlined head of case 1 lets the
      // shaft show through.
      HBRUSH brush = CreateSolidBrush(arrow == 2 ? colours.foreground : colours.background);
      HGDIOBJ oldPen = SelectObject(item.hDC, pen);
      HGDIOBJ oldBrush = SelectObject(item.hDC, brush);
      const POINT corners[] = {tip, upper, lower};
      Polygon(item.hDC, corners, 3);
      // GDI does not delete an object that is still selected, so the old pen and brush return
      // first.
      SelectObject(item.hDC, oldBrush);
      SelectObject(item.hDC, oldPen);
      DeleteObject(brush);
      DeleteObject(pen);
      break;
    }
    case kArrowDotStyle: {
      const LONG f = static_cast<LONG>(s / 2);
      // Three corners of the square: top left, top right and bottom left. With s = 9.6, f is 4 and
      // the dot is 8 pixels across, starting at the shaft's left end.
      const POINT square[] = {{x0, mid - f}, {x0 + 2 * f, mid - f}, {x0, mid + f}};
      GciSetFillColor(context, colours.foreground);
      GciSetFillMode(context, GCI_FILL_ON);
      GciEllipseInParallelogram(context, square);
      break;
    }
    default:
      break;
  }
  return TRUE;
}

// ---- decoration patterns ----

namespace {

// A ruled line's class (1 to 6) and its place within the class, which
// picks the dash style; class 0 for a number outside 1 to 15.
struct RuledLine {
  int lineClass;
  int32_t dash;
};
RuledLine RuledLineOf(LONG number) {
  // The row gives the class and the column the dash. Number 9 is in the second row, third column:
  // class 2, GCI_DASH_DASH. The zeros only pad short rows; InRange admits 1 to 15 before a number
  // is looked up here.
  static constexpr int kClasses[][4] = {{1, 4, 8, 10},  {2, 5, 9, 11}, {3, 6, 0, 0},
                                        {7, 12, 15, 0}, {13, 0, 0, 0}, {14, 0, 0, 0}};
  static constexpr int32_t kDashes[] = {GCI_DASH_SOLID, GCI_DASH_DOT, GCI_DASH_DASH,
                                        GCI_DASH_LONG_DASH_DOT};
  for (int c = 0; c < 6; ++c) {
    for (int place = 0; place < 4; ++place) {
      if (kClasses[c][place] == number) return {c + 1, kDashes[place]};
    }
  }
  return {0, 0};
}

// The strokes of a ruled-line class: offsets from the middle and widths.
struct Stroke {
  int offset, width;
};
// Offsets are added to the item's middle line. Class 4 draws one-pixel lines at -1 and 1, so the
// middle pixel row stays background between them.
std::vector<Stroke> StrokesOf(int lineClass) {
  switch (lineClass) {
    case 1:
      return {{0, 1}};
    case 2:
      return {{0, 2}};
    case 3:
      return {{0, 3}};
    case 4:
      return {{-1, 1}, {1, 1}};
    case 5:
      return {{-2, 2}, {1, 1}};
    default:
      return {{-2, 1}, {0, 1}, {2, 1}};
  }
}

// Dash styles 5 and 6 of the margin lines, beyond the library's stock
// styles: dash-dot-dot with short runs, and dots one pixel apart.
const std::vector<int32_t>& MarginRuns(LONG style) {
  // Static, so the references handed out, and the pointers DashPen takes from them, stay valid
  // after the call.
  static const std::vector<int32_t> kDashDotDot{6, 2, 2, 2, 2, 2};
  static const std::vector<int32_t> kFine{1, 1};
  return style == 5 ? kDashDotDot : kFine;
}

// Only the three numbered kinds are checked; the number of a named pattern means nothing and
// passes.
bool InRange(const BxDecorationPattern& p) {
  switch (p.kind) {
    case kDecorationRuledLine:
      return p.number >= 1 && p.number <= 15;
    case kDecorationMarginLine:
    case kDecorationShading:
      return p.number >= 1 && p.number <= 7;
    default:
      return true;
  }
}

void DrawNamedItem(const DRAWITEMSTRUCT& item, const BxDecorationPattern* pattern,
                   const BxSampleColours& colours) {
  FillWith(item.hDC, item.rcItem, colours.background);
  if (!pattern) return;
  // The saved state brings back font, clipping, background mode and text colour in one RestoreDC,
  // so the list's device context is returned as it came.
  const int saved = SaveDC(item.hDC);
  IntersectClipRect(item.hDC, item.rcItem.left, item.rcItem.top, item.rcItem.right,
                    item.rcItem.bottom);
  if (auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0))) {
    SelectObject(item.hDC, font);
  }
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, colours.foreground);
  const int height = item.rcItem.bottom - item.rcItem.top;
  const std::u16string_view name = pattern->name.str();
  // Centres the text in the item: a 20 pixel item with 16 pixel characters starts it 2 pixels
  // down. Taller text starts above the item and is cut by the clip rectangle.
  TextOutW(item.hDC, item.rcItem.left, item.rcItem.top + (height - DcCharHeight(item.hDC)) / 2,
           name.data(), static_cast<int>(name.size()));
  RestoreDC(item.hDC, saved);
}

}  // namespace

std::u16string BxDecorationItemName(const BxDecorationPattern& pattern) {
  switch (pattern.kind) {
    case kDecorationRuledLine:
      return BxNumberedName(65501, pattern.number);
    case kDecorationMarginLine:
      return BxNumberedName(65503, pattern.number);
    case kDecorationShading:
      return BxNumberedName(65502, pattern.number);
    default:
      return std::u16string(pattern.name.str());
  }
}

BOOL BxDrawDecorationItem(HGCI context, const DRAWITEMSTRUCT& item,
                          const BxDecorationPattern* pattern, const BxSampleColours& colours) {
  // Named patterns need no graphics context and are settled first. For the others both checks come
  // before the first fill, so that an answer of FALSE leaves the item untouched.
  if (!pattern || pattern->kind == kDecorationNamed) {
    DrawNamedItem(item, pattern, colours);
    return TRUE;
  }
  if (!InRange(*pattern)) return FALSE;
  AttachedContext attached(context, item.hDC);
  if (!attached) return FALSE;
  const RECT& r = item.rcItem;
  FillWith(item.hDC, Grown(r), colours.background);
  GciSetClipBox(context, &r, 0);
  const LONG mid = (r.top + r.bottom) / 2;
  if (pattern->kind == kDecorationShading) {
    // Number 1 fetches shade 2 and number 7 shade 14, as eight rows of hatch bits.
    uint8_t rows[8] = {};
    // The shading patterns 0 to 6 are every other shade of the library's.
    GciShadeHatchRows(static_cast<int>(pattern->number) * 2, rows);
    FillWith(item.hDC, RECT{r.left + 1, r.top + 1, r.right, r.bottom}, colours.background);
    GciFillRectangle(context, r.left + 1, r.top + 1, r.right, r.bottom, colours.foreground, rows);
    return TRUE;
  }
  if (pattern->kind == kDecorationMarginLine) {
    // Numbers 1 to 7 become styles 0 to 6. Those up to GCI_DASH_LONG_DASH_DOT are passed on as
    // stock styles, the rest take their runs from MarginRuns.
    const LONG style = pattern->number - 1;
    DashPen pen(context, colours.foreground, 1, style <= GCI_DASH_LONG_DASH_DOT ? style : 0,
                style <= GCI_DASH_LONG_DASH_DOT ? nullptr : &MarginRuns(style));
    GciLine(context, r.left + 5, mid, r.right - 5, mid);
    return TRUE;
  }
  const RuledLine ruled = RuledLineOf(pattern->number);
  // Each stroke needs its own pen because widths differ within a class. Number 7, for example, is
  // class 4, solid: two lines, one pixel above and one below the middle.
  for (const Stroke& stroke : StrokesOf(ruled.lineClass)) {
    DashPen pen(context, colours.foreground, stroke.width, ruled.dash);
    GciLine(context, r.left + 5, mid + stroke.offset, r.right - 5, mid + stroke.offset);
  }
  return TRUE;
}

// ---- font names ----

void BxDrawFontItem(const DRAWITEMSTRUCT& item, const std::u16string& name, LONG fontType,
                    const BxSampleColours& colours, bool focus) {
  HDC dc = item.hDC;
  const RECT& r = item.rcItem;
  // Opaque output of no characters fills the whole rectangle with the background colour, which
  // spares creating a brush.
  SetBkColor(dc, colours.background);
  ExtTextOutW(dc, r.left, r.top, ETO_OPAQUE, &r, u"", 0, nullptr);
  // The mark area is a square as wide as the item is high, kept free even for fonts without a mark
  // so that all names line up.
  const int side = r.bottom - r.top;
  RECT text = r;
  text.left += side;
  const int mode = SetBkMode(dc, TRANSPARENT);
  const COLORREF colour = SetTextColor(dc, colours.foreground);
  DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &text,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SetTextColor(dc, colour);
  SetBkMode(dc, mode);
  if (fontType == kFontTypeTrueType || fontType == kFontTypeDevice) {
    const UINT id = fontType == kFontTypeTrueType ? kBitmapTrueTypeFontMark : kBitmapDeviceFontMark;
    // If the bitmap cannot be loaded the item simply stays without its mark; the name is already
    // drawn.
    if (HBITMAP mark = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id))) {
      if (HDC memory = CreateCompatibleDC(dc)) {
        // One bitmap holds both parts side by side, the mask in columns 0 to 10 and the picture
        // from column 11.
        HGDIOBJ before = SelectObject(memory, mark);
        // The mask keeps the background where it is white; the picture is
        // black there and adds its colours elsewhere.
        if (side >= 11) {
          // Centres the 11 pixel mark: for a side of 16 it starts 3 pixels in and ends at 13.
          // Smaller sides take the branch below, which shrinks it to the square.
          const int x = r.left + side / 2 - 5;
          const int y = r.top + side / 2 - 5;
          BitBlt(dc, x, y, 11, 11, memory, 0, 0, SRCAND);
          BitBlt(dc, x, y, 11, 11, memory, 11, 0, SRCPAINT);
        } else {
          StretchBlt(dc, r.left, r.top, side, side, memory, 0, 0, 11, 11, SRCAND);
          StretchBlt(dc, r.left, r.top, side, side, memory, 11, 0, 11, 11, SRCPAINT);
        }
        SelectObject(memory, before);
        DeleteDC(memory);
      }
      DeleteObject(mark);
    }
  }
  // Drawn last because DrawFocusRect inverts what is already there; a later fill would wipe it
  // out.
  if (focus) DrawFocusRect(dc, &r);
}
