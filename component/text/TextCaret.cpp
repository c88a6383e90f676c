// The caret of the open text frame: its cell found from the laid-out
// lines, the system caret in the bound pane's window, moves by characters,
// lines, line and text ends, paragraphs and words, points of the frame
// mapped to positions, and the report of the style the caret stands on.
#include <algorithm>
#include <cstdlib>

#include "shared/ByteOrder.h"
#include "text/TextFrameEditor.h"
#include "text/TextFramePane.h"
#include "win/Caret.h"

using namespace textcaret;
using namespace textlayout;
using namespace textstore;

namespace {

constexpr int kCompositionAt = 36;
constexpr uint16_t kCharAlignMask = 0x0300;
constexpr uint16_t kCharAlignFar = 0x0100;
constexpr uint16_t kCharAlignNear = 0x0200;
constexpr int kDirectionMask = 0x7;
constexpr int kHitMargin = 2;
constexpr int kGroupScanLimit = 128;
constexpr int kArrowModes = 8;
constexpr int kScrollPasses = 4;

int32_t Wide32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Move types by writing mode and arrow (up, down, left, right), without and
// with Ctrl; mode 7 has no arrows.
constexpr int kArrowTypes[kArrowModes][2][4] = {
    {{7, 8, 10, 9}, {13, 14, 0, 0}},  {{9, 10, 7, 8}, {0, 0, 13, 14}},
    {{7, 8, 7, 8}, {13, 14, 13, 14}}, {{8, 7, 8, 7}, {14, 13, 14, 13}},
    {{7, 8, 7, 8}, {13, 14, 13, 14}}, {{8, 7, 8, 7}, {14, 13, 14, 13}},
    {{7, 8, 7, 8}, {13, 14, 13, 14}}, {{0, 0, 0, 0}, {0, 0, 0, 0}}};

// The items the input-style report names, in its order.
enum StyleItem {
  // The values serve as bit numbers in the mask ReportInputStyle sends, from bit 0 for the font to
  // bit 13 for the colour, so reordering them changes the report.
  kFontItem,
  kPointItem,
  kBoldItem,
  kItalicItem,
  kParagraphStyleItem,
  kUnderLineItem,
  kPatternItem,
  kUpperLineItem,
  kStrikeThroughItem,
  kCharBorderItem,
  kOpenFaceItem,
  kReverseItem,
  kRotateItem,
  kCharColorItem
};

// A style item's byte and bits in an attribute record.
struct StyleField {
  StyleItem item;
  int at;
  uint8_t mask;
};
// Bytes 0 to 3 hold two items each, told apart by their masks: in byte 0 the low half is the
// underline and the high half the upper line.
constexpr StyleField kStyleFields[] = {{kBoldItem, 5, 0xE0},       {kItalicItem, 1, 0xF0},
                                       {kUnderLineItem, 0, 0x0F},  {kPatternItem, 2, 0x1C},
                                       {kUpperLineItem, 0, 0xF0},  {kStrikeThroughItem, 2, 0x03},
                                       {kCharBorderItem, 1, 0x0F}, {kOpenFaceItem, 4, 0xE0},
                                       {kReverseItem, 3, 0x80},    {kRotateItem, 3, 0x7F}};

bool InRange(char16_t c, char16_t low, char16_t high) { return c >= low && c <= high; }

// Two neighbouring classes stay in one word.
bool Joins(int before, int after) {
  // Tested before equality, so that two paragraph ends in a row do not join and each stays a stop
  // of its own.
  if (before == kClassParagraphEnd || after == kClassParagraphEnd) return false;
  if (before == after) return true;
  return (before == kClassHalfKatakana && after == kClassHalfLongVowel) ||
         ((before == kClassKatakana || before == kClassHiragana) && after == kClassLongVowel) ||
         (before == kClassHalfLatin && after == kClassApostrophe) ||
         (before == kClassFullLatin && after == kClassRightQuote);
}

// The class a joining mark takes after a character of class before.
int ClassAfter(int before, int c) {
  // A mark that joins takes over the class before it, so the letter after it joins by plain
  // equality: in "don't" the apostrophe counts as half-width Latin and the t continues the word.
  switch (c) {
    case kClassHalfLongVowel:
      return before == kClassHalfKatakana ? before : kClassSymbol;
    case kClassLongVowel:
      return before == kClassKatakana || before == kClassHiragana ? before : kClassKanji;
    case kClassApostrophe:
      return before == kClassHalfLatin ? before : kClassSymbol;
    case kClassRightQuote:
      return before == kClassFullLatin ? before : kClassKanji;
    default:
      return c;
  }
}

}  // namespace

