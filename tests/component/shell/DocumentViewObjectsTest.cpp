// The document's view-object table and the assist-line table's deleting
// and overwriting: records following their pages, normalised rectangles,
// the view-object update code and refused assist lines.
#include <array>
#include <functional>
#include <tuple>
#include <vector>

#include "ViewFixture.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"

namespace {

using Record = std::array<uint8_t, 96>;

// A view object named name: a rectangle when rect is set, else a mark at
// (left, top).
Record ViewObject(const char16_t* name, int page, int32_t left, int32_t top, int32_t right,
                  int32_t bottom, bool rect = true) {
  // The corner is stored twice, as a point at offset 0 and as the start of the rectangle at 16.
  // The page slot is at 34, the rectangle flag at 44 and the name at 52, which leaves 44 bytes or
  // 22 units; a longer name must not be passed in.
  Record r{};
  shared::PutI32LE(r.data(), left);
  shared::PutI32LE(r.data() + 4, top);
  shared::PutI32LE(r.data() + 16, left);
  shared::PutI32LE(r.data() + 20, top);
  shared::PutI32LE(r.data() + 24, right);
  shared::PutI32LE(r.data() + 28, bottom);
  shared::PutI16LE(r.data() + 34, static_cast<int16_t>(page));
  shared::PutI16LE(r.data() + 44, rect ? 1 : 0);
  for (int i = 0; name[i]; ++i) shared::PutU16LE(r.data() + 52 + 2 * i, name[i]);
  return r;
}

// An assist line with a one-letter name, ended by the zeroed bytes after it. The two defining
// values are at 76 and 80, and marked sets the field at 92 that lets them be zero.
std::array<uint8_t, 112> AssistLine(char16_t name, int32_t first, int32_t second, bool marked) {
  std::array<uint8_t, 112> r{};
  shared::PutU16LE(r.data(), name);
  shared::PutI32LE(r.data() + 76, first);
  shared::PutI32LE(r.data() + 80, second);
  shared::PutU16LE(r.data() + 92, marked ? 1 : 0);
  return r;
}

// Returns the run-time error number that f raises, or 0 when none, and clears the error state for
// the calls that follow.
int32_t RaisedCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const CSprException& e) {
    SprClearErrorState();
    return e.Number();
  }
  return 0;
}

class DocumentViewObjectsTest : public ActiveViewTest {
 protected:
  CDravDoc* doc() const { return doc_->get(); }
  // Reads the page slot back from the stored record. If the read fails, the expectation reports it
  // and the zeroed record gives 0.
  int16_t PageOf(uint32_t index) const {
    Record r{};
    EXPECT_EQ(doc()->ReadViewObject(r.data(), index), 1);
    return shared::ReadI16LE(r.data() + 34);
  }
  char16_t NameOf(uint32_t index) const {
    Record r{};
    EXPECT_EQ(doc()->ReadViewObject(r.data(), index), 1);
    return static_cast<char16_t>(shared::ReadU16LE(r.data() + 52));
  }
};

TEST_F(DocumentViewObjectsTest,
       TheActiveDocumentPostsTheCodeOnTheFirstObjectAndWithdrawsItWhenEmpty) {
  // The update code goes out only under the conditions set up here: the document is the active one
  // and it has an active view to receive the code.
  ASSERT_EQ(TheDravApp().GetActiveDocument(), doc());
  doc()->SetActiveView(view);
  const int page = doc()->GetFirstPageIndex();
  ASSERT_EQ(doc()->AddViewObject(ViewObject(u"a", page, 0, 0, 10, 10).data()), 1);
  EXPECT_TRUE(view->IsCommandProhibited(0x202003E));
  ASSERT_EQ(doc()->AddViewObject(ViewObject(u"b", page, 0, 0, 10, 10).data()), 1);
  // Only these two bits are compared, since other change marks may be set as well.
  EXPECT_EQ(doc()->GetChangeMarks() & 0x8004, 0x8004);
  // Two objects are stored, so index 2 is just past the end and nothing is deleted.
  EXPECT_EQ(doc()->DeleteViewObject(2), 0);
  // The remaining object moves down to index 0, which is why the same index is deleted twice. The
  // command stays prohibited until the second deletion empties the table.
  ASSERT_EQ(doc()->DeleteViewObject(0), 1);
  EXPECT_TRUE(view->IsCommandProhibited(0x202003E));
  ASSERT_EQ(doc()->DeleteViewObject(0), 1);
  EXPECT_FALSE(view->IsCommandProhibited(0x202003E));
  EXPECT_EQ(doc()->GetViewObjectCount(), 0u);
}

