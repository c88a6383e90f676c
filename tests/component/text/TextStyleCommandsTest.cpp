// The document's change styles carried into the open frame's text and
// back: the members' codes in the characters' attributes, the decoration
// and size commands, the selection read into the character style, the
// line-spacing steps, the texts of even-spacing and superscript groups,
// the pick-up of one character, the style's fonts and the start of the
// frame-settings step.
#include <gtest/gtest.h>

#include <algorithm>

#include "TextFrameEditingFixture.h"
#include "bwpre/Errors.h"
#include "figures/FrameRecord.h"
#include "objectmodel/attributes/CharStyle.h"
#include "shell/DravEvents.h"

namespace {

using Chars = CCharStyle;
using textcaret::kMoveForward;
using textmaker::kSizeTenths;

constexpr int kUnderlineOn = 5351;
constexpr int kBoldOn = 5270;
constexpr int kLinesOff = 5371;
constexpr int kShapesOff = 5372;
constexpr uint32_t kGroupTooLong = 0x2020B42;
constexpr uint32_t kNotNow = 0x2020BC2;
// xbwInputStyleChanged's UnderLine flag (Font, Point, Bold, Italic,
// ParagraphStyle, UnderLine, ...).
constexpr size_t kUnderlineFlag = 5;

using Attributes = std::vector<uint8_t>;

class TextStyleCommandsTest : public TextFrameEditingFixture {
 protected:
  Chars* CharStyle() { return doc->GetChangeCharStyle(); }
  CTextFrameStyle* FrameStyle() { return doc->GetChangeTextFrameStyle(); }
  // Every member of the character style unset.
  void UnsetAll() {
    for (int a = 0; a < Chars::kAttributeCount; ++a) {
      CharStyle()->SetUnset(static_cast<Chars::Attribute>(a), true);
    }
  }
  // Characters from..to selected with Shift moves.
  void Select(CTextFrameEditor* editor, int from, int to) {
    editor->SetCaret(1, from);
    for (int i = from; i <= to; ++i) editor->MoveCaretExtend(kMoveForward);
  }
  static Attributes AttributesAt(CTextFrameEditor* editor, int pos) {
    Attributes a(textstore::kAttributeBytes);
    editor->ReadRange(pos, 1, nullptr, a.data(), nullptr);
    return a;
  }
  static int FontAt(CTextFrameEditor* editor, int pos) {
    uint8_t f[textstore::kFontRecordBytes];
    editor->ReadRange(pos, 1, nullptr, nullptr, f);
    return shared::ReadI16LE(f);
  }
  // (old AND mask) OR value on positions [from, to).
  static void Put(CTextFrameEditor* editor, int from, int to, int at, uint8_t mask, uint8_t value) {
    std::array<uint8_t, textstore::kAttributeBytes> m;
    m.fill(0xFF);
    std::array<uint8_t, textstore::kAttributeBytes> v{};
    m[static_cast<size_t>(at)] = mask;
    v[static_cast<size_t>(at)] = value;
    editor->ApplyAttributes(from, to, 0, m.data(), v.data());
  }
};

// ---- Members and their codes ----

TEST_F(TextStyleCommandsTest, TheWholeStyleWritesEachMembersCode) {
  struct Case {
    const char* name;
    Chars::Attribute member;
    int value;
    int at;
    uint8_t bits;
    int code;
  };
  const Case cases[] = {
      {"italic 3", Chars::kItalic, 3, 1, 0xF0, 5 << 4},
      {"italic 4", Chars::kItalic, 4, 1, 0xF0, 0},
      {"italic 0", Chars::kItalic, 0, 1, 0xF0, 0},
      {"hscaling 2", Chars::kHScaling, 2, 4, 0x1F, 6},
      {"hscaling 3", Chars::kHScaling, 3, 4, 0x1F, 0},
      {"vscaling 7", Chars::kVScaling, 7, 5, 0x1F, 31},
      {"rotation 2", Chars::kRotation, 2, 3, 0x7F, 18},
      {"reverse 1", Chars::kReverse, 1, 3, 0x80, 0x80},
      {"underline 3", Chars::kUnderline, 3, 0, 0x0F, 3},
      {"upper line 2", Chars::kOverline, 2, 0, 0xF0, 2 << 4},
      {"pattern 5", Chars::kPattern, 5, 2, 0x1C, 5 << 2},
      {"bold 2", Chars::kBold, 2, 5, 0xE0, 2 << 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTextFrameEditor* editor = OpenWorker(AddFrame({u"ab"}));
    UnsetAll();
    Chars* style = CharStyle();
    style->m_italic = style->m_hScaling = style->m_vScaling = style->m_rotateAngle = 0;
    style->m_reverse = style->m_underLine = style->m_upperLine = style->m_pattern = 0;
    style->m_bold = 0;
    switch (c.member) {
      case Chars::kItalic:
        style->m_italic = static_cast<int16_t>(c.value);
        break;
      case Chars::kHScaling:
        style->m_hScaling = static_cast<int16_t>(c.value);
        break;
      case Chars::kVScaling:
        style->m_vScaling = static_cast<int16_t>(c.value);
        break;
      case Chars::kRotation:
        style->m_rotateAngle = static_cast<int16_t>(c.value);
        break;
      case Chars::kReverse:
        style->m_reverse = static_cast<int16_t>(c.value);
        break;
      case Chars::kUnderline:
        style->m_underLine = static_cast<int16_t>(c.value);
        break;
      case Chars::kOverline:
        style->m_upperLine = static_cast<int16_t>(c.value);
        break;
      case Chars::kPattern:
        style->m_pattern = static_cast<int16_t>(c.value);
        break;
      case Chars::kBold:
        style->m_bold = static_cast<int16_t>(c.value);
        break;
      default:
        break;
    }
    style->SetUnset(c.member, false);
    Select(editor, 1, 2);
    editor->ApplyCharStyle();
    for (int pos : {1, 2}) {
      EXPECT_EQ(AttributesAt(editor, pos)[static_cast<size_t>(c.at)] & c.bits, c.code) << pos;
    }
    worker_.reset();
  }
}

TEST_F(TextStyleCommandsTest, TheStylesSizeIsWrittenInInternalUnits) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"ab"}));
  UnsetAll();
  CharStyle()->m_charSize = 360;
  CharStyle()->SetUnset(Chars::kCharSize, false);
  Select(editor, 1, 1);
  editor->ApplyCharStyle();
  EXPECT_EQ(shared::ReadU16LE(AttributesAt(editor, 1).data() + 6) & 0x1FFF, Size(360));
  EXPECT_EQ(shared::ReadU16LE(AttributesAt(editor, 2).data() + 6) & 0x1FFF, Size(kSizeTenths));
}

