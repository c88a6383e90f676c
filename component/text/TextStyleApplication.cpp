// The document's change character style carried into the open frame's
// text: the decoration and shape commands, character sizes, the whole
// style at once, and the selection's common attributes read back into the
// style; the line-spacing steps and the frame style applied to the open
// frame.
#include <algorithm>
#include <array>
#include <vector>

#include "figures/FrameRecord.h"
#include "objectmodel/attributes/CharStyle.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shared/ByteOrder.h"
#include "shell/services/UnitConversions.h"
#include "text/TextFrameEditor.h"
#include "text/TextStyleFields.h"

using namespace textstore;
using namespace textstyle;
using Chars = CCharStyle;

namespace {

using Attributes = std::array<uint8_t, kAttributeBytes>;

// A mask record (all ones) and a value record (all zeros), in which
// fields are opened.
struct MaskedChange {
  // Bits left at one keep the target's own bits, and value bits are ORed in, so a change with no
  // opened field alters nothing. A value bit may be set only where the mask bit is cleared.
  Attributes mask;
  Attributes value{};
  MaskedChange() { mask.fill(0xFF); }
};

// One row of the command table. A command equal to on writes the style's value for the member, and
// one equal to off writes 0.
struct DecorationCommand {
  int on;
  int off;
  Chars::Attribute member;
  bool line;  // a line decoration: its on command also takes DecoColor
};
// For example, 5351 opens kUnderline and kDecoColor with the style's values, while 5352 opens
// kUnderline alone with 0, so switching a line off leaves the stored colour as it was.
constexpr DecorationCommand kDecorationCommands[] = {
    {5270, 5271, Chars::kBold, false},      {5272, 5273, Chars::kItalic, false},
    {5274, 5275, Chars::kOutline, false},   {5276, 5277, Chars::kReverse, false},
    {5278, 5279, Chars::kRotation, false},  {5351, 5352, Chars::kUnderline, true},
    {5353, 5354, Chars::kOverline, true},   {5355, 5356, Chars::kStrikeThrough, true},
    {5357, 5358, Chars::kCharBorder, true}, {5359, 5360, Chars::kPattern, true},
    {5402, 0, Chars::kDecoColor, false}};
constexpr int kAllLinesOff = 5371;
constexpr int kAllShapesOff = 5372;
// kDecoColor is not in this list, so switching all lines off does not clear the colour field.
constexpr Chars::Attribute kLineMembers[] = {Chars::kUnderline, Chars::kOverline,
                                             Chars::kCharBorder, Chars::kStrikeThrough,
                                             Chars::kPattern};
constexpr Chars::Attribute kShapeMembers[] = {Chars::kItalic,   Chars::kRotation, Chars::kReverse,
                                              Chars::kHScaling, Chars::kVScaling, Chars::kOutline,
                                              Chars::kBold};
// The order in which the whole style opens its members.
constexpr Chars::Attribute kWholeStyleOrder[] = {
    Chars::kUnderline, Chars::kOverline,       Chars::kStrikeThrough, Chars::kCharBorder,
    Chars::kPattern,   Chars::kCharSize,       Chars::kVScaling,      Chars::kHScaling,
    Chars::kRotation,  Chars::kOutline,        Chars::kReverse,       Chars::kCharColor,
    Chars::kBaseShift, Chars::kCharSpacing,    Chars::kDecoColor,     Chars::kBold,
    Chars::kItalic,    Chars::kRelCharSpacing, Chars::kCharAdjustment};

constexpr int kStyleSizeCommand = 5301;
constexpr int kLargerSizeCommand = 5311;
// Sizes are stepped in tenths of a point: 20 is two points, and the limits below are 250 points
// and 1 point.
constexpr int kSizeStepTenths = 20;
constexpr int kLargestSizeTenths = 2500;
constexpr int kSmallestSizeTenths = 10;
constexpr int kLargerSpacingCommand = 5503;
constexpr int kLineSpacingStepTenths = 20;
constexpr int kLineSpacingLimitTenths = 3000;
constexpr int kAttributeOperationSet = 0;
constexpr int kAttributeOperationLarger = 4;
constexpr int kAttributeOperationSmaller = 5;
constexpr int kWithoutRelayout = 0xF0;
constexpr int kFontsFromStyle = 0;
// The low part of an entry's first unit carries its length in units, counting that unit itself.
// Here it is 2, the head and one value, and must match the length passed to SetParagraphEntry.
constexpr char16_t kLineSpacingEntry = kLineSpacingTag | 2;
constexpr char16_t kSecondSpacingEntry = kSecondSpacingTag | 2;
// The second spacing entry of a paragraph that had no spacing of its own.
constexpr char16_t kNoSecondSpacing = 0x8000;

// A field of the reported style snapshot toggled so that the next caret
// placement reports it: 1 when it was 0, else 0; off commands make it 1.
void ToggleSnapshotField(uint8_t* snapshot, Chars::Attribute member, bool makeOne) {
  const StyleField f = FieldOf(member);
  const uint32_t now = ReadField(snapshot, f);
  // The condition groups as (makeOne || now == 0) ? 1 : 0. A field holding 5 becomes 0 without
  // makeOne and 1 with it.
  WriteField(snapshot, f, makeOne || now == 0 ? 1 : 0);
}

}  // namespace

