// The line ring of the text controls' store: splitting a line at the
// caret, inserting lines below, the undo record and horizontal scrolling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FailingAllocations.h"
#include "TextLineStore.h"
#include "win/ScrollBar.h"

namespace {

// A line without a buffer has a null Text(), from which a string must not be built. Null and empty
// text look the same in the result, so tests that need the difference ask Text() directly.
std::u16string TextOf(const TextLineNode* node) {
  return node->Text() ? std::u16string(node->Text()) : std::u16string();
}

TEST(TextLineStore, ANewStoreHasOneLineLinkedToItself) {
  TextLineStore store;
  TextLineNode* head = store.Head();
  EXPECT_EQ(head->Kind(), 3);
  EXPECT_EQ(head->Top(), 3);
  EXPECT_EQ(head->Bottom(), 3);
  // The lines form a ring, so a single line is its own neighbour on both sides and a walk ends on
  // coming back to the head.
  EXPECT_EQ(head->Next(), head);
  EXPECT_EQ(head->Previous(), head);
  // No buffer exists until text is set or a split makes one.
  EXPECT_EQ(head->Capacity(), 0);
  EXPECT_EQ(head->Text(), nullptr);
}

TEST(TextLineStore, SplittingAtTheEndMakesOneEmptyBlock) {
  TextLineStore store;
  TextLineNode* head = store.Head();
  const std::u16string text = u"abc";
  ASSERT_TRUE(head->SetText(text.c_str(), nullptr, nullptr, 3));
  // The caret is at the length of the text, so nothing is left for the new line. It still gets a
  // block of 255 and an empty, non-null text, and takes over the extra value.
  head->SetCaretOffset(3);
  head->SetExtra(42);
  ASSERT_EQ(head->Split(), 1);
  TextLineNode* tail = head->Next();
  ASSERT_NE(tail, head);
  EXPECT_EQ(tail->Capacity(), 255);
  ASSERT_NE(tail->Text(), nullptr);
  EXPECT_EQ(TextOf(tail), u"");
  EXPECT_EQ(tail->Extra(), 42);
  EXPECT_EQ(TextOf(head), u"abc");  // the split line is left as it was
}

TEST(TextLineStore, SplittingCopiesTheTailWithItsAttributesIntoEnoughBlocks) {
  struct Case {
    int length;
    int caret;
    int capacity;
  };
  // Capacity grows in blocks of 255. A tail of 10 - 4 = 6 needs one and 300 needs two; 600 - 90 =
  // 510 just fills two, and one character more, 511, needs a third, 765.
  const Case cases[] = {{10, 4, 255}, {300, 0, 510}, {600, 90, 510}, {600, 89, 765}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " from " << c.caret);
    TextLineStore store;
    TextLineNode* head = store.Head();
    std::u16string text;
    std::vector<uint32_t> attributes;
    std::vector<uint8_t> flags;
    for (int i = 0; i < c.length; ++i) {
      text += static_cast<char16_t>(u'a' + i % 26);
      attributes.push_back(0x1000u + i);
      flags.push_back(static_cast<uint8_t>(i));
    }
    ASSERT_TRUE(head->SetText(text.c_str(), attributes.data(), flags.data(), c.length));
    head->SetCaretOffset(c.caret);
    ASSERT_EQ(head->Split(), 1);
    TextLineNode* tail = head->Next();
    EXPECT_EQ(tail->Capacity(), c.capacity);
    EXPECT_EQ(TextOf(tail), text.substr(static_cast<size_t>(c.caret)));
    EXPECT_EQ(tail->Attributes()[0], 0x1000u + c.caret);
    // The last flag of the tail is the last of the whole line: for 10 split at 4, index 5 holds 9.
    // Past 255 the values wrap the same way on both sides of the check.
    EXPECT_EQ(tail->Flags()[c.length - c.caret - 1], static_cast<uint8_t>(c.length - 1));
  }
}

