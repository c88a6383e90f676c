// Text entering the open frame as a transfer block or a converted text:
// the incoming fonts mapped onto the frame's table, the cut at the frame's
// limit, one paragraph in the directions above 1, a leading property group
// dropped mid-paragraph, and blocks that pass their object refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TextCaretFixture.h"
#include "shared/ByteOrder.h"
#include "text/convert/TextConverter.h"
#include "text/convert/TextFrameTextLoader.h"
#include "win/GlobalMemory.h"

namespace {

constexpr LONG kTextCut = 0x2020B44;
const std::u16string kLeadingGroup{30, 6, 0x0302, 0, 6, 30};

class TextTransferTest : public TextCaretTest {
 protected:
  // A transfer object of units, each with the frame's attribute at
  // position 1 and font id font; the table entries (id, description) given.
  HGLOBAL Block(std::u16string_view units, const std::vector<int16_t>& fonts,
                const std::vector<std::pair<int16_t, std::array<uint8_t, 168>>>& table) {
    const std::vector<uint8_t> attribute = AttributeOf(1);
    std::vector<uint8_t> attrs, records, entries;
    for (size_t i = 0; i < units.size(); ++i) {
      attrs.insert(attrs.end(), attribute.begin(), attribute.end());
      uint8_t record[4] = {};
      shared::PutI16LE(record, fonts.empty() ? 0 : fonts[i % fonts.size()]);
      records.insert(records.end(), record, record + 4);
    }
    for (const auto& [id, description] : table) {
      uint8_t entry[170] = {};
      shared::PutI16LE(entry, id);
      std::memcpy(entry + 2, description.data(), description.size());
      entries.insert(entries.end(), entry, entry + 170);
    }
    texttransfer::TransferSource source;
    source.units = units.data();
    source.attributes = attrs.data();
    source.fontRecords = records.data();
    source.count = static_cast<uint32_t>(units.size());
    source.fontTable = entries.data();
    source.fontEntries = static_cast<uint32_t>(table.size());
    HGLOBAL block = TextFrameTextLoader::MakeTransferObject(source);
    EXPECT_NE(block, nullptr);
    return block;
  }
  HGLOBAL Block(std::u16string_view units) { return Block(units, {}, {}); }
  // The object's bytes with fields rewritten, in an object of exactly
  // keep bytes.
  static HGLOBAL Copy(HGLOBAL block, size_t keep) {
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, keep);
    std::memcpy(GlobalLock(copy), GlobalLock(block), keep);
    GlobalUnlock(copy);
    GlobalUnlock(block);
    return copy;
  }
  int Insert(HGLOBAL block) {
    const int result = editor->InsertTransferAtCaret(block, 0);
    GlobalFree(block);
    return result;
  }
};

TEST_F(TextTransferTest, IncomingFontIdsAreMappedOnceEach) {
  Lay(u"ab");
  // The frame's table: 2 and 4 fillers, 3 the incoming 5's face, 5 the
  // incoming 3's.
  const auto faceA = textengine::Face(u"DejaVu Sans,標準");
  const auto faceB = textengine::Face(u"DejaVu Sans Mono,標準");
  const auto filler1 = textengine::Face(u"DejaVu Serif,太字");
  const auto filler2 = textengine::Face(u"DejaVu Sans,太字");
  int id = -1;
  for (const auto* face : {&filler1, &faceB, &filler2, &faceA}) {
    ASSERT_EQ(editor->AddFont(face->data(), &id), 1);
  }
  ASSERT_EQ(id, 5);
  editor->SetCaret(1, 2);
  EXPECT_EQ(Insert(Block(u"wxyz", {3, 5}, {{3, faceA}, {5, faceB}})), 1);
  EXPECT_EQ(Units(), u"\rawxyzb\r\r");
  EXPECT_EQ((std::vector<int>{FontOf(2), FontOf(3), FontOf(4), FontOf(5)}),
            (std::vector<int>{5, 3, 5, 3}));
  EXPECT_EQ(editor->FontCount(), 6);
  EXPECT_EQ(Caret().index, 6);
}

