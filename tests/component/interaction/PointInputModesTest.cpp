// The dot modes: one dot per click with the current dot appearance, and
// the point set collected by clicks, its limit and its steps back.
#include <gtest/gtest.h>

#include <string>

#include "DrawingModeFixture.h"
#include "interaction/PointInputModes.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "shared/FigureKind.h"
#include "win/Input.h"

namespace {

using drawtest::At;
using drawtest::Bytes;
using drawtest::kCtrl;
using drawtest::kNoKeys;
using drawtest::PointAt;
using drawtest::operator==;

// Calls the mouse and key handlers of the two dot modes directly and reads back the figure
// records, stored points and host notices that result. In the first mode a click becomes a
// finished record at once, so the mode is idle again after it. The second mode keeps the latest
// click pending and stores the ones before it, until a double click, Enter or a press on the
// pending point writes them all as one record. SetUp gives the document's dot appearance fixed
// values, which ExpectDots looks for in the records, and TearDown puts the old values back.
constexpr int kPointType = 20;
constexpr int kPointSetType = 21;

class PointInputModesTest : public drawtest::DrawingModeTest {
 protected:
  void SetUp() override {
    DrawingModeTest::SetUp();
    CDotAppearance* dots = doc->GetDotAppearance();
    // Order matters: TearDown reads these back by index as colour, style and weight. The casts are
    // needed because a braced list rejects narrowing a signed runtime value to unsigned.
    saved_ = {dots->m_color, static_cast<uint32_t>(dots->m_dotStyle),
              static_cast<uint32_t>(dots->m_weight)};
    dots->m_color = 0x00FF00;
    dots->m_dotStyle = 4;
    dots->m_weight = 3;
  }
  // Restores through doc, so it runs ahead of the base class's TearDown.
  void TearDown() override {
    CDotAppearance* dots = doc->GetDotAppearance();
    dots->m_color = saved_[0];
    dots->m_dotStyle = static_cast<int16_t>(saved_[1]);
    dots->m_weight = static_cast<int16_t>(saved_[2]);
    DrawingModeTest::TearDown();
  }
  // Valid only for the values set in SetUp. The record holds style and weight one lower than the
  // appearance does: style 4 reads back as 3 and weight 3 as 2.
  void ExpectDots(const Bytes& record) {
    EXPECT_EQ(shared::ReadU32LE(record.data() + figures::kColourAt), 0x00FF00u);
    // The mask leaves only the line bits of the style word, so its other bits cannot upset the
    // comparison.
    EXPECT_EQ(shared::ReadU16LE(record.data() + figures::kStyleAt) & figures::kStyleLineMask, 3);
    EXPECT_EQ(shared::ReadU16LE(record.data() + figures::kWeightAt), 2);
  }
  // The double-click message follows an ordinary click at the same point, so that point reaches
  // the mode twice but must end up in the set once.
  void DoubleClick(CMouseMode* mode, FDMPOINT p) {
    Click(mode, p);
    mode->OnLButtonDblClk(kNoKeys, page, p.x, p.y);
  }