TEST_F(TextStyleCommandsTest, ReadingTheSelectionFillsTheMembersItShares) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"ab\rcd"}));
  Put(editor, 1, 3, 5, 0xE0, 0x06);  // vertical scaling code 6 on "ab"
  Put(editor, 4, 6, 0, 0xF0, 0x02);  // underline 2 on "cd"
  // "ab": one style, every member set; the vertical scaling code 6 reads 2.
  UnsetAll();
  Select(editor, 1, 2);
  editor->ReadSelectionIntoCharStyle();
  for (int a = Chars::kCharSize; a < Chars::kAttributeCount; ++a) {
    EXPECT_FALSE(CharStyle()->IsUnset(static_cast<Chars::Attribute>(a))) << a;
  }
  EXPECT_EQ(CharStyle()->m_vScaling, 2);
  EXPECT_EQ(CharStyle()->m_charSize, kSizeTenths);
  // "bc": two underline kinds, only UnderLine unset.
  editor->ClearTextSelection();
  Select(editor, 2, 4);
  editor->ReadSelectionIntoCharStyle();
  EXPECT_TRUE(CharStyle()->IsUnset(Chars::kUnderline));
  EXPECT_TRUE(CharStyle()->IsUnset(Chars::kVScaling));
  EXPECT_FALSE(CharStyle()->IsUnset(Chars::kCharSize));
  EXPECT_FALSE(CharStyle()->IsUnset(Chars::kBold));
  // From the paragraph end: "cd" is compared with its record, which holds
  // no underline.
  editor->ClearTextSelection();
  Select(editor, 3, 5);
  editor->ReadSelectionIntoCharStyle();
  EXPECT_TRUE(CharStyle()->IsUnset(Chars::kUnderline));
  EXPECT_FALSE(CharStyle()->IsUnset(Chars::kCharSize));
}

// ---- Decorations ----

TEST_F(TextStyleCommandsTest, UnderlineTakesTheDecorationColourOnlyWhenItIsGiven) {
  for (bool colourGiven : {true, false}) {
    SCOPED_TRACE(colourGiven);
    CTextFrameEditor* editor = OpenWorker(AddFrame({u"abc"}));
    UnsetAll();
    CharStyle()->m_underLine = 3;
    CharStyle()->SetUnset(Chars::kUnderline, false);
    CharStyle()->m_decoColor = 0x00FF00;
    CharStyle()->SetUnset(Chars::kDecoColor, !colourGiven);
    Select(editor, 1, 2);
    editor->ApplyDecorationCommand(kUnderlineOn);
    for (int pos : {1, 2}) {
      const Attributes a = AttributesAt(editor, pos);
      EXPECT_EQ(a[0] & 0x0F, 3);
      EXPECT_EQ(shared::ReadU32LE(a.data() + 16), colourGiven ? 0x00FF00u : 0u);
    }
    EXPECT_EQ(AttributesAt(editor, 3)[0] & 0x0F, 0);
    worker_.reset();
  }
}

