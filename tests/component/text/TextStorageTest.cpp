// The text storage of an open frame: the insertion limit, paragraph
// property groups, reads past the end, plain-text export and the marked
// range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextEngineFixture.h"
#include "bwpre/Errors.h"

namespace {

using textengine::Attributes;

// Checks what the editor holds for a frame's text after insertions, deletions and edits of
// paragraph properties. A test sets the text through the fixture, edits it, then compares the raw
// units, the counts or the marks. The text is held as a leading 13, the characters and two closing
// 13s, and CharCount is two less than the number of positions: "ab" takes positions 0 to 4 and
// counts 3. Property and character groups are units within the same text, so they shift positions
// and add to the count.
constexpr uint32_t kTextFull = 0x2020B44;

class TextStorageTest : public TextEngineTest {
 protected:
  // Inserts n copies of unit at pos; the error code raised, 0 when none.
  uint32_t Insert(int pos, int n, char16_t unit = u'あ') {
    std::u16string units(static_cast<size_t>(n), unit);
    std::vector<uint8_t> attrs(static_cast<size_t>(n) * textstore::kAttributeBytes);
    std::vector<uint8_t> fonts(static_cast<size_t>(n) * textstore::kFontRecordBytes);
    try {
      inserted = editor->InsertRange(pos, n, units.data(), attrs.data(), fonts.data());
    } catch (const CSprException& e) {
      // Cleared so that a refusal the test expects leaves no error state behind for the calls that
      // follow.
      SprClearErrorState();
      return static_cast<uint32_t>(e.Number());
    }
    return 0;
  }
  void FillTo(int count) {
    // The leading 13 makes up the missing one: 19999 characters give a count of 20000.
    SetText(std::u16string(static_cast<size_t>(count - 1), u'あ'));
    ASSERT_EQ(editor->CharCount(), count);
  }
  // Adds up the sizes of the three blocks, the character block's halved to count two-byte units. A
  // refused insertion that had grown even one block would change the sum.
  uint32_t Elements() const {
    return MiscBlockSize(editor->AttributeBlock()) + MiscBlockSize(editor->FontRecordBlock()) +
           MiscBlockSize(editor->CharBlock()) / 2;
  }
  // Keeps its earlier value when an insertion is refused, since the throw skips the assignment.
  int inserted = -1;
};

TEST_F(TextStorageTest, AFrameOf20000UnitsTakesOneMoreButRefusesAnInsertionPassing20001) {
  FillTo(20000);
  const uint32_t before = Elements();
  // Refused whole: the one unit that would still fit does not go in either.
  EXPECT_EQ(Insert(5, 5000), kTextFull);
  EXPECT_EQ(editor->CharCount(), 20000);
  EXPECT_EQ(Elements(), before);
  EXPECT_EQ(Insert(5, 1), 0u);
  EXPECT_EQ(inserted, 1);
  EXPECT_EQ(editor->CharCount(), 20001);
}

TEST_F(TextStorageTest, AFrameOf20001UnitsRefusesEveryInsertion) {
  FillTo(20001);
  const uint32_t before = Elements();
  for (int n : {1, 2, 300}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Insert(3, n), kTextFull);
    EXPECT_EQ(editor->CharCount(), 20001);
    EXPECT_EQ(Elements(), before);
  }
}

TEST_F(TextStorageTest, AnInsertionKeepsTheThreeBlocksInStepAndMarksTheTextChanged) {
  SetText(u"ab");
  EXPECT_EQ(Insert(2, 3, u'x'), 0u);
  EXPECT_EQ(Units(), u"\raxxxb\r\r");
  EXPECT_EQ(editor->CharCount(), 6);
  // Positions 0 to 7, two more than the count of 6: the closing 13s have attributes and fonts too.
  EXPECT_EQ(MiscBlockSize(editor->AttributeBlock()), 8u);
  EXPECT_EQ(MiscBlockSize(editor->FontRecordBlock()), 8u);
  EXPECT_TRUE(editor->TextChanged());
}

TEST_F(TextStorageTest, ReadsPastTheEndGiveSpacesAndAFailedDirectReadAParagraphEnd) {
  SetText(u"ab");
  EXPECT_EQ(editor->GetChar(1), u'a');
  EXPECT_EQ(editor->GetChar(4), 13);  // N + 1
  EXPECT_EQ(editor->GetChar(5), 32);  // N + 2: past the end
  EXPECT_EQ(editor->GetChar(400), 32);
  EXPECT_EQ(editor->GetCharDirect(2), u'b');
  EXPECT_EQ(editor->GetCharDirect(5), 13);
  EXPECT_EQ(editor->GetCharDirect(-1), 13);
}

