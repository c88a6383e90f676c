// The open frame's lines drawn by the editor straight into a pane: each
// character with the output record its style gives (colour, font, size,
// scales, rotation, slant, weight), sent to the text graphics context in
// batches of up to 100 characters that share one record.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "bwgci/GciDraw.h"
#include "bwtex/TexFont.h"
#include "shared/ByteOrder.h"
#include "text/EditMarkFont.h"
#include "text/TextFrameEditor.h"
#include "text/TextFramePane.h"
#include "win/Gdi.h"
#include "win/Paint.h"

using namespace textlayout;
using namespace textstore;

namespace {

constexpr int kCompositionAt = 36;
constexpr uint16_t kDirectionMask = 0x0007;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr char16_t kIdeographicSpace = 0x3000;
constexpr int kFullTurn = 3600;
constexpr int kRotationStep = 50;
constexpr int kSlantStep = 5;
constexpr int kSlantOffset = 35;
constexpr int kTenthsPerDegree = 10;
constexpr int kBoldOutline = 6;
constexpr int kOpenOutline = 4;
constexpr int kOutlineFactor = 10;
constexpr int kBoldOutlineLess = 45;
constexpr int kOpenBoldEmbolden = 15;
constexpr int kBoldEmboldenNum = 5;
constexpr int kBoldEmboldenDen = 2;
constexpr int kScaleStep = 5;
constexpr int kScaleOffset = 45;
constexpr int kPercent = 100;
constexpr int kTailEraseLead = 53;   // units left of a redrawn tail also erased
constexpr int kTailEraseMargin = 5;  // units above and below a line erased
constexpr int kOneLineReach = 50;    // and more in the one-line writing modes
constexpr int kFillFlagsAt = 25;
constexpr uint8_t kTransparentBit = 0x80;
constexpr int kRedrawMarksOnly = 2;
constexpr int kRedrawWhole = 3;  // lines drawn without the edit marks after
// How far a decoration reaches past a character's cell (the widest border
// pen), and the italic value whose boxes widen most.
constexpr int32_t kDecorationReach = 53;
constexpr int kWidestItalic = 1;
constexpr int kLineGapAt = 48;
constexpr int kJapaneseFontAt = 40;
// The colour of the text state a redraw starts from.
constexpr COLORREF kResetColour = 255;

// The turn writing modes 3, 4 and 5 give every character.
int DirectionTurn(int direction) {
  switch (direction) {
    case 3:
      return 1800;
    case 4:
      return 900;
    case 5:
      return 2700;
    default:
      return 0;
  }
}

// A 5-bit scale code in 1/1024, to the nearest unit.
int ScalePer1024(int code) {
  if (code == 0) return GCI_TEXT_SCALE_ONE;
  return static_cast<int>(
      std::lround((code * kScaleStep + kScaleOffset) * double{GCI_TEXT_SCALE_ONE} / kPercent));
}

bool SameOutput(const GciTextOutput& a, const GciTextOutput& b) {
  return std::memcmp(&a.font, &b.font, sizeof a.font) == 0 && a.size == b.size &&
         a.scaleX == b.scaleX && a.scaleY == b.scaleY && a.rotation == b.rotation &&
         a.slant == b.slant && a.kind == b.kind && a.outlineWidth == b.outlineWidth &&
         a.emboldenWidth == b.emboldenWidth && a.colour == b.colour;
}

}  // namespace

