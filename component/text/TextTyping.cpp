// Typing into the open frame and changing the attributes of its text:
// typed units take the typing attributes of the input mode and are
// inserted, or in overwrite mode written over the text; the attribute
// operations step sizes and base shifts or take masked values; the
// alignment and even-spacing commands work on paragraph entries and
// information-character groups.
#include <algorithm>
#include <array>
#include <vector>

#include "shared/ByteOrder.h"
#include "shell/services/UnitConversions.h"
#include "text/TextFrameEditor.h"

using namespace textstore;
using namespace textcaret;

namespace {

constexpr int kSecondFontAt = 42;
constexpr int kFourthFontAt = 46;
// The word at this byte of the frame's record holds the frame's default alignment in bits 10 and
// 11.
constexpr int kFlagsAt = 36;
constexpr int kAlignShift = 10;
constexpr int kAttributeWords = kAttributeBytes / 2;
// The base shift is a twelve-bit signed number, from -2048 to 2047. Limiting it to 2000 either way
// keeps a stepped shift from wrapping round to the other sign.
constexpr uint16_t kShiftMask = 0x0FFF;
constexpr int kMaxShift = 2000;
// Sizes are stepped in tenths of a point: 2 points at a time, up to 250 points, and down to 3
// points, below which the size drops straight to 1 point.
constexpr int kSizeStepTenths = 20;
constexpr int kLargestSizeTenths = 2500;
constexpr int kSmallestSizeTenths = 10;
constexpr int kSmallSizeTenths = 30;
constexpr uint8_t kVScaleMask = 0x1F;
// The same bit as 0x1000 of the little-endian word at byte 10, addressed here through the word's
// upper byte.
constexpr int kAdjustmentByte = 11;
constexpr uint8_t kAdjustmentBit = 0x10;
constexpr uint16_t kAlignmentEntry = kAlignmentTag | 2;
constexpr int kAlignmentNone = 3;
constexpr char16_t kDelete = 127;
constexpr int kEvenHeaderUnits = 8;
constexpr uint16_t kColumnCountBit = 0x8000;
constexpr int32_t kInquireButtonsOk = 1;

// Extends the sign from bit 11: 0x0FFF reads as 4095 - 4096 = -1 and 0x0800 as -2048.
int ShiftOf(const uint8_t* a) {
  int h = shared::ReadU16LE(a + kAttrShiftAt) & kShiftMask;
  if (h & 0x0800) h -= 0x1000;
  return h;
}

// Replaces the low twelve bits and keeps the upper four, which belong to other members. A shift of
// -1 is stored as 0x0FFF.
void SetShift(uint8_t* a, int shift) {
  const uint16_t word = shared::ReadU16LE(a + kAttrShiftAt);
  shared::PutU16LE(
      a + kAttrShiftAt,
      static_cast<uint16_t>((word & ~kShiftMask) | (static_cast<uint16_t>(shift) & kShiftMask)));
}

void SetSize(uint8_t* a, int size) {
  const uint16_t word = shared::ReadU16LE(a + kAttrSizeAt);
  shared::PutU16LE(a + kAttrSizeAt,
                   static_cast<uint16_t>((word & ~kAttrSizeMask) | (size & kAttrSizeMask)));
}

}  // namespace

