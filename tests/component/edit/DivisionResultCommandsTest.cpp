// Marks and copies at the division points of the selected figure: the
// figure stays, the added figures end selected, and one undo step (the
// group head of category 6) deletes them and selects the figure again,
// while redo adds them again with the kept parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "EditCommandFixture.h"
#include "OleItemFixture.h"
#include "edit/DivideFigureCommand.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"
#include "shell/DravItemContainer.h"
#include "shell/OleItems.h"
#include "view/EditPane.h"

namespace divisionresults {

using edittest::Bytes;

// The page's top-left corner lies near (-16384, -16384), so figures laid out from here to the
// right and down start a little inside it.
constexpr int32_t kX = -15000;
constexpr int32_t kY = -15000;
using XY = std::pair<int32_t, int32_t>;
// A pair compares member by member and can be printed by the test framework, so whole lists of
// points can go into one EXPECT_EQ.
XY Of(FDMPOINT p) { return {p.x, p.y}; }

// Undo and redo are called by number through the document's EC method, as a macro would, and not
// on the undo manager directly.
constexpr int32_t kUndo = 2031;
constexpr int32_t kRedo = 2032;

class DivisionResultCommandsTest : public edittest::EditCommandTest {
 protected:
  // Selects figure 0 alone and answers the error the command raised, 0 for none. The figure to
  // divide must therefore be the first one on the page.
  uint32_t Run(CDivideFigureCommand& command) {
    SelectCurrent({0});
    return seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); });
  }
  // The points of the page's point figures from n on.
  std::vector<XY> PointsFrom(int n) const {
    // The kind of each record is not checked, so n must lie past the lines and outlines; otherwise
    // bytes of another record layout would be read as a point.
    std::vector<XY> out;
    for (int i = n; i < Count(); ++i) {
      out.push_back(Of(figures::ReadRecordPoint(RecordAt(i).data() + figures::kPointXAt)));
    }
    return out;
  }
  // An empty undo list answers -1, so a missing group fails the comparison instead of following a
  // null pointer.
  int HeadCategory() const {
    CUndoRecord* head = Manager()->GetActiveList()->GetUndoHead();
    return head ? head->GetCategory() : -1;
  }
};