TEST_F(TextStorageTest, TheReadWindowSeesEveryWrite) {
  SetText(u"abcdef");
  // Read once before the write, so that a reader holding on to old units would still give c
  // afterwards.
  EXPECT_EQ(editor->GetChar(3), u'c');
  const char16_t z = u'z';
  editor->OverwriteChars(3, 1, &z);
  EXPECT_EQ(editor->GetChar(3), u'z');
  editor->DeleteRange(1, 2);
  // Positions 1 and 2 hold a and b, so z moves from 3 to 1 and the count falls from 7 to 5.
  EXPECT_EQ(editor->GetChar(1), u'z');
  EXPECT_EQ(editor->CharCount(), 5);
}

// The paragraph's property group: [30, L, entries, L, 30] behind its 13.
TEST_F(TextStorageTest, AParagraphEndInsertedIntoAParagraphWithAGroupCopiesTheGroup) {
  SetText(u"abcd");
  const char16_t alignment[] = {0x0302, 1};
  // The result is the number of units the text grew by: 30, the length 6, two units of entry, the
  // length again and 30. The length counts the whole group.
  ASSERT_EQ(editor->SetParagraphEntry(1, 0, textstore::kAlignmentTag, 2, alignment), 6);
  ASSERT_EQ(Units(), std::u16string(u"\r\x1E\x06\x0302\x01\x06\x1E") + u"abcd\r\r");
  const int before = editor->CharCount();
  const char16_t end = 13;
  auto a = Attributes(textengine::kSize);
  uint8_t font[4] = {};
  // Between "ab" and "cd".
  ASSERT_EQ(editor->InsertAtLine(1, 9, 1, &end, a.data(), font, false), 7);
  EXPECT_EQ(editor->CharCount(), before + 1 + 6);
  const std::u16string group = u"\x1E\x06\x0302\x01\x06\x1E";
  EXPECT_EQ(Units(), u"\r" + group + u"ab\r" + group + u"cd\r\r");
  char16_t entry[4] = {};
  // Position 9 is now the new 13, and its copied group follows at 10 to 15.
  EXPECT_EQ(editor->ReadParagraphEntry(9, textstore::kAlignmentTag, entry), 2);
  EXPECT_EQ(entry[1], 1);
}

TEST_F(TextStorageTest, AParagraphEndAtTheFirstPositionLeavesTheGroupWithItsText) {
  SetText(u"ab");
  const char16_t alignment[] = {0x0302, 2};
  ASSERT_EQ(editor->SetParagraphEntry(1, 0, textstore::kAlignmentTag, 2, alignment), 6);
  const char16_t end = 13;
  auto a = Attributes(textengine::kSize);
  uint8_t font[4] = {};
  // Position 1 lies between the 13 and its group. The group stays in front of "ab", now behind the
  // new 13, and the empty first paragraph gets no copy, so only one unit is added.
  ASSERT_EQ(editor->InsertAtLine(1, 1, 1, &end, a.data(), font, false), 1);
  EXPECT_EQ(Units(), std::u16string(u"\r\r\x1E\x06\x0302\x02\x06\x1E") + u"ab\r\r");
}

TEST_F(TextStorageTest, RemovingTheLastEntryOfAGroupRemovesTheGroup) {
  SetText(u"ab");
  const char16_t spacing[] = {0x0202, 40};
  const char16_t alignment[] = {0x0302, 1};
  ASSERT_EQ(editor->SetParagraphEntry(1, 0, textstore::kLineSpacingTag, 2, spacing), 6);
  ASSERT_EQ(editor->SetParagraphEntry(1, 0, textstore::kAlignmentTag, 2, alignment), 2);
  // The alignment entry was set second but stands first, and the length at both ends went from 6
  // to 8.
  EXPECT_EQ(Units(), std::u16string(u"\r\x1E\x08\x0302\x01\x0202\x28\x08\x1E") + u"ab\r\r");
  // Overwritten in place.
  const char16_t centre[] = {0x0302, 2};
  EXPECT_EQ(editor->SetParagraphEntry(1, 0, textstore::kAlignmentTag, 2, centre), 0);
  EXPECT_EQ(editor->RemoveParagraphEntry(1, 0, textstore::kLineSpacingTag), 2);
  EXPECT_EQ(Units(), std::u16string(u"\r\x1E\x06\x0302\x02\x06\x1E") + u"ab\r\r");
  // Two units of entry and the four around them go together, so no empty group stays behind.
  EXPECT_EQ(editor->RemoveParagraphEntry(1, 0, textstore::kAlignmentTag), 6);
  EXPECT_EQ(Units(), u"\rab\r\r");
  EXPECT_EQ(editor->CharCount(), 3);
}

