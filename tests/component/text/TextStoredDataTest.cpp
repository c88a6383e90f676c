// The stored text data of text frames: both stored forms written and read
// back through a figure store, run-length items, font pruning, hostile
// data areas, and the store-bound editor's close.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RecordBuilders.h"
#include "TextDocumentFixture.h"
#include "TextEngineFixture.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "bwpre/Errors.h"
#include "text/StoreTextFrameEditor.h"

namespace {

using textengine::Face;

// Takes frame text through a figure store and back, and loads hand-built areas directly. The
// fixture owns a store and a page set; one editor writes a figure there and a second one on the
// same store reads it, so only stored bytes pass between them. The full form keeps attributes and
// fonts as run-length items, the simple form one attribute for all its characters. A stored frame
// is read in two steps, first its record, then its text. Storing empties the editor's blocks, so
// snapshots are taken before it. The scaling test works on a document instead.
constexpr int kPage = 1;

// Copies of the four blocks and the name, which outlast the blocks themselves; two are equal only
// when all five members are.
struct Snapshot {
  std::vector<uint8_t> chars, attrs, fonts, table;
  std::u16string name;
  bool operator==(const Snapshot&) const = default;
};

std::vector<uint8_t> BlockBytes(MISCBLOCK block) {
  // The size counts elements, not bytes, so the buffer is the size times the element size. An
  // empty block gives an empty vector without a read.
  const uint32_t n = MiscBlockSize(block);
  std::vector<uint8_t> out(n * MiscBlockElementSize(block));
  if (n) MiscBlockRead(block, 0, n, out.data());
  return out;
}

class TextStoredDataTest : public TextEngineTest {
 protected:
  void SetUp() override {
    // The store and the page set come before the base SetUp, because MakeEditor hands both to the
    // editor that is in use right after it.
    store_ = FdmCreateStore();
    ASSERT_TRUE(FdmCreatePageSet(store_, reinterpret_cast<FDMPAGESET*>(&pageSet_), 3, 0));
    TextEngineTest::SetUp();
    editor->SetPageSlot(kPage);
  }
  std::unique_ptr<CTextFrameEditor> MakeEditor() override {
    return std::make_unique<CStoreTextFrameEditor>(nullptr, store_, &pageSet_);
  }
  void TearDown() override {
    // Both editors point to the store and the page set, so they go before either is taken apart.
    stored.reset();
    TextEngineTest::TearDown();
    FdmRefreshPageInfo(store_, reinterpret_cast<FDMPAGESET*>(&pageSet_));
    for (uint32_t b : pageSet_.blocks) MiscBlockFree(b);
    FdmDestroyStore(store_);
  }
  const FDMPAGESET* Set() const { return reinterpret_cast<const FDMPAGESET*>(&pageSet_); }
  int Count() const { return FdmGetFigureCount(store_, Set(), kPage); }
  std::vector<uint8_t> Figure(int index) {
    int kind = 0;
    int size = 0;
    EXPECT_TRUE(FdmGetFigureInfo(store_, Set(), kPage, index, &kind, &size));
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // FdmReadFigure takes no page, so the page has to be selected first.
    EXPECT_TRUE(FdmSelectPage(store_, Set(), kPage));
    EXPECT_GT(FdmReadFigure(store_, index, bytes.data(), size, FDM_PART_WHOLE), 0);
    return bytes;
  }
  Snapshot Take(CTextFrameEditor& e) {
    return {BlockBytes(e.CharBlock()), BlockBytes(e.AttributeBlock()),
            BlockBytes(e.FontRecordBlock()), BlockBytes(e.FontTableBlock()), e.FrameNameText()};
  }
  // The fixture's editor on the test's store: the figure written by it is
  // read back by a store-bound editor.
  CStoreTextFrameEditor& StoreEditor() {
    // Replaces the editor of an earlier call, whose reference must not be used afterwards.
    stored = std::make_unique<CStoreTextFrameEditor>(nullptr, store_, &pageSet_);
    return *stored;
  }
  // A text with varied attributes and fonts.
  void SetMixedText() {
    SetText(u"aあ b\t漢字\rcd");
    auto big = textengine::Attributes(200);
    uint8_t font[4] = {};
    shared::PutI16LE(font, textengine::kLatinId);
    // Position 8 is the 13 between the two paragraphs. With a size and font of its own, it breaks
    // the runs on either side into separate items.
    editor->OverwriteRecords(8, 1, big.data(), font);
  }
  // A simple-form record and its area: 75 characters sharing one attribute.
  std::vector<uint8_t> SimpleFrame(bool named) {
    std::u16string text = u"\r";
    for (int i = 0; i < 75; ++i) text.push_back(i % 3 ? u'あ' : u'A');
    text += u"\r\r";
    std::vector<uint8_t> f(72, 0);
    shared::PutU16LE(f.data() + 2, 0x6016);
    shared::PutI32LE(f.data() + 16, 4000);
    shared::PutI32LE(f.data() + 20, 2000);
    // All ones here go with an area that follows the record itself. For an area in the page set's
    // text block, this field holds the offset into that block.
    shared::PutU32LE(f.data() + 26, 0xFFFFFFFF);
    shared::PutU16LE(f.data() + 30, 72);
    // The top bit marks the simple form; the bits below it hold the number of characters.
    shared::PutU16LE(f.data() + 32, 0x8000 | 75);
    shared::PutU16LE(f.data() + 34, 76);  // the characters + 1
    shared::PutU16LE(f.data() + 36, 0x0401 | (named ? 0x8000 : 0));
    shared::PutI16LE(f.data() + 40, 0);
    shared::PutI16LE(f.data() + 42, 0);
    shared::PutI16LE(f.data() + 44, 1);
    shared::PutI16LE(f.data() + 46, -3);
    // The shared attribute's 20 bytes take their own offsets as values, so that a byte copied from
    // the wrong place shows.
    for (int i = 50; i < 70; ++i) f[i] = static_cast<uint8_t>(i);
    // The size is at byte 6 of the attribute. The higher bits stay in each character's attribute,
    // while loading puts 120 alone into the record's word 52.
    shared::PutU16LE(f.data() + 56, 0xA000 | 120);  // size 120
    shared::PutU16LE(f.data() + 58, 51);            // the frame's spacing
    for (char16_t c : text) {
      f.push_back(static_cast<uint8_t>(c & 0xFF));
      f.push_back(static_cast<uint8_t>(c >> 8));
    }
    for (auto [id, face] : {std::pair{0, u"ＭＳ 明朝,標準"}, std::pair{1, u"DejaVu Serif,標準"}}) {
      // An entry is a two-byte id followed by a description of 168 bytes.
      uint8_t entry[170] = {};
      shared::PutU16LE(entry, static_cast<uint16_t>(id));
      auto d = Face(face);
      std::copy(d.begin(), d.end(), entry + 2);
      f.insert(f.end(), entry, entry + 170);
    }
    if (named) {
      uint8_t name[64] = {};
      shared::PutU16LE(name, u'枠');
      shared::PutU16LE(name + 2, u'1');
      f.insert(f.end(), name, name + 64);
    }
    // Written last, when everything the length has to cover has been appended.
    shared::PutU32LE(f.data() + 4, static_cast<uint32_t>(f.size()));
    return f;
  }
  int LoadArea(CTextFrameEditor& e, const std::vector<uint8_t>& area) {
    // The area begins with its own record, so one pointer serves for both.
    return e.LoadFrameTextFrom(area.data(), area.data(), area.size());
  }
  void ExpectEmpty(CTextFrameEditor& e) {
    EXPECT_EQ(MiscBlockSize(e.CharBlock()), 0u);
    EXPECT_EQ(MiscBlockSize(e.AttributeBlock()), 0u);
    EXPECT_EQ(MiscBlockSize(e.FontRecordBlock()), 0u);
    EXPECT_EQ(MiscBlockSize(e.FontTableBlock()), 0u);
  }

