#include <gtest/gtest.h>

#include "zemalib/Zema.h"

namespace {

class ZemaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BwZemaReset();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"BwZemaWindow";
    RegisterClassExW(&wc);
    window = CreateWindowExW(0, u"BwZemaWindow", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                             nullptr);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    DestroyWindow(window);
    UnregisterClassW(u"BwZemaWindow", nullptr);
    BwZemaReset();
  }
  HWND window = nullptr;
};

TEST_F(ZemaTest, AssociatingNoContextDetachesTheWindowAndAContextBindsItAgain) {
  EXPECT_FALSE(BwZemaIsDetached(window));
  EXPECT_TRUE(ZemaAssociate(window, nullptr));
  EXPECT_TRUE(BwZemaIsDetached(window));
  HZEMACTX context = ZemaGetContext(window);
  EXPECT_TRUE(ZemaAssociate(window, context));
  EXPECT_FALSE(BwZemaIsDetached(window));
  ZemaReleaseContext(window, context);
  EXPECT_FALSE(ZemaAssociate(nullptr, nullptr));
  HWND gone = window;
  DestroyWindow(window);
  window = nullptr;
  EXPECT_FALSE(ZemaAssociate(gone, nullptr));
}

TEST_F(ZemaTest, TheEndOfADialogRunIsRecordedWithItsContext) {
  HZEMACTX context = ZemaGetContext(window);
  ZemaReleaseContext(window, context);
  EXPECT_TRUE(ZemaDialogEnded(context));
  EXPECT_FALSE(ZemaDialogEnded(nullptr));
  EXPECT_EQ(BwZemaDialogEndedCalls(), 2);
  EXPECT_EQ(BwZemaLastDialogEnded(), nullptr);
  EXPECT_TRUE(ZemaDialogEnded(context));
  EXPECT_EQ(BwZemaLastDialogEnded(), context);
  // Not a call made outside a held context: the library is handed the
  // dialog's kept context as it is.
  EXPECT_EQ(BwZemaCallsOutsideContext(), 0);
  BwZemaReset();
  EXPECT_EQ(BwZemaDialogEndedCalls(), 0);
  EXPECT_EQ(BwZemaLastDialogEnded(), nullptr);
}

TEST_F(ZemaTest, AWindowKeepsItsOpenStatusAndSettingsAcrossContexts) {
  HZEMACTX context = ZemaGetContext(window);
  ASSERT_NE(context, nullptr);
  EXPECT_FALSE(ZemaGetOpenStatus(context));
  EXPECT_TRUE(ZemaSetOpenStatus(context, TRUE));
  using Setter = BOOL (*)(HZEMACTX, LONG);
  using Getter = BOOL (*)(HZEMACTX, LONG*);
  const struct {
    Setter set;
    Getter get;
    LONG value;
  } settings[] = {{ZemaSetConversionMode, ZemaGetConversionMode, 9},
                  {ZemaSetSentenceMode, ZemaGetSentenceMode, 8},
                  {ZemaSetCompositionStyle, ZemaGetCompositionStyle, 2},
                  {ZemaSetCandidateStyle, ZemaGetCandidateStyle, 64},
                  {ZemaSetStatusPosition, ZemaGetStatusPosition, 0x00100020}};
  for (const auto& s : settings) EXPECT_TRUE(s.set(context, s.value));
  EXPECT_TRUE(ZemaReleaseContext(window, context));
  EXPECT_EQ(BwZemaOutstandingContexts(), 0);

  HZEMACTX again = ZemaGetContext(window);
  EXPECT_TRUE(ZemaGetOpenStatus(again));
  for (const auto& s : settings) {
    LONG value = 0;
    EXPECT_TRUE(s.get(again, &value));
    EXPECT_EQ(value, s.value);
  }
  EXPECT_EQ(BwZemaOutstandingContexts(), 1);
  ZemaReleaseContext(window, again);
}

TEST_F(ZemaTest, NoWindowGivesNoContextAndCallsOnNoContextFail) {
  EXPECT_EQ(ZemaGetContext(nullptr), nullptr);
  LONG value = 5;
  EXPECT_FALSE(ZemaGetConversionMode(nullptr, &value));
  EXPECT_EQ(value, 5);
  EXPECT_FALSE(ZemaSetOpenStatus(nullptr, TRUE));
  EXPECT_FALSE(ZemaReleaseContext(window, nullptr));
}

// A release the window was never given, or one more than it was given,
// fails and leaves the count of contexts in use as it was.
TEST_F(ZemaTest, AReleaseNotMatchingAGetFailsAndKeepsTheCount) {
  HWND other =
      CreateWindowExW(0, u"BwZemaWindow", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  HZEMACTX context = ZemaGetContext(window);
  ASSERT_NE(context, nullptr);
  EXPECT_FALSE(ZemaReleaseContext(other, context));
  EXPECT_EQ(BwZemaOutstandingContexts(), 1);
  EXPECT_TRUE(ZemaReleaseContext(window, context));
  EXPECT_FALSE(ZemaReleaseContext(window, context));
  EXPECT_EQ(BwZemaOutstandingContexts(), 0);
  DestroyWindow(other);
}

}  // namespace
