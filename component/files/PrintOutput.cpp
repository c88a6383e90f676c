/*
 * Draws one print sheet through the graphics library and the figure store. DrawSheet passes a
 * PrintSheetContext to DrawSheetCells, which walks the cells in row order, or takes the whole
 * sheet as one cell. In each cell the sheet clip is set first, then come ornaments, page number,
 * frames and plane label, and last the page's figures through a temporary store view. Helpers work
 * in 1/100 mm sheet units and turn to device dots when they draw. A helper that fails returns
 * false, and the first failure ends the sheet with a state that tells page drawing apart from the
 * rest.
 */
#include "files/PrintOutput.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "bwfdm/FdmView.h"
#include "bwgci/GciDraw.h"
#include "bwgci/GciText.h"
#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"
#include "files/PrintProgressDialog.h"
#include "geometry/PlaneMasks.h"
#include "objectmodel/PageSetup.h"
#include "ruzare/Printer.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"
#include "shell/PasteFrameDrawing.h"
#include "win/Gdi.h"
#include "zidu/Exceptions.h"

namespace {

constexpr double kHundredthsPerInch = 2540;
// Ornament lines are cut to this many characters, while a page number text that reaches it fails
// the sheet.
constexpr size_t kTextLimit = 255;
constexpr char16_t kPageUnit[] = u"頁";
constexpr COLORREF kPaperWhite = 0xFFFFFF;
constexpr int kTopSlots = 0;
// Slots run left, centre, right from each of these starts, so 4 is the bottom centre ornament.
constexpr int kBottomSlots = 3;
constexpr int32_t kFramePenWidth = 20;
// Layout printing of planes labels the assist-line and view-object planes
// by name.
constexpr uint16_t kAssistPlane = 0x4000;
// Plane bits travel in int16_t entries, where this value is negative; they must be cast back to
// uint16_t before they are compared with it.
constexpr uint16_t kViewPlane = 0x8000;

// Page number positions.
constexpr int16_t kTopLeft = 5, kTopRight = 6, kBottomLeft = 7, kBottomRight = 8;
constexpr int16_t kTopCentre = 10, kBottomCentre = 11;

std::u16string PrintDigits(int value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

// The product is formed in 64 bits because a length times a ratio can pass the 32-bit range. The
// division truncates: 21001 at 707/1000 gives 14847.
int32_t ScaledByRatio(int32_t value, int32_t numerator, int32_t denominator) {
  return static_cast<int32_t>(int64_t{value} * numerator / denominator);
}

// A sheet length in device units.
int SheetDots(double hundredths) {
  // Floor of the value plus a half rounds the same way on both sides of zero; a plain cast would
  // pull negative coordinates, which divided printing produces, towards zero.
  return static_cast<int>(std::floor(hundredths * kPrnDotsPerInch / kHundredthsPerInch + 0.5));
}

// A sheet point on the device.
POINT SheetToDevice(const PrintSheetContext& sheet, double x, double y) {
  // The origin is added before rounding, so a point is rounded once and shared edges meet on the
  // same dot.
  return POINT{SheetDots(x + sheet.originX), SheetDots(y + sheet.originY)};
}

// Rectangles that do not meet give an inverted result, not a zero one; test it with
// IsEmptySheetRect before use.
SheetRect IntersectSheetRects(const SheetRect& a, const SheetRect& b) {
  return SheetRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom)};
}