TEST_F(TextStyleCommandsTest, ShapesOffClearsBothScalingsAndLinesOffKeepsTheColour) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"ab"}));
  Put(editor, 1, 3, 4, 0x00, 0x06);  // horizontal scaling 6
  Put(editor, 1, 3, 5, 0x00, 0x0B);  // vertical scaling 11
  Put(editor, 1, 3, 0, 0x00, 0x23);  // underline 3, upper line 2
  std::array<uint8_t, textstore::kAttributeBytes> m;
  m.fill(0xFF);
  std::fill(m.begin() + 16, m.end(), uint8_t{0});
  std::array<uint8_t, textstore::kAttributeBytes> v{};
  shared::PutU32LE(v.data() + 16, 0x0000FF);
  editor->ApplyAttributes(1, 3, 0, m.data(), v.data());
  Select(editor, 1, 2);
  editor->ApplyDecorationCommand(kShapesOff);
  Attributes a = AttributesAt(editor, 1);
  EXPECT_EQ(a[4], 0);
  EXPECT_EQ(a[5], 0);
  EXPECT_EQ(a[0], 0x23);
  editor->ApplyDecorationCommand(kLinesOff);
  a = AttributesAt(editor, 1);
  EXPECT_EQ(a[0], 0);
  EXPECT_EQ(shared::ReadU32LE(a.data() + 16), 0x0000FFu);
}

TEST_F(TextStyleCommandsTest, BoldUnsetChangesNoCharacterButBeginsAStep) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"ab"}));
  UnsetAll();
  const Attributes before = AttributesAt(editor, 1);
  Select(editor, 1, 2);
  ASSERT_EQ(editor->EditStepState(), 0);
  editor->ApplyDecorationCommand(kBoldOn);
  EXPECT_EQ(AttributesAt(editor, 1), before);
  EXPECT_NE(editor->EditStepState(), 0);
  EXPECT_TRUE(editor->TextChanged());
}

TEST_F(TextStyleCommandsTest, UnderlineInASimpleFrameWithoutSelectionOnlyAnnouncesIt) {
  CTextFrameEditor maker(doc);
  maker.ApplyTextSetup();
  std::vector<uint8_t> record = maker.CreateFrameRecord(FDMRECT{-16000, -16000, -12000, -15000}, 0);
  ASSERT_FALSE(record.empty());
  ASSERT_EQ(doc->AppendFigure(page, record.data()), 1);
  CTextEditMode* mode = StartMode(doc->GetFigureCount(page) - 1);
  ASSERT_TRUE(mode->IsSimpleForm());
  UnsetAll();
  CharStyle()->m_underLine = 1;
  CharStyle()->SetUnset(Chars::kUnderline, false);
  const Attributes before = AttributesAt(mode, 1);
  sink->events.clear();
  mode->ApplyDecorationCommand(kUnderlineOn);
  EXPECT_EQ(AttributesAt(mode, 1), before);
  EXPECT_NE(mode->GetInputMode(), textcaret::kInputPendingStyle);
  bool announced = false;
  for (const auto& e : sink->events) {
    if (e.id == kEventXbwInputStyleChanged) announced = e.args.at(kUnderlineFlag).boolVal != 0;
  }
  EXPECT_TRUE(announced);
}

// ---- Sizes ----

TEST_F(TextStyleCommandsTest, TheFramesSizeGoesToEverySelectedCharacter) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"abc"}));
  UnsetAll();
  CharStyle()->m_charSize = 500;
  Select(editor, 1, 3);
  editor->ApplyStyleCharSize(5301);
  EXPECT_EQ(shared::ReadU16LE(AttributesAt(editor, 2).data() + 6) & 0x1FFF, Size(500));
  editor->ApplyStyleCharSize(5302);
  for (int pos : {1, 2, 3}) {
    EXPECT_EQ(shared::ReadU16LE(AttributesAt(editor, pos).data() + 6) & 0x1FFF, Size(kSizeTenths));
  }
}

TEST_F(TextStyleCommandsTest, SizeStepsOnThePendingAttributeStopAt250And1Point) {
  struct Case {
    int tenths;
    int command;
    int expected;
  };
  for (const Case& c : {Case{2495, 5311, 2500}, Case{25, 5312, 10}, Case{120, 5311, 140}}) {
    SCOPED_TRACE(c.tenths);
    CTextFrameEditor* editor = OpenWorker(AddFrame({u"ab", 0, 0, 1, c.tenths}));
    editor->SetCaret(1, 3);
    editor->StepCharSize(c.command);
    EXPECT_EQ(editor->GetInputMode(), textcaret::kInputPendingStyle);
    editor->TypeChar(u'x');
    EXPECT_EQ(shared::ReadU16LE(AttributesAt(editor, 3).data() + 6) & 0x1FFF, Size(c.expected));
    worker_.reset();
  }
}

