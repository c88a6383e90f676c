/*
 * Runs plain text out of and into the stored form of a text frame, by stream and by HGLOBAL, and
 * compares bytes and units. Export tests build a stored block with StoredText, let StoredBlock own
 * it and look at what the converter wrote. Import tests feed raw bytes and move the resulting
 * TextBuffers into a ConvertedText to read text, attributes and font ids. The fixture sets the
 * defaults before its tests run; the last test leaves that call out and expects the import to
 * fail.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ConverterFixture.h"
#include "RecordingStream.h"
#include "text/convert/TextConverter.h"
#include "text/convert/TextFrameTextLoader.h"

using namespace textconv;

namespace {

// The stored text of units, each with attr and font 0, and one font entry.
HGLOBAL StoredText(std::u16string_view units) {
  // The transfer source holds bare pointers into these local vectors, so the transfer object has
  // to be made before the function returns. The record is copied to byte 2 of the font entry; the
  // two bytes before it stay zero and form id 0, which the zeroed slots refer to.
  const CharAttr attr = SizedAttr(169);
  std::vector<uint8_t> attrs, slots(units.size() * kSlotBytes, 0);
  for (size_t i = 0; i < units.size(); ++i) attrs.insert(attrs.end(), attr.bytes, attr.bytes + 20);
  std::vector<uint8_t> font(kFontEntryBytes, 0);
  const auto record = FontRecord(u"ＭＳ 明朝", u"標準");
  std::memcpy(font.data() + 2, record.data(), record.size());
  texttransfer::TransferSource source;
  source.units = units.data();
  source.attributes = attrs.data();
  source.fontRecords = slots.data();
  source.count = static_cast<uint32_t>(units.size());
  source.fontTable = font.data();
  source.fontEntries = 1;
  return TextFrameTextLoader::MakeTransferObject(source);
}

// Frees the block when the test ends, also when a failed ASSERT leaves the test early.
struct StoredBlock {
  explicit StoredBlock(std::u16string_view units) : block(StoredText(units)) {}
  ~StoredBlock() { GlobalFree(block); }
  HGLOBAL block;
};

// A format run, a paragraph end and an annotated span of 2 base characters
// (a head of 5 units, N at unit 2).
const std::u16string kStructuredText = std::u16string{30, 6, 0x0302, 0, 6, 30} + u"a\r" +
                                       std::u16string{28, 5, 2, 0, 0} + u"漢字" +
                                       std::u16string{29, 2, 29} + u"b";

// The font records are declared before the converter and so outlive it.
class PlainTextTest : public ::testing::Test {
 protected:
  // The two default fonts differ on purpose: the form feed test tells by their contents which
  // record was stored under which id.
  void SetUp() override {
    const CharAttr attr = SizedAttr(169);
    fontA_ = FontRecord(u"ＭＳ 明朝", u"標準");
    fontB_ = FontRecord(u"Arial", u"標準", 400, 0);
    converter_.SetDefaults(attr.bytes, fontA_.data(), fontB_.data());
  }
  std::vector<uint8_t> fontA_, fontB_;
  TextConverter converter_;
};

TEST_F(PlainTextTest, ExportKeepsOnlyBaseCharactersAndEndsParagraphsWithCrLf) {
  StoredBlock stored(kStructuredText);
  RecordingStream stream;
  ASSERT_EQ(converter_.ExportToStream(stored.block, TextConverter::kUnicode, &stream), 1);
  // The mark is a literal of its own because the "a" after it would otherwise be read as one more
  // hex digit of the escape. Of the stored text the six units of the format run, the five of the
  // span's head and the three of its tail are gone, and the single CR has become CR LF.
  const std::u16string expected = u"\xFEFF" u"a\r\n漢字b" + std::u16string(1, u'\0');
  EXPECT_EQ(stream.Bytes(),
            std::string(reinterpret_cast<const char*>(expected.data()), expected.size() * 2));
}

TEST_F(PlainTextTest, MultiByteFilesEndWithASpaceAndTheClipboardFormWithANul) {
  StoredBlock stored(u"あa\r");
  RecordingStream file;
  ASSERT_EQ(converter_.ExportToStream(stored.block, TextConverter::kMultiByte, &file), 1);
  EXPECT_EQ(file.Bytes(), std::string("\x82\xa0" "a\r\n "));
  HGLOBAL clip = nullptr;
  ASSERT_EQ(converter_.ExportToHGlobal(stored.block, TextConverter::kMultiByte, &clip), 1);
  // The length is given because the string ends in a NUL: 82 A0, "a", CR, LF and NUL are 6 bytes.
  EXPECT_EQ(BlockBytes(clip), std::string("\x82\xa0" "a\r\n\0", 6));
  GlobalFree(clip);
}

TEST_F(PlainTextTest, Utf16FilesStartWithTheMarkAndEndWithAZeroUnit) {
  StoredBlock stored(u"ab");
  RecordingStream file;
  ASSERT_EQ(converter_.ExportToStream(stored.block, TextConverter::kUnicode, &file), 1);
  // Two bytes of mark, two units of text and the zero unit make 8 bytes; the clipboard form below
  // has no mark and so takes 6.
  EXPECT_EQ(file.Bytes(), std::string("\xFF\xFE" "a\0b\0\0\0", 8));
  HGLOBAL clip = nullptr;
  ASSERT_EQ(converter_.ExportToHGlobal(stored.block, TextConverter::kUnicode, &clip), 1);
  EXPECT_EQ(BlockBytes(clip), std::string("a\0b\0\0\0", 6));
  GlobalFree(clip);
}

TEST_F(PlainTextTest, LongTextsAreWrittenInChunksWithoutLosingUnits) {
  // 1100 is two full chunks and a rest (1100 - 2 x 512 = 76), so both whole and partial chunks are
  // written. An "x" is one byte, which makes byte counts equal to unit counts.
  const std::u16string text(1100, u'x');
  StoredBlock stored(text);
  RecordingStream file;
  ASSERT_EQ(converter_.ExportToStream(stored.block, TextConverter::kMultiByte, &file), 1);
  EXPECT_EQ(file.Bytes(), std::string(1100, 'x') + " ");
  // 512-unit chunks, then the terminator.
  EXPECT_EQ(file.writes, (std::vector<ULONG>{512, 512, 76, 1}));
}

TEST_F(PlainTextTest, KindFourExportsNothingAndUnknownKindsFail) {
  StoredBlock stored(u"ab");
  HGLOBAL clip = nullptr;
  ASSERT_EQ(converter_.ExportToHGlobal(stored.block, TextConverter::kNone, &clip), 1);
  EXPECT_EQ(GlobalSize(clip), 0u);
  GlobalFree(clip);
  // Counted after the first block is freed, so that a block left behind by the failing export
  // would show as a difference.
  const SIZE_T blocks = BwCountGlobalBlocks();
  EXPECT_EQ(converter_.ExportToHGlobal(stored.block, 9, &clip), 0);
  // The variable still held the handle freed above, so a null here shows that a failed export
  // resets it.
  EXPECT_EQ(clip, nullptr);
  EXPECT_EQ(BwCountGlobalBlocks(), blocks);
}

TEST_F(PlainTextTest, PastedUtf16StopsAtTheFirstNulButAnInsertedFileKeepsIt) {
  // Both inputs hold the units "a", 0, "b"; the file has the two bytes of the mark in front. The
  // same text thus gives one unit when pasted and three when inserted.
  HGLOBAL clip = BlockOf(std::string("a\0\0\0b\0", 6));
  TextBuffers pasted;
  ASSERT_EQ(converter_.ImportFromHGlobal(clip, TextConverter::kUnicode, &pasted), 1);
  ConvertedText check;
  // The blocks a ConvertedText starts with are freed before the imported handles overwrite them,
  // since nothing would refer to them afterwards.
  check.buffers.Free();
  check.buffers = pasted;
  EXPECT_EQ(check.Text(), u"a");
  GlobalFree(clip);

  RecordingStream file(std::string("\xFF\xFE" "a\0\0\0b\0", 8));
  TextBuffers inserted;
  ASSERT_EQ(converter_.ImportFromStream(&file, TextConverter::kUnicode, &inserted), 1);
  ConvertedText kept;
  kept.buffers.Free();
  kept.buffers = inserted;
  EXPECT_EQ(kept.Text(), std::u16string(u"a\0b", 3));
}

TEST_F(PlainTextTest, ADoubleByteCharacterAcrossAChunkBoundaryComesWhole) {
  // 255 single bytes, then "あ" (82 A0) whose lead byte ends the first chunk.
  RecordingStream file(std::string(255, 'x') + "\x82\xa0" "y");
  // The 255 single bytes and 82 fill 256 bytes, so A0 arrives with the next read. The lead byte
  // has to be carried over, as neither half alone decodes to the character.
  TextBuffers inserted;
  ASSERT_EQ(converter_.ImportFromStream(&file, TextConverter::kDetected, &inserted), 1);
  ConvertedText text;
  text.buffers.Free();
  text.buffers = inserted;
  EXPECT_EQ(text.Text(), std::u16string(255, u'x') + u"あy");
}

TEST_F(PlainTextTest, AFormFeedEndsAParagraphWithAZeroAttributeOfTheDefaultSize) {
  RecordingStream file(std::string("a\x0c" "b\x01"));
  TextBuffers inserted;
  ASSERT_EQ(converter_.ImportFromStream(&file, TextConverter::kMultiByte, &inserted), 1);
  ConvertedText text;
  text.buffers.Free();
  text.buffers = inserted;
  EXPECT_EQ(text.Text(), u"a\rb");
  // The expected attribute has the size set and nothing else. The unit 01 at the end of the file
  // is dropped, which leaves three units to check.
  CharAttr paragraphEnd;
  paragraphEnd.SetSize(169);
  EXPECT_EQ(std::memcmp(text.Attr(1).bytes, paragraphEnd.bytes, kAttrBytes), 0);
  EXPECT_EQ(text.Attr(0).Size(), 169u);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(text.FontId(i), 0);
  // The fonts block holds ids 0 and 1 at bytes 0 and 170, with the records.
  ASSERT_EQ(MiscBlockSize(text.buffers.fonts), 340u);
  EXPECT_EQ(text.FontEntryIds(), (std::vector<uint16_t>{0, 1}));
  // The second entry starts at byte 170 and its record two bytes later, after the id, hence 172.
  std::vector<uint8_t> second(kFontRecordBytes);
  MiscBlockRead(text.buffers.fonts, 172, kFontRecordBytes, second.data());
  EXPECT_EQ(second, fontB_);
}

TEST_F(PlainTextTest, FilesAreReadByTheirFirstByte) {
  struct Case {
    std::string bytes;
    int kind;
    std::u16string text;
  };
  // The first three cases spell the same character, U+3042: big-endian after FE FF, little-endian
  // after FF FE, and as the double-byte code 82 A0 when no mark is found.
  const std::vector<Case> cases = {
      {std::string("\xFE\xFF\x30\x42", 4), TextConverter::kDetected, u"あ"},
      {std::string("\xFF\xFE\x42\x30", 4), TextConverter::kDetected, u"あ"},
      {"\x82\xa0", TextConverter::kDetected, u"あ"},
      // UTF-16 without its mark imports as an empty text.
      {std::string("\x42\x30", 2), TextConverter::kUnicode, u""},
  };
  for (const Case& c : cases) {
    RecordingStream file(c.bytes);
    TextBuffers inserted;
    ASSERT_EQ(converter_.ImportFromStream(&file, c.kind, &inserted), 1);
    ConvertedText text;
    text.buffers.Free();
    text.buffers = inserted;
    EXPECT_EQ(text.Text(), c.text);
  }
  // An empty file is a failure that leaves the buffers unset, unlike the unmarked UTF-16 case
  // above, which succeeds with an empty text.
  RecordingStream empty;
  TextBuffers none;
  EXPECT_EQ(converter_.ImportFromStream(&empty, TextConverter::kDetected, &none), 0);
  EXPECT_EQ(none.characters, 0u);
}

TEST(PlainTextDefaultsTest, AnImportWithoutDefaultsFails) {
  TextConverter converter;
  RecordingStream file(std::string("a"));
  TextBuffers out;
  // Taken before the import, so blocks made and not freed on the failing path would change the
  // count.
  const uint32_t blocks = MiscBlockCount();
  EXPECT_EQ(converter.ImportFromStream(&file, TextConverter::kMultiByte, &out), 0);
  EXPECT_EQ(MiscBlockCount(), blocks);
}

}  // namespace
