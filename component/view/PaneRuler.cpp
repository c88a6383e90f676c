/*
 * Draws one ruler of a pane, horizontal or vertical, with its ticks, labels, scale guides, unit
 * box and mouse mark. OnPaint checks for a document and an app; PaintRuler then turns the paint
 * rectangle into user units, has ComputeSteps set minor_ and major_, draws into a bitmap and
 * copies it once. ClientOfUser and UserOfClient convert positions through the document's units and
 * the pane's mapping. SetMark draws its line by XOR straight into the window, and mark_ records
 * where it stands so that it can be erased. While OnPaint paints, paintDC_ lends SetMark the
 * paint's context.
 */
#include "view/PaneRuler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "view/PaneBevel.h"
#include "view/PaneCellText.h"
#include "win/Text.h"

namespace {

// The step series: {1, 2, 5} times powers of ten, or powers of two.
constexpr std::array<double, 3> kDecimalSeries = {1, 2, 5};
constexpr double kDecimalBase = 10;
constexpr double kBinaryBase = 2;
constexpr double kMinMinorStep = 0.05;
constexpr double kMinMajorStep = 1.0;
// The pixel lengths the steps are measured against.
constexpr int kMinorPixels = 6;
constexpr int kMajorPixelsPerDigit = 6;
constexpr int kMajorPixelsExtra = 10;
// The longest document length a major step may stand for.
constexpr int32_t kLongestStep = 32767;
// The walk gives up after this many candidates (a zero or endless target).
constexpr int kMaxCandidates = 64;
// Ticks drawn for one paint at most (a degenerate step draws none).
constexpr double kMaxTicks = 100000;

// Tick lengths in tenths of the thickness left free at the ruler's top.
constexpr int kTenths = 10;
constexpr int kLabelTenths = 2;
constexpr int kHalfTickTenths = 4;
constexpr int kQuarterTickTenths = 5;
constexpr int kShortTickTenths = 7;
constexpr int kLabelGap = 2;

// The unit box.
constexpr int kUnitFontHeight = 12;
// The advances match UnitBoxWidth at a thickness of 18: (18 - 6) / 2 + 1 = 7 and 18 - 5 = 13. If
// one side changes alone, the name may no longer fit its box.
constexpr PaneTextFormat kUnitText{kUnitFontHeight, 7, 13};
constexpr int kUnitTextLeft = 4;
constexpr int kUnitTextTop = 3;

// A COLORREF keeps red in the low byte, so this is yellow. DrawMarkLine combines it by XOR: over
// white it gives 0xFF0000, blue, and a second pass gives white again.
constexpr COLORREF kMarkColour = 0x00FFFF;
constexpr COLORREF kOriginFill = 0x0000FF;

// 5 x 7 glyphs in an 8 x 8 cell: rows from the top, bit 4 the leftmost.
constexpr int kGlyphRows = 7;
constexpr int kGlyphColumns = 5;
constexpr int kGlyphCell = 8;
constexpr std::array<std::array<uint8_t, kGlyphRows>, 11> kGlyphs = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},  // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},  // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},  // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},  // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},  // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},  // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},  // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},  // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},  // 9
    {0x00, 0x00, 0x00, 0x1E, 0x00, 0x00, 0x00},  // minus
}};
constexpr size_t kMinusGlyph = 10;

bool GlyphPixel(char c, int column, int row) {
  const size_t glyph = c == '-' ? kMinusGlyph : static_cast<size_t>(c - '0');
  if (glyph >= kGlyphs.size() || row < 0 || row >= kGlyphRows || column < 0 ||
      column >= kGlyphColumns) {
    return false;
  }
  return (kGlyphs[glyph][row] >> (kGlyphColumns - 1 - column) & 1) != 0;
}

// Whether value is a whole multiple of step: the remainder of the division
// in doubles is exactly 0.
bool IsMultiple(double value, double step) { return step != 0 && std::fmod(value, step) == 0; }

bool IsWhole(double value) { return std::fmod(value, 1.0) == 0; }

}  // namespace

RulerColours ReadRulerColours(const CDravControlApp& app) {
  return RulerColours{app.GetSystemColour(COLOR_BTNTEXT),
                      app.GetSystemColour(COLOR_BTNSHADOW),
                      kOriginFill,
                      app.GetSystemColour(COLOR_BTNHIGHLIGHT),
                      app.GetSystemColour(COLOR_BTNTEXT),
                      app.GetSystemColour(COLOR_BTNFACE)};
}