// Gives the attributes, the font and the four candidate fonts that text typed now would take. The
// input mode chooses the source: the pending style, the character before the caret, the leading
// paragraph end, or otherwise the position of the caret itself.
void CTextFrameEditor::TypingAttributes(uint8_t* attributes, int* font, std::array<int, 4>* fonts) {
  const uint8_t* r = record_.data();
  *fonts = {JapaneseFont(), shared::ReadI16LE(r + kSecondFontAt), AlphabetFont(),
            shared::ReadI16LE(r + kFourthFontAt)};
  if (inputMode_ == kInputPendingStyle) {
    // The pending attribute and its two font pairs.
    std::copy(pendingAttributes_.begin(), pendingAttributes_.end(), attributes);
    *font = pendingJapanese_;
    *fonts = {pendingJapanese_, pendingJapanese_, pendingAlphabet_, pendingAlphabet_};
    // A simple frame has one set of attributes for its whole text, so they replace whatever the
    // mode gave, here and at the end of the method. The font is left as the mode chose it.
    if (simpleForm_) std::copy(sharedAttributes_.begin(), sharedAttributes_.end(), attributes);
    return;
  }
  int at = textCaret_.index;
  // At position 1 the one unit in front is the text's leading paragraph end, so the position of
  // the caret is used there.
  if (inputMode_ == kInputInsertBefore && at > 1) at = PreviousPosition(at);
  // The plain mode takes the record of the text's leading paragraph end,
  // which holds the frame's defaults.
  if (inputMode_ == kInputInsertPlain) at = 0;
  LoadAttributes(at);
  std::copy(currentAttributes_.begin(), currentAttributes_.end(), attributes);
  *font = shared::ReadI16LE(currentFont_.data());
  if (simpleForm_) std::copy(sharedAttributes_.begin(), sharedAttributes_.end(), attributes);
}

// Puts typed units into the text. The attributes are settled first, then a selection is deleted,
// then the records for the units are built, and last the units are written over the text,
// inserted, or both.
void CTextFrameEditor::CommitUnits(const char16_t* units, int count, int font) {
  if (!IsOpen() || count <= 0) return;
  SetStepKind(1);
  std::array<uint8_t, kAttributeBytes> typing{};
  int current = 0;
  std::array<int, 4> fonts{};
  if (textSelected_) {
    // The new text takes the attributes of the selection's first character.
    const SelectionRange range = selectionRange_;
    // TypingAttributes reads at textCaret_, so the caret is put on the selection's start and the
    // mode is set for the moment to read there, which also passes over a pending style. This has
    // to happen before DeleteSelection takes the character away.
    textCaret_.line = static_cast<int16_t>(range.startLine);
    textCaret_.index = static_cast<int16_t>(range.start);
    const int mode = inputMode_;
    inputMode_ = kInputInsertAtCaret;
    TypingAttributes(typing.data(), &current, &fonts);
    inputMode_ = mode;
    ClearTextSelection();
    DeleteSelection({range.startLine, range.start, range.endLine, range.end});
    SetCaret(range.startLine, range.start);
  } else {
    TypingAttributes(typing.data(), &current, &fonts);
  }
  std::vector<uint8_t> attrs;
  std::vector<uint8_t> fontRecords;
  for (int i = 0; i < count; ++i) {
    attrs.insert(attrs.end(), typing.begin(), typing.end());
    uint8_t f[kFontRecordBytes] = {};
    const char16_t c = units[i];
    int id = font;
    // A font other than kFontByUnit is used for the whole run. Otherwise the font is chosen for
    // the single unit, with spaces, tabs and paragraph ends given the frame's Japanese font.
    if (id == kFontByUnit) {
      id = (c == kSpace || c == kTab || c == kParagraphEnd) ? JapaneseFont()
                                                            : TypedCharFont(c, current, fonts);
    }
    shared::PutI16LE(f, static_cast<int16_t>(id));
    fontRecords.insert(fontRecords.end(), f, f + kFontRecordBytes);
  }
  int at = textCaret_.index;
  int line = textCaret_.line;
  int done = 0;
  if (inputMode_ == kInputOverwrite) {
    // Over the characters up to the end of the paragraph; the rest goes in
    // there. Paragraph ends and the units of groups are never written
    // over: that would cut a paragraph's property group or a group apart.
    int over = 0;
    // Counts how many units can be written over. Typing three units at 10 with a paragraph end at
    // 12 gives 2, and the third unit is then inserted at 12, in front of the paragraph end.
    while (over < count && at + over < CharCount()) {
      const char16_t c = GetChar(at + over);
      int groupStart = 0;
      int groupEnd = 0;
      if (c == kParagraphEnd || c == kGroupHeader || c == kGroupTrailer ||
          GroupAround(at + over, &groupStart, &groupEnd)) {
        break;
      }
      ++over;
    }
    if (over > 0) {
      OverwriteChars(at, over, units);
      OverwriteRecords(at, over, attrs.data(), fontRecords.data());
      Reflow(line, at, at + over, 1);
      done = over;
      at += over;
    }
  }
  if (done < count) {
    // The overwrite may have carried the position onto a later line, so the line is looked up
    // again before the insert.
    line = LineOfPosition(line, at);
    done += InsertAtLine(line, at, count - done, units + done,
                         attrs.data() + static_cast<size_t>(done) * kAttributeBytes,
                         fontRecords.data() + static_cast<size_t>(done) * kFontRecordBytes, true);
    // done counts the overwritten and the inserted units together and is added to the caret's
    // index, not to the advanced at: 10 + 2 + 1 = 13 in the case above. When nothing could be
    // inserted, the caret ends behind the overwritten units.
    at = textCaret_.index + done;
  }
  textChanged_ = true;
  SetCaret(line, at);
}