bool IsEmptySheetRect(const SheetRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The device clip of the sheet: the sheet and, in divided printing, the
// paper less the margins of its inner edges.
void ClipToSheet(const PrintSheetContext& sheet, const CPageSetup::Values& v) {
  SheetRect clip{0, 0, sheet.sheetWidth, sheet.sheetHeight};
  if (v.dividedPrinting) {
    // The paper seen in sheet coordinates. With originX -19000 and a paper 21000 wide it spans
    // 19000 to 40000, and an inner left edge with a margin of 1000 moves its start to 20000.
    SheetRect paper{-sheet.originX, -sheet.originY, sheet.paperWidth - sheet.originX,
                    sheet.paperHeight - sheet.originY};
    if (sheet.divisionEdges & 1) paper.top += v.dividedTopMargin;
    if (sheet.divisionEdges & 2) paper.bottom -= v.dividedBottomMargin;
    if (sheet.divisionEdges & 4) paper.left += v.dividedLeftMargin;
    if (sheet.divisionEdges & 8) paper.right -= v.dividedRightMargin;
    clip = IntersectSheetRects(clip, paper);
  }
  const POINT a = SheetToDevice(sheet, clip.left, clip.top);
  const POINT b = SheetToDevice(sheet, clip.right, clip.bottom);
  // IntersectClipRect can only shrink the clip in force, so the earlier region is dropped first.
  SelectClipRgn(sheet.dc, nullptr);
  IntersectClipRect(sheet.dc, a.x, a.y, b.x, b.y);
}

// One line of text in a character style, on the sheet.
struct TextStyle {
  // Both font pointers are borrowed; the record or array behind them must outlive the style.
  const uint8_t* japanese;
  const uint8_t* latin;
  double size;  // 1/100 mm on the sheet
  // A percentage of the character's width when unit is 1, otherwise a length in 1/100 mm.
  int32_t spacing;
  int16_t unit;
};

// The result points into the given record, so pass one that stays in place while the text is
// drawn. Units other than 1 are folded to 2, the absolute spacing.
TextStyle PrintTextStyleOf(const CPageSetup::CharStyleRecord& style, int32_t scale) {
  const uint8_t* s = style.data();
  const int16_t unit = shared::ReadI16LE(s + CPageSetup::kStyleSpacingUnitAt);
  return TextStyle{s, s + CPageSetup::kStyleLatinFontAt,
                   shared::ReadI32LE(s + CPageSetup::kStyleSizeAt) * scale / 1000.0,
                   shared::ReadI32LE(s + CPageSetup::kStyleSpacingAt),
                   static_cast<int16_t>(unit == 1 ? 1 : 2)};
}

// Half-width kana count as Latin here, so they are measured and drawn with the Latin font.
// Measuring and run splitting both rely on this one test and must keep agreeing.
bool IsLatinPrintChar(char16_t c) {
  return (TexCharFontFlags(c, nullptr) & (kTexCharFontWidthFlags | kTexCharHalfKana)) != 0;
}

// Draws text with its left, centre or right at x (alignment 1-3 and 4-6)
// and below y (vertical 1) or above it (2): Japanese characters a size
// wide (half for half-width ones), Latin ones their font's advance, with
// the spacing between characters.
bool DrawTextLine(const PrintSheetContext& sheet, const TextStyle& style, std::u16string_view text,
                  double x, double y, int alignment, int vertical) {
  std::vector<double> advances;
  double total = 0;
  for (char16_t c : text) {
    const bool latin = IsLatinPrintChar(c);
    double advance = 0;
    if (latin) {
      const double w = TexGetCharWidth1024(style.latin, c) * style.size / kTexAdvanceUnits;
      // Absolute spacing counts half for a Latin character, just as a Japanese character that is
      // not full width gets half of size plus spacing.
      advance = style.unit == 1 ? w * (100 + style.spacing) / 100 : w + style.spacing / 2.0;
    } else {
      const double full =
          style.unit == 1 ? style.size * (100 + style.spacing) / 100 : style.size + style.spacing;
      advance = TexIsFullWidthChar(c, nullptr) ? full : full / 2;
    }
    advances.push_back(advance);
    total += advance;
  }
  // The spacing after the last character is not part of the visible width; left in, it would shift
  // centred and right-aligned text. At size 400 with 25 percent spacing the last advance is 500,
  // and 500 x 25 / 125 takes the extra 100 off again.
  if (!text.empty()) {
    const bool lastLatin = IsLatinPrintChar(text.back());
    const double w = advances.back();
    total -= style.unit == 1 ? w * style.spacing / (100.0 + style.spacing)
                             : (lastLatin ? style.spacing / 2.0 : style.spacing);
  }
  // Alignments 1 and 4 keep x as the left end.
  double left = x;
  if (alignment == 2 || alignment == 5) left = x - total / 2;
  if (alignment == 3 || alignment == 6) left = x - total;
  // Glyphs are placed by their centre, so the line's centre lies half a size below or above y.
  const double centreY = vertical == 1 ? y + style.size / 2 : y - style.size / 2;
  const double emDots = style.size * kPrnDotsPerInch / kHundredthsPerInch;
  // The Japanese characters as one run and the Latin ones as another. Each
  // character's glyph starts where the advances before it end, as a run
  // with explicit advances is placed: the graphics library centres a glyph
  // by the advance it draws it with, so the cell centre handed over is the
  // origin plus half that advance. (Centred in its own cell instead, a
  // glyph whose drawn advance differs from its measured one leaves a gap
  // or an overlap where the runs meet.)
  for (bool latinRun : {false, true}) {
    std::vector<WCHAR> codes;
    std::vector<double> origins;
    // The position moves on over characters of both runs, which leaves room in one run for the
    // characters of the other.
    double at = left;
    for (size_t i = 0; i < text.size(); ++i) {
      if (IsLatinPrintChar(text[i]) == latinRun) {
        codes.push_back(text[i]);
        origins.push_back((at + sheet.originX) * kPrnDotsPerInch / kHundredthsPerInch);
      }
      at += advances[i];
    }
    // A text of one kind has one empty run; an empty text has two and succeeds without drawing.
    if (codes.empty()) continue;
    GciTextOutput output{};
    // The font takes a height in whole dots, while output.size keeps the unrounded one.
    output.font = TexLogFontOf(latinRun ? style.latin : style.japanese, SheetDots(style.size));
    output.size = emDots;
    output.scaleX = output.scaleY = GCI_TEXT_SCALE_ONE;
    output.kind = GCI_TEXT_FILLED;
    output.colour = 0;
    std::vector<double> drawn(codes.size());
    const int count = static_cast<int>(codes.size());
    if (!GciGetGlyphAdvances(sheet.gci, &output, codes.data(), count, drawn.data())) return false;
    std::vector<GciGlyph> glyphs;
    // This y hides the parameter: it is in device dots, not sheet units.
    const double y = (centreY + sheet.originY) * kPrnDotsPerInch / kHundredthsPerInch;
    for (size_t i = 0; i < codes.size(); ++i) {
      glyphs.push_back(GciGlyph{origins[i] + drawn[i] / 2, y, codes[i]});
    }
    if (!GciDrawTextEx(sheet.gci, &output, glyphs.data(), count)) return false;
  }
  return true;
}

// The rectangle ornaments and page numbers stand in (sheet units), and
// their margins: as stored in layout printing, else scaled by the fit.
int32_t PrintMarginOf(const PrintSheetContext& sheet, int32_t margin) {
  // Layout printing scales by the ratio its cells are drawn at, other printing by the fit ratio: a
  // margin of 1000 at 500 becomes 500.
  return sheet.layout ? ScaledByRatio(margin, sheet.ratio, 1000)
                      : ScaledByRatio(margin, sheet.fitRatio, 1000);
}

// Cells count from 1. Entries are page numbers only when the layout's target is 1; for planes they
// are bits, and the page is the sheet's own.
int PrintedPageOf(const PrintSheetContext& sheet, int cell) {
  const bool pagesInCells = sheet.layout && sheet.layout->target == 1;
  return pagesInCells ? sheet.item->entries[size_t(cell - 1)] : sheet.item->page;
}

bool DrawOrnaments(const PrintSheetContext& sheet, const CPageSetup& setup, int cell,
                   const SheetRect& r) {
  const CPageSetup::Values& v = setup.m_values;
  // Page 3 with an offset of 5 prints as 7; the default offset of 1 leaves the number as it is.
  const int32_t page = PrintedPageOf(sheet, cell) + sheet.pageNumberOffset - 1;
  const int32_t left = PrintMarginOf(sheet, v.leftMargin);
  const int32_t right = PrintMarginOf(sheet, v.rightMargin);
  // Outside layout printing the text keeps its full size even where the fit ratio shrinks the
  // margins.
  const TextStyle style = PrintTextStyleOf(v.ornamentStyle, sheet.layout ? sheet.ratio : 1000);
  for (const int first : {kTopSlots, kBottomSlots}) {
    const bool top = first == kTopSlots;
    if (!(top ? v.topOrnament : v.bottomOrnament)) continue;
    const double y = top ? r.top + PrintMarginOf(sheet, v.topOrnamentMargin)
                         : r.bottom - PrintMarginOf(sheet, v.bottomOrnamentMargin);
    for (int slot = 0; slot < 3; ++slot) {
      const std::u16string text = setup.GetOrnamentText(size_t(first + slot));
      if (text.empty()) continue;
      const std::u16string expanded =
          ExpandOrnamentText(text, page, sheet.name, sheet.title, sheet.printTime, kTextLimit);
      // A text made only of placeholders can expand to nothing, for example when the document's
      // name is empty.
      if (expanded.empty()) continue;
      // The centre slot is centred between the margins, not on the rectangle: 0 to 21000 with
      // margins 2000 and 1000 gives 11000.
      const double x = slot == 0   ? r.left + left
                       : slot == 1 ? (r.left + r.right + left - right) / 2.0
                                   : r.right - right;
      // Slot numbers plus 1 match the alignments of DrawTextLine: bottom centre is 3 + 1 + 1 = 5,
      // which centres. Top lines hang below y and bottom lines stand above it.
      if (!DrawTextLine(sheet, style, expanded, x, y, first + slot + 1, top ? 1 : 2)) return false;
    }
  }
  return true;
}

bool DrawPageNumber(const PrintSheetContext& sheet, const CPageSetup& setup, int cell,
                    const SheetRect& r, int* state) {
  const CPageSetup::Values& v = setup.m_values;
  const int16_t position = v.pageNumberPosition;
  if (!sheet.pageNumbers || position == 0) return true;
  const int32_t number = PrintedPageOf(sheet, cell) + sheet.pageNumberOffset - 1;
  // A number outside this range is left off the sheet; it does not fail the job.
  if (number < 1 || number > 32767) return true;
  std::u16string text;
  if (!ExpandPageNumberText(setup.Decoration(), number, kTextLimit, &text)) {
    *state = kPrintStateDrawing;
    return false;
  }
  if (text.empty()) return true;
  const bool top = position == kTopLeft || position == kTopRight || position == kTopCentre;
  const int32_t left = PrintMarginOf(sheet, v.leftMargin);
  const int32_t right = PrintMarginOf(sheet, v.rightMargin);
  const int32_t margin = PrintMarginOf(sheet, v.pageNumberMargin);
  // Bottom centre is the default: a nonzero position that none of the tests below or above match
  // ends up here.
  double x = (r.left + r.right + left - right) / 2.0;
  // Alignments 1-3 and 4-6 act alike in DrawTextLine; its last argument decides whether the text
  // lies above or below y.
  int alignment = top ? 5 : 2;
  if (position == kTopLeft || position == kBottomLeft) {
    x = r.left + left;
    alignment = top ? 4 : 1;
  } else if (position == kTopRight || position == kBottomRight) {
    x = r.right - right;
    alignment = top ? 6 : 3;
  }
  const double y = top ? r.top + margin : r.bottom - margin;
  const TextStyle style = PrintTextStyleOf(v.pageNumberStyle, sheet.layout ? sheet.ratio : 1000);
  if (!DrawTextLine(sheet, style, text, x, y, alignment, top ? 1 : 2)) {
    *state = kPrintStateDrawing;
    return false;
  }
  return true;
}

// The printable rectangle of a cell on the sheet.
SheetRect PrintableOf(const PrintSheetContext& sheet, const CPageSetup::Values& v,
                      const SheetRect& cell) {
  const int32_t f = sheet.fitRatio;
  SheetRect r;
  r.left = cell.left + ScaledByRatio(v.leftMargin, f, 1000);
  r.top = cell.top + ScaledByRatio(v.topMargin, f, 1000);
  // The width is the page less both margins, scaled as one length. A page of 21000 with margins of
  // 1000 at fit 500 runs from 500 to 500 + 9500 = 10000 in a cell at 0.
  r.right = r.left + ScaledByRatio(sheet.pageWidth - v.rightMargin - v.leftMargin, f, 1000);
  r.bottom = r.top + ScaledByRatio(sheet.pageHeight - v.bottomMargin - v.topMargin, f, 1000);
  return r;
}

// Needs sheet.layout to be set; DrawSheetCells calls it in layout printing only.
bool DrawFrames(const PrintSheetContext& sheet, const CPageSetup::Values& v,
                const SheetRect& cell) {
  const LayoutPrintOptions& layout = *sheet.layout;
  if (!layout.paperFrame && !layout.marginFrame) return true;
  // The pen shrinks with the cell, 20 becoming 10 at ratio 500, but stays at least one dot wide.
  const int width = std::max(1, SheetDots(ScaledByRatio(kFramePenWidth, sheet.ratio, 1000)));
  // The paper frame is solid, the margin frame dotted.
  const GciPenDescription solid{GCI_PEN_SOLID, 0, width};
  const GciPenDescription dotted{GCI_PEN_DOTTED, 0, width};
  // Both start as null so that the cleanup releases just the pens that were created.
  HGCIOBJ paperPen = nullptr;
  HGCIOBJ marginPen = nullptr;
  bool drawn =
      GciCreatePen(sheet.gci, &solid, &paperPen) && GciCreatePen(sheet.gci, &dotted, &marginPen);
  HGCIOBJ before = GciSelectObject(sheet.gci, nullptr);
  const auto frame = [&](HGCIOBJ pen, const SheetRect& r) {
    GciSelectObject(sheet.gci, pen);
    const POINT a = SheetToDevice(sheet, r.left, r.top);
    const POINT b = SheetToDevice(sheet, r.right, r.bottom);
    // The rectangle is drawn first and the flag joined after it, so an earlier failure is kept.
    drawn = GciRectangle(sheet.gci, a.x, a.y, b.x + 1, b.y + 1) && drawn;
  };
  if (drawn && layout.paperFrame) frame(paperPen, cell);
  if (drawn && layout.marginFrame) frame(marginPen, PrintableOf(sheet, v, cell));
  // The former object is selected back before the pens are released, so that the context does not
  // go on holding a released pen.
  GciSelectObject(sheet.gci, before);
  if (paperPen) GciReleaseObject(paperPen);
  if (marginPen) GciReleaseObject(marginPen);
  return drawn;
}

bool DrawPlaneLabel(const PrintSheetContext& sheet, int cell, const SheetRect& r) {
  // The cast undoes the sign of the stored entry; without it the view plane's bit would not
  // compare equal.
  const auto plane = static_cast<uint16_t>(sheet.item->entries[size_t(cell - 1)]);
  std::u16string label;
  if (plane == kAssistPlane) {
    label = u"補助線";
  } else if (plane == kViewPlane) {
    label = u"ビュー";
  } else {
    FormatPlaneLetters(plane, &label);
  }
  const int32_t ratio = sheet.ratio;
  // The height is in page units and is multiplied by the ratio below. Below 250 the label prints
  // at a constant 185 (1.85 mm), from 1000 at a constant 370, and between them it grows: ratio 500
  // gives 616, which prints at 308.
  double height = 0;
  if (ratio < 250) {
    height = 185000.0 / ratio;
  } else if (ratio >= 1000) {
    height = 370000.0 / ratio;
  } else {
    height = std::trunc((2 + (250 - ratio) * 0.0013333333333333333) * 370);
  }
  std::array<uint8_t, 168> font{};
  TexInitFontDesc(font.data());
  const TextStyle style{font.data(), font.data(), height * ratio / 1000, 0, 1};
  return DrawTextLine(sheet, style, label, r.left, r.top, 1, 1);
}

// A drawing view of the document's page set, closed whatever happens, and
// the store's output bound to the sheet meanwhile.
class SheetView {
 public:
  SheetView(CDravDoc& document, HGCI gci) : store_(document.GetStore()) {
    const FDMPAGESET set = ToStorePageSet(document.GetPageSet());
    // The store's former output is kept in previous_ for the destructor to put back.
    bound_ = FdmSetDC(store_, reinterpret_cast<HANDLE>(gci), &previous_) != 0;
    id_ = FdmOpenView(store_, &set);
  }
  ~SheetView() {
    // The view is closed while the sheet is still bound; then the sheet is released and the former
    // output restored.
    if (id_) FdmCloseView(store_, id_);
    FdmReleaseDC(store_);
    if (previous_) FdmSetDC(store_, previous_);
  }
  SheetView(const SheetView&) = delete;
  SheetView& operator=(const SheetView&) = delete;
  // Answers 0 when either the binding or the view failed, so callers have one value to test.
  int id() const { return bound_ ? id_ : 0; }

 private:
  HFDM store_;
  HANDLE previous_ = nullptr;
  bool bound_ = false;
  int id_ = 0;
};

bool DrawPage(CDravDoc& document, const PrintSheetContext& sheet, const CPageSetup::Values& v,
              int cell, const SheetRect& cellRect) {
  const int16_t target = sheet.item->target;
  const bool planesInCells = sheet.layout && sheet.layout->target == 2;
  const int page = planesInCells ? sheet.item->page : PrintedPageOf(sheet, cell);
  // Pages count from 1: page 3 with a first index of 2 is slot 4. Targets other than 1 count from
  // the first back page.
  const int slot =
      page + (target == 1 ? document.GetFirstPageIndex() : document.GetFirstBackPageIndex()) - 1;
  // Without a picture pane these defaults stand: all planes, no back pages.
  uint16_t planes = 0xFFFF;
  uint16_t backPages = 0;
  if (CEditPane* pane = document.GetPicturePane()) {
    document.GetPictureMasks(pane, slot, &planes, &backPages);
  }
  // The cell's plane replaces the pane's plane mask, while the back pages of the pane stay in
  // force.
  if (planesInCells) planes = static_cast<uint16_t>(sheet.item->entries[size_t(cell - 1)]);
  const int32_t r = sheet.ratio;
  const SheetRect printable = PrintableOf(sheet, v, cellRect);
  double cornerX = printable.left;
  double cornerY = printable.top;
  // The corner comes from the fitted margins, but the extent follows the drawing ratio, because
  // the figures are drawn at that ratio.
  SheetRect clip{
      printable.left, printable.top,
      printable.left + ScaledByRatio(sheet.pageWidth - v.rightMargin - v.leftMargin, r, 1000),
      printable.top + ScaledByRatio(sheet.pageHeight - v.bottomMargin - v.topMargin, r, 1000)};
  if (const PartPrintArea* region = sheet.region) {
    // Page corner and clip move by the same offset, so the region's content stays inside its
    // window. A region from 5000 with offset -3000 at ratio 1000 starts 2000 right of the
    // printable corner.
    cornerX += ScaledByRatio(region->offsetX, r, 1000);
    cornerY += ScaledByRatio(region->offsetY, r, 1000);
    clip = SheetRect{ScaledByRatio(region->left + region->offsetX, r, 1000) + printable.left,
                     ScaledByRatio(region->top + region->offsetY, r, 1000) + printable.top,
                     ScaledByRatio(region->right + region->offsetX, r, 1000) + printable.left,
                     ScaledByRatio(region->bottom + region->offsetY, r, 1000) + printable.top};
  }
  clip = IntersectSheetRects(clip, cellRect);
  // Nothing visible counts as success, and the store is left untouched.
  if (IsEmptySheetRect(clip)) return true;
  HFDM store = document.GetStore();
  SheetView view(document, sheet.gci);
  const int id = view.id();
  if (!id) return false;
  // The page's top-left corner lands on the printable corner.
  POINT corner{CDravDoc::kPageOrigin, CDravDoc::kPageOrigin};
  const POINT wanted = SheetToDevice(sheet, cornerX, cornerY);
  const POINT a = SheetToDevice(sheet, clip.left, clip.top);
  const POINT b = SheetToDevice(sheet, clip.right, clip.bottom);
  // The order matters: the view is first set without an offset, the page corner is measured under
  // it, and the second transform takes off the difference. A corner landing at dot 300 that is
  // wanted at 120 gives an offset of 180. The chain stops at the first call that fails.
  bool drawn =
      FdmOrd130(store, id, 1000, 1000) && FdmSetViewTransform(store, id, slot, 0, 0, r, r) &&
      FdmDocToDevicePoint(store, id, &corner) &&
      FdmSetViewTransform(store, id, slot, corner.x - wanted.x, corner.y - wanted.y, r, r) &&
      FdmSetViewClip(store, id, a.x, a.y, b.x, b.y) && FdmSetViewColor(store, id, planes) &&
      FdmSetViewPattern(store, id, backPages) && FdmSetViewBackground(store, id, kPaperWhite) &&
      FdmOrd50(store, id, v.linePatternStretch ? 0 : 1) && FdmOrd76(store, id, v.paintPattern - 1);
  if (!drawn) return false;
  InstallDrawCallback(store, &document);
  FdmSetViewMode(store, id, FDM_VIEW_PRINTING);
  // The result is held back so that the printing mode is switched off after a failed drawing too.
  drawn = FdmDrawView(store, id) != 0;
  FdmSetViewMode(store, id, 0);
  FdmOrd34(store, id);
  return drawn;
}

}  // namespace

