// Cutting the selected figures along a rectangle, as the cut mode runs the
// command: the inside pieces are appended and selected, the outside pieces
// take the figures' places, a figure the rectangle misses stays, in one
// step that undo takes back and redo runs again.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "EditCommandFixture.h"
#include "bwfdm/FdmGeometry.h"
#include "edit/CutByRectangleCommand.h"
#include "edit/CutUndo.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "interaction/SelectionRecords.h"

namespace cutbyrectangle {

using edittest::Bytes;

// A corner of the page, which lies around (-16385, -16385).
constexpr int32_t kX = -15000;
constexpr int32_t kY = -15000;

class CutByRectangleCommandTest : public edittest::EditCommandTest {
 protected:
  // Cuts the figures along the rectangle from (kX + 200, kY - 50) to
  // (kX + 600, kY + 150), as the mode runs it: the run-time error, 0 when
  // none.
  uint32_t Cut(std::initializer_list<int> figures, int keep, int discard) {
    SelectCurrent(figures);
    CCutByRectangleCommand command(doc, keep, discard);
    command.SetRectangle(kX + 600, kY + 150, kX + 200, kY - 50);
    return seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); });
  }
};

// The inside pieces end as the selection the user sees. A figure the
// rectangle misses stays unchanged in its place: the cut selects it again
// with the pieces that replaced the others, so that the step's closing
// selection (the group head's second state) names it and undo puts its
// copy back; the final selection holds only the inside pieces.
TEST_F(CutByRectangleCommandTest, InsidePiecesAreSelectedAndAFigureOutsideStaysUnchanged) {
  // Two lines run through the rectangle; the third lies wholly outside.
  const Bytes a = figtest::Line(kX, kY, kX + 1000, kY);
  const Bytes b = figtest::Line(kX, kY + 100, kX + 400, kY + 100);
  const Bytes c = figtest::Line(kX, kY + 500, kX + 1000, kY + 500);
  const Bytes aLeft = figtest::Line(kX, kY, kX + 200, kY);
  const Bytes aIn = figtest::Line(kX + 200, kY, kX + 600, kY);
  const Bytes aRight = figtest::Line(kX + 600, kY, kX + 1000, kY);
  const Bytes bLeft = figtest::Line(kX, kY + 100, kX + 200, kY + 100);
  const Bytes bIn = figtest::Line(kX + 200, kY + 100, kX + 400, kY + 100);
  struct Case {
    const char* name;
    int keep;
    int discard;
    std::vector<Bytes> after;
    std::vector<int> selected;
    // The figures the step closed on: with keep nothing is replaced, so
    // the figure outside is not selected again.
    std::vector<int> closing;
  };
  const Case cases[] = {
      {"taken out", 0, 0, {aLeft, aRight, bLeft, c, aIn, bIn}, {4, 5}, {0, 1, 2, 3, 4, 5}},
      {"thrown away", 0, 1, {aLeft, aRight, bLeft, c}, {}, {0, 1, 2, 3}},
      {"kept beside the figures", 1, 0, {a, b, c, aIn, bIn}, {3, 4}, {3, 4}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ClearPage();
    for (const Bytes& line : {a, b, c}) Append(line);
    const std::vector<Bytes> before = PageRecords(page);
    ASSERT_EQ(Cut({0, 1, 2}, k.keep, k.discard), 0u);
    EXPECT_EQ(PageRecords(page), k.after);
    EXPECT_EQ(Current(), k.selected);
    EXPECT_EQ(Manager()->GetHistoryCount(), 1);
    auto* head = dynamic_cast<CCutByRectangleUndo*>(Manager()->GetActiveList()->GetUndoHead());
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetCategory(), 35);
    std::vector<int> closing;
    for (int i = 0; i < head->GetStateCount(CSelectionUndo::kAfter); ++i) {
      closing.push_back(head->GetFigureNumber(CSelectionUndo::kAfter, i));
    }
    EXPECT_EQ(closing, k.closing);
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
    EXPECT_EQ(Current(), (std::vector<int>{0, 1, 2}));
    Manager()->Redo();
    EXPECT_EQ(PageRecords(page), k.after);
  }
}

