// The host's text replacement (ReplaceWithText): the first selected text
// frame takes the record's text, fonts, size and alignment as one undo
// group; an empty text restyles the frame without touching its text.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "DocumentAccessFixture.h"
#include "edit/ReplaceTextCommand.h"
#include "figures/FrameRecord.h"
#include "shared/ByteOrder.h"
#include "shell/services/UnitConversions.h"
#include "text/TextFrameEditor.h"
#include "win/PointerHandles.h"

namespace {

using edittest::Bytes;

constexpr int kWorkerCode = 3;
constexpr uint32_t kCommandFailed = 0x2020BC2;

// The eight words of a text replacement, with the handles of its text and
// font names alive as long as the object.
class TextRecord {
 public:
  TextRecord(std::u16string text, std::u16string japanese, std::u16string latin, int32_t size,
             int32_t alignment)
      : text_(std::move(text)),
        japanese_(FontBuffer(japanese)),
        latin_(FontBuffer(latin)),
        textHandle_(text_.data()),
        japaneseHandle_(japanese_.data()),
        latinHandle_(latin_.data()) {
    words_[CReplaceTextCommand::kTextWord] = textHandle_.Get();
    words_[CReplaceTextCommand::kJapaneseFontWord] = japaneseHandle_.Get();
    words_[CReplaceTextCommand::kLatinFontWord] = latinHandle_.Get();
    words_[CReplaceTextCommand::kSizeWord] = static_cast<uint32_t>(size);
    words_[CReplaceTextCommand::kColourWord] = 0x0000FF;
    words_[CReplaceTextCommand::kAlignmentWord] = static_cast<uint32_t>(alignment);
  }
  uint32_t* Words() { return words_.data(); }

 private:
  static std::array<char16_t, CReplaceTextCommand::kFontNameUnits> FontBuffer(
      const std::u16string& name) {
    std::array<char16_t, CReplaceTextCommand::kFontNameUnits> buffer{};
    std::copy(name.begin(), name.end(), buffer.begin());
    return buffer;
  }
  std::u16string text_;
  std::array<char16_t, CReplaceTextCommand::kFontNameUnits> japanese_;
  std::array<char16_t, CReplaceTextCommand::kFontNameUnits> latin_;
  win::ScopedPointerHandle textHandle_;
  win::ScopedPointerHandle japaneseHandle_;
  win::ScopedPointerHandle latinHandle_;
  std::array<uint32_t, CReplaceTextCommand::kWordCount> words_{};
};

class ReplaceTextCommandTest : public edittest::DocumentAccessTest {
 protected:
  // A text frame holding text, appended to the page; its number.
  int AddFrame(std::u16string_view text, int32_t left = -15000) {
    CTextFrameEditor maker(doc);
    Bytes record = maker.CreateFrameRecord({left, -15000, left + 4000, -13000}, 0);
    EXPECT_EQ(doc->AppendFigure(page, record.data()), 1);
    const int n = Count() - 1;
    CTextFrameEditor writer(doc);
    EXPECT_TRUE(writer.OpenFrameAt(page, n, kWorkerCode));
    writer.InsertText(text, 0);
    writer.EndEditing(kWorkerCode);
    Manager()->ClearAll();
    return n;
  }
  // What the stored frame holds: its text (paragraph ends as 13), its
  // Japanese and Latin font names, and its size in the internal unit.
  struct Stored {
    std::u16string text;
    std::u16string japanese;
    std::u16string latin;
    int32_t size = 0;
    int alignment = 0;
  };
  Stored Read(int frame) {
    Stored s;
    CTextFrameEditor reader(doc);
    EXPECT_TRUE(reader.OpenFrameAt(page, frame, kWorkerCode));
    s.text.assign(static_cast<size_t>(std::max(0, reader.CharCount() - 1)), u'\0');
    reader.ReadChars(1, static_cast<int>(s.text.size()), s.text.data());
    s.japanese = reader.FontNameOf(reader.JapaneseFont());
    s.latin = reader.FontNameOf(reader.AlphabetFont());
    s.size = CTextFrameEditor::RecordCharSize(reader.WorkRecord());
    s.alignment = (shared::ReadU16LE(reader.WorkRecord() + figures::kTextFrameNameFlagsAt) >>
                   figures::kTextFrameAlignmentShift) &
                  3;
    reader.EndEditing(kWorkerCode);
    return s;
  }
  uint32_t Replace(TextRecord& record) {
    return Raised([&] { access->ReplaceWithText(record.Words()); });
  }
};

TEST_F(ReplaceTextCommandTest, TheFrameTakesTheTextFontsSizeAndAlignmentInOneUndoGroup) {
  const int frame = AddFrame(u"old text");
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({frame});
  TextRecord record(u"新しい\r\nline", u"ＭＳ ゴシック", u"DejaVu Sans", 240, 1);
  ASSERT_EQ(Replace(record), 0u);
  const Stored s = Read(frame);
  EXPECT_EQ(s.text, u"新しい\rline");
  EXPECT_EQ(s.japanese, u"ＭＳ ゴシック,標準");
  EXPECT_EQ(s.latin, u"DejaVu Sans,標準");
  EXPECT_EQ(s.size, TenthPointToInternal(240));
  EXPECT_EQ(s.alignment, 1);
  EXPECT_EQ(Manager()->GetHistoryCount(), 1);
  EXPECT_EQ(Manager()->GetMainList()->GetUndoHead()->GetCategory(), 49);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(ReplaceTextCommandTest, AnEmptyTextKeepsTheCharactersAndAppliesOnlyTheSettings) {
  const int frame = AddFrame(u"keep");
  SelectCurrent({frame});
  TextRecord record(u"", u"ＭＳ ゴシック", u"DejaVu Sans", 300, 2);
  ASSERT_EQ(Replace(record), 0u);
  const Stored s = Read(frame);
  EXPECT_EQ(s.text, u"keep");
  EXPECT_EQ(s.japanese, u"ＭＳ ゴシック,標準");
  EXPECT_EQ(s.latin, u"DejaVu Sans,標準");
  EXPECT_EQ(s.size, TenthPointToInternal(300));
  EXPECT_EQ(s.alignment, 2);
}

TEST_F(ReplaceTextCommandTest, OnlyTheLowestNumberedSelectedFrameChanges) {
  const int first = AddFrame(u"one", -15000);
  const int second = AddFrame(u"two", -10000);
  const Bytes untouched = RecordAt(second);
  SelectCurrent({second, first});
  TextRecord record(u"new", u"", u"", 0, -1);
  ASSERT_EQ(Replace(record), 0u);
  EXPECT_EQ(Read(first).text, u"new");
  EXPECT_EQ(RecordAt(second), untouched);
}

// A first target that is no text frame, or no record at all, fails the
// request and leaves page and history as they were.
TEST_F(ReplaceTextCommandTest, AFirstFigureThatIsNoTextFrameFailsAndChangesNothing) {
  Append(edittest::Box(0, 0, 100, 100));
  const int frame = AddFrame(u"old");
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({0, frame});
  TextRecord record(u"new", u"", u"", 0, -1);
  EXPECT_EQ(Replace(record), kCommandFailed);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(Manager()->GetHistoryCount(), 0);
  CReplaceTextCommand command(doc);
  EXPECT_EQ(Raised([&] { selection->ExecuteCommand(command, nullptr); }), kCommandFailed);
  EXPECT_EQ(PageRecords(page), before);
}

}  // namespace
