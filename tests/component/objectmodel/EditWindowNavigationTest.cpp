// The edit window's zoom, scroll, split and redraw members by name.
#include <gtest/gtest.h>

#include "EditWindowsFixture.h"
#include "interaction/ZoomPanMode.h"
#include "objectmodel/EditSetup.h"

namespace panecalls {
namespace {

constexpr int16_t kHundredPercent = 1000;
constexpr int kZoomInModeType = 77;
constexpr int kSelectModeType = 1;

class EditWindowNavigationTest : public EditWindowsTest {
 protected:
  void SetUp() override {
    EditWindowsTest::SetUp();
    window = Current();
    ASSERT_TRUE(window);
    ASSERT_EQ(doc->GetZoomBase(), 1000);
    // A new pane fits its paper and places it at its first paint; the
    // tests start after that paint, from the user's 100 %.
    ::UpdateWindow(activePane->m_hWnd);
    activePane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
    activePane->ZoomAboutClientCentre(kHundredPercent);
    ::UpdateWindow(activePane->m_hWnd);
    ASSERT_EQ(activePane->GetZoom(), kHundredPercent);
  }
  void ReleaseObjects() override {
    window = ObjectRef();
    EditWindowsTest::ReleaseObjects();
  }
  int32_t Run(const char16_t* name, std::vector<ScriptValue> args) {
    OwnedScriptValue result;
    return Method(window.get(), name, std::move(args), &result);
  }
  bool RunForBool(const char16_t* name, std::vector<ScriptValue> args) {
    return CallForBool(window.get(), name, std::move(args));
  }
  static POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  ObjectRef window;
};

TEST_F(EditWindowNavigationTest, ZoomingOutHappensAtOnceAboutTheCentre) {
  const POINT before = Centre(activePane->GetVisibleRect());
  Put(window.get(), u"Zoom", Real(50));
  EXPECT_EQ(activePane->GetZoom(), 500);
  EXPECT_DOUBLE_EQ(GetReal(window.get(), u"Zoom"), 50.0);
  const POINT after = Centre(activePane->GetVisibleRect());
  const int32_t tolerance = activePane->ClientToDocLengthX(2);
  EXPECT_NEAR(after.x, before.x, tolerance);
  EXPECT_NEAR(after.y, before.y, tolerance);
  EXPECT_EQ(GetLong(window.get(), u"ZoomSpecial"), 1);
}

TEST_F(EditWindowNavigationTest, ZoomingInStartsTheInteractiveZoomWhichHoldsOffFurtherRequests) {
  Put(window.get(), u"Zoom", Real(200));
  EXPECT_EQ(doc->GetInputModeType(), kZoomInModeType);
  EXPECT_TRUE(activePane->IsInteractiveZoom());
  EXPECT_EQ(activePane->GetPendingZoom(), 2000);
  EXPECT_EQ(activePane->GetZoom(), kHundredPercent);
  Put(window.get(), u"Zoom", Real(50));
  ASSERT_EQ(Run(u"ChangeZoom", {Short(4)}), 0);
  EXPECT_EQ(activePane->GetZoom(), kHundredPercent);
  // Once another mode has replaced the zoom-in, requests act again.
  ASSERT_EQ(doc->SetInputMode(kSelectModeType), 1);
  EXPECT_FALSE(activePane->IsInteractiveZoom());
  Put(window.get(), u"Zoom", Real(50));
  EXPECT_EQ(activePane->GetZoom(), 500);
}

// A zoom above the current one waits for the user to place it: the frame
// of the area it shows follows the pointer, and a click zooms there, to
// that zoom with the code asked for (the preset's own, or 1 for a zoom
// given in percent); then further requests act again.
TEST_F(EditWindowNavigationTest, AZoomInIsPlacedByTheUsersClickAtItsZoomAndCode) {
  constexpr int32_t kTwoHundredPercentCode = 108;
  struct Case {
    const char16_t* member;
    ScriptValue value;
    int code;
  };
  const Case cases[] = {{u"ZoomSpecial", Long(kTwoHundredPercentCode), kTwoHundredPercentCode},
                        {u"Zoom", Real(200), CEditPane::kSpecialZoomNone}};
  ASSERT_EQ(doc->GetEditSetup()->m_zoomMode, CZoomPanMode::kFrameTool);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member, c.member + std::char_traits<char16_t>::length(c.member)));
    ASSERT_EQ(doc->SetInputMode(kSelectModeType), 1);
    activePane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
    activePane->ZoomAboutClientCentre(kHundredPercent);
    const int target = activePane->ChooseZoom(kHundredPercent, kTwoHundredPercentCode, 0);
    ASSERT_EQ(target, 2 * kHundredPercent);
    Put(window.get(), c.member, c.value);
    auto* mode = dynamic_cast<CZoomPanMode*>(doc->GetCurrentMode());
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(activePane->GetZoom(), kHundredPercent) << "nothing changes before the click";
    // The frame shows the area the zoom asked for.
    EXPECT_EQ(mode->GetTargetZoom(), target);
    const RECT shown = activePane->GetVisibleRect();
    EXPECT_EQ(mode->GetFrameWidth(),
              static_cast<int32_t>(int64_t{shown.right - shown.left} * kHundredPercent / target));
    // The user clicks a quarter of the way in from the view's top left.
    const POINT picked{shown.left + (shown.right - shown.left) / 4,
                       shown.top + (shown.bottom - shown.top) / 4};
    const int page = activePane->GetCurrentPage();
    mode->OnMouseMove(0, page, picked.x, picked.y);
    mode->OnLButtonUp(0, page, picked.x, picked.y);
    EXPECT_EQ(activePane->GetZoom(), target);
    EXPECT_DOUBLE_EQ(GetReal(window.get(), u"Zoom"), 200.0);
    EXPECT_EQ(GetLong(window.get(), u"ZoomSpecial"), c.code);
    // The picked point is the middle of the view now.
    const POINT centre = Centre(activePane->GetVisibleRect());
    const int32_t tolerance = activePane->ClientToDocLengthX(2);
    EXPECT_NEAR(centre.x, picked.x, tolerance);
    EXPECT_NEAR(centre.y, picked.y, tolerance);
    EXPECT_FALSE(activePane->IsInteractiveZoom());
    Put(window.get(), u"Zoom", Real(50));
    EXPECT_EQ(activePane->GetZoom(), kHundredPercent / 2) << "requests act again";
  }
}

