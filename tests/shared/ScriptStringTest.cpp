/*
 * Pins down the text holder CScriptString, its conversions to and from run-time values and
 * framework strings, and the byte holder CScriptBuffer. A text holder either owns its block or
 * borrows one, as empty holders do with a shared empty block; the tests tell these apart by Kind
 * and by block address. A block's count includes the terminating NUL, so it is one more than the
 * visible length.
 */
#include <gtest/gtest.h>

#include <string>

#include "shared/ScriptBuffer.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace {

using shared::CScriptString;
using shared::ScriptStringKind;

TEST(ScriptString, EmptyHoldersShareTheEmptyBlock) {
  CScriptString fromEmptyText(u"");
  CScriptString fromNull(nullptr);
  CScriptString fromShortBlock;
  fromShortBlock.InitFromBlock(shared::EmptyTextBlock());
  for (const CScriptString* s : {&fromEmptyText, &fromNull, &fromShortBlock}) {
    EXPECT_EQ(s->Kind(), ScriptStringKind::Borrowed);
    EXPECT_EQ(s->Block(), shared::EmptyTextBlock());
  }
  EXPECT_EQ(shared::EmptyTextBlock()->count, 1u);
  EXPECT_EQ(shared::EmptyTextBlock()->units[0], 0);
}

// An owned copy must get a block of its own, or the two holders would share one they both own.
// Assigning the empty holder makes the target go back to the shared block.
TEST(ScriptString, CopiesShareBorrowedBlocksAndDuplicateOwnedOnes) {
  CScriptString owned(u"abc");
  EXPECT_EQ(owned.Kind(), ScriptStringKind::Owned);
  CScriptString ownedCopy(owned);
  EXPECT_EQ(ownedCopy.Kind(), ScriptStringKind::Owned);
  EXPECT_NE(ownedCopy.Block(), owned.Block());
  EXPECT_EQ(ownedCopy.View(), u"abc");
  CScriptString empty;
  CScriptString emptyCopy(empty);
  EXPECT_EQ(emptyCopy.Block(), empty.Block());
  ownedCopy = empty;
  EXPECT_EQ(ownedCopy.Block(), shared::EmptyTextBlock());
}

TEST(ScriptString, AHolderCanBeAssignedItsOwnText) {
  CScriptString text(u"abcdef");
  // The source points into the holder's own block, so the new text must be taken before the old
  // block is given up.
  text.SetText(text.Text() + 2);
  EXPECT_EQ(text.View(), u"cdef");
  text.AssignBlock(text.Block());
  EXPECT_EQ(text.View(), u"cdef");
  text.Assign(text);
  EXPECT_EQ(text.View(), u"cdef");
}

// A negative length to Left means the whole text, and a start at or past the end gives an empty
// one. Even empty results own a block, with count 1, instead of borrowing the shared one.
TEST(ScriptString, LeftRightAndMidClipAndAlwaysOwn) {
  const CScriptString abc(u"abc");
  struct Case {
    CScriptString result;
    std::u16string expected;
  } cases[] = {
      {abc.Left(0), u""},      {abc.Left(2), u"ab"},   {abc.Left(-1), u"abc"},
      {abc.Right(10), u"abc"}, {abc.Right(1), u"c"},   {abc.Mid(3, 2), u""},
      {abc.Mid(4, 1), u""},    {abc.Mid(1, 5), u"bc"}, {abc.Mid(0, 2), u"ab"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result.Kind(), ScriptStringKind::Owned);
    EXPECT_EQ(c.result.View(), c.expected);
    EXPECT_EQ(c.result.Block()->count, c.expected.size() + 1);
  }
}

