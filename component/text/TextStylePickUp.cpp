// Values carried from the open frame's text back into the style objects:
// the texts of the even-spacing and superscript group at the caret (read
// and written again), the pick-up of one character's attributes and of
// its paragraph's line spacing, the style's fonts applied to the text, and
// the start of the step that copies the frame's settings to other frames.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "figures/FrameRecord.h"
#include "objectmodel/attributes/CharStyle.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shell/services/UnitConversions.h"
#include "text/TextFrameEditor.h"
#include "text/TextStyleFields.h"

using namespace textstore;
using namespace textstyle;
using Chars = CCharStyle;

namespace {

// The member count sits three units before the end of either header, 8 - 3 = 5 and 16 - 3 = 13,
// which is the unit InsertGroup fills when it makes a group. The two pairs of constants have to
// stay in step with it.
constexpr int kEvenHeaderUnits = 8;
constexpr int kEvenCountUnit = 5;
constexpr int kSuperscriptHeaderUnits = 16;
constexpr int kSuperscriptCountUnit = 13;
// Units of the superscript header that hold the entries of its three parts. An entry packs the
// part's type in bits 8 to 11 and its member count in the low bits.
constexpr int kEntryUnits[] = {8, 10, 12};
constexpr char16_t kIdeographicSpace = 0x3000;
constexpr int32_t kInquireButtonsOk = 1;
// Byte offsets in the frame's record of the second and fourth of the four fonts TypedCharFont
// chooses from; JapaneseFont and AlphabetFont give the first and third.
constexpr int kSecondFontAt = 42;
constexpr int kFourthFontAt = 46;
// Bit 7 of byte 33: the step's copy of a simple frame's record.
constexpr int kSimpleFormByte = 33;
constexpr uint8_t kSimpleFormBit = 0x80;

// The element of the superscript texts an entry's type selects; -1 none.
int ElementOfEntry(char16_t entry) {
  // An entry 0x0503 has type 5 and so selects element 0. An empty entry, 0, has type 0 and gives
  // -1, which the callers skip.
  return CTextFrameEditor::SuperscriptElementOf((entry >> 8) & 0x0F);
}

// These are the members FieldOf gives a field. A member without one would get a field of no bytes
// and be read as 0.
constexpr Chars::Attribute kPickOrder[] = {
    Chars::kUnderline,     Chars::kOverline,  Chars::kCharBorder,     Chars::kItalic,
    Chars::kStrikeThrough, Chars::kPattern,   Chars::kRotation,       Chars::kHScaling,
    Chars::kOutline,       Chars::kVScaling,  Chars::kBold,           Chars::kCharSize,
    Chars::kCharSpacing,   Chars::kBaseShift, Chars::kCharAdjustment, Chars::kRelCharSpacing,
    Chars::kCharColor,     Chars::kDecoColor, Chars::kReverse};

}  // namespace

// Succeeds when the caret stands right behind the header of a group of this kind, in front of its
// first member. headerStart is written on success alone.
bool CTextFrameEditor::GroupAtCaret(int kind, int* headerStart) {
  if (!IsOpen()) return false;
  const int caret = textCaret_.index;
  if (caret < 2 || !IsAfterGroupHeader(caret)) return false;
  // A header repeats its length in its last unit but one, so the start is found by stepping back
  // over it: with the caret at 20 and an 8 in unit 18, the header starts at 12.
  const int start = caret - GetChar(caret - 2);
  if (start < 1 || GetChar(start) != kGroupHeader ||
      (GetChar(start + 2) & kGroupByteMask) != kind) {
    return false;
  }
  *headerStart = start;
  return true;
}

// Fills units with the header and the n members but not the trailer, so the first member is at
// index 8 for even spacing and at 16 for a superscript group.
bool CTextFrameEditor::ReadGroupAtCaret(int kind, std::u16string* units) {
  int start = 0;
  if (!GroupAtCaret(kind, &start)) return false;
  const bool even = kind == kEvenSpacingKind;
  const int h = even ? kEvenHeaderUnits : kSuperscriptHeaderUnits;
  const int n = GetChar(start + (even ? kEvenCountUnit : kSuperscriptCountUnit)) & kGroupByteMask;
  // The group's attributes are remembered for the units a write puts in.
  LoadAttributes(textCaret_.index);
  // WriteGroupText gives these attributes and groupFont_ to the units it inserts and does not load
  // them itself, so the group has to be read before it is written. The caret's position is that of
  // the first member.
  groupAttributes_ = currentAttributes_;
  groupFont_ = shared::ReadI16LE(currentFont_.data());
  units->assign(static_cast<size_t>(n + h), u'\0');
  ReadChars(start, n + h, units->data());
  return true;
}

