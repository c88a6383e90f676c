// The application object's services around the active view: the
// next-operation command, the coordinate window and the values it is
// given, and the change attributes copied on activation.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "objectmodel/attributes/Border.h"
#include "shell/CoordinateWindow.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "objectmodel/attributes/Interior.h"
#include "interaction/SelectionManager.h"
#include "ViewFixture.h"
#include "shared/ByteOrder.h"
#include "win/Window.h"

namespace {

// The number has to fit in 16 bits, because a command's number travels in the low word of wParam.
constexpr UINT kNextOperationCommandNumber = 32781;

// The WM_COMMAND messages waiting for hwnd, by command number.
std::vector<WORD> TakeViewCommands(HWND hwnd) {
  std::vector<WORD> commands;
  MSG msg;
  // The equal lower and upper limits take WM_COMMAND alone and leave other messages queued.
  // PM_REMOVE empties the queue, so a second call returns only what was posted since.
  while (PeekMessageW(&msg, hwnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    commands.push_back(LOWORD(msg.wParam));
  }
  return commands;
}

class NextOperationTest : public ViewTest {
 protected:
  void TearDown() override {
    // The application object outlives the test, so the setting goes back to its initial value for
    // the tests that follow.
    app.MutableSettings().editContinue = kInitialSettings.editContinue;
    ViewTest::TearDown();
  }
  CDravControlApp& app = TheDravApp();
};

TEST_F(NextOperationTest, PostsCommand32781ToTheActiveViewsWindowUnlessEditContinueIsOff) {
  ViewTestDocument doc(*container);
  CDravView* view = doc.Activate();
  ASSERT_NE(view, nullptr);
  SetFocus(view->m_hWnd);
  ASSERT_EQ(app.GetActiveView(), view);
  // Throws away commands left from the activation, since the check below compares the whole list
  // with one entry.
  TakeViewCommands(view->m_hWnd);

  EXPECT_TRUE(app.PostNextOperation());
  EXPECT_EQ(TakeViewCommands(view->m_hWnd), std::vector<WORD>{kNextOperationCommandNumber});

  app.MutableSettings().editContinue = 0;
  EXPECT_FALSE(app.PostNextOperation());
  EXPECT_TRUE(TakeViewCommands(view->m_hWnd).empty());
}

TEST_F(NextOperationTest, WithoutAnActiveViewNothingIsPosted) {
  ASSERT_EQ(app.GetActiveView(), nullptr);
  EXPECT_FALSE(app.PostNextOperation());
}

class CoordinateWindowTest : public AppTest {};

// The style bits the window is created with (visibility comes later).
constexpr DWORD kCoordinateStyleMask = 0xFFFF0000u & ~WS_VISIBLE;

TEST_F(CoordinateWindowTest,
       ShowingMakesTheTitledPopUpAtTheRememberedRectangleAndHidingDestroysIt) {
  EXPECT_EQ(app.GetCoordinateWindow(), nullptr);
  app.ShowCoordinateWindow(1);
  CCoordinateWindow* window = app.GetCoordinateWindow();
  ASSERT_NE(window, nullptr);
  HWND hwnd = window->GetHwnd();
  ASSERT_TRUE(IsWindow(hwnd));
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_TRUE(app.IsCoordinateWindowShown());
  WCHAR title[32] = {};
  GetWindowTextW(hwnd, title, 32);
  EXPECT_EQ(std::u16string(title), u"座標表示");
  // The mask keeps the upper half of the style, where the general window styles lie, and leaves
  // out WS_VISIBLE, which is set only after creation.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & kCoordinateStyleMask,
            CCoordinateWindow::kStyleWithCaption);
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect.left, 853);
  EXPECT_EQ(rect.top, 562);

  // The same pointer afterwards shows that the window was not destroyed and made again.
  app.ShowCoordinateWindow(1);  // the current value: nothing changes
  EXPECT_EQ(app.GetCoordinateWindow(), window);