TEST(TextLineStore, ACaretPastTheTextSplitsAtItsEnd) {
  TextLineStore store;
  TextLineNode* head = store.Head();
  ASSERT_TRUE(head->SetText(u"xy", nullptr, nullptr, 2));
  // The split point is held to the length, 2, so the new line is empty and nothing past the text
  // is read.
  head->SetCaretOffset(200);
  ASSERT_EQ(head->Split(), 1);
  EXPECT_EQ(TextOf(head->Next()), u"");
}

TEST(TextLineStore, InsertedLinesGoBelowAndPushTheLaterLinesDown) {
  TextLineStore store;
  TextLineNode* first = store.Head();
  first->SetBounds(3, 23);
  TextLineNode* second = first->InsertAfter();
  ASSERT_NE(second, nullptr);
  // A new line starts at the bottom of the one above and takes its height, here 20.
  EXPECT_EQ(second->Top(), 23);
  EXPECT_EQ(second->Bottom(), 43);
  TextLineNode* third = second->InsertAfter();
  // A line inserted between the first two moves the third, not the first.
  TextLineNode* between = first->InsertAfter();
  // The new line takes 23 to 43, so the second moves to 43 and the third to 63. The first comes
  // next in the ring after the third but must stay at 3.
  EXPECT_EQ(between->Top(), 23);
  EXPECT_EQ(second->Top(), 43);
  EXPECT_EQ(third->Top(), 63);
  EXPECT_EQ(third->Bottom(), 83);
  EXPECT_EQ(first->Top(), 3);
  EXPECT_EQ(third->Next(), first);
  EXPECT_EQ(first->Previous(), third);
  EXPECT_EQ(between->Previous(), first);
}

TEST(TextLineStore, ClearUndoEmptiesTheRecord) {
  TextLineStore store;
  TextUndoRecord& undo = store.Undo();
  // The record takes over the array, and ClearUndo has to release it.
  undo.text.reset(new char16_t[4]{u'a', u'b', u'c', 0});
  undo.available = true;
  undo.extra = 5;
  undo.start = 1;
  undo.end = 3;
  store.ClearUndo();
  EXPECT_EQ(undo.text, nullptr);
  EXPECT_FALSE(undo.available);
  EXPECT_EQ(undo.extra, 0);
  // 0 would be a valid position, so -1 stands for none.
  EXPECT_EQ(undo.start, -1);
  EXPECT_EQ(undo.end, -1);
}

TEST(TextScroll, ScrollingLeftStopsAtTheTextsEdgeAndDoesNothingThere) {
  struct Case {
    LONG origin;
    int code;
    int width;
    LONG expected;
  };
  constexpr int kAverage = 7;
  constexpr int kClient = 100;
  // The origin is 0 at the left edge and negative once scrolled. A line step is 7, the average,
  // for a width of 1, and 10 for a width of 10: -30 becomes -23 or -20. A page is the client
  // width, -250 + 100 = -150. Steps that would pass 0 stop there, and the codes for other
  // movements change nothing.
  const Case cases[] = {
      {0, SB_LEFT, 1, 0},          {0, SB_LINELEFT, 1, 0},       {0, SB_PAGELEFT, 1, 0},
      {-30, SB_LEFT, 1, 0},        {-30, SB_LINELEFT, 1, -23},   {-30, SB_LINELEFT, 10, -20},
      {-3, SB_LINELEFT, 1, 0},     {-250, SB_PAGELEFT, 1, -150}, {-30, SB_PAGELEFT, 1, 0},
      {-30, SB_LINERIGHT, 1, -30}, {-30, SB_THUMBTRACK, 1, -30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.origin << " code " << c.code << " width " << c.width);
    TextScrollOrigin origin{c.origin, 17};
    ScrollTextLeft(origin, c.code, c.width, kAverage, kClient);
    EXPECT_EQ(origin.x, c.expected);
    // Horizontal scrolling must leave the vertical origin alone.
    EXPECT_EQ(origin.y, 17);
  }
}

}  // namespace