TEST_F(DocumentViewObjectsTest, RectanglesAreStoredInOrderAndAnEmptySideBecomesOneWide) {
  const int page = doc()->GetFirstPageIndex();
  struct Case {
    int32_t l, t, r, b;
    int32_t wantL, wantT, wantR, wantB;
  };
  // In the first case only the width is empty, so right becomes 101 while the height stays. The
  // second has both pairs swapped, and in the third both sides are empty and each grows by one.
  const Case cases[] = {
      {100, 50, 100, 80, 100, 50, 101, 80},
      {30, 90, 10, 20, 10, 20, 30, 90},
      {5, 5, 5, 5, 5, 5, 6, 6},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(doc()->AddViewObject(ViewObject(u"r", page, c.l, c.t, c.r, c.b).data()), 1);
    Record stored{};
    ASSERT_EQ(doc()->ReadViewObject(stored.data(), doc()->GetViewObjectCount() - 1), 1);
    EXPECT_EQ(shared::ReadI32LE(stored.data() + 16), c.wantL);
    EXPECT_EQ(shared::ReadI32LE(stored.data() + 20), c.wantT);
    EXPECT_EQ(shared::ReadI32LE(stored.data() + 24), c.wantR);
    EXPECT_EQ(shared::ReadI32LE(stored.data() + 28), c.wantB);
  }
  // A mark keeps its rectangle as given.
  ASSERT_EQ(doc()->AddViewObject(ViewObject(u"m", page, 7, 7, 7, 7, false).data()), 1);
  Record mark{};
  ASSERT_EQ(doc()->ReadViewObject(mark.data(), doc()->GetViewObjectCount() - 1), 1);
  // The rectangle flag is clear, so the right side stays 7 and does not grow to 8.
  EXPECT_EQ(shared::ReadI32LE(mark.data() + 24), 7);
}

TEST_F(DocumentViewObjectsTest, DeletingAPageWithShiftMovesLaterPagesDownAndRemovesItsObjects) {
  // Slots hold the background pages first: background page n is slot n and normal page n is slot
  // back + n.
  const int back = doc()->GetBackPageCount();
  for (auto [name, page] : {std::pair{u'a', 2}, {u'b', 3}, {u'c', 4}, {u'd', 3}, {u'e', 6}}) {
    const char16_t text[] = {name, 0};
    ASSERT_EQ(doc()->AddViewObject(ViewObject(text, back + page, 0, 0, 5, 5).data()), 1);
  }
  ASSERT_EQ(doc()->AddViewObject(ViewObject(u"z", 1, 0, 0, 5, 5).data()), 1);  // background page 1
  // Deletes page 3 of the normal group with shift. This removes b and d, moves c from 4 to 3 and e
  // from 6 to 5, and leaves a, which lies before it, and z, which belongs to the other group.
  ASSERT_EQ(doc()->ViewObjectsPageDeleted(0, 3, 1), 1);
  ASSERT_EQ(doc()->GetViewObjectCount(), 4u);
  const std::pair<char16_t, int> expected[] = {
      {u'a', back + 2}, {u'c', back + 3}, {u'e', back + 5}, {u'z', 1}};
  // The survivors keep their order in the table, so index and expectation can be compared
  // directly.
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(NameOf(i), expected[i].first);
    EXPECT_EQ(PageOf(i), expected[i].second);
  }
  // Without shift the later pages stay.
  ASSERT_EQ(doc()->ViewObjectsPageDeleted(0, 2, 0), 1);
  ASSERT_EQ(doc()->GetViewObjectCount(), 3u);
  // Object a on page 2 is gone and c is now first, still on page 3.
  EXPECT_EQ(PageOf(0), back + 3);
}

TEST_F(DocumentViewObjectsTest, InsertedAndMovedPagesCarryTheirObjects) {
  const int back = doc()->GetBackPageCount();
  ASSERT_EQ(doc()->AddViewObject(ViewObject(u"a", back + 1, 0, 0, 5, 5).data()), 1);
  ASSERT_EQ(doc()->AddViewObject(ViewObject(u"b", back + 2, 0, 0, 5, 5).data()), 1);
  ASSERT_EQ(doc()->AddViewObject(ViewObject(u"c", 1, 0, 0, 5, 5).data()), 1);
  // Makes an object current so that the insertion can be seen to reset the choice to -1.
  ASSERT_EQ(doc()->SetCurrentViewObject(1), 1);
  // Inserting at normal page 2 moves the object on that page to 3; page 1 and the background page
  // are not touched.
  ASSERT_EQ(doc()->ViewObjectsPageInserted(0, 2), 1);
  EXPECT_EQ(PageOf(0), back + 1);
  EXPECT_EQ(PageOf(1), back + 3);
  EXPECT_EQ(PageOf(2), 1);
  EXPECT_EQ(doc()->GetCurrentViewObject(), -1);

  // The map is indexed by the old slot and holds the new one: 0 leaves a page where it is and -1
  // removes its objects. Slot back + 3, where b lies, keeps its 0.
  std::vector<int16_t> map(static_cast<size_t>(doc()->GetPageSlotCount()), 0);
  map[1] = static_cast<int16_t>(back + 5);  // background page 1 to a normal page
  map[static_cast<size_t>(back + 1)] = -1;
  ASSERT_EQ(doc()->ViewObjectsPagesMoved(map), 1);
  ASSERT_EQ(doc()->GetViewObjectCount(), 2u);
  EXPECT_EQ(NameOf(0), u'b');
  EXPECT_EQ(PageOf(0), back + 3);
  Record moved{};
  ASSERT_EQ(doc()->ReadViewObject(moved.data(), 1), 1);
  EXPECT_EQ(shared::ReadI16LE(moved.data() + 34), back + 5);
  // An object carried from a background page to a normal page gets 255 in byte 42.
  EXPECT_EQ(moved[42], 255);
}

