// The core's application object: its window class and what it does with an
// exception that escapes a window procedure of the core.
#include <gtest/gtest.h>

#include "BitmapLabel.h"
#include "CoreAppTestSupport.h"
#include "D11ComApp.h"
#include "ProcessStateGuard.h"
#include "win/Windows.h"
#include "zidu/Exceptions.h"
#include "zidu/Wnd.h"

namespace {

// Messages from WM_APP upwards are left to the application, so this one cannot be mistaken for a
// system message.
constexpr UINT kThrowingMessage = WM_APP + 5;

class CThrowingWnd : public CWnd {
 public:
  // Set before Create: the exception then leaves WM_CREATE, in the middle of CreateEx.
  bool failCreate = false;

 protected:
  int OnCreate(CREATESTRUCTW*) {
    if (failCreate) AfxThrowOleException(E_FAIL);
    return 0;
  }
  void OnPaint() { AfxThrowOleException(E_FAIL); }
  // The throw does not come back, so no result is returned; the answer the sender sees is chosen
  // where the exception is caught.
  LRESULT OnCommand(WPARAM, LPARAM) { AfxThrowOleException(E_FAIL); }
  LRESULT OnThrowing(WPARAM, LPARAM) { AfxThrowMemoryException(); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingWnd, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_MESSAGE(WM_COMMAND, OnCommand)
ON_MESSAGE(kThrowingMessage, OnThrowing)
END_MESSAGE_MAP()

class WndProcException : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    state_.Reset(BwResetWindows);
  }
  void TearDown() override {
    state_.Release();
    CoreTest::TearDown();
  }
  testsupport::ProcessStateGuard state_;
  bool Create(CThrowingWnd& wnd) {
    return wnd.CreateEx(0, nullptr, u"core", WS_OVERLAPPED, 0, 0, 80, 60, nullptr, 0) != FALSE;
  }

  // The windows belong to the core's module.
  AFX_MAINTAIN_STATE2 moduleState_{AfxGetStaticModuleState()};
};

TEST_F(WndProcException, TheModulesInitialisationRegistersTheBitmapLabelClass) {
  WNDCLASSEXW wc{};
  ASSERT_TRUE(GetClassInfoExW(AfxGetInstanceHandle(), core::kBitmapLabelClassName, &wc));
  EXPECT_EQ(wc.style, 0x4008u);
  EXPECT_EQ(wc.lpfnWndProc, &core::BitmapLabelWndProc);
  EXPECT_NE(wc.hCursor, nullptr);
  EXPECT_EQ(AfxGetApp(), &TheCoreApp());
  EXPECT_EQ(TheCoreApp().m_nAppMode, 1);
}

// Both exceptions are caught before they reach the caller of SendMessage. The answer depends on
// the message: 1 for WM_COMMAND, 0 for the private one. One box is expected per exception, and the
// first belongs to the WM_COMMAND failure.
TEST_F(WndProcException, AnEscapedExceptionIsReportedAndAnsweredByMessage) {
  CThrowingWnd wnd;
  ASSERT_TRUE(Create(wnd));
  EXPECT_EQ(wnd.SendMessage(WM_COMMAND, 1, 0), 1);
  EXPECT_EQ(wnd.SendMessage(kThrowingMessage), 0);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, u"general");
  EXPECT_EQ(boxes[0].style, 1u);
}

// An exception out of WM_CREATE or WM_PAINT shows no box. For creation it makes CreateEx fail, so
// Create returns false for the second window.
TEST_F(WndProcException, CreationAndPaintingKeepTheFrameworksHandling) {
  CThrowingWnd wnd;
  ASSERT_TRUE(Create(wnd));
  wnd.Invalidate();
  wnd.UpdateWindow();
  CThrowingWnd refused;
  refused.failCreate = true;
  EXPECT_FALSE(Create(refused));
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