  HFDM store_ = nullptr;
  shared::PageSetRecord pageSet_{};
  std::unique_ptr<CStoreTextFrameEditor> stored;
};

TEST_F(TextStoredDataTest, WriteBackFormsRunsOfAtMost200) {
  SetText(std::u16string(447, u'あ'));  // N = 448: 450 equal positions
  // A frame's line table is written as it stands.
  ASSERT_EQ(editor->StoreFrameText(0), 0);
  ASSERT_EQ(Count(), 1);
  const std::vector<uint8_t> f = Figure(0);
  EXPECT_EQ(shared::ReadU32LE(f.data() + 4), f.size());
  const int lines = shared::ReadI16LE(f.data() + 32);
  // The items begin behind the head and the line table, which has two entries of 24 bytes more
  // than the line count.
  size_t at = 72 + static_cast<size_t>(lines + 2) * 24;
  for (int expected : {200, 200, 50}) {
    EXPECT_EQ(shared::ReadU16LE(f.data() + at), expected);
    // An attribute item is a two-byte run length and 20 bytes of attribute; a font item below is
    // the length and four bytes. The 450 positions thus take 66 + 18 = 84 bytes, where unpacked
    // records would take 10800.
    at += 22;
  }
  for (int expected : {200, 200, 50}) {
    EXPECT_EQ(shared::ReadU16LE(f.data() + at), expected);
    at += 6;
  }
  EXPECT_EQ(shared::ReadU16LE(f.data() + at), 13);  // the characters follow
  // The blocks were consumed.
  EXPECT_EQ(MiscBlockSize(editor->CharBlock()), 0u);
}

TEST_F(TextStoredDataTest, WriteBackKeepsTheTwoDefaultFontsAndDropsUnusedOnes) {
  int unused = -1;
  int used = -1;
  ASSERT_EQ(editor->AddFont(Face(u"IPAGothic,標準").data(), &unused), 1);
  ASSERT_EQ(editor->AddFont(Face(u"DejaVu Sans,標準").data(), &used), 1);
  SetText(u"ああ");  // no character in the Latin font 1
  auto a = textengine::Attributes(textengine::kSize);
  uint8_t font[4] = {};
  shared::PutI16LE(font, static_cast<int16_t>(used));
  editor->OverwriteRecords(2, 1, a.data(), font);
  ASSERT_EQ(editor->StoreFrameText(0), 0);
  CStoreTextFrameEditor& back = StoreEditor();
  ASSERT_EQ(back.ReadFrameRecordAt(0, kPage), 1);
  ASSERT_EQ(back.LoadFrameText(), 0);
  EXPECT_EQ(back.FontCount(), 3);
  std::vector<int> ids;
  const std::vector<uint8_t> table = BlockBytes(back.FontTableBlock());
  for (size_t i = 0; i < table.size(); i += 170) ids.push_back(shared::ReadU16LE(table.data() + i));
  // Font 1 stays although no character uses it. The added font keeps the id AddFont gave it, so
  // font records naming that id still find it.
  EXPECT_EQ(ids, (std::vector<int>{0, 1, used}));
}

TEST_F(TextStoredDataTest, ALongStoredRunReadsAsTheSameRunSplitIntoItems) {
  auto area = [](std::vector<int> runs) {
    std::vector<uint8_t> f(72, 0);
    shared::PutU16LE(f.data() + 2, 0x6016);
    shared::PutU32LE(f.data() + 26, 0xFFFFFFFF);
    shared::PutU16LE(f.data() + 30, 72);
    // Two less than the 2500 positions the runs have to cover.
    shared::PutU16LE(f.data() + 34, 2498);
    // The line count at 32 stays 0, so the table has just its two extra entries.
    f.resize(72 + 2 * 24, 0);
    for (int run : runs) {
      uint8_t item[22] = {};
      shared::PutU16LE(item, static_cast<uint16_t>(run));
      item[2 + 6] = 100;
      item[2 + 12] = 0x33;
      f.insert(f.end(), item, item + 22);
    }
    for (int run : runs) {
      uint8_t item[6] = {};
      shared::PutU16LE(item, static_cast<uint16_t>(run));
      item[2] = 4;
      f.insert(f.end(), item, item + 6);
    }
    for (int i = 0; i < 2500; ++i) {
      // Position 0 and the last one, 2499 = 7 × 357, are both 13, as the ends of a text have to
      // be.
      f.push_back(i % 7 ? 0x42 : 13);
      f.push_back(0);
    }
    shared::PutU32LE(f.data() + 4, static_cast<uint32_t>(f.size()));
    return f;
  };
  // One run far longer than the 200 that writing allows: the reader takes it as it is.
  ASSERT_EQ(LoadArea(*editor, area({2500})), 0);
  const Snapshot whole = Take(*editor);
  EXPECT_EQ(whole.attrs.size(), 2500u * 20);
  // 1000 + 999 + 1 + 500 covers the same 2500 positions, with a run of a single position among
  // them.
  ASSERT_EQ(LoadArea(*editor, area({1000, 999, 1, 500})), 0);
  EXPECT_TRUE(Take(*editor) == whole);
}

TEST_F(TextStoredDataTest, ASimpleFrameReadsWithItsSharedAttributeOnEveryCharacter) {
  const std::vector<uint8_t> f = SimpleFrame(false);
  ASSERT_EQ(LoadArea(*editor, f), 0);
  EXPECT_TRUE(editor->IsSimpleForm());
  const uint8_t* r = editor->WorkRecord();
  // In the stored record, bytes 50 to 69 held the shared attribute. After loading they are
  // ordinary fields again, with the spacing 51 at 50 and the size 120 at 52.
  EXPECT_EQ(shared::ReadU16LE(r + 54), 1);
  EXPECT_EQ(shared::ReadU16LE(r + 56), 353);
  EXPECT_EQ(shared::ReadU16LE(r + 58), 0x0064);
  EXPECT_EQ(shared::ReadU16LE(r + 60), 2);
  EXPECT_EQ(shared::ReadU16LE(r + 52), 120);
  EXPECT_EQ(shared::ReadU16LE(r + 50), 51);
  EXPECT_EQ(shared::ReadU16LE(r + 30), 72);
  EXPECT_EQ(shared::ReadU16LE(r + 36), 0x0401 | 0x00E8);
  const int n = editor->CharCount();
  ASSERT_EQ(n, 76);
  const std::vector<uint8_t> shared(f.begin() + 50, f.begin() + 70);
  for (int p = 0; p < n; ++p) EXPECT_EQ(AttributeOf(p), shared) << p;
  // The two closing 13s do not take the shared attribute: theirs is zero but for the size.
  std::vector<uint8_t> ending(20, 0);
  shared::PutU16LE(ending.data() + 6, 120);
  EXPECT_EQ(AttributeOf(n), ending);
  EXPECT_EQ(AttributeOf(n + 1), ending);
  // The area holds no font items, so the fonts come from the characters: A gets the Latin font, あ
  // and the 13s get font 0.
  EXPECT_EQ(FontOf(1), 1);  // 'A' in the Latin font
  EXPECT_EQ(FontOf(2), 0);
  EXPECT_EQ(FontOf(0), 0);
  EXPECT_EQ(FontOf(n + 1), 0);
  // The slot of the shared attribute has no spacing of its own.
  EXPECT_EQ(editor->SharedAttributes()[8], 0);
  // Byte 0 of the attribute was byte 50 of the record, and SimpleFrame gave it that value.
  EXPECT_EQ(editor->SharedAttributes()[0], 50);
}

TEST_F(TextStoredDataTest, BothFormsWithAndWithoutANameReadBackToIdenticalBlocks) {
  for (bool named : {false, true}) {
    SCOPED_TRACE(named ? "named" : "no name");
    // Full form.
    if (editor->FontCount() == 0) AddDefaultFonts();
    SetMixedText();
    editor->SetFrameNameText(named ? u"枠の名前" : u"");
    // Taken before storing, which leaves nothing in the editor to compare with.
    const Snapshot full = Take(*editor);
    ASSERT_EQ(editor->StoreFrameText(0), 0);
    CStoreTextFrameEditor& back = StoreEditor();
    ASSERT_EQ(back.ReadFrameRecordAt(0, kPage), 1);
    ASSERT_EQ(back.LoadFrameText(), 0);
    EXPECT_FALSE(back.IsSimpleForm());
    EXPECT_TRUE(Take(back) == full);
    // Simple form: read, written back, read again.
    ASSERT_EQ(LoadArea(back, SimpleFrame(named)), 0);
    const Snapshot simple = Take(back);
    EXPECT_EQ(simple.name, named ? u"枠1" : u"");
    back.SetPageSlot(kPage);
    ASSERT_EQ(back.StoreFrameText(0), 0);
    const std::vector<uint8_t> written = Figure(0);
    EXPECT_TRUE(shared::ReadU16LE(written.data() + 32) & 0x8000);
    // An equal size shows that the text was written back in the simple form, not expanded into
    // items.
    EXPECT_EQ(written.size(), SimpleFrame(named).size());
    ASSERT_EQ(back.ReadFrameRecordAt(0, kPage), 1);
    ASSERT_EQ(back.LoadFrameText(), 0);
    EXPECT_TRUE(back.IsSimpleForm());
    EXPECT_TRUE(Take(back) == simple);
    // The named pass then starts from an empty page and finds its figure at index 0 again.
    FdmClearPage(store_, Set(), kPage);
  }
}

TEST_F(TextStoredDataTest, ReadFrameRecordOfAnotherKindLeavesTheWorkingRecord) {
  std::vector<uint8_t> line = figtest::Line(0, 0, 100, 100);
  // FdmAppendFigure takes no page, so the page to be edited is selected beforehand.
  ASSERT_TRUE(FdmSelectEditPage(store_, Set(), kPage));
  ASSERT_TRUE(FdmAppendFigure(store_, line.data()));
  CStoreTextFrameEditor& e = StoreEditor();
  // A mark in the working record: it would be lost if the line's record were copied in before its
  // kind was checked.
  shared::PutU16LE(e.WorkRecord() + 52, 77);
  EXPECT_EQ(e.ReadFrameRecordAt(0, kPage), 0);
  EXPECT_EQ(shared::ReadU16LE(e.WorkRecord() + 52), 77);
}

// Data areas of document files that claim more than they hold.
TEST_F(TextStoredDataTest, HostileAreasAreRefusedWithTheBlocksEmpty) {
  SetMixedText();
  editor->SetFrameNameText(u"名");
  ASSERT_EQ(editor->StoreFrameText(0), 0);
  const std::vector<uint8_t> good = Figure(0);
  // The unchanged area has to load, so that each refusal below comes from the one thing changed.
  // It also fills the blocks, which gives the first refusal something to clear.
  ASSERT_EQ(LoadArea(*editor, good), 0);
  const int lines = shared::ReadI16LE(good.data() + 32);
  const size_t items = 72 + static_cast<size_t>(lines + 2) * 24;
  // One change to the good area. A width of 2 writes value as a 16-bit word at at; a width of 0
  // writes nothing, for the cases that cut the end or patch a place found by walking the items.
  // cut is the number of bytes dropped from the end.
  struct Case {
    const char* name;
    int at;
    int width;
    uint32_t value;
    size_t cut = 0;
  } cases[] = {
      {"line count past the area", 32, 2, 1000},
      {"line count past the table", 32, 2, 250},
      {"negative line count", 32, 2, 0xFFF0},
      {"character count past the area", 34, 2, 9000},
      {"character count past the limit", 34, 2, 30000},
      {"no characters", 34, 2, 0},
      {"font count past the area", 60, 2, 400},
      {"a run longer than the positions", static_cast<int>(items), 2, 60000},
      {"a font run longer than the positions", 0, 0, 0, 0},
      {"the name cut off", 0, 0, 0, 10},
      {"text data offset past the area", 30, 2, 0xFFF0},
      {"a record of another kind", 2, 2, 0x6000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bad = good;
    if (c.width == 2) shared::PutU16LE(bad.data() + c.at, static_cast<uint16_t>(c.value));
    if (std::string(c.name) == "a font run longer than the positions") {
      // The first font item follows the attribute items.
      size_t at = items;
      // Counts down the positions, two more than the character count, one attribute item at a
      // time. The runs of a good area add up exactly, so left reaches 0 at the first font item; a
      // sum that overshot would wrap round and run on.
      uint32_t left = shared::ReadU16LE(good.data() + 34) + 2;
      while (left) {
        left -= shared::ReadU16LE(bad.data() + at);
        at += 22;
      }
      shared::PutU16LE(bad.data() + at, 60000);
    }
    // The length in the record is left as it was, so a cut area is shorter than it says.
    bad.resize(bad.size() - c.cut);
    EXPECT_EQ(LoadArea(*editor, bad), -1);
    ExpectEmpty(*editor);
  }
  // The same through the store: a frame as a document file leaves it.
  std::vector<uint8_t> bad = good;
  shared::PutU16LE(bad.data() + 34, 9000);
  ASSERT_TRUE(FdmSelectEditPage(store_, Set(), kPage));
  ASSERT_TRUE(FdmAppendFigure(store_, bad.data()));
  CStoreTextFrameEditor& e = StoreEditor();
  // The record itself reads; it is the text behind it that is refused. Index 1, because the good
  // frame is still at 0.
  ASSERT_EQ(e.ReadFrameRecordAt(1, kPage), 1);
  EXPECT_EQ(e.LoadFrameText(), -1);
  ExpectEmpty(e);
  // A data area in the text block that reaches past the block's end: the
  // frame is stored with its area, then the block loses its last bytes.
  const MISCBLOCK textBlock = pageSet_.blocks[2];
  // Bytes in front, so that the area's offset in the block is not 0.
  MiscBlockInsert(textBlock, 0, 100, nullptr);
  std::vector<uint8_t> inBlock(good.begin(), good.begin() + 72);
  shared::PutU32LE(inBlock.data() + 4, 72);
  shared::PutU32LE(inBlock.data() + 26, 0xFFFFFFFE);
  ASSERT_TRUE(FdmAppendFigure(store_, inBlock.data()));
  // The block's end is at + 72, and the data goes in there. Read from at, with the record's text
  // offset of 72, the area then leads straight to that data.
  const uint32_t at = MiscBlockSize(textBlock) - 72;
  const auto data = static_cast<uint32_t>(good.size() - 72);
  ASSERT_EQ(MiscBlockInsert(textBlock, at + 72, data, good.data() + 72), data);
  shared::PutU32LE(inBlock.data() + 4, static_cast<uint32_t>(good.size()));
  shared::PutU32LE(inBlock.data() + 26, at);
  ASSERT_TRUE(FdmReplaceFigure(store_, 2, inBlock.data()));
  ASSERT_EQ(e.ReadFrameRecordAt(2, kPage), 1);
  // Loads while the block is whole, so the refusal below comes from the ten bytes taken off its
  // end.
  ASSERT_EQ(e.LoadFrameText(), 0);
  ASSERT_EQ(MiscBlockDelete(textBlock, MiscBlockSize(textBlock) - 10, 10), 10u);
  ASSERT_EQ(e.ReadFrameRecordAt(2, kPage), 1);
  EXPECT_EQ(e.LoadFrameText(), -1);
  ExpectEmpty(e);
  std::vector<uint8_t> simple = SimpleFrame(false);
  // Head and text end at 228 and the first font entry at 398, so 411 bytes stop 13 bytes into the
  // second entry. The length is set to match, which leaves the font table as the only thing that
  // falls short.
  simple.resize(411);
  shared::PutU32LE(simple.data() + 4, 411);
  EXPECT_EQ(LoadArea(*editor, simple), -1);
  ExpectEmpty(*editor);
}

// A frame whose write-back fails keeps its stored text: the new figure
// goes in before the old one is removed.
TEST_F(TextStoredDataTest, AFailedWriteBackKeepsTheFrameAndItsText) {
  SetText(u"もとの文");
  ASSERT_EQ(editor->StoreFrameText(0), 0);
  ASSERT_EQ(Count(), 1);
  const std::vector<uint8_t> before = Figure(0);
  CStoreTextFrameEditor& e = StoreEditor();
  ASSERT_EQ(e.ReadFrameRecordAt(0, kPage), 1);
  ASSERT_TRUE(e.OpenFrame(0));
  // Opening sets this bit in the stored record, and closing takes it off again.
  EXPECT_TRUE(shared::ReadU16LE(Figure(0).data() + 36) & 0x4000);
  // Too long for one record: the text goes into the text block, and the
  // store fails the record's last replacement.
  const std::u16string more(15000, u'字');
  std::vector<uint8_t> attrs(15000 * 20);
  std::vector<uint8_t> fonts(15000 * 4);
  ASSERT_EQ(e.InsertRange(2, 15000, more.data(), attrs.data(), fonts.data()), 15000);
  // Noted after the insertion and before the close, so that only what the close puts into the text
  // block could make a difference.
  const uint32_t textBytes = MiscBlockSize(pageSet_.blocks[2]);
  BwFdmProbe().PlanFailure("FdmReplaceFigure", FDM_ERROR_BLOCK_MEMORY);
  e.CloseFrame();
  BwFdmProbe().Reset();
  // The planned failure is expected, so its error state is not passed on to the calls that follow.
  SprClearErrorState();
  ASSERT_EQ(Count(), 1);
  // before was taken ahead of opening, so being equal to it also means that the open bit is off
  // again.
  EXPECT_EQ(Figure(0), before);
  EXPECT_EQ(MiscBlockSize(pageSet_.blocks[2]), textBytes);  // nothing left behind
  EXPECT_FALSE(e.IsOpen());
}

TEST_F(TextStoredDataTest, OpenAndCloseRewriteTheFrameWithTheNewColours) {
  SetMixedText();
  ASSERT_EQ(editor->StoreFrameText(0), 0);
  CStoreTextFrameEditor& e = StoreEditor();
  ASSERT_EQ(e.ReadFrameRecordAt(0, kPage), 1);
  ASSERT_TRUE(e.OpenFrame(0));
  const int n = e.CharCount();
  // From the leading 13 to the second closing one: a colour missed at either end would show after
  // reading back.
  for (int p = 0; p <= n + 1; ++p) {
    EXPECT_EQ(e.SetAttributeWord12(p, 0x123456), 1);
    EXPECT_EQ(e.SetAttributeWord16(p, 0x654321), 1);
  }
  e.CloseFrame();
  // The rewritten figure takes the place of the old one, so index 0 is still the frame.
  ASSERT_EQ(Count(), 1);
  ASSERT_EQ(e.ReadFrameRecordAt(0, kPage), 1);
  EXPECT_FALSE(shared::ReadU16LE(e.WorkRecord() + 36) & 0x4000);
  ASSERT_EQ(e.LoadFrameText(), 0);
  for (int p = 0; p <= n + 1; ++p) {
    uint8_t a[20];
    e.ReadRange(p, 1, nullptr, a, nullptr);
    EXPECT_EQ(shared::ReadU32LE(a + 12), 0x123456u);
    EXPECT_EQ(shared::ReadU32LE(a + 16), 0x654321u);
  }
}

}  // namespace

namespace {

// The fuzz target's seeds are frames that read: both forms, with and
// without a name.
TEST_F(TextStoredDataTest, EverySeedOfTheFuzzCorpusReads) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(BW_TEXT_FRAME_CORPUS)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> area((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GE(area.size(), 72u);
    EXPECT_EQ(LoadArea(*editor, area), 0);
    // A text without characters counts 1 for its leading 13, so a seed has to hold at least one
    // unit more.
    EXPECT_GT(editor->CharCount(), 1);
    ++seeds;
  }
  // Two forms, each with and without a name, make four. The check also keeps an empty directory
  // from passing.
  EXPECT_GE(seeds, 4);
}

}  // namespace

namespace {

// The refit's scaling through the document: the frame's characters take
// the new size and its lines are laid out again.
class TextFrameScaleLayoutTest : public TextDocumentTest {};

// A vertical frame's lines run down it: its height is their length.
TEST_F(TextFrameScaleLayoutTest, ScalingAFrameScalesEveryCharacterAndLaysTheLinesOut) {
  // In both cases a line is 1000 long, the width for direction 1 and the height for direction 0.
  // Ten characters of size 200 need 2000 and so two lines; at size 100 they need 1000 and fit one.
  struct Case {
    uint16_t direction;
    FDMRECT rect;
  } cases[] = {{1, {0, 0, 1000, 2000}}, {0, {0, 0, 2000, 1000}}};
  const int page = FirstNormalPage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    while (doc->GetFigureCount(page) > 0) ASSERT_EQ(doc->DeleteFigure(page, 0), 1);
    {
      // The writer lives in this block only, so it is gone before another editor works on the
      // frame.
      CTextFrameEditor writer(doc.get());
      writer.SetPageSlot(page);
      uint8_t* r = writer.WorkRecord();
      shared::PutU16LE(r + 2, 0x6016);
      shared::PutI32LE(r + 8, c.rect.left);
      shared::PutI32LE(r + 12, c.rect.top);
      shared::PutI32LE(r + 16, c.rect.right);
      shared::PutI32LE(r + 20, c.rect.bottom);
      shared::PutU16LE(r + 52, 200);
      shared::PutU16LE(r + 54, 1);
      shared::PutU16LE(r + 36, c.direction);
      shared::PutU16LE(r + 48, 40);
      int id = -1;
      ASSERT_EQ(writer.AddFont(Face(u"ＭＳ 明朝,標準").data(), &id), 1);
      ASSERT_EQ(writer.AddFont(Face(u"DejaVu Serif,標準").data(), &id), 1);
      shared::PutI16LE(r + 44, 1);
      auto a = textengine::Attributes(200);
      uint8_t font[4] = {};
      writer.SetCurrentAttributes(a.data(), font);
      writer.ResetText();
      const std::u16string text = u"一二三四五六七八九十";
      std::vector<uint8_t> attrs;
      std::vector<uint8_t> fonts(text.size() * 4, 0);
      for (size_t i = 0; i < text.size(); ++i) attrs.insert(attrs.end(), a.begin(), a.end());
      ASSERT_EQ(writer.InsertRange(1, 10, text.data(), attrs.data(), fonts.data()), 10);
      ASSERT_EQ(writer.Reflow(1, 0, writer.CharCount() + 1, 0), 2);  // five characters a line
      ASSERT_EQ(writer.StoreFrameText(0), 0);
    }
    CTextFrameEditor editor(doc.get());
    // 50 is a percentage: size 200 becomes 100. The rectangle passed is the frame's own, so only
    // the characters shrink.
    ASSERT_EQ(editor.ScaleTextFrame(page, 0, 0, 50, 0, c.rect), 1);
    ASSERT_EQ(doc->GetFigureCount(page), 1);
    CTextFrameEditor reader(doc.get());
    reader.SetPageSlot(page);
    ASSERT_EQ(reader.ReadFrameRecord(0), 1);
    EXPECT_EQ(shared::ReadU16LE(reader.WorkRecord() + 52), 100);
    // The line count comes with the record, before the text is loaded.
    EXPECT_EQ(reader.LineCount(), 1);  // all ten now fit one line
    ASSERT_EQ(reader.LoadFrameText(), 0);
    for (int p = 1; p <= 10; ++p) {
      uint8_t attr[20];
      reader.ReadRange(p, 1, nullptr, attr, nullptr);
      EXPECT_EQ(shared::ReadU16LE(attr + 6), 100) << p;
    }
  }
}

}  // namespace