namespace {

TEST(TextLineStore, ARingWithoutAFirstLineStopsMovingLinesAtTheInsertingOne) {
  TextLineStore store;
  TextLineNode* head = store.Head();
  // The head is moved away from 3, the top a new store gives it. The lines below are still pushed
  // down, the second from 20 to 30, and the walk round the ring must end before it moves the head.
  head->SetBounds(10, 20);
  TextLineNode* second = head->InsertAfter();
  ASSERT_NE(second, nullptr);
  TextLineNode* between = head->InsertAfter();
  ASSERT_NE(between, nullptr);
  EXPECT_EQ(between->Top(), 20);
  EXPECT_EQ(second->Top(), 30);
  EXPECT_EQ(head->Top(), 10);
}

TEST(TextLineStore, RemovingALineMovesTheLaterLinesUpToTheFirst) {
  TextLineStore store;
  TextLineNode* head = store.Head();
  head->SetBounds(3, 13);
  TextLineNode* second = head->InsertAfter();
  TextLineNode* third = second->InsertAfter();
  ASSERT_EQ(third->Top(), 23);
  // The lines are 10 high, so taking out the one at 13 moves the third from 23 up to 13.
  store.Remove(second);
  EXPECT_EQ(head->Next(), third);
  EXPECT_EQ(third->Previous(), head);
  EXPECT_EQ(third->Top(), 13);
  EXPECT_EQ(third->Bottom(), 23);
  EXPECT_EQ(head->Top(), 3);  // the first line stays where it is
  store.Remove(head);         // never the head
  EXPECT_EQ(store.Head(), head);
  EXPECT_EQ(head->Next(), third);
}

TEST(TextLineStore, ALineKnowsItsLength) {
  TextLineStore store;
  TextLineNode* head = store.Head();
  const std::u16string text = u"abcdef";
  ASSERT_TRUE(head->SetText(text.c_str(), nullptr, nullptr, 6));
  EXPECT_EQ(head->Length(), 6);
  head->SetCaretOffset(2);
  ASSERT_EQ(head->Split(), 1);
  // Of the six characters, the four from the caret on go to the new line. The split line keeps all
  // six, so its flags can still be set at 0 to 5.
  EXPECT_EQ(head->Next()->Length(), 4);
  head->SetFlag(1, 1);
  head->SetFlag(6, 1);  // past the text: ignored
  EXPECT_EQ(head->Flags()[1], 1);
}

}  // namespace

namespace {

// Memory running out for any of the new line's three buffers: no line is
// made and the line split keeps its text and its place in the ring.
TEST(TextLineStore, ASplitWithoutMemoryMakesNoLineAndLeavesTheLine) {
  // A tail of 300 characters takes two blocks: 511 text units (1022
  // bytes), then 510 attribute words (2040 bytes) and 510 flag bytes; the
  // first allocation of at least the size given fails: the attributes, or
  // the text.
  struct Case {
    std::size_t fromBytes;
  };
  // With 2000 only the 2040 bytes of attributes are large enough to fail, after the text has been
  // allocated. With 1000 the text's 1022 bytes fail first.
  for (const Case c : {Case{2000}, Case{1000}}) {
    SCOPED_TRACE(c.fromBytes);
    TextLineStore store;
    TextLineNode* head = store.Head();
    const std::u16string text(300, u'x');
    ASSERT_TRUE(head->SetText(text.c_str(), nullptr, nullptr, 300));
    head->SetCaretOffset(0);
    {
      // Lives only in this block, so that the second split below gets its memory. The text and the
      // line were set up before it for the same reason.
      FailingAllocations failing(c.fromBytes, 1);
      EXPECT_EQ(head->Split(), 0);
    }
    EXPECT_EQ(head->Next(), head);
    EXPECT_EQ(head->Previous(), head);
    EXPECT_EQ(TextOf(head), text);
    EXPECT_EQ(head->Capacity(), 510);
    // Once memory is there again the same split succeeds.
    ASSERT_EQ(head->Split(), 1);
    EXPECT_EQ(TextOf(head->Next()), text);
  }
}

}  // namespace