TEST_F(TextStyleCommandsTest, LargerLineSpacingOn299PointsGives300) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"ab"}));
  FrameStyle()->m_lineSpace = 2990;
  FrameStyle()->m_checkStates[0] = 1;
  editor->SetLineSpacing(1, 2);
  editor->SetCaret(1, 1);
  editor->StepLineSpacing(5503);
  EXPECT_EQ(FrameStyle()->m_lineSpace, 3000);
  char16_t entry[255] = {};
  ASSERT_GE(editor->ReadParagraphEntry(0, textstore::kLineSpacingTag, entry), 2);
  EXPECT_EQ(entry[1], Size(3000));
  // The pick-up reads it back with state 1.
  FrameStyle()->m_checkStates[0] = -1;
  editor->PickLineSpacing();
  EXPECT_EQ(FrameStyle()->m_lineSpace, 3000);
  EXPECT_EQ(FrameStyle()->m_checkStates[0], 1);
}

// ---- Group texts ----

TEST_F(TextStyleCommandsTest, TheEvenSpacingTextIsReadOnlyFromItsFirstCharacter) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"abcdefg"}));
  editor->SetEvenSpacing(1, 6, 10);
  ASSERT_EQ(TextOf(editor).size(), 7u + 8 + 3);
  editor->SetCaret(1, 1 + 8);
  FrameStyle()->m_textEvenSpaceString.clear();
  editor->ReadEvenSpacingText();
  EXPECT_EQ(FrameStyle()->m_textEvenSpaceString, u"abcde");
  editor->SetCaret(1, 2 + 8);
  FrameStyle()->m_textEvenSpaceString.clear();
  editor->ReadEvenSpacingText();
  EXPECT_EQ(FrameStyle()->m_textEvenSpaceString, u"");
}

TEST_F(TextStyleCommandsTest, WritingTheEvenSpacingTextReplacesOrRemovesTheGroup) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"abcdefg"}));
  editor->SetEvenSpacing(1, 6, 10);
  editor->SetCaret(1, 9);
  FrameStyle()->m_textEvenSpaceString = u"xyz";
  editor->WriteEvenSpacingText();
  std::u16string text = TextOf(editor);
  ASSERT_EQ(text.size(), 2u + 8 + 3 + 3);
  EXPECT_EQ(text.substr(8, 6), (std::u16string{u'x', u'y', u'z', 29, 3, 29}));
  EXPECT_EQ(text[5] & 0xFF, 3);
  // Empty: the 8 header units, the members and the 3 trailer units go.
  editor->SetCaret(1, 9);
  FrameStyle()->m_textEvenSpaceString.clear();
  editor->WriteEvenSpacingText();
  EXPECT_EQ(TextOf(editor), u"fg");
  EXPECT_EQ(editor->CaretRecord().index, 1);
}

// A frame at the 20001-unit limit: a group text no longer than the old one
// is written (the new members go in before the old ones are removed), a
// longer one is refused with 0x2020B44 before anything changes.
TEST_F(TextStyleCommandsTest, AGroupTextAtTheLimitIsWrittenOrRefusedWhole) {
  std::u16string text = u"abcdefg";
  // The even-spacing group adds 8 header and 3 trailer units.
  text.append(20001 - 1 - 11 - text.size(), u'x');
  CTextFrameEditor* editor = OpenWorker(AddFrame({text}));
  editor->SetEvenSpacing(1, 6, 10);
  ASSERT_EQ(editor->CharCount(), 20001);
  struct Case {
    const char16_t* members;
    int count;
    uint32_t error;
  } cases[] = {{u"uvwxy", 20001, 0}, {u"xyz", 19999, 0}, {u"pqrstu", 19999, 0x2020B44}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.members, c.members + std::char_traits<char16_t>::length(c.members)));
    const std::u16string before = TextOf(editor);
    editor->SetCaret(1, 9);
    FrameStyle()->m_textEvenSpaceString = c.members;
    uint32_t error = 0;
    try {
      editor->WriteEvenSpacingText();
    } catch (const CSprException& e) {
      SprClearErrorState();
      error = static_cast<uint32_t>(e.Number());
    }
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(editor->CharCount(), c.count);
    if (c.error) {
      EXPECT_TRUE(TextOf(editor) == before) << "the text changed";
      continue;
    }
    const std::u16string members(c.members);
    const std::u16string after = TextOf(editor);
    const std::u16string trailer = {29, static_cast<char16_t>(members.size()), 29};
    EXPECT_EQ(after.substr(8, members.size() + 3), members + trailer);
  }
}

