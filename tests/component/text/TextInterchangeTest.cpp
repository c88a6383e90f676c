// The open frame's text exchanged with the clipboard and files: the stored
// text handed to the converter, the three clipboard forms, the files saved
// and the text pasted or inserted at the caret.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TextEngineFixture.h"
#include "convert/ConverterFixture.h"
#include "bwpre/Errors.h"
#include "com/Storage.h"
#include "text/convert/TextConverter.h"
#include "win/GlobalMemory.h"

namespace {

// Gives the units' bytes as they lie in memory, two to a unit and without a terminator, so a
// caller that needs one appends two zero bytes.
std::string Utf16Bytes(std::u16string_view text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// Holds each test to a balance of global memory blocks: the count taken once the base fixture
// stands must be met again before that fixture is torn down. A test therefore frees every block it
// makes or is handed, and releases its streams.
class TextInterchangeTest : public TextEngineTest {
 protected:
  void SetUp() override {
    TextEngineTest::SetUp();
    globalBlocks_ = BwCountGlobalBlocks();
  }
  void TearDown() override {
    EXPECT_EQ(BwCountGlobalBlocks(), globalBlocks_);
    TextEngineTest::TearDown();
  }
  // The clipboard form of the open frame's text.
  std::string Copy(int kind) {
    // Rendering goes through an intermediate block in the stored form, and both that block and the
    // rendered one are freed here. The bytes are copied out first.
    HGLOBAL stored = editor->WholeTextTransferObject();
    EXPECT_NE(stored, nullptr);
    HGLOBAL block = nullptr;
    EXPECT_EQ(CTextFrameEditor::RenderTransferAs(kind, stored, &block), 1);
    GlobalFree(stored);
    const std::string bytes = block ? BlockBytes(block) : std::string();
    if (block) GlobalFree(block);
    return bytes;
  }
  // The error code a call raised, 0 when none.
  template <typename Call>
  uint32_t Raised(Call call) {
    // Only CSprException becomes a code; any other exception passes on to the test framework. The
    // error state is cleared so that it does not reach the next call.
    try {
      call();
    } catch (const CSprException& e) {
      SprClearErrorState();
      return static_cast<uint32_t>(e.Number());
    }
    return 0;
  }

 private:
  SIZE_T globalBlocks_ = 0;
};

TEST_F(TextInterchangeTest, TheClipboardFormsHoldTheFramesText) {
  SetText(u"漢字ab\rc");
  // The paragraph end widens to CR LF: 7 units and a terminator, 16 bytes.
  EXPECT_EQ(Copy(TextConverter::kUnicode), Utf16Bytes(u"漢字ab\r\nc") + std::string(2, '\0'));
  // Four Shift_JIS bytes for the two kanji, five for the rest and the terminator. The explicit
  // length 10 keeps that zero byte in the string.
  EXPECT_EQ(Copy(TextConverter::kMultiByte),
            std::string("\x8a\xbf\x8e\x9a" "ab\r\nc\0", 10));
  const std::string rtf = Copy(TextConverter::kRtf);
  ASSERT_FALSE(rtf.empty());
  EXPECT_EQ(rtf.back(), '\0');
  // Read back, the text and its two fonts come again.
  ConvertedText back;
  ASSERT_EQ(ReadRtfInto(rtf, editor->WorkRecord(), &back), 1);
  // A paragraph format group, its length of 6 units standing at both ends.
  const std::u16string run{30, 6, 0x0302, 0, 6, 30};
  EXPECT_EQ(back.Text(), run + u"漢字ab\r" + run + u"c");
  EXPECT_EQ(MiscBlockSize(back.buffers.fonts), 2u * textconv::kFontEntryBytes);
}

TEST_F(TextInterchangeTest, SavingWritesTheFileFormsAndAnEmptyFrameRaises) {
  SetText(u"ab");
  IStream* stream = nullptr;
  // TRUE makes the stream own its block: Release frees it, so the handle fetched below must not be
  // freed as well.
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  EXPECT_EQ(editor->SaveTextAsUnicode(stream), 1);
  HGLOBAL block = nullptr;
  GetHGlobalFromStream(stream, &block);
  STATSTG stat{};
  stream->Stat(&stat, STATFLAG_NONAME);
  // The block can be larger than what was written, hence the cut to the stream's size: byte order
  // mark, a, b and terminator, 8 bytes.
  EXPECT_EQ(BlockBytes(block).substr(0, stat.cbSize.QuadPart), std::string("\xFF\xFE" "a\0b\0\0\0", 8));
  SetText(u"");
  EXPECT_EQ(Raised([&] { editor->SaveTextAsMultiByte(stream); }), CTextFrameEditor::kErrNoText);
  stream->Release();
}

TEST_F(TextInterchangeTest, PastedTextGoesInAtTheCaretWithTheFramesDefaults) {
  SetText(u"ab");
  editor->SetCaret(1, 2);
  // The z behind the terminator must not arrive in the frame.
  HGLOBAL clip = BlockOf(Utf16Bytes(u"xy") + std::string("\0\0z\0", 4));
  EXPECT_EQ(editor->InsertConvertedText(clip, TextConverter::kUnicode), 1);
  GlobalFree(clip);
  // Position 0 is the opening paragraph end, so the caret at 2 stood between a and b, and x is now
  // at 2.
  EXPECT_EQ(Units(), u"\rax" u"yb\r\r");
  EXPECT_EQ(AttributeOf(2), AttributeOf(1));
  EXPECT_EQ(FontOf(2), textengine::kJapaneseId);
}

TEST_F(TextInterchangeTest, PastedRtfBringsItsFontsIntoTheFramesTable) {
  SetText(u"ab");
  editor->SetCaret(1, 3);
  const int fontsBefore = editor->FontCount();
  // One font the frame already has and one it lacks: the table may grow by a single entry.
  const std::string rtf =
      "{\\rtf1{\\fonttbl{\\f0 DejaVu Serif;}{\\f1 DejaVu Sans;}}\\pard\\plain\\f0 x\\f1 y\\par z}";
  HGLOBAL clip = BlockOf(rtf + std::string(1, '\0'));
  EXPECT_EQ(editor->InsertConvertedText(clip, TextConverter::kRtf), 1);
  GlobalFree(clip);
  // The leading paragraph format gives way; the second paragraph keeps its.
  const std::u16string run{30, 6, 0x0302, 0, 6, 30};
  EXPECT_EQ(Units(), u"\rabxy\r" + run + u"z\r\r");
  EXPECT_EQ(FontOf(3), textengine::kLatinId);  // the frame's own DejaVu Serif
  EXPECT_EQ(editor->FontCount(), fontsBefore + 1);
  EXPECT_NE(FontOf(4), textengine::kLatinId);
  EXPECT_NE(FontOf(4), textengine::kJapaneseId);
}

// A frame of c units takes 20000 - c of a text that would pass 20001.
TEST_F(TextInterchangeTest, ATooLongImportIsCutAndAnEmptyOneRaises) {
  SetText(std::u16string(19998, u'あ'));
  // The count takes in the closing paragraph end: 19998 + 1. Room is left for 20000 - 19999 = 1
  // unit, so only the x goes in, and the cut raises nothing.
  ASSERT_EQ(editor->CharCount(), 19999);
  editor->SetCaret(1, 1);
  HGLOBAL clip = BlockOf(Utf16Bytes(u"xyz") + std::string(2, '\0'));
  EXPECT_EQ(Raised([&] { editor->InsertConvertedText(clip, TextConverter::kUnicode); }), 0u);
  GlobalFree(clip);
  EXPECT_EQ(editor->CharCount(), 20000);
  EXPECT_EQ(Units().substr(0, 4), u"\rxああ");

  SetText(u"ab");
  HGLOBAL empty = BlockOf(std::string(2, '\0'));
  EXPECT_EQ(Raised([&] { editor->InsertConvertedText(empty, TextConverter::kUnicode); }),
            CTextFrameEditor::kErrNoText);
  GlobalFree(empty);
  // The refused import leaves the text as it was.
  EXPECT_EQ(Units(), u"\rab\r\r");
}

TEST_F(TextInterchangeTest, AnInsertedFileIsReadByItsFirstByte) {
  SetText(u"");
  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  // The literal is split because the b would otherwise be read as another hex digit of \x0c.
  const std::string file = "\x82\xa0\x0c" "b";
  ULONG written = 0;
  stream->Write(file.data(), static_cast<ULONG>(file.size()), &written);
  LARGE_INTEGER zero{};
  // Writing leaves the position at the end; without the rewind the import would find nothing to
  // read.
  stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  EXPECT_EQ(editor->InsertTextFile(stream, TextConverter::kDetected), 1);
  stream->Release();
  // The two bytes 82 A0 were read as one Shift_JIS character, and the form feed became a paragraph
  // end.
  EXPECT_EQ(Units(), u"\rあ\rb\r\r");
}

}  // namespace
