// Decorations of the open frame's characters drawn after a line's
// characters: runs of neighbouring characters with one underline,
// strike-through, upper-line or border kind and one decoration colour get
// one line or box, with a pen as wide as the kind's style; and the rules
// between the frame's columns.
#include <algorithm>
#include <cstdlib>
#include <span>

#include "bwfdm/FdmTextDecorations.h"
#include "bwgci/GciDraw.h"
#include "shared/ByteOrder.h"
#include "text/TextFrameEditor.h"
#include "text/TextFramePane.h"

using namespace textlayout;
using namespace textstore;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr int kLineOffsetDivisor = 32;
constexpr int kBoxGrowthDivisor = 12;
// These offsets are into record_ and are read in DrawColumnRules: the count and the gap as 16-bit
// little-endian values, the length and the kind as single bytes.
constexpr int kColumnCountAt = 54;
constexpr int kColumnGapAt = 56;
constexpr int kRuleLengthAt = 58;
constexpr int kRuleKindAt = 59;
// Four 32-bit little-endian values start here: left at 8, top at 12, right at 16 and bottom at 20.
constexpr int kRectAt = 8;
constexpr int kPercent = 100;

// Border sides.
constexpr int kEdgeTop = 0x80;
constexpr int kEdgeRight = 0x40;
constexpr int kEdgeBottom = 0x20;
constexpr int kEdgeLeft = 0x10;
constexpr int kAllEdges = kEdgeTop | kEdgeRight | kEdgeBottom | kEdgeLeft;

// The value a character's attributes give a decoration kind.
int DecorationValue(const uint8_t* a, int kind) {
  // Several kinds share a byte, so each case masks out its own bits. With a[0] = 0x2C the
  // underline is 12 and the upper line is 2. Zero means the character lacks the decoration, and
  // DrawDecorations skips it.
  switch (kind) {
    case CTextFrameEditor::kDecoUnderline:
      return a[0] & 0x0F;
    case CTextFrameEditor::kDecoStrikeThrough:
      return a[2] & 0x03;
    case CTextFrameEditor::kDecoUpperLine:
      return a[0] >> 4;
    case CTextFrameEditor::kDecoPattern:
      return (a[2] >> 2) & 0x07;
    case CTextFrameEditor::kDecoBorder:
      return a[1] & 0x0F;
    case CTextFrameEditor::kDecoReverse:
      return a[3] >> 7;
    default:
      return 0;
  }
}

// Reversed characters stand in a box of their own colour; the other kinds
// take the decoration colour.
uint32_t RunColour(const uint8_t* a, int kind) {
  return shared::ReadU32LE(
      a + (kind == CTextFrameEditor::kDecoReverse ? kAttrColourAt : kAttrDecoColourAt));
}

}  // namespace

int CTextFrameEditor::DecorationPenWidth(int style) { return FdmDecorationPenUnits(style); }

int CTextFrameEditor::ItalicWidening(int height, int italic) {
  return static_cast<int>(FdmItalicWidening(height, italic));
}

// A side is left open where the same border goes on beyond it. Continued before only, 0xF0 loses
// 0x10 and gives 0xE0: top, right and bottom.
int CTextFrameEditor::BorderEdges(bool continuedBefore, bool continuedAfter) {
  int edges = kAllEdges;
  if (continuedAfter) edges &= ~kEdgeRight;
  if (continuedBefore) edges &= ~kEdgeLeft;
  return edges;
}

COLORREF CTextFrameEditor::DecorationColour(COLORREF colour, COLORREF background) const {
  // White gives way to the background colour, and black on a black background turns white so that
  // it still shows. Every other colour passes unchanged.
  if (colour == kWhite) return background;
  if (colour == kBlack && background == kBlack) return kWhite;
  return colour;
}

// Takes its end points in layout coordinates and turns them to document units first, then to the
// pane's pixels, so callers need not care about the writing direction.
void CTextFrameEditor::DrawDecorationLine(ITextFramePane* pane, int32_t x0, int32_t y0, int32_t x1,
                                          int32_t y1, COLORREF colour, int style) {
  const int units = DecorationPenWidth(style);
  if (units == 0) return;
  LayoutToDocPoint(&x0, &y0);
  LayoutToDocPoint(&x1, &y1);
  const POINT a = pane->TextPaneDocToClient(x0, y0);
  const POINT b = pane->TextPaneDocToClient(x1, y1);
  const POINT o = pane->TextPaneDocToClient(0, 0);
  // The pen's width is the distance between two mapped points, which cancels the pane's origin and
  // leaves just the scale. At least one pixel is kept, or thin styles would vanish at small
  // scales.
  const int pixels = std::max(1, std::abs(pane->TextPaneDocToClient(units, 0).x - o.x));
  HGCIOBJ pen = nullptr;
  const GciPenDescription d{GCI_PEN_SOLID, colour, pixels};
  if (!GciCreatePen(gci_, &d, &pen)) return;
  HGCIOBJ before = GciSelectObject(gci_, pen);
  GciLine(gci_, a.x, a.y, b.x, b.y);
  // The earlier object is selected again before the pen is released, so that gci_ doesn't go on
  // holding a released pen.
  GciSelectObject(gci_, before);
  GciReleaseObject(pen);
}