TEST_F(CutByRectangleCommandTest, OnlyFiguresThatCannotBeCutRaise0x2020BC2) {
  Append(figtest::TextFrame(kX + 100, kY - 20, kX + 300, kY + 20));
  Append(seltest::ImageFrame(kX + 250, kY - 20, kX + 450, kY + 20));
  const std::vector<Bytes> before = PageRecords(page);
  EXPECT_EQ(Cut({0, 1}, 0, 0), 0x2020BC2u);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(Manager()->GetHistoryCount(), 0);
  // Beside a line they are left out and stay as they are.
  const Bytes line = figtest::Line(kX, kY, kX + 400, kY);
  Append(line);
  ASSERT_EQ(Cut({0, 1, 2}, 0, 0), 0u);
  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], before[1]);
  EXPECT_EQ(after[2], figtest::Line(kX, kY, kX + 200, kY));
  EXPECT_EQ(after[3], figtest::Line(kX + 200, kY, kX + 400, kY));
  EXPECT_EQ(Current(), std::vector<int>{3});
}

// A page holds at most 30000 figures. A line through the rectangle gives
// one inside and two outside pieces: two figures more, one when the line
// is kept beside its inside piece; a cut that would pass the limit raises
// 0x2020CAA and changes nothing.
TEST_F(CutByRectangleCommandTest, ACutThatWouldPassThePageLimitIsRefused) {
  Append(figtest::Line(kX, kY, kX + 1000, kY));
  const Bytes filler = figtest::Point(kX + 5000, kY + 5000);
  while (Count() < 29998) Append(filler);
  struct Case {
    int count;
    int keep;
    uint32_t code;
  };
  // In ascending counts: each row adds fillers up to its count.
  const Case cases[] = {
      {29998, 0, 0}, {29999, 0, 0x2020CAAu}, {29999, 1, 0}, {30000, 1, 0x2020CAAu}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " figures, keep " << c.keep);
    while (Count() < c.count) Append(filler);
    Manager()->ClearAll();
    const Bytes line = RecordAt(0);
    EXPECT_EQ(Cut({0}, c.keep, 0), c.code);
    if (c.code != 0) {
      EXPECT_EQ(Count(), c.count);
      EXPECT_EQ(RecordAt(0), line);
      EXPECT_EQ(Manager()->GetHistoryCount(), 0);
    } else {
      EXPECT_EQ(Count(), 30000);
      Manager()->Undo(0);
      EXPECT_EQ(Count(), c.count);
      EXPECT_EQ(RecordAt(0), line);
    }
  }
}

TEST_F(CutByRectangleCommandTest, APolylineThroughTheRectangleLeavesItsPiecesOnBothSides) {
  // In at the left edge, out at the bottom: one piece inside, two outside.
  Append(figtest::Polyline({{kX, kY}, {kX + 400, kY}, {kX + 400, kY + 300}}));
  ASSERT_EQ(Cut({0}, 0, 0), 0u);
  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(figures::RecordKindOf(after[2].data()), shared::FigureKind::Polyline);
  std::vector<std::pair<int32_t, int32_t>> inside;
  for (const FDMPOINT& p : figtest::PointsOf(after[2].data())) inside.emplace_back(p.x, p.y);
  EXPECT_EQ(inside, (std::vector<std::pair<int32_t, int32_t>>{
                        {kX + 200, kY}, {kX + 400, kY}, {kX + 400, kY + 150}}));
  EXPECT_EQ(Current(), std::vector<int>{2});
}

// A special figure loses its parameters first and is cut as the line it is
// made of: plain pieces on both sides of the rectangle.
TEST_F(CutByRectangleCommandTest, ASpecialFigureIsCutAsTheLineItIsMadeOf) {
  Append(SpecialFigure({figtest::Line(kX, kY, kX + 1000, kY)}));
  ASSERT_EQ(Cut({0}, 0, 0), 0u);
  EXPECT_EQ(PageRecords(page), (std::vector<Bytes>{figtest::Line(kX, kY, kX + 200, kY),
                                                   figtest::Line(kX + 600, kY, kX + 1000, kY),
                                                   figtest::Line(kX + 200, kY, kX + 600, kY)}));
  EXPECT_EQ(Current(), std::vector<int>{2});
}