TEST_F(DocumentViewObjectsTest, NamesAreFoundWithinTheirFieldOnly) {
  const int page = doc()->GetFirstPageIndex();
  ASSERT_EQ(doc()->AddViewObject(ViewObject(u"first", page, 0, 0, 5, 5).data()), 1);
  // A name filling all 22 units of its field, without a terminator.
  Record full = ViewObject(u"", page, 0, 0, 5, 5);
  // 22 units of 2 bytes fill the record exactly from offset 52 to its end at 96, so a comparison
  // must stop at the field's end and not look for a terminator.
  std::u16string name(22, u'x');
  for (size_t i = 0; i < name.size(); ++i) shared::PutU16LE(full.data() + 52 + 2 * i, name[i]);
  ASSERT_EQ(doc()->AddViewObject(full.data()), 1);
  Record found{};
  int32_t index = -1;
  ASSERT_EQ(doc()->FindViewObjectByName(found.data(), &index, name.c_str()), 1);
  EXPECT_EQ(index, 1);
  // The 23-unit name agrees with the whole field but is longer, so it must not match. In the same
  // way the shorter "firs" does not match "first".
  EXPECT_EQ(doc()->FindViewObjectByName(found.data(), &index, (name + u"x").c_str()), 0);
  ASSERT_EQ(doc()->FindViewObjectByName(found.data(), &index, u"first"), 1);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(doc()->FindViewObjectByName(found.data(), &index, u"firs"), 0);
}

TEST_F(DocumentViewObjectsTest, AnUnmarkedAssistLineWithADefiningValueOfZeroIsRefusedUnchanged) {
  ASSERT_EQ(doc()->AddAssistLine(AssistLine(u'a', 100, 200, false).data(), 0), 1);
  // Each value is zero once while the other is valid, which shows that both are checked.
  for (auto [first, second] : {std::pair{0, 200}, {100, 0}}) {
    EXPECT_EQ(RaisedCode([&] {
                doc()->WriteAssistLine(AssistLine(u'b', first, second, false).data(), 0);
              }),
              0x2020BE9);
    std::array<uint8_t, 112> stored{};
    // The refusal has to come before the write: the name and the first value are still those of
    // the line added at the start.
    ASSERT_EQ(doc()->ReadAssistLine(stored.data(), 0), 1);
    EXPECT_EQ(stored[0], u'a');
    EXPECT_EQ(shared::ReadI32LE(stored.data() + 76), 100);
  }
  // A marked line does not rely on its values, so two zeros are accepted and the record is
  // replaced.
  EXPECT_EQ(doc()->WriteAssistLine(AssistLine(u'c', 0, 0, true).data(), 0), 1);
  // Overwriting does not append: index 1 is past the single record and returns 0.
  EXPECT_EQ(doc()->WriteAssistLine(AssistLine(u'c', 0, 0, true).data(), 1), 0);
  std::array<uint8_t, 112> stored{};
  ASSERT_EQ(doc()->ReadAssistLine(stored.data(), 0), 1);
  EXPECT_EQ(stored[0], u'c');
}