// A width conversion refused at the unit limit changes nothing: the text,
// the undo step of the typing before it and the caret's display stay as
// they were.
TEST_F(TextStyleCommandsTest, ARefusedWidthConversionKeepsTheUndoStepAndTheCaret) {
  constexpr int kWidthCommand = 5025;
  std::u16string text = u"ガガ";
  text.append(19998 - text.size(), u'Ａ');
  CTextEditMode* mode = StartMode(AddFrame({text}));
  ASSERT_EQ(mode->CharCount(), 19999);
  mode->SetCaret(1, 1);
  mode->TypeChar(u'x');
  ASSERT_EQ(mode->CharCount(), 20000);
  Select(mode, 2, 3);  // ガガ: to half width they become four units
  const int shown = mode->CaretShownCount();
  mode->SetTextCommandValue(kWidthCommand, 0);
  uint32_t error = 0;
  try {
    mode->ApplyTextCommand(kWidthCommand);
  } catch (const CSprException& e) {
    SprClearErrorState();
    error = static_cast<uint32_t>(e.Number());
  }
  EXPECT_EQ(error, 0x2020B44u);
  EXPECT_EQ(mode->CaretShownCount(), shown);
  EXPECT_EQ(TextOf(mode), u"x" + text);
  mode->UndoEditStep();
  EXPECT_EQ(TextOf(mode), text);
}

TEST_F(TextStyleCommandsTest, ASuperscriptEntryOfType6IsElement0BothWays) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"abcd"}));
  editor->SetAnnotation(2, 4, 6);
  editor->SetCaret(1, 2 + 16);
  for (auto& s : FrameStyle()->m_superScriptString) s.clear();
  editor->ReadSuperScriptText();
  EXPECT_EQ(FrameStyle()->m_superScriptString[0], u"bc");
  EXPECT_EQ(FrameStyle()->m_superScriptString[1], u"");
  EXPECT_EQ(FrameStyle()->m_superScriptString[2], u"");
  FrameStyle()->m_superScriptString = {u"xyz", u"", u""};
  editor->WriteSuperScriptText();
  const std::u16string text = TextOf(editor);
  ASSERT_EQ(text.size(), 2u + 16 + 3 + 3);
  EXPECT_EQ(text[1 + 8], 6 * 256 + 3);
  EXPECT_EQ(text[1 + 13], 3);
  EXPECT_EQ(text.substr(17, 6), (std::u16string{u'x', u'y', u'z', 29, 3, 29}));
  // Three empty texts remove the group.
  editor->SetCaret(1, 18);
  FrameStyle()->m_superScriptString = {u"", u"", u""};
  editor->WriteSuperScriptText();
  EXPECT_EQ(TextOf(editor), u"ad");
}

// Writing the texts of a stored group of three parts (types 7, 4 and 1)
// stacks them: the group as wide as its widest part, its largest size, the
// first part on the line, the next centred just below it (half a size
// down), the last hanging below that (a size down).
TEST_F(TextStyleCommandsTest, WritingASuperscriptsTextsStacksItsParts) {
  std::u16string stored = u"a";
  stored += std::u16string{28, 16, 39, 0, 0, 0, 0, 0, 0x0701, 0, 0x0401, 0, 0x0101, 3, 16, 28};
  stored += u"xyz";
  stored += u"\x1D\x03\x1D";
  CTextFrameEditor* editor = OpenWorker(AddFrame({stored}));
  editor->SetCaret(1, 2 + 16);
  for (auto& s : FrameStyle()->m_superScriptString) s.clear();
  editor->ReadSuperScriptText();
  EXPECT_EQ(FrameStyle()->m_superScriptString, (std::array<std::u16string, 3>{u"x", u"y", u"z"}));
  FrameStyle()->m_superScriptString = {u"一二", u"三", u"四五"};
  editor->WriteSuperScriptText();
  const int size = Size(kSizeTenths);
  const std::u16string header = TextOf(editor).substr(1, 16);
  EXPECT_EQ(header[3], 2 * size);
  EXPECT_EQ(header[4], size);
  EXPECT_EQ(header.substr(7, 7), (std::u16string{0, 0x0702, static_cast<char16_t>(size / 2), 0x0401,
                                                 static_cast<char16_t>(size), 0x0102, 5}));
  // The line takes the group's width.
  ASSERT_EQ(editor->LayoutLine(1), 0);
  EXPECT_EQ(editor->Line(1).endX - editor->Line(1).startX, editor->Slot(0).advance + 2 * size);
}