int CTextFrameEditor::ArrowMoveType(int writingMode, Arrow key, bool ctrl) {
  if (writingMode < 0 || writingMode >= kArrowModes) return kMoveNone;
  // The columns follow the numeric order of Arrow. In mode 1, where up and down are exchanged with
  // left and right, up without Ctrl gives type 9.
  return kArrowTypes[writingMode][ctrl ? 1 : 0][static_cast<int>(key)];
}

// ---- Classes ----

int CTextFrameEditor::CharacterClass(int index) {
  // The group is asked before the character itself, so the members of one group share a class and
  // a word move passes over them together.
  const int kind = EnclosingGroupKind(index);
  if (kind == kEvenSpacingKind) return kClassEvenSpacing;
  if (kind == kSuperscriptKind) return kClassSuperscript;
  const char16_t c = GetChar(index);
  if (c == kTab || c == kSpace || c == 0x3000) return kClassWhite;
  if (c == kParagraphEnd) return kClassParagraphEnd;
  if (c == u'\'') return kClassApostrophe;
  if (c == 0x2019) return kClassRightQuote;
  if (c == 0x30FC) return kClassLongVowel;
  if (c == 0xFF70) return kClassHalfLongVowel;
  // The tests from here on depend on their order. Letters and digits are taken out first, so that
  // the wide range 33 to 126 below is left with punctuation only; the full-width forms further
  // down work the same way.
  if (InRange(c, u'0', u'9') || InRange(c, u'A', u'Z') || InRange(c, u'a', u'z') ||
      InRange(c, 0xC0, 0x24F)) {
    return kClassHalfLatin;
  }
  if (InRange(c, 33, 126) || InRange(c, 0xFF61, 0xFF65)) return kClassHalfPunctuation;
  if (InRange(c, 0xFF10, 0xFF19) || InRange(c, 0xFF21, 0xFF3A) || InRange(c, 0xFF41, 0xFF5A)) {
    return kClassFullLatin;
  }
  if (InRange(c, 0x3001, 0x3003) || InRange(c, 0x3008, 0x3011) || InRange(c, 0x3014, 0x301F) ||
      InRange(c, 0xFF01, 0xFF5E)) {
    return kClassFullPunctuation;
  }
  if (InRange(c, 0xFF66, 0xFF9F)) return kClassHalfKatakana;
  if (InRange(c, 0x30A0, 0x30FF) || InRange(c, 0x31F0, 0x31FF)) return kClassKatakana;
  if (InRange(c, 0x3040, 0x309F)) return kClassHiragana;
  if (InRange(c, 0x4E00, 0x9FFF) || InRange(c, 0x3400, 0x4DBF) || InRange(c, 0xF900, 0xFAFF) ||
      InRange(c, 0x3005, 0x3007)) {
    return kClassKanji;
  }
  if (InRange(c, 0x2000, 0x2FFF) || InRange(c, 0x3200, 0x33FF)) return kClassSymbol;
  return kClassOther;
}

int CTextFrameEditor::EnclosingGroupKind(int index) {
  const int opening = GroupOpeningBefore(index);
  return opening < 0 ? 0 : GroupKindAt(opening + 1);
}

// Looks backwards for the header of the group that holds index; the character at index itself is
// not examined. A trailer met first means the group before has already ended, and a paragraph end
// or property group stops the search too. Answers -1 then, as it does when no header lies within
// the scan limit.
int CTextFrameEditor::GroupOpeningBefore(int index) {
  for (int p = index - 1; p >= 0 && p >= index - kGroupScanLimit; --p) {
    const char16_t c = GetChar(p);
    if (c == kParagraphEnd || c == kGroupTrailer || c == kPropertyGroup) return -1;
    if (c == kGroupHeader) return p;
  }
  return -1;
}

// Moves a caret that stands inside a group to the first position after the group's header and
// marks it as in a group. A caret outside is left where it is, with the mark cleared. The line is
// looked up again because the header may lie on an earlier line.
void CTextFrameEditor::LeaveGroup(TextCaret* caret) {
  const int opening = GroupOpeningBefore(caret->index);
  caret->inGroup = 0;
  if (opening < 0) return;
  caret->index = static_cast<int16_t>(opening + 1);
  caret->inGroup = 1;
  caret->line = static_cast<int16_t>(LineOfPosition(caret->line, caret->index));
}

// ---- Lines and cells ----