TEST_F(EditWindowNavigationTest, ChangeZoomToTheSelectionWithoutOneOnlyPostsTheLayoutUpdates) {
  view->AllowOperation(CDravView::kJointBothOffCode);
  const RECT before = activePane->GetVisibleRect();
  const int special = activePane->GetZoomSpecial();
  ASSERT_EQ(Run(u"ChangeZoom", {Short(2)}), 0);
  EXPECT_EQ(view->IsCommandProhibited(CDravView::kJointBothOffCode), 1);
  EXPECT_EQ(activePane->GetZoom(), kHundredPercent);
  EXPECT_EQ(activePane->GetZoomSpecial(), special);
  EXPECT_EQ(activePane->GetVisibleRect().left, before.left);
  EXPECT_EQ(activePane->GetVisibleRect().top, before.top);
}

TEST_F(EditWindowNavigationTest, UnknownKeysAndPositionsDoNothing) {
  const RECT before = activePane->GetVisibleRect();
  ASSERT_EQ(Run(u"KeyScroll", {Short(9)}), 0);
  ASSERT_EQ(Run(u"MoveScreen", {Short(0), Short(10)}), 0);
  EXPECT_EQ(activePane->GetVisibleRect().left, before.left);
  EXPECT_EQ(activePane->GetVisibleRect().top, before.top);
}