// Does not look at whether the style leaves the member unset, so the caller must test IsUnset
// first. Without a document or style both records stay untouched.
void CTextFrameEditor::OpenStyleMember(int member, uint8_t* mask, uint8_t* value) const {
  const Chars* style = document_ ? document_->GetChangeCharStyle() : nullptr;
  if (!style) return;
  const auto a = static_cast<Chars::Attribute>(member);
  OpenField(mask, value, FieldOf(a), static_cast<uint32_t>(style->TextValueOf(a)));
}

// The stored selection includes its last position, but the range is handled with an exclusive end
// while it is normalised, then turned back. A selection of 3 to 5 goes in as 3 and 6 and, if
// normalising leaves it alone, comes out as 3 to 5. Callers add 1 again for ApplyAttributes.
bool CTextFrameEditor::SelectedRange(TextRange* range) {
  if (!textSelected_) return false;
  int start = selectionRange_.start;
  int end = selectionRange_.end + 1;
  if (simpleForm_) {
    // A simple frame's text is styled as a whole.
    start = 1;
    // The end is exclusive here, so the last position styled is CharCount() - 1.
    end = CharCount();
  }
  NormaliseDeleteRange(&start, &end);
  *range = {LineOfPosition(1, start), start, LineOfPosition(1, end - 1), end - 1};
  return true;
}

// On false no step has been started and the caret has not been hidden, so the caller can simply
// return. On true the caller must finish with SelectionEpilogue, which shows the caret again.
bool CTextFrameEditor::SelectionPreamble(TextRange* range, bool decoration) {
  if (!SelectedRange(range)) return false;
  if (decoration) {
    ClearStepKind();
    SetStepKind(1);
  } else {
    BeginEditStep();
  }
  HideCaret();
  return true;
}

// Closes what SelectionPreamble opened. Size changes pass false and leave the caret where it is
// drawn; decorations and the whole style pass true, so the caret is placed again before it is
// shown.
void CTextFrameEditor::SelectionEpilogue(bool placeCaret) {
  if (textSelected_ && document_) {
    document_->PostUpdateCode(kCodeTextSelection);
    document_->CancelUpdateCode(kCodeNoTextSelection);
  }
  if (placeCaret) PlaceCaret(&textCaret_);
  ShowCaret();
}

// Used when nothing is selected: the change goes into the attributes for the next typed text, and
// no existing character is touched. It starts from the current typing attributes, so fields that
// were not opened carry over.
void CTextFrameEditor::ApplyMaskToTyping(const uint8_t* mask, const uint8_t* value) {
  Attributes typing{};
  int font = 0;
  std::array<int, 4> fonts{};
  TypingAttributes(typing.data(), &font, &fonts);
  // With a typing byte of 0xA5, a mask of 0xF0 and a value of 0x03, the result is 0xA0 | 0x03 =
  // 0xA3.
  for (int i = 0; i < kAttributeBytes; ++i) {
    typing[static_cast<size_t>(i)] =
        static_cast<uint8_t>((typing[static_cast<size_t>(i)] & mask[i]) | value[i]);
  }
  SetPendingAttribute(typing.data(), font, GetChar(textCaret_.index));
}

