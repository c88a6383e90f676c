/*
 * Builds stored text in a ConvertedText, writes it as RTF through TextConverter::WriteRtf into a
 * RecordingStream and compares the output, whole or in part. WriteOneRun serves the cases with one
 * attribute and one font; tests on run splitting, failures, titles and missing fonts fill the
 * source themselves. The last test sends the output through the reader to show that the two agree.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ConverterFixture.h"
#include "RecordingStream.h"
#include "text/convert/TextConverter.h"

using namespace textconv;

namespace {

// The RTF a text of one run in the given font record and attribute
// becomes, without its terminating NUL.
std::string WriteOneRun(std::u16string_view text, const CharAttr& attr,
                        const std::vector<uint8_t>& font) {
  // The text's font id 0 refers to the entry added under the same id. The last byte is checked to
  // be the NUL and then removed, so callers compare the RTF alone.
  ConvertedText source;
  source.Append(text, attr, 0);
  source.AddFont(0, font.data());
  RecordingStream stream;
  EXPECT_EQ(TextConverter::WriteRtf(source.buffers, &stream), 1);
  std::string rtf = stream.Bytes();
  EXPECT_FALSE(rtf.empty());
  EXPECT_EQ(rtf.back(), '\0');
  rtf.pop_back();
  return rtf;
}

const std::vector<uint8_t> kMincho = FontRecord(u"ＭＳ 明朝", u"標準");

TEST(RtfWriterTest, WritesTheFixedHeaderFontAndColourTablesAndPageBlock) {
  // The text colour is red and becomes colour 1; the black second entry is the pattern colour,
  // which was left at 0. The paper size written is A4 in twips.
  CharAttr attr = SizedAttr(169);
  attr.SetTextColour(0x0000FF);
  const std::string rtf = WriteOneRun(u"a", attr, kMincho);
  EXPECT_EQ(rtf,
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fprq1\\fcharset128 "
            "\\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}}\r\n"
            "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue0;}\r\n"
            "\\paperw11906\\paperh16838\\margt1700\\margb1700\\margl1700\\margr1700\\horzdoc\r\n"
            "\\sectd\\pard\r\n"
            "{\\plain\\f0\\fs24\\charscalex100\\cf1 a}}\r\n");
}

TEST(RtfWriterTest, CharacterFormattingFollowsTheAttribute) {
  struct Case {
    const char* name;
    CharAttr attr;
    std::vector<uint8_t> font;
    std::string expected;  // the run's formatting between "\plain" and the text
  };
  // Starts from size 169, which is written as \fs24, and applies one case's change to it.
  auto attr = [](auto change) {
    CharAttr a = SizedAttr(169);
    change(a);
    return a;
  };
  const std::vector<Case> cases = {
      {"half width, double height", attr([](CharAttr& a) {
         // Twice the height makes \fs24 into \fs48. Half the original width is then a quarter of
         // the new size, hence \charscalex25.
         a.SetHorizontalScale(1);
         a.SetVerticalScale(31);
       }),
       kMincho, "\\f0\\fs48\\charscalex25\\cf1"},
      {"underline 1", attr([](CharAttr& a) { a.SetUnderline(1); }), kMincho,
       "\\f0\\fs24\\charscalex100\\cf1\\ul\\ul"},
      {"underline 3", attr([](CharAttr& a) { a.SetUnderline(3); }), kMincho,
       "\\f0\\fs24\\charscalex100\\cf1\\ul\\ulth"},
      {"bold style of the font", SizedAttr(169), FontRecord(u"Arial", u"太字", 700, 0),
       "\\f0\\fs24\\charscalex100\\cf1\\b"},
      {"bold style name of a light font", SizedAttr(169), FontRecord(u"Arial", u"太字", 400, 0),
       "\\f0\\fs24\\charscalex100\\cf1"},
      {"italic, strike, outline", attr([](CharAttr& a) {
         a.SetSlant(13);
         a.SetStrike(3);
         a.SetOutline(2);
       }),
       kMincho, "\\f0\\fs24\\charscalex100\\cf1\\i\\striked1\\outl"},
      {"shading and border", attr([](CharAttr& a) {
         // Shading and border share the pattern colour, which is the second entry of the colour
         // table; \chcfpat2 and \brdrcf2 both point to it.
         a.SetShading(2);
         a.SetBorder(5);
         a.SetPatternColour(0x00FF00);
       }),
       kMincho, "\\f0\\fs24\\charscalex100\\cf1\\chbgcross\\chcfpat2\\chbrdr\\brdrdash\\brdrw30\\brdrcf2"},
      {"letter spacing", attr([](CharAttr& a) {
         // The figures fit a spacing in 1024ths of the size: 170 x 240 / 1024 = 39.8 twips, cut to
         // 39, and the same in quarter points, 7.97, cut to 7.
         a.SetSpacing(170);
         a.SetSpacingInForce(true);
       }),
       kMincho, "\\f0\\fs24\\charscalex100\\cf1\\expnd7\\expndtw39"},
  };
  for (const Case& c : cases) {
    const std::string rtf = WriteOneRun(u"a", c.attr, c.font);
    // 7 is the length of "{\plain". The slice ends before the space that separates the last
    // control word from the text.
    const size_t from = rtf.find("{\\plain") + 7;
    EXPECT_EQ(rtf.substr(from, rtf.find(" a}") - from), c.expected) << c.name;
  }
}

TEST(RtfWriterTest, DoubleByteCharactersAreHexEscapedAndBracesOfTheTextEscaped) {
  // The code of "あ" is 82 A0, written as two hex escapes. The last brace looked for in the run is
  // not text but the end of its group.
  const std::string rtf = WriteOneRun(u"あ{", SizedAttr(169), FontRecord(u"a{b", u"標準", 400, 0));
  EXPECT_NE(rtf.find("\\fcharset0 a{b;}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find(" \\'82\\'a0\\{}"), std::string::npos) << rtf;
}

TEST(RtfWriterTest, RunsSplitAtAttributeAndFontChangesAndParagraphsCarryTheirFormat) {
  ConvertedText source;
  const CharAttr attr = SizedAttr(169);
  // A run of alignment 1, left indent 2, first-line 1 (unit 0 high byte 3),
  // space before 169.
  source.Append(std::u16string{30, 11, 0x0302, 1, 0x0403, 0x0300, 0x0200, 0x0F02, 169, 11, 30},
                CharAttr{});
  // "ab" and "c" have the same attribute and differ in font id, which alone has to split them into
  // two groups.
  source.Append(u"ab", attr, 0);
  source.Append(u"c", attr, 1);
  source.Append(u"\r", CharAttr{});
  source.AddFont(0, kMincho.data());
  source.AddFont(1, FontRecord(u"Arial", u"標準", 400, 0).data());
  RecordingStream stream;
  ASSERT_EQ(TextConverter::WriteRtf(source.buffers, &stream), 1);
  const std::string rtf = stream.Bytes();
  // One indent count is 105 twips here: the left indent of 2 gives \li210, and the first line's 3
  // - 2 = 1 gives \fi105. The space of 169 comes out as \sb239, though the reader makes 169 from
  // \sb240, so a round trip can lose a twip.
  EXPECT_NE(rtf.find("\\sectd\\pard\r\n\\qc\\fi105\\li210\\ri0\\sb239\\sl239\\slmult1"
                     "{\\plain\\f0\\fs24\\charscalex100\\cf1 ab}"
                     "{\\plain\\f1\\fs24\\charscalex100\\cf1 c}\\par\r\n\\pard}\r\n"),
            std::string::npos)
      << rtf;
}

TEST(RtfWriterTest, AFailedWriteFailsTheWriterAndNoNulFollows) {
  ConvertedText source;
  source.Append(std::u16string(600, u'x'), SizedAttr(169));
  source.AddFont(0, kMincho.data());
  RecordingStream stream;
  // Call 0 passes and call 1 fails. 600 characters do not fit in one 512-byte write, so the
  // failure comes in the middle of the text.
  stream.failFromWrite = 1;
  EXPECT_EQ(TextConverter::WriteRtf(source.buffers, &stream), 0);
  // The first 512 bytes were written; nothing after the failing write.
  EXPECT_EQ(stream.writes.size(), 2u);
  EXPECT_EQ(stream.Bytes().size(), 512u);
  EXPECT_EQ(stream.Bytes().find('\0'), std::string::npos);
  // Back at the starting count, so the failing path released what references it took.
  EXPECT_EQ(stream.References(), 1u);
}

TEST(RtfWriterTest, ATitleIsWrittenAsDocumentInformation) {
  ConvertedText source;
  source.Append(u"a", SizedAttr(169));
  source.AddFont(0, kMincho.data());
  RecordingStream stream;
  // The code of the first character is 95 5C, whose second byte is a backslash. Written raw it
  // would start a control word, so it has to appear as a hex escape.
  const std::u16string title = u"表{";
  // Holds a pointer into title and a count of units, so title must stay alive until the write is
  // done.
  const TextConverter::RtfTitle given{title.data(), 2};
  ASSERT_EQ(TextConverter::WriteRtf(source.buffers, &stream, &given), 1);
  EXPECT_NE(stream.Bytes().find("}\r\n{\\info{\\title \\'95\\'5c\\{}}\r\n\\paperw"), std::string::npos);
}

}  // namespace

namespace {

TEST(RtfWriterDefaultFontTest, ATextWithoutFontsGetsTheDefaultFontAndReadsBack) {
  ConvertedText source;  // a quote mark has no font entry
  source.Append(u"・", SizedAttr(169), kNoFontId);
  RecordingStream stream;
  // No font was added to the source, yet a table with a font has to be written: the reader refuses
  // a document whose font table is absent or empty.
  ASSERT_EQ(TextConverter::WriteRtf(source.buffers, &stream), 1);
  EXPECT_NE(stream.Bytes().find("{\\fonttbl{\\f0\\fnil\\fprq0\\fcharset128 "
                                "\\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}}"),
            std::string::npos)
      << stream.Bytes();
  // An all-zero frame means spacing mode 0, so the text comes back with the bare alignment run in
  // front.
  const std::array<uint8_t, kFrameRecordBytes> frame{};
  ConvertedText back;
  ASSERT_EQ(ReadRtfInto(stream.Bytes(), frame.data(), &back), 1);
  EXPECT_EQ(back.Text(), (std::u16string{30, 6, 0x0302, 0, 6, 30} + u"・"));
}

}  // namespace