void CTextFrameEditor::TypeChar(char16_t unit) {
  // Control units and the delete character are dropped here; paragraph ends and tabs come in
  // through EnterKey and TabKey.
  if (unit < kSpace || unit == kDelete) return;
  if (unit == kImeProcessingUnit && compositionActive_) return;
  // A run of Backspace or Delete still being counted is ended before the new unit goes in.
  if (backSpaceCount_ > 0) BackSpaceUp();
  if (deleteCount_ > 0) DeleteUp();
  CommitUnits(&unit, 1);
}

void CTextFrameEditor::InsertParagraphEnds(int count) {
  if (count < 1 || count > kMaxStepCount) return;
  // In overwrite mode a paragraph end is accepted at the end of the text alone; in front of other
  // text the call does nothing.
  if (inputMode_ == kInputOverwrite && textCaret_.index < CharCount()) return;
  std::vector<char16_t> ends(static_cast<size_t>(count), kParagraphEnd);
  CommitUnits(ends.data(), count);
}

// Makes these attributes and this font the ones the next typed units take. The font fills the
// alphabet or the Japanese slot, depending on whether it is single-byte for unit.
void CTextFrameEditor::SetPendingAttribute(const uint8_t* attributes, int font, char16_t unit) {
  std::copy(attributes, attributes + kAttributeBytes, pendingAttributes_.begin());
  std::array<uint8_t, kFontDescriptionBytes> description{};
  FontDescriptionOf(font, description.data());
  const bool singleByte = FontIsSingleByteFor(unit, description.data());
  // On entering the pending mode both slots start from the frame's fonts. When the mode is already
  // on they are kept, so a font chosen earlier for the other slot survives. The mode is switched
  // last because this test needs the old one.
  if (inputMode_ != kInputPendingStyle) {
    pendingJapanese_ = JapaneseFont();
    pendingAlphabet_ = AlphabetFont();
  }
  (singleByte ? pendingAlphabet_ : pendingJapanese_) = font;
  SetInputMode(kInputPendingStyle);
}

void CTextFrameEditor::EnterKey() {
  // Overwrite mode is left out because SetPendingAttribute would switch the editor out of it.
  if (inputMode_ != kInputOverwrite) {
    // The new paragraph goes on in the style the caret stands in.
    std::array<uint8_t, kAttributeBytes> attributes{};
    int font = 0;
    std::array<int, 4> fonts{};
    TypingAttributes(attributes.data(), &font, &fonts);
    int at = textCaret_.index;
    // Follows the step back TypingAttributes makes, so that the unit used to sort the font is the
    // character the font was taken from.
    if (inputMode_ == kInputInsertBefore && at > 1) at = PreviousPosition(at);
    SetPendingAttribute(attributes.data(), font, GetChar(at));
  }
  InsertParagraphEnds(1);
}