// Keys 1 to 8 act as the pane's own up, down, left, right, page up, page
// down, home and end keys: the arrows scroll, the page keys turn the page.
TEST_F(EditWindowNavigationTest, KeyScrollMovesAsThePanesKeys) {
  const struct {
    int16_t key;
    int vertical;  // sign of the move of the top edge
    int horizontal;
    int pages;  // pages turned
  } cases[] = {{2, 1, 0, 0},  {1, -1, 0, 0}, {4, 0, 1, 0},
               {3, 0, -1, 0}, {6, 0, 0, 1},  {5, 0, 0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const RECT before = activePane->GetVisibleRect();
    const int page = activePane->GetCurrentPage();
    ASSERT_EQ(Run(u"KeyScroll", {Short(c.key)}), 0);
    EXPECT_EQ(activePane->GetCurrentPage(), page + c.pages);
    if (c.pages != 0) continue;
    const RECT after = activePane->GetVisibleRect();
    EXPECT_EQ((after.top > before.top) - (after.top < before.top), c.vertical);
    EXPECT_EQ((after.left > before.left) - (after.left < before.left), c.horizontal);
  }
}

// A pane alone in its view splits as the split command splits it; mode 0
// has no neighbour to close then.
TEST_F(EditWindowNavigationTest, SplitDividesAPaneAloneInItsView) {
  ASSERT_EQ(view->GetPaneCount(), 1);
  EXPECT_FALSE(RunForBool(u"Split", {Short(0), Short(50)}));
  EXPECT_TRUE(RunForBool(u"Split", {Short(1), Short(50)}));
  EXPECT_EQ(view->GetPaneCount(), 2);
  EXPECT_EQ(view->GetPaneAtIndex(0), activePane);
}

// A pane that is its node's second pane stays on side 2 of the node that
// splits it; the new pane takes side 1.
TEST_F(EditWindowNavigationTest, SplitKeepsASecondPaneOnSide2) {
  // One above the other, the second pane with most of the room.
  ASSERT_NE(view->SplitPaneAt(activePane, 1, 10), nullptr);
  CEditPane* second = view->GetPaneAtIndex(1);
  const ObjectRef other = Item(2);
  ASSERT_TRUE(other);
  ASSERT_TRUE(second->GetSplitBesideHorizontal());
  EXPECT_TRUE(CallForBool(other.get(), u"Split", {Short(1), Short(50)}));
  ASSERT_EQ(view->GetPaneCount(), 3);
  CPaneSplitter* node = view->FindSplitterOfPane(second);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetSecondPane(), second);
  EXPECT_NE(node->GetFirstPane(), activePane);
  EXPECT_EQ(view->FindSplitterOfPane(activePane)->GetFirstPane(), activePane);
}

// Without room for two panes the split does not stand, and the second pane
// keeps its place and its edit window.
TEST_F(EditWindowNavigationTest, ASecondPaneWithoutRoomForTwoStaysAsItIs) {
  CEditPane* second = SplitActivePane();
  const ObjectRef other = Item(2);
  ASSERT_TRUE(other);
  EXPECT_FALSE(CallForBool(other.get(), u"Split", {Short(1), Short(50)}));
  ASSERT_EQ(view->GetPaneCount(), 2);
  EXPECT_EQ(view->GetPaneAtIndex(1), second);
  OwnedScriptValue zoom;
  EXPECT_EQ(Get(other.get(), u"Zoom", &zoom), 0);
}

TEST_F(EditWindowNavigationTest, SplitRefusesRatiosOutside10To90AndMode0KeepsOnlyThisPane) {
  CEditPane* second = SplitActivePane();
  const ObjectRef other = Item(2);
  for (int16_t ratio : {int16_t{9}, int16_t{91}}) {
    SCOPED_TRACE(ratio);
    EXPECT_FALSE(RunForBool(u"Split", {Short(1), Short(ratio)}));
    EXPECT_EQ(view->GetPaneCount(), 2);
  }
  EXPECT_FALSE(RunForBool(u"Split", {Short(3), Short(50)}));
  EXPECT_TRUE(RunForBool(u"Split", {Short(0), Short(50)}));
  EXPECT_EQ(view->GetPaneCount(), 1);
  EXPECT_EQ(view->GetPaneAtIndex(0), activePane);
  EXPECT_LT(view->GetPaneListIndex(second), 0);
  OwnedScriptValue result;
  EXPECT_EQ(Get(other.get(), u"Zoom", &result), kNotConnected);
}

