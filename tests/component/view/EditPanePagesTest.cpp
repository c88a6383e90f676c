// A pane's page switching, planes, activation notices, display switches,
// background colour and the defaults it starts from.
#include "PaneFixture.h"
#include "interaction/SelectionManager.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"

namespace {

using panetest::PaneTest;
using panetest::RecordingMode;

constexpr uint32_t kBackgroundPageCode = 0x2020040;
constexpr uint32_t kSplitHorizontalOffCode = 0x2020031;
constexpr uint32_t kSplitVerticalOffCode = 0x2020032;
constexpr uint32_t kSplitBothCode = 0x2020033;
constexpr uint32_t kMarginAreaOffCode = 0x202003A;

class EditPanePagesTest : public PaneTest {};

TEST_F(EditPanePagesTest, PagesOutsideTheSlotsOrUnderThePageLockAreRefusedAndChangeNothing) {
  ASSERT_EQ(pane->SetCurrentPage(FirstPage() + 1), 1);
  struct Case {
    const char* name;
    int page;
    int16_t lock;
  };
  const Case cases[] = {
      {"slot 0", 0, 0},
      {"the slot count", doc->GetPageSlotCount(), 0},
      {"past the slot count", doc->GetPageSlotCount() + 5, 0},
      {"under the page lock", FirstPage() + 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc->SetPageLock(c.lock);
    const RECT visible = pane->GetVisibleRect();
    EXPECT_EQ(pane->SetCurrentPage(c.page), 0);
    EXPECT_EQ(pane->GetCurrentPage(), FirstPage() + 1);
    EXPECT_EQ(doc->GetCurrentPage(), FirstPage() + 1);
    EXPECT_EQ(ViewState(pane).page, FirstPage() + 1);
    EXPECT_EQ(pane->GetVisibleRect().left, visible.left);
    EXPECT_EQ(pane->GetVisibleRect().top, visible.top);
  }
  doc->SetPageLock(0);
  EXPECT_EQ(pane->SetCurrentPage(FirstPage() + 4), 1);
  EXPECT_EQ(ViewState(pane).page, FirstPage() + 4);
}

TEST_F(EditPanePagesTest, BackgroundAndSpecialPagesPostTheBackgroundCodeNormalPagesWithdrawIt) {
  struct Case {
    int page;
    int pageClass;
    bool posted;
  };
  const Case cases[] = {
      {doc->GetSpecialPageIndex(), 2, true},
      {FirstPage(), 0, false},
      {1, 1, true},
      {FirstPage() - 1, 1, true},  // the last background page
      {doc->GetLastPageIndex(), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    ASSERT_EQ(pane->SetCurrentPage(c.page), 1);
    EXPECT_EQ(pane->GetPageClass(), c.pageClass);
    EXPECT_EQ(Prohibited(kBackgroundPageCode), c.posted);
  }
}

TEST_F(EditPanePagesTest, InputPlaneNumbersAndViewedPlanes) {
  struct Case {
    uint16_t mask;
    int number;
  };
  for (const Case& c : {Case{0x2000, 14}, Case{0x0004, 3}, Case{0x0005, 3}, Case{0, 0}}) {
    pane->SetInputPlaneMask(c.mask);
    EXPECT_EQ(pane->GetInputPlaneNumber(), c.number) << c.mask;
  }
  pane->SetViewPlanes(0xFFFE);  // all but A
  for (int plane : {0, 1, 15}) EXPECT_EQ(pane->IsPlaneViewed(plane), 0) << plane;
  for (int plane : {2, 14}) EXPECT_EQ(pane->IsPlaneViewed(plane), 1) << plane;
}

// Normal and background pages keep input planes of their own: switching
// to a background page shows plane N's, and coming back the normal one.
TEST_F(EditPanePagesTest, TheInputPlanesBelongToThePageClassOfTheCurrentPage) {
  ASSERT_EQ(pane->SetCurrentPage(FirstPage()), 1);
  pane->SetInputPlaneMask(0x0004);
  ASSERT_EQ(pane->SetCurrentPage(2), 1);
  EXPECT_EQ(pane->GetInputPlaneMask(), 8192);
  EXPECT_EQ(pane->GetInputPlaneNumber(), 14);
  pane->SetInputPlaneMask(0);
  EXPECT_EQ(pane->GetInputPlaneNumber(), 0);
  ASSERT_EQ(pane->SetCurrentPage(FirstPage()), 1);
  EXPECT_EQ(pane->GetInputPlaneMask(), 0x0004);
  EXPECT_EQ(pane->GetInputPlaneNumber(), 3);
}

// A page's plane settings go to the set of the current page's class; the
// background pages shown are the pane's own whatever the class.
TEST_F(EditPanePagesTest, PlaneSettingsGoToThePageClassOfTheCurrentPage) {
  ASSERT_EQ(pane->SetCurrentPage(FirstPage()), 1);
  pane->ApplyPagePlaneSettings(0x0002, 0x00F0, 0x000F, 0x0003);
  EXPECT_EQ(pane->GetInputPlaneMask(), 0x0002);
  // Bit 14 joins while the background pages are drawn.
  EXPECT_EQ(pane->GetViewPlaneMask(), 0x40F0);
  EXPECT_EQ(pane->GetSelectPlanes(), 0x000F);
  EXPECT_EQ(pane->GetViewBackPages(), 0x0003);
  EXPECT_EQ(ViewState(pane).planeMask, 0x40F0);
  ASSERT_EQ(pane->SetCurrentPage(1), 1);  // a background page keeps its own masks
  EXPECT_EQ(pane->GetInputPlaneMask(), 8192);
  EXPECT_EQ(pane->GetSelectPlanes(), 0x3FFF);
  pane->ApplyPagePlaneSettings(0x1000, 0x0F00, 0x000F, 0x0001);
  EXPECT_EQ(pane->GetInputPlaneMask(), 0x1000);
  ASSERT_EQ(pane->SetCurrentPage(FirstPage()), 1);
  EXPECT_EQ(pane->GetInputPlaneMask(), 0x0002);
  EXPECT_EQ(pane->GetViewPlaneMask(), 0x40F0);
  EXPECT_EQ(pane->GetViewBackPages(), 0x0001);
}

// A changed rectangle repaints only a pane that tracks its page.
TEST_F(EditPanePagesTest, APageRectUpdateIsTakenOnlyForTheTrackedPage) {
  pane->SetTrackedPage(static_cast<int16_t>(FirstPage() + 2));
  const RECT visible = pane->GetVisibleRect();
  // Inside what the pane shows, so that no edge is cut to the client area.
  const FDMRECT rect{visible.left + 400, visible.top + 400, visible.left + 800, visible.top + 800};
  UpdateWindow(pane->m_hWnd);
  RECT dirty{};
  EXPECT_EQ(pane->UpdatePageRect(FirstPage() + 3, rect), 0);
  EXPECT_FALSE(GetUpdateRect(pane->m_hWnd, &dirty, FALSE));
  EXPECT_EQ(pane->UpdatePageRect(FirstPage() + 2, rect), 1);
  ASSERT_TRUE(GetUpdateRect(pane->m_hWnd, &dirty, FALSE));
  // The rectangle's client pixels, widened by 1 and 2.
  EXPECT_EQ(dirty.left, pane->DocToClientX(rect.left) - 1);
  EXPECT_EQ(dirty.top, pane->DocToClientY(rect.top) - 1);
  EXPECT_EQ(dirty.right, pane->DocToClientX(rect.right) + 2);
  EXPECT_EQ(dirty.bottom, pane->DocToClientY(rect.bottom) + 2);
}

// The view control gives every pane it creates an empty table of handle
// lists; an unbound pane has neither a table nor a document or view.
TEST_F(EditPanePagesTest, APaneOfTheViewHasAnEmptyTableOfHandleLists) {
  CEditPane* fresh = view->CreatePane(CEditPane::kKindEdit);
  ASSERT_NE(fresh, nullptr);
  ASSERT_NE(fresh->GetHandleLists(), nullptr);
  for (int i = 0; i < HandleListTable::kListCount; ++i) {
    EXPECT_EQ(fresh->GetHandleLists()->GetHandleList(i), nullptr) << i;
  }
  CEditPane unbound;
  EXPECT_EQ(unbound.GetHandleLists(), nullptr);
  ASSERT_TRUE(unbound.CreateCompanion());
  EXPECT_EQ(unbound.GetHandleLists()->GetHandleList(0), nullptr);
  EXPECT_THROW(unbound.GetDocument(), CSprException);
  EXPECT_THROW(unbound.GetViewControl(), CSprException);
}

// The store view draws the view planes of the page class with bit 14 (the
// background pages) only while the document shows them and the quality
// draws them; view objects keep bit 15 in the stored mask.
TEST_F(EditPanePagesTest, TheStoreViewGetsTheEffectiveViewPlaneMask) {
  pane->SetViewPlanes(0x00FF);
  EXPECT_EQ(ViewState(pane).planeMask, 0x40FF);
  pane->SetDrawQuality(1);
  pane->SetViewPlanes(0x00FF);
  EXPECT_EQ(ViewState(pane).planeMask, 0x00FF);
  pane->SetDrawQuality(0);
  doc->SetBackPageSwitch(0);
  pane->SetViewPlanes(0x40FF);
  EXPECT_EQ(ViewState(pane).planeMask, 0x00FF);
  doc->SetBackPageSwitch(1);
  doc->SetDisplayView(1);
  EXPECT_EQ(pane->StoreViewPlaneMask(0x00FF), 0x80FF);
  doc->SetSlideMode(true);
  pane->SetViewPlanes(0x00FF);
  EXPECT_EQ(ViewState(pane).planeMask, 0x00FF);  // planes A to N only
  doc->SetSlideMode(false);
}

TEST_F(EditPanePagesTest, APageSwitchTellsTheModeAndClearsTheSelectionUnlessKeptOrDragged) {
  RecordingMode* mode = InstallMode(20);
  ASSERT_NE(mode, nullptr);
  CSelectionManager* selection = doc->GetSelectionManager();
  const std::vector<uint8_t> line = panetest::VisibleLineRecord(pane);
  ASSERT_EQ(doc->AppendFigure(FirstPage(), std::vector<uint8_t>(line).data()), 1);
  auto select = [&] {
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    ASSERT_EQ(selection->AddToWorkingSelection(static_cast<int16_t>(FirstPage()), 0), 1);
    selection->CommitWorkingSelection(1, 0);
    ASSERT_EQ(selection->GetSelectionCount(CSelectionManager::kCurrentSlot), 1);
  };
  struct Case {
    const char* name;
    int state;
    int keep;
    int kept;
  };
  const Case cases[] = {{"idle", CMouseMode::kStateIdle, 0, 0},
                        {"kept", CMouseMode::kStateIdle, 1, 1},
                        {"dragging", CMouseMode::kStateDragging, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(pane->SetCurrentPage(FirstPage(), 1), 1);
    select();
    mode->state = c.state;
    mode->pageChanges.clear();
    ASSERT_EQ(pane->SetCurrentPage(FirstPage() + 1, c.keep), 1);
    EXPECT_EQ(selection->GetSelectionCount(CSelectionManager::kCurrentSlot), c.kept);
    ASSERT_EQ(mode->pageChanges.size(), 1u);
    EXPECT_EQ(mode->pageChanges[0], pane);
  }
  mode->allowsPageChange = 0;
  EXPECT_EQ(pane->SetCurrentPage(FirstPage() + 2), 0);
  EXPECT_EQ(pane->GetCurrentPage(), FirstPage() + 1);
}

// The view's pane activation tells the old pane it was deactivated and the
// new one it was activated; the new one reports its state as update codes.
TEST_F(EditPanePagesTest, ActivationPostsTheSplitAndMarginCodesOfTheNewPane) {
  RecordingMode* mode = InstallMode(20);
  CPaneSplitter* splitter = view->SplitPane(pane);
  ASSERT_NE(splitter, nullptr);
  CEditPane* second = splitter->GetSecondPane();
  ASSERT_EQ(second->GetSplitBesideVertical(), 1);
  ASSERT_EQ(second->GetSplitBesideHorizontal(), 1);
  // The opposite of what activating a pane that may split both ways gives.
  view->AllowOperation(kSplitBothCode);
  view->ProhibitOperation(kSplitHorizontalOffCode);
  view->ProhibitOperation(kSplitVerticalOffCode);
  ASSERT_EQ(view->SetFocusPane(second), 0);
  EXPECT_TRUE(Prohibited(kSplitBothCode));
  EXPECT_FALSE(Prohibited(kSplitHorizontalOffCode));
  EXPECT_FALSE(Prohibited(kSplitVerticalOffCode));
  EXPECT_FALSE(Prohibited(kMarginAreaOffCode));
  EXPECT_EQ(mode->activated, std::vector<CEditPane*>{second});
  EXPECT_EQ(mode->deactivated, std::vector<CEditPane*>{pane});

  pane->SetDisplayMargin(0);  // not the focus pane: nothing reported yet
  EXPECT_FALSE(Prohibited(kMarginAreaOffCode));
  ASSERT_EQ(view->SetFocusPane(pane), 0);
  EXPECT_TRUE(Prohibited(kMarginAreaOffCode));
  EXPECT_EQ(view->SetFocusPane(pane), 1);  // already the focus pane
  EXPECT_EQ(mode->activated.size(), 2u);
}

TEST_F(EditPanePagesTest, SwitchesAreRefusedInSlideModeAndReportedByTheFocusPane) {
  pane->SetSplitBoxes(1, 0);
  EXPECT_TRUE(Prohibited(kSplitHorizontalOffCode));
  EXPECT_FALSE(Prohibited(kSplitVerticalOffCode));
  pane->SetSplitBoxes(1, 1);
  EXPECT_FALSE(Prohibited(kSplitHorizontalOffCode));
  doc->SetSlideMode(true);
  pane->SetDisplayMargin(1);
  pane->SetDisplayDeskTop(1);
  EXPECT_EQ(pane->GetDisplayMargin(), 0);
  EXPECT_EQ(pane->GetDisplayDeskTop(), 0);
  EXPECT_TRUE(Prohibited(kMarginAreaOffCode));
  doc->SetSlideMode(false);
  pane->SetDisplayMargin(1);
  EXPECT_EQ(pane->GetDisplayMargin(), 1);
  EXPECT_FALSE(Prohibited(kMarginAreaOffCode));
}

TEST_F(EditPanePagesTest, TheBackgroundColourFollowsItsModeAndGoesToTheStoreView) {
  struct Case {
    int16_t use;
    COLORREF colour;
    COLORREF effective, contrast;
    bool dark;
  };
  // Weighted brightness 12801 and above is light: (0, 217, 0) gives 12803.
  const Case cases[] = {
      {1, 0x000000, 0x000000, 0xFFFFFF, true}, {1, 0x00D900, 0x00D900, 0, false},
      {1, 0x00D800, 0x00D800, 0, true},        {3, 0x000000, 0xFFFFFF, 0, false},
      {2, 0x123456, 0x336699, 0, true},  // the container's ambient colour
  };
  VARIANT ambient;
  VariantInit(&ambient);
  ambient.vt = VT_I4;
  ambient.lVal = 0x336699;
  container->SetAmbient(DISPID_AMBIENT_BACKCOLOR, ambient);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    pane->SetUseBackColor(c.use);
    pane->ApplyBackColor(c.colour);
    COLORREF effective = 1;
    COLORREF contrast = 1;
    pane->GetBackgroundColor(&effective, &contrast);
    EXPECT_EQ(effective, c.effective);
    EXPECT_EQ(contrast, c.contrast);
    EXPECT_EQ(pane->GetBackgroundIndex(), c.dark ? 1 : 0);
    EXPECT_EQ(ViewState(pane).background, c.effective);
  }
  // An ambient system colour is the system's colour.
  ambient.lVal = static_cast<LONG>(0x80000000u | COLOR_WINDOW);
  container->SetAmbient(DISPID_AMBIENT_BACKCOLOR, ambient);
  EXPECT_EQ(pane->GetBackgroundColor(), GetSysColor(COLOR_WINDOW));
  pane->SetUseBackColor(1);
  pane->ApplyBackColor(0x7FFFFFFF);  // keeps the back colour
  EXPECT_EQ(pane->GetBackgroundColor(), 0x123456u);
}

// A new pane takes its zoom from the view defaults (zoom code, percent) and
// its grid from the grid defaults, the first scale-guide border less 1.
TEST_F(EditPanePagesTest, ANewPaneStartsFromTheViewAndGridDefaults) {
  ProgramSettings& settings = TheDravApp().MutableSettings();
  settings.paneDefaults[0] = CEditPane::kSpecialZoomNone;
  settings.paneDefaults[1] = 150;
  auto& grid = settings.paneDefaultsSecond;
  shared::PutU16LE(&grid[0], 1);  // grid shown
  shared::PutU16LE(&grid[4], 3);  // pattern
  shared::PutU32LE(&grid[8], 0xC0C0C0);
  shared::PutI32LE(&grid[16], 120);  // origin
  shared::PutI32LE(&grid[20], -80);
  shared::PutI32LE(&grid[24], 200);  // interval
  shared::PutI32LE(&grid[28], 300);
  shared::PutU16LE(&grid[32], 4);  // snap divide
  shared::PutU16LE(&grid[34], 5);
  shared::PutU16LE(&grid[36], 1);  // scale guides shown
  shared::PutU16LE(&grid[38], 3);  // border, stored plus 1
  shared::PutU32LE(&grid[40], 0xFF0000);
  shared::PutU16LE(&grid[44], 1);  // snap to scale guides
  CEditPane* fresh = view->CreatePane(CEditPane::kKindEdit);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->GetZoomSpecial(), CEditPane::kSpecialZoomNone);
  EXPECT_EQ(fresh->GetZoom(), 1500);
  EXPECT_EQ(fresh->GetDisplayGrid(), 1);
  EXPECT_EQ(fresh->GetGridPattern(), 3);
  EXPECT_EQ(fresh->GetGridColor(), 0xC0C0C0u);
  EXPECT_EQ(fresh->GetGridOrigin().x, 120);
  EXPECT_EQ(fresh->GetGridOrigin().y, -80);
  EXPECT_EQ(fresh->GetGridInterval().cx, 200);
  EXPECT_EQ(fresh->GetGridInterval().cy, 300);
  EXPECT_EQ(fresh->GetSnapDivideX(), 4);
  EXPECT_EQ(fresh->GetSnapDivideY(), 5);
  EXPECT_EQ(fresh->GetDisplayScaleGuide(), 1);
  EXPECT_EQ(fresh->GetScaleGuideBorder(0), 2);
  EXPECT_EQ(fresh->GetScaleGuideBorder(1), 0xFF0000);
  EXPECT_EQ(fresh->GetSnapScaleGuide(), 1);
  EXPECT_EQ(fresh->GetStoreView() != 0, true);
  EXPECT_EQ(ViewState(fresh).zoomX, 1500);
  EXPECT_EQ(ViewState(fresh).resolutionX, 1000);
}

// A document may have more background pages than a mask has bits: editing
// one of the later ones shows no other background page, and a control of
// such a page never shows behind a normal page.
TEST_F(EditPanePagesTest, BackgroundPagesBeyondTheMaskBitsShowNone) {
  constexpr int kBackPages = 40;
  FDMPAGESET other{};
  ASSERT_TRUE(FdmCreatePageSet(Store(), &other, 3 + kBackPages + 2, kBackPages));
  std::array<int32_t, 4> handles{};
  for (int i = 0; i < 4; ++i) handles[i] = static_cast<int32_t>(other.blocks[i]);
  doc->ChangePageSet(handles, 3, kBackPages);
  ASSERT_EQ(pane->SetCurrentPage(kBackPages), 1);
  pane->SetTrackedPage(kBackPages);
  pane->SetBackEditState(1, 1);
  pane->ApplyBackPages(-1);
  EXPECT_EQ(pane->GetCurrentPage(), kBackPages);
  ASSERT_EQ(pane->SetCurrentPage(kBackPages + 1), 1);
  pane->SetBackEditState(0, 0);
  EXPECT_EQ(pane->GetPageClass(), CEditPane::kPageClassNormal);
}

TEST_F(EditPanePagesTest, AFigureSteppingPaneShowsTheSpecialPageWithItsOwnPlanes) {
  view->SetLayout(CDravView::kLayoutFigureStepping);
  CEditPane* stepping = view->CreatePane(CEditPane::kKindFigureStepping);
  view->SetLayout(CDravView::kLayoutNormal);
  ASSERT_NE(stepping, nullptr);
  EXPECT_EQ(stepping->GetCurrentPage(), doc->GetSpecialPageIndex());
  EXPECT_EQ(stepping->GetPageClass(), CEditPane::kPageClassSpecial);
  EXPECT_EQ(stepping->GetInputPlaneMask(), 1);
  EXPECT_EQ(stepping->GetSelectPlanes(), 0x3FFF);
  EXPECT_EQ(stepping->GetViewBackPages(), 0);
  EXPECT_EQ(stepping->GetZoomSpecial(), CEditPane::kSpecialZoomNone);
}

}  // namespace