// The frame's corner in layout space, where lines run along x.
int32_t CTextFrameEditor::FrameLeft() const { return LayoutFrameRect().left; }

int32_t CTextFrameEditor::FrameTop() const { return LayoutFrameRect().top; }

int32_t CTextFrameEditor::LineTop(int line) const {
  // Lines count from 1; the clamp keeps a line number outside the table from reading past it.
  const TextLineRecord& r = lines_[std::clamp(line, 1, kLineTableSize - 1)];
  return FrameTop() + r.areaLeft + r.offset;
}

int32_t CTextFrameEditor::LineOrigin(int line) const {
  return FrameLeft() + lines_[std::clamp(line, 1, kLineTableSize - 1)].startX;
}

void CTextFrameEditor::LoadLineSlots(int line) {
  // Composing the line again gives the slots it was broken with; the line
  // record itself, already aligned, stays as it is.
  // Not built yet: waits for the layout's own re-lay of a broken line.
  InitLayoutValues();
  line = std::clamp(line, 1, kMaxLines);
  const TextLineRecord kept = lines_[line];
  const int keptSpread = spreadResult_;
  int spread = 0;
  ComposeLine(line, kept.start, &spread);
  lines_[line] = kept;
  spreadResult_ = keptSpread;
}

int CTextFrameEditor::LastReachablePosition() {
  // The entry behind the last line tells where the next line would start, which is the first
  // position not laid out.
  const int end = lines_[std::clamp(LineCount() + 1, 1, kLineTableSize - 1)].start;
  const int direction = shared::ReadU16LE(record_.data() + kCompositionAt) & kDirectionMask;
  const bool overflow = end <= CharCount();
  // With 10 characters and end at 11 everything is laid out, and the position before 11 is
  // answered. With end at 8 the text overflows, and 8 itself can still be reached.
  if (direction <= 1) return overflow ? end : PreviousPosition(end);
  return CharCount() < kMaxLines ? PreviousPosition(end) : end;
}

// Answers 1 when text is left over behind the last line, 0 when all of it is laid out but the last
// line reaches below the frame, and -1 when it fits.
int CTextFrameEditor::OverflowState() const {
  const int count = std::max(1, LineCount());
  if (lines_[std::min(count + 1, kLineTableSize - 1)].start <= CharCount()) return 1;
  const TextLineRecord& last = lines_[count];
  return LineTop(count) + last.height > LayoutFrameRect().bottom ? 0 : -1;
}

int CTextFrameEditor::LastTextLine() const { return std::max(1, LineCount()); }

// above is measured up from the line's ascent, so a caller gets the top of the cell as LineTop +
// ascent - above, and its bottom by adding height.
void CTextFrameEditor::CharacterExtent(int index, int32_t* above, int32_t* height) {
  int g = 0;
  int h = 0;
  CellHeightAndShift(index, &g, &h);
  int up = 0;
  int down = 0;
  AlignedExtent(FrameCharAlignment(), g, h, &up, &down);
  *above = up;
  *height = g;
}

// The same extent for a member of a stacked group, aligned by its part and moved down by the
// part's offset. Answers false, with the outputs untouched, when index lies in no such group.
bool CTextFrameEditor::StackedCharacterExtent(int index, int32_t* above, int32_t* height) {
  // The group's header ends with the 28 before its members.
  const int opening = GroupOpeningBefore(index);
  StackedGroup group;
  if (opening < 0 || !ReadStackedGroup(opening + 1 - kStackedHeaderUnits, &group)) return false;
  const StackedPart* part = PartOf(group, index);
  if (!part) return false;
  int g = 0;
  int h = 0;
  CellHeightAndShift(index, &g, &h);
  int up = 0;
  int down = 0;
  AlignedExtent(PartAlignment(part->kind), g, h, &up, &down);
  *above = up - part->offset;
  *height = g;
  return true;
}