// Works in three stages: the command is turned into a list of members, the list into a mask and
// value record, and the record is applied to the selection or to the typing attributes. The member
// list is kept because the reported snapshot is toggled from it afterwards.
void CTextFrameEditor::ApplyDecorationCommand(int command) {
  const Chars* style = document_ ? document_->GetChangeCharStyle() : nullptr;
  if (!style || !IsOpen()) return;
  // The members the command opens and whether it switches them on.
  std::vector<Chars::Attribute> members;
  // Stays false for the two all-off commands, so their members are all written as 0.
  bool on = false;
  if (command == kAllLinesOff) {
    members.assign(std::begin(kLineMembers), std::end(kLineMembers));
  } else if (command == kAllShapesOff) {
    members.assign(std::begin(kShapeMembers), std::end(kShapeMembers));
  } else {
    for (const DecorationCommand& d : kDecorationCommands) {
      if (command != d.on && command != d.off) continue;
      on = command == d.on;
      members.push_back(d.member);
      if (on && d.line) members.push_back(Chars::kDecoColor);
    }
  }
  // A command found in no table ends here, before an edit step is begun or the caret hidden.
  if (members.empty()) return;
  MaskedChange change;
  for (Chars::Attribute m : members) {
    // An on command opens only the members the style gives; an off
    // command writes 0.
    if (on && style->IsUnset(m)) continue;
    // Reverse is written as a plain 1 when switched on, whatever value the style holds for it.
    OpenField(change.mask.data(), change.value.data(), FieldOf(m),
              on ? static_cast<uint32_t>(m == Chars::kReverse ? 1 : style->TextValueOf(m)) : 0);
  }
  TextRange range;
  if (textSelected_) {
    if (!SelectionPreamble(&range, true)) return;
    ApplyAttributes(range.start, range.end + 1, kAttributeOperationSet, change.mask.data(),
                    change.value.data());
    SelectionEpilogue(true);
    for (Chars::Attribute m : members) {
      // A member skipped above because the style leaves it unset was not changed, so its snapshot
      // field is not toggled either. The decoration colour is the exception and is toggled even
      // when unset.
      if (!on || m == Chars::kDecoColor || !style->IsUnset(m)) {
        ToggleSnapshotField(reportedStyle_.data(), m, !on);
      }
    }
  } else {
    HideCaret();
    if (simpleForm_) {
      // A simple frame's typing keeps the frame's one style: only the
      // report tells the item as changed.
      for (Chars::Attribute m : members) ToggleSnapshotField(reportedStyle_.data(), m, false);
    } else {
      ApplyMaskToTyping(change.mask.data(), change.value.data());
    }
    PlaceCaret(&textCaret_);
    ShowCaret();
  }
  textChanged_ = true;
}

// The style size command takes the size from the change style. Any other command takes the frame's
// own base size from its record, masked because that word holds other bits too.
void CTextFrameEditor::ApplyStyleCharSize(int command) {
  const Chars* style = document_ ? document_->GetChangeCharStyle() : nullptr;
  if (!style || !IsOpen()) return;
  const uint32_t size =
      command == kStyleSizeCommand
          ? static_cast<uint32_t>(TenthPointToInternal(style->m_charSize))
          : shared::ReadU16LE(record_.data() + figures::kTextFrameCharSizeAt) & kAttrSizeMask;
  MaskedChange change;
  OpenField(change.mask.data(), change.value.data(), FieldOf(Chars::kCharSize), size);
  TextRange range;
  if (!textSelected_) {
    ApplyMaskToTyping(change.mask.data(), change.value.data());
    return;
  }
  // The stored field is the inverse of the style member: m_charAdjustment of 1 writes 0, anything
  // else writes 1. This is opened for a selection only, since the typing case has already
  // returned.
  OpenField(change.mask.data(), change.value.data(), FieldOf(Chars::kCharAdjustment),
            style->m_charAdjustment == 1 ? 0 : 1);
  if (!SelectionPreamble(&range, false)) return;
  ShowCaret();
  ApplyAttributes(range.start, range.end + 1, kAttributeOperationSet, change.mask.data(),
                  change.value.data());
  SelectionEpilogue(false);
  textChanged_ = true;
}

// With a selection, ApplyAttributes is given an operation instead of a size. Without one, the
// pending typing size is stepped here and held within the limits.
void CTextFrameEditor::StepCharSize(int command) {
  if (!IsOpen()) return;
  const bool larger = command == kLargerSizeCommand;
  TextRange range;
  if (textSelected_) {
    if (!SelectionPreamble(&range, false)) return;
    // The records stay all zeros because the operation code, not a value, carries the change.
    std::array<uint8_t, kAttributeBytes> none{};
    ApplyAttributes(range.start, range.end + 1,
                    larger ? kAttributeOperationLarger : kAttributeOperationSmaller, none.data(),
                    none.data());
    if (simpleForm_) {
      // The simple frame's size is its one style's.
      LoadAttributes(range.start);
      const uint16_t word = shared::ReadU16LE(record_.data() + figures::kTextFrameCharSizeAt);
      shared::PutU16LE(
          record_.data() + figures::kTextFrameCharSizeAt,
          static_cast<uint16_t>(
              (word & ~kAttrSizeMask) |
              (shared::ReadU16LE(currentAttributes_.data() + kAttrSizeAt) & kAttrSizeMask)));
    }
    SelectionEpilogue(false);
    return;
  }
  HideCaret();
  // Pending attributes are seeded from the typing attributes only when none are pending yet.
  // Seeding again on a second step would risk losing the first, so repeated commands build on each
  // other.
  if (inputMode_ != textcaret::kInputPendingStyle) {
    Attributes typing{};
    int font = 0;
    std::array<int, 4> fonts{};
    TypingAttributes(typing.data(), &font, &fonts);
    SetPendingAttribute(typing.data(), font, GetChar(textCaret_.index));
  }
  const int size = shared::ReadU16LE(pendingAttributes_.data() + kAttrSizeAt) & kAttrSizeMask;
  const int tenths = InternalToTenthPoint(size);
  // From 100 tenths a step gives 120 or 80. Near the limits it is cut short: 2490 goes up to 2500,
  // and 25 goes down to 10.
  const int stepped = larger ? std::min(tenths + kSizeStepTenths, kLargestSizeTenths)
                             : std::max(tenths - kSizeStepTenths, kSmallestSizeTenths);
  WriteField(pendingAttributes_.data(), FieldOf(Chars::kCharSize),
             static_cast<uint32_t>(TenthPointToInternal(stepped)));
  PlaceCaret(&textCaret_);
  ShowCaret();
  textChanged_ = true;
}