// Several types share one text of the style: 5 to 7 the first, 4 the second, 1 to 3 the third.
// ExtendAnnotation relies on this too, to keep two parts of one group from selecting the same
// text.
int CTextFrameEditor::SuperscriptElementOf(int type) {
  if (type >= 5 && type <= 7) return 0;
  if (type == 4) return 1;
  if (type >= 1 && type <= 3) return 2;
  return -1;
}

void CTextFrameEditor::ReadEvenSpacingText() {
  CTextFrameStyle* style = document_ ? document_->GetChangeTextFrameStyle() : nullptr;
  std::u16string units;
  if (!style || !ReadGroupAtCaret(kEvenSpacingKind, &units)) return;
  // Appends behind what the style's string already holds; a caller that wants the group's text
  // alone has to empty the string first.
  style->m_textEvenSpaceString.append(units, kEvenHeaderUnits, std::u16string::npos);
}

void CTextFrameEditor::ReadSuperScriptText() {
  CTextFrameStyle* style = document_ ? document_->GetChangeTextFrameStyle() : nullptr;
  std::u16string units;
  if (!style || !ReadGroupAtCaret(kSuperscriptKind, &units)) return;
  // The parts' members lie one after another behind the header, in entry order. With entries
  // 0x0502 and 0x0203 and the members abcde, the first text gets ab and the third gets cde.
  size_t offset = kSuperscriptHeaderUnits;
  for (int at : kEntryUnits) {
    const char16_t entry = units[static_cast<size_t>(at)];
    const int element = ElementOfEntry(entry);
    if (element < 0) continue;
    // The length is cut to the units left, so offset cannot pass the end of units even when the
    // entries claim more than the group's count.
    const size_t length = std::min<size_t>(entry & kStackedLengthMask, units.size() - offset);
    style->m_superScriptString[static_cast<size_t>(element)].append(units, offset, length);
    offset += length;
  }
}

void CTextFrameEditor::WriteEvenSpacingText() {
  const CTextFrameStyle* style = document_ ? document_->GetChangeTextFrameStyle() : nullptr;
  if (!style) return;
  WriteGroupText(kEvenSpacingKind, style->m_textEvenSpaceString, {});
}

void CTextFrameEditor::WriteSuperScriptText() {
  const CTextFrameStyle* style = document_ ? document_->GetChangeTextFrameStyle() : nullptr;
  int start = 0;
  if (!style || !GroupAtCaret(kSuperscriptKind, &start)) return;
  // The entries whose type selects a text take that text, in entry order.
  std::u16string text;
  std::array<char16_t, 3> entries{};
  for (size_t i = 0; i < entries.size(); ++i) {
    const char16_t entry = GetChar(start + kEntryUnits[i]);
    entries[i] = entry;
    const int element = ElementOfEntry(entry);
    if (element < 0) continue;
    const std::u16string& s = style->m_superScriptString[static_cast<size_t>(element)];
    // The type is kept and the length replaced: 0x0503 with a text of four units becomes 0x0504.
    // An empty text clears the entry. The size goes in unmasked because a text too long for the
    // low byte also takes the total over kMaxGroupUnits, and WriteGroupText then refuses the
    // write.
    entries[i] = s.empty() ? 0 : static_cast<char16_t>((entry & 0x0F00) | s.size());
    text.append(s);
  }
  WriteGroupText(kSuperscriptKind, text, entries);
}