void CTextFrameEditor::TabKey() {
  // As with paragraph ends, overwrite mode takes a tab at the end of the text alone.
  if (inputMode_ == kInputOverwrite && textCaret_.index < CharCount()) return;
  const char16_t tab = kTab;
  CommitUnits(&tab, 1);
}

// Toggles overwrite mode. behaviour decides which insert mode comes back when overwrite is left: 2
// for the caret's own position, 3 for plain, and other values for the character before.
void CTextFrameEditor::InsertKey(int behaviour) {
  int other = kInputInsertBefore;
  if (behaviour == 2) other = kInputInsertAtCaret;
  if (behaviour == 3) other = kInputInsertPlain;
  SetInputMode(inputMode_ == kInputOverwrite ? other : kInputOverwrite);
}

// Changes the records of the characters from start up to but not including end. The low four bits
// of mode choose the operation and the next four, when not zero, leave the reflow and the caret to
// the caller: 0x12 steps the base shift without a reflow. For operations 2 and 3 the first two
// bytes of mask are a signed amount, not a mask.
void CTextFrameEditor::ApplyAttributes(int start, int end, int mode, const uint8_t* mask,
                                       const uint8_t* value) {
  if (!IsOpen() || start >= end) return;
  BeginEditStep();
  const int operation = mode & 0x0F;
  // Position 0 holds the leading paragraph end with the frame's defaults, so it is kept out of the
  // range.
  const int first = std::max(start, 1);
  const int last = std::min(end, CharCount());
  for (int p = first; p < last; ++p) {
    uint8_t a[kAttributeBytes];
    uint8_t f[kFontRecordBytes];
    ReadRange(p, 1, nullptr, a, f);
    if (GetChar(p) == kParagraphEnd) {
      // A paragraph end takes only the size, the adjustment bit and the
      // vertical scaling.
      if ((shared::ReadU16LE(mask + kAttrSizeAt) & kAttrSizeMask) == 0) {
        // A size counts as changed when its mask bits are clear; the value's bits then replace it.
        // The adjustment bit and the vertical scaling below follow the same rule.
        SetSize(a, shared::ReadU16LE(value + kAttrSizeAt));
      }
      if ((mask[kAdjustmentByte] & kAdjustmentBit) == 0) {
        a[kAdjustmentByte] = static_cast<uint8_t>((a[kAdjustmentByte] & ~kAdjustmentBit) |
                                                  (value[kAdjustmentByte] & kAdjustmentBit));
      }
      if ((mask[kAttrVScaleAt] & kVScaleMask) == 0) {
        a[kAttrVScaleAt] = static_cast<uint8_t>((a[kAttrVScaleAt] & ~kVScaleMask) |
                                                (value[kAttrVScaleAt] & kVScaleMask));
      }
    } else {
      const int size = shared::ReadU16LE(a + kAttrSizeAt) & kAttrSizeMask;
      switch (operation) {
        case 0:
        case 1:
          // New word = (old AND mask) OR value: 0x1234 with mask 0xF000 and value 0x0056 gives
          // 0x1056. Bits of value outside the cleared field have to be 0, or they would be set in
          // the members next to it.
          for (int w = 0; w < kAttributeWords; ++w) {
            shared::PutU16LE(a + 2 * w, static_cast<uint16_t>((shared::ReadU16LE(a + 2 * w) &
                                                               shared::ReadU16LE(mask + 2 * w)) |
                                                              shared::ReadU16LE(value + 2 * w)));
          }
          break;
        case 2:
          SetShift(a, std::clamp(ShiftOf(a) + shared::ReadI16LE(mask), -kMaxShift, kMaxShift));
          break;
        case 3:
          SetShift(a, std::clamp<int>(shared::ReadI16LE(mask), -kMaxShift, kMaxShift));
          break;
        case 4:
          // The step is made in tenths of a point and converted back: 249 points gives 2490 + 20 =
          // 2510, which is held at 2500.
          SetSize(a, TenthPointToInternal(std::min(InternalToTenthPoint(size) + kSizeStepTenths,
                                                   kLargestSizeTenths)));
          break;
        case 5: {
          int tenths = InternalToTenthPoint(size) - kSizeStepTenths;
          // From 5 points the step gives 30 tenths, which stands. From 4 points it gives 20, below
          // the limit, so the size becomes 10 tenths, or 1 point; a size of 1 point stays there.
          if (tenths < kSmallSizeTenths) tenths = kSmallestSizeTenths;
          SetSize(a, TenthPointToInternal(tenths));
          break;
        }
        default:
          break;
      }
    }
    OverwriteRecords(p, 1, a, f);
  }
  textChanged_ = true;
  // The superscript groups in the range are updated ahead of the reflow, and also when the caller
  // has put the reflow off.
  UpdateSuperscriptsIn(first, last);
  if (mode & 0xF0) return;
  const int line = LineOfPosition(textCaret_.line, first);
  Reflow(line, first, last, 1);
  SetCaret(textCaret_.line, textCaret_.index);
}