BEGIN_MESSAGE_MAP(CPaneRuler, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BOOL CPaneRuler::CreateRuler(HWND parent, UINT id, DWORD style) {
  return CreateEx(0, nullptr, nullptr, WS_CHILD | style, 0, 0, 0, 0, parent, id);
}

CDravDoc* CPaneRuler::GetDocument() const {
  // A pane without a store counts as having no document: ComputeSteps, UnitCode and UnitName then
  // fall back, and OnPaint draws nothing.
  return pane_->Store() ? pane_->GetDocument() : nullptr;
}

int CPaneRuler::OnCreate(CREATESTRUCTW*) {
  if (Default() == -1) return -1;
  tip_.Create(m_hWnd, std::u16string());
  return 0;
}

// Steps.

double CPaneRuler::NiceStep(double start, double target, bool integral, bool binary, double limit,
                            double fallback) {
  // Walks the series from start, which must be above 0, until a candidate reaches target: start 1
  // and target 7 try 1, 2 and 5 and take 10, or 8 in binary. With integral set, fractions are
  // passed over: from 0.5 with target 3 the walk skips 0.5 and 2.5 and takes 5.
  const double base = binary ? kBinaryBase : kDecimalBase;
  auto candidate = [&](int index) {
    if (binary) return start * std::pow(kBinaryBase, index);
    const int decade = index / static_cast<int>(kDecimalSeries.size());
    return start * kDecimalSeries[index % kDecimalSeries.size()] * std::pow(base, decade);
  };
  if (target >= start) {
    for (int i = 0; i < kMaxCandidates; ++i) {
      const double c = candidate(i);
      if (integral && !IsWhole(c)) {
        // The limit is tested for fractions alone; a whole candidate may exceed it. Once a
        // fraction reaches the limit, the search for a whole step ends with the fallback.
        if (c >= limit) return fallback;
        continue;
      }
      if (c >= target) return c;
    }
    return candidate(kMaxCandidates - 1);
  }
  // Shrinking: start / 2, / 5, / 10, ... (binary: / 2, / 4, ...); the last
  // candidate not below the target.
  double kept = start;
  // From 1 towards 0.3, 0.5 is kept and 0.2 ends the walk, so the step is 0.5. Neither integral
  // nor limit plays a part in this direction.
  for (int i = 1; i < kMaxCandidates; ++i) {
    const double divisor = candidate(i) / start;
    const double c = start / divisor;
    if (c < target) break;
    kept = c;
  }
  return kept;
}

// Moves both ends to multiples of step, which must not be 0. With step 10 and a widening of 1, 12
// to 47 becomes 0 to 50, and -12 to 47 becomes -20 to 50. Truncation goes toward zero, so without
// the widening a negative start would land inside the range. The swap serves reversed axes, where
// user values fall as pixels rise.
void CPaneRuler::AlignRange(double* first, double* last, double step, int widenFirst,
                            int widenLast) {
  if (*first > *last) std::swap(*first, *last);
  *first = step * (std::trunc(*first / step) - widenFirst);
  *last = step * (std::trunc(*last / step) + widenLast);
}

// Sets minor_ and major_ and returns minor_; without a document both keep their old values. In the
// decimal series, if 6 pixels are 0.6 user units and 3 digits ask for 3 * 6 + 10 = 28 pixels, or
// 2.8 units, the minor step becomes 1 and the major step 5. The vertical ruler measures with
// horizontal lengths and digits[0] too.
double CPaneRuler::ComputeSteps() {
  CDravDoc* document = GetDocument();
  if (!document) return minor_;
  const DocumentCoordinateState& coordinates = document->Coordinates();
  const bool binary = coordinates.unit == DocumentUserUnit::kInch;
  const int digits = coordinates.digits[0];
  const double sixPixels = document->LengthToUser(pane_->ClientToDocLengthX(kMinorPixels));
  const double labelPixels = document->LengthToUser(
      pane_->ClientToDocLengthX(digits * kMajorPixelsPerDigit + kMajorPixelsExtra));
  const double limit =
      document->LengthToUser(std::max(document->GetPageWidth(), document->GetPageHeight()));
  const double fallback = document->LengthToUser(kLongestStep);
  minor_ = NiceStep(1, std::max(sixPixels, kMinMinorStep), false, binary, limit, fallback);
  major_ = NiceStep(minor_, std::max(labelPixels, kMinMajorStep), true, binary, limit, fallback);
  return minor_;
}

// Texts and widths.

int CPaneRuler::UnitBoxWidth(int unit, int thickness, std::u16string_view name) {
  switch (unit) {
    case kUnitMillimetre:
      return thickness + 3;
    case kUnitInch:
      return thickness * 2 - 1;
    case kUnitUser:
      break;
    default:
      return 0;
  }
  if (name.empty()) return thickness * 2 - 4;
  const std::u16string_view shown = name.substr(0, kMaxUnitName);
  int width = 0;
  for (char16_t c : shown) width += IsSingleWidthChar(c) ? (thickness - 6) / 2 + 1 : thickness - 5;
  // At thickness 18, two single-width characters add up to 7 + 7 = 14. A name that fills
  // kMaxUnitName gets nothing more, a shorter one 8 pixels of room.
  return shown.size() < kMaxUnitName ? width + 8 : width;
}

std::u16string CPaneRuler::UnitText(int unit, std::u16string_view name) {
  switch (unit) {
    case kUnitMillimetre:
      return u"mm";
    case kUnitInch:
      return u"inch";
    case kUnitUser:
      return name.empty() ? u"user" : std::u16string(name.substr(0, kMaxUnitName));
  }
  return {};
}

std::string CPaneRuler::LabelText(double value) {
  const double whole = std::trunc(value);
  // The test is negated so that NaN fails it too. Values the cast to int64_t could not hold give
  // an empty text and so no glyphs. Fractions are cut toward zero: -2.7 gives -2.
  if (!(std::fabs(whole) < static_cast<double>(std::numeric_limits<int64_t>::max()))) return {};
  return std::to_string(static_cast<int64_t>(whole));
}

int CPaneRuler::LabelStart(int tick, int count, bool reversed) {
  // Gives the same left edge as DrawTick and DrawLabel on the horizontal ruler: when reversed,
  // both come to tick - 1 - kLabelAdvance * count. Change them together.
  return reversed ? tick - kLabelGap + 1 - kLabelAdvance * count : tick + kLabelGap;
}

int CPaneRuler::Thickness() const {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  return IsHorizontal() ? client.bottom : client.right;
}

int CPaneRuler::UnitCode() const {
  const CDravDoc* document = GetDocument();
  return document ? static_cast<int>(document->Coordinates().unit) : kUnitMillimetre;
}

std::u16string_view CPaneRuler::UnitName() const {
  const CDravDoc* document = GetDocument();
  return document ? std::u16string_view(document->Coordinates().unitName) : std::u16string_view();
}

int CPaneRuler::GetUnitBoxWidth() const {
  return IsHorizontal() ? UnitBoxWidth(UnitCode(), Thickness(), UnitName()) : 0;
}

// Conversions along the ruler's axis.

int CPaneRuler::ClientOfUser(double value) const {
  const CDravDoc* document = GetDocument();
  const double doc =
      IsHorizontal() ? document->FromUserXReal(value) : document->FromUserYReal(value);
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  // The clamp comes before the cast because converting a double outside the range of int32_t is
  // undefined.
  const auto internal = static_cast<int32_t>(std::clamp(std::round(doc), kMin, kMax));
  return IsHorizontal() ? pane_->DocToClientX(internal) : pane_->DocToClientY(internal);
}

double CPaneRuler::UserOfClient(int position) const {
  const CDravDoc* document = GetDocument();
  return IsHorizontal() ? document->ToUserXReal(pane_->ClientToDocX(position))
                        : document->ToUserYReal(pane_->ClientToDocY(position));
}

// Painting.

void CPaneRuler::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  const RECT rect = paint.rcPaint;
  if (mark_ != kNoMark) {
    const int low = IsHorizontal() ? rect.left : rect.top;
    const int high = IsHorizontal() ? rect.right : rect.bottom;
    // The mark is taken as the strip from mark_ - 1 to mark_ + 1. With a mark at 50 and a paint
    // from 50 to 80, the strip is touched but not inside, as 49 lies below 50, so 49 to 80 is
    // repainted.
    const bool touched = mark_ + 1 > low && mark_ - 1 < high;
    const bool inside = mark_ - 1 >= low && mark_ + 1 <= high;
    if (touched && !inside) {
      // The mark's strip lies partly outside: repaint the whole strip
      // without the mark rather than leave half a mark.
      RECT strip = IsHorizontal() ? RECT{mark_ - 1, rect.top, mark_ + 1, rect.bottom}
                                  : RECT{rect.left, mark_ - 1, rect.right, mark_ + 1};
      UnionRect(&strip, &strip, &rect);
      EndPaint(m_hWnd, &paint);
      // Cleared before the update, because UpdateWindow sends WM_PAINT at once and the nested
      // OnPaint must not take this branch again. EndPaint comes earlier still, so that this paint
      // is closed before the next one begins.
      mark_ = kNoMark;
      ::InvalidateRect(m_hWnd, &strip, FALSE);
      ::UpdateWindow(m_hWnd);
      return;
    }
  }
  CDravDoc* document = GetDocument();
  if (document && pane_->GetApp()) {
    colours_ = ReadRulerColours(*pane_->GetApp());
    const int keep = pane_->AttachStoreDC();
    paintDC_ = dc;
    if (pane_->GetDisplayScale()) PaintRuler(dc, rect);
    paintDC_ = nullptr;
    pane_->DetachStoreDC(keep);
    mark_ = kNoMark;
    if (!document->IsSlideMode()) tip_.RaiseOnce();
  }
  EndPaint(m_hWnd, &paint);
}