TEST_F(DocumentViewObjectsTest, DeletingAnAssistLineDropsItFromEveryPagesGroupMask) {
  for (char16_t name : {u'a', u'b', u'c', u'd'}) {
    ASSERT_EQ(doc()->AddAssistLine(AssistLine(name, 0, 0, true).data(), 0), 1);
  }
  PagePlaneSettings* page = doc()->GetPageObject(doc()->GetFirstPageIndex());
  ASSERT_EQ(page->SetAssistLineGroupMask(0b1101), 1);
  EXPECT_EQ(doc()->DeleteAssistLine(4), 0);
  ASSERT_EQ(doc()->DeleteAssistLine(1), 1);
  EXPECT_EQ(doc()->GetAssistLineCount(), 3u);
  // Bit 1 is taken out and the bits above it move down one place, so 1101 becomes 111 and still
  // names the same three lines. If the mask were left alone, its bits would point at the wrong
  // lines.
  EXPECT_EQ(page->assistLineMask, 0b111u);
  // This page showed all four lines from their adding, so its mask goes from 1111 to 111.
  EXPECT_EQ(doc()->GetPageObject(doc()->GetSpecialPageIndex())->assistLineMask, 0b111u);
  std::array<uint8_t, 112> stored{};
  ASSERT_EQ(doc()->ReadAssistLine(stored.data(), 1), 1);
  EXPECT_EQ(stored[0], u'c');
}

}  // namespace

namespace {

TEST_F(DocumentViewObjectsTest, ACurrentViewObjectPastTheTableIsRefused) {
  const int page = doc()->GetFirstPageIndex();
  ASSERT_EQ(doc()->AddViewObject(ViewObject(u"a", page, 0, 0, 5, 5).data()), 1);
  ASSERT_EQ(doc()->AddViewObject(ViewObject(u"b", page, 0, 0, 5, 5).data()), 1);
  // Two objects allow the indexes 0 and 1, and -1 means none. 2 is the first index past the table,
  // and -2 must not pass as another way of saying none.
  for (int16_t refused : {int16_t{2}, int16_t{300}, int16_t{-2}}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(doc()->SetCurrentViewObject(refused), 0);
    EXPECT_EQ(doc()->GetCurrentViewObject(), -1);
  }
  EXPECT_EQ(doc()->SetCurrentViewObject(1), 1);
  EXPECT_EQ(doc()->GetCurrentViewObject(), 1);
  EXPECT_EQ(doc()->SetCurrentViewObject(-1), 1);
  EXPECT_EQ(doc()->GetCurrentViewObject(), -1);
}

TEST_F(DocumentViewObjectsTest, RearrangedPagesCarryTheirObjectsAlongTheMoveMap) {
  const int b = doc()->GetBackPageCount();
  const int last = doc()->GetLastPageIndex();
  // The last case needs slot 2 to be a background page that closes up behind slot 1.
  ASSERT_GE(b, 3);
  struct Case {
    const char* name;
    int destination, first, last;
    // slot before -> slot after (-1 removed)
    std::vector<std::pair<int, int>> moves;
  };
  // The range is taken out and put back before the destination slot. Forward, b + 1 and b + 2 go
  // before b + 5, so b + 3 drops to b + 1 and the moved pages end at b + 3 and b + 4. Backward
  // gives its range with the ends swapped. From the background, the moved page pushes the normal
  // pages up by one, and the last one falls off with its objects.
  const Case cases[] = {
      {"forward",
       b + 5,
       b + 1,
       b + 2,
       {{b + 1, b + 3}, {b + 2, b + 4}, {b + 3, b + 1}, {b + 5, b + 5}}},
      {"backward",
       b + 1,
       b + 4,
       b + 3,
       {{b + 1, b + 3}, {b + 3, b + 1}, {b + 4, b + 2}, {b + 5, b + 5}}},
      {"background to pages",
       b + 2,
       1,
       1,
       {{1, b + 2}, {2, 1}, {b + 1, b + 1}, {b + 2, b + 3}, {last, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (doc()->GetViewObjectCount() > 0) ASSERT_EQ(doc()->DeleteViewObject(0), 1);
    // One object is placed on each slot to be followed, in the order of the moves, so the table
    // order can be compared with the list.
    for (const auto& move : c.moves) {
      ASSERT_EQ(doc()->AddViewObject(ViewObject(u"v", move.first, 0, 0, 5, 5).data()), 1);
    }
    ASSERT_EQ(doc()->ViewObjectsPagesRearranged(c.destination, c.first, c.last), 1);
    std::vector<int> pages;
    for (uint32_t i = 0; i < doc()->GetViewObjectCount(); ++i) pages.push_back(PageOf(i));
    std::vector<int> expected;
    for (const auto& move : c.moves) {
      // Objects of a removed page leave the table, so they have no entry in the expected list.
      if (move.second != -1) expected.push_back(move.second);
    }
    EXPECT_EQ(pages, expected);
  }
  // A destination inside the range, a range across both groups and slots
  // past the pages are refused.
  for (auto [destination, first, second] : {std::tuple{b + 2, b + 1, b + 3},
                                            {b + 4, b, b + 1},
                                            {b + 1, last + 1, last + 1},
                                            {0, 1, 1}}) {
    // The last row has a valid range but names slot 0 as its destination, which is refused too.
    EXPECT_EQ(doc()->ViewObjectsPagesRearranged(destination, first, second), 0);
  }
}

}  // namespace
