// The measure-line rebuild of the measure-value mode: the picked label and
// the change settings' AutoValue2, and the write-back in place or at the
// same number.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "EditCommandFixture.h"
#include "ModeFixture.h"
#include "RecordBuilders.h"
#include "edit/MeasureLineRebuildCommand.h"
#include "figures/MeasureLineFigure.h"
#include "geometry/PlaneMasks.h"
#include "objectmodel/attributes/MLineSetup.h"

namespace {

using undotest::Bytes;

constexpr int32_t kRebuildFailed = 0x2020BC2;

class MeasureLineRebuildCommandTest : public edittest::EditCommandTest {
 protected:
  void SetUp() override {
    EditCommandTest::SetUp();
    CMLineSetup made;
    made.m_measureLineType = figures::kMeasureHorizontal;
    Append(modetest::DimensionRecord(doc, made, 0));
    Append(line);
    change = doc->GetChangeMLineSetup();
    ASSERT_NE(change, nullptr);
  }
  // The first label frame among the dimension's children.
  int LabelChild() {
    const Bytes record = RecordAt(0);
    const int count = shared::ReadU16LE(record.data() + figures::kCompositeCountAt);
    for (int i = 0; i < count; ++i) {
      if (figures::RecordKindOf(CompositeChildAt(record.data(), i)) ==
          shared::FigureKind::LargeTextFrame) {
        return i;
      }
    }
    return -1;
  }
  // Runs the rebuild on the dimension with the child picked; the raised
  // error, 0 when none.
  uint32_t Rebuild(int child) {
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    EXPECT_EQ(selection->AddToWorkingSelection(page, 0), 1);
    CSelectionItem* item = selection->GetItemAt(CSelectionManager::kWorkingSlot, 0);
    EXPECT_NE(item->AddChild(static_cast<int16_t>(child), 0), nullptr);
    selection->CommitWorkingSelection(1, 0);
    CMeasureLineRebuildCommand command(doc);
    return seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); });
  }
  std::string LabelText() {
    CMeasureLineFigure figure;
    figure.SetDocument(doc);
    const Bytes record = RecordAt(0);
    EXPECT_TRUE(figure.SetRecord(record.data()));
    figure.LoadSettings(record.data());
    return figure.Data().labelText[0].data();
  }
  void SetAutoValue2(uint8_t on, const char* text) {
    change->m_autoValue2 = on;
    change->m_autoValueChar2.fill(0);
    std::memcpy(change->m_autoValueChar2.data(), text, std::strlen(text));
  }
  // The store's mark of figure 0, which a replaced figure keeps and an
  // inserted one lacks.
  void Mark() {
    HFDM store = doc->GetStore();
    const FDMPAGESET set = ToStorePageSet(doc->GetPageSet());
    ASSERT_TRUE(FdmSelectEditPage(store, &set, page));
    ASSERT_TRUE(FdmSetFigureMark(store, 0, 1));
  }
  int MarkOf() {
    HFDM store = doc->GetStore();
    const FDMPAGESET set = ToStorePageSet(doc->GetPageSet());
    EXPECT_TRUE(FdmSelectPage(store, &set, page));
    return FdmGetFigureMark(store, 0);
  }

  const Bytes line = figtest::Line(0, 5000, 100, 5000);
  CMLineSetup* change = nullptr;
};

TEST_F(MeasureLineRebuildCommandTest, WithAutoValue2OffTheTextsStayAndTheFigureIsReplacedInPlace) {
  const int label = LabelChild();
  ASSERT_GE(label, 0);
  const std::string text = LabelText();
  ASSERT_FALSE(text.empty());
  SetAutoValue2(0, "999");
  Mark();
  const int history = Manager()->GetHistoryCount();

  ASSERT_EQ(Rebuild(label), 0u);

  EXPECT_EQ(LabelText(), text);
  EXPECT_EQ(MarkOf(), 1) << "replaced in place";
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(RecordAt(1), line);
  EXPECT_EQ(Manager()->GetHistoryCount(), history + 1);
}

// The picked label takes AutoValueChar2; the longer label grows the record,
// which is deleted and inserted again at its number.
TEST_F(MeasureLineRebuildCommandTest, WithAutoValue2OnThePickedLabelTakesTheGivenText) {
  const int label = LabelChild();
  ASSERT_GE(label, 0);
  const size_t size = RecordAt(0).size();
  SetAutoValue2(1, "1234567890123456789012345");
  Mark();

  ASSERT_EQ(Rebuild(label), 0u);

  EXPECT_EQ(LabelText(), "1234567890123456789012345");
  EXPECT_GT(RecordAt(0).size(), size);
  EXPECT_EQ(MarkOf(), 0) << "inserted again";
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(RecordAt(1), line);
  EXPECT_EQ(figures::RecordKindOf(RecordAt(0).data()), shared::FigureKind::Composite);
  EXPECT_EQ(RecordAt(0)[figures::kCompositeSubtypeAt], figures::kMeasureLine);
}

TEST_F(MeasureLineRebuildCommandTest, APickedPartThatIsNoLabelFails) {
  const Bytes before = RecordAt(0);
  SetAutoValue2(1, "7");
  EXPECT_EQ(Rebuild(0), static_cast<uint32_t>(kRebuildFailed));
  EXPECT_EQ(RecordAt(0), before);
}

}  // namespace