// Gives the paragraphs from start to end an alignment entry of their own, or takes it out when the
// alignment asked for is 3 or the frame's default, since the paragraph then follows the frame.
void CTextFrameEditor::SetAlignment(int start, int end, int alignment) {
  if (!IsOpen()) return;
  BeginEditStep();
  const uint16_t word = shared::ReadU16LE(record_.data() + kFlagsAt);
  // A word of 0x0800 gives a default of 2.
  const int frameDefault = (word >> kAlignShift) & 3;
  const bool remove = alignment == kAlignmentNone || alignment == frameDefault;
  // The paragraphs touched, last first, so that earlier starts stay put.
  std::vector<int> starts;
  for (int p = ParagraphStartOf(std::max(start, 1)); p <= end && p < CharCount();) {
    starts.push_back(p);
    // The later starts collected are positions of paragraph ends; p + 1 steps off the current one
    // so that the scan finds the next.
    int next = p + 1;
    while (next < CharCount() && GetChar(next) != kParagraphEnd) ++next;
    p = next;
  }
  for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
    const int line = LineOfPosition(1, *it);
    if (remove) {
      RemoveParagraphEntry(line, *it, kAlignmentTag);
    } else {
      const char16_t entry[2] = {kAlignmentEntry, static_cast<char16_t>(alignment)};
      SetParagraphEntry(line, *it, kAlignmentTag, 2, entry);
    }
  }
  textChanged_ = true;
  Reflow(1, 0, CharCount() + 1, 0);
  // Removing entries can shorten the text, so the caret is held to its new end.
  SetCaret(textCaret_.line, std::min<int>(textCaret_.index, CharCount()));
}

// Frames the units from start to end with a header and a trailer and returns the number of
// members, or 0 when nothing was framed. end is cut in place when the range is too long, so the
// caller sees where the members stopped.
int CTextFrameEditor::InsertGroup(int start, int* end, const char16_t* header, int headerUnits) {
  if (!IsOpen() || start < 1 || start >= *end) return 0;
  BeginEditStep();
  // A range of 60 units is reported and then cut, so its first 40 become the members and the other
  // 20 stay ordinary text.
  if (*end - start > kMaxGroupUnits) {
    if (document_) document_->FireInquire(kErrGroupTooLong, kInquireButtonsOk, 0);
    *end = start + kMaxGroupUnits;
  }
  const int members = *end - start;
  // The group's units take the style of its first member.
  std::array<uint8_t, kAttributeBytes> a{};
  std::array<uint8_t, kFontRecordBytes> f{};
  ReadRange(start, 1, nullptr, a.data(), f.data());
  std::vector<uint8_t> attrs;
  std::vector<uint8_t> fonts;
  // The trailer takes its records from the front of these arrays too, so a header has to be at
  // least as long as the three-unit trailer.
  for (int i = 0; i < headerUnits; ++i) {
    attrs.insert(attrs.end(), a.begin(), a.end());
    fonts.insert(fonts.end(), f.begin(), f.end());
  }
  const char16_t trailer[kTrailerUnits] = {kGroupTrailer, static_cast<char16_t>(members),
                                           kGroupTrailer};
  // The trailer goes in first; a header that cannot follow takes it out.
  if (InsertRange(*end, kTrailerUnits, trailer, attrs.data(), fonts.data()) != kTrailerUnits) {
    return 0;
  }
  std::vector<char16_t> units(header, header + headerUnits);
  // Fills in the count, three units before the header's end: unit 5 of an even-spacing header and
  // unit 13 of a superscript one.
  units[static_cast<size_t>(headerUnits - 3)] = static_cast<char16_t>(members);
  if (InsertRange(start, headerUnits, units.data(), attrs.data(), fonts.data()) != headerUnits) {
    DeleteRange(*end, kTrailerUnits);
    return 0;
  }
  Reflow(LineOfPosition(textCaret_.line, start), start, *end + headerUnits + kTrailerUnits, 1);
  textChanged_ = true;
  return members;
}