// A named composite of a crossing line and a line outside the rectangle:
// the inside part (the line's middle) is appended as a composite of its
// own, the outside part takes the composite's place; both keep the name.
TEST_F(CutByRectangleCommandTest, ACompositeIsCutIntoTwoCompositesThatKeepItsBlocks) {
  CCompositeFigure group;
  group.SetDocument(doc);
  const Bytes composite = seltest::Composite(
      doc->GetStore(), 0,
      {figtest::Line(kX, kY, kX + 1000, kY), figtest::Line(kX, kY + 500, kX + 1000, kY + 500)});
  ASSERT_TRUE(group.SetRecord(composite.data()));
  const char name[16] = "fence";
  ASSERT_NE(FdmSetFigureData(doc->GetStore(), group.GetRecord(), figures::kGroupNameKey, name,
                             sizeof name),
            0);
  const uint8_t* r = group.GetRecord();
  Append(Bytes(r, r + shared::ReadU16LE(r + figures::kLengthAt)));
  const std::vector<Bytes> before = PageRecords(page);
  ASSERT_EQ(Cut({0}, 0, 0), 0u);
  ASSERT_EQ(Count(), 2);
  const struct {
    int figure;
    std::vector<std::pair<int32_t, int32_t>> lines;
  } parts[] = {{0, {{kX, kX + 200}, {kX + 600, kX + 1000}, {kX, kX + 1000}}},
               {1, {{kX + 200, kX + 600}}}};
  for (const auto& part : parts) {
    SCOPED_TRACE(part.figure);
    const Bytes record = RecordAt(part.figure);
    ASSERT_EQ(figures::RecordKindOf(record.data()), shared::FigureKind::Composite);
    ASSERT_EQ(ContainerChildCount(record.data()), static_cast<int>(part.lines.size()));
    for (size_t i = 0; i < part.lines.size(); ++i) {
      std::vector<uint8_t> child;
      ASSERT_TRUE(CopyContainerChild(doc->GetStore(), record.data(), static_cast<int>(i), &child));
      EXPECT_EQ(figtest::I32(child, figures::kLineFirstAt), part.lines[i].first) << i;
      EXPECT_EQ(figtest::I32(child, figures::kLineSecondAt), part.lines[i].second) << i;
    }
    char kept[16] = {};
    EXPECT_EQ(
        FdmGetFigureData(doc->GetStore(), record.data(), figures::kGroupNameKey, kept, sizeof kept),
        16);
    EXPECT_STREQ(kept, "fence");
  }
  EXPECT_EQ(Current(), std::vector<int>{1});
  const std::vector<Bytes> after = PageRecords(page);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), after);
}

// Measure lines inside a composite are never cut: one wholly inside the
// rectangle goes with the inside part, one reaching out of it stays whole
// with the outside part.
TEST_F(CutByRectangleCommandTest, AMeasureLineChildGoesWholeToOneSide) {
  auto measure = [&](int32_t x1, int32_t x2, int32_t y) {
    return seltest::Composite(doc->GetStore(), figures::kMeasureLine,
                              {figtest::Line(x1, y, x2, y)});
  };
  Append(seltest::Composite(doc->GetStore(), 0,
                            {figtest::Line(kX, kY, kX + 1000, kY),
                             measure(kX + 300, kX + 900, kY + 100),
                             measure(kX + 300, kX + 500, kY + 50)}));
  ASSERT_EQ(Cut({0}, 0, 0), 0u);
  ASSERT_EQ(Count(), 2);
  // Each child as (measure line or not, the x of its line's ends), sorted.
  using Part = std::tuple<bool, int32_t, int32_t>;
  auto partsOf = [&](const Bytes& record) {
    std::vector<Part> parts;
    for (int i = 0; i < ContainerChildCount(record.data()); ++i) {
      std::vector<uint8_t> child;
      EXPECT_TRUE(CopyContainerChild(doc->GetStore(), record.data(), i, &child));
      const bool isMeasure = figures::RecordKindOf(child.data()) == shared::FigureKind::Composite;
      if (isMeasure) {
        EXPECT_EQ(child[figures::kCompositeSubtypeAt], figures::kMeasureLine);
        std::vector<uint8_t> line;
        EXPECT_TRUE(CopyContainerChild(doc->GetStore(), child.data(), 0, &line));
        child = line;
      }
      parts.emplace_back(isMeasure, figtest::I32(child, figures::kLineFirstAt),
                         figtest::I32(child, figures::kLineSecondAt));
    }
    std::sort(parts.begin(), parts.end());
    return parts;
  };
  EXPECT_EQ(partsOf(RecordAt(0)), (std::vector<Part>{{false, kX, kX + 200},
                                                     {false, kX + 600, kX + 1000},
                                                     {true, kX + 300, kX + 900}}));
  EXPECT_EQ(partsOf(RecordAt(1)),
            (std::vector<Part>{{false, kX + 200, kX + 600}, {true, kX + 300, kX + 500}}));
  EXPECT_EQ(Current(), std::vector<int>{1});
}

}  // namespace cutbyrectangle
