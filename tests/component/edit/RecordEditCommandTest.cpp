// The record edit base with a command of its own: each selected polyline
// gets one more point (a copy of its last), and a polyline starting at
// kStopX refuses with 5.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "figures/CompositeRecord.h"
#include "figures/FillRecord.h"
#include "edit/RecordEditCommand.h"
#include "UndoFixture.h"

namespace {

using undotest::Bytes;

constexpr int32_t kStopX = -777;

class RepeatLastPointCommand final : public CRecordEditCommand {
 public:
  explicit RepeatLastPointCommand(CDravDoc* document) : CRecordEditCommand(document) {}

  int EditRecord(uint8_t* record, const PointRangeList&) override {
    if (figures::RecordKindOf(record) != shared::FigureKind::Polyline) return kEdited;
    const uint16_t count = shared::ReadU16LE(record + figures::kCountAt);
    uint8_t* points = record + figures::kListPointsAt;
    if (shared::ReadI32LE(points) == kStopX) return kStop;
    const uint16_t length = shared::ReadU16LE(record + figures::kLengthAt);
    uint8_t* end = points + 8 * count;
    std::memmove(end + 8, end, static_cast<size_t>(record + length - end));
    std::memcpy(end, end - 8, 8);
    shared::PutU16LE(record + figures::kCountAt, static_cast<uint16_t>(count + 1));
    shared::PutU16LE(record + figures::kLengthAt, static_cast<uint16_t>(length + 8));
    return kEdited;
  }
  int AcceptFigure(CFigureObject*) override { return 1; }
  void RejectEdit() override {}
};

Bytes Path(int32_t x, int n = 2) {
  std::vector<FDMPOINT> points;
  for (int i = 0; i < n; ++i) points.push_back({x + i, 100});
  return seltest::Polyline(points);
}

class RecordEditCommandTest : public undotest::UndoViewTest {
 protected:
  int Run() {
    RepeatLastPointCommand command(doc);
    return selection->ExecuteCommand(command, nullptr);
  }
  // Selects the figure with the children as its selected children.
  void SelectChildren(int figure, std::initializer_list<int16_t> children) {
    SelectCurrent({figure});
    CSelectionItem* item =
        selection->GetSelection(CSelectionManager::kCurrentSlot)->FindItem(figure);
    ASSERT_NE(item, nullptr);
    for (int16_t child : children) ASSERT_NE(item->AddChild(child, 0), nullptr);
  }
  Bytes Group(const std::vector<Bytes>& children) {
    return seltest::Composite(doc->GetStore(), figures::kPlainGroup, children);
  }
  static uint16_t LengthOf(const Bytes& r) { return shared::ReadU16LE(r.data() + 4); }
};

TEST_F(RecordEditCommandTest, ALengthenedFigureKeepsItsNumber) {
  Append(figtest::Line(0, 0, 10, 10));
  Append(Path(0, 3));
  Append(figtest::Line(0, 50, 10, 60));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({1});
  ASSERT_EQ(Run(), 1);
  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[2], before[2]);
  EXPECT_EQ(figtest::PointsOf(after[1].data()).size(), 4u);
  EXPECT_EQ(LengthOf(after[1]), LengthOf(before[1]) + 8);
}

TEST_F(RecordEditCommandTest, OnlyTheSelectedChildrenOfACompositeChange) {
  Append(Group({Path(0), Path(500), Path(900)}));
  const Bytes before = PageRecords(page)[0];
  SelectChildren(0, {});
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(PageRecords(page)[0], before);

  SelectChildren(0, {1});
  ASSERT_EQ(Run(), 1);
  const Bytes after = PageRecords(page)[0];
  EXPECT_EQ(LengthOf(after), LengthOf(before) + 8);
  const std::vector<size_t> counts{2, 3, 2};
  for (size_t i = 0; i < counts.size(); ++i) {
    const uint8_t* child = CompositeChildAt(after.data(), static_cast<int>(i));
    EXPECT_EQ(figtest::PointsOf(child).size(), counts[i]) << i;
  }
  // The last child moved by the growth and is whole.
  EXPECT_EQ(figtest::PointsOf(CompositeChildAt(after.data(), 2))[0].x, 900);
}