TEST_F(TextTransferTest, AFrameNearItsLimitTakesWhatFitsAndShowsTheCut) {
  SetText(std::u16string(17999, u'あ'));
  ASSERT_EQ(editor->CharCount(), 18000);
  editor->SetCaret(1, 1);
  const std::u16string text(5000, u'x');
  std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  bytes.append(2, '\0');
  HGLOBAL clip = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(clip), bytes.data(), bytes.size());
  GlobalUnlock(clip);
  EXPECT_EQ(editor->InsertConvertedText(clip, TextConverter::kUnicode), 1);
  GlobalFree(clip);
  EXPECT_EQ(editor->CharCount(), 20000);
  EXPECT_EQ(Units().substr(1999, 3), u"xxあ");
  EXPECT_EQ(document_.inquiries, (std::vector<LONG>{kTextCut}));
  EXPECT_EQ(Caret().index, 2001);
}

TEST_F(TextTransferTest, WhereTheTextGoesDependsOnTheFrameAndTheCaret) {
  struct Case {
    const char* what;
    int direction;
    int caret;
    std::u16string incoming;
    std::u16string expected;
  };
  const Case cases[] = {
      {"two paragraphs", 1, 2, u"x\ry", u"\rax\ryb\r\r"},
      {"one paragraph above direction 1", 2, 2, u"x\ry", u"\raxb\r\r"},
      {"group dropped mid-paragraph", 1, 2, kLeadingGroup + u"xy", u"\raxyb\r\r"},
      {"group kept after a paragraph end", 1, 1, kLeadingGroup + u"x\ry",
       u"\r" + kLeadingGroup + u"x\ryab\r\r"},
  };
  for (const Case& c : cases) {
    Lay(u"ab");
    editor->SetWritingDirection(c.direction);
    editor->SetCaret(1, c.caret);
    EXPECT_EQ(Insert(Block(c.incoming)), 1) << c.what;
    EXPECT_EQ(Units(), c.expected) << c.what;
  }
}

// A block is read only within its object: a size field, count or offset
// that passes the object inserts nothing, and so does a header of no
// positions.
TEST_F(TextTransferTest, ABlockPassingItsObjectInsertsNothing) {
  Lay(u"ab");
  editor->SetCaret(1, 2);
  HGLOBAL good = Block(u"xyz");
  const size_t size = GlobalSize(good);
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    size_t keep;
  };
  const Case cases[] = {
      {"size field past the object", 0, 4096, size},
      {"object cut short", 0, static_cast<uint32_t>(size), 40},
      {"no positions", 4, 0, size},
      {"font items past the object", 8, static_cast<uint32_t>(size + 4), size},
  };
  for (const Case& c : cases) {
    HGLOBAL bad = Copy(good, c.keep);
    auto* bytes = static_cast<uint8_t*>(GlobalLock(bad));
    if (c.at == 4) {
      shared::PutU16LE(bytes + 4, static_cast<uint16_t>(c.value));
    } else {
      shared::PutU32LE(bytes + c.at, c.value);
    }
    GlobalUnlock(bad);
    EXPECT_EQ(Insert(bad), 0) << c.what;
    EXPECT_EQ(Units(), u"\rab\r\r") << c.what;
  }
  EXPECT_EQ(Insert(good), 1);
  EXPECT_EQ(Units(), u"\raxyzb\r\r");
}

TEST_F(TextTransferTest, ARangeCopiedFromOneFrameGoesIntoAnother) {
  Lay(u"hello");
  HGLOBAL block = editor->TransferObjectOf(3, 2);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(editor->TestCopyRange(3, 2), 1);
  EXPECT_EQ(editor->TestCopyRange(30, 2), 0);
  Lay(u"ab");
  editor->SetCaret(1, 3);
  EXPECT_EQ(Insert(block), 1);
  EXPECT_EQ(Units(), u"\rabell\r\r");
  EXPECT_EQ(FontOf(3), FontOf(1));
}

}  // namespace