void CTextFrameEditor::DrawBox(ITextFramePane* pane, const FDMRECT& box, COLORREF colour, int style,
                               int edges) {
  // The box grows by half the pen's width, rounded up, so that the stroke lies around the given
  // rectangle and not over it: a pen of 5 units moves each side out by 3.
  const int grow = (DecorationPenWidth(style) + 1) / 2;
  const FDMRECT r{box.left - grow, box.top - grow, box.right + grow, box.bottom + grow};
  if (edges & kEdgeTop) DrawDecorationLine(pane, r.left, r.top, r.right, r.top, colour, style);
  if (edges & kEdgeRight) {
    DrawDecorationLine(pane, r.right, r.top, r.right, r.bottom, colour, style);
  }
  if (edges & kEdgeBottom) {
    DrawDecorationLine(pane, r.left, r.bottom, r.right, r.bottom, colour, style);
  }
  if (edges & kEdgeLeft) DrawDecorationLine(pane, r.left, r.top, r.left, r.bottom, colour, style);
}

// Loads the attributes of index into currentAttributes_, replacing what was there. A caller must
// copy what it needs from the earlier character first, as DrawDecorations does with value and
// colour.
bool CTextFrameEditor::ContinuesDecoration(int kind, int value, uint32_t colour, int index) {
  if (index < 1 || index > CharCount() || GetChar(index) == kParagraphEnd) return false;
  LoadAttributes(index);
  const uint8_t* a = currentAttributes_.data();
  return DecorationValue(a, kind) == value && RunColour(a, kind) == colour;
}

// Reverse boxes get a pass of their own because they must lie beneath the characters, while the
// other kinds are drawn later.
void CTextFrameEditor::DrawReverseBoxes(ITextFramePane* pane, int line, int fromIndex) {
  DrawDecorations(pane, line, drawingBackground_, true, fromIndex);
}

