// Line caps and joins (component method 6055 with the edit setup's
// ChangeCap and ChangeJoin, or a parameter record).
#include <gtest/gtest.h>

#include <vector>

#include "EditCommandFixture.h"
#include "edit/SetCapJoinCommand.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "objectmodel/EditSetup.h"

namespace {

using edittest::Bytes;

// Sets caps and joins on figures of a page and reads the result back from the raw records. Most
// tests go through Change, which puts both values into the document's edit setup and calls the
// component method; one runs the command directly with a parameter record that names a single
// point. The results are read in two places: the type fields of the style word for lines and for
// curves without an array, and the vertex-type bytes behind the points of a polyline. The edit
// setup and the feedback state outlast a single call, so the fixture puts both back after each
// test.
constexpr int16_t kChangeCapJoin = 6055;

// Lines keep their types in this word, two bits a field from kFirstTypeShift up: first cap, last
// cap. Caps 1 and 1 therefore read as 0x5, caps 2 and 2 as 0xA.
uint16_t Style(const Bytes& r) { return figtest::U16(r, figures::kStyleAt); }

// The vertex-type bytes of a polyline record (empty without the array).
std::vector<uint8_t> PolylineTypes(const Bytes& r) {
  // The flag must be tested first, because without it the bytes behind the points are not part of
  // the record.
  if (!(Style(r) & figures::kStyleVertexArray)) return {};
  const int n = figtest::U16(r, figures::kCountAt);
  // The array follows the last point, at eight bytes a point: with 4 points it starts 32 bytes
  // after kListPointsAt and is 4 bytes long. A pad byte behind an odd count is not returned.
  const size_t at = figures::kListPointsAt + 8 * static_cast<size_t>(n);
  return std::vector<uint8_t>(r.begin() + static_cast<long>(at),
                              r.begin() + static_cast<long>(at) + n);
}

// A polyline with a vertex-type array of the given bytes.
Bytes PolylineWithTypes(const std::vector<FDMPOINT>& points, const std::vector<uint8_t>& types) {
  // Give one type per point, since readers take the array's length from the point count and not
  // from the bytes added here.
  Bytes r = seltest::Polyline(points);
  r.insert(r.end(), types.begin(), types.end());
  // Records keep an even length, so three types take four bytes.
  if (types.size() & 1) r.push_back(0);
  shared::PutU16LE(r.data() + figures::kStyleAt,
                   static_cast<uint16_t>(Style(r) | figures::kStyleVertexArray));
  // The length field has to follow the insertion, pad byte included, or the record would still end
  // at its points.
  shared::PutU16LE(r.data() + figures::kLengthAt, static_cast<uint16_t>(r.size()));
  return r;
}

class SetCapJoinCommandTest : public edittest::EditCommandTest {
 protected:
  void SetUp() override {
    edittest::EditCommandTest::SetUp();
    CEditSetup* setup = doc->GetEditSetup();
    // Saved before any test writes to the setup, so that TearDown can restore what was there.
    savedCap_ = setup->m_changeCap;
    savedJoin_ = setup->m_changeJoin;
  }
  void TearDown() override {
    // The restoring comes before the base TearDown because it still needs the document and the
    // selection manager.
    CEditSetup* setup = doc->GetEditSetup();
    setup->m_changeCap = savedCap_;
    setup->m_changeJoin = savedJoin_;
    selection->SetFeedbackState(CSelectionManager::kWholeFigureState);
    edittest::EditCommandTest::TearDown();
  }
  // Returns the method's result, 0 for success or the error code. A value of -1 leaves that
  // property of the figures as it is.
  int Change(int16_t cap, int16_t join) {
    doc->GetEditSetup()->m_changeCap = cap;
    doc->GetEditSetup()->m_changeJoin = join;
    return EC(kChangeCapJoin);
  }