// A size change over a superscript group's members works its layout
// values out again: two members of 14 points make it as wide as two of
// them.
TEST_F(TextStyleCommandsTest, ASizeStepOverASuperscriptGroupWidensIt) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"一二三四"}));
  editor->SetAnnotation(2, 4, 6);
  std::u16string header = TextOf(editor).substr(1, 16);
  ASSERT_EQ(header[3], 2 * Size(kSizeTenths));
  const uint8_t none[textstore::kAttributeBytes] = {};
  editor->ApplyAttributes(1, editor->CharCount(), 4, none, none);  // 2 points larger
  header = TextOf(editor).substr(1, 16);
  EXPECT_EQ(header[3], 2 * Size(kSizeTenths + 20));
  EXPECT_EQ(header[4], Size(kSizeTenths + 20));
  ASSERT_EQ(editor->LayoutLine(1), 0);
  EXPECT_EQ(editor->Line(1).endX - editor->Line(1).startX, 4 * Size(kSizeTenths + 20));
}

// A superscript made right behind another takes the range as that group's
// next part when its type selects a text the group does not hold yet: the
// group's entries, count and trailer grow, and its texts read back part by
// part. A second part of the same element makes a group of its own.
TEST_F(TextStyleCommandsTest, ASuperscriptRightBehindAGroupBecomesItsNextPart) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"一二三四五六"}));
  editor->SetAnnotation(2, 4, 6);  // 二三: [28 ... 28] at 2, members at 18
  const int behind = 2 + 16 + 2 + 3;
  editor->SetAnnotation(behind, behind + 1, 4);  // 四, the middle element
  std::u16string text = TextOf(editor);
  ASSERT_EQ(text.size(), 1u + 16 + 3 + 3 + 2);
  const std::u16string header = text.substr(1, 16);  // TextOf leaves position 0 out
  EXPECT_EQ(header[8], 0x0602);
  EXPECT_EQ(header[10], 0x0401);
  EXPECT_EQ(header[12], 0);
  EXPECT_EQ(header[13], 3);
  EXPECT_EQ(text.substr(17, 6), (std::u16string{u'二', u'三', u'四', 29, 3, 29}));
  EXPECT_EQ(header[3], 2 * Size(kSizeTenths)) << "as wide as its widest part";
  EXPECT_GT(static_cast<int16_t>(header[9]), 0) << "the middle part below the first";
  editor->SetCaret(1, 2 + 16);
  for (auto& s : FrameStyle()->m_superScriptString) s.clear();
  editor->ReadSuperScriptText();
  EXPECT_EQ(FrameStyle()->m_superScriptString,
            (std::array<std::u16string, 3>{u"二三", u"四", u""}));
  // 五 with type 5 selects element 0 again: a group of its own behind.
  const int next = 2 + 16 + 3 + 3;
  editor->SetAnnotation(next, next + 1, 5);
  text = TextOf(editor);
  EXPECT_EQ(text.substr(1, 16), header);
  ASSERT_EQ(text.size(), 1u + 16 + 3 + 3 + 16 + 1 + 3 + 1);
  EXPECT_EQ(text[next - 1], 28);
  EXPECT_EQ(text[next - 1 + 8], 0x0501);
}

// A group read from stored text with no layout values gets them from a
// width conversion of the range around it; the group's own units stay.
TEST_F(TextStyleCommandsTest, AWidthConversionWorksTheGroupsLayoutValuesOut) {
  std::u16string stored = u"a";
  stored += std::u16string{28, 16, 39, 0, 0, 0, 0, 0, 0x0602, 0, 0, 0, 0, 2, 16, 28};
  stored += u"一二";
  stored += u"\x1D\x02\x1D";
  stored += u"\uFF76";
  CTextFrameEditor* editor = OpenWorker(AddFrame({stored}));
  editor->ConvertWidthOfRange({1, 1, 1, editor->CharCount()}, true);
  const std::u16string text = TextOf(editor);
  EXPECT_EQ(text.substr(1, 2), (std::u16string{28, 16}));
  EXPECT_EQ(text[1 + 3], 2 * Size(kSizeTenths));
  EXPECT_EQ(text[1 + 4], Size(kSizeTenths));
  EXPECT_EQ(text.back(), u'\u30AB');
}

TEST_F(TextStyleCommandsTest, AGroupTextOver40UnitsIsRefusedAndTheGroupKept) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"abcdefg"}));
  editor->SetEvenSpacing(1, 6, 10);
  editor->SetAnnotation(1 + 8 + 5 + 3, 1 + 8 + 5 + 3 + 2, 6);
  const std::u16string before = TextOf(editor);
  editor->SetCaret(1, 9);
  FrameStyle()->m_textEvenSpaceString = std::u16string(41, u'z');
  editor->WriteEvenSpacingText();
  EXPECT_EQ(InquiriesOf(kGroupTooLong), 1u);
  EXPECT_EQ(TextOf(editor), before);
  editor->SetCaret(1, 1 + 8 + 5 + 3 + 16);
  FrameStyle()->m_superScriptString = {std::u16string(41, u'z'), u"", u""};
  editor->WriteSuperScriptText();
  EXPECT_EQ(InquiriesOf(kGroupTooLong), 2u);
  EXPECT_EQ(TextOf(editor), before);
  // Forty units fit.
  editor->SetCaret(1, 9);
  FrameStyle()->m_textEvenSpaceString = std::u16string(40, u'z');
  editor->WriteEvenSpacingText();
  EXPECT_EQ(InquiriesOf(kGroupTooLong), 2u);
  EXPECT_EQ(TextOf(editor).size(), before.size() + 35);
}