namespace {

// A closed frame's name and font descriptions, read from its stored figure
// for the object model: both forms, the area in the record or in the page
// set's text block.
TEST_F(TextStoredDataTest, AClosedFramesNameAndFontsReadFromItsArea) {
  const auto latin = Face(u"DejaVu Serif,標準");
  const auto japanese = Face(u"ＭＳ 明朝,標準");
  for (bool simple : {false, true}) {
    for (bool named : {false, true}) {
      SCOPED_TRACE(testing::Message() << simple << named);
      // Cleared for each combination, so that index 0 is the figure just stored.
      FdmClearPage(store_, Set(), kPage);
      if (simple) {
        ASSERT_EQ(LoadArea(*editor, SimpleFrame(named)), 0);
      } else {
        if (editor->FontCount() == 0) AddDefaultFonts();
        SetMixedText();
        editor->SetFrameNameText(named ? u"枠1" : u"");
      }
      ASSERT_EQ(editor->StoreFrameText(0), 0);
      const std::vector<uint8_t> f = Figure(0);
      uint8_t name[64] = {};
      // Works from the record's bytes, their length and the page set alone; no editor has to read
      // the frame first.
      EXPECT_EQ(CTextFrameEditor::ReadStoredFrameName(f.data(), f.size(), Set(), name),
                named ? 1 : 0);
      if (named) {
        EXPECT_EQ(shared::ReadU16LE(name), u'枠');
        EXPECT_EQ(shared::ReadU16LE(name + 2), u'1');
        EXPECT_EQ(shared::ReadU16LE(name + 4), 0);
      }
      uint8_t d[168] = {};
      ASSERT_EQ(CTextFrameEditor::ReadStoredFontDescription(f.data(), f.size(), Set(), 1, d), 1);
      EXPECT_TRUE(std::equal(latin.begin(), latin.end(), d));
      ASSERT_EQ(CTextFrameEditor::ReadStoredFontDescription(f.data(), f.size(), Set(), 0, d), 1);
      EXPECT_TRUE(std::equal(japanese.begin(), japanese.end(), d));
      // No entry of the font table has the id 7, and the result 0 says so.
      EXPECT_EQ(CTextFrameEditor::ReadStoredFontDescription(f.data(), f.size(), Set(), 7, d), 0);
      // Only the record's head: its area cannot be read.
      EXPECT_EQ(CTextFrameEditor::ReadStoredFrameName(f.data(), 72, Set(), name), 0);
      EXPECT_EQ(CTextFrameEditor::ReadStoredFontDescription(f.data(), 72, Set(), 1, d), 0);
    }
  }
  // Not a text frame.
  std::vector<uint8_t> line = figtest::Line(0, 0, 100, 100);
  uint8_t d[168];
  EXPECT_EQ(CTextFrameEditor::ReadStoredFontDescription(line.data(), line.size(), Set(), 0, d), 0);
}

TEST_F(TextStoredDataTest, AnAreaInTheTextBlockIsReadThere) {
  std::vector<uint8_t> area = SimpleFrame(true);
  const MISCBLOCK text = pageSet_.blocks[2];
  // Filler ahead of the area: a read that ignored the offset would start in these bytes.
  const std::vector<uint8_t> before(100, 0xEE);
  ASSERT_EQ(MiscBlockInsert(text, 0, 100, before.data()), 100u);
  ASSERT_EQ(MiscBlockInsert(text, 100, static_cast<uint32_t>(area.size()), area.data()),
            area.size());
  // Only the head is passed on; its length at 4 still covers the whole area of 632 bytes.
  std::vector<uint8_t> record(area.begin(), area.begin() + 72);
  shared::PutU32LE(record.data() + 26, 100);
  uint8_t name[64] = {};
  ASSERT_EQ(CTextFrameEditor::ReadStoredFrameName(record.data(), 72, Set(), name), 1);
  EXPECT_EQ(shared::ReadU16LE(name), u'枠');
  uint8_t d[168];
  EXPECT_EQ(CTextFrameEditor::ReadStoredFontDescription(record.data(), 72, Set(), 1, d), 1);
  // An area that reaches past the block.
  shared::PutU32LE(record.data() + 26, 200);
  EXPECT_EQ(CTextFrameEditor::ReadStoredFrameName(record.data(), 72, Set(), name), 0);
  EXPECT_EQ(CTextFrameEditor::ReadStoredFontDescription(record.data(), 72, Set(), 1, d), 0);
}

// While a frame is open the editor keeps its work block reserved.
TEST_F(TextStoredDataTest, AnOpenFrameHoldsTheWorkBlock) {
  SetText(u"文");
  ASSERT_EQ(editor->StoreFrameText(0), 0);
  CStoreTextFrameEditor& e = StoreEditor();
  ASSERT_EQ(e.ReadFrameRecordAt(0, kPage), 1);
  // Reading the record reserves nothing yet; the block gets its size when the frame is opened.
  EXPECT_EQ(MiscBlockSize(e.WorkBlock()), 0u);
  ASSERT_TRUE(e.OpenFrame(0));
  EXPECT_EQ(MiscBlockSize(e.WorkBlock()), CTextFrameEditor::kWorkBlockBytes);
  e.CloseFrame();
  EXPECT_EQ(MiscBlockSize(e.WorkBlock()), 0u);
}

}  // namespace