GciTextOutput CTextFrameEditor::CharacterOutput(int index, double sizePixels, COLORREF background) {
  LoadAttributes(index);
  const uint8_t* a = currentAttributes_.data();
  GciTextOutput out{};
  uint8_t description[kFontDescriptionBytes];
  FontDescriptionOf(ResolveFontId(shared::ReadI16LE(currentFont_.data())), description);
  out.font = TexLogFontOf(description, 0);
  out.size = sizePixels;
  const int direction = shared::ReadU16LE(record_.data() + kCompositionAt) & kDirectionMask;
  out.rotation =
      ((a[kAttrRotationAt] & 0x7F) * kRotationStep + DirectionTurn(direction)) % kFullTurn;
  const int italic = a[kAttrItalicAt] >> 4;
  out.slant = italic >= 1 ? (italic * kSlantStep - kSlantOffset) * kTenthsPerDegree : 0;
  const int openFace = a[kAttrHScaleAt] >> 5;
  const int bold = a[kAttrVScaleAt] >> 5;
  if (openFace) {
    out.kind = GCI_TEXT_OUTLINED;
    out.outlineWidth = (bold * kBoldOutline + openFace * kOpenOutline) * kOutlineFactor -
                       (bold ? bold * kBoldOutlineLess : 0);
    out.emboldenWidth = bold * kOpenBoldEmbolden;
  } else {
    out.kind = GCI_TEXT_FILLED;
    out.emboldenWidth = bold * kBoldOutline * kBoldEmboldenNum / kBoldEmboldenDen;
  }
  out.scaleX = ScalePer1024(a[kAttrHScaleAt] & 0x1F);
  out.scaleY = ScalePer1024(a[kAttrVScaleAt] & 0x1F);
  if (direction == 4 || direction == 5) std::swap(out.scaleX, out.scaleY);
  // A character turned by its own style towards the line's cross direction
  // keeps its scales along its own axes.
  const int degrees = (a[kAttrRotationAt] & 0x7F) * kRotationStep / kTenthsPerDegree;
  if (((degrees > 45 && degrees < 135) || (degrees > 225 && degrees < 315)) &&
      out.scaleX != out.scaleY) {
    std::swap(out.scaleX, out.scaleY);
  }
  COLORREF colour = shared::ReadU32LE(a + kAttrColourAt);
  if (colour == kWhite) colour = background;
  if (colour == kBlack && background == kBlack) colour = kWhite;
  if (a[kAttrRotationAt] & 0x80) colour = background;  // reversed: drawn in the background
  out.colour = colour;
  return out;
}

void CTextFrameEditor::EmitCharacter(const GciTextOutput& output, double x, double y,
                                     char16_t code) {
  if (batchCount_ > 0 && !SameOutput(batchOutput_, output)) FlushBatch();
  batchOutput_ = output;
  batch_[static_cast<size_t>(batchCount_++)] = GciGlyph{x, y, code};
  if (batchCount_ == kBatchEntries) FlushBatch();
}

// Each entry's point is its character's cell centre, and the library
// centres the glyph's em square there: characters of a reduced size, and
// those of a turned frame, stand centred in their cells without a shift.
void CTextFrameEditor::FlushBatch() {
  if (batchCount_ > 0 && ScreenUpdating() && gci_) {
    GciDrawTextEx(gci_, &batchOutput_, batch_.data(), batchCount_);
  }
  batchCount_ = 0;
}

void CTextFrameEditor::ResetLineDrawingState() {
  batchCount_ = 0;
  GciTextOutput reset{};
  reset.colour = kResetColour;
  uint8_t description[kFontDescriptionBytes];
  FontDescriptionOf(ResolveFontId(shared::ReadI16LE(record_.data() + kJapaneseFontAt)),
                    description);
  reset.font = TexLogFontOf(description, 0);
  reset.scaleX = GCI_TEXT_SCALE_ONE;
  reset.scaleY = GCI_TEXT_SCALE_ONE;
  batchOutput_ = reset;
}

void CTextFrameEditor::LoadPaneRect(ITextFramePane* pane) {
  paneRectKnown_ = false;
  const FDMRECT visible = pane ? pane->TextPaneVisibleRect() : FDMRECT{};
  if (visible.right <= visible.left || visible.bottom <= visible.top) return;
  const POINT a = pane->TextPaneDocToClient(visible.left, visible.top);
  const POINT b = pane->TextPaneDocToClient(visible.right, visible.bottom);
  paneRect_ =
      RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
  paneRectKnown_ = true;
}

bool CTextFrameEditor::ClipToPane(ITextFramePane* pane, const FDMRECT& rect) {
  HDC dc = nullptr;
  if (!GciGetDC(gci_, &dc) || !dc) return false;
  const POINT a = pane->TextPaneDocToClient(rect.left, rect.top);
  const POINT b = pane->TextPaneDocToClient(rect.right, rect.bottom);
  RECT clip{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
  if (paneRectKnown_) {
    clip = RECT{std::max(clip.left, paneRect_.left), std::max(clip.top, paneRect_.top),
                std::min(clip.right, paneRect_.right), std::min(clip.bottom, paneRect_.bottom)};
  }
  if (clip.right <= clip.left || clip.bottom <= clip.top) return false;
  return IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom) != NULLREGION;
}