// XMax and YMax are a width and a height: 20 and 10 past the left edge
// redraw from 20 to 30.
TEST_F(EditWindowNavigationTest, PartRedrawTakesItsLastTwoValuesAsTheSize) {
  const RECT visible = activePane->GetVisibleRect();
  const double left = doc->ToUserXReal(visible.left) + 20;
  const double top = doc->ToUserYReal((visible.top + visible.bottom) / 2);
  const int slot = activePane->GetCurrentPage() - doc->GetBackPageCount();
  Validate(activePane);
  ASSERT_FALSE(NeedsRepaint(activePane));
  ASSERT_EQ(Run(u"PartRedraw",
                {Short(static_cast<int16_t>(slot)), Real(left), Real(top), Real(10), Real(10)}),
            0);
  ASSERT_TRUE(NeedsRepaint(activePane));
  const RECT r = UpdateRect(activePane);
  EXPECT_EQ(r.left, activePane->DocToClientX(doc->FromUserX(left)) - 1);
  EXPECT_EQ(r.right, activePane->DocToClientX(doc->FromUserX(left + 10)) + 2);
}

TEST_F(EditWindowNavigationTest, PartRedrawOfASizePastTheIntRangeRedrawsNothing) {
  const RECT visible = activePane->GetVisibleRect();
  const double left = doc->ToUserXReal(visible.left) + 20;
  const double top = doc->ToUserYReal((visible.top + visible.bottom) / 2);
  const int slot = activePane->GetCurrentPage() - doc->GetBackPageCount();
  Validate(activePane);
  ASSERT_EQ(Run(u"PartRedraw",
                {Short(static_cast<int16_t>(slot)), Real(left), Real(top), Real(1e30), Real(10)}),
            0);
  EXPECT_FALSE(NeedsRepaint(activePane));
}

TEST_F(EditWindowNavigationTest, RenewDisplayRegionUsesOnlyItsCorner) {
  const int32_t left = CDravDoc::kPageOrigin + 800;
  const int32_t top = CDravDoc::kPageOrigin + 1200;
  ASSERT_EQ(Run(u"RenewDisplayRegion", {Long(left), Long(top), Long(0), Long(0)}), 0);
  const RECT first = activePane->GetVisibleRect();
  ASSERT_EQ(Run(u"RenewDisplayRegion", {Long(left), Long(top), Long(left + 9000), Long(-5)}), 0);
  const RECT second = activePane->GetVisibleRect();
  // The pane keeps its origin on its scroll unit.
  const int32_t unit = activePane->GetScrollUnit();
  EXPECT_NEAR(first.left, left, unit);
  EXPECT_NEAR(first.top, top, unit);
  EXPECT_EQ(second.left, first.left);
  EXPECT_EQ(second.top, first.top);
  EXPECT_EQ(second.right, first.right);
  EXPECT_EQ(second.bottom, first.bottom);
}

// The position counts pixels from the page corner, and only while the
// display is locked.
TEST_F(EditWindowNavigationTest, ViewPositionXActsOnlyUnderTheDisplayLock) {
  const RECT before = activePane->GetVisibleRect();
  Put(window.get(), u"ViewPositionX", Short(10));
  EXPECT_EQ(activePane->GetVisibleRect().left, before.left);
  SetDisplayLock(true);
  Put(window.get(), u"ViewPositionX", Short(10));
  EXPECT_NEAR(activePane->GetVisibleRect().left,
              CDravDoc::kPageOrigin - activePane->ClientToDocLengthX(10),
              activePane->GetScrollUnit());
  EXPECT_EQ(activePane->GetVisibleRect().top, before.top);
}