void CTextFrameEditor::ApplyCharStyle() { ApplyStyleMembers(true); }

// Carries every member the style gives in one change. withFonts also applies the style's font
// names, through ChangeFontsOfRange for a selection or the pending font ids for typing.
void CTextFrameEditor::ApplyStyleMembers(bool withFonts) {
  const Chars* style = document_ ? document_->GetChangeCharStyle() : nullptr;
  if (!style || !IsOpen()) return;
  MaskedChange change;
  for (Chars::Attribute m : kWholeStyleOrder) {
    // An unset member leaves its mask bits at one, so text that differs in that member keeps its
    // differences.
    if (!style->IsUnset(m)) OpenStyleMember(m, change.mask.data(), change.value.data());
  }
  TextRange range;
  if (textSelected_) {
    if (!SelectionPreamble(&range, false)) return;
    // The font change lays the range out again; without it the attributes
    // do.
    ApplyAttributes(range.start, range.end + 1,
                    withFonts ? kWithoutRelayout : kAttributeOperationSet, change.mask.data(),
                    change.value.data());
    if (withFonts) ChangeFontsOfRange(range, kFontsFromStyle);
    SelectionEpilogue(true);
  } else {
    HideCaret();
    ApplyMaskToTyping(change.mask.data(), change.value.data());
    int id = 0;
    // An unset font, or a name FontIdFromName cannot resolve, leaves the pending font id as it
    // was.
    if (withFonts && !style->IsUnset(Chars::kKanjiFont) &&
        FontIdFromName(style->m_kanjiFont, &id)) {
      pendingJapanese_ = id;
    }
    if (withFonts && !style->IsUnset(Chars::kAlphabetFont) &&
        FontIdFromName(style->m_alphabetFont, &id)) {
      pendingAlphabet_ = id;
    }
    PlaceCaret(&textCaret_);
    ShowCaret();
  }
  SetCompositionFont();
  textChanged_ = true;
}

// Marks every member it fills as given. The two fonts are not in kWholeStyleOrder, so the caller
// has to set them itself.
void CTextFrameEditor::FillCharStyleFrom(const uint8_t* attributes) {
  Chars* style = document_ ? document_->GetChangeCharStyle() : nullptr;
  if (!style) return;
  for (Chars::Attribute m : kWholeStyleOrder) {
    style->SetFromTextValue(m, static_cast<int32_t>(ReadField(attributes, FieldOf(m))));
    style->SetUnset(m, false);
  }
}