// Draws into a bitmap of the paint rectangle and copies it once.
void CPaneRuler::PaintRuler(HDC dc, const RECT& rect) {
  if (rect.right <= 0 || rect.bottom <= 0) return;
  HDC memory = CreateCompatibleDC(dc);
  // The bitmap reaches from the client's origin to the right and bottom of the rectangle, so
  // client coordinates serve in it unchanged; what lies left of or above the rectangle is not
  // copied.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, rect.right, rect.bottom);
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  pane_->UpdateScrollUnit();
  FillPaneRect(memory, RECT{rect.left, rect.top, rect.right + 1, rect.bottom + 1},
               colours_.background);
  const int thickness = Thickness();
  const bool horizontal = IsHorizontal();
  double first = UserOfClient(horizontal ? rect.left : rect.top);
  double last = UserOfClient(horizontal ? rect.right : rect.bottom);
  const double minor = ComputeSteps();
  // ComputeSteps has just set major_, which this list reads, so that call must stay above it. The
  // minor pass comes to the major positions again, with label false so that no label is drawn
  // twice.
  for (const auto& [step, label] : {std::pair{major_, true}, std::pair{minor, false}}) {
    double from = first;
    double to = last;
    if (!(step > 0)) continue;
    AlignRange(&from, &to, step, 1, 1);
    const double count = (to - from) / step;
    // Negated so that a NaN count is skipped along with one that is too large.
    if (!(count < kMaxTicks)) continue;
    const double firstIndex = std::round(from / step);
    for (int i = 0; i <= static_cast<int>(count); ++i) {
      // Each value is worked out from its index rather than by adding step repeatedly, so rounding
      // errors do not pile up; the exact remainder tests in DrawTick depend on that.
      DrawTick(memory, thickness, step * (firstIndex + i), label);
    }
  }
  DrawScaleGuides(memory, rect);
  if (horizontal) {
    DrawUnitBox(memory, rect);
    DrawPaneLine(memory, rect.left, thickness - 1, rect.right, thickness - 1, colours_.edge);
  } else {
    DrawPaneLine(memory, thickness - 1, rect.top, thickness - 1, rect.bottom, colours_.edge);
  }
  BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory, rect.left,
         rect.top, SRCCOPY);
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