// A macro puts and gets the style's member while the frame is edited:
// the text goes through the editor, a text over 40 units is refused.
TEST_F(TextStyleCommandsTest, AMacrosEvenSpacingTextReachesTheEditedGroup) {
  CTextEditMode* mode = StartMode(AddFrame({u"abcdefg"}));
  mode->SetEvenSpacing(1, 6, 10);
  const std::u16string before = TextOf(mode);
  mode->SetCaret(1, 9);
  auto member = [&](uint32_t flags, std::vector<membercalls::Value> args,
                    shared::OwnedScriptValue* result) {
    return membercalls::CallOn(&FrameStyle()->m_xScript, u"TextEvenSpaceString", flags, args,
                               result);
  };
  shared::OwnedScriptValue got;
  ASSERT_EQ(member(kSprInvokeGet, {}, &got), 0);
  EXPECT_EQ(FrameStyle()->m_textEvenSpaceString, u"abcde");
  const std::u16string hostile(41, u'z');
  shared::OwnedScriptValue ignored;
  EXPECT_EQ(member(kSprInvokePut, {membercalls::T(hostile.c_str())}, &ignored), 0);
  EXPECT_EQ(InquiriesOf(kGroupTooLong), 1u);
  EXPECT_EQ(TextOf(mode), before);
  EXPECT_EQ(member(kSprInvokePut, {membercalls::T(u"xy")}, &ignored), 0);
  EXPECT_EQ(TextOf(mode).substr(8, 2), u"xy");
}

// A macro reads the style's TextRange while a frame is edited in the text
// input mode: the frame's text as the editor holds it, paragraph ends as
// 13, 10, a group by its enclosed characters only; typing shows at once.
TEST_F(TextStyleCommandsTest, TheTextRangeIsTheEditedFramesTextInTheTextMode) {
  auto range = [&]() {
    shared::OwnedScriptValue got;
    EXPECT_EQ(membercalls::CallOn(&FrameStyle()->m_xScript, u"TextRange", kSprInvokeGet, {}, &got),
              0);
    if (got.IsMissing()) return std::u16string(u"(empty)");
    shared::CScriptString text;
    got.ToScriptString(text);
    return std::u16string(text.View());
  };
  CTextEditMode* mode = StartMode(AddFrame({u"abcdefg\rhi"}));
  mode->SetEvenSpacing(2, 4, 10);
  EXPECT_EQ(range(), u"abcdefg\r\nhi");
  mode->SetCaret(1, 1);
  const char16_t x = u'x';
  auto a = AttributesAt(mode, 1);
  uint8_t font[textstore::kFontRecordBytes] = {};
  ASSERT_EQ(mode->InsertAtLine(1, 1, 1, &x, a.data(), font, false), 1);
  EXPECT_EQ(range(), u"xabcdefg\r\nhi");
  // Once the frame is closed the mode edits no text: the range is empty,
  // not the closed frame's text.
  mode->EndEditing(CTextFrameEditor::kEndCommit);
  ASSERT_FALSE(mode->IsOpen());
  EXPECT_EQ(range(), u"(empty)");
}

// ---- Paragraph and group settings ----

TEST_F(TextStyleCommandsTest, IndentsArePackedAsBytesAndPickedBack) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"ab\rcd"}));
  FrameStyle()->m_absIndentPosition = {4, 30, 2, 5};
  editor->SetIndents(1, 2, false);
  char16_t entry[255] = {};
  ASSERT_EQ(editor->ReadParagraphEntry(0, textstore::kIndentTag, entry), 3);
  EXPECT_EQ(entry[1], (6 << 8) | 25);
  EXPECT_EQ(entry[2], (4 << 8) | 30);
  FrameStyle()->m_absIndentPosition = {};
  editor->SetCaret(1, 1);
  editor->PickIndents();
  EXPECT_EQ(FrameStyle()->m_absIndentPosition, (std::array<int16_t, 4>{4, 30, 2, 5}));
  EXPECT_EQ(FrameStyle()->m_checkStates[1], 1);
  // The second paragraph has none.
  editor->SetCaret(2, static_cast<int>(TextOf(editor).find(u'c')) + 1);
  ASSERT_EQ(editor->CaretRecord().line, 2);
  editor->PickIndents();
  EXPECT_EQ(FrameStyle()->m_absIndentPosition, (std::array<int16_t, 4>{}));
  EXPECT_EQ(FrameStyle()->m_checkStates[1], 0);
  // All zero removes the entry.
  editor->SetIndents(1, 2, false);
  EXPECT_EQ(editor->ReadParagraphEntry(0, textstore::kIndentTag, entry), 0);
}