  app.ShowCoordinateWindow(0);
  EXPECT_EQ(app.GetCoordinateWindow(), nullptr);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(app.IsCoordinateWindowShown());
  // The class was unregistered, so it can be registered afresh.
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = app.m_hInstance;
  wc.lpszClassName = CCoordinateWindow::kClassName;
  // Registering a name that the module already holds returns 0, so a nonzero result proves that
  // hiding removed the class.
  EXPECT_NE(RegisterClassW(&wc), 0);
  // Taken away again, or the next coordinate window could not register its own class under this
  // name.
  UnregisterClassW(CCoordinateWindow::kClassName, app.m_hInstance);
}

TEST_F(CoordinateWindowTest, WithoutTheTitleSettingTheWindowHasABorderInstead) {
  // Set before showing, because the style is chosen when the window is created.
  app.MutableSettings().coordinateWindowTitleShown = 0;
  app.ShowCoordinateWindow(1);
  ASSERT_NE(app.GetCoordinateWindow(), nullptr);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(app.GetCoordinateWindow()->GetHwnd(), GWL_STYLE)) &
                kCoordinateStyleMask,
            CCoordinateWindow::kStyleWithoutCaption);
}

TEST_F(CoordinateWindowTest, ShutdownDestroysTheWindowAndClearsTheShownSetting) {
  app.ShowCoordinateWindow(1);
  HWND hwnd = app.GetCoordinateWindow()->GetHwnd();
  // The window is still open here, so the shutdown itself has to destroy it and clear the setting.
  app.ExitInstance();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(app.GetCoordinateWindow(), nullptr);
  EXPECT_FALSE(app.IsCoordinateWindowShown());
  // Starts the component again, so the test ends in the running state that the fixture had set up.
  ASSERT_TRUE(app.InitComponent(app.m_hInstance));
}

TEST_F(CoordinateWindowTest, NoticesReachTheWindowOnlyWhileItIsShown) {
  app.NotifyCoordinateWindow(5);  // no window: nothing to reach
  app.ShowCoordinateWindow(1);
  CCoordinateWindow* window = app.GetCoordinateWindow();
  // The 5 sent before the window existed was dropped, not kept for delivery on opening.
  EXPECT_FALSE(window->GetLastValue().has_value());
  app.NotifyCoordinateWindow(7);
  EXPECT_EQ(window->GetLastValue(), 7);
  // Shown but without its window (it could not be made or was closed).
  window->Close();
  // Close ends only the system window; the object stays and can still be asked. The 9 must not
  // arrive, so the last value remains 7.
  app.NotifyCoordinateWindow(9);
  EXPECT_EQ(window->GetLastValue(), 7);
}

class CoordinatePointTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    // The component starts after the view fixture is ready and is shut down before that fixture is
    // taken apart.
    ASSERT_TRUE(app.InitComponent(app.m_hInstance));
  }
  void TearDown() override {
    app.ExitInstance();
    ViewTest::TearDown();
  }
  CDravControlApp& app = TheDravApp();
};

TEST_F(CoordinatePointTest, OnlyPanesOfTheActiveViewUpdateTheWindowAndActivationRebindsIt) {
  ViewTestDocument first(*container);
  ViewTestDocument second(*container);
  CDravView* firstView = first.Activate();
  CDravView* secondView = second.Activate();
  ASSERT_NE(firstView, nullptr);
  ASSERT_NE(secondView, nullptr);
  SetFocus(firstView->m_hWnd);
  ASSERT_EQ(app.GetActiveView(), firstView);

  // This point comes before the window exists and must leave no trace once the window is shown.
  app.UpdateCoordinateWindow(firstView->GetPaneAtIndex(0), 1, 2);  // not shown yet
  app.ShowCoordinateWindow(1);
  CCoordinateWindow* window = app.GetCoordinateWindow();
  // A new window is bound at once to the active view's document, without waiting for the next
  // activation.
  EXPECT_EQ(window->GetDocument(), first.get());
  EXPECT_FALSE(window->GetLastPoint().has_value());

  // The second view has a pane but not the focus, so its point is ignored.
  app.UpdateCoordinateWindow(secondView->GetPaneAtIndex(0), 3, 4);
  EXPECT_FALSE(window->GetLastPoint().has_value());
  app.UpdateCoordinateWindow(firstView->GetPaneAtIndex(0), 5, 6);
  ASSERT_TRUE(window->GetLastPoint().has_value());
  EXPECT_EQ(window->GetLastPoint()->x, 5);
  EXPECT_EQ(window->GetLastPoint()->y, 6);
  // A null pane is accepted and changes nothing: the last point keeps x at 5.
  app.UpdateCoordinateWindow(nullptr, 7, 8);
  EXPECT_EQ(window->GetLastPoint()->x, 5);

  // Moving the focus is enough to bind the open window to the other document; it is not shown
  // again.
  SetFocus(secondView->m_hWnd);
  EXPECT_EQ(window->GetDocument(), second.get());
  app.ShowCoordinateWindow(0);
}