void CPaneRuler::DrawTickLine(HDC dc, int position, int from, int to) {
  if (IsHorizontal()) {
    DrawPaneLine(dc, position, from, position, to, colours_.tick);
  } else {
    DrawPaneLine(dc, from, position, to, position, colours_.tick);
  }
}

void CPaneRuler::DrawTick(HDC dc, int thickness, double value, bool label) {
  const int position = ClientOfUser(value);
  const double major = major_;
  const double minor = minor_;
  if (!IsMultiple(value, major)) {
    int tenths = kShortTickTenths;
    // With major 20 and minor 1, 10 gets the half tick, 5 and 15 the quarter tick and the rest
    // short ones. With major 4 and minor 1, 2 gets the half tick, but 1 and 3 stay short because 4
    // / 4 is the minor step itself.
    if (IsMultiple(value, major / 2) && major / 2 != minor) {
      tenths = kHalfTickTenths;
    } else if (IsMultiple(value, major / 4) && major / 4 != minor) {
      tenths = kQuarterTickTenths;
    }
    DrawTickLine(dc, position, thickness * tenths / kTenths + 1, thickness - 1);
    return;
  }
  const int labelTop = thickness * kLabelTenths / kTenths;
  if (label) {
    const CDravDoc* document = GetDocument();
    const bool reversed =
        IsHorizontal() ? document->IsXAxisReversed() : document->IsYAxisReversed();
    if (IsHorizontal()) {
      DrawLabel(dc, reversed ? position - kLabelGap : position + kLabelGap, labelTop,
                reversed ? kLabelRightAligned : 0, value);
    } else {
      DrawLabel(dc, reversed ? position - kLabelGap : position + kLabelGap, labelTop,
                reversed ? kLabelShifted : 0, value);
    }
  }
  if (value != 0) {
    DrawTickLine(dc, position, labelTop, thickness - 1);
  } else {
    DrawOriginMark(dc, position, thickness);
  }
}