// The counterpart of ApplyStyleMembers. Members shared by the whole selection get their value;
// mixed ones are marked unset, and applying the style later then leaves them alone.
void CTextFrameEditor::ReadSelectionIntoCharStyle() {
  Chars* style = document_ ? document_->GetChangeCharStyle() : nullptr;
  if (!style || !IsOpen()) return;
  if (!textSelected_) {
    Attributes typing{};
    int font = 0;
    std::array<int, 4> fonts{};
    TypingAttributes(typing.data(), &font, &fonts);
    FillCharStyleFrom(typing.data());
    // While a pending style is waiting, its fonts describe the next typed text, so they are named
    // in place of the frame's fonts.
    style->m_kanjiFont =
        FontNameOf(inputMode_ == textcaret::kInputPendingStyle ? pendingJapanese_ : JapaneseFont());
    style->m_alphabetFont =
        FontNameOf(inputMode_ == textcaret::kInputPendingStyle ? pendingAlphabet_ : AlphabetFont());
    style->SetUnset(Chars::kKanjiFont, false);
    style->SetUnset(Chars::kAlphabetFont, false);
    return;
  }
  const int start = selectionRange_.start;
  const int end = selectionRange_.end;
  // D: the bits in which any character differs from the first position.
  Attributes first{};
  Attributes differ{};
  uint8_t firstFont[kFontRecordBytes];
  ReadRange(start, 1, nullptr, first.data(), firstFont);
  std::vector<int> fontIds;
  for (int p = start; p <= end && p <= CharCount(); p = NextPosition(p)) {
    Attributes a{};
    uint8_t f[kFontRecordBytes];
    ReadRange(p, 1, nullptr, a.data(), f);
    // Paragraph marks are stepped over, so their attributes and fonts do not make a selection look
    // mixed.
    if (GetChar(p) == kParagraphEnd) {
      if (p == end) break;
      continue;
    }
    // XOR leaves a one where the bits differ, and OR keeps it for the rest of the loop. Bytes 0x12
    // and 0x16 give 0x04, which marks whichever field owns that bit as mixed.
    for (size_t i = 0; i < a.size(); ++i) differ[i] |= a[i] ^ first[i];
    const int id = shared::ReadI16LE(f);
    if (std::find(fontIds.begin(), fontIds.end(), id) == fontIds.end()) fontIds.push_back(id);
    if (p == end) break;
  }
  for (Chars::Attribute m : kWholeStyleOrder) {
    if (ReadField(differ.data(), FieldOf(m)) != 0) {
      style->SetUnset(m, true);
      // Size, spacing and base shift each have a companion field in the style, which is reset
      // along with the unset mark.
      if (m == Chars::kCharSize) style->m_individualSize = 0;
      if (m == Chars::kCharSpacing) style->m_individualSpacing = 0;
      if (m == Chars::kBaseShift) style->m_baseShiftGiven = 0;
      continue;
    }
    style->SetFromTextValue(m, static_cast<int32_t>(ReadField(first.data(), FieldOf(m))));
    style->SetUnset(m, false);
  }
  // The fonts: one font for every character names both; otherwise the
  // Japanese and alphabet fonts of the frame that the characters use.
  style->SetUnset(Chars::kKanjiFont, true);
  style->SetUnset(Chars::kAlphabetFont, true);
  style->m_kanjiFont.clear();
  style->m_alphabetFont.clear();
  if (fontIds.size() == 1) {
    style->m_kanjiFont = FontNameOf(fontIds.front());
    style->SetUnset(Chars::kKanjiFont, false);
  }
}

// Starts from the caret paragraph's own spacing if it has an entry, else from the frame's. The
// result is stored in the change style first, because SetLineSpacing reads its value from there.
void CTextFrameEditor::StepLineSpacing(int command) {
  CTextFrameStyle* frames = document_ ? document_->GetChangeTextFrameStyle() : nullptr;
  if (!frames || !IsOpen()) return;
  const int paraStart = ParagraphStart(textCaret_.line);
  char16_t entry[255] = {};
  int value = shared::ReadI16LE(record_.data() + figures::kTextFrameLineSpacingAt);
  if (ReadParagraphEntry(paraStart, kLineSpacingTag, entry) >= 2) {
    // Spacing may be negative, so the unit is read back as signed: 0xFFEC is -20.
    value = static_cast<int16_t>(entry[1]);
  }
  int tenths = InternalToTenthPoint(value);
  // The limit holds in both directions: 2990 goes up to 3000, and -2990 goes down to -3000.
  tenths = command == kLargerSpacingCommand
               ? std::min(tenths + kLineSpacingStepTenths, kLineSpacingLimitTenths)
               : std::max(tenths - kLineSpacingStepTenths, -kLineSpacingLimitTenths);
  frames->m_lineSpace = tenths;
  if (textSelected_) {
    SetLineSpacing(selectionRange_.start, selectionRange_.end + 1);
  } else {
    SetLineSpacing(textCaret_.index, textCaret_.index + 1);
  }
}

