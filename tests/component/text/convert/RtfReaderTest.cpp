/*
 * Feeds RTF strings to the reader and checks the parse code, the units, the attributes and the
 * fonts that come out. Most tests append a body to kHead, which leaves the document's outer group
 * open, so the body or the helper has to supply the closing brace. Read runs one document against
 * a text frame's record, because spacing mode, indent unit and line spacing decide what paragraph
 * formatting becomes. Expected texts start with the format run the reader puts before a paragraph,
 * which is why text is looked up from unit 6 on.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ConverterFixture.h"
#include "RecordingStream.h"
#include "text/convert/RtfReader.h"
#include "text/convert/TextConverter.h"

using namespace textconv;

namespace {

// A text frame's record: spacing mode in bits 4-5 of +36, indent unit at
// +52, line spacing at +56.
std::array<uint8_t, kFrameRecordBytes> FrameRecord(int spacingMode, int16_t indentUnit,
                                                    uint16_t lineSpacing) {
  // Fields not set here stay zero. Mode 3, for example, is stored as 0x0030 at +36.
  std::array<uint8_t, kFrameRecordBytes> record{};
  shared::PutU16LE(record.data() + 36, static_cast<uint16_t>(spacingMode << 4));
  shared::PutI16LE(record.data() + 52, indentUnit);
  shared::PutU16LE(record.data() + 56, lineSpacing);
  return record;
}

// The head of a document with one font ("ＭＳ 明朝", charset 128).
const std::string kHead =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 \\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}}"
    "{\\colortbl;\\red255\\green0\\blue0;}\r\n";

// The code starts at -1, so a read that never sets it fails the check for codes of 0 and above.
struct ReadResult {
  int code = -1;
  ConvertedText text;
};

// Ties the two results together: the answer has to be 1 when the code is kRtfOk and 0 for other
// codes. The default frame has spacing mode 0, so spacing in the RTF gives no units unless a test
// passes its own frame.
void Read(const std::string& rtf, ReadResult* result,
          const std::array<uint8_t, kFrameRecordBytes>& frame = FrameRecord(0, 169, 300)) {
  const int answer = ReadRtfInto(rtf, frame.data(), &result->text, &result->code);
  EXPECT_EQ(answer, result->code == kRtfOk ? 1 : 0);
}

// The run's length, 6, stands after the opening 30 and again before the closing one, and counts
// all six units. In the runs of these tests the low byte of an item's first unit equals the item's
// length: 0x0302 has one value after it, 0x0403 has two.
const std::u16string kAlignmentRun{30, 6, 0x0302, 0, 6, 30};

TEST(RtfReaderTest, AOneFontDocumentGivesTheAlignmentRunSizedTextAndOneFont) {
  ReadResult r;
  Read(kHead + "\\pard\\plain abc}", &r);
  ASSERT_EQ(r.code, kRtfOk);
  EXPECT_EQ(r.text.Text(), kAlignmentRun + u"abc");
  for (uint32_t i = 6; i < 9; ++i) {
    EXPECT_EQ(r.text.Attr(i).Size(), 169u);
    EXPECT_EQ(r.text.FontId(i), 0);
  }
  EXPECT_EQ(r.text.FontEntryIds(), std::vector<uint16_t>{0});
  // The face is looked up behind the entry's two-byte id. Its first units show that the hex bytes
  // 82 6C and 82 72 of the font table were decoded as double-byte characters.
  uint8_t face[4] = {};
  MiscBlockRead(r.text.buffers.fonts, 2 + kTexFontFaceAt, 4, face);
  EXPECT_EQ(shared::ReadU16LE(face), u'Ｍ');
  EXPECT_EQ(shared::ReadU16LE(face + 2), u'Ｓ');
}

TEST(RtfReaderTest, ParseCodesOfBrokenDocuments) {
  struct Case {
    std::string rtf;
    int code;
  };
  // The third "}" in the \shp case closes the document. The same \shptxt group is accepted inside
  // \shp, where it is skipped, and refused outside it. A document ending inside a hex escape
  // answers the hex code, although its group is open as well.
  const std::vector<Case> cases = {
      {"{\\rtf1\\pard abc}", kRtfBadStructure},  // no font table
      {kHead + "\\Pard abc}", kRtfBadControlWord},
      {"}{\\rtf1}", kRtfUnmatchedClose},
      {kHead + "\\pard abc", kRtfOpenGroups},
      {kHead + "\\pard a\\'4", kRtfBadHex},
      {kHead + "\\pard a\\'zz}", kRtfBadHex},
      {"{\\rtf1{\\fonttbl}\\pard a}", kRtfBadStructure},  // an empty font table
      {"{\\rtf1{\\fonttbl{\\f0 A;}}{\\colortbl;x;}}", kRtfBadText},
      {kHead + "{\\shp{\\*\\shptxt a}}}", kRtfOk},  // a skipped group is not read
      {kHead + "{\\*\\shptxt a}}", kRtfBadStructure},
      {kHead + "\\pard\\s3 a}", kRtfBadStructure},  // a style without a stylesheet
      {kHead + "\\pard\\title a}", kRtfBadStructure},
  };
  for (const Case& c : cases) {
    ReadResult r;
    Read(c.rtf, &r);
    EXPECT_EQ(r.code, c.code) << c.rtf;
  }
}

// The attribute of the first text unit of kHead + body.
CharAttr FirstAttr(const std::string& body, uint32_t at = 6) {
  // Units 0 to 5 are the alignment run, so the default position 6 is the body's first unit.
  ReadResult r;
  Read(kHead + "\\pard\\plain " + body + "}", &r);
  EXPECT_EQ(r.code, kRtfOk) << body;
  return r.text.Attr(at);
}

TEST(RtfReaderTest, CharacterPropertiesBecomeTheAttribute) {
  // The parameter matters: plain \b sets the weight, \b2 does not.
  EXPECT_EQ(FirstAttr("\\b a").Weight(), 4u);
  EXPECT_EQ(FirstAttr("\\b2 a").Weight(), 0u);
  // A tab is text: it keeps the properties; a paragraph end takes only the size.
  EXPECT_EQ(FirstAttr("\\b\\tab a").Weight(), 4u);
  EXPECT_EQ(FirstAttr("\\b\\fs48\\line a").Weight(), 0u);
  // \line becomes a paragraph end, which keeps the size alone. 338 is twice the 169 of \fs24, and
  // not the 339 that FromTenthsOfPoint(240) gives.
  EXPECT_EQ(FirstAttr("\\b\\fs48\\line a").Size(), 338u);
  EXPECT_EQ(FirstAttr("\\i a").Slant(), 13u);
  EXPECT_EQ(FirstAttr("\\outl a").Outline(), 2u);
  EXPECT_EQ(FirstAttr("\\ulwave a").Underline(), 12u);
  EXPECT_EQ(FirstAttr("\\ulhair a").Underline(), 1u);
  EXPECT_EQ(FirstAttr("\\striked1 a").Strike(), 3u);
  EXPECT_EQ(FirstAttr("\\chshdng5000 a").Shading(), 2u);
  EXPECT_EQ(FirstAttr("\\chshdng10000 a").Shading(), 3u);
  // The first entry of kHead's colour table is empty, so \cf1 is the red one; red is the low byte
  // of the stored colour.
  EXPECT_EQ(FirstAttr("\\cf1 a").TextColour(), 0x0000FFu);
  EXPECT_EQ(FirstAttr("\\cf5 a").TextColour(), 0u);  // beyond the table: black
  EXPECT_EQ(FirstAttr("\\fs48 a").Size(), 338u);

  // A strong narrowing is split between size and scales: the size is halved (169 / 2 = 84) and the
  // vertical scale raised to 31, while the horizontal scale drops to 1. The writer turns the same
  // pair of scales into \charscalex25.
  const CharAttr narrow = FirstAttr("\\charscalex20 a");
  EXPECT_EQ(narrow.HorizontalScale(), 1u);
  EXPECT_EQ(narrow.VerticalScale(), 31u);
  EXPECT_EQ(narrow.Size(), 84u);
  // The reverse of the narrow case: the size is doubled to 338 and the vertical scale drops to 1.
  const CharAttr wide = FirstAttr("\\charscalex300 a");
  EXPECT_EQ(wide.HorizontalScale(), 21u);
  EXPECT_EQ(wide.VerticalScale(), 1u);
  EXPECT_EQ(wide.Size(), 338u);

  // \fs24 is 240 twips, so 40 twips are a sixth of the size; 170 fits 1024 x 40 / 240 = 170.6, cut
  // to a whole number.
  const CharAttr spaced = FirstAttr("\\fs24\\expndtw40 a");
  EXPECT_EQ(spaced.Spacing(), 170);
  EXPECT_TRUE(spaced.SpacingInForce());

  const CharAttr bordered = FirstAttr("\\chbrdr\\brdrdash\\brdrw30\\brdrcf1 a");
  EXPECT_EQ(bordered.Border(), 5u);
  EXPECT_EQ(bordered.PatternColour(), 0x0000FFu);
}

TEST(RtfReaderTest, SpaceBeforeInAFrameOfSpacingModeOneAddsTheFramesLineSpacing) {
  ReadResult r;
  // 240 twips are 12 points, the 120 tenths of the sum below. The length grows from 6 to 10, as
  // two items of two units join the alignment: 0x0F02 with the space before and 0x0202 with the
  // frame's 300.
  Read(kHead + "\\pard\\sb240 a}", &r, FrameRecord(1, 169, 300));
  ASSERT_EQ(r.code, kRtfOk);
  // FromTenthsOfPoint(120) = (120 x 6502 + 2304) / 4608 = 169.
  EXPECT_EQ(r.text.Text(), (std::u16string{30, 10, 0x0F02, 169, 0x0302, 0, 0x0202, 300, 10, 30} + u"a"));
  // Spacing mode 0 takes no spacing at all.
  ReadResult none;
  Read(kHead + "\\pard\\sb240\\qj a}", &none, FrameRecord(0, 169, 300));
  EXPECT_EQ(none.text.Text(), kAlignmentRun + u"a");
}

TEST(RtfReaderTest, IndentsAreCountedInTheFramesIndentUnitAndAZeroUnitCountsAsOne) {
  ReadResult r;
  // The count sits in the high byte, so 2 becomes 0x0200. It appears twice because the first value
  // is for the first line and the second for the left indent, and there is no \fi here to make
  // them differ.
  Read(kHead + "\\pard\\li240 a}", &r, FrameRecord(0, 169, 300));
  ASSERT_EQ(r.code, kRtfOk);
  // FromTenthsOfPoint(240) = 339, / 169 = 2.
  EXPECT_EQ(r.text.Text(), (std::u16string{30, 9, 0x0302, 0, 0x0403, 0x0200, 0x0200, 9, 30} + u"a"));
  ReadResult zero;
  // With a unit of 0 the count is 339 itself. Shifted by 8 it needs more than 16 bits, and the
  // unit keeps 0x5300.
  Read(kHead + "\\pard\\li240 a}", &zero, FrameRecord(0, 0, 300));
  ASSERT_EQ(zero.code, kRtfOk);
  EXPECT_EQ(zero.text.Text(),
            (std::u16string{30, 9, 0x0302, 0, 0x0403, (339 << 8) & 0xFFFF, (339 << 8) & 0xFFFF, 9, 30} + u"a"));
}

TEST(RtfReaderTest, ParagraphsTablesFieldsAndMarks) {
  struct Case {
    std::string body;
    std::u16string text;
  };
  const std::u16string run = kAlignmentRun;
  const std::vector<Case> cases = {
      {"a\\par b", run + u"a\r" + run + u"b"},
      {"a\\tab b\\line c", run + u"a\tb\rc"},
      {"\\intbl a\\cell b\\cell\\row c", run + u"ab\rc"},
      {"{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}}", run + u"link"},
      {"{\\field{\\*\\fldinst INDEX \\\\e \"x\"}{\\fldrslt idx}}x", run + u"x"},
      {"\\ldblquote a\\rdblquote", run + u"“a”"},
      {"{\\v hidden}a\\caps b", run + u"aB"},
      {"a\\\\\\{\\}\\~\\_", run + u"a\\{} -"},
      {"\\u12354\\'82\\'a0", run + u"あ"},
      {"{\\pict\\wmetafile8 0102}{\\header h}a", run + u"a"},
      {"\\'82\\'a0\\'0d", run + u"あ"},
  };
  for (const Case& c : cases) {
    ReadResult r;
    // The text after the brace that closes the document must not appear, which shows that reading
    // ends there.
    Read(kHead + "\\pard\\plain " + c.body + "}tail", &r);
    EXPECT_EQ(r.code, kRtfOk) << c.body;
    EXPECT_EQ(r.text.Text(), c.text) << c.body;
  }
}

// An EQ field in its overlay form gives its base text and the parts set
// below it; a reading set above, displacements and the field's result are
// left out, and any other form stops at what it gave so far.
TEST(RtfReaderTest, EqFieldsGiveTheirBaseTextAndThePartsBelowIt) {
  struct Case {
    const char* what;
    std::string instruction;
    std::u16string text;
  };
  // Four backslashes in the source are two in the RTF, which is one escaped backslash in the field
  // instruction. In the case of 95 the escaped backslash is the second byte of a character, so it
  // has to be joined to its lead byte before the instruction is searched for switches. A part set
  // below comes out ahead of its base, as in "lobase".
  const std::vector<Case> cases = {
      {"a reading above its base", "EQ \\\\o\\\\ad(\\\\s\\\\up 9(\\'82\\'a9\\'82\\'f1),\\'8a\\'bf)",
       u"漢"},
      {"lower case, centred, a part below", "eq \\\\o\\\\ac(\\\\s\\\\do 4(lo),base)", u"lobase"},
      {"a quoted base after a displacement", "EQ \\\\o(\\\\d\\\\fo4(),\"b,c\")", u"b,c"},
      {"a base whose second byte is a backslash", "EQ \\\\o\\\\al(\\'95\\\\,x)", u"表x"},
      {"a form that is no overlay", "EQ \\\\f(1,2)", u""},
      {"a part of no known form", "EQ \\\\o(a,\\\\s\\\\x(b),c)", u"a"},
      {"an overlay cut short", "EQ \\\\o(a,\\\\s\\\\up 2(b", u"a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadResult r;
    // The field stands between "x" and "y", so each case also shows that its result text is
    // dropped and that reading goes on behind it, even when the instruction gave nothing.
    Read(kHead + "\\pard\\plain x{\\field{\\*\\fldinst " + c.instruction + "}{\\fldrslt result}}y}",
         &r);
    ASSERT_EQ(r.code, kRtfOk);
    EXPECT_EQ(r.text.Text(), kAlignmentRun + u"x" + c.text + u"y");
  }
}

TEST(RtfReaderTest, QuoteMarksHaveNoFontAndStylesApply) {
  ReadResult r;
  // The character style is additive: \cs2 adds the slant and leaves the weight of \s1 in force.
  // The style names must not reach the text.
  Read("{\\rtf1{\\fonttbl{\\f0 A;}}{\\stylesheet{\\s1\\b\\fs48 Heading;}{\\*\\cs2\\additive\\i Em;}}"
       "\\pard\\plain\\s1 a\\cs2 b\\bullet}",
       &r);
  ASSERT_EQ(r.code, kRtfOk);
  EXPECT_EQ(r.text.Text(), kAlignmentRun + u"ab・");
  EXPECT_EQ(r.text.Attr(6).Weight(), 4u);
  EXPECT_EQ(r.text.Attr(6).Size(), 338u);
  EXPECT_EQ(r.text.Attr(7).Slant(), 13u);
  EXPECT_EQ(r.text.Attr(7).Weight(), 4u);
  EXPECT_EQ(r.text.FontId(8), kNoFontId);
}

// Bad input answers a code or succeeds, and never passes a buffer.
TEST(RtfReaderTest, OverlongWordsNamesAndDeepNestingStayWithinTheirBuffers) {
  // A word of 1000 letters with a 1000-digit parameter is passed over like other unknown words,
  // and the text after it is still read.
  ReadResult word;
  Read(kHead + "\\pard\\" + std::string(1000, 'a') + std::string(1000, '9') + " x}", &word);
  EXPECT_EQ(word.code, kRtfOk);
  EXPECT_EQ(word.text.Text(), kAlignmentRun + u"x");

  ReadResult name;
  Read("{\\rtf1{\\fonttbl{\\f0 " + std::string(500, 'N') + ";}}\\pard x}", &name);
  ASSERT_EQ(name.code, kRtfOk);
  std::vector<uint8_t> face(kTexFontNameUnits * 2);
  MiscBlockRead(name.text.buffers.fonts, 2 + kTexFontFaceAt, face.size(), face.data());
  EXPECT_EQ(shared::ReadU16LE(face.data() + 60), u'N');  // unit 30, the last kept
  EXPECT_EQ(shared::ReadU16LE(face.data() + 62), 0);     // the terminator's unit

  // All 10000 levels have to be counted: losing one would end in kRtfOpenGroups or
  // kRtfUnmatchedClose instead of kRtfOk.
  ReadResult deep;
  Read(kHead + "\\pard" + std::string(10000, '{') + "x" + std::string(10000, '}') + "}", &deep);
  EXPECT_EQ(deep.code, kRtfOk);
  EXPECT_EQ(deep.text.Text(), kAlignmentRun + u"x");
}

TEST(RtfReaderTest, ADocumentCutAtAnyByteAnswersACodeOrSucceeds) {
  // The document mixes styles, hex, a field, borders and a bookmark, so the cuts fall inside many
  // kinds of construct. The three bytes after \bin3 are raw data, and their braces are not groups.
  const std::string rtf = kHead +
                          "{\\stylesheet{\\s1\\b Head;}}\\pard\\plain\\s1\\qc\\li240\\sb240 "
                          "\\'82\\'a0{\\field{\\*\\fldinst SYMBOL 65 \\\\f \"A\"}{\\fldrslt x}}"
                          "\\chbrdr\\brdrs\\brdrw10 b\\par{\\*\\bkmkstart a}\\bin3 {}c}";
  // Runs from the empty document to the uncut one, which has to read. Mode 3 and indent unit 0
  // bring the spacing and the zero unit into play.
  for (size_t cut = 0; cut <= rtf.size(); ++cut) {
    ReadResult r;
    Read(rtf.substr(0, cut), &r, FrameRecord(3, 0, 300));
    EXPECT_GE(r.code, 0);
    if (cut == rtf.size()) {
      EXPECT_EQ(r.code, kRtfOk);
    }
  }
}

}  // namespace