// An empty needle matches at the start position, up to and including the length: 4 is found in
// u"abcb", 5 is not. A negative start finds nothing.
TEST(ScriptString, FindAnswersTheFirstMatchFromStart) {
  const CScriptString text(u"abcb");
  struct Case {
    const char16_t* needle;
    int32_t start;
    int32_t expected;
  } cases[] = {{u"b", 0, 1},  {u"b", 2, 3},   {u"", 4, 4}, {u"x", 0, -1},
               {u"cb", 0, 2}, {u"b", -1, -1}, {u"", 5, -1}};
  for (const Case& c : cases) EXPECT_EQ(text.Find(c.needle, c.start), c.expected);
}

TEST(ScriptString, AppendingToASharedBlockCopiesIt) {
  CScriptString text;
  // The holder still borrows the shared empty block here. Writing into it would change the other
  // empty holders too, which the check of units[0] below rules out.
  text.AppendChar(u'x');
  text.AppendChar(u'y');
  EXPECT_EQ(text.Kind(), ScriptStringKind::Owned);
  EXPECT_EQ(text.View(), u"xy");
  EXPECT_EQ(shared::EmptyTextBlock()->units[0], 0);
  text.AssignChar(u'z');
  EXPECT_EQ(text.View(), u"z");
  CScriptString repeated;
  repeated.InitRepeated(u'-', 3);
  EXPECT_EQ(repeated.View(), u"---");
}

TEST(ScriptString, RemeasureStopsAtTheFirstNul) {
  CScriptString text(u"abcdef");
  // Writes behind the holder's back, so the count stays 7 until Remeasure brings it down to 3, for
  // u"ab" and its NUL.
  const_cast<char16_t*>(text.Text())[2] = 0;
  text.Remeasure();
  EXPECT_EQ(text.Block()->count, 3u);
  EXPECT_EQ(text.View(), u"ab");
}

TEST(ScriptString, MakeUpperFoldsAsciiLetters) {
  CScriptString text(u"InputSetup_1é");
  text.MakeUpper();
  EXPECT_EQ(text.View(), u"INPUTSETUP_1é");
}

TEST(ScriptString, TextValuesConvertBothWays) {
  shared::OwnedScriptValue number;
  number.SetLong(-15);
  CScriptString text;
  number.ToScriptString(text);
  EXPECT_EQ(text.View(), u"-15");
  shared::OwnedScriptValue owned;
  owned.InitFromScriptString(text);
  EXPECT_EQ(owned.tag, 0x8080000Eu);
  CScriptString back;
  owned.ToScriptString(back);
  EXPECT_EQ(back.View(), u"-15");
  EXPECT_NE(back.Block(), owned.payload.ptr);
}

TEST(ScriptString, FrameworkStringsConvertBothWays) {
  CScriptString holder(u"図形");
  CString text;
  // The lengths returned both ways leave out the NUL, so an empty string gives 0.
  EXPECT_EQ(shared::ScriptStringToCString(holder, text), 2);
  EXPECT_EQ(text, CString(u"図形"));
  CScriptString back;
  EXPECT_EQ(shared::CStringToScriptString(CString(u"abc"), back), 3u);
  EXPECT_EQ(back.View(), u"abc");
  EXPECT_EQ(shared::CStringToScriptString(CString(), back), 0u);
  EXPECT_EQ(back.Block(), shared::EmptyTextBlock());
}

TEST(ScriptBuffer, BytesRoundTripThroughABinaryValue) {
  const unsigned char data[] = {9, 8, 7};
  shared::OwnedScriptValue value;
  SprValueFromBytes(&value, data, sizeof data);
  shared::CScriptBuffer buffer;
  buffer.FromValue(value);
  ASSERT_EQ(buffer.Length(), 3u);
  EXPECT_EQ(buffer.kind, kSprBytesOwned);
  EXPECT_EQ(buffer.Data()[2], 7);
  shared::OwnedScriptValue copy;
  buffer.ToValue(copy);
  EXPECT_EQ(copy.tag, 0x8080000Fu);
  buffer.Release();
  EXPECT_EQ(buffer.kind, kSprBytesNone);
  EXPECT_EQ(buffer.Data(), nullptr);
}

}  // namespace