// PreZoom swaps back to the previous special-zoom code; from the explicit
// code 1 it also takes the previous zoom again.
TEST_F(EditWindowNavigationTest, PreZoomReturnsToThePreviousZoom) {
  Put(window.get(), u"ZoomSpecial", Long(CEditPane::kSpecialZoomWholePaper));
  ASSERT_EQ(GetLong(window.get(), u"ZoomSpecial"), CEditPane::kSpecialZoomWholePaper);
  const int wholePaper = activePane->GetZoom();
  ASSERT_NE(wholePaper, kHundredPercent);
  ASSERT_EQ(Run(u"PreZoom", {}), 0);
  EXPECT_EQ(GetLong(window.get(), u"ZoomSpecial"), CEditPane::kSpecialZoomNone);
  EXPECT_EQ(activePane->GetZoom(), kHundredPercent);
  ASSERT_EQ(Run(u"PreZoom", {}), 0);
  EXPECT_EQ(GetLong(window.get(), u"ZoomSpecial"), CEditPane::kSpecialZoomWholePaper);
  EXPECT_EQ(activePane->GetZoom(), wholePaper);
}

// In the layout display a zoom-in happens at once, and the panes' scroll
// link is switched off.
TEST_F(EditWindowNavigationTest, ZoomingInWithinTheLayoutDisplayHappensAtOnce) {
  view->SetJointV(true);
  const ObjectRef layout = CallForObject(&view->m_xScript, u"LayoutSetup", {}, kSprInvokeGet);
  ASSERT_TRUE(layout);
  Put(layout.get(), u"Mode", Short(1));
  const ObjectRef thumbnail = Item(1);
  ASSERT_TRUE(thumbnail);
  CEditPane* pane = view->GetPaneAtIndex(0);
  ASSERT_LT(GetReal(thumbnail.get(), u"Zoom"), 20.0);
  Put(thumbnail.get(), u"Zoom", Real(20));
  EXPECT_FALSE(pane->IsInteractiveZoom());
  EXPECT_NE(doc->GetInputModeType(), kZoomInModeType);
  EXPECT_EQ(pane->GetZoom(), 200);
  EXPECT_DOUBLE_EQ(GetReal(thumbnail.get(), u"Zoom"), 20.0);
  EXPECT_FALSE(view->GetJointV());
  EXPECT_FALSE(view->GetJointH());
}

// ViewPointX and ViewPointY put the pane's left and top edges at a point in
// user units, keeping the other edge.
TEST_F(EditWindowNavigationTest, ViewPointXAndYPlaceTheVisibleEdges) {
  const RECT before = activePane->GetVisibleRect();
  const double x = doc->ToUserXReal(before.left) + 30;
  Put(window.get(), u"ViewPointX", Real(x));
  const int32_t unit = activePane->GetScrollUnit();
  EXPECT_NEAR(activePane->GetVisibleRect().left, doc->FromUserX(x), unit);
  EXPECT_EQ(activePane->GetVisibleRect().top, before.top);
  EXPECT_NEAR(GetReal(window.get(), u"ViewPointX"),
              doc->ToUserXReal(activePane->GetVisibleRect().left), 1e-9);
  const double y = doc->ToUserYReal(before.top) + 20;
  Put(window.get(), u"ViewPointY", Real(y));
  EXPECT_NEAR(activePane->GetVisibleRect().top, doc->FromUserY(y), unit);
  // The view point reads the paper's top edge in client pixels.
  EXPECT_DOUBLE_EQ(GetReal(window.get(), u"ViewPoint"), activePane->GetPageClientRect().top);
}