TEST_F(DivisionResultCommandsTest, MarksGoToTheInnerPointsOrWithTheSideFlagToEveryPoint) {
  struct Case {
    int32_t side;
    std::vector<XY> points;
  };
  // The line is 400 long, so 4 parts put the points 100 apart. Side 0 leaves out both ends and
  // gives 3 marks; side 1 keeps them and gives 5.
  const std::vector<Case> cases{
      {0, {{kX + 100, kY}, {kX + 200, kY}, {kX + 300, kY}}},
      {1, {{kX, kY}, {kX + 100, kY}, {kX + 200, kY}, {kX + 300, kY}, {kX + 400, kY}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    // Makes the line figure 0 again, which Run selects, and lets the marks start at 1 in every
    // row.
    ClearPage();
    Append(figtest::Line(kX, kY, kX + 400, kY));
    CDivisionMarksCommand command(doc, 4, c.side, 3, 2, 0x00FF8040u);
    ASSERT_EQ(Run(command), 0u);
    ASSERT_EQ(Count(), 1 + static_cast<int>(c.points.size()));
    EXPECT_EQ(RecordAt(0), figtest::Line(kX, kY, kX + 400, kY)) << "the line stays";
    EXPECT_EQ(PointsFrom(1), c.points);
    std::vector<int> marks;
    for (int i = 1; i < Count(); ++i) marks.push_back(i);
    EXPECT_EQ(Current(), marks) << "only the marks are selected";
  }
}

TEST_F(DivisionResultCommandsTest, AMarkIsAPointFigureOfTheKindSizeAndColourOnTheInputPlane) {
  // Plane n has bit n - 1 in the mask, while the record holds the plane's number: 1 << 4 must come
  // back as 5.
  constexpr uint16_t kPlaneFiveMask = 1u << 4;
  activePane->SetInputPlaneMask(kPlaneFiveMask);
  Append(figtest::Line(kX, kY, kX + 400, kY));
  CDivisionMarksCommand command(doc, 2, 0, 3, 2, 0x00FF8040u);
  ASSERT_EQ(Run(command), 0u);
  ASSERT_EQ(Count(), 2);
  const Bytes mark = RecordAt(1);
  // The reads below use fixed offsets into the record, so a wrong length has to stop the test
  // here.
  ASSERT_EQ(mark.size(), 24u);
  EXPECT_EQ(mark[figures::kPlaneAt], 5);
  EXPECT_EQ(figures::RecordKindOf(mark.data()), shared::FigureKind::Point);
  EXPECT_EQ(shared::ReadU16LE(mark.data() + figures::kKindWordAt) & 0x0300, 0);
  EXPECT_EQ(shared::ReadU16LE(mark.data() + figures::kStyleAt) & 0x7F, 2)
      << "kind 3 is stored as 2";
  EXPECT_EQ(shared::ReadI16LE(mark.data() + 8), 1) << "size 2 is stored as 1";
  EXPECT_EQ(shared::ReadU32LE(mark.data() + 10), 0x00FF8040u);
  EXPECT_EQ(PointsFrom(1), (std::vector<XY>{{kX + 200, kY}}));
}

TEST_F(DivisionResultCommandsTest, UndoDeletesTheMarksAndRedoPutsThemAgainThroughTheRouter) {
  Append(figtest::Line(kX, kY, kX + 400, kY));
  // A second line that is not selected. It takes number 1, so the five marks get 2 to 6, and undo
  // has to leave it alone.
  Append(figtest::Line(kX, kY + 500, kX + 100, kY + 500));
  const std::vector<Bytes> before = PageRecords(page);
  CDivisionMarksCommand command(doc, 4, 1, 1, 1, 0);
  ASSERT_EQ(Run(command), 0u);
  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), 7u);
  // Five added figures still make one history entry, so a single undo removes them all.
  EXPECT_EQ(Manager()->GetHistoryCount(), 1);
  EXPECT_EQ(HeadCategory(), 6);
  ASSERT_EQ(EC(kUndo), 0);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(Current(), std::vector<int>{0});
  ASSERT_EQ(EC(kRedo), 0);
  EXPECT_EQ(PageRecords(page), after);
  EXPECT_EQ(Current(), (std::vector<int>{2, 3, 4, 5, 6}));
  // Undoing once more shows that redo left a step that can itself be undone.
  ASSERT_EQ(EC(kUndo), 0);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(DivisionResultCommandsTest, MarksOnAClosedFigureFromAStartPointSkipTheClosingPoint) {
  // A closed square of side 400 (the first point kept again as the last),
  // opened at (kX + 200, kY) and divided into 4: the path's last point is
  // its first.
  Append(figtest::Polyline(
      {{kX, kY}, {kX + 400, kY}, {kX + 400, kY + 400}, {kX, kY + 400}, {kX, kY}}, 0x0400));
  const FDMPOINT start{kX + 200, kY};
  // The outline is 1600 long, so the marks are 400 apart. From (kX + 200, kY), 200 lead to the
  // corner and 200 down to (kX + 400, kY + 200). The fourth step returns to the start, which is
  // marked just once. Unlike the ends of an open line, the start gets its mark with side 0.
  CDivisionMarksCommand command(doc, 4, 0, 1, 1, 0, 1, &start);
  ASSERT_EQ(Run(command), 0u);
  EXPECT_EQ(PointsFrom(1),
            (std::vector<XY>{
                {kX + 200, kY}, {kX + 400, kY + 200}, {kX + 200, kY + 400}, {kX, kY + 200}}));
}

// A source figure, a 20 x 10 rectangle outline centred on (0, 0) away from
// the divided line.
Bytes Source() { return figtest::Polyline({{-10, -5}, {10, -5}, {10, 5}, {-10, 5}}, 0x0400); }
// The centre of the extent of record n's points.
FDMPOINT CentreOf(const Bytes& r) {
  // Points 0 and 2 are taken as opposite corners, which holds only for a rectangle with its points
  // in the order Source gives them.
  const std::vector<FDMPOINT> p = figtest::PointsOf(r.data());
  return {(p[0].x + p[2].x) / 2, (p[0].y + p[2].y) / 2};
}

TEST_F(DivisionResultCommandsTest, CopiesLandCentredOnTheChosenPointsExactlyCountTimes) {
  struct Case {
    int copies;
    int32_t ends;
    std::vector<XY> centres;
  };
  // On a line of 600, one copy lies at 600 / 2 = 300. Two without the ends divide it into three
  // parts, at 200 and 400. Three with the ends divide it into two, at 0, 300 and 600.
  const std::vector<Case> cases{
      {1, 0, {{kX + 300, kY}}},
      // One copy goes to the middle even with the ends flag.
      {1, 1, {{kX + 300, kY}}},
      {2, 0, {{kX + 200, kY}, {kX + 400, kY}}},
      {3, 1, {{kX, kY}, {kX + 300, kY}, {kX + 600, kY}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.copies << " copies, ends " << c.ends);
    ClearPage();
    Append(figtest::Line(kX, kY, kX + 600, kY));
    Append(Source());
    CDivisionCopiesCommand command(doc, c.copies, 1, c.ends, 0, nullptr, 0, nullptr, 1);
    ASSERT_EQ(Run(command), 0u);
    ASSERT_EQ(Count(), 2 + c.copies);
    EXPECT_EQ(RecordAt(1), Source()) << "the source stays";
    std::vector<int> copies;
    // The copies follow the line and the source, so copy i is figure 2 + i, and they must come in
    // the order of the points along the line.
    for (int i = 0; i < c.copies; ++i) {
      EXPECT_EQ(Of(CentreOf(RecordAt(2 + i))), c.centres[static_cast<size_t>(i)]) << i;
      copies.push_back(2 + i);
    }
    EXPECT_EQ(Current(), copies);
  }
}

TEST_F(DivisionResultCommandsTest, AReferencePointTakesThePlaceOfTheCentre) {
  Append(figtest::Line(kX, kY, kX + 600, kY));
  Append(Source());
  // This is the source's first point. Placed by its centre, the copy would have that point at (kX
  // + 290, kY - 5); with the corner as reference it falls on the division point itself.
  const FDMPOINT corner{-10, -5};
  CDivisionCopiesCommand command(doc, 1, 1, 0, 1, &corner, 0, nullptr, 1);
  ASSERT_EQ(Run(command), 0u);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(Of(figtest::PointsOf(RecordAt(2).data())[0]), (XY{kX + 300, kY}));
}

TEST_F(DivisionResultCommandsTest, UndoDeletesTheCopiesAndRedoPlacesThemAgain) {
  Append(figtest::Line(kX, kY, kX + 600, kY));
  Append(Source());
  const std::vector<Bytes> before = PageRecords(page);
  CDivisionCopiesCommand command(doc, 2, 1, 0, 0, nullptr, 0, nullptr, 1);
  ASSERT_EQ(Run(command), 0u);
  const std::vector<Bytes> after = PageRecords(page);
  EXPECT_EQ(HeadCategory(), 6);
  ASSERT_EQ(EC(kUndo), 0);
  EXPECT_EQ(PageRecords(page), before);
  // The divided line is selected again, not the source that was copied.
  EXPECT_EQ(Current(), std::vector<int>{0});
  ASSERT_EQ(EC(kRedo), 0);
  EXPECT_EQ(PageRecords(page), after);
  EXPECT_EQ(Current(), (std::vector<int>{2, 3}));
}

// Copies of a paste frame get items of their own, which know where their
// copies lie; redo makes the copies again with new items of their own.
TEST_F(DivisionResultCommandsTest, CopiedPasteFramesGetItemsOfTheirOwnAlsoOnRedo) {
  // The item has to exist before the frame, whose record carries the item's number. Its location
  // is set after the frame has become figure 1 of the page.
  COleUtlItem* item = doc->GetItemContainer()->NewStaticItem();
  SetOleItemExtent(item, 2000, 1000);
  OleItemSetUpdateFlags(item, ItemPresent);
  Append(figtest::Line(kX, kY, kX + 600, kY));
  const paste_frame::Record frame =
      ole_item_test::FrameRecord(item->GetItemNumber(), {-10, -5, 10, 5});
  Append(Bytes(frame.begin(), frame.end()));
  SetOleItemFrameLocation(item, page, 1);
  // A failed ASSERT in here leaves only the lambda, not the test.
  auto expectOwnItems = [&] {
    EXPECT_EQ(FindFrameRecordItem(doc, RecordAt(1).data()), item) << "the source keeps its item";
    // The list starts with the source's item and grows with each copy's, so a copy sharing an item
    // with the source or with the other copy is found.
    std::vector<COleUtlItem*> seen{item};
    for (int n : {2, 3}) {
      COleUtlItem* own = FindFrameRecordItem(doc, RecordAt(n).data());
      ASSERT_NE(own, nullptr) << n;
      EXPECT_EQ(std::find(seen.begin(), seen.end(), own), seen.end()) << n;
      seen.push_back(own);
      // Starting at -1, which is neither the page nor a figure number, shows a location that was
      // never set.
      int32_t at = -1;
      int32_t index = -1;
      GetOleItemFrameLocation(own, &at, &index);
      EXPECT_EQ(at, page) << n;
      EXPECT_EQ(index, n) << n;
    }
  };
  CDivisionCopiesCommand command(doc, 2, 1, 0, 0, nullptr, 0, nullptr, 1);
  ASSERT_EQ(Run(command), 0u);
  ASSERT_EQ(Count(), 4);
  expectOwnItems();
  ASSERT_EQ(EC(kUndo), 0);
  ASSERT_EQ(Count(), 2);
  ASSERT_EQ(EC(kRedo), 0);
  ASSERT_EQ(Count(), 4);
  // This checks the redone copies against the source and each other, not against the items of the
  // first run.
  expectOwnItems();
}

TEST_F(DivisionResultCommandsTest, MarksThatWouldPassThePageLimitAreRefused) {
  const Bytes line = figtest::Line(kX, kY, kX + 400, kY);
  for (int n = 0; n < 29998; ++n) Append(line);
  // The page's count and the division points less one may reach 30000:
  // 29998 + 4 - 1 passes it, 29998 + 3 - 1 does not.
  CDivisionMarksCommand three(doc, 3, 0, 1, 1, 0);
  EXPECT_EQ(Run(three), 0x2020CAAu);
  EXPECT_EQ(Count(), 29998);
  // The refused run added nothing, so the same page serves again. Two parts add one mark, the
  // middle point, which gives 29999.
  CDivisionMarksCommand two(doc, 2, 0, 1, 1, 0);
  EXPECT_EQ(Run(two), 0u);
  EXPECT_EQ(Count(), 29999);
}

}  // namespace divisionresults