bool CTextFrameEditor::BeginPaneDrawing(ITextFramePane* pane, HDC dc) {
  if (!pane || !dc || !ScreenUpdating()) return false;
  if (!gci_) gci_ = GciCreateContext(nullptr);
  if (!gci_ || !GciAttachDC(gci_, dc)) return false;
  LoadPaneRect(pane);
  drawingRop_ = GciSetRop(gci_, GCI_ROP_COPY);
  COLORREF contrast = 0;
  drawingBackground_ = kWhite;
  pane->TextPaneBackground(&drawingBackground_, &contrast);
  return true;
}

void CTextFrameEditor::EndPaneDrawing() {
  GciSetRop(gci_, drawingRop_);
  GciDetachDC(gci_);
}

void CTextFrameEditor::DrawLine(ITextFramePane* pane, HDC dc, int line, int fromIndex) {
  if (!BeginPaneDrawing(pane, dc)) return;
  DrawLineInPane(pane, line, fromIndex);
  EndPaneDrawing();
}

void CTextFrameEditor::RedrawFrameInPane(ITextFramePane* pane, HDC dc) {
  ResetLineDrawingState();
  RedrawLines(pane, dc, 1, 0, std::max(1, LineCount()), kMarksAfresh);
}

void CTextFrameEditor::FillLayoutRect(ITextFramePane* pane, FDMRECT box, COLORREF colour,
                                      const uint8_t* rows) {
  LayoutToDocRect(&box);
  const POINT a = pane->TextPaneDocToClient(box.left, box.top);
  const POINT b = pane->TextPaneDocToClient(box.right, box.bottom);
  GciFillRectangle(gci_, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                   std::max(a.y, b.y), colour, rows);
}

int32_t CTextFrameEditor::ReachAlong(int line) const {
  return kDecorationReach + ItalicWidening(lines_[line].height, kWidestItalic);
}

int32_t CTextFrameEditor::ReachAcross() const {
  return std::max<int32_t>(kDecorationReach, LineGap() / 2);
}

bool CTextFrameEditor::ClipToLineBox(ITextFramePane* pane, int line, bool decorations) {
  const TextLineRecord& rec = lines_[line];
  const FDMRECT frame = LayoutFrameRect();
  const int32_t along = ReachAlong(line);
  const int32_t across = ReachAcross();
  const int32_t top = LineTop(line);
  // Across the lines the characters stop at the frame's edges, the
  // decorations a pen's reach past them: a border on the first or last
  // line lies on the frame's edge, and its pen may fall on the pixel
  // beyond. Along the lines the box keeps the decorations' reach for the
  // same reason at a line's start.
  const int32_t beyond = decorations ? kDecorationReach : 0;
  FDMRECT box{LineOrigin(line) - along, std::max(frame.top - beyond, top - across),
              FrameLeft() + rec.endX + baseSize_ + along,
              std::min(frame.bottom + beyond, top + rec.height + across)};
  if (box.right <= box.left || box.bottom <= box.top) return false;
  LayoutToDocRect(&box);
  return ClipToPane(pane, box);
}

void CTextFrameEditor::DrawLineInPane(ITextFramePane* pane, int line, int fromIndex,
                                      bool marksOnly) {
  line = std::clamp(line, 1, std::max(1, LineCount()));
  // The line is drawn within its box inside the frame, so that nothing
  // reaches into the marks around the frame or a line not drawn again.
  // Not built yet: waits for the one-line frames' layout box and direction
  // mapping to turn about the same centre; their lines are not clipped.
  if (LayoutDirection() > 1) {
    DrawLineInBox(pane, line, fromIndex, marksOnly);
    if (!marksOnly) DrawDecorations(pane, line, drawingBackground_);
    return;
  }
  HDC dc = nullptr;
  if (!GciGetDC(gci_, &dc) || !dc) return;
  int saved = SaveDC(dc);
  if (!saved) return;
  const bool shown = ClipToLineBox(pane, line, false);
  if (shown) DrawLineInBox(pane, line, fromIndex, marksOnly);
  RestoreDC(dc, saved);
  if (!shown || marksOnly) return;
  saved = SaveDC(dc);
  if (!saved) return;
  if (ClipToLineBox(pane, line, true)) DrawDecorations(pane, line, drawingBackground_);
  RestoreDC(dc, saved);
}