// Takes the headers and trailers of the matching groups out of the range and leaves their members
// as plain text. Returns the number of units removed, which the caller needs to correct its own
// end position.
int CTextFrameEditor::RemoveGroups(int start, int end, int kind) {
  if (!IsOpen()) return 0;
  int removed = 0;
  int first = -1;
  int limit = std::min(end, CharCount());
  for (int p = std::max(start, 1); p < limit;) {
    if (GetChar(p) != kGroupHeader) {
      ++p;
      continue;
    }
    // A header that does not frame a group is left as it is.
    const int groupEnd = GroupEndAt(p, CharCount());
    if (groupEnd == 0) {
      ++p;
      continue;
    }
    const int header = GetChar(p + 1);
    const int trailerAt = groupEnd - kTrailerUnits;
    // With a header of 8 units at 10 and the group's end at 26, the trailer is at 23 and there are
    // 23 - 10 - 8 = 5 members.
    const int members = trailerAt - p - header;
    if (kind != kAnyGroup && (GetChar(p + 2) & kGroupByteMask) != kind) {
      p += header;
      continue;
    }
    // The edit step begins at the first match, so a range without one leaves no step behind.
    if (first < 0) {
      BeginEditStep();
      first = p;
    }
    // The trailer goes before the header: the other way round, trailerAt would no longer point at
    // it.
    DeleteRange(trailerAt, kTrailerUnits);
    DeleteRange(p, header);
    removed += header + kTrailerUnits;
    // The limit moves back by the units removed in front of it. A trailer at or behind the limit
    // was not counted in the range, so it is not taken off.
    limit -= header + (trailerAt < limit ? kTrailerUnits : 0);
    p += members;
  }
  if (removed == 0) return 0;
  textChanged_ = true;
  const int line = LineOfPosition(textCaret_.line, first);
  Reflow(line, first, std::max(first, limit), 1);
  SetCaret(line, first);
  return removed;
}

int32_t CTextFrameEditor::NaturalWidth(int first, int count, int* largestSize) {
  int32_t width = 0;
  *largestSize = 0;
  for (int p = first; p < first + count; ++p) {
    TextCaret cell;
    CellOf(p, &cell);
    // The cell's right edge belongs to the cell: edges 100 and 149 make a width of 50.
    width += cell.right - cell.left + 1;
    *largestSize = std::max<int>(*largestSize, cell.bottom - cell.top);
  }
  return width;
}