// Scroll moves by pixels, except under the display lock.
TEST_F(EditWindowNavigationTest, ScrollMovesByPixelsUnlessTheDisplayIsLocked) {
  const RECT before = activePane->GetVisibleRect();
  SetDisplayLock(true);
  ASSERT_EQ(Run(u"Scroll", {Long(32), Long(48)}), 0);
  EXPECT_EQ(activePane->GetVisibleRect().left, before.left);
  EXPECT_EQ(activePane->GetVisibleRect().top, before.top);
  SetDisplayLock(false);
  ASSERT_EQ(Run(u"Scroll", {Long(32), Long(48)}), 0);
  const int32_t unit = activePane->GetScrollUnit();
  EXPECT_NEAR(activePane->GetVisibleRect().left, before.left + activePane->ClientToDocLengthX(32),
              unit);
  EXPECT_NEAR(activePane->GetVisibleRect().top, before.top + activePane->ClientToDocLengthY(48),
              unit);
}

// A distance whose document length is held at an end of the 32-bit range
// scrolls as far as a distance longer than the work area does: the pane
// stops at the area's edge, on both axes.
TEST_F(EditWindowNavigationTest, ScrollByTheEndsOfTheLongRangeStopsWhereAnyLongScrollStops) {
  SetDisplayLock(false);
  FDMRECT work{};
  doc->GetWorkArea(&work);
  // Each scroll starts from the middle of the work area, from where the
  // pane can move both ways.
  auto fromTheMiddle = [&] {
    activePane->ShowPoint(activePane->GetCurrentPage(), (work.left + work.right) / 2,
                          (work.top + work.bottom) / 2, 0, kHundredPercent);
    return activePane->GetVisibleRect();
  };
  // Pixels enough to cross the largest work area at this zoom.
  const int32_t across = 4 * activePane->DocToClientLengthX(work.right - work.left + 2 * 48000);
  struct Case {
    const char* what;
    int32_t extreme;
    int32_t longer;
  };
  const Case cases[] = {{"back", INT32_MIN, -across}, {"forward", INT32_MAX, across}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RECT start = fromTheMiddle();
    ASSERT_EQ(Run(u"Scroll", {Long(c.longer), Long(c.longer)}), 0);
    const RECT expected = activePane->GetVisibleRect();
    ASSERT_NE(expected.left, start.left) << "the long scroll moves";
    ASSERT_NE(expected.top, start.top) << "the long scroll moves";
    fromTheMiddle();
    ASSERT_EQ(Run(u"Scroll", {Long(c.extreme), Long(c.extreme)}), 0);
    EXPECT_EQ(activePane->GetVisibleRect().left, expected.left);
    EXPECT_EQ(activePane->GetVisibleRect().top, expected.top);
  }
}

// ViewJump works on its own copy of the name and releases it whatever the
// name is: an object, which names no view, keeps only the references its
// holders have (a text's copy left behind is found by the leak checker of
// the sanitizer build).
TEST_F(EditWindowNavigationTest, ViewJumpReleasesItsCopyOfTheName) {
  auto jump = [&](ScriptValue name, OwnedScriptValue* result) {
    return Method(window.get(), u"ViewJump",
                  {name, Bool(false), Bool(false), Bool(false), Bool(false)}, result);
  };
  OwnedScriptValue none;
  ASSERT_EQ(jump(Text(u"no such view"), &none), 0);
  testsupport::HostCallsObject name;
  ScriptValue held;
  held.InitObject(&name, shared::kInitObjectAddRef);
  ASSERT_EQ(name.refs, 2u);
  OwnedScriptValue result;
  ASSERT_EQ(jump(held, &result), 0);
  EXPECT_EQ(result.Type(), shared::ScriptType::Empty);
  EXPECT_EQ(name.refs, 1u) << "the call's value and the copy are both released";
}

// A view name that is neither a number nor a text empties the result and
// moves nothing.
TEST_F(EditWindowNavigationTest, ViewJumpIgnoresNamesOfOtherTypes) {
  const RECT before = activePane->GetVisibleRect();
  for (const ScriptValue& name : {Bool(true), Real(1.5)}) {
    OwnedScriptValue result;
    result.SetLong(7);
    ASSERT_EQ(Method(window.get(), u"ViewJump",
                     {name, Bool(true), Bool(true), Bool(true), Bool(false)}, &result),
              0);
    EXPECT_EQ(result.Type(), shared::ScriptType::Empty);
  }
  EXPECT_EQ(activePane->GetVisibleRect().left, before.left);
  EXPECT_EQ(activePane->GetVisibleRect().top, before.top);
}

