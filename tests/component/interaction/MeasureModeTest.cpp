// The measure mode installed by the document's input-mode switch and fed
// clicks: each way of measuring the edit setup chooses reports its value
// and the total with Measure, the setup is read again at every event, and
// the page is never changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../geometry/MeasureRecords.h"
#include "DrawingModeFixture.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "geometry/FigureMeasure.h"
#include "interaction/LineInputMode.h"
#include "interaction/MeasureMode.h"
#include "objectmodel/EditSetup.h"
#include "objectmodel/attributes/InputSetup.h"
#include "shared/ByteOrder.h"
#include "shell/DravControlApp.h"
#include "shell/DravEvents.h"
#include "win/Input.h"

namespace {

using drawtest::Bytes;
using drawtest::kCtrl;

constexpr int kMeasureType = 65;

// One Measure event as the host receives it. The mode is 1 for a length and 2 for an area; slot 1
// carries the value just measured and slot 2 the total.
struct Reported {
  LONG mode;
  LONG slot;
  std::u16string text;
  // Lets whole lists of reports be compared with a single EXPECT_EQ.
  bool operator==(const Reported&) const = default;
};

class MeasureModeTest : public drawtest::DrawingModeTest {
 protected:
  // The edit setup and the application's measure values are changed by these tests, so both are
  // copied here and put back in TearDown.
  void SetUp() override {
    DrawingModeTest::SetUp();
    setup = doc->GetEditSetup();
    saved_ = {setup->m_measureMode, setup->m_measureLengthMode, setup->m_measureAreaMode,
              setup->m_measureCalcMode};
    savedValues_ = doc->GetApp()->GetMeasureValues();
  }
  void TearDown() override {
    // Ends the mode before the setup is restored, because the mode reads the setup again at its
    // events.
    doc->SetInputMode(1);
    setup->m_measureMode = saved_[0];
    setup->m_measureLengthMode = saved_[1];
    setup->m_measureAreaMode = saved_[2];
    setup->m_measureCalcMode = saved_[3];
    // GetMeasureValues gives a reference, so this assignment writes the application's own values.
    doc->GetApp()->GetMeasureValues() = savedValues_;
    DrawingModeTest::TearDown();
  }

  // Mode 1 measures by the length setting: 1 two points, 2 a figure, 3 a path. Mode 2 measures by
  // the area setting: 1 a figure, 2 a polygon, 3 a region. The setting that does not apply is
  // still written, so nothing carries over from an earlier start.
  CMeasureMode* StartMeasure(int16_t mode, int16_t length, int16_t area) {
    setup->m_measureMode = mode;
    setup->m_measureLengthMode = length;
    setup->m_measureAreaMode = area;
    return Start<CMeasureMode>(kMeasureType);
  }
  // Press at a, follow to b, release there.
  void Stroke(CMouseMode* mode, FDMPOINT a, FDMPOINT b, UINT keys = 0) {
    // The button flag is in the keys from the press through the last move and gone at the release,
    // as Windows reports it.
    mode->OnMouseMove(keys, page, a.x, a.y);
    mode->OnLButtonDown(keys | MK_LBUTTON, page, a.x, a.y);
    mode->OnMouseMove(keys | MK_LBUTTON, page, b.x, b.y);
    mode->OnLButtonUp(keys, page, b.x, b.y);
  }
  // Turns the recorded Measure events into comparable values, in the order they were fired. Events
  // with other ids or with fewer than three arguments are passed over.
  std::vector<Reported> Measured() const {
    std::vector<Reported> values;
    for (const RouteEvent& event : sink->events) {
      if (event.id != kEventMeasure || event.args.size() < 3) continue;
      const BSTR text = event.args[2].bstrVal;
      values.push_back(Reported{event.args[0].lVal, event.args[1].lVal,
                                std::u16string(reinterpret_cast<const char16_t*>(text))});
    }
    return values;
  }
  // Formats the expected text with the document's own formatter, so the tests do not depend on its
  // unit or number of decimals. Widening byte by byte is right for plain ASCII text only.
  std::u16string LengthText(int32_t length) const {
    const std::string text = CFigureMeasure(doc).FormatLength(length);
    return std::u16string(text.begin(), text.end());
  }
  const MeasureValues& Values() const { return doc->GetApp()->GetMeasureValues(); }
  // The style word of the outline whose area the mode measured last: a
  // finished polygon is closed by bit 0x800 with 0x400 clear, open with
  // both clear, and the drawing bits 0x100 and 0x200 never stay.
  static constexpr uint16_t kShapeBits = 0x0F00;
  static constexpr uint16_t kClosedShape = 0x0800;
  uint16_t MeasuredOutlineStyle(CMeasureMode* mode) const {
    const uint8_t* outline = mode->GetAreaFill()->GetOutline(0);
    // Without an outline the result is 0xFFFF, which masked with kShapeBits gives 0x0F00. That is
    // neither the closed value 0x0800 nor the open value 0, so a missing outline fails the check.
    return outline ? shared::ReadU16LE(outline + figures::kStyleAt) : 0xFFFF;
  }