// Takes an exclusive end and works on whole paragraphs, each touched one getting two entries: the
// spacing and a second spacing. A first check state of 0 in the change style removes both instead.
void CTextFrameEditor::SetLineSpacing(int start, int end) {
  const CTextFrameStyle* frames = document_ ? document_->GetChangeTextFrameStyle() : nullptr;
  if (!frames || !IsOpen()) return;
  BeginEditStep();
  const bool remove = frames->m_checkStates[0] == 0;
  const char16_t value = static_cast<char16_t>(TenthPointToInternal(frames->m_lineSpace));
  // The paragraphs touched, last first, so that earlier starts stay put.
  std::vector<int> starts;
  // Collects the start of each paragraph the range reaches; the next start is the next paragraph
  // mark. Taking at least start + 1 as the end means a bare caret still selects its own paragraph.
  for (int p = ParagraphStartOf(std::max(start, 1));
       p < std::max(end, start + 1) && p < CharCount();) {
    starts.push_back(p);
    int next = p + 1;
    while (next < CharCount() && GetChar(next) != kParagraphEnd) ++next;
    p = next;
  }
  const bool endsInFirst = starts.size() == 1;
  for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
    const int line = LineOfPosition(1, *it);
    if (remove) {
      RemoveParagraphEntry(line, *it, kLineSpacingTag);
      RemoveParagraphEntry(line, *it, kSecondSpacingTag);
      continue;
    }
    char16_t second = value;
    if (*it == starts.front() && !endsInFirst) {
      // The first paragraph keeps the spacing it had before its lines.
      char16_t old[255] = {};
      const bool hadSpacing = ReadParagraphEntry(*it, kLineSpacingTag, old) >= 2;
      // Both reads share one buffer, so after this line old[1] is the earlier second spacing. With
      // both entries present that value is kept, with neither kNoSecondSpacing is written, and
      // with just one the new value is used.
      const bool hadSecond = ReadParagraphEntry(*it, kSecondSpacingTag, old) >= 2;
      second =
          hadSpacing && hadSecond ? old[1] : (!hadSpacing && !hadSecond ? kNoSecondSpacing : value);
    }
    const char16_t spacing[2] = {kLineSpacingEntry, value};
    const char16_t kept[2] = {kSecondSpacingEntry, second};
    SetParagraphEntry(line, *it, kLineSpacingTag, 2, spacing);
    SetParagraphEntry(line, *it, kSecondSpacingTag, 2, kept);
  }
  textChanged_ = true;
  Reflow(1, 0, CharCount() + 1, 0);
  // Adding or removing entries can change the character count, so the caret index is held to the
  // new end of the text.
  SetCaret(textCaret_.line, std::min<int>(textCaret_.index, CharCount()));
}

// For a frame that stays open for editing. The caret, marks and scrolling are held back while the
// layout changes, and restored once the panes are redrawn.
void CTextFrameEditor::ApplyFrameStyleToOpenFrame() {
  if (!IsOpen() || !document_ || !document_->GetChangeTextFrameStyle()) return;
  HideCaret();
  HideEditMarks();
  BeginEditStep();
  marksSuppressed_ = true;
  // Taken before the style is applied and joined with the area after it, so that a frame that
  // shrinks or moves also has its old place redrawn. Left and right edges of 10, 50 and 20, 80
  // join to 10, 80.
  FDMRECT area = FrameRedrawArea();
  ApplyStyleToFrame();
  noScroll_ = true;
  SetCaret(1, textCaret_.index);
  noScroll_ = false;
  const FDMRECT after = FrameRedrawArea();
  area = {std::min(area.left, after.left), std::min(area.top, after.top),
          std::max(area.right, after.right), std::max(area.bottom, after.bottom)};
  document_->InvalidateAllPanes(area);
  document_->UpdateAllPaneWindows();
  if (textCaret_.index > CharCount()) SetCaret(LineOfPosition(1, CharCount()), CharCount());
  SetCompositionFont();
  marksSuppressed_ = false;
  ShowEditMarks();
  ShowCaret();
  textChanged_ = true;
  if (simpleForm_) {
    document_->PostUpdateCode(kCodeSimpleFrameLoaded);
  } else {
    document_->CancelUpdateCode(kCodeSimpleFrameLoaded);
  }
}

// Applies the style and then ends the editing, unlike ApplyFrameStyleToOpenFrame. The caret is
// moved to the first position for the work and its saved value is put back at the end.
void CTextFrameEditor::ApplyFrameStyleToFrame() {
  const CTextFrameStyle* frames = document_ ? document_->GetChangeTextFrameStyle() : nullptr;
  if (!frames || !IsOpen()) return;
  // An empty frame the style would make one that grows (and so is removed
  // when its edit ends empty) is left alone.
  const int fit = frames->m_values.element3;
  // The frame is skipped only when it is empty, both style elements are given, and the fit value
  // is that of mode 1 or 2.
  if (IsFrameEmpty() && !frames->IsUnset(CTextFrameStyle::kKumiElement) &&
      !frames->IsUnset(CTextFrameStyle::kFitElement) &&
      (fit == CTextFrameStyle::FitValueOfMode(1) || fit == CTextFrameStyle::FitValueOfMode(2))) {
    return;
  }
  const TextCaret caret = textCaret_;
  marksSuppressed_ = true;
  textCaret_.line = 1;
  textCaret_.index = 1;
  FDMRECT area = FrameRedrawArea();
  ApplyStyleToFrame();
  const FDMRECT after = FrameRedrawArea();
  area = {std::min(area.left, after.left), std::min(area.top, after.top),
          std::max(area.right, after.right), std::max(area.bottom, after.bottom)};
  EndEditing(7);
  document_->InvalidateAllPanes(area);
  document_->UpdateAllPaneWindows();
  textCaret_ = caret;
  marksSuppressed_ = false;
}