// Replaces the members of the group at the caret, or removes the whole group when text is empty.
// The new members go in with a trailer of their own, the old members and trailer are then deleted,
// and last the header is overwritten and the layout values are worked out again. entries is used
// for a superscript group alone.
void CTextFrameEditor::WriteGroupText(int kind, std::u16string_view text,
                                      const std::array<char16_t, 3>& entries) {
  int start = 0;
  if (!GroupAtCaret(kind, &start)) return;
  // A group holds at most 40 units: a longer text (which only a macro
  // gives) is refused before anything changes.
  if (text.size() > static_cast<size_t>(kMaxGroupUnits)) {
    if (document_) document_->FireInquire(kErrGroupTooLong, kInquireButtonsOk, 0);
    return;
  }
  const bool even = kind == kEvenSpacingKind;
  const int h = even ? kEvenHeaderUnits : kSuperscriptHeaderUnits;
  const int countUnit = even ? kEvenCountUnit : kSuperscriptCountUnit;
  std::u16string header(static_cast<size_t>(h), u'\0');
  ReadChars(start, h, header.data());
  const int members = header[static_cast<size_t>(countUnit)] & kGroupByteMask;
  // The new members go in before the old ones are removed: the limit is
  // the count once they are, checked before anything changes.
  if (CharCount() + static_cast<int>(text.size()) - members > kMaxTextUnits) {
    EmptyWindows();
    ThrowDocumentError(kErrTextFull);
  }
  if (textSelected_ && highlightDrawn_) RemoveHighlight();
  HideCaret();
  ClearStepKind();
  SetStepKind(1);
  const int caret = textCaret_.index;
  const int oldCount = members;
  const int line = textCaret_.line;
  if (text.empty()) {
    // Header, members and trailer go together: 8 + 5 + 3 = 16 units for an even-spacing group of
    // five. The caret stood behind the header, so it moves back to where the group began.
    DeleteRange(start, oldCount + h + kTrailerUnits);
    textCaret_.index = static_cast<int16_t>(start);
  } else {
    const int n = static_cast<int>(text.size());
    // Changes the local copy of the header. The text's own header is overwritten after the insert
    // has succeeded, so a refused insert leaves the old count standing.
    header[static_cast<size_t>(countUnit)] = static_cast<char16_t>(n);
    if (!even) {
      for (size_t i = 0; i < entries.size(); ++i)
        header[static_cast<size_t>(kEntryUnits[i])] = entries[i];
    }
    std::u16string units(text);
    units += {kGroupTrailer, static_cast<char16_t>(n), kGroupTrailer};
    const uint8_t* r = record_.data();
    const std::array<int, 4> fonts = {JapaneseFont(), shared::ReadI16LE(r + kSecondFontAt),
                                      AlphabetFont(), shared::ReadI16LE(r + kFourthFontAt)};
    // A negative groupFont_ falls back to the frame's Japanese font. The trailer marks and control
    // units take this font as it is; for the other units TypedCharFont chooses by character.
    const int caretFont = groupFont_ < 0 ? JapaneseFont() : groupFont_;
    std::vector<uint8_t> attrs;
    std::vector<uint8_t> fontRecords;
    for (char16_t c : units) {
      attrs.insert(attrs.end(), groupAttributes_.begin(), groupAttributes_.end());
      uint8_t f[kFontRecordBytes] = {};
      const bool control = c == kGroupTrailer || c < kSpace;
      shared::PutI16LE(
          f, static_cast<int16_t>(control ? caretFont : TypedCharFont(c, caretFont, fonts)));
      fontRecords.insert(fontRecords.end(), f, f + kFontRecordBytes);
    }
    const int total = static_cast<int>(units.size());
    if (InsertBeforeDeleting(caret, total, units.data(), attrs.data(), fontRecords.data(),
                             oldCount + kTrailerUnits) != total) {
      ShowCaret();
      return;
    }
    // The old units were pushed back by the insert. With the caret at 20, three new members and
    // five old ones, six units go in, the old ones start at 26, and eight are deleted there.
    DeleteRange(caret + total, oldCount + kTrailerUnits);
    OverwriteChars(start, h, header.data());
    if (even) {
      // Unit 3 of the header holds the column count with its top bit set by SetEvenSpacing; the
      // mask takes that bit off again.
      UpdateEvenSpacing(start, n, header[3] & 0x7FFF);
    } else {
      UpdateSuperscriptLayout(start);
    }
  }
  textChanged_ = true;
  EmptyWindows();
  Reflow(std::max(1, line - 1), start, CharCount() + 1, 0);
  SetCaret(LineOfPosition(1, textCaret_.index), textCaret_.index);
  ShowCaret();
}