  CEditSetup* setup = nullptr;

 private:
  std::vector<int16_t> saved_;
  MeasureValues savedValues_;
};

TEST_F(MeasureModeTest, TwoPointsReportTheLengthThenTheTotalAndAddNothing) {
  // A line setting other than two points, so that the check further down can tell whether the mode
  // put it back.
  doc->GetInputSetup()->m_lineMode = CLineInputMode::kThroughPoint;
  // Values other than zero make the clearing at the start visible.
  doc->GetApp()->GetMeasureValues() = MeasureValues{7, 9, 1, 2};
  const std::vector<Bytes> before = PageRecords(page);
  CMeasureMode* mode = StartMeasure(1, 1, 1);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(Values().currentLength, 0) << "the start clears the values";
  EXPECT_EQ(Values().totalLength, 0);
  // 3000 across and 4000 down give a length of exactly 5000.
  Stroke(mode, {1000, 1000}, {4000, 5000});

  // The total is reported along with the value but stays 0: measuring 5000 does not add it to the
  // total.
  EXPECT_EQ(Measured(), (std::vector<Reported>{{1, 1, LengthText(5000)}, {1, 2, LengthText(0)}}));
  EXPECT_EQ(Values().currentLength, 5000);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(doc->GetMouseCapture(), nullptr);
  EXPECT_EQ(doc->GetInputSetup()->m_lineMode, CLineInputMode::kThroughPoint)
      << "the line setting is the user's again";
  doc->SetInputMode(1);
  EXPECT_EQ(Fired(kEventXbwRepeat), 1) << "something was measured";
}

// The mode starts with two points and the setup is switched to areas without a restart. The next
// stroke must already measure the figure under it.
TEST_F(MeasureModeTest, ChangedSettingsTakeEffectAtTheNextEvent) {
  Append(figtest::Ellipse(3000, 3000, 1000, 1000));
  CMeasureMode* mode = StartMeasure(1, 1, 1);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->CurrentKind(), CMeasureMode::Kind::kTwoPoints);
  setup->m_measureMode = 2;
  // Press and release at the same place, on the top of the circle around {3000, 3000} with radius
  // 1000.
  Stroke(mode, {3000, 2000}, {3000, 2000});
  const std::vector<Reported> measured = Measured();
  ASSERT_EQ(measured.size(), 2u);
  EXPECT_EQ(measured[0].mode, 2) << "an area, of the clicked circle";
  // The area is pi * 1000 * 1000, allowed to be off by one percent.
  EXPECT_NEAR(Values().currentArea, 3141592.65, 3141592.65 * 0.01);
}

