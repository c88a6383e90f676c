// The transition colour table and the messages it sends its notification
// window.
#include <gtest/gtest.h>

#include <vector>

#include "ControlTestSupport.h"
#include "TransitionColorTable.h"
#include "win/Window.h"

namespace {

// The defaulted comparison covers all three fields, which lets tests compare whole message lists,
// including the object address carried in lParam.
struct Sent {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Sent&) const = default;
};

// A window that keeps every registered message of the table sent to it.
class NotifyWindow : public CWnd {
 public:
  // In order of arrival. No test clears it, so sizes and comparisons cover everything since the
  // window was made.
  std::vector<Sent> sent;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const BxTransitionMessages& m = TransitionMessages();
    // Registered message numbers are known only at run time and cannot be case labels, so they are
    // compared in a loop. Anything else goes to CWnd.
    for (UINT known : {m.colorInfoChanged, m.addColor, m.removeColor, m.copy, m.removeAll}) {
      if (message == known) {
        sent.push_back({message, wParam, lParam});
        return 0;
      }
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class TransitionColorTableTest : public testing::Test {
 protected:
  void SetUp() override {
    controltest::GuardWindows(guard_);
    ASSERT_TRUE(window_.CreateEx(0, nullptr, u"bar", WS_POPUP, 0, 0, 10, 10, nullptr, 0));
  }
  void TearDown() override {
    // A test may already have destroyed the window itself.
    if (window_.GetSafeHwnd()) window_.DestroyWindow();
  }
  testsupport::ProcessStateGuard guard_;
  // Declared after the guard and therefore destroyed before it.
  NotifyWindow window_;
};

TEST_F(TransitionColorTableTest, TheMessagesAreRegisteredByTheirNames) {
  const BxTransitionMessages& m = TransitionMessages();
  // Registering a name again returns the number it already has, so equal numbers prove that the
  // table registered exactly these names.
  EXPECT_EQ(m.colorInfoChanged, RegisterWindowMessageW(u"WM_TCT_COLORINFOCHANGED"));
  EXPECT_EQ(m.addColor, RegisterWindowMessageW(u"WM_TCT_ADDCOLOR"));
  EXPECT_EQ(m.removeColor, RegisterWindowMessageW(u"WM_TCT_REMOVECOLOR"));
  EXPECT_EQ(m.copy, RegisterWindowMessageW(u"WM_TCT_COPY"));
  EXPECT_EQ(m.removeAll, RegisterWindowMessageW(u"WM_TCT_REMOVEALL"));
}

TEST_F(TransitionColorTableTest, CopyFromSendsOneCopyMessageAndNoRemoveAll) {
  CBxTransitionColorTable source;
  source.SetSecondColor(0x112233);
  source.SetFirstColor(0x445566);
  for (LONG i = 1; i <= 5; ++i) source.AddColor(0x10 * i, 10 * i);
  CBxTransitionColorTable table;
  // Gives the table a colour that the copy must replace. It is added before the window is set, so
  // it leaves no message in the list.
  table.AddColor(7, 70);
  table.SetNotifyWindow(window_.GetSafeHwnd());
  table.CopyFrom(source);
  // wParam is the number of colours copied. Neither dropping the old colour nor adding the five
  // new ones is announced separately.
  EXPECT_EQ(window_.sent, (std::vector<Sent>{{TransitionMessages().copy, 5, 0}}));
  EXPECT_EQ(table.SecondColor(), 0x112233u);
  EXPECT_EQ(table.FirstColor(), 0x445566u);
  ASSERT_EQ(table.Count(), 5);
  // Colours are numbered from 1, as the results of AddColor are.
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(table.GetAt(i)->Color(), static_cast<COLORREF>(0x10 * i));
    EXPECT_EQ(table.GetAt(i)->Position(), 10 * i);
  }
  // The copies belong to the table: their changes reach its window.
  table.GetAt(2)->SetPosition(25);
  EXPECT_EQ(window_.sent.back(), (Sent{TransitionMessages().colorInfoChanged, kTctPositionOfColor,
                                       reinterpret_cast<LPARAM>(table.GetAt(2))}));
}

TEST_F(TransitionColorTableTest, ACopyOfItselfKeepsItsColours) {
  CBxTransitionColorTable table;
  table.AddColor(0x0000FF, 30);
  table.AddColor(0x00FF00, 60);
  table.SetNotifyWindow(window_.GetSafeHwnd());
  // Source and target are one object here: emptying the target before reading the source would
  // lose both colours. The copy message is still sent, with the count 2.
  table.CopyFrom(table);
  ASSERT_EQ(table.Count(), 2);
  EXPECT_EQ(table.GetAt(2)->Position(), 60);
  EXPECT_EQ(window_.sent, (std::vector<Sent>{{TransitionMessages().copy, 2, 0}}));
}

TEST_F(TransitionColorTableTest, ChangesAreSentOnlyWhenSomethingChanged) {
  const BxTransitionMessages& m = TransitionMessages();
  CBxTransitionColorTable table;
  table.SetNotifyWindow(window_.GetSafeHwnd());
  // A new table already has 0 as its second colour and 0xFFFFFF as its first, so these two calls
  // return 0 and send nothing; the third makes a real change and returns 1.
  EXPECT_EQ(table.SetSecondColor(0), 0);
  EXPECT_EQ(table.SetFirstColor(0xFFFFFF), 0);
  EXPECT_EQ(table.SetSecondColor(0x123456), 1);
  // Equal colours are not merged: three entries of colour 0 are added, so the next AddColor
  // returns 4.
  for (int i = 0; i < 3; ++i) table.AddColor(0, 10 * i);
  EXPECT_EQ(table.AddColor(0x808080, 90), 4);
  // With four colours the valid numbers are 1 to 4. Both 0 and 5 are refused with 0 and no
  // message.
  EXPECT_EQ(table.RemoveColor(0), 0);
  EXPECT_EQ(table.RemoveColor(5), 0);
  EXPECT_EQ(table.RemoveColor(2), 1);
  table.GetAt(1)->SetColor(0);  // unchanged
  table.GetAt(1)->SetColor(0xFF);
  table.RemoveAll();
  // The lParam of 0 is only a filler: the loop below compares message and wParam, and the colour
  // object's address is checked in a test of its own.
  const std::vector<Sent> expected{{m.colorInfoChanged, kTctSecondColor, 0},
                                   {m.addColor, 1, 0},
                                   {m.addColor, 2, 0},
                                   {m.addColor, 3, 0},
                                   {m.addColor, 4, 0},
                                   {m.removeColor, 2, 0},
                                   {m.colorInfoChanged, kTctColorOfColor, 0},
                                   {m.removeAll, 0, 0}};
  // Stops the test on a different length, since the loop indexes both lists by the expected size.
  ASSERT_EQ(window_.sent.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(window_.sent[i].message, expected[i].message);
    EXPECT_EQ(window_.sent[i].wParam, expected[i].wParam);
  }
  EXPECT_EQ(table.Count(), 0);
}

TEST_F(TransitionColorTableTest, AColoursChangesCarryTheColourObject) {
  const BxTransitionMessages& m = TransitionMessages();
  CBxTransitionColorTable table;
  table.AddColor(0x10, 5);
  table.AddColor(0x20, 6);
  // Set after both colours are in, so their addColor messages do not appear in the expected list.
  table.SetNotifyWindow(window_.GetSafeHwnd());
  CBxTransitionColor* second = table.GetAt(2);
  second->SetPosition(6);  // unchanged
  second->SetPosition(60);
  second->SetColor(0x30);
  const auto object = reinterpret_cast<LPARAM>(second);
  const std::vector<Sent> expected{{m.colorInfoChanged, kTctPositionOfColor, object},
                                   {m.colorInfoChanged, kTctColorOfColor, object}};
  EXPECT_EQ(window_.sent, expected);
  // A colour made without a table changes silently.
  CBxTransitionColor alone;
  alone.SetColor(0x40);
  EXPECT_EQ(window_.sent.size(), 2u);
  EXPECT_EQ(alone.Position(), 0);
}

TEST_F(TransitionColorTableTest, ATableGoingAwayOrWithoutAWindowSendsNothing) {
  {
    // The inner scope makes the table's destructor run before the check, while it still holds a
    // colour and a live window; no removeAll may be sent then.
    CBxTransitionColorTable table;
    table.AddColor(1, 1);
    table.SetNotifyWindow(window_.GetSafeHwnd());
  }
  EXPECT_TRUE(window_.sent.empty());
  CBxTransitionColorTable table;
  table.SetNotifyWindow(window_.GetSafeHwnd());
  window_.DestroyWindow();
  // Once the window is destroyed the table reports no window, and adding a colour still works
  // without anyone to notify.
  EXPECT_EQ(table.GetNotifyWindow(), nullptr);
  table.AddColor(1, 1);
  EXPECT_EQ(table.Count(), 1);
}

}  // namespace