// Copies the listed members of the character at the caret into the style. Returns 0, with the
// style untouched, when the caret is at the end of the text and there is no character to read.
int CTextFrameEditor::PickMembers(std::initializer_list<int> members) {
  Chars* style = document_ ? document_->GetChangeCharStyle() : nullptr;
  if (!style || !IsOpen() || textCaret_.index >= CharCount()) return 0;
  LoadAttributes(textCaret_.index);
  for (int member : members) {
    const auto m = static_cast<Chars::Attribute>(member);
    // The field is passed on as unsigned bits, without sign extension: a base shift stored as
    // 0x0FFF arrives as 4095. For the outline, a byte 4 of 0x45 gives (0x45 & 0xE0) >> 5 = 2.
    style->SetFromTextValue(m,
                            static_cast<int32_t>(ReadField(currentAttributes_.data(), FieldOf(m))));
  }
  return 1;
}

int CTextFrameEditor::PickCharSize() { return PickMembers({Chars::kCharSize}); }

int CTextFrameEditor::PickCharColor() { return PickMembers({Chars::kCharColor}); }

int CTextFrameEditor::PickCharShape() {
  return PickMembers({Chars::kHScaling, Chars::kVScaling, Chars::kRotation, Chars::kItalic,
                      Chars::kBold, Chars::kOutline, Chars::kReverse});
}

int CTextFrameEditor::PickCharDecoration() {
  return PickMembers({Chars::kUnderline, Chars::kOverline, Chars::kStrikeThrough, Chars::kPattern,
                      Chars::kCharBorder, Chars::kDecoColor});
}

int CTextFrameEditor::PickBaseShift() { return PickMembers({Chars::kBaseShift}); }

int CTextFrameEditor::PickCharSpacing() {
  return PickMembers({Chars::kCharSpacing, Chars::kRelCharSpacing});
}

// Takes the members in kPickOrder and the fonts. Unlike PickMembers it does not stop at the end of
// the text but reads the record at the caret's position there.
void CTextFrameEditor::PickAllCharAttributes() {
  Chars* style = document_ ? document_->GetChangeCharStyle() : nullptr;
  if (!style || !IsOpen()) return;
  LoadAttributes(textCaret_.index);
  for (Chars::Attribute m : kPickOrder) {
    style->SetFromTextValue(m,
                            static_cast<int32_t>(ReadField(currentAttributes_.data(), FieldOf(m))));
  }
  std::array<uint8_t, kFontDescriptionBytes> d{};
  const int font = shared::ReadI16LE(currentFont_.data());
  FontDescriptionOf(font, d.data());
  const std::u16string frameFont = FontNameOf(JapaneseFont());
  // The character has one font but the style holds two names. The test is made with the
  // ideographic space, not with the character at the caret, so it sorts the font and not the text.
  if (FontIsSingleByteFor(kIdeographicSpace, d.data())) {
    style->m_alphabetFont = FontNameOf(font);
    style->m_kanjiFont = frameFont;
  } else {
    style->m_kanjiFont = FontNameOf(font);
    style->m_alphabetFont = frameFont;
  }
  // The names were assigned directly and not through SetFromTextValue, so the two members are
  // marked as set here.
  style->SetUnset(Chars::kKanjiFont, false);
  style->SetUnset(Chars::kAlphabetFont, false);
}

void CTextFrameEditor::PickLineSpacing() {
  CTextFrameStyle* style = document_ ? document_->GetChangeTextFrameStyle() : nullptr;
  if (!style || !IsOpen()) return;
  char16_t entry[255] = {};
  int value = shared::ReadI16LE(record_.data() + figures::kTextFrameLineSpacingAt);
  int16_t state = 0;
  // The paragraph's own entry overrides the frame's value taken above. At least two units are
  // needed because the value is the second; the cast to 16 bits lets a unit of 0xFFFF count as -1.
  if (ReadParagraphEntry(ParagraphStart(textCaret_.line), kLineSpacingTag, entry) >= 2) {
    value = static_cast<int16_t>(entry[1]);
    state = 1;
  }
  style->m_lineSpace = InternalToTenthPoint(value);
  style->m_checkStates[0] = state;
}