TEST_F(MeasureModeTest, PathsFinishWithMoreThanOneVertexAndPolygonsCloseWithCtrl) {
  CMeasureMode* mode = StartMeasure(1, 3, 1);
  ASSERT_NE(mode, nullptr);
  Click(mode, {1000, 1000});
  // The double click returns 0 while there is one vertex, and the path goes on: the next clicks
  // add to it.
  EXPECT_EQ(mode->OnLButtonDblClk(MK_LBUTTON, page, 1000, 1000), 0);
  EXPECT_TRUE(Measured().empty()) << "a path of one vertex does not finish";
  Click(mode, {4000, 1000});
  Click(mode, {4000, 5000});
  EXPECT_EQ(mode->OnLButtonDblClk(MK_LBUTTON, page, 4000, 5000), 1);
  // 3000 across and 4000 down make 7000; the double click on the last vertex adds no length.
  EXPECT_EQ(Measured(), (std::vector<Reported>{{1, 1, LengthText(7000)}, {1, 2, LengthText(0)}}));

  // A triangle whose last click, with Ctrl, snaps to its first vertex and
  // closes it: half of 4000 by 3000.
  sink->Clear();
  mode = StartMeasure(2, 1, 2);
  ASSERT_NE(mode, nullptr);
  Click(mode, {1000, 1000});
  Click(mode, {5000, 1000});
  Click(mode, {5000, 4000});
  // This point is 20 off the first vertex each way. Left where it is, it would make the area
  // 6010000, outside the allowed 6000 around 6000000, so the check below also proves the snap.
  Click(mode, {1020, 1020}, kCtrl);
  EXPECT_TRUE(Measured().empty());
  Click(mode, {1000, 1000}, kCtrl);
  const std::vector<Reported> measured = Measured();
  ASSERT_EQ(measured.size(), 2u);
  EXPECT_EQ(measured[0].mode, 2);
  EXPECT_NEAR(Values().currentArea, 6000000.0, 6000000.0 * 0.001);
  EXPECT_EQ(MeasuredOutlineStyle(mode) & kShapeBits, kClosedShape);

  // The same triangle finished without Ctrl is measured open.
  Click(mode, {1000, 1000});
  Click(mode, {5000, 1000});
  Click(mode, {5000, 4000});
  Click(mode, {1000, 1000});
  EXPECT_EQ(mode->OnLButtonDblClk(MK_LBUTTON, page, 1000, 1000), 1);
  EXPECT_EQ(MeasuredOutlineStyle(mode) & kShapeBits, 0);
}