TEST_F(EditWindowNavigationTest, RedrawInvalidatesThePane) {
  Validate(activePane);
  ASSERT_EQ(Run(u"Redraw", {}), 0);
  EXPECT_TRUE(NeedsRepaint(activePane));
}

// Position 5 is the middle of the extent of the page's figures.
TEST_F(EditWindowNavigationTest, MoveScreenPosition5CentresOnTheFigures) {
  const int32_t corner = CDravDoc::kPageOrigin;
  Add(LineRecord(corner + 4000, corner + 6000, corner + 6000, corner + 8000));
  ASSERT_EQ(Run(u"MoveScreen", {Short(0), Short(5)}), 0);
  const POINT centre = Centre(activePane->GetVisibleRect());
  const int32_t unit = activePane->GetScrollUnit();
  EXPECT_NEAR(centre.x, corner + 5000, unit);
  EXPECT_NEAR(centre.y, corner + 7000, unit);
}

// The pane's preset zooms: ChangeZoom zooms out at once to a preset below
// the current zoom (taking its code), starts the interactive zoom-in for
// one above it and leaves an equal one alone.
TEST_F(EditWindowNavigationTest, ChangeZoomToAPresetZoomsOutOrStartsTheZoomIn) {
  int zoomedOut = 0;
  int zoomedIn = 0;
  for (int16_t code = 100; code <= 112; ++code) {
    SCOPED_TRACE(code);
    ASSERT_EQ(doc->SetInputMode(kSelectModeType), 1);
    activePane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
    activePane->ZoomAboutClientCentre(kHundredPercent);
    const int target = activePane->ChooseZoom(kHundredPercent, code, 0);
    ASSERT_EQ(Run(u"ChangeZoom", {Short(code)}), 0);
    if (target < kHundredPercent) {
      ++zoomedOut;
      EXPECT_EQ(activePane->GetZoom(), target);
      EXPECT_EQ(GetLong(window.get(), u"ZoomSpecial"), code);
      EXPECT_FALSE(activePane->IsInteractiveZoom());
    } else if (target > kHundredPercent) {
      ++zoomedIn;
      EXPECT_EQ(activePane->GetZoom(), kHundredPercent);
      EXPECT_TRUE(activePane->IsInteractiveZoom());
      EXPECT_EQ(activePane->GetPendingZoom(), target);
    } else {
      EXPECT_EQ(activePane->GetZoom(), kHundredPercent);
      EXPECT_EQ(GetLong(window.get(), u"ZoomSpecial"), CEditPane::kSpecialZoomNone);
    }
  }
  // The presets lie on both sides of 100 %.
  EXPECT_GT(zoomedOut, 0);
  EXPECT_GT(zoomedIn, 0);
}

// Close gives the space to the neighbour, whichever side the pane is on;
// a pane alone in its view stays.
TEST_F(EditWindowNavigationTest, CloseLeavesTheNeighbourOrNothingToALonePane) {
  ASSERT_EQ(Run(u"Close", {}), 0);
  EXPECT_EQ(view->GetPaneCount(), 1);
  EXPECT_EQ(GetLong(window.get(), u"Zoom"), 100);
  CEditPane* second = SplitActivePane();
  ASSERT_EQ(Run(u"Close", {}), 0);
  ASSERT_EQ(view->GetPaneCount(), 1);
  EXPECT_EQ(view->GetPaneAtIndex(0), second);
  OwnedScriptValue result;
  EXPECT_EQ(Get(window.get(), u"Zoom", &result), kNotConnected);
}

}  // namespace
}  // namespace panecalls