void CTextFrameEditor::SetEvenSpacing(int start, int end, int columns) {
  // The even-spacing groups in the range give way to the new one, which
  // encloses their members.
  end = std::max(start, end - RemoveGroups(start, end, kEvenSpacingKind));
  // The length and the mark open the header and close it in reverse order, so it can be recognised
  // from either side. The zeros are filled in later, unit 5 by InsertGroup and unit 4 by
  // UpdateEvenSpacing.
  const char16_t header[kEvenHeaderUnits] = {kGroupHeader,
                                             kEvenHeaderUnits,
                                             kEvenSpacingKind,
                                             static_cast<char16_t>(columns | kColumnCountBit),
                                             0,
                                             0,
                                             kEvenHeaderUnits,
                                             kGroupHeader};
  const int members = InsertGroup(start, &end, header, kEvenHeaderUnits);
  if (members == 0) return;
  // Measures the cells after InsertGroup's reflow and writes the gap, so it has to stand between
  // that reflow and the one below.
  UpdateEvenSpacing(start, members, columns);
  const int first = start + kEvenHeaderUnits;
  const int line = LineOfPosition(textCaret_.line, start);
  Reflow(line, start, first + members + kTrailerUnits, 1);
  SetCaret(line, std::min(first + members + kTrailerUnits, CharCount()));
}

void CTextFrameEditor::UpdateEvenSpacing(int start, int members, int columns) {
  // The members' natural width against the group's whole width: the gap
  // between them, the units left over given one each to the first members.
  const int first = start + kEvenHeaderUnits;
  int largest = 0;
  const int32_t natural = NaturalWidth(first, members, &largest);
  // A column is half a pitch: 10 columns at a pitch of 100 make 500. Four members 382 wide leave
  // 118 for three gaps, so the gap is 39 and one unit is left over.
  const int32_t total = static_cast<int32_t>(columns) * Pitch() / 2;
  int gap = 0;
  int extra = 0;
  // With a single member, or members already as wide as the columns, gap and extra stay 0.
  if (members > 1 && total > natural) {
    gap = (total - natural) / (members - 1);
    extra = (total - natural) % (members - 1);
  }
  const char16_t spacing[2] = {static_cast<char16_t>(gap),
                               static_cast<char16_t>(members | (extra << 8))};
  // Units 4 and 5 of the header: the gap, then the count in the low byte with the leftover units
  // in the high byte, 0x0104 in the example. This is why readers of the count mask it.
  OverwriteChars(start + 4, 2, spacing);
}