// The host's Cancel, run before every numbered method, ends the gesture of
// the input the setup selects as an internal call: no notice reaches the
// host, while the user's Esc in the point kinds still posts one.
TEST_F(MeasureModeTest, ACancelledGestureTellsTheHostNothing) {
  Append(figtest::Line(1000, 3000, 5000, 3000));
  struct Row {
    const char* kind;
    int16_t mode, length, area;
    // What the user's Esc posts for this kind; picking a region posts nothing.
    std::vector<LPARAM> escapeNotices;
  };
  const Row rows[] = {{"two points", 1, 1, 1, {1}},
                      {"path", 1, 3, 1, {1}},
                      {"polygon", 2, 1, 2, {1}},
                      {"region", 2, 1, 3, {}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    CMeasureMode* mode = StartMeasure(row.mode, row.length, row.area);
    ASSERT_NE(mode, nullptr);
    Click(mode, {3000, 3000});
    // Were no gesture running, Cancel would have nothing to end and the checks after it would
    // prove nothing.
    ASSERT_NE(mode->GetState(), CMouseMode::kStateIdle) << "a gesture runs";
    EXPECT_EQ(mode->Cancel(), 1);
    EXPECT_EQ(mode->GetState(), CMouseMode::kStateIdle);
    EXPECT_TRUE(TakeNotices().empty());

    // A second gesture of the same kind is ended by Esc, to set its notices against the silence of
    // Cancel.
    Click(mode, {3000, 3000});
    ASSERT_NE(mode->GetState(), CMouseMode::kStateIdle);
    EXPECT_EQ(mode->OnEscapeKey(0, page, 3000, 3000), 1);
    EXPECT_EQ(TakeNotices(), row.escapeNotices);
  }
}

TEST_F(MeasureModeTest, LosingTheFocusEndsTheRegionPicking) {
  Append(figtest::Line(1000, 3000, 5000, 3000));
  CMeasureMode* mode = StartMeasure(2, 1, 3);
  ASSERT_NE(mode, nullptr);
  Click(mode, {3000, 3000});
  ASSERT_EQ(mode->GetState(), CMouseMode::kStateTracking);
  // SendMessageW returns after the window has handled the message, so the state can be checked at
  // once.
  SendMessageW(view->m_hWnd, WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateIdle);
  EXPECT_EQ(doc->GetMouseCapture(), nullptr);
}

TEST_F(MeasureModeTest, FiguresAreMeasuredWholeAndOtherKindsBeep) {
  // The two sides are 3000 and 4000 long, 7000 together.
  const std::vector<FDMPOINT> corner = {{1000, 1000}, {4000, 1000}, {4000, 5000}};
  Append(seltest::Composite(doc->GetStore(), 0, {seltest::Polyline(corner)}));
  Append(figtest::TextFrame(6000, 1000, 8000, 3000));
  const std::vector<Bytes> before = PageRecords(page);
  CMeasureMode* mode = StartMeasure(1, 2, 1);
  ASSERT_NE(mode, nullptr);
  Click(mode, {2500, 1000});
  EXPECT_EQ(Measured(), (std::vector<Reported>{{1, 1, LengthText(7000)}, {1, 2, LengthText(0)}}))
      << "a composite of one polyline is the polyline";
  // Empties the recorded events, so that the check for no report concerns the text frame alone.
  sink->Clear();
  const unsigned beeps = BwMessageBeepCount();
  Click(mode, {7000, 2000});
  EXPECT_EQ(BwMessageBeepCount() - beeps, 1u) << "a text frame has no length";
  EXPECT_TRUE(Measured().empty());
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(MeasureModeTest, AnAreaThatCannotBeMeasuredIsShownAsZeroAndRaises) {
  // An elliptic arc whose end lies before its start sweeps a negative
  // area.
  const MeasureBytes arc = MeasureEllipse({3000, 3000}, 800, 400, 14000, 3000);
  // The arc is put on the plane the active pane takes input on.
  Append(seltest::OnPlane(Bytes(arc.begin(), arc.end()),
                          static_cast<uint8_t>(activePane->GetInputPlaneNumber())));
  const std::vector<Bytes> before = PageRecords(page);
  CMeasureMode* mode = StartMeasure(2, 1, 1);
  ASSERT_NE(mode, nullptr);
  // Set after the start, which clears the values; the 0 found later then comes from the failed
  // measuring.
  doc->GetApp()->GetMeasureValues().currentArea = 5;
  // The click is 400 above the centre, on the arc's shorter radius. RaisedCode runs it and hands
  // back the code it raised.
  EXPECT_EQ(seltest::RaisedCode([&] { Click(mode, {3000, 2600}); }),
            static_cast<uint32_t>(CFigureMeasure::kMeasureFailed));
  EXPECT_EQ(Values().currentArea, 0);
  const std::string zero = CFigureMeasure(doc).FormatArea(0);
  // Both reports go out even though the click raises, the first with the text for an area of zero.
  const std::vector<Reported> measured = Measured();
  ASSERT_EQ(measured.size(), 2u);
  EXPECT_EQ(measured[0].text, std::u16string(zero.begin(), zero.end()));
  EXPECT_EQ(PageRecords(page), before);
}

// Four lines cross to enclose the square from 2000 to 4000 each way, an area of 2000 * 2000 =
// 4000000. Their ends run 1000 past the corners and must not count.
TEST_F(MeasureModeTest, ARegionIsTracedAndMeasuredWithoutAFill) {
  Append(figtest::Line(1000, 2000, 5000, 2000));
  Append(figtest::Line(1000, 4000, 5000, 4000));
  Append(figtest::Line(2000, 1000, 2000, 5000));
  Append(figtest::Line(4000, 1000, 4000, 5000));
  const std::vector<Bytes> before = PageRecords(page);
  CMeasureMode* mode = StartMeasure(2, 1, 3);
  ASSERT_NE(mode, nullptr);
  // Clicks the middle of each side in turn, going round the square.
  for (FDMPOINT p : std::vector<FDMPOINT>{{3000, 2000}, {4000, 3000}, {3000, 4000}, {2000, 3000}}) {
    Click(mode, p);
  }
  EXPECT_TRUE(Measured().empty());
  // Clicking the last side a second time finishes the picking and brings the report.
  Click(mode, {2000, 3000});
  const std::vector<Reported> measured = Measured();
  ASSERT_EQ(measured.size(), 2u);
  EXPECT_EQ(measured[0].mode, 2);
  EXPECT_NEAR(Values().currentArea, 4000000.0, 4000000.0 * 0.001);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(doc->GetMouseCapture(), nullptr);
}

}  // namespace