TEST_F(RecordEditCommandTest, AStopFromAChildRollsBackWhatWasChanged) {
  Append(Group({Path(0), Path(kStopX)}));
  Append(Path(300));
  const std::vector<Bytes> before = PageRecords(page);
  SelectChildren(0, {0, 1});
  CSelectionItem* item =
      selection->GetSelection(CSelectionManager::kCurrentSlot)->AddFigure(1, kItemAtTail, 1);
  ASSERT_NE(item, nullptr);
  // Figure 1 is changed first (the walk goes down from the highest number).
  EXPECT_EQ(seltest::RaisedCode([&] { Run(); }), static_cast<uint32_t>(edit_error::kCommandFailed));
  EXPECT_EQ(PageRecords(page), before);
}

// A composite that would grow past 28000 bytes stops the command with
// 0x2020B3D: none of its children stays changed.
TEST_F(RecordEditCommandTest, GrowingACompositePastItsLimitChangesNothing) {
  // With a line among them the composite's length can come within 8 bytes
  // of the limit: polyline children add 8 bytes a point.
  std::vector<Bytes> children(4, Path(0, 790));
  children.push_back(figtest::Line(0, 0, 10, 10));
  const uint16_t base = LengthOf(Group(children));
  // One more child fills the composite to within 8 bytes of the limit.
  const int room = 27999 - base - 2 - figures::kListPointsAt;
  children.push_back(Path(0, room / 8));
  const Bytes full = Group(children);
  ASSERT_GT(LengthOf(full) + 8, 28000);
  ASSERT_LE(LengthOf(full), 27999);
  Append(full);
  const std::vector<Bytes> before = PageRecords(page);
  SelectChildren(0, {0, 5});
  EXPECT_EQ(seltest::RaisedCode([&] { Run(); }), 0x2020B3Du);
  EXPECT_EQ(PageRecords(page), before);
}

// A fill's outline that grows moves the pattern blocks behind it, each
// block's table entry with it.
TEST_F(RecordEditCommandTest, AGrowingFillOutlineMovesEveryPatternBlock) {
  Bytes fill = figtest::FillOf(Path(0, 3));
  const std::vector<uint8_t> blocks[] = {
      figures::MakeUserPatternBlock(16, std::vector<uint8_t>(32, 0xA5)),
      figures::MakeUserPatternBlock(32, std::vector<uint8_t>(128, 0x3C))};
  fill.resize(fill.size() + 4 + blocks[0].size() + blocks[1].size());
  ASSERT_TRUE(figures::SetFillExtraBlocks(fill.data(), blocks));
  fill.resize(LengthOf(fill));
  Append(fill);
  SelectChildren(0, {0});
  ASSERT_EQ(Run(), 1);
  const Bytes after = PageRecords(page)[0];
  ASSERT_EQ(LengthOf(after), LengthOf(fill) + 8);
  EXPECT_EQ(figtest::PointsOf(FillOutlineAt(after.data(), 0)).size(), 4u);
  for (int k = 0; k < 2; ++k) {
    const uint16_t at = shared::ReadU16LE(after.data() + figures::kFillTableAt + 2 * (1 + k));
    ASSERT_LE(at + blocks[k].size(), after.size()) << k;
    EXPECT_EQ(Bytes(after.begin() + at, after.begin() + at + blocks[k].size()), blocks[k]) << k;
  }
}

// A fill is a simple record: an outline change that would take it past
// 6500 bytes stops the command with 0x2020CAB and leaves the page as it was.
TEST_F(RecordEditCommandTest, GrowingAFillPastItsLimitChangesNothing) {
  const int points = (6500 - 46 - figures::kListPointsAt) / 8;
  const Bytes fill = figtest::FillOf(Path(0, points));
  ASSERT_GT(LengthOf(fill) + 8, 6500);
  Append(fill);
  const std::vector<Bytes> before = PageRecords(page);
  SelectChildren(0, {0});
  EXPECT_EQ(seltest::RaisedCode([&] { Run(); }), 0x2020CABu);
  EXPECT_EQ(PageRecords(page), before);
}

}  // namespace