 private:
  int16_t savedCap_ = 0;
  int16_t savedJoin_ = 0;
};

// The position of a vertex decides which value it takes: ends of an open polyline get cap 1, inner
// vertices join 2. All four figures change in one undo step.
TEST_F(SetCapJoinCommandTest, WholeFiguresTakeCapsAtTheirEndsAndJoinsInside) {
  const int line = Append(figtest::Line(0, 0, 500, 0));
  const int open = Append(seltest::Polyline({{0, 0}, {100, 100}, {200, 0}, {300, 100}}));
  const int closed = Append(seltest::Polyline({{0, 0}, {100, 0}, {100, 100}, {0, 0}}, 1));
  const int two = Append(seltest::Polyline({{0, 0}, {100, 100}}));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({line, open, closed, two});
  ASSERT_EQ(Change(1, 2), 0);
  EXPECT_EQ((Style(RecordAt(line)) >> figures::kFirstTypeShift) & 0xF, 0x5) << "both caps 1";
  EXPECT_EQ(PolylineTypes(RecordAt(open)), (std::vector<uint8_t>{1, 2, 2, 1}));
  EXPECT_EQ(PolylineTypes(RecordAt(closed)), (std::vector<uint8_t>{2, 2, 2, 2}))
      << "a closed polyline has no ends";
  EXPECT_EQ(PolylineTypes(RecordAt(two)), (std::vector<uint8_t>{1, 1})) << "only caps";
  EXPECT_EQ(Manager()->GetHistoryCount(), 1);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(SetCapJoinCommandTest, ATextFrameAloneIsRefusedAndAmongLinesSkipped) {
  const int frame = Append(seltest::TextFrame(0, 0, 1000, 500));
  const int line = Append(figtest::Line(0, 0, 500, 0));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({frame});
  // Only the cap is asked for here. The same frame gives an error when it is the whole selection
  // but is passed over once a line is there to change.
  EXPECT_EQ(Change(2, -1), 0x2020CEF);
  EXPECT_EQ(PageRecords(page), before);
  SelectCurrent({frame, line});
  ASSERT_EQ(Change(2, -1), 0);
  EXPECT_EQ(RecordAt(frame), before[frame]);
  EXPECT_EQ((Style(RecordAt(line)) >> figures::kFirstTypeShift) & 0xF, 0xA);
}

TEST_F(SetCapJoinCommandTest, PlainCapsAndJoinsDropAnArrayOfZeros) {
  // The middle byte is the only one set, so join 0 leaves nothing but zeros and the array can go.
  const Bytes polyline = PolylineWithTypes({{0, 0}, {100, 100}, {200, 0}}, {0, 1, 0});
  const int n = Append(polyline);
  SelectCurrent({n});
  ASSERT_EQ(Change(0, 0), 0);
  const Bytes after = RecordAt(n);
  EXPECT_EQ(Style(after) & figures::kStyleVertexArray, 0);
  EXPECT_EQ(after.size(), polyline.size() - 4) << "three bytes and the pad byte went";
}

TEST_F(SetCapJoinCommandTest, APolylineWithoutRoomForTheArrayIsRefused) {
  // 810 points: 6498 bytes, the array's 810 bytes would pass 6500.
  const int n = Append(figtest::PolylineOf(810));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({n});
  // The refusal has to come before anything is written, so the page must compare equal afterwards.
  EXPECT_EQ(Change(1, 1), 0x2020BB0);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(SetCapJoinCommandTest, WithPointHandlesOnlyTheSelectedVerticesChange) {
  const int n = Append(seltest::Polyline({{0, 0}, {100, 100}, {200, 0}, {300, 100}}));
  SelectCurrent({n});
  CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kCurrentSlot);
  // Vertex 0 is an end and takes cap 2, vertex 2 lies inside and takes join 1. Vertices 1 and 3
  // are not selected and keep 0.
  item->TogglePoint(0);
  item->TogglePoint(2);
  selection->SetFeedbackState(CSelectionManager::kPointEditingState);
  ASSERT_EQ(Change(2, 1), 0);
  EXPECT_EQ(PolylineTypes(RecordAt(n)), (std::vector<uint8_t>{2, 0, 1, 0}));
}

TEST_F(SetCapJoinCommandTest, TracesMeasureLinesAndKeptStylesStayAsTheyAre) {
  Bytes trace = seltest::Polyline({{0, 0}, {100, 100}, {200, 0}});
  shared::PutU16LE(trace.data() + figures::kStyleAt, 0x0C00);
  const int traced = Append(trace);
  const int measure = Append(
      seltest::Composite(doc->GetStore(), figures::kMeasureLine, {figtest::Line(0, 0, 500, 0)}));
  const int line = Append(figtest::Line(0, 0, 500, 0));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({traced, measure, line});
  // Keeping both values counts as success, not as an error, and no record changes.
  ASSERT_EQ(Change(-1, -1), 0);
  EXPECT_EQ(PageRecords(page), before);
  // The plain line shows that this run did work, so the other two figures were skipped and not
  // merely left by a failed command.
  ASSERT_EQ(Change(1, 1), 0);
  EXPECT_EQ(RecordAt(traced), before[traced]);
  EXPECT_EQ(RecordAt(measure), before[measure]);
  EXPECT_NE(RecordAt(line), before[line]);
}

TEST_F(SetCapJoinCommandTest, FillOutlinesAndCompositeChildrenChange) {
  // The outline is closed, so inside the fill all four of its vertices take the join.
  const Bytes outline = seltest::Polyline({{0, 0}, {100, 0}, {100, 100}, {0, 0}}, 1);
  const int fill = Append(seltest::FillOfOutlines({outline}));
  const int group =
      Append(seltest::Composite(doc->GetStore(), 0, {figtest::Line(0, 0, 50, 0), outline}));
  SelectCurrent({fill, group});
  ASSERT_EQ(Change(1, 2), 0);
  std::vector<uint8_t> child;
  ASSERT_TRUE(CopyContainerChild(doc->GetStore(), RecordAt(fill).data(), 0, &child));
  EXPECT_EQ(PolylineTypes(child), (std::vector<uint8_t>{2, 2, 2, 2}));
  ASSERT_TRUE(CopyContainerChild(doc->GetStore(), RecordAt(group).data(), 0, &child));
  EXPECT_EQ((Style(child) >> figures::kFirstTypeShift) & 0xF, 0x5);
}

// The numbered command method's record: point n reduces each figure to its
// n-th point; a figure without it makes the run fail.
TEST_F(SetCapJoinCommandTest, APointNumberChangesOnlyThatPoint) {
  const int n = Append(seltest::Polyline({{0, 0}, {100, 100}, {200, 0}}));
  const int line = Append(figtest::Line(0, 0, 500, 0));
  SelectCurrent({n, line});
  CSetCapJoinCommand command(doc);
  // Point 2, cap 1, join 2. Point 2 is an inner vertex of the polyline and takes the join, but it
  // is the end of the line and takes the cap, giving 0x4 with the first cap still 0.
  CapJoinParams params{2, 1, 2};
  EXPECT_EQ(selection->ExecuteCommand(command, &params), 1);
  EXPECT_EQ(PolylineTypes(RecordAt(n)), (std::vector<uint8_t>{0, 2, 0}));
  EXPECT_EQ((Style(RecordAt(line)) >> figures::kFirstTypeShift) & 0xF, 0x4) << "its last cap";
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({n, line});
  CSetCapJoinCommand third(doc);
  CapJoinParams beyond{3, 1, 1};
  // The polyline does have a third point, yet it must stay unchanged too: one figure without the
  // point fails the whole run. Run directly, the command raises its code instead of returning it.
  EXPECT_EQ(seltest::RaisedCode([&] { selection->ExecuteCommand(third, &beyond); }), 0x2020BC2u)
      << "the line has no third point";
  EXPECT_EQ(PageRecords(page), before);
}

// A Bezier curve without a point array keeps its caps and its join in its
// style word; a closed one joins at both ends.
TEST_F(SetCapJoinCommandTest, ABezierWithoutPointArrayTakesThemInItsStyleWord) {
  const int open = Append(seltest::BezierOf(4));
  Bytes closedCurve = seltest::BezierOf(4);
  shared::PutU16LE(closedCurve.data() + figures::kStyleAt, figures::kBezierClosed);
  const int closed = Append(closedCurve);
  SelectCurrent({open, closed});
  ASSERT_EQ(Change(1, 2), 0);
  const auto fields = [&](int n) {
    // Six bits cover three fields: first cap, last cap and, above them, the join. 0x25 is 10 01 01
    // in binary and 0x2A is 10 10 10.
    return (Style(RecordAt(n)) >> figures::kFirstTypeShift) & 0x3F;
  };
  EXPECT_EQ(fields(open), 0x25) << "caps 1 at both ends, join 2";
  EXPECT_EQ(fields(closed), 0x2A) << "joins everywhere";
  EXPECT_EQ(Style(RecordAt(open)) & figures::kStyleVertexArray, 0) << "no array made";
}

}  // namespace