 private:
  std::vector<uint32_t> saved_;
};

TEST_F(PointInputModesTest, EveryClickAddsOneDotWithTheDotAppearance) {
  auto* mode = Start<CPointInputMode>(kPointType);
  Click(mode, At(100, 200));
  Click(mode, At(-300, 400));
  ASSERT_EQ(Count(), 2);
  const Bytes record = LastRecord();
  EXPECT_EQ(figures::RecordKindOf(record.data()), shared::FigureKind::Point);
  // 16 bytes come before the point, then two 32-bit coordinates: 16 + 8 = 24.
  EXPECT_EQ(record.size(), 24u);
  EXPECT_TRUE(PointAt(record, 16) == At(-300, 400));
  ExpectDots(record);
  EXPECT_TRUE(mode->IsIdle());
  EXPECT_FALSE(mode->HoldsBusyToken());
}

TEST_F(PointInputModesTest, CtrlPutsTheDotOnTheLastInputPoint) {
  auto* mode = Start<CPointInputMode>(kPointType);
  Click(mode, At(100, 200));
  // The cursor at (900, 900) is disregarded; the dot falls on (100, 200), which the click before
  // left as the last input point.
  Click(mode, At(900, 900), kCtrl);
  ASSERT_EQ(Count(), 2);
  EXPECT_TRUE(PointAt(LastRecord(), 16) == At(100, 200));
}

TEST_F(PointInputModesTest, TheRightButtonNotifiesTheHostEveryTime) {
  auto* mode = Start<CPointInputMode>(kPointType);
  // The answer is 0 even though a notice goes out, and the second press is reported just like the
  // first.
  EXPECT_EQ(mode->OnRButtonDown(MK_RBUTTON, page, 0, 0), 0);
  EXPECT_EQ(mode->OnRButtonDown(MK_RBUTTON, page, 0, 0), 0);
  EXPECT_EQ(TakeNotices(), (std::vector<LPARAM>{1, 1}));
  EXPECT_EQ(Count(), 0);
}

TEST_F(PointInputModesTest, ClickClickAndADoubleClickMakeASetOfThree) {
  auto* mode = Start<CPointSetInputMode>(kPointSetType);
  Click(mode, At(0, 0));
  Click(mode, At(1000, 0));
  // Nothing reaches the page while points are still being collected.
  EXPECT_EQ(Count(), 0);
  DoubleClick(mode, At(1000, 1000));
  ASSERT_EQ(Count(), 1);
  const Bytes record = LastRecord();
  EXPECT_EQ(figures::RecordKindOf(record.data()), shared::FigureKind::PointSet);
  // 16 bytes, a 2-byte count and three points of 8 bytes: 16 + 2 + 24 = 42. The points therefore
  // start at 18, 26 and 34.
  EXPECT_EQ(record.size(), 42u);
  ASSERT_EQ(shared::ReadU16LE(record.data() + 16), 3);
  EXPECT_TRUE(PointAt(record, 18) == At(0, 0));
  EXPECT_TRUE(PointAt(record, 26) == At(1000, 0));
  EXPECT_TRUE(PointAt(record, 34) == At(1000, 1000));
  ExpectDots(record);
}

TEST_F(PointInputModesTest, AClickOnThePendingPointFinishes) {
  auto* mode = Start<CPointSetInputMode>(kPointSetType);
  for (FDMPOINT p : {At(0, 0), At(1000, 0), At(1000, 1000)}) Click(mode, p);
  // The press alone finishes the set, without a release, and the pending point is not added a
  // second time.
  mode->OnLButtonDown(MK_LBUTTON, page, 1000, 1000);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(shared::ReadU16LE(LastRecord().data() + 16), 3);
}

TEST_F(PointInputModesTest, TheRightButtonRemovesTheSecondClickThenCancels) {
  auto* mode = Start<CPointSetInputMode>(kPointSetType);
  Click(mode, At(0, 0));
  Click(mode, At(1000, 0));
  // The stored count runs one behind the clicks: (0, 0) is stored while (1000, 0) is still
  // pending.
  EXPECT_EQ(mode->GetStoredCount(), 1);
  // Stepping back drops (1000, 0) and leaves only the first click, so nothing is stored but the
  // gesture goes on.
  EXPECT_EQ(mode->OnRButtonDown(MK_RBUTTON, page, 0, 0), 1);
  EXPECT_EQ(mode->GetStoredCount(), 0);
  EXPECT_FALSE(mode->IsIdle());
  EXPECT_EQ(doc->EventState().swallowShortcutMenu, 1);
  EXPECT_TRUE(TakeNotices().empty());
  // With a single click left there is nothing to step back to, so this press cancels the set, and
  // only now does the host get its notice.
  EXPECT_EQ(mode->OnRButtonDown(MK_RBUTTON, page, 0, 0), 1);
  EXPECT_TRUE(mode->IsIdle());
  EXPECT_EQ(TakeNotices(), std::vector<LPARAM>{1});
  EXPECT_EQ(Count(), 0);
}

TEST_F(PointInputModesTest, With699PointsAClickBeepsAndFinishingStoresThe700th) {
  auto* mode = Start<CPointSetInputMode>(kPointSetType);
  // Neighbouring clicks differ in x and y, since a click on the pending point would finish the set
  // early. After 700 clicks 699 points are stored and the last is pending.
  for (int i = 0; i < 700; ++i) Click(mode, At(i * 10, (i % 2) * 10));
  ASSERT_EQ(mode->GetStoredCount(), 699);
  // The counter is compared with its value before the click, so earlier beeps do not matter.
  const unsigned beeps = BwMessageBeepCount();
  Click(mode, At(50000, 50000));
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  EXPECT_EQ(mode->GetStoredCount(), 699);
  mode->OnLButtonDblClk(kNoKeys, page, 6990, 0);
  ASSERT_EQ(Count(), 1);
  // The 699 stored points plus the one that finishing adds.
  EXPECT_EQ(shared::ReadU16LE(LastRecord().data() + 16), 700);
}

TEST_F(PointInputModesTest, EscNotifiesAlsoWhenTheModeIsCancelledFromOutside) {
  auto* mode = Start<CPointSetInputMode>(kPointSetType);
  Click(mode, At(0, 0));
  // No key is involved here: cancelling through the mode itself must still send the notice.
  mode->Cancel();
  EXPECT_TRUE(mode->IsIdle());
  EXPECT_EQ(TakeNotices(), std::vector<LPARAM>{1});
  EXPECT_EQ(Count(), 0);
}

// In the point mode Enter and Space add a dot at the cursor at once.
TEST_F(PointInputModesTest, EnterAndSpaceAddADotAtTheCursor) {
  auto* mode = Start<CPointInputMode>(kPointType);
  EXPECT_NE(mode->OnEnterKey(kNoKeys, page, 100, 100), 0);
  EXPECT_NE(mode->OnSpaceKey(kNoKeys, page, 300, 100), 0);
  EXPECT_TRUE(mode->IsIdle());
  ASSERT_EQ(Count(), 2);
  // The last record comes from Space, so it lies at that key's cursor.
  EXPECT_TRUE(PointAt(LastRecord(), 16) == At(300, 100));
  ExpectDots(LastRecord());
}

// In the point set Enter starts at the cursor, then adds the cursor and
// finishes; Space starts, then only adds; the snap reference is the last
// input point while collecting.
TEST_F(PointInputModesTest, ThePointSetsKeysAndSnapReference) {
  auto* mode = Start<CPointSetInputMode>(kPointSetType);
  POINT reference{};
  // An idle mode has no last input point to offer, so the call answers false.
  EXPECT_FALSE(mode->GetSnapReference(&reference));
  EXPECT_EQ(mode->OnSpaceKey(kNoKeys, page, 0, 0), 1);
  EXPECT_EQ(mode->GetGestureState(), CPointSetInputMode::kCollecting);
  ASSERT_TRUE(mode->GetSnapReference(&reference));
  EXPECT_EQ(reference.x, 0);
  EXPECT_EQ(mode->OnSpaceKey(kNoKeys, page, 1000, 0), 1);
  // The second Space stored the first point and left its own pending.
  EXPECT_EQ(mode->GetStoredCount(), 1);
  EXPECT_EQ(Count(), 0);
  mode->OnEnterKey(kNoKeys, page, 1000, 1000);
  EXPECT_TRUE(mode->IsIdle());
  ASSERT_EQ(Count(), 1);
  const Bytes record = LastRecord();
  ASSERT_EQ(shared::ReadU16LE(record.data() + 16), 3);
  EXPECT_TRUE(PointAt(record, 18) == At(0, 0));
  EXPECT_TRUE(PointAt(record, 26) == At(1000, 0));
  EXPECT_TRUE(PointAt(record, 34) == At(1000, 1000));

  // The same key that finished the set begins a new one, because the mode is idle again.
  EXPECT_EQ(mode->OnEnterKey(kNoKeys, page, 5000, 5000), 1);
  EXPECT_EQ(mode->GetGestureState(), CPointSetInputMode::kCollecting);
  // Drops the set just begun, so the test does not end in the middle of a gesture.
  mode->OnEscapeKey(kNoKeys, page, 0, 0);
}

// Backspace removes the last click as the right button does, but leaves
// the context menu alone; removing the only one cancels and notifies.
TEST_F(PointInputModesTest, BackspaceRemovesTheLastClick) {
  auto* mode = Start<CPointSetInputMode>(kPointSetType);
  Click(mode, At(0, 0));
  Click(mode, At(1000, 0));
  ASSERT_EQ(mode->GetStoredCount(), 1);
  // Cleared first, so that a 1 found later could only come from Backspace.
  doc->EventState().swallowShortcutMenu = 0;
  TakeNotices();
  EXPECT_EQ(mode->OnBackspaceKey(kNoKeys, page, 0, 0), 1);
  EXPECT_EQ(mode->GetStoredCount(), 0);
  EXPECT_EQ(doc->EventState().swallowShortcutMenu, 0);
  EXPECT_TRUE(TakeNotices().empty());
  EXPECT_EQ(mode->OnBackspaceKey(kNoKeys, page, 0, 0), 1);
  EXPECT_TRUE(mode->IsIdle());
  EXPECT_EQ(TakeNotices(), std::vector<LPARAM>{1});
  EXPECT_EQ(Count(), 0);
}

// Idle, the right button and Backspace tell the host and keep the context
// menu away only while the host waits for notices; otherwise they answer 0
// and do nothing.
TEST_F(PointInputModesTest, IdleTheRightButtonAndBackspaceNotifyOnlyInTheHostsNotifyMode) {
  enum class Key { kRightButton, kBackspace };
  for (bool notifyMode : {true, false}) {
    for (Key key : {Key::kRightButton, Key::kBackspace}) {
      SCOPED_TRACE(std::string(notifyMode ? "notify mode, " : "no notify mode, ") +
                   (key == Key::kRightButton ? "right button" : "Backspace"));
      SetHostNotifyMode(notifyMode);
      auto* mode = Start<CPointSetInputMode>(kPointSetType);
      // A finished set leaves the mode idle again.
      Click(mode, At(0, 0));
      DoubleClick(mode, At(1000, 0));
      ASSERT_TRUE(mode->IsIdle());
      // Taken anew in each round, because the sets of earlier rounds may still be on the page.
      const int before = Count();
      doc->EventState().swallowShortcutMenu = 0;
      TakeNotices();
      const int answer = key == Key::kRightButton ? mode->OnRButtonDown(MK_RBUTTON, page, 0, 0)
                                                  : mode->OnBackspaceKey(kNoKeys, page, 0, 0);
      EXPECT_EQ(answer, notifyMode ? 1 : 0);
      EXPECT_EQ(doc->EventState().swallowShortcutMenu, notifyMode ? 1 : 0);
      EXPECT_EQ(TakeNotices(), notifyMode ? std::vector<LPARAM>{1} : std::vector<LPARAM>{});
      EXPECT_TRUE(mode->IsIdle());
      EXPECT_EQ(Count(), before);
      EXPECT_FALSE(mode->HoldsBusyToken());
    }
  }
  doc->EventState().swallowShortcutMenu = 0;
}

// The point mode ignores movement, releases, Esc and Backspace: they
// answer 0, add nothing and tell the host nothing.
TEST_F(PointInputModesTest, ThePointModeIgnoresMovesReleasesEscAndBackspace) {
  auto* mode = Start<CPointInputMode>(kPointType);
  Click(mode, At(100, 100));
  ASSERT_EQ(Count(), 1);
  // Discards whatever the click posted, so the check below covers only the four calls that follow.
  TakeNotices();
  EXPECT_EQ(mode->OnMouseMove(kNoKeys, page, 500, 500), 0);
  EXPECT_EQ(mode->OnLButtonUp(kNoKeys, page, 500, 500), 0);
  EXPECT_EQ(mode->OnEscapeKey(kNoKeys, page, 500, 500), 0);
  EXPECT_EQ(mode->OnBackspaceKey(kNoKeys, page, 500, 500), 0);
  EXPECT_EQ(Count(), 1);
  EXPECT_TRUE(TakeNotices().empty());
  EXPECT_TRUE(mode->IsIdle());
}

}  // namespace