// Works out the caret's line and its cell in layout space from caret->index, with caret->line as
// the hint for the line search. The cell is first that of a single character; a caret directly
// behind the header of a superscript or even-spacing group then has it widened to the members.
// Nothing is drawn here.
void CTextFrameEditor::ComputeCaretCell(TextCaret* caret) {
  InitLayoutValues();
  const int count = std::max(1, LineCount());
  const int end = lines_[std::min(count + 1, kLineTableSize - 1)].start;
  if (caret->index > PreviousPosition(end)) {
    // Behind the laid-out text: an empty line below the last one.
    const TextLineRecord& last = lines_[count];
    caret->line = static_cast<int16_t>(count);
    caret->left = LineOrigin(count);
    caret->right = caret->left + baseSize_ / 2;
    caret->top = LineTop(count) + last.pitch;
    caret->bottom = caret->top + baseSize_;
  } else {
    const int line = LineOfPosition(caret->line, caret->index);
    caret->line = static_cast<int16_t>(line);
    const TextLineRecord& rec = lines_[line];
    caret->lineFlag = (rec.flags & kLineSpread) ? 1 : 0;
    // The slots are members shared by the methods of the editor, so they are loaded for this line
    // right before they are read.
    LoadLineSlots(line);
    const int k = std::clamp(caret->index - rec.start, 0, kSlotCount - 1);
    int32_t x = LineOrigin(line);
    // The left edge is the line's origin plus the cells before: with origin 100 and cells of
    // advance 10 and spacing 2, the third character starts at 124 and ends at 135.
    for (int i = 0; i < k; ++i) x += slots_[i].advance + slots_[i].spacing;
    const LineSlot& s = slots_[k];
    caret->left = x;
    caret->right = x + s.advance + s.spacing - 1;
    // Negative spacing pulls the character back over the one before it: at 124 with advance 10 and
    // spacing -3, right is 130 and left becomes 120.
    if (s.spacing < 0) caret->left = caret->right - s.advance;
    int32_t above = 0;
    int32_t height = 0;
    CharacterExtent(caret->index, &above, &height);
    caret->top = LineTop(line) + rec.ascent - above;
    caret->bottom = caret->top + height;
    StackedGroup group;
    if (IsAfterGroupHeader(caret->index) && GroupKindAt(caret->index) == kSuperscriptKind &&
        ReadStackedGroup(caret->index - kStackedHeaderUnits, &group) && group.first < group.end) {
      // On a superscript group the cell covers its stacked parts.
      caret->top = INT32_MAX;
      caret->bottom = INT32_MIN;
      // Top and bottom start at the opposite extremes, so the first member sets both. The
      // condition above makes sure there is at least one; otherwise the extremes would remain as
      // the cell.
      for (int p = group.first; p < group.end; ++p) {
        const StackedPart* part = PartOf(group, p);
        int g = 0;
        int h = 0;
        CellHeightAndShift(p, &g, &h);
        int up = 0;
        int down = 0;
        AlignedExtent(PartAlignment(part ? part->kind : 0), g, h, &up, &down);
        const int32_t top = LineTop(line) + rec.ascent - up + (part ? part->offset : 0);
        caret->top = std::min(caret->top, top);
        caret->bottom = std::max(caret->bottom, top + g);
      }
    } else if (IsAfterGroupHeader(caret->index) && GroupKindAt(caret->index) == kEvenSpacingKind) {
      // Directly inside an even-spacing group the cell covers its members
      // up to its end or the line's.
      int32_t end = x;
      const int count = std::clamp(slotCount_, 0, kSlotCount);
      for (int j = k; j < count && GetChar(rec.start + j) != kGroupTrailer; ++j) {
        end += slots_[j].advance + slots_[j].spacing;
        CharacterExtent(rec.start + j, &above, &height);
        const int32_t top = LineTop(line) + rec.ascent - above;
        caret->top = std::min(caret->top, top);
        caret->bottom = std::max(caret->bottom, top + height);
      }
      // A group without members on this line leaves end at x, and right would fall before left
      // without the lower bound.
      caret->right = std::max(caret->left, end - 1);
    }
  }
  // Outside overwrite mode the caret is a thin bar at the left edge, so its width is dropped after
  // the cell has been found.
  if (inputMode_ != kInputOverwrite) caret->right = caret->left;
}

// ---- The system caret ----

ITextFramePane* CTextFrameEditor::CaretPane() const {
  if (!caretWindow_ || !document_) return nullptr;
  return document_->TextPaneOfWindow(caretWindow_);
}

bool CTextFrameEditor::ScreenUpdating() const {
  // An editor without a document counts as updating, so the caret calls are not held back for it.
  return !document_ || document_->IsScreenUpdating();
}

bool CTextFrameEditor::FrameBeingEdited() const { return editing_ || IsOpen(); }

void CTextFrameEditor::PlaceCaret(TextCaret* caret) {
  ComputeCaretCell(caret);
  // The cell is computed even while creation is suspended, so index, line and edges stay valid.
  // Only the system caret, the style report and the scrolling are left out.
  if (caretCreationSuspended_) return;
  MakeSystemCaret(*caret);
  ReportInputStyle(*caret);
  if (!noScroll_) ScrollCaretIntoView(*caret);
}

