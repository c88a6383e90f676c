/*
 * Drives a library that hands out a context for a window, keeps settings for that window and
 * delivers queued results to it. The Zema calls are the ones under test, while the BwZema calls
 * queue input, read counters and clear the state behind them. That state outlives a single test,
 * so the fixture resets it on both sides and gives each test a window of its own. A context is
 * taken with ZemaGetContext, used, and given back with ZemaReleaseContext for the same window.
 * Results also arrive as a posted message whose flags tell which strings can be read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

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
    // The window goes before its class, because a class cannot be unregistered while a window of
    // it exists.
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
  // The handle is kept in a second variable, so that the call can be tried with a window that no
  // longer exists.
  HWND gone = window;
  DestroyWindow(window);
  // TearDown destroys whatever this member holds, so it is cleared to keep the same handle from
  // being destroyed twice.
  window = nullptr;
  EXPECT_FALSE(ZemaAssociate(gone, nullptr));
}

TEST_F(ZemaTest, TheEndOfADialogRunIsRecordedWithItsContext) {
  HZEMACTX context = ZemaGetContext(window);
  ZemaReleaseContext(window, context);
  EXPECT_TRUE(ZemaDialogEnded(context));
  EXPECT_FALSE(ZemaDialogEnded(nullptr));
  // The refused call with no context counts too: one success and one failure make 2, and the null
  // becomes the last context recorded.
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
  // The values all differ, so a getter that reads another setting's slot gives a wrong number.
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
  // With no context held any more, what the next one reads back must have been kept for the
  // window.
  EXPECT_EQ(BwZemaOutstandingContexts(), 0);

  HZEMACTX again = ZemaGetContext(window);
  EXPECT_TRUE(ZemaGetOpenStatus(again));
  for (const auto& s : settings) {
    LONG value = 0;
    EXPECT_TRUE(s.get(again, &value));
    EXPECT_EQ(value, s.value);
  }
  // Two gets and one release leave 1: the count is of contexts held now, not of gets made.
  EXPECT_EQ(BwZemaOutstandingContexts(), 1);
  ZemaReleaseContext(window, again);
}

TEST_F(ZemaTest, NoWindowGivesNoContextAndCallsOnNoContextFail) {
  EXPECT_EQ(ZemaGetContext(nullptr), nullptr);
  // The 5 is a marker: a getter that fails must leave the caller's variable alone.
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
  // The second release must not take the count below zero.
  EXPECT_FALSE(ZemaReleaseContext(window, context));
  EXPECT_EQ(BwZemaOutstandingContexts(), 0);
  // Destroyed here because the fixture knows just its own window, and TearDown unregisters the
  // class both share.
  DestroyWindow(other);
}

// The result and its reading read by index: the sizes asked first, whole
// units copied into a short buffer, the claim bounded by what the record
// holds, and an unknown index refused.
TEST_F(ZemaTest, AResultAndItsReadingAreReadByIndex) {
  BwZemaQueueResult(window, u"漢字", 2, {}, u"かんじ");
  MSG posted{};
  ASSERT_TRUE(PeekMessageW(&posted, window, 0, 0, PM_REMOVE));
  EXPECT_EQ(posted.message, kZemaCompositionMessage);
  EXPECT_EQ(posted.lParam, LPARAM{GCS_RESULTSTR | GCS_RESULTREADSTR});
  HZEMACTX context = ZemaGetContext(window);
  ASSERT_NE(context, nullptr);
  // Sizes are in bytes, two for a UTF-16 unit: two units give 4, and the three of the reading give
  // 6.
  EXPECT_EQ(ZemaGetCompositionString(context, GCS_RESULTSTR, nullptr, 0), 4);
  EXPECT_EQ(ZemaGetCompositionString(context, GCS_RESULTREADSTR, nullptr, 0), 6);
  char16_t units[8] = {};
  // Five bytes have room for two whole units, so 4 bytes are copied and the odd one is left
  // unused.
  EXPECT_EQ(ZemaGetCompositionString(context, GCS_RESULTREADSTR, units, 5), 4);
  EXPECT_EQ(std::u16string(units), u"かん");
  // Cleared so that nothing left of the reading can pass for the result.
  std::fill(std::begin(units), std::end(units), u'\0');
  EXPECT_EQ(ZemaGetCompositionString(context, GCS_RESULTSTR, units, sizeof units), 4);
  EXPECT_EQ(std::u16string(units), u"漢字");
  EXPECT_EQ(ZemaGetCompositionString(context, 0x400, units, sizeof units), kZemaErrorGeneral);
  ASSERT_TRUE(ZemaReleaseContext(window, context));

  // A result without a reading, claiming more units than it holds.
  BwZemaQueueResult(window, u"字", 5000);
  ASSERT_TRUE(PeekMessageW(&posted, window, 0, 0, PM_REMOVE));
  EXPECT_EQ(posted.lParam, LPARAM{GCS_RESULTSTR});
  context = ZemaGetContext(window);
  // A reading that was not queued has size 0, unlike an unknown index, which is an error.
  EXPECT_EQ(ZemaGetCompositionString(context, GCS_RESULTREADSTR, nullptr, 0), 0);
  // The claim of 5000 units is cut to kZemaResultMaxUnits, and the size is that many units times
  // two bytes.
  EXPECT_EQ(ZemaGetCompositionString(context, GCS_RESULTSTR, nullptr, 0),
            LONG{kZemaResultMaxUnits} * 2);
  ASSERT_TRUE(ZemaReleaseContext(window, context));
  // Outside a held context nothing is read.
  EXPECT_EQ(ZemaGetCompositionString(context, GCS_RESULTSTR, nullptr, 0), 0);
}

}  // namespace
