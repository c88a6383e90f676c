// The view control's answers that come from its document and the
// application: the slide setup's states, the margin state in viewer mode,
// the class it reports, the colours it paints with and the screen its slide
// window covers.
#include <memory>
#include <vector>

#include "shell/ComponentIds.h"
#include "objectmodel/SlideSetup.h"
#include "ViewFixture.h"
#include "bwoleutl/ContainerInterfaces.h"
#include "com/Persist.h"

namespace {

LONG ViewState(CDravView* view, int code) {
  VARIANT answer;
  VariantInit(&answer);
  EXPECT_EQ(view->QueryViewState(code, 0, &answer), 0) << code;
  return answer.lVal;
}

// Puts the system colours a test changed back, also when it fails.
class SysColourChange {
 public:
  SysColourChange(int index, COLORREF colour) : index_(index), old_(GetSysColor(index)) {
    SetSysColors(1, &index_, &colour);
  }
  ~SysColourChange() { SetSysColors(1, &index_, &old_); }

 private:
  INT index_;
  COLORREF old_;
};

// The colour the view erases its background with.
COLORREF ErasedColour(CDravView* view) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
  HGDIOBJ old = SelectObject(dc, bitmap);
  SendMessageW(view->m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  const COLORREF pixel = GetPixel(dc, 2, 2);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return pixel;
}

// The application started as the library's load starts it: the colours
// the view paints with are its snapshot.
class ViewControlSideTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TheDravApp().InitComponent(TheDravApp().m_hInstance));
    ActiveViewTest::SetUp();
  }
  void TearDown() override {
    BwSetSecondaryMonitors(nullptr, 0);
    ActiveViewTest::TearDown();
    TheDravApp().ExitInstance();
  }
  CDravDoc* doc() const { return doc_->get(); }
};

TEST_F(ViewControlSideTest, States2081And2082AnswerFromTheSlideSetup) {
  CSlideSetup* slides = doc()->GetSlideSetup();
  EXPECT_EQ(ViewState(view, 2081), 0);
  slides->SetRunAnimation(true);
  EXPECT_EQ(ViewState(view, 2081), 1);
  // Input mode 2 (page changes) is the default; 1 draws marker strokes.
  EXPECT_EQ(ViewState(view, 2082), 0);
  ASSERT_TRUE(slides->SetInputMode(1));
  EXPECT_EQ(ViewState(view, 2082), 1);
}

TEST_F(ViewControlSideTest, State2023IsZeroInViewerMode) {
  focusPane->SetDisplayMargin(1);
  focusPane->SetMarginFrame(1);
  EXPECT_EQ(ViewState(view, 2023), 1);
  focusPane->SetMarginFrame(0);
  EXPECT_EQ(ViewState(view, 2023), 0);
  focusPane->SetMarginFrame(1);
  doc()->StoreViewerMode(1);
  EXPECT_EQ(ViewState(view, 2023), 0);
  // The plain margin switch (2022) is the pane's own.
  EXPECT_EQ(ViewState(view, 2022), 1);
}

TEST_F(ViewControlSideTest, TheViewReportsItsOwnClassIdentifier) {
  IPersist* persist = nullptr;
  ASSERT_EQ(view->ExternalQueryInterface(&IID_IPersist, reinterpret_cast<void**>(&persist)), S_OK);
  CLSID reported{};
  EXPECT_EQ(persist->GetClassID(&reported), S_OK);
  EXPECT_EQ(reported, com::MakeGuid("205228B6-F42D-11D3-BBF9-00E0290F0CA4"));
  EXPECT_NE(reported, CLSID_DravView);
  persist->Release();
}

TEST_F(ViewControlSideTest, TheBackgroundTakesANewSystemColourAfterNotification11) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(ErasedColour(view), face);
  const COLORREF changed = RGB(30, 60, 90);
  SysColourChange change(COLOR_BTNFACE, changed);
  // The view paints with the colours the application took, until told.
  EXPECT_EQ(ErasedColour(view), face);
  IBwContainerNotify* notify = nullptr;
  ASSERT_EQ(
      doc()->ExternalQueryInterface(&IID_IBwContainerNotify, reinterpret_cast<void**>(&notify)),
      S_OK);
  EXPECT_EQ(notify->OnContainerNotify(11), S_OK);
  notify->Release();
  EXPECT_EQ(ErasedColour(view), changed);
  EXPECT_EQ(TheDravApp().GetSystemColour(COLOR_BTNFACE), changed);
}

TEST_F(ViewControlSideTest, TheSlideWindowCoversTheMonitorOfTheActiveView) {
  const RECT second{1280, 0, 2304, 768};
  BwSetSecondaryMonitors(&second, 1);
  MoveWindow(container->Window(), 1400, 100, 400, 300, TRUE);
  SetFocus(view->m_hWnd);
  ASSERT_EQ(TheDravApp().GetActiveDocument(), doc());
  ASSERT_EQ(doc()->GetActiveView(), view);

  CEditPane* slides = view->CreatePane(CEditPane::kKindSlideShow);
  ASSERT_NE(slides, nullptr);
  RECT covered{};
  ASSERT_TRUE(GetWindowRect(slides->m_hWnd, &covered));
  EXPECT_TRUE(EqualRect(&covered, &second));

  // Back on the primary screen the window covers that screen.
  MoveWindow(container->Window(), 10, 10, 400, 300, TRUE);
  CEditPane* again = view->CreatePane(CEditPane::kKindSlideShow);
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(GetWindowRect(again->m_hWnd, &covered));
  const RECT primary{0, 0, 1280, 1024};
  EXPECT_TRUE(EqualRect(&covered, &primary));
}

}  // namespace