// Asks the pane for one scroll at a time, first across and then down, and reads the visible
// rectangle afresh on each pass because the pane decides how far it really moves. The number of
// passes is limited, so a pane that does not follow cannot keep the loop running.
void CTextFrameEditor::ScrollCaretIntoView(const TextCaret& caret) {
  ITextFramePane* pane = CaretPane();
  if (!pane) return;
  FDMRECT cell{caret.left, caret.top, caret.right, caret.bottom};
  LayoutToDocRect(&cell);
  const int64_t size = baseSize_;
  for (int pass = 0; pass < kScrollPasses; ++pass) {
    const FDMRECT v = pane->TextPaneVisibleRect();
    const int64_t width = int64_t{v.right} - v.left;
    const int64_t height = int64_t{v.bottom} - v.top;
    if (width <= 0 || height <= 0) return;
    int64_t left = cell.left;
    int64_t right = cell.right;
    // A pane too narrow for the cell and a character aims at its centre.
    if (width < right - left + size) left = right = (left + right) / 2;
    // A quarter of the width is scrolled beyond the need, so that the next characters do not
    // scroll again. With 0 to 400 visible, a cell ending at 395 and a size of 20, dx is 395 + 20 +
    // 100 - 400 = 115.
    const int64_t quarter = width / 4;
    int64_t dx = 0;
    if (left < v.left) {
      dx = left - quarter - v.left;
    } else if (right + size > v.right) {
      dx = right + size + quarter - v.right;
    }
    if (dx != 0) {
      // Jumps carry the new absolute edge, while the smaller scrolls carry a distance without
      // sign. The 115 above is within half the width and goes as a scroll to the right.
      if (std::abs(dx) > 2 * quarter) {
        pane->TextPaneScrollRequest(ITextFramePane::kScrollJumpX, Wide32(v.left + dx));
      } else {
        pane->TextPaneScrollRequest(
            dx < 0 ? ITextFramePane::kScrollLeft : ITextFramePane::kScrollRight,
            Wide32(std::abs(dx)));
      }
      // The vertical test waits for a pass that needs no horizontal move, so it works on the
      // rectangle as it stands after the scroll.
      continue;
    }
    const int64_t margin = height / 4;
    int64_t dy = 0;
    if (cell.top < v.top) {
      // The extra margin does not go above 0: with the view at 300, a height of 400 and a cell at
      // 50, dy is 0 - 300, which is more than half the height and becomes a jump to 0.
      dy = std::max<int64_t>(cell.top - margin, 0) - v.top;
    } else if (cell.bottom > v.bottom) {
      dy = cell.bottom + margin - v.bottom;
    }
    if (dy == 0) return;
    if (std::abs(dy) > height / 2) {
      pane->TextPaneScrollRequest(ITextFramePane::kScrollJumpY, Wide32(v.top + dy));
    } else {
      pane->TextPaneScrollRequest(dy < 0 ? ITextFramePane::kScrollUp : ITextFramePane::kScrollDown,
                                  Wide32(std::abs(dy)));
    }
    const FDMRECT after = pane->TextPaneVisibleRect();
    // The request changed nothing, so another pass would only repeat it.
    if (after.left == v.left && after.top == v.top) return;
  }
}

void CTextFrameEditor::MakeSystemCaret(const TextCaret& caret) {
  ITextFramePane* pane = CaretPane();
  if (!pane) return;
  FDMRECT cell{caret.left, caret.top, caret.right, caret.bottom};
  LayoutToDocRect(&cell);
  const POINT from = pane->TextPaneDocToClient(cell.left, cell.top);
  const POINT to = pane->TextPaneDocToClient(cell.right, cell.bottom);
  // Only a caret in this editor's own window is destroyed here.
  if (BwGetCaretWindow() == caretWindow_) ::DestroyCaret();
  // The edges are inclusive, so one is added: a thin caret, with left equal to right, is still one
  // pixel wide. The lower bound covers corners that come out in reverse order.
  const int width = std::max<int>(1, to.x - from.x + 1);
  const int height = std::max<int>(1, to.y - from.y + 1);
  if (::CreateCaret(caretWindow_, nullptr, width, height)) {
    ::SetCaretPos(from.x, from.y);
    // A new system caret starts hidden: it takes the shown state the count
    // says.
    if (caretShownCount_ == 1 && ScreenUpdating()) ::ShowCaret(caretWindow_);
  }
  // Reached even when no caret could be created, so that the composition window follows the
  // position.
  PlaceCompositionWindow(caret);
}