// With a selection the fonts of its text change at once. Without one the command sets the pending
// fonts, which the next typed units take.
void CTextFrameEditor::ApplyStyleFonts(int command) {
  if (!IsOpen()) return;
  constexpr int kKanji = 5251;
  constexpr int kAlphabet = 5252;
  constexpr int kBoth = 5253;
  constexpr int kFrameFonts = 5254;
  if (textSelected_) {
    TextRange range;
    if (!SelectionPreamble(&range, false)) return;
    // Indexed by command - 5251, so the kanji command uses mode 6 and the frame-fonts command mode
    // 1. A command outside the four changes no font, though the selection's epilogue still runs.
    const int modes[] = {6, 7, 0, 1};
    if (command >= kKanji && command <= kFrameFonts) {
      ChangeFontsOfRange(range, modes[command - kKanji]);
    }
    SelectionEpilogue(true);
    textChanged_ = true;
    return;
  }
  const Chars* style = document_ ? document_->GetChangeCharStyle() : nullptr;
  if (!style) return;
  std::array<uint8_t, kAttributeBytes> typing{};
  int font = 0;
  std::array<int, 4> fonts{};
  // Has to come before SetPendingAttribute, which switches to the pending mode: after that,
  // TypingAttributes would return the pending values and not those at the caret.
  TypingAttributes(typing.data(), &font, &fonts);
  const char16_t unit = GetChar(textCaret_.index);
  SetPendingAttribute(typing.data(), font, unit);
  int id = 0;
  switch (command) {
    case kKanji:
      if (FontIdFromName(style->m_kanjiFont, &id)) {
        // The slot depends on the character at the caret: if the chosen font is single-byte for
        // it, the id replaces the pending alphabet font, otherwise, and at a paragraph end, the
        // Japanese one.
        std::array<uint8_t, kFontDescriptionBytes> d{};
        FontDescriptionOf(id, d.data());
        (unit != kParagraphEnd && FontIsSingleByteFor(unit, d.data()) ? pendingAlphabet_
                                                                      : pendingJapanese_) = id;
        forcedFont_ = id;
      }
      break;
    case kAlphabet:
      if (FontIdFromName(style->m_alphabetFont, &id)) pendingAlphabet_ = id;
      break;
    case kBoth:
      // An empty or unknown name leaves that pending font as SetPendingAttribute set it, so one
      // name can be applied without the other.
      if (!style->m_kanjiFont.empty() && FontIdFromName(style->m_kanjiFont, &id)) {
        pendingJapanese_ = id;
      }
      if (!style->m_alphabetFont.empty() && FontIdFromName(style->m_alphabetFont, &id)) {
        pendingAlphabet_ = id;
      }
      break;
    case kFrameFonts:
      pendingJapanese_ = JapaneseFont();
      pendingAlphabet_ = AlphabetFont();
      break;
    default:
      textChanged_ = true;
      return;
  }
  SetCompositionFont();
  textChanged_ = true;
}

// Takes a snapshot of the open frame's page, index and record for the step. Returns false, with
// settingsStep_ untouched, when no frame is open or when the frame is empty and its fit bits are
// not zero.
bool CTextFrameEditor::BeginFrameSettingsStep() {
  if (!IsOpen()) return false;
  const int fit =
      shared::ReadU16LE(record_.data() + figures::kTextFrameFitAt) & figures::kTextFrameFitMask;
  if (IsFrameEmpty() && fit != 0) {
    // The frame would be removed when its edit ends: no settings to copy.
    if (document_) document_->FireInquire(kErrNotNow, 1, 1);
    return false;
  }
  settingsStep_.pending = true;
  settingsStep_.page = recordPage_;
  settingsStep_.index = openIndex_;
  settingsStep_.record = record_;
  // This and the simple-form bit go into the step's copy; record_ itself keeps the values the open
  // frame is being edited with.
  shared::PutI16LE(settingsStep_.record.data() + figures::kTextFrameRotationAt, savedRotation_);
  if (simpleForm_) settingsStep_.record[kSimpleFormByte] |= kSimpleFormBit;
  if (document_) document_->PostUpdateCode(kCodeSettingsStep);
  return true;
}