// Adds the range as a further part of the superscript group that ends right before it. False means
// nothing was changed and SetAnnotation makes a new group; true means the request has been dealt
// with, even when the insert was refused.
bool CTextFrameEditor::ExtendAnnotation(int start, int end, int entryType) {
  // [28, 16, 39, ..., N, 16, 28], N members, [29, N, 29] ending at start.
  if (start < kStackedHeaderUnits + kTrailerUnits + 1 || GetChar(start - 1) != kGroupTrailer ||
      GetChar(start - kTrailerUnits) != kGroupTrailer) {
    return false;
  }
  const int held = GetChar(start - 2);
  // Steps back over trailer, members and header: with start at 40 and five members held, 40 - 3 -
  // 5 - 16 = 16. ReadStackedGroup then has to confirm a group there whose members end where the
  // trailer begins.
  const int header = start - kTrailerUnits - held - kStackedHeaderUnits;
  StackedGroup group;
  if (header < 1 || !ReadStackedGroup(header, &group) || group.end != start - kTrailerUnits) {
    return false;
  }
  const int members = end - start;
  // A range that would take the group over the limit is not cut here but left to SetAnnotation,
  // which frames it separately.
  if (members < 1 || held + members > kMaxGroupUnits) return false;
  // Paragraph ends and the marks of other groups cannot become members, since they would break up
  // the group's frame.
  for (int p = start; p < end; ++p) {
    const char16_t c = GetChar(p);
    if (c == kParagraphEnd || c == kGroupHeader || c == kGroupTrailer || c == kPropertyGroup) {
      return false;
    }
  }
  // The new part takes the first empty entry behind the used ones, and
  // may not select a text another part already holds.
  const int element = SuperscriptElementOf(entryType);
  int slot = -1;
  int claimed = 0;
  for (int i = 0; i < 3; ++i) {
    const char16_t entry = GetChar(header + kStackedOffsetUnits[i] + 1);
    if (entry == 0) {
      if (slot < 0) slot = i;
      continue;
    }
    claimed += entry & kStackedLengthMask;
    if (slot >= 0) return false;  // a used entry behind an empty one
    if (element >= 0 &&
        SuperscriptElementOf((entry >> kStackedKindShift) & kStackedKindMask) == element) {
      return false;
    }
  }
  // The new part's members follow the parts' own, which hold every member.
  if (slot < 0 || claimed != held) return false;
  BeginEditStep();
  // The trailer moves behind the new members: written there first with
  // the records it had, then taken from its old place.
  std::array<uint8_t, kAttributeBytes * kTrailerUnits> attrs{};
  std::array<uint8_t, kFontRecordBytes * kTrailerUnits> fonts{};
  ReadRange(start - kTrailerUnits, kTrailerUnits, nullptr, attrs.data(), fonts.data());
  const char16_t trailer[kTrailerUnits] = {kGroupTrailer, static_cast<char16_t>(held + members),
                                           kGroupTrailer};
  if (InsertRange(end, kTrailerUnits, trailer, attrs.data(), fonts.data()) != kTrailerUnits) {
    // The old trailer has not been touched yet, so the group is still whole. Returning true keeps
    // SetAnnotation from trying to insert a longer frame.
    return true;
  }
  // Three units went in behind the range and three go out in front of it, so the group now ends
  // exactly at end, where the caret is put below.
  DeleteRange(start - kTrailerUnits, kTrailerUnits);
  const char16_t count = static_cast<char16_t>(held + members);
  // The count and the new entry have to be in the header before UpdateSuperscriptLayout works on
  // the group.
  OverwriteChars(header + kStackedCountUnit, 1, &count);
  const char16_t entry = static_cast<char16_t>(
      ((entryType & kStackedKindMask) << kStackedKindShift) | (members & kStackedLengthMask));
  OverwriteChars(header + kStackedOffsetUnits[slot] + 1, 1, &entry);
  UpdateSuperscriptLayout(header);
  textChanged_ = true;
  const int line = LineOfPosition(textCaret_.line, header);
  Reflow(line, header, end + kTrailerUnits, 1);
  SetCaret(LineOfPosition(line, end), std::min(end, CharCount()));
  return true;
}

void CTextFrameEditor::SetAnnotation(int start, int end, int entryType) {
  // A superscript group standing right before the range whose entries
  // leave room for the new part's type takes the range as that part.
  if (IsOpen() && ExtendAnnotation(start, end, entryType)) return;
  // The units not set here stay 0, which marks the three entries as empty; InsertGroup adds the
  // count.
  char16_t header[kStackedHeaderUnits] = {};
  header[0] = kGroupHeader;
  header[1] = kStackedHeaderUnits;
  header[2] = kSuperscriptKind;
  header[kStackedHeaderUnits - 2] = kStackedHeaderUnits;
  header[kStackedHeaderUnits - 1] = kGroupHeader;
  const int members = InsertGroup(start, &end, header, kStackedHeaderUnits);
  if (members == 0) return;
  // One part holding every member: its entry (type and length), then the
  // group's layout values from it (the part stands on the line).
  const int first = start + kStackedHeaderUnits;
  const char16_t entry = static_cast<char16_t>(
      ((entryType & kStackedKindMask) << kStackedKindShift) | (members & kStackedLengthMask));
  // Fills the first entry and leaves the other two empty, so that a later call for a range right
  // behind this group can add its part through ExtendAnnotation.
  OverwriteChars(start + kStackedOffsetUnits[0] + 1, 1, &entry);
  UpdateSuperscriptLayout(start);
  const int line = LineOfPosition(textCaret_.line, start);
  Reflow(line, start, first + members + kTrailerUnits, 1);
  // The caret goes behind the trailer, so that typing goes on outside the group.
  SetCaret(line, std::min(first + members + kTrailerUnits, CharCount()));
}