void CTextFrameEditor::ApplyStyleBaseSize() {
  const CTextFrameStyle* frames = document_ ? document_->GetChangeTextFrameStyle() : nullptr;
  if (!frames || !IsOpen()) return;
  // This copy serves twice: PropagateBaseChange compares it with the changed record, and it
  // restores the record if that call fails.
  const std::array<uint8_t, kRecordBytes> old = record_;
  const uint16_t word = shared::ReadU16LE(record_.data() + figures::kTextFrameCharSizeAt);
  shared::PutU16LE(
      record_.data() + figures::kTextFrameCharSizeAt,
      static_cast<uint16_t>((word & ~kAttrSizeMask) |
                            (TenthPointToInternal(frames->m_values.charSize) & kAttrSizeMask)));
  if (!PropagateBaseChange(old.data(), record_.data(), kBaseSize, false)) {
    record_ = old;
    return;
  }
  InitLayoutValues();
  // The earlier flag is saved and put back, not simply cleared, so a caller already running in
  // layout-only mode stays in it.
  const bool measuring = layoutOnly_;
  layoutOnly_ = true;
  Reflow(1, 0, CharCount() + 1, 0);
  layoutOnly_ = measuring;
  textChanged_ = true;
}

namespace {

constexpr char16_t kIndentEntry = kIndentTag | 3;
constexpr int kEvenColumnUnit = 3;
constexpr char16_t kColumnCountMask = 0x7FFF;
constexpr int kDefaultSizeTenths = 100;

// Fits a number into one byte of an indent unit: -5 becomes 0, and above 255 only the low eight
// bits remain, so 300 gives 44.
int LowByte(int value) { return std::max(value, 0) & 0xFF; }

}  // namespace

void CTextFrameEditor::SetIndents(int start, int end, bool remove) {
  const CTextFrameStyle* frames = document_ ? document_->GetChangeTextFrameStyle() : nullptr;
  if (!frames || !IsOpen()) return;
  BeginEditStep();
  const auto& i = frames->m_absIndentPosition;
  // Each unit packs two bytes. Positions {10, 20, 5, 8} give a = 15 and 12, or 0x0F0C, and b = 10
  // and 20, or 0x0A14. PickIndents undoes this.
  const char16_t a = static_cast<char16_t>((LowByte(i[0] + i[2]) << 8) | LowByte(i[1] - i[3]));
  const char16_t b = static_cast<char16_t>((LowByte(i[0]) << 8) | LowByte(i[1]));
  // Indents that are all zero are not stored; the entry is removed, as if removal had been asked
  // for.
  remove = remove || (a == 0 && b == 0);
  std::vector<int> starts;
  for (int p = ParagraphStartOf(std::max(start, 1));
       p < std::max(end, start + 1) && p < CharCount();) {
    starts.push_back(p);
    int next = p + 1;
    while (next < CharCount() && GetChar(next) != kParagraphEnd) ++next;
    p = next;
  }
  for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
    const int line = LineOfPosition(1, *it);
    if (remove) {
      RemoveParagraphEntry(line, *it, kIndentTag);
    } else {
      const char16_t entry[3] = {kIndentEntry, a, b};
      // Paragraphs are handled last first, so a failure here leaves the earlier ones unchanged.
      // The reflow below still runs for those already done.
      if (SetParagraphEntry(line, *it, kIndentTag, 3, entry) < 0) break;
    }
  }
  textChanged_ = true;
  Reflow(1, 0, CharCount() + 1, 0);
  SetCaret(textCaret_.line, std::min<int>(textCaret_.index, CharCount()));
}

void CTextFrameEditor::PickIndents() {
  CTextFrameStyle* frames = document_ ? document_->GetChangeTextFrameStyle() : nullptr;
  if (!frames || !IsOpen()) return;
  char16_t entry[255] = {};
  if (ReadParagraphEntry(ParagraphStart(textCaret_.line), kIndentTag, entry) >= 3) {
    const int aHigh = entry[1] >> 8;
    const int aLow = entry[1] & 0xFF;
    const int bHigh = entry[2] >> 8;
    const int bLow = entry[2] & 0xFF;
    // The second unit holds the first two positions directly, and the other two come from
    // differences. 0x0F0C and 0x0A14 give back {10, 20, 5, 8}.
    frames->m_absIndentPosition = {static_cast<int16_t>(bHigh), static_cast<int16_t>(bLow),
                                   static_cast<int16_t>(aHigh - bHigh),
                                   static_cast<int16_t>(bLow - aLow)};
    frames->m_checkStates[1] = 1;
  } else {
    frames->m_absIndentPosition = {0, 0, 0, 0};
    frames->m_checkStates[1] = 0;
  }
}