TEST_F(CoordinatePointTest, TheWindowLetsGoOfADocumentThatIsDestroyed) {
  // Shown while no document exists, so the binding checked below can come only from the later
  // activation.
  app.ShowCoordinateWindow(1);
  CCoordinateWindow* window = app.GetCoordinateWindow();
  {
    ViewTestDocument doc(*container);
    CDravView* view = doc.Activate();
    ASSERT_NE(view, nullptr);
    SetFocus(view->m_hWnd);
    ASSERT_EQ(window->GetDocument(), doc.get());
  }
  // The document went out of scope while the window was open. The window must have dropped its
  // pointer, or it would now refer to a destroyed object.
  EXPECT_EQ(window->GetDocument(), nullptr);
  app.ShowCoordinateWindow(0);
}

TEST_F(CoordinatePointTest, TheTitleNamesTheCurrentDocumentsUnit) {
  ViewTestDocument doc(*container);
  CDravView* view = doc.Activate();
  ASSERT_NE(view, nullptr);
  SetFocus(view->m_hWnd);
  app.ShowCoordinateWindow(1);
  HWND hwnd = app.GetCoordinateWindow()->GetHwnd();
  struct Case {
    DocumentUserUnit unit;
    uint16_t exponent;
    const char16_t* name;
    const char16_t* title;
  };
  // A custom unit is titled with its exponent and name, so 3 and "km" give "E3 km". With exponent
  // 0 and an empty name the title falls back to "user".
  const Case cases[] = {
      {DocumentUserUnit::kMillimetre, 0, u"", u"座標表示(mm)"},
      {DocumentUserUnit::kInch, 0, u"", u"座標表示(inch)"},
      {DocumentUserUnit::kCustom, 3, u"km", u"座標表示(E3 km)"},
      {DocumentUserUnit::kCustom, 0, u"", u"座標表示(user)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.unit) << " " << c.exponent);
    DocumentCoordinateState& settings = doc.get()->CoordinateSettings();
    settings.unit = c.unit;
    settings.unitSubMode = c.exponent;
    settings.unitName = c.name;
    // Empties the update region first, so that a region found after the refresh was caused by the
    // refresh.
    ValidateRect(hwnd, nullptr);
    doc.get()->RefreshCoordinateWindowTitle();
    WCHAR title[32] = {};
    GetWindowTextW(hwnd, title, 32);
    EXPECT_EQ(std::u16string(title), c.title);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
  }
  // Showing it again changes nothing, not even a repaint.
  ValidateRect(hwnd, nullptr);
  // The title is already right, so this call must leave the update region empty.
  app.ShowCoordinateWindow(1);
  EXPECT_EQ(app.GetCoordinateWindow()->GetHwnd(), hwnd);
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
  app.ShowCoordinateWindow(0);
}

TEST_F(CoordinatePointTest, CaptionOffRemovesTheTitleBarAndRecomputesTheFrame) {
  // These bits are WS_CAPTION (0x00C00000) and WS_SYSMENU (0x00080000) together; the next constant
  // is WS_EX_TOOLWINDOW.
  constexpr DWORD kTitleAndMenu = 0x00C80000;
  constexpr DWORD kToolWindow = 0x80;
  app.ShowCoordinateWindow(1);
  HWND hwnd = app.GetCoordinateWindow()->GetHwnd();
  // Height of the frame without the client area. A client rectangle starts at 0, so its bottom is
  // already its height.
  const auto frameHeight = [hwnd] {
    RECT outer{};
    RECT client{};
    GetWindowRect(hwnd, &outer);
    GetClientRect(hwnd, &client);
    return (outer.bottom - outer.top) - client.bottom;
  };
  const int titled = frameHeight();
  app.SetCoordinateWindowCaption(0);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & kTitleAndMenu, 0u);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)) & kToolWindow, 0u);
  // Changing the style bits alone does not move the frame, so the smaller height shows that it was
  // computed again.
  EXPECT_LT(frameHeight(), titled);
  EXPECT_EQ(app.Settings().coordinateWindowTitleShown, 0);

  app.SetCoordinateWindowCaption(1);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & kTitleAndMenu, kTitleAndMenu);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)) & CCoordinateWindow::kExStyle,
            CCoordinateWindow::kExStyle);
  EXPECT_EQ(frameHeight(), titled);
  // Without a window the value is only stored, and a new window takes it.
  app.ShowCoordinateWindow(0);
  // Hidden at this point, so the call can only store the value; the style check below proves that
  // the next window reads it.
  app.SetCoordinateWindowCaption(0);
  app.ShowCoordinateWindow(1);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(app.GetCoordinateWindow()->GetHwnd(), GWL_STYLE)) &
                kCoordinateStyleMask,
            CCoordinateWindow::kStyleWithoutCaption);
  // Puts the title setting back to 1, since settings belong to the application object and not to
  // the window.
  app.SetCoordinateWindowCaption(1);
  app.ShowCoordinateWindow(0);
}