// Compares the style at the caret with the one reported last and tells the document which items
// differ, one bit for each. Without a difference nothing is sent.
void CTextFrameEditor::ReportInputStyle(const TextCaret& caret) {
  if (!styleReports_ || !document_ || !document_->IsTextEditingMode()) return;
  // In insert-before mode new text follows the character before the caret, so that one's style is
  // reported; the first position has none before it and uses its own.
  const int at =
      inputMode_ == kInputInsertBefore && caret.index > 1 ? caret.index - 1 : caret.index;
  // Fills currentAttributes_ and currentFont_, which the comparisons below read.
  LoadAttributes(at);
  const uint8_t* a = currentAttributes_.data();
  const int font = shared::ReadI16LE(currentFont_.data());
  const uint8_t* s = reportedStyle_.data();
  uint32_t changed = 0;
  if (font != reportedFont_) changed |= 1u << kFontItem;
  if ((shared::ReadU16LE(a + kAttrSizeAt) & kAttrSizeMask) !=
      (shared::ReadU16LE(s + kAttrSizeAt) & kAttrSizeMask)) {
    changed |= 1u << kPointItem;
  }
  for (const StyleField& f : kStyleFields) {
    if ((a[f.at] & f.mask) != (s[f.at] & f.mask)) changed |= 1u << f.item;
  }
  if (shared::ReadU32LE(a + kAttrColourAt) != shared::ReadU32LE(s + kAttrColourAt)) {
    changed |= 1u << kCharColorItem;
  }
  // Stored before the document is told, so that a report made during that call compares with the
  // new style and does not send the same change again.
  std::copy(a, a + kAttributeBytes, reportedStyle_.begin());
  reportedFont_ = font;
  if (changed) document_->NotifyInputStyleChanged(changed);
}

// caretShownCount_ is 0 or 1 and guards the system's own count: a second show or hide does
// nothing, so the two stay paired. The count also changes while the screen is not updating;
// MakeSystemCaret then uses it to decide whether a new caret is shown.
int CTextFrameEditor::ShowCaret() {
  if (!caretWindow_ || caretDisplaySuspended_ || caretShownCount_ != 0 || !FrameBeingEdited()) {
    return 0;
  }
  caretShownCount_ = 1;
  return ScreenUpdating() ? ::ShowCaret(caretWindow_) : 0;
}

int CTextFrameEditor::HideCaret() {
  if (caretShownCount_ != 1) return 0;
  caretShownCount_ = 0;
  // The leading colons call the system's function; without them the method would call itself.
  return ScreenUpdating() ? ::HideCaret(caretWindow_) : 0;
}

void CTextFrameEditor::FreezeCaret() {
  if (FrameBeingEdited()) HideCaret();
  caretDisplaySuspended_ = true;
  caretCreationSuspended_ = true;
}

void CTextFrameEditor::ThawCaret() {
  // Both flags are cleared first, since PlaceCaret would otherwise stop before creating the caret
  // and ShowCaret would refuse to show it.
  caretDisplaySuspended_ = false;
  caretCreationSuspended_ = false;
  if (!FrameBeingEdited()) return;
  // The caret is put back without scrolling, so thawing leaves the view where it was.
  noScroll_ = true;
  PlaceCaret(&textCaret_);
  noScroll_ = false;
  ShowCaret();
}

// Places the caret at index, with anything below 1 taken as the first position, and sets the
// column that later vertical moves aim for. Answers that column.
int32_t CTextFrameEditor::SetCaret(int lineHint, int index) {
  if (index < 1) {
    index = 1;
    lineHint = 1;
  }
  textCaret_.index = static_cast<int16_t>(index);
  textCaret_.line = static_cast<int16_t>(LineOfPosition(lineHint, index));
  PlaceCaret(&textCaret_);
  textCaret_.desiredX = (textCaret_.left + textCaret_.right) / 2;
  return textCaret_.desiredX;
}

// ---- Moves ----

int CTextFrameEditor::CharacterAtX(int line, int32_t x, TextCaret* caret) {
  const TextLineRecord& rec = lines_[line];
  LoadLineSlots(line);
  const int count = std::clamp(slotCount_, 1, kSlotCount);
  int32_t at = LineOrigin(line);
  for (int k = 0; k < count; ++k) {
    const LineSlot& s = slots_[k];
    const int32_t end = at + s.advance + s.spacing;
    const int32_t start = s.spacing < 0 ? end - s.advance : at;
    if (k < count - 1 && x >= start && x < end) {
      caret->index = static_cast<int16_t>(rec.start + k);
      caret->line = static_cast<int16_t>(line);
      return kHitOnCharacter;
    }
    at = end;
  }
  caret->index = static_cast<int16_t>(rec.start + count - 1);
  caret->line = static_cast<int16_t>(line);
  return kHitLineEnd;
}