FDMRECT CTextFrameEditor::TailBox(int line, int fromIndex) const {
  const TextLineRecord& rec = lines_[line];
  const int count = std::clamp(slotCount_, 0, kSlotCount);
  int32_t from = LineOrigin(line);
  for (int k = 0; k < count && rec.start + k < fromIndex; ++k) {
    from += slots_[k].advance + slots_[k].spacing;
  }
  const int32_t top = LineTop(line);
  // A one-line frame's characters may be turned across its line: the box
  // reaches further above and below.
  const int32_t margin = kTailEraseMargin + (LayoutDirection() > 1 ? kOneLineReach : 0);
  return FDMRECT{from - kTailEraseLead, top - margin, FrameLeft() + rec.endX + baseSize_,
                 top + rec.height + margin};
}

void CTextFrameEditor::RestoreTailHighlight(ITextFramePane* pane, int line, int fromIndex) {
  HDC dc = nullptr;
  if (!highlightDrawn_ || !GciGetDC(gci_, &dc) || !dc) return;
  line = std::clamp(line, 1, std::max(1, LineCount()));
  if (fromIndex <= lines_[line].start) return;
  const int from = std::max<int>(lines_[line].start, highlightStart_);
  const int to = std::min<int>(lines_[line + 1].start - 1, highlightEnd_);
  if (from > to) return;
  const std::vector<FDMRECT> cells = CellRects(from, to);
  LoadLineSlots(line);
  FDMRECT box = TailBox(line, fromIndex);
  LayoutToDocRect(&box);
  // Only the erased pixels lost their inversion: the cells are inverted
  // again within the erased box (and the line's box it was clipped to).
  const int saved = SaveDC(dc);
  if (!saved) return;
  if ((LayoutDirection() > 1 || ClipToLineBox(pane, line, false)) && ClipToPane(pane, box)) {
    InvertRects(pane, dc, cells);
  }
  RestoreDC(dc, saved);
}

bool CTextFrameEditor::CellMeetsClip(ITextFramePane* pane, int line, int32_t cellX, int32_t advance,
                                     const RECT& clip) const {
  const int32_t along = ReachAlong(line);
  const int32_t across = ReachAcross();
  const int32_t top = LineTop(line);
  FDMRECT box{cellX - along, top - across, cellX + std::max<int32_t>(advance, 0) + along,
              top + lines_[line].height + across};
  LayoutToDocRect(&box);
  const POINT a = pane->TextPaneDocToClient(box.left, box.top);
  const POINT b = pane->TextPaneDocToClient(box.right, box.bottom);
  return std::max(a.x, b.x) >= clip.left && std::min(a.x, b.x) < clip.right &&
         std::max(a.y, b.y) >= clip.top && std::min(a.y, b.y) < clip.bottom;
}