TEST_F(TextStorageTest, PlainTextOfAnEvenSpacingGroupIsItsEnclosedUnitsOnly) {
  // A [28, 8, 38, c, 0, 2, 8, 28] x y [29, 2, 29] B 13 C
  const std::u16string text = std::u16string(u"A\x1C\x08\x26") + char16_t(0x8002) +
                              std::u16string(u"\0\x02\x08\x1C", 4) + u"xy\x1D\x02\x1D" + u"B\rC";
  SetText(text);
  std::u16string out;
  const int n = editor->CharCount();
  ASSERT_EQ(editor->CopyRangeAsText({1, 0, 1, n}, &out, false), 1);
  EXPECT_EQ(out, u"AxyB\r\nC\r\n");
  out.clear();
  // The last argument drops only the line break of the closing 13; the 13 inside the text still
  // becomes a carriage return and line feed.
  ASSERT_EQ(editor->CopyRangeAsText({1, 0, 1, n}, &out, true), 1);
  EXPECT_EQ(out, u"AxyB\r\nC");
}

TEST_F(TextStorageTest, StepsGoOverPropertyAndSuperscriptGroupsWhole) {
  // 13 [30 6 0x0302 1 6 30] a [28 16 39 ... 1 16 28] s [29 1 29] b 13 13
  std::u16string header(16, u'\0');
  header[0] = 28;
  header[1] = 16;
  header[2] = 39;
  header[13] = 1;
  header[14] = 16;
  header[15] = 28;
  SetText(u"a" + header + u"s\x1D\x01\x1D" + u"b");
  const char16_t alignment[] = {0x0302, 1};
  ASSERT_EQ(editor->SetParagraphEntry(1, 0, textstore::kAlignmentTag, 2, alignment), 6);
  // Positions: 0 the 13, 1-6 the group, 7 a, 8-23 the header, 24 s,
  // 25-27 the trailer, 28 b.
  EXPECT_EQ(editor->NextPosition(0), 7);
  // Header, member and trailer, the 20 units from 8 to 27, are one step in either direction.
  EXPECT_EQ(editor->NextPosition(7), 28);
  EXPECT_EQ(editor->PreviousPosition(28), 7);
  EXPECT_EQ(editor->PreviousPosition(7), 0);
  EXPECT_EQ(editor->GroupKindAt(24), 39);
  EXPECT_TRUE(editor->IsAfterGroupHeader(24));
}

// One edit of a ten-letter text with positions 5 to 7 marked, and the marks expected after it.
// Both marks are inclusive; start and end are not looked at when marked is false.
struct MarkCase {
  const char* name;
  bool insert;
  int pos;
  int count;
  bool marked;
  int start;
  int end;
};

TEST_F(TextStorageTest, TheMarkedRangeMovesWithTheEdits) {
  // Deleting 4 and 5 takes the first marked unit, and the other two move from 6 and 7 to 4 and 5.
  // Three units inserted at 6 fall inside the range, so only its end moves, from 7 to 10.
  const MarkCase cases[] = {
      {"insert before", true, 2, 3, true, 8, 10},
      {"insert inside", true, 6, 3, true, 5, 10},
      {"insert behind", true, 9, 3, true, 5, 7},
      {"delete before", false, 1, 2, true, 3, 5},
      {"delete overlapping the start", false, 4, 2, true, 4, 5},
      {"delete the whole range", false, 4, 5, false, 0, 0},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew for each case, since the positions refer to the unedited text.
    SetText(u"abcdefghij");
    editor->SetMarkedRange(5, 7);
    if (c.insert) {
      EXPECT_EQ(Insert(c.pos, c.count, u'x'), 0u);
    } else {
      editor->DeleteRange(c.pos, c.count);
    }
    ASSERT_EQ(editor->HasMarkedRange(), c.marked);
    if (!c.marked) continue;
    EXPECT_EQ(editor->MarkedStart(), c.start);
    EXPECT_EQ(editor->MarkedEnd(), c.end);
  }
}

}  // namespace
