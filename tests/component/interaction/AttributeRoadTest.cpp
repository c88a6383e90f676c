// The attribute road through fed input: in a view control of the host's
// container two clicks select two lines, the change border's weight of
// 1 mm goes onto them (EC 6022) and one weight step follows (EC 6060); the
// line pick (EC 2043) and a click on a third line take its line attributes
// into ChangeBorder and tell the container; the pane, written as a PNG and
// read back, shows the thicker lines; two undos (EC 2031) give the records
// back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocumentMemberCalls.h"
#include "ModeFixture.h"
#include "OverlayFixture.h"
#include "ReferencePicture.h"
#include "RoadPane.h"
#include "TestSupport.h"
#include "UndoFixture.h"
#include "interaction/SelectEditMode.h"
#include "interaction/SelectionModeState.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/HeldObject.h"
#include "shared/ByteOrder.h"
#include "view/EditPane.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/Timer.h"

namespace {

using seltest::Bytes;

constexpr uint16_t kAttrRoadSelectOperations = 31;
constexpr int32_t kAttrRoadLeft = 1270;
constexpr int32_t kAttrRoadRight = 5080;
constexpr int32_t kAttrRoadFirstY = 1270;
constexpr int32_t kAttrRoadSecondY = 2540;
constexpr int32_t kAttrRoadThirdY = 3810;

class AttributeRoadTest : public undotest::UndoViewTest {
 protected:
  void SetUp() override {
    UndoViewTest::SetUp();
    savedMask_ = GetSelectionModeState();
    saved_.reset(CreateBorderObject(doc));
    saved_->CopyFrom(*doc->GetChangeBorder());
    pane = activePane;
    ASSERT_TRUE(roadtest::RoadPane::LayOut(container->Window(), view->m_hWnd, pane));
    road = roadtest::RoadPane(pane);
    modetest::UseAddKey(true);
    SetSelectionModeState(kAttrRoadSelectOperations);
    first = Append(Line(kAttrRoadFirstY, 0x000000, 0));
    second = Append(Line(kAttrRoadSecondY, 0x000000, 0));
    third = Append(Line(kAttrRoadThirdY, 0x0000FF, 12));
    ASSERT_EQ(doc->SetInputMode(1), 1);
    ASSERT_NE(dynamic_cast<CSelectEditMode*>(doc->GetCurrentMode()), nullptr);
    road.Repaint();
  }
  void TearDown() override {
    doc->GetChangeBorder()->CopyFrom(*saved_);
    saved_.reset();
    SetSelectionModeState(savedMask_);
    UndoViewTest::TearDown();
  }

  static Bytes Line(int32_t y, uint32_t colour, uint16_t weight) {
    Bytes line = figtest::Line(roadtest::kPageCorner + kAttrRoadLeft, roadtest::kPageCorner + y,
                               roadtest::kPageCorner + kAttrRoadRight, roadtest::kPageCorner + y);
    shared::PutU32LE(line.data() + figures::kColourAt, colour);
    shared::PutU16LE(line.data() + figures::kWeightAt, weight);
    return line;
  }
  int32_t EC(int16_t number) {
    shared::OwnedScriptValue ignored;
    return membercalls::Call(doc, u"EC", kSprInvokeMethod, {membercalls::S(number)}, &ignored);
  }
  uint16_t WeightOf(int n) const {
    return shared::ReadU16LE(PageRecords(page).at(static_cast<size_t>(n)).data() +
                             figures::kWeightAt);
  }

  CEditPane* pane = nullptr;
  roadtest::RoadPane road;
  int first = 0;
  int second = 0;
  int third = 0;

 private:
  uint16_t savedMask_ = 0;
  HeldObject<CBorder> saved_;
};

TEST_F(AttributeRoadTest, WeightStepPickAndTwoUndos) {
  const std::vector<Bytes> original = PageRecords(page);

  road.Click(road.X(3000), road.Y(kAttrRoadFirstY), false);
  road.Click(road.X(3000), road.Y(kAttrRoadSecondY), true);
  ASSERT_EQ(Current(), (std::vector<int>{first, second}));
  road.Repaint();
  const testsupport::Picture thin = road.Written("attribute-road-thin.png");

  CBorder* change = doc->GetChangeBorder();
  change->m_color = CBorder::kMixedColor;
  change->m_lineStyle = CBorder::kMixedLineStyle;
  change->m_weight = 1.0;
  ASSERT_EQ(EC(6022), 0);
  EXPECT_EQ(WeightOf(first), 40);
  EXPECT_EQ(WeightOf(second), 40);
  ASSERT_EQ(EC(6060), 0);
  EXPECT_EQ(WeightOf(first), 44);
  EXPECT_EQ(WeightOf(second), 44);
  EXPECT_EQ(WeightOf(third), 12);

  sink->Clear();
  ASSERT_EQ(EC(2043), 0);
  road.Click(road.X(3000), road.Y(kAttrRoadThirdY), false);
  EXPECT_EQ(change->m_color, 0x0000FFu);
  EXPECT_DOUBLE_EQ(change->m_weight, 0.3);
  std::vector<std::vector<LONG>> reports;
  for (const RouteEvent& event : sink->events) {
    if (event.id != kEventXbwPointStatusChanged) continue;
    reports.push_back({event.args.at(0).lVal, event.args.at(1).lVal, event.args.at(2).lVal});
  }
  EXPECT_EQ(reports, (std::vector<std::vector<LONG>>{{1, 1, 0}}));

  road.Repaint();
  const testsupport::Picture thick = road.Written("attribute-road-thick.png");
  ASSERT_EQ(thick.width, thin.width);
  ASSERT_EQ(thick.height, thin.height);
  // Beside a line's middle: blank beside a hairline, inked beside a line
  // of 1.1 mm (four pixels, two above the middle and one below).
  for (const int32_t y : {kAttrRoadFirstY, kAttrRoadSecondY}) {
    EXPECT_TRUE(road.Differs(thin, thick, road.X(2200), road.Y(y) - 2, 0))
        << "the line at " << y << " is thicker";
    EXPECT_TRUE(road.Differs(thin, thick, road.X(2200), road.Y(y) + 1, 0))
        << "the line at " << y << " is thicker";
  }
  EXPECT_FALSE(road.Differs(thin, thick, road.X(2200), road.Y(3175), 0))
      << "blank paper stays blank";

  ASSERT_EQ(EC(2031), 0);
  ASSERT_EQ(EC(2031), 0);
  EXPECT_EQ(PageRecords(page), original);
}

}  // namespace