void CTextFrameEditor::DrawLineInBox(ITextFramePane* pane, int line, int fromIndex,
                                     bool marksOnly) {
  const TextLineRecord rec = lines_[line];
  LoadLineSlots(line);
  // Characters wholly outside the clip are not sent. The cells meeting a
  // rectangle follow one another along the line, so the first cell past it
  // after one that met it ends the line.
  HDC dc = nullptr;
  RECT clip{};
  // One-line frames keep every character: their cells are not mapped
  // about the centre their characters turn about.
  const bool clipped =
      LayoutDirection() <= 1 && GciGetDC(gci_, &dc) && dc && GetClipBox(dc, &clip) != ERROR;
  bool metClip = false;
  const int count = std::clamp(slotCount_, 0, kSlotCount);
  const POINT origin = pane->TextPaneDocToClient(0, 0);
  int32_t x = LineOrigin(line);
  if (fromIndex > rec.start && !marksOnly) {
    // The tail from the changed character is erased before it is drawn
    // again.
    FillLayoutRect(pane, TailBox(line, fromIndex), drawingBackground_, nullptr);
  }
  if (!marksOnly) DrawReverseBoxes(pane, line, fromIndex);
  for (int k = 0; k < count; ++k) {
    const LineSlot s = slots_[k];
    const int index = rec.start + k;
    const int32_t cellX = x;
    x += s.advance + s.spacing;
    if (fromIndex > 0 && index < fromIndex) continue;
    const char16_t code = static_cast<char16_t>(s.code);
    if (marksOnly && code != kParagraphEnd) continue;
    if (clipped) {
      if (!CellMeetsClip(pane, line, cellX, s.advance + s.spacing, clip)) {
        if (metClip) break;
        continue;
      }
      metClip = true;
    }
    if (s.flags & kSlotStacked) {
      // A superscript group's members are drawn as its parts, from the
      // group's first member.
      if (IsAfterGroupHeader(index)) DrawStackedParts(pane, line, index, cellX);
      continue;
    }
    if (code != kParagraphEnd &&
        (code < kSpace || code == kIdeographicSpace || (s.flags & kSlotControl))) {
      continue;
    }
    const FDMPOINT cell = CellCentre(line, index, cellX, s.advance);
    const POINT centre = pane->TextPaneDocToClient(cell.x, cell.y);
    const int size = LoadedCharSize();
    const double pixels = std::abs(pane->TextPaneDocToClient(size, 0).x - origin.x);
    if (code == kParagraphEnd) {
      FlushBatch();
      DrawEditMark(pane, centre.x, centre.y);
      continue;
    }
    EmitCharacter(CharacterOutput(index, pixels, drawingBackground_), centre.x, centre.y, code);
  }
  FlushBatch();
}

void CTextFrameEditor::DrawStackedParts(ITextFramePane* pane, int line, int first, int32_t x) {
  StackedGroup group;
  if (!ReadStackedGroup(first - kStackedHeaderUnits, &group)) return;
  for (const StackedPart& part : group.parts) {
    if (part.kind != 0 && part.from < part.to) DrawRun(pane, line, x, part.from, part.to);
  }
}

void CTextFrameEditor::DrawRun(ITextFramePane* pane, int line, int32_t x, int from, int to) {
  // The run's characters are laid out on their own from x, the line's
  // slots kept; each stands across the line where its part places it.
  const POINT origin = pane->TextPaneDocToClient(0, 0);
  int index = from;
  LayoutDetachedRun(x, from, to, [&](const LineSlot& s, int at) {
    const int i = index++;
    const char16_t code = static_cast<char16_t>(s.code);
    if (code <= kSpace || code == kIdeographicSpace) return;
    const FDMPOINT cell = CellCentre(line, i, at, s.advance, true);
    const POINT centre = pane->TextPaneDocToClient(cell.x, cell.y);
    const int size = LoadedCharSize();
    const double pixels = std::abs(pane->TextPaneDocToClient(size, 0).x - origin.x);
    EmitCharacter(CharacterOutput(i, pixels, drawingBackground_), centre.x, centre.y, code);
  });
}

FDMPOINT CTextFrameEditor::CellCentre(int line, int index, int32_t cellX, int16_t advance,
                                      bool stacked) {
  int32_t above = 0;
  int32_t height = 0;
  if (!stacked || !StackedCharacterExtent(index, &above, &height)) {
    CharacterExtent(index, &above, &height);
  }
  int32_t cx = cellX + advance / 2;
  int32_t cy = LineTop(line) + lines_[line].ascent - above + height / 2;
  LayoutToDocPoint(&cx, &cy);
  return {cx, cy};
}

int CTextFrameEditor::LoadedCharSize() const {
  const int size = shared::ReadU16LE(currentAttributes_.data() + kAttrSizeAt) & kAttrSizeMask;
  return size == 0 ? baseSize_ : size;
}

int32_t CTextFrameEditor::LineGap() const { return shared::ReadU16LE(record_.data() + kLineGapAt); }

void CTextFrameEditor::DrawEditMark(ITextFramePane* pane, double x, double y) {
  // A paragraph end shows the edit-mark font's mark at the frame's
  // character size, in the active pane only.
  if (!document_ || document_->ActiveTextPane() != pane || !gci_ || !editmark::RegisterFont()) {
    return;
  }
  const POINT origin = pane->TextPaneDocToClient(0, 0);
  GciTextOutput mark{};
  mark.font = editmark::FontDescription();
  mark.size = std::abs(pane->TextPaneDocToClient(baseSize_, 0).x - origin.x);
  mark.scaleX = GCI_TEXT_SCALE_ONE;
  mark.scaleY = GCI_TEXT_SCALE_ONE;
  mark.kind = GCI_TEXT_FILLED;
  mark.colour = drawingBackground_ == kBlack ? kWhite : kBlack;
  const GciGlyph glyph{x, y, editmark::kMarkCode};
  GciDrawTextEx(gci_, &mark, &glyph, 1);
}