SheetRect CellRectangle(const PrintSheetContext& sheet, int row, int column) {
  if (!sheet.layout) {
    return SheetRect{0, 0, ScaledByRatio(sheet.pageWidth, sheet.fitRatio, 1000),
                     ScaledByRatio(sheet.pageHeight, sheet.fitRatio, 1000)};
  }
  const LayoutPrintOptions& l = *sheet.layout;
  const int32_t cw = ScaledByRatio(sheet.pageWidth, sheet.ratio, 1000);
  const int32_t ch = ScaledByRatio(sheet.pageHeight, sheet.ratio, 1000);
  // What cells and margins leave over is shared among the gaps; a single column has none, and the
  // test avoids dividing by zero. A sheet of 21000 with two cells of 9000 and margins of 1000
  // leaves a gap of 1000, so the second cell starts at 11000 and ends at 20000, on the right
  // margin.
  const int32_t gap =
      l.hDivision > 1
          ? (sheet.sheetWidth - l.hDivision * cw - l.leftMargin - l.rightMargin) / (l.hDivision - 1)
          : 0;
  const int32_t vgap = l.vDivision > 1
                           ? (sheet.sheetHeight - l.vDivision * ch - l.topMargin - l.bottomMargin) /
                                 (l.vDivision - 1)
                           : 0;
  const int32_t left = column * (gap + cw) + l.leftMargin;
  const int32_t top = row * (vgap + ch) + l.topMargin;
  return SheetRect{left, top, left + cw, top + ch};
}