TEST_F(TextStyleCommandsTest, EvenSpacingOverAGroupReplacesItAndReportsItsColumns) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"abcdefg"}));
  editor->SetEvenSpacing(1, 4, 10);
  ASSERT_EQ(TextOf(editor).size(), 7u + 8 + 3);
  editor->SetEvenSpacing(1, 19, 12);
  const std::u16string text = TextOf(editor);
  ASSERT_EQ(text.size(), 7u + 8 + 3);
  EXPECT_EQ(std::count(text.begin(), text.end(), u'\x1C'), 2);  // one header
  EXPECT_EQ(text[3], 12 | 0x8000);
  EXPECT_EQ(text[5] & 0xFF, 7);
  editor->SetCaret(1, 10);
  editor->ReportEvenSpacing();
  EXPECT_EQ(FrameStyle()->m_textEvenSpaceColumn, 12);
}

TEST_F(TextStyleCommandsTest, TheCaretsSizeAndFontAreThoseTypedTextTakes) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"ab", 0, 0, 1, 240}));
  editor->SetCaret(1, 2);
  EXPECT_EQ(editor->CaretCharSize(), 240);
  std::u16string font;
  ASSERT_TRUE(editor->CaretFontName(&font));
  EXPECT_EQ(font, editor->FontNameOf(editor->AlphabetFont()));
  UnsetAll();
  editor->FillCharStyle(CharStyle());
  EXPECT_EQ(CharStyle()->m_charSize, 240);
  EXPECT_FALSE(CharStyle()->IsUnset(Chars::kUnderline));
}

// ---- Pick-up, fonts and the settings step ----

TEST_F(TextStyleCommandsTest, PickingACharacterReadsReverseAndAdjustmentFromTheirBits) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"ab"}));
  Put(editor, 1, 2, 3, 0x7F, 0x80);   // 'a' reversed
  Put(editor, 2, 3, 11, 0xEF, 0x10);  // 'b' without adjustment
  UnsetAll();
  editor->SetCaret(1, 1);
  editor->PickAllCharAttributes();
  EXPECT_EQ(CharStyle()->m_reverse, 1);
  EXPECT_EQ(CharStyle()->m_charAdjustment, 1);
  EXPECT_FALSE(CharStyle()->IsUnset(Chars::kKanjiFont));
  editor->SetCaret(1, 2);
  editor->PickAllCharAttributes();
  EXPECT_EQ(CharStyle()->m_reverse, 0);
  EXPECT_EQ(CharStyle()->m_charAdjustment, 0);
}

TEST_F(TextStyleCommandsTest, TheFramesFontsBecomeThePendingFonts) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"ab"}));
  // The text in a third font.
  int other = -1;
  auto face = textmaker::Face(u"DejaVu Sans,標準");
  ASSERT_EQ(editor->AddFont(face.data(), &other), 1);
  std::array<uint8_t, textstore::kFontRecordBytes> f{};
  shared::PutI16LE(f.data(), static_cast<int16_t>(other));
  for (int p : {1, 2}) {
    Attributes a = AttributesAt(editor, p);
    editor->OverwriteRecords(p, 1, a.data(), f.data());
  }
  editor->SetCaret(1, 3);
  editor->ApplyStyleFonts(5254);
  EXPECT_EQ(editor->GetInputMode(), textcaret::kInputPendingStyle);
  editor->TypeChar(u'x');
  EXPECT_EQ(FontAt(editor, 3), editor->AlphabetFont());
}

TEST_F(TextStyleCommandsTest, TheSettingsStepStartsOnlyOnAFrameThatStays) {
  CTextFrameEditor* editor = OpenWorker(AddFrame({u"", 0, 1}));
  EXPECT_FALSE(editor->BeginFrameSettingsStep());
  EXPECT_EQ(InquiriesOf(kNotNow), 1u);
  EXPECT_FALSE(editor->HasPendingSettingsStep());
  worker_.reset();
  CTextFrameEditor* kept = OpenWorker(AddFrame({u"ab", 30, 1}));
  EXPECT_TRUE(kept->BeginFrameSettingsStep());
  EXPECT_TRUE(kept->HasPendingSettingsStep());
  // The step's copy holds the frame's own rotation.
  EXPECT_EQ(shared::ReadI16LE(kept->SettingsStepRecord().data() + figures::kTextFrameRotationAt),
            30);
}

}  // namespace