void CTextFrameEditor::DrawLineInAllPanes(int line, int fromIndex) {
  ForEachPaneOfCaretPage(
      [&](ITextFramePane* pane, HDC dc) { DrawLine(pane, dc, line, fromIndex); });
}

void CTextFrameEditor::EraseLineInAllPanes(int line) {
  line = std::clamp(line, 1, std::max(1, LineCount()));
  const TextLineRecord rec = lines_[line];
  const FDMRECT frame = LayoutFrameRect();
  const int32_t top = LineTop(line);
  const FDMRECT box{LineOrigin(line), std::max(frame.top, top - kTailEraseMargin),
                    FrameLeft() + rec.endX + baseSize_,
                    std::min(frame.bottom, top + rec.height + kTailEraseMargin)};
  ForEachPaneOfCaretPage([&](ITextFramePane* pane, HDC dc) {
    if (!BeginPaneDrawing(pane, dc)) return;
    FillLayoutRect(pane, box, drawingBackground_, nullptr);
    EndPaneDrawing();
  });
}

int CTextFrameEditor::DrawColumnLines(ITextFramePane* pane, int first, int last, int start,
                                      int mode) {
  const int count = std::max(1, LineCount());
  const int column = lines_[first].flags & kLineColumnMask;
  int line = first;
  for (; line <= last && line <= count; ++line) {
    if ((lines_[line].flags & kLineColumnMask) != column) break;
    if (lines_[line].start > CharCount()) break;
    const bool marksOnly = mode == kRedrawMarksOnly;
    // Only lines that end a paragraph have a mark to draw.
    if (marksOnly && !(lines_[line].flags & kLineParagraphEnd)) continue;
    DrawLineInPane(pane, line, line == first ? start : 0, marksOnly);
  }
  return line - 1;
}

void CTextFrameEditor::RedrawLines(ITextFramePane* pane, HDC dc, int first, int start, int last,
                                   int mode) {
  if (!BeginPaneDrawing(pane, dc)) return;
  // The layout display's page panes draw the lines whole where the others
  // draw only their marks.
  if (mode == kRedrawMarksOnly &&
      pane->TextPaneDisplayMode() == ITextFramePane::kDisplayLayoutPages) {
    mode = kRedrawWhole;
  }
  const int count = std::max(1, LineCount());
  first = std::clamp(first, 1, count);
  last = std::clamp(last, first, count);
  const bool filled = mode != kRedrawMarksOnly && !(record_[kFillFlagsAt] & kTransparentBit);
  if (filled) FillLayoutRect(pane, LayoutFrameRect(), drawingBackground_, nullptr);
  for (int line = first; line <= last;) {
    const int reached = DrawColumnLines(pane, line, last, line == first ? start : 0, mode);
    // A line past the text ends the redraw.
    if (reached < line) break;
    line = reached + 1;
  }
  DrawColumnRules(pane, drawingBackground_);
  // A transparent frame is not filled: its cells are drawn over and keep
  // their inversion, but for the tail of the first line erased before it
  // was drawn from start.
  if (!filled && start > 0 && mode != kRedrawMarksOnly) RestoreTailHighlight(pane, first, start);
  EndPaneDrawing();
  if (filled) RestoreHighlightInPane(pane, dc);
  if (mode == kMarksAfresh) DrawEditMarksInPane(pane, dc, kMarksAfresh);
}

int CTextFrameEditor::Reflow(int line, int firstChanged, int lastChar, int options) {
  const int result = ReflowLines(line, firstChanged, lastChar, options);
  if (IsOpen() && !layoutOnly_) {
    RedrawMarkedLines();
    ClearRedrawMarks();
    DrawEditMarks(kMarksLineRuler);
  }
  return result;
}