namespace {

bool DrawSheetCells(CDravDoc& document, const PrintSheetContext& sheet, int* state) {
  const CPageSetup& setup = *document.GetPageSetup();
  const CPageSetup::Values& v = setup.m_values;
  const auto showPage = [&sheet](int page) {
    if (sheet.dialog) sheet.dialog->ShowPage(PrintDigits(page) + kPageUnit);
  };
  showPage(sheet.item->page);
  const int rows = sheet.layout ? sheet.layout->vDivision : 1;
  const int columns = sheet.layout ? sheet.layout->hDivision : 1;
  // The last sheet may hold fewer entries than the grid has cells; entries beyond the grid are cut
  // off by the row test in the loop.
  const int cells = sheet.layout ? static_cast<int>(sheet.item->entries.size()) : 1;
  const SheetRect sheetRect{0, 0, sheet.sheetWidth, sheet.sheetHeight};
  for (int cell = 1; cell <= cells; ++cell) {
    // Cells fill row by row: with 3 columns, cell 5 is row 1, column 1, both from 0.
    const int row = (cell - 1) / columns;
    const int column = (cell - 1) % columns;
    if (row >= rows) break;
    const SheetRect cellRect = CellRectangle(sheet, row, column);
    // Ornaments and page numbers can lie outside the page's printable area, so each cell starts
    // again from the sheet's clip.
    ClipToSheet(sheet, v);
    if (!sheet.wholeSheet) {
      // In layout printing every cell carries its own ornaments and number; otherwise they stand
      // at the edges of the sheet, not of the fitted page.
      const SheetRect around = sheet.layout ? cellRect : sheetRect;
      if (!DrawOrnaments(sheet, setup, cell, around)) {
        *state = kPrintStateDrawing;
        return false;
      }
      if (!DrawPageNumber(sheet, setup, cell, around, state)) return false;
    }
    if (sheet.layout) {
      if (!DrawFrames(sheet, v, cellRect)) {
        *state = kPrintStateDrawing;
        return false;
      }
      // The target test must come along with planeInfo: with pages in the cells the entries are
      // page numbers, not plane bits.
      if (sheet.layout->target == 2 && sheet.layout->planeInfo &&
          !DrawPlaneLabel(sheet, cell, cellRect)) {
        *state = kPrintStateDrawing;
        return false;
      }
    }
    if (!DrawPage(document, sheet, v, cell, cellRect)) {
      *state = kPrintStatePageDrawing;
      return false;
    }
    if (cell < cells && sheet.layout && sheet.layout->target == 1) {
      // Cells count from 1 and entries from 0, so this index is the next cell's page; cell < cells
      // keeps it in range.
      showPage(sheet.item->entries[size_t(cell)]);
    }
  }
  return true;
}

}  // namespace