// The two pick calls must come first: they set the values and states from the caret paragraph, and
// the loop then only replaces a state with -1 where the selection is mixed.
void CTextFrameEditor::ReportParagraphProperties() {
  CTextFrameStyle* frames = document_ ? document_->GetChangeTextFrameStyle() : nullptr;
  if (!frames || !IsOpen()) return;
  PickLineSpacing();
  PickIndents();
  if (!textSelected_) return;
  // Over the selected paragraphs: every one with the caret paragraph's
  // entry keeps the state, none leaves 0, any other mix is -1.
  const uint16_t tags[2] = {kLineSpacingTag, kIndentTag};
  // The index t also selects the check state, 0 for line spacing and 1 for indents, so the order
  // of tags must match m_checkStates.
  for (int t = 0; t < 2; ++t) {
    char16_t first[255] = {};
    const int firstLength = ReadParagraphEntry(ParagraphStart(textCaret_.line), tags[t], first);
    bool same = true;
    for (int p = ParagraphStartOf(std::max(selectionRange_.start, 1));
         p <= selectionRange_.end && p < CharCount();) {
      char16_t entry[255] = {};
      const int length = ReadParagraphEntry(p, tags[t], entry);
      // Length is tested first, so contents are compared only between entries of equal length. If
      // no paragraph has the entry, they all match and the picked state stands.
      if (length != firstLength || !std::equal(entry, entry + length, first)) same = false;
      int next = p + 1;
      while (next < CharCount() && GetChar(next) != kParagraphEnd) ++next;
      p = next;
    }
    if (!same) frames->m_checkStates[static_cast<size_t>(t)] = -1;
  }
}

void CTextFrameEditor::ReportEvenSpacing() {
  CTextFrameStyle* frames = document_ ? document_->GetChangeTextFrameStyle() : nullptr;
  if (!frames || !IsOpen()) return;
  int start = 0;
  int end = 0;
  // Cleared first, so a caret outside an even-spacing group reports 0 columns.
  frames->m_textEvenSpaceColumn = 0;
  if (GroupAround(textCaret_.index, &start, &end) &&
      (GetChar(start + 2) & 0xFF) == kEvenSpacingKind) {
    // The top bit of the unit is not part of the count: 0x8003 gives 3.
    frames->m_textEvenSpaceColumn =
        static_cast<uint8_t>(GetChar(start + kEvenColumnUnit) & kColumnCountMask);
  }
}

// Fills the caller's style, not the document's change style. All members are marked as given, even
// for a closed frame, where only the size and the two fonts are written, from the document's frame
// style or the defaults.
void CTextFrameEditor::FillCharStyle(CCharStyle* style) {
  if (!style) return;
  for (int a = 0; a < Chars::kAttributeCount; ++a) {
    style->SetUnset(static_cast<Chars::Attribute>(a), false);
  }
  if (!IsOpen()) {
    const CTextFrameStyle* frames = document_ ? document_->GetTextFrameStyle() : nullptr;
    style->m_charSize = frames ? frames->m_values.charSize : kDefaultSizeTenths;
    style->m_kanjiFont = frames ? frames->m_values.kanjiFont : CTextFrameStyle::kDefaultKanjiFont;
    style->m_alphabetFont =
        frames ? frames->m_values.alphabetFont : CTextFrameStyle::kDefaultAlphabetFont;
    return;
  }
  Attributes typing{};
  int font = 0;
  std::array<int, 4> fonts{};
  TypingAttributes(typing.data(), &font, &fonts);
  for (Chars::Attribute m : kWholeStyleOrder) {
    style->SetFromTextValue(m, static_cast<int32_t>(ReadField(typing.data(), FieldOf(m))));
  }
  style->m_kanjiFont = FontNameOf(fonts[0]);
  style->m_alphabetFont = FontNameOf(fonts[2]);
}

// In tenths of a point, so 100 means 10 points; 0 means that no frame is open.
int32_t CTextFrameEditor::CaretCharSize() {
  if (!IsOpen()) return 0;
  Attributes typing{};
  int font = 0;
  std::array<int, 4> fonts{};
  TypingAttributes(typing.data(), &font, &fonts);
  return InternalToTenthPoint(
      static_cast<int32_t>(ReadField(typing.data(), FieldOf(Chars::kCharSize))));
}

// On false the text is left untouched. On true it is written without a null test, so the pointer
// must be valid.
bool CTextFrameEditor::CaretFontName(std::u16string* text) {
  if (!IsOpen()) return false;
  Attributes typing{};
  int font = 0;
  std::array<int, 4> fonts{};
  TypingAttributes(typing.data(), &font, &fonts);
  *text = FontNameOf(font);
  return true;
}