void CTextFrameEditor::RedrawMarkedLines() {
  const int count = std::max(1, LineCount());
  const FDMRECT frame = LayoutFrameRect();
  // A line's box: from a little before its start to a character past its
  // end, and half the gap to the lines before and after it in its column
  // (highlighted cells reach into it), within the frame.
  auto halfGap = [](const TextLineRecord& from, const TextLineRecord& to) {
    if ((from.flags & kLineColumnMask) != (to.flags & kLineColumnMask)) return kTailEraseMargin;
    return std::max(kTailEraseMargin, (to.offset - from.offset - from.height + 1) / 2);
  };
  auto boxOf = [&](const std::array<TextLineRecord, kLineTableSize>& table, int line,
                   FDMRECT* box) {
    const TextLineRecord& rec = table[line];
    const int32_t top = frame.top + rec.areaLeft + rec.offset;
    const int32_t above = line > 1 ? halfGap(table[line - 1], rec) : kTailEraseMargin;
    const int32_t below = halfGap(rec, table[line + 1]);
    const FDMRECT own{frame.left + rec.startX - kTailEraseLead, top - above,
                      frame.left + rec.endX + baseSize_, top + rec.height + below};
    if (box->right <= box->left) {
      *box = own;
      return;
    }
    box->left = std::min(box->left, own.left);
    box->top = std::min(box->top, own.top);
    box->right = std::max(box->right, own.right);
    box->bottom = std::max(box->bottom, own.bottom);
  };
  std::vector<FDMRECT> erased;
  std::vector<int> drawn;
  for (int line = 1; line + 1 < kLineTableSize; ++line) {
    if (!LineNeedsRedraw(line)) continue;
    FDMRECT box{};
    // The place the line had, unless it had none, and the place it has.
    if (previousLines_[line].start > 0 && previousLines_[line].height > 0) {
      boxOf(previousLines_, line, &box);
    }
    if (line <= count) {
      boxOf(lines_, line, &box);
      drawn.push_back(line);
    }
    box = FDMRECT{std::max(box.left, frame.left), std::max(box.top, frame.top),
                  std::min(box.right, frame.right), std::min(box.bottom, frame.bottom)};
    if (box.right > box.left && box.bottom > box.top) erased.push_back(box);
  }
  if (erased.empty() && drawn.empty()) return;
  // A transparent frame shows what lies under it: the panes draw the area
  // again, and the open frame over it.
  const bool transparent = record_[kFillFlagsAt] & kTransparentBit;
  if (transparent && document_) {
    for (FDMRECT box : erased) {
      LayoutToDocRect(&box);
      document_->InvalidateTextFrameArea(recordPage_, box);
    }
  }
  ForEachPaneOfCaretPage([&](ITextFramePane* pane, HDC dc) {
    if (!BeginPaneDrawing(pane, dc)) return;
    if (!transparent) {
      for (const FDMRECT& box : erased) FillLayoutRect(pane, box, drawingBackground_, nullptr);
    }
    for (int line : drawn) DrawLineInPane(pane, line, 0);
    EndPaneDrawing();
    if (!highlightDrawn_) return;
    // The highlighted cells of the lines drawn again are inverted again.
    for (int line : drawn) {
      const int from = std::max<int>(lines_[line].start, highlightStart_);
      const int to = std::min<int>(lines_[line + 1].start - 1, highlightEnd_);
      if (from <= to) InvertRects(pane, dc, CellRects(from, to));
    }
  });
}

void CTextFrameEditor::RedrawLinesInAllPanes(int first, int start, int last, int mode) {
  ForEachPaneOfCaretPage([&](ITextFramePane* pane, HDC dc) {
    ResetLineDrawingState();
    RedrawLines(pane, dc, first, start, last, mode);
  });
}

void CTextFrameEditor::ForEachPaneOfCaretPage(
    const std::function<void(ITextFramePane*, HDC)>& work) {
  ITextFramePane* own = CaretPane();
  if (!own || !document_ || !ScreenUpdating()) return;
  const int page = own->TextPanePage();
  const uint16_t planes = own->TextPaneViewPlanes();
  document_->ForEachTextPane([&](ITextFramePane* pane) {
    if (pane->TextPanePage() != page || pane->TextPaneViewPlanes() != planes) return;
    HWND window = pane->TextPaneWindow();
    HDC dc = window ? GetDC(window) : nullptr;
    if (!dc) return;
    work(pane, dc);
    ReleaseDC(window, dc);
  });
}