bool DrawSheet(CDravDoc& document, const PrintSheetContext& sheet, int* state) {
  // A framework exception (the dialog, the text or the drawing libraries)
  // ends the sheet and the job instead of leaving the printer mid-sheet.
  try {
    return DrawSheetCells(document, sheet, state);
  } catch (CException* e) {
    // Framework exceptions are caught by pointer and have to be freed through Delete.
    e->Delete();
    *state = kPrintStatePageDrawing;
    return false;
  }
}

std::u16string ExpandOrnamentText(std::u16string_view text, int page, std::u16string_view name,
                                  std::u16string_view title, const std::tm& time, size_t limit) {
  const auto two = [](int value) {
    std::u16string digits = PrintDigits(value % 100);
    // Years are counted from 1900, so 105 becomes "05".
    return digits.size() < 2 ? u"0" + digits : digits;
  };
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // A percent sign at the very end has no letter after it and is kept as text.
    if ((c != u'%' && c != u'％') || i + 1 == text.size()) {
      out.push_back(c);
      continue;
    }
    char16_t letter = text[i + 1];
    // Full-width letters and capitals are folded to ASCII small letters, so the switch needs one
    // case for each placeholder.
    if (letter >= u'ａ' && letter <= u'ｚ') letter = static_cast<char16_t>(letter - u'ａ' + u'a');
    if (letter >= u'Ａ' && letter <= u'Ｚ') letter = static_cast<char16_t>(letter - u'Ａ' + u'a');
    if (letter >= u'A' && letter <= u'Z') letter = static_cast<char16_t>(letter - u'A' + u'a');
    std::u16string value;
    switch (letter) {
      case u'd':
        value = two(time.tm_year) + u"/" + two(time.tm_mon + 1) + u"/" + two(time.tm_mday);
        break;
      case u't':
        value = two(time.tm_hour) + u":" + two(time.tm_min);
        break;
      case u'p':
        value = page < 1 ? u" " : PrintDigits(page);
        break;
      case u'f':
        value = name;
        break;
      case u'm':
        value = title;
        break;
      default:
        // Only the sign is written and the index stays put, so the next character is read afresh:
        // "%%D" gives "%" followed by the date.
        out.push_back(c);
        continue;
    }
    out += value;
    ++i;
  }
  // The cut comes after the expansion, so a long name or title can push out the text behind it.
  if (out.size() > limit) out.resize(limit);
  return out;
}

bool ExpandPageNumberText(std::u16string_view decoration, int number, size_t limit,
                          std::u16string* text) {
  text->clear();
  const std::u16string digits = PrintDigits(number);
  for (char16_t c : decoration) {
    if (c == u'?') {
      *text += digits;
    } else {
      text->push_back(c);
    }
  }
  // The length must stay below the limit, so 254 characters is the longest text at 255. The text
  // is filled in even when the answer is false.
  return text->size() < limit;
}