namespace {

// An open frame that follows its text gives the store its new rectangle at
// once; its stored text stays the one it had at opening until it closes.
TEST_F(TextStoredDataTest, AnOpenGrowingFrameGivesTheStoreItsNewRectangle) {
  // Byte 62 makes the frame follow its text, and word 48 is the spacing that the expected height
  // below is worked out from.
  editor->WorkRecord()[62] = 1;
  shared::PutU16LE(editor->WorkRecord() + 48, 50);
  SetRect(0, 0, 1000, 100);
  SetText(u"一");
  ASSERT_EQ(editor->StoreFrameText(0), 0);
  CStoreTextFrameEditor& e = StoreEditor();
  ASSERT_EQ(e.ReadFrameRecordAt(0, kPage), 1);
  ASSERT_TRUE(e.OpenFrame(0));
  const std::u16string more = u"\r二\r三";
  const auto a = textengine::Attributes(textengine::kSize);
  std::vector<uint8_t> attrs;
  for (size_t i = 0; i < more.size(); ++i) attrs.insert(attrs.end(), a.begin(), a.end());
  std::vector<uint8_t> fonts(more.size() * 4, 0);
  ASSERT_EQ(e.InsertAtLine(1, 2, 4, more.data(), attrs.data(), fonts.data(), false), 4);
  ASSERT_EQ(e.LineCount(), 3);
  std::vector<uint8_t> f = Figure(0);
  // The first two lines take 150 each, 50 of it spacing, and the last takes 100 without spacing:
  // 400 in all, where the frame began with 100.
  EXPECT_EQ(shared::ReadI32LE(f.data() + 20), 2 * 150 + 100);
  // The count includes the leading 13: 2 for the single character at opening, and 6 after closing
  // for three characters and two paragraph ends.
  EXPECT_EQ(shared::ReadI16LE(f.data() + 34), 2);  // the text as it was opened
  EXPECT_TRUE(shared::ReadU16LE(f.data() + 36) & 0x4000);
  e.CloseFrame();
  f = Figure(0);
  EXPECT_EQ(shared::ReadI32LE(f.data() + 20), 2 * 150 + 100);
  EXPECT_EQ(shared::ReadI16LE(f.data() + 34), 6);
}

}  // namespace