TEST_F(CoordinatePointTest, ValuesGivenWhileTheWindowIsHiddenAreNotDrawn) {
  std::vector<uint8_t> line(42, 0);
  // The rest of the record stays zero. Offset 2 holds the same type number that SelectLine uses
  // for a line, and offset 4 holds the record's own size of 42, both with the low byte first.
  line[0] = 1;
  shared::PutU16LE(line.data() + 2, 0x6001);
  shared::PutU16LE(line.data() + 4, 42);
  app.ShowCoordinateValue(line.data(), 2, 0);
  app.ShowCoordinateWindow(1);
  CCoordinateWindow* window = app.GetCoordinateWindow();
  // Opening the window does not bring up the value given before; the same call has to be made
  // again to start measuring.
  EXPECT_FALSE(window->IsMeasuring());
  EXPECT_TRUE(window->GetLastRecord().empty());
  app.ShowCoordinateValue(line.data(), 2, 0);
  EXPECT_TRUE(window->IsMeasuring());
  app.ClearCoordinateValue();
  EXPECT_FALSE(window->IsMeasuring());
  app.ShowCoordinateWindow(0);
}

TEST_F(CoordinatePointTest, SimpleDisplayIsKeptInvertedAndReachesTheWindow) {
  app.ShowCoordinateWindow(1);
  CCoordinateWindow* window = app.GetCoordinateWindow();
  app.NotifyCoordinateWindow(14);
  EXPECT_EQ(window->GetCellCount(), 5);  // the full display by default
  // The argument and the stored field run opposite ways: 1 is stored as 0 and gives the short
  // display of 2 cells, while 0 is stored as 1 and gives 5.
  app.SetSimpleCoordinate(1);
  EXPECT_EQ(app.Settings().simpleCoordinateDisplay, 0);
  EXPECT_EQ(window->GetCellCount(), 2);
  app.SetSimpleCoordinate(0);
  EXPECT_EQ(app.Settings().simpleCoordinateDisplay, 1);
  EXPECT_EQ(window->GetCellCount(), 5);
  app.ShowCoordinateWindow(0);
}

TEST_F(CoordinatePointTest, ANewFontSizeIsStoredAndTheWindowMeasuresAgain) {
  app.ShowCoordinateWindow(1);
  CCoordinateWindow* window = app.GetCoordinateWindow();
  const int medium = window->GetFontHeight();
  app.SetCoordinateFontSize(3);
  EXPECT_EQ(app.Settings().coordinateWindowFontSize, 3);
  EXPECT_GT(window->GetFontHeight(), medium);
  // Returning to the initial size shows that the height follows the setting both ways, and leaves
  // the setting as it was found.
  app.SetCoordinateFontSize(kInitialSettings.coordinateWindowFontSize);
  EXPECT_EQ(window->GetFontHeight(), medium);
  app.ShowCoordinateWindow(0);
}

class ChangeAttributesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    doc.reset(new CDravDoc);
    doc->InitializeData();
    // A copy of the input border, taken before a test can change it; TearDown writes it back.
    saved.CopyFrom(*doc->GetBorder(0));
  }
  void TearDown() override {
    // The application must let go of the document before it is released below, and the border is
    // restored while the document still exists.
    app.SetActiveDocument(nullptr);
    app.SetCopyChangeAttributes(0);
    doc->GetBorder(0)->CopyFrom(saved);
    doc.reset();
    AppTest::TearDown();
  }
  // Appends a solid line of the colour and weight (1/40 mm) to the first
  // page and makes it the current selection, without a notice.
  void SelectLine(uint32_t colour, uint16_t weight) {
    // Builds the line as raw record bytes: type at offset 2, size at 4, weight at 8 and colour at
    // 10, each with the low byte first.
    uint8_t line[32] = {};
    line[0] = 1;
    shared::PutU16LE(line + 2, 0x6001);
    shared::PutU16LE(line + 4, sizeof(line));
    shared::PutU16LE(line + 8, weight);
    shared::PutU32LE(line + 10, colour);
    shared::PutI32LE(line + 24, 400);
    const int page = doc->GetFirstPageIndex();
    ASSERT_EQ(doc->AppendFigure(page, line), 1);
    CSelectionManager* selection = doc->GetSelectionManager();
    // Emptied first, so that the new line is the whole selection and its colour and weight decide
    // the summary.
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    // A new figure is appended at the end, so its index is the figure count less one.
    ASSERT_EQ(
        selection->AddToWorkingSelection(static_cast<int16_t>(page), doc->GetFigureCount(page) - 1),
        1);
    selection->CommitWorkingSelection(1, 0);
  }

  struct ReleaseDoc {
    // The document is given back through InternalRelease, not by a plain delete.
    void operator()(CDravDoc* d) const { d->InternalRelease(); }
  };
  std::unique_ptr<CDravDoc, ReleaseDoc> doc;
  CBorder saved;
};

// Activating a document summarises its selection into the change sets;
// only while the switch is set does the summary reach the current sets.
TEST_F(ChangeAttributesTest, ActivationCopiesTheSummaryIntoTheCurrentSetsOnlyWhileTheSwitchIsSet) {
  // A weight of 20 in units of 1/40 mm is 0.5 mm, which a double holds exactly, so the checks can
  // compare for equality.
  SelectLine(0x0000FF, 20);
  ASSERT_EQ(doc->GetBorder(0)->m_color, CBorder::kDefaultColor);
  app.SetActiveDocument(doc.get());
  EXPECT_EQ(doc->GetChangeBorder()->m_color, 0x0000FFu);
  EXPECT_EQ(doc->GetChangeBorder()->m_weight, 0.5);
  // With the switch off the summary stops at the change border, and the input border keeps its
  // default colour.
  EXPECT_EQ(doc->GetBorder(0)->m_color, CBorder::kDefaultColor);

  // Deactivated first, because activating the document that is already active would skip the
  // copying under test.
  app.SetActiveDocument(nullptr);
  app.SetCopyChangeAttributes(1);
  app.SetActiveDocument(doc.get());
  EXPECT_EQ(doc->GetBorder(0)->m_color, 0x0000FFu);
  EXPECT_EQ(doc->GetBorder(0)->m_weight, 0.5);
  // The change sets themselves stay apart from the input ones.
  EXPECT_NE(doc->GetChangeBorder(), doc->GetBorder(0));
}

// Activating the document that is active already runs none of the
// activation's steps: no summary, nothing copied.
TEST_F(ChangeAttributesTest, ActivatingTheActiveDocumentAgainRunsNoSummaryAndCopiesNothing) {
  SelectLine(0x0000FF, 20);
  app.SetCopyChangeAttributes(1);
  // The result is 1 when the active document changes and 0 when it was active already.
  ASSERT_EQ(app.SetActiveDocument(doc.get()), 1);
  ASSERT_EQ(doc->GetBorder(0)->m_color, 0x0000FFu);

  // A colour unlike the line's serves as a mark: if the second activation copied again, it would
  // turn back to 0x0000FF.
  doc->GetBorder(0)->m_color = 0x00FF00;
  EXPECT_EQ(app.SetActiveDocument(doc.get()), 0);
  EXPECT_EQ(doc->GetBorder(0)->m_color, 0x00FF00u);
}

}  // namespace
