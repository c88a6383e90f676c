// The change measure-line setup applied to the selected measure lines
// through EC 6098 (ordinary measure lines) and 6103 (guide posts): which
// selected figures take it and which are left as they are.
#include <gtest/gtest.h>

#include "EditCommandFixture.h"
#include "ModeFixture.h"
#include "RecordBuilders.h"
#include "edit/ApplyMeasureSetupCommand.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTests.h"
#include "figures/MeasureLineFigure.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "shared/ByteOrder.h"

namespace {

using undotest::Bytes;

constexpr uint8_t kUnknownSettingsMarker = 253;
constexpr int kSettingsBlockKey = 5;
constexpr int kSettingsWordAt = 10;

class ApplyMeasureSetupCommandTest : public edittest::EditCommandTest {
 protected:
  void SetUp() override {
    EditCommandTest::SetUp();
    change = doc->GetChangeMLineSetup();
    ASSERT_NE(change, nullptr);
    // Every member kept but the line colour.
    change->ResetToUnset();
    change->m_lineColor = 0x0000FF;
  }
  // The change setup is the application's: it goes back to a new setup's
  // values.
  void TearDown() override {
    if (change) {
      CMLineSetup fresh;
      CMeasureLineFigure figure;
      figure.ApplySetup(fresh, true);
      figure.CopySettingsTo(change);
      change->m_unsetFlags = fresh.m_unsetFlags;
    }
    EditCommandTest::TearDown();
  }
  static Bytes MeasureLine(CDravDoc* document, uint8_t type, int32_t x) {
    CMLineSetup made;
    made.m_measureLineType = type;
    return modetest::DimensionRecord(document, made, x);
  }
  // Runs the command on the selection as the selection manager runs it;
  // the command's result.
  int Apply(int guidePost) {
    CApplyMeasureSetupCommand command(doc, guidePost);
    EXPECT_EQ(selection->ExecuteCommand(command, nullptr), 1);
    return command.GetResult();
  }

  CMLineSetup* change = nullptr;
};

// A distance line and a guide post selected together: 6098 rebuilds the
// distance line alone, 6103 the guide post alone.
TEST_F(ApplyMeasureSetupCommandTest, EachNumberChangesOnlyItsOwnSortOfMeasureLine) {
  Append(MeasureLine(doc, figures::kMeasureHorizontal, 0));
  Append(MeasureLine(doc, figures::kMeasureGuidePost, 8000));
  const Bytes distance = RecordAt(0);
  const Bytes post = RecordAt(1);
  ASSERT_TRUE(CMeasureLineFigure::IsMeasureLineRecord(Bytes(post).data()));
  ASSERT_TRUE(figures::IsGuidePostFigure(doc->GetStore(), post.data()));

  Select({0, 1});
  ASSERT_EQ(EC(6098), 0);
  EXPECT_NE(RecordAt(0), distance);
  EXPECT_EQ(RecordAt(1), post);

  const Bytes changedDistance = RecordAt(0);
  Select({0, 1});
  ASSERT_EQ(EC(6103), 0);
  EXPECT_EQ(RecordAt(0), changedDistance);
  EXPECT_NE(RecordAt(1), post);
}

// Figures the command leaves as they are, each alone in the selection: a
// locked measure line, and one whose settings word is negative while its
// settings block's marker is 0 (its settings are not known).
TEST_F(ApplyMeasureSetupCommandTest, LockedAndUnknownMeasureLinesAreSkipped) {
  Bytes locked = MeasureLine(doc, figures::kMeasureHorizontal, 0);
  shared::PutU16LE(locked.data(), shared::ReadU16LE(locked.data()) | figures::kFlagLocked);
  Bytes unknown = MeasureLine(doc, figures::kMeasureHorizontal, 8000);
  shared::PutI32LE(unknown.data() + kSettingsWordAt, -1);
  uint8_t* block = FindAttachedBlock(unknown.data(), kSettingsBlockKey);
  ASSERT_NE(block, nullptr);
  block[4] = 0;
  Append(locked);
  Append(unknown);
  Append(MeasureLine(doc, figures::kMeasureHorizontal, 16000));
  const Bytes before[] = {RecordAt(0), RecordAt(1)};
  for (int n : {0, 1}) {
    SCOPED_TRACE(n);
    Select({n});
    EXPECT_EQ(Apply(0), 0);
    EXPECT_EQ(RecordAt(n), before[n]);
  }
  // The figure beside them takes the setup.
  const Bytes plain = RecordAt(2);
  Select({2});
  EXPECT_EQ(Apply(0), 1);
  EXPECT_NE(RecordAt(2), plain);
}

}  // namespace