// Goes to the character nearest the desired column and leaves desiredX as it was. From column 300
// a line ending at 120 puts the caret near 120, and the next long line brings it back to 300.
void CTextFrameEditor::MoveVertically(int line) {
  const TextLineRecord& rec = lines_[line];
  const int32_t x = std::clamp(textCaret_.desiredX, FrameLeft() + rec.startX,
                               std::max(FrameLeft() + rec.startX, FrameLeft() + rec.endX));
  CharacterAtX(line, x, &textCaret_);
  LeaveGroup(&textCaret_);
  PlaceCaret(&textCaret_);
}

void CTextFrameEditor::MoveCaret(int type) {
  // A pending style lasts only until the caret is moved; the mode saved by SetInputMode comes
  // back.
  if (inputMode_ == kInputPendingStyle) inputMode_ = savedInputMode_;
  const int count = std::max(1, LineCount());
  const int last = LastReachablePosition();
  TextCaret& c = textCaret_;
  switch (type) {
    case kMoveTextStart:
      c.line = 1;
      c.index = lines_[1].start;
      break;
    case kMoveTextEnd:
      c.line = static_cast<int16_t>(LastTextLine());
      c.index = static_cast<int16_t>(CharCount());
      break;
    case kMoveLineStart:
      c.line = static_cast<int16_t>(std::min<int>(c.line, count));
      c.index = lines_[c.line].start;
      LeaveGroup(&c);
      break;
    case kMoveLineEnd:
      if (c.index < last) {
        // The last position of a line is the one before the start of the next entry, which exists
        // behind the last line too.
        c.index = static_cast<int16_t>(PreviousPosition(lines_[c.line + 1].start));
      }
      LeaveGroup(&c);
      break;
    case kMoveBack:
      // A caret behind the reachable text comes back to the last reachable position first, instead
      // of stepping through positions that have no cell.
      if (c.index > last) {
        c.index = static_cast<int16_t>(last);
        c.line = static_cast<int16_t>(count);
      } else if (c.index > lines_[1].start) {
        c.index = static_cast<int16_t>(PreviousPosition(c.index));
        c.line = static_cast<int16_t>(LineOfPosition(c.line, c.index));
      }
      break;
    case kMoveForward:
      if (c.index < last) {
        c.index = static_cast<int16_t>(NextPosition(c.index));
        c.line = static_cast<int16_t>(LineOfPosition(c.line, c.index));
      }
      break;
    case kMoveUp:
      // Up and down return without passing the end of this method, which would replace the desired
      // column by the one just reached.
      MoveVertically(std::max(1, c.line - 1));
      return;
    case kMoveDown:
      if (c.line < count) MoveVertically(c.line + 1);
      return;
    case kMoveParagraphStart:
      c.index = static_cast<int16_t>(NextPosition(ParagraphStartOf(lines_[c.line].start)));
      c.line = static_cast<int16_t>(LineOfPosition(c.line, c.index));
      break;
    case kMoveWordBack:
      if (c.index > lines_[1].start) c.index = static_cast<int16_t>(WordStartBefore(c.index));
      c.line = static_cast<int16_t>(LineOfPosition(c.line, c.index));
      break;
    case kMoveWordForward:
      c.index = static_cast<int16_t>(NextWordStart(c.index, last));
      c.line = static_cast<int16_t>(LineOfPosition(c.line, c.index));
      break;
    default:
      return;
  }
  PlaceCaret(&c);
  c.desiredX = (c.left + c.right) / 2;
}

int16_t CTextFrameEditor::MoveCaretRepeat(int type, int count) {
  int16_t moves = 0;
  for (int i = 0; i < count; ++i) {
    const int before = textCaret_.index;
    MoveCaret(type);
    // From a line end the same move would stay where it is, so a step forward takes the caret on
    // to the next line for the following round.
    if (type == kMoveLineEnd) MoveCaret(kMoveForward);
    // A round that leaves the index unchanged has met an end of the text; it is not counted, and
    // the rest are dropped.
    if (textCaret_.index == before) break;
    ++moves;
  }
  return moves;
}