// Two triangles pointing at the origin's position from the ruler's outer
// edge, over the tick area cleared first.
void CPaneRuler::DrawOriginMark(HDC dc, int position, int thickness) {
  // At a thickness of 18, h is 3 and apex is 5: the triangles start 3 pixels to either side of the
  // position and meet at depth 5.
  const int h = thickness / 6;
  const int apex = thickness / 3 - 1;
  const bool horizontal = IsHorizontal();
  auto at = [&](int along, int across) {
    return horizontal ? POINT{along, across} : POINT{across, along};
  };
  const RECT cleared = horizontal ? RECT{position - 1, 0, position + 3, thickness / 3}
                                  : RECT{0, position - 1, thickness / 3, position + 3};
  FillPaneRect(dc, cleared, colours_.background);
  HBRUSH brush = CreateSolidBrush(colours_.originFill);
  HPEN pen = CreatePen(PS_SOLID, 1, colours_.originFill);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  const POINT left[] = {at(position - h, 0), at(position - h, h - 1), at(position, apex)};
  const POINT right[] = {at(position + h, h - 1), at(position + h, -1), at(position, apex)};
  Polygon(dc, left, 3);
  Polygon(dc, right, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
  const POINT top0 = at(position - h, 0);
  const POINT top1 = at(position + h + 1, 0);
  const POINT side = at(position - h, h);
  DrawPaneLine(dc, top0.x, top0.y, top1.x, top1.y, colours_.highlight);
  DrawPaneLine(dc, top0.x, top0.y, side.x, side.y, colours_.highlight);
}

// The label's glyphs are combined into the ruler by AND: their black pixels
// darken whatever lies under them.
void CPaneRuler::DrawLabel(HDC dc, int along, int across, int flags, double value) {
  const std::string text = LabelText(value);
  const int count = static_cast<int>(text.size());
  auto darken = [&](int x, int y) { SetPixel(dc, x, y, GetPixel(dc, x, y) & colours_.text); };
  if (IsHorizontal()) {
    const int left = (flags & kLabelRightAligned) ? along + 1 - kLabelAdvance * count : along;
    const int top = (flags & kLabelShifted) ? across - kGlyphCell : across;
    for (int i = 0; i < count; ++i) {
      for (int row = 0; row < kGlyphRows; ++row) {
        for (int column = 0; column < kGlyphColumns; ++column) {
          if (GlyphPixel(text[i], column, row))
            darken(left + kLabelAdvance * i + column, top + row);
        }
      }
    }
    return;
  }
  // Turned glyphs read upward: the first character lowest.
  const int bottom = (flags & kLabelShifted) ? along : along + kLabelAdvance * count + 1;
  const int left = (flags & kLabelRightAligned) ? across - kGlyphCell : across;
  for (int i = 0; i < count; ++i) {
    const int cellBottom = bottom - kLabelAdvance * i;
    for (int row = 0; row < kGlyphRows; ++row) {
      for (int column = 0; column < kGlyphColumns; ++column) {
        // Glyph rows run to the right and columns upward, which turns the glyph a quarter to the
        // left.
        if (GlyphPixel(text[i], column, row)) darken(left + row, cellBottom - 1 - column);
      }
    }
  }
}

void CPaneRuler::DrawUnitBox(HDC dc, const RECT& rect) {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int thickness = Thickness();
  const int width = GetUnitBoxWidth();
  const RECT box{client.right - width, 0, client.right, thickness};
  if (rect.right < box.left || width <= 0) return;
  FillPaneRect(dc, box, colours_.background);
  const std::u16string text = UnitText(UnitCode(), UnitName());
  // The text is drawn twice, first in the highlight colour one pixel right and down, then in the
  // text colour over it, which leaves a light edge. Both are clipped to the box, so a long name
  // cannot run past it.
  DrawPaneText(dc, box.left + kUnitTextLeft + 1, box.top + kUnitTextTop + 1, colours_.highlight,
               text, kUnitText, &box);
  DrawPaneText(dc, box.left + kUnitTextLeft, box.top + kUnitTextTop, colours_.text, text, kUnitText,
               &box);
  DrawPaneLine(dc, box.left, box.top, box.right, box.top, colours_.highlight);
  DrawPaneLine(dc, box.left, box.top, box.left, box.bottom, colours_.highlight);
  DrawPaneLine(dc, box.left, box.bottom - 1, box.right, box.bottom - 1, colours_.edge);
  DrawPaneLine(dc, box.right - 1, box.top, box.right - 1, box.bottom, colours_.edge);
}

// The guides of the page shown (the background page edited while editing
// it) that cross the ruler within the rectangle: vertical lines on the
// horizontal ruler, horizontal ones on the vertical ruler.
void CPaneRuler::DrawScaleGuides(HDC dc, const RECT& rect) {
  CDravDoc* document = GetDocument();
  const int page = pane_->IsBackgroundEditing() ? pane_->GetTrackedPage() : pane_->GetCurrentPage();
  const PagePlaneSettings* settings = document->GetPageObject(page);
  if (!settings) return;
  const bool horizontal = IsHorizontal();
  const uint16_t axis = horizontal ? ScaleGuide::kVertical : ScaleGuide::kHorizontal;
  const int thickness = Thickness();
  for (const ScaleGuide& guide : settings->scaleGuides) {
    if (guide.orientation != axis) continue;
    const int at =
        horizontal ? pane_->DocToClientX(guide.position) : pane_->DocToClientY(guide.position);
    const int low = horizontal ? rect.left : rect.top;
    const int high = horizontal ? rect.right : rect.bottom;
    if (at < low || at > high) continue;
    // The guide's mark: a dotted line across the ruler.
    if (horizontal) {
      DrawPaneLine(dc, at, 0, at, thickness - 1, colours_.originFill, PS_DOT);
    } else {
      DrawPaneLine(dc, 0, at, thickness - 1, at, colours_.originFill, PS_DOT);
    }
  }
}

// The mouse mark.

void CPaneRuler::DrawMarkLine(HDC dc, int position) {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  // With XOR, a second drawing at the same position erases the first. The client size and the unit
  // box width must be the same at both calls, or the limit test may answer differently and leave a
  // line behind.
  const int oldRop = SetROP2(dc, R2_XORPEN);
  if (IsHorizontal()) {
    const int limit = client.right - GetUnitBoxWidth();
    if (position <= limit) {
      DrawPaneLine(dc, position, client.top + 1, position, client.bottom - 1, kMarkColour);
    }
  } else {
    DrawPaneLine(dc, client.left + 1, position, client.right - 1, position, kMarkColour);
  }
  SetROP2(dc, oldRop);
}

// Moves the mark to point, or removes it when point is null. The old line is erased before mark_
// changes, since mark_ is the record of where it stands. While the window is hidden nothing is
// drawn and mark_ stays as it is.
void CPaneRuler::SetMark(const POINT* point) {
  if (mark_ == kNoMark && !point) return;
  if (!m_hWnd || !IsWindowVisible(m_hWnd)) return;
  HDC dc = paintDC_ ? paintDC_ : ::GetDC(m_hWnd);
  if (mark_ != kNoMark) DrawMarkLine(dc, mark_);
  mark_ = point ? (IsHorizontal() ? point->x : point->y) : kNoMark;
  if (mark_ != kNoMark) DrawMarkLine(dc, mark_);
  // A context lent by OnPaint belongs to its BeginPaint and EndPaint, so it is not released here.
  if (!paintDC_) ::ReleaseDC(m_hWnd, dc);
}