// slots_ and slotCount_ must already hold this line, since slot k is paired with character
// rec.start + k.
void CTextFrameEditor::DrawDecorations(ITextFramePane* pane, int line, COLORREF background,
                                       bool reverse, int fromIndex) {
  const TextLineRecord rec = lines_[line];
  const int count = std::clamp(slotCount_, 0, kSlotCount);
  const int32_t baseline = LineTop(line) + rec.ascent;
  static constexpr int kReverseKinds[] = {kDecoReverse};
  static constexpr int kLaterKinds[] = {kDecoPattern, kDecoUnderline, kDecoStrikeThrough,
                                        kDecoUpperLine, kDecoBorder};
  for (int kind :
       reverse ? std::span<const int>(kReverseKinds) : std::span<const int>(kLaterKinds)) {
    // Each kind walks the line afresh, so x starts again at the line's origin.
    int32_t x = LineOrigin(line);
    for (int k = 0; k < count;) {
      const int index = rec.start + k;
      LoadAttributes(index);
      const int value = DecorationValue(currentAttributes_.data(), kind);
      const uint32_t colour = RunColour(currentAttributes_.data(), kind);
      // The members of a superscript group's parts show no decorations.
      if (value == 0 || slots_[k].code == kParagraphEnd || index < fromIndex ||
          (slots_[k].flags & kSlotStacked)) {
        // Undecorated characters still move x, or later runs would be drawn too far back.
        x += slots_[k].advance + slots_[k].spacing;
        ++k;
        continue;
      }
      // The run: following characters of the same value and colour.
      const int32_t runX = x;
      int32_t above = 0;
      int32_t below = 0;
      int j = k;
      for (; j < count; ++j) {
        if (slots_[j].code == kParagraphEnd || (slots_[j].flags & kSlotStacked) ||
            !ContinuesDecoration(kind, value, colour, rec.start + j)) {
          break;
        }
        int32_t up = 0;
        int32_t height = 0;
        CharacterExtent(rec.start + j, &up, &height);
        // The extents above and below the baseline are kept apart, so mixed sizes share one box.
        // Characters reaching 80 up of 100 and 120 up of 140 give above 120, below 20 and a height
        // of 140.
        above = std::max(above, up);
        below = std::max(below, height - up);
        x += slots_[j].advance + slots_[j].spacing;
      }
      if (j == k) {
        // Nothing continues the first character (it lies past the text).
        x += slots_[k].advance + slots_[k].spacing;
        // Without this step k = j would leave k where it is and the loop would never end.
        ++k;
        continue;
      }
      const int32_t h = above + below;
      const FDMRECT box{runX, baseline - above, x, baseline + below};
      const COLORREF ink = DecorationColour(colour, background);
      switch (kind) {
        case kDecoUnderline: {
          // Kinds drawn inside the cell keep the pen above the line.
          const bool inside = value < 12 || value > 14;
          // With a bottom of 1000 and h of 320 the line falls at 1010. A pen of 6 units moves it
          // up to 1007, except for values 12 to 14, which stay centred on 1010.
          const int32_t y =
              box.bottom + h / kLineOffsetDivisor - (inside ? DecorationPenWidth(value) / 2 : 0);
          DrawDecorationLine(pane, box.left, y, box.right, y, ink, value);
          break;
        }
        case kDecoStrikeThrough: {
          const int32_t y = (box.top + box.bottom) / 2;
          // The value is 1 to 3 here, as zero was skipped above, and it picks a pen style from the
          // table.
          DrawDecorationLine(pane, box.left, y, box.right, y, ink, kFdmStrikeStyles[value]);
          break;
        }
        case kDecoUpperLine: {
          const int32_t y = box.top - h / kLineOffsetDivisor;
          DrawDecorationLine(pane, box.left, y, box.right, y, ink, value);
          break;
        }
        default: {
          // The search for the run's end left currentAttributes_ at the last character tested, so
          // the first and last members are loaded again. Each italic value is copied out before
          // the next load replaces it.
          LoadAttributes(rec.start + k);
          const int firstItalic = currentAttributes_[kAttrItalicAt] >> 4;
          LoadAttributes(rec.start + j - 1);
          const int lastItalic = currentAttributes_[kAttrItalicAt] >> 4;
          // Top and bottom grow by a twelfth of the height, 20 for a height of 240. The sides grow
          // by the italic widening alone.
          const int32_t grow = h / kBoxGrowthDivisor;
          const FDMRECT border{box.left - ItalicWidening(h, firstItalic), box.top - grow,
                               box.right + ItalicWidening(h, lastItalic), box.bottom + grow};
          if (kind == kDecoPattern) {
            FillLayoutRect(pane, border, ink, FdmShadingRows(value));
            break;
          }
          if (kind == kDecoReverse) {
            // The box takes the characters' own colour; they are drawn in
            // the background's over it.
            FillLayoutRect(pane, border, ink, nullptr);
            break;
          }
          // Only a run touching the line's start or end can go on in a neighbouring line. A border
          // broken over two lines thus has no right edge on the first and no left edge on the
          // second.
          const bool before = k == 0 && ContinuesDecoration(kind, value, colour, rec.start - 1);
          const bool after =
              j == count && ContinuesDecoration(kind, value, colour, rec.start + count);
          DrawBox(pane, border, ink, value, BorderEdges(before, after));
          break;
        }
      }
      // x already stands at the end of the run, so the walk resumes at the first character outside
      // it.
      k = j;
    }
  }
}

void CTextFrameEditor::DrawColumnRules(ITextFramePane* pane, COLORREF background) {
  const uint8_t* r = record_.data();
  // A record's lines name at most 32 columns: so many are ruled.
  const int columns = std::min<int>(shared::ReadI16LE(r + kColumnCountAt), kLineColumnMask + 1);
  const int ruleKind = r[kRuleKindAt] & 0x0F;
  // Fewer than two columns leave nothing to separate, and this also keeps the division below from
  // a zero count. The kind is checked against the table's size before it is used as an index.
  if (columns < 2 || ruleKind == 0 || ruleKind >= static_cast<int>(std::size(kFdmRuleStyles)))
    return;
  const int64_t left = shared::ReadI32LE(r + kRectAt);
  const int64_t top = shared::ReadI32LE(r + kRectAt + 4);
  const int64_t right = shared::ReadI32LE(r + kRectAt + 8);
  const int64_t bottom = shared::ReadI32LE(r + kRectAt + 12);
  const int64_t gap = shared::ReadI16LE(r + kColumnGapAt);
  // Columns share equally what the gaps leave: a frame 1000 wide with 3 columns and gaps of 100
  // gives (1000 - 200) / 3 = 266.
  const int64_t width = (right - left - gap * (columns - 1)) / columns;
  const int64_t height = bottom - top;
  // The length is a percentage of the frame's height, and the rule is centred in it: 80 percent of
  // 2000 is 1600, starting 200 below the top.
  const int64_t length = height * r[kRuleLengthAt] / kPercent;
  const int64_t y = top + (height - length) / 2;
  const COLORREF ink = DecorationColour(kBlack, background);
  for (int k = 1; k < columns; ++k) {
    // Each rule runs down the middle of the gap after column k. With left 0, width 266 and gap 100
    // the rules stand at 316 and 682.
    const int64_t x = left + (gap + width) * (k - 1) + width + gap / 2;
    DrawDecorationLine(pane, static_cast<int32_t>(x), static_cast<int32_t>(y),
                       static_cast<int32_t>(x), static_cast<int32_t>(y + length), ink,
                       kFdmRuleStyles[ruleKind]);
  }
}