// Walks forward to the start of the next word; white space belongs to the word before it. In "ab
// cd" from the a, the b joins, the space sets white, and the c is answered. A paragraph end stops
// the walk, and from one the index itself is answered. Without a boundary the result is last.
int CTextFrameEditor::NextWordStart(int index, int last) {
  int word = CharacterClass(index);
  if (word == kClassParagraphEnd) return index;
  bool white = word == kClassWhite;
  int p = index;
  while (p < last) {
    const int next = NextPosition(p);
    if (next == p) break;
    p = next;
    const int c = ClassAfter(word, CharacterClass(p));
    if (c == kClassParagraphEnd) return p;
    if (c == kClassWhite) {
      white = true;
      word = c;
      continue;
    }
    if (white || !Joins(word, c)) return p;
    word = c;
  }
  return last;
}

// Walking backwards there is no running class as in NextWordStart, so a joining mark is classed by
// looking at the character before it.
int CTextFrameEditor::MarkClass(int index) {
  const int c = CharacterClass(index);
  const int before = index > 1 ? CharacterClass(PreviousPosition(index)) : kClassOther;
  return ClassAfter(before, c);
}

// Walks back to the start of the word before index. In "ab cd" from the c it passes the space,
// takes up the b and ends on the a. White space at the start of a paragraph is a stop of its own,
// and so is a paragraph end directly before index.
int CTextFrameEditor::WordStartBefore(int index) {
  const int first = lines_[1].start;
  int p = PreviousPosition(index);
  int word = MarkClass(p);
  if (word == kClassParagraphEnd) return p;
  if (word == kClassWhite) {
    // White space under the caret goes with the word before it.
    while (p > first) {
      const int before = PreviousPosition(p);
      const int c = MarkClass(before);
      if (c == kClassParagraphEnd) return p;
      p = before;
      word = c;
      if (c != kClassWhite) break;
    }
    if (word == kClassWhite) return p;
  }
  while (p > first) {
    const int before = PreviousPosition(p);
    const int c = MarkClass(before);
    // Joins depends on the order: the earlier character comes first, although the walk meets it
    // last.
    if (!Joins(c, word)) break;
    p = before;
    word = c;
  }
  return p;
}

// ---- Hit testing ----

int CTextFrameEditor::HitTestPoint(int32_t x, int32_t y, TextCaret* caret) {
  const int count = std::max(1, LineCount());
  int chosen = 0;
  int64_t best = INT64_MAX;
  int code = kHitPastLine;
  for (int n = 1; n <= count; ++n) {
    const TextLineRecord& rec = lines_[n];
    const int64_t left = FrameLeft() - kHitMargin;
    const int64_t right = int64_t{FrameLeft()} + rec.limitX + kHitMargin;
    const int64_t top = LineTop(n);
    // A line without height still counts as one unit high, so bottom does not fall above top.
    const int64_t bottom = top + std::max<int>(rec.height, 1) - 1;
    if (x >= left && x <= right && y >= top && y <= bottom) {
      chosen = n;
      code = 0;
      break;
    }
    int64_t distance;
    if (x >= left && x <= right) {
      // Straight above or below a line the vertical distance counts; to the side it is the
      // distance to the nearest corner, across plus down.
      distance = std::min<int64_t>(std::llabs(y - top), std::llabs(y - bottom));
    } else {
      distance = INT64_MAX;
      for (int64_t cx : {left, right}) {
        for (int64_t cy : {top, bottom}) {
          distance = std::min<int64_t>(distance, std::llabs(x - cx) + std::llabs(y - cy));
        }
      }
    }
    // A strict comparison, so of two lines equally near the upper one is kept.
    if (distance < best) {
      best = distance;
      chosen = n;
    }
  }
  const int found = CharacterAtX(chosen, std::max(x, LineOrigin(chosen)), caret);
  if (code == 0) code = found;
  LeaveGroup(caret);
  PlaceCaret(caret);
  return code;
}

int CTextFrameEditor::HitTestPointQuiet(int32_t x, int32_t y, TextCaret* caret) {
  const bool suspended = caretCreationSuspended_;
  caretCreationSuspended_ = true;
  const int code = HitTestPoint(x, y, caret);
  // Put back to the earlier value rather than to false, so a caret that was already frozen stays
  // frozen.
  caretCreationSuspended_ = suspended;
  return code;
}

void CTextFrameEditor::SetInputMode(int mode) {
  // Saved only on entering the pending mode: a second call would otherwise save the pending mode
  // itself, and MoveCaret could not return to the real one.
  if (mode == kInputPendingStyle && inputMode_ != kInputPendingStyle) savedInputMode_ = inputMode_;
  inputMode_ = mode;
}
