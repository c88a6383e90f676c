// The partial saves' panes run for real with the user's clicks fed in:
// pane 312 (its page order, its limits, its caption in the send dialog's
// mode) and pane 313 (always starting at relative coordinates).
#include <gtest/gtest.h>

#include <string>

#include "../commondialogs/FileDialogRun.h"
#include "DialogInput.h"
#include "PaneTestSupport.h"
#include "SaveRangePanes.h"
#include "SavingTestSupport.h"

namespace saverangepanestest {

using dialoginput::ClickItem;
using dialoginput::ItemChecked;
using filedialogtest::RunWithSteps;

using panetest::CaptionOf;
using panetest::FieldNumber;
using panetest::Pane;

// Feeds scripted clicks to the two real range panes and checks what they show and hand back. Each
// test opens a pane inside RunWithSteps, acts on its window in the step lambda, and compares what
// it noted there with the range or coordinates left after the run. SetUp has to clear the dialog
// responder that the base fixture installs, because that one answers IDCANCEL for the dialogs it
// is given and the steps need a live window.
class SaveRangePanes : public savingtest::SavingTest {
 protected:
  void SetUp() override {
    SavingTest::SetUp();
    BwSetDialogResponder(nullptr);
    state_.AtEnd([] { filedialogtest::TheRun() = filedialogtest::Run{}; });
  }
};

TEST_F(SaveRangePanes, PaneThreeTwelveOrdersTheRangeByTheLastPageAndNamesItselfByMode) {
  struct Case {
    int32_t mode;
    std::u16string caption;
  };
  for (const Case& c : {Case{1744, u"保存ﾍﾟｰｼﾞ"}, Case{13, u"ﾍﾟｰｼﾞ指定"}}) {
    SCOPED_TRACE(c.mode);
    // The range goes in backwards, 5 to 3. The last page wins, so the first page is pulled down to
    // 3 and OK hands back 3 to 3.
    core::SavePageRange range{core::kNormalPageKind, 5, 3};
    std::u16string caption;
    const int answer = RunWithSteps(
        [&] { return static_cast<INT_PTR>(core::RunSavePageRangePane(c.mode, range)); },
        {{50, [&](HWND w) {
            caption = CaptionOf(w);
            ClickItem(Pane(w), IDOK);
          }}});
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(range.firstPage, 3);
    EXPECT_EQ(range.lastPage, 3);
    EXPECT_EQ(range.pageKind, core::kNormalPageKind);
  }
}

TEST_F(SaveRangePanes, PaneThreeTwelveBackgroundClickCutsBothPagesAndCancelKeepsTheRange) {
  // Both pages lie above the background limit of 8, so one click on 1001 has to cut 9 and 20 alike
  // to 8.
  core::SavePageRange range{core::kNormalPageKind, 9, 20};
  LONG first = 0, last = 0, upper = 0;
  bool background = false;
  const int answer = RunWithSteps(
      [&] { return static_cast<INT_PTR>(core::RunSavePageRangePane(1744, range)); },
      {{50, [&](HWND w) {
          ClickItem(Pane(w), 1001);
          background = ItemChecked(Pane(w), 1001);
          // The fields are read before Cancel, while the pane's window still exists.
          first = FieldNumber(w, 1002, kValueEditValue);
          last = FieldNumber(w, 1003, kValueEditValue);
          upper = FieldNumber(w, 1003, kValueEditUpper);
          ClickItem(Pane(w), IDCANCEL);
        }}});
  EXPECT_EQ(answer, IDCANCEL);
  EXPECT_TRUE(background);
  EXPECT_EQ(first, 8);
  EXPECT_EQ(last, 8);
  EXPECT_EQ(upper, 8);
  // The cut to 8 happened only in the pane's fields; after Cancel the caller still holds 9 to 20.
  EXPECT_EQ(range.firstPage, 9);
  EXPECT_EQ(range.lastPage, 20);
}

TEST_F(SaveRangePanes, PaneThreeThirteenAlwaysStartsAtRelative) {
  core::CSaveFigureCoordinatesDialog first;
  RunWithSteps([&] { return first.DoModal(); },
               {{50, [&](HWND w) {
                  ClickItem(Pane(w), 1001);
                  ClickItem(Pane(w), IDOK);
                }}});
  EXPECT_EQ(first.coordinates, 1);
  // The next run starts at relative whatever was chosen before.
  core::CSaveFigureCoordinatesDialog second;
  // Preset to absolute, so a pane that took its start from this member would show 1001 checked. OK
  // without a click then writes 0 over it.
  second.coordinates = 1;
  bool relative = false, absolute = true;
  RunWithSteps([&] { return second.DoModal(); },
               {{50, [&](HWND w) {
                  relative = ItemChecked(Pane(w), 1000);
                  absolute = ItemChecked(Pane(w), 1001);
                  ClickItem(Pane(w), IDOK);
                }}});
  EXPECT_TRUE(relative);
  EXPECT_FALSE(absolute);
  EXPECT_EQ(second.coordinates, 0);
}

}  // namespace saverangepanestest
