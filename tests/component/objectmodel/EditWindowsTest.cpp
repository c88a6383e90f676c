// The edit-window collection, its enumerator and the edit window's display,
// plane and page members by name, and what they do once their pane or view
// is gone.
#include <gtest/gtest.h>

#include "objectmodel/attributes/Border.h"
#include "EditWindowsFixture.h"
#include "view/LayoutDisplay.h"

namespace panecalls {
namespace {

constexpr uint16_t kPlaneA = 1;
constexpr uint16_t kPlaneB = 2;
constexpr uint16_t kPlaneC = 4;
constexpr uint16_t kPlaneD = 8;
constexpr uint16_t kPlanesAToN = 0x3FFF;
// Colours given as 0x00BBGGRR and the first value beyond them.
constexpr int32_t kSomeColour = 0x00123456;
constexpr int32_t kBeyondColours = 16777216;

TEST_F(EditWindowsTest, TheClassesHaveTheirIdentifiersAndMembers) {
  const SprClassDescriptor& collection = *windows->m_xScript.descriptor;
  EXPECT_TRUE(IsEqualGUID(*collection.iid, com::MakeGuid("205228B7-F42D-11D3-BBF9-00E0290F0CA4")));
  EXPECT_EQ(collection.indexCount, 5u);
  EXPECT_EQ(Windows()->GetMemberId(u"Current"), 3);
  EXPECT_EQ(collection.wellKnown[shared::kDeziRoleCurrent], 3);
  const ObjectRef window = Item(1);
  ASSERT_TRUE(window);
  EXPECT_TRUE(
      IsEqualGUID(*window.Descriptor().iid, com::MakeGuid("205228B9-F42D-11D3-BBF9-00E0290F0CA4")));
  EXPECT_EQ(window.Descriptor().indexCount, 60u);
  const ObjectRef grid = GridOf(window);
  ASSERT_TRUE(grid);
  EXPECT_TRUE(
      IsEqualGUID(*grid.Descriptor().iid, com::MakeGuid("6D252750-4A5C-11CF-86D9-0020AF9AAFFE")));
  EXPECT_EQ(grid.Descriptor().indexCount, 14u);
}

TEST_F(EditWindowsTest, ItemGivesNothingOutsideThePanesAndThePaneOfItsIndexInside) {
  CEditPane* second = SplitActivePane();
  for (int16_t outside : {int16_t{0}, int16_t{3}, int16_t{-1}}) {
    SCOPED_TRACE(outside);
    OwnedScriptValue result;
    ASSERT_EQ(Method(Windows(), u"Item", {Short(outside)}, &result), 0);
    EXPECT_EQ(result.Type(), shared::ScriptType::Empty);
  }
  const ObjectRef window = Item(2);
  ASSERT_TRUE(window);
  ASSERT_EQ(second->GetDisplayGrid(), 0);
  Put(window.get(), u"DisplayGrid", Bool(true));
  EXPECT_EQ(second->GetDisplayGrid(), 1);
  EXPECT_EQ(view->GetPaneAtIndex(0)->GetDisplayGrid(), 0);
}

TEST_F(EditWindowsTest, CurrentStandsForTheActivePane) {
  CEditPane* second = SplitActivePane();
  view->SetActivePane(second);
  const ObjectRef current = Current();
  ASSERT_TRUE(current);
  Put(current.get(), u"DisplayScaleGuide", Bool(true));
  EXPECT_EQ(second->GetDisplayScaleGuide(), 1);
  EXPECT_EQ(view->GetPaneAtIndex(0)->GetDisplayScaleGuide(), 0);
}

TEST_F(EditWindowsTest, TheEnumeratorVisitsEveryPaneOnce) {
  SplitActivePane();
  SprEnumerator* walk = SprEnumerate(Windows());
  OwnedScriptValue item;
  int visited = 0;
  while (SprEnumFetch(walk, &item) == 0) {
    ObjectRef window(item.GetObject());
    Put(window.get(), u"DisplayGrid", Bool(true));
    ++visited;
  }
  SprEnumRelease(walk);
  EXPECT_EQ(visited, 2);
  EXPECT_EQ(view->GetPaneAtIndex(0)->GetDisplayGrid(), 1);
  EXPECT_EQ(view->GetPaneAtIndex(1)->GetDisplayGrid(), 1);
}

// A pane that has left its view, or a view whose window has gone, leaves
// its edit windows and grid setups unconnected rather than dangling.
TEST_F(EditWindowsTest, ObjectsOfAClosedPaneOrAGoneViewRaiseNotConnected) {
  SplitActivePane();
  const ObjectRef first = Item(1);
  const ObjectRef second = Item(2);
  const ObjectRef grid = GridOf(second);
  ASSERT_TRUE(grid);
  const ObjectRef border = CallForObject(second.get(), u"BorderScaleGuide", {}, kSprInvokeGet);
  ASSERT_TRUE(border);
  OwnedScriptValue none;
  ASSERT_EQ(Method(second.get(), u"Close", {}, &none), 0);
  ASSERT_EQ(view->GetPaneCount(), 1);
  OwnedScriptValue result;
  EXPECT_EQ(Get(second.get(), u"DisplayGrid", &result), kNotConnected);
  EXPECT_EQ(Method(second.get(), u"Redraw", {}, &result), kNotConnected);
  EXPECT_EQ(Get(grid.get(), u"IntervalX", &result), kNotConnected);
  EXPECT_EQ(Call(border.get(), u"Color", kSprInvokePut, {Long(255)}, &none), kNotConnected);
  EXPECT_EQ(Get(first.get(), u"DisplayGrid", &result), 0);

  const ObjectRef firstGrid = GridOf(first);
  ASSERT_TRUE(firstGrid);
  // The view's window going lets the collection go with it.
  ASSERT_TRUE(::DestroyWindow(view->m_hWnd));
  EXPECT_EQ(Get(first.get(), u"DisplayGrid", &result), kNotConnected);
  EXPECT_EQ(Get(firstGrid.get(), u"Color", &result), kNotConnected);
  EXPECT_EQ(Method(Windows(), u"Item", {Short(1)}, &result), kNotConnected);
}

TEST_F(EditWindowsTest, ParentIsTheViewObject) {
  const ObjectRef fromCollection = CallForObject(Windows(), u"Parent", {}, kSprInvokeGet);
  ASSERT_TRUE(fromCollection);
  EXPECT_EQ(fromCollection.Owner<CDravView>(), view);
  const ObjectRef window = Item(1);
  const ObjectRef fromWindow = CallForObject(window.get(), u"Parent", {}, kSprInvokeGet);
  ASSERT_TRUE(fromWindow);
  EXPECT_EQ(fromWindow.Owner<CDravView>(), view);
}

// A macro may keep the view object Parent gave after the document has
// closed: the view, its edit windows and their grid setups raise
// 0x20209B9, and letting the view go last touches nothing freed.
TEST_F(EditWindowsTest, AParentHeldPastItsDocumentRaisesNotConnected) {
  const ObjectRef window = Item(1);
  const ObjectRef grid = GridOf(window);
  ObjectRef parent = CallForObject(window.get(), u"Parent", {}, kSprInvokeGet);
  ASSERT_TRUE(parent);
  ReleaseObjects();
  doc_.reset();
  OwnedScriptValue result;
  EXPECT_EQ(Get(parent.get(), u"JointH", &result), kNotConnected);
  EXPECT_EQ(Get(window.get(), u"DisplayGrid", &result), kNotConnected);
  EXPECT_EQ(Get(grid.get(), u"IntervalX", &result), kNotConnected);
  parent = ObjectRef();
}

// The scale guide border's parent is a new edit window of the border's
// pane, which is not the active pane here.
TEST_F(EditWindowsTest, TheScaleGuideBordersParentIsAnEditWindowOfItsPane) {
  CEditPane* second = SplitActivePane();
  ObjectRef border;
  {
    const ObjectRef window = Item(2);
    border = CallForObject(window.get(), u"BorderScaleGuide", {}, kSprInvokeGet);
  }
  ASSERT_TRUE(border);
  const ObjectRef parent = CallForObject(border.get(), u"Parent", {}, kSprInvokeGet);
  ASSERT_TRUE(parent);
  ASSERT_EQ(second->GetDisplayGrid(), 0);
  Put(parent.get(), u"DisplayGrid", Bool(true));
  EXPECT_EQ(second->GetDisplayGrid(), 1);
  EXPECT_EQ(view->GetPaneAtIndex(0)->GetDisplayGrid(), 0);
}

// The scale guide's border a macro keeps after the document has closed
// writes to no pane: it raises 0x20209B9 instead of reaching the freed
// document.
TEST_F(EditWindowsTest, AScaleGuideBorderHeldPastItsDocumentRaisesNotConnected) {
  ObjectRef border;
  {
    const ObjectRef window = Item(1);
    border = CallForObject(window.get(), u"BorderScaleGuide", {}, kSprInvokeGet);
  }
  ASSERT_TRUE(border);
  ReleaseObjects();
  doc_.reset();
  OwnedScriptValue none;
  EXPECT_EQ(Call(border.get(), u"Color", kSprInvokePut, {Long(255)}, &none), kNotConnected);
  EXPECT_EQ(Call(border.get(), u"LineStyle", kSprInvokePut, {Short(2)}, &none), kNotConnected);
}

// The user line style of that border, kept with it past the document,
// raises 0x20209B9 as the border does.
TEST_F(EditWindowsTest, TheScaleGuideBordersLineStyleHeldPastItsDocumentRaisesNotConnected) {
  ObjectRef border;
  {
    const ObjectRef window = Item(1);
    border = CallForObject(window.get(), u"BorderScaleGuide", {}, kSprInvokeGet);
  }
  ASSERT_TRUE(border);
  const ObjectRef style = CallForObject(border.get(), u"UserLineStyle", {}, kSprInvokeGet);
  ASSERT_TRUE(style);
  ReleaseObjects();
  doc_.reset();
  OwnedScriptValue result;
  EXPECT_EQ(Call(style.get(), u"Length", kSprInvokePut, {Short(4)}, &result), kNotConnected);
  EXPECT_EQ(Call(style.get(), u"Pattern", kSprInvokePut, {Text(u"1010")}, &result), kNotConnected);
  EXPECT_EQ(Get(style.get(), u"Parent", &result), kNotConnected);
  EXPECT_EQ(Get(style.get(), u"Application", &result), kNotConnected);
}

TEST_F(EditWindowsTest, ViewPageCountsBackgroundPagesBelowOne) {
  const ObjectRef window = Current();
  struct Case {
    const char* what;
    ScriptValue page;
    int16_t reads;
  };
  const Case cases[] = {
      {"B1", Text(u"B1"), -1}, {"P3", Text(u"P3"), 3}, {"B2", Text(u"B2"), 0},
      {"2", Short(2), 2},      {"0", Short(0), 0},     {"P9 is no page", Text(u"P9"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put(window.get(), u"ViewPage", c.page);
    EXPECT_EQ(GetLong(window.get(), u"ViewPage"), c.reads);
    EXPECT_EQ(activePane->GetCurrentPage(), c.reads + 2);
  }
}

TEST_F(EditWindowsTest, InputPlaneTakesOneLetterOnly) {
  const ObjectRef window = Current();
  Put(window.get(), u"InputPlane", Text(u"AB"));
  EXPECT_EQ(activePane->GetInputPlaneMask(), kPlaneA);
  Put(window.get(), u"InputPlane", Text(u"C"));
  EXPECT_EQ(activePane->GetInputPlaneMask(), kPlaneC);
  EXPECT_EQ(GetText(window.get(), u"InputPlane"), u"C");
}

TEST_F(EditWindowsTest, RemovingASelectPlaneDropsItsSelectedFigures) {
  const ObjectRef window = Current();
  Put(window.get(), u"SelectPlane", Text(u"AB"));
  Bytes onB = LineRecord(0, 0, 400, 0);
  onB[0] = 2;
  const int a = Add(LineRecord(0, 0, 400, 400));
  const int b = Add(onB);
  Select({a, b});
  ASSERT_EQ(selection->GetSelectionCount(CSelectionManager::kCurrentSlot), 2);
  Put(window.get(), u"SelectPlane", Text(u"A"));
  EXPECT_EQ(activePane->GetSelectPlanes(), kPlaneA);
  EXPECT_EQ(selection->GetSelectionCount(CSelectionManager::kCurrentSlot), 1);
  EXPECT_EQ(GetText(window.get(), u"SelectPlane"), u"A");
}

TEST_F(EditWindowsTest, ViewPlaneReadsPlanesAToNOnly) {
  const ObjectRef window = Current();
  activePane->SetViewPlanes(0xFFFF);
  ASSERT_NE(activePane->GetViewPlaneMask() & 0xC000, 0);
  EXPECT_EQ(GetText(window.get(), u"ViewPlane"), u"ABCDEFGHIJKLMN");
  Put(window.get(), u"ViewPlane", Text(u"AB"));
  EXPECT_EQ(activePane->GetViewPlaneMask() & 0x3FFF, kPlaneA | kPlaneB);
}

// Under the display lock the switches that change the pane's layout stay
// as they are; the grid and scale guides still follow.
TEST_F(EditWindowsTest, TheDisplayLockKeepsTheLayoutSwitches) {
  const ObjectRef window = Current();
  struct Case {
    const char16_t* member;
    bool changesWhileLocked;
  };
  const Case cases[] = {
      {u"DisplayScrollBar", false},  {u"DisplayMargin", false},  {u"DisplayScale", false},
      {u"DisplayBackground", false}, {u"DisplayDeskTop", false}, {u"DisplayGrid", true},
      {u"DisplayScaleGuide", true},
  };
  SetDisplayLock(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member, c.member + std::char_traits<char16_t>::length(c.member)));
    OwnedScriptValue before;
    ASSERT_EQ(Get(window.get(), c.member, &before), 0);
    Put(window.get(), c.member, Bool(!before.ToBoolean()));
    OwnedScriptValue after;
    ASSERT_EQ(Get(window.get(), c.member, &after), 0);
    EXPECT_EQ(after.ToBoolean() != before.ToBoolean(), c.changesWhileLocked);
  }
  SetDisplayLock(false);
  Put(window.get(), u"DisplayScale", Bool(true));
  EXPECT_EQ(activePane->GetDisplayScale(), 1);
  // Without the lock every switch follows.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member, c.member + std::char_traits<char16_t>::length(c.member)));
    OwnedScriptValue before;
    ASSERT_EQ(Get(window.get(), c.member, &before), 0);
    Validate(activePane);
    Put(window.get(), c.member, Bool(!before.ToBoolean()));
    EXPECT_EQ(GetBool(window.get(), c.member), !before.ToBoolean());
    EXPECT_TRUE(NeedsRepaint(activePane));
  }
}

TEST_F(EditWindowsTest, BorderScaleGuideTakesOnlyAnAssistLinesBorder) {
  const ObjectRef window = Current();
  const ObjectRef border = CallForObject(window.get(), u"BorderScaleGuide", {}, kSprInvokeGet);
  ASSERT_TRUE(border);
  EXPECT_EQ(border.Owner<CBorder>()->m_ownerKind, CBorder::kScaleGuideOwner);
  EXPECT_DOUBLE_EQ(GetReal(border.get(), u"Weight"), 8.0);
  // The border writes its colour through to the pane's scale guides.
  Put(border.get(), u"Color", Long(0x123456));
  EXPECT_EQ(activePane->GetScaleGuideBorder(1), 0x123456);
  const ObjectRef stale = CallForObject(window.get(), u"BorderScaleGuide", {}, kSprInvokeGet);
  Put(border.get(), u"Color", Long(0x00FF00));
  ScriptValue value;
  shared::MakeObjectValue(value, stale.get(), 1);
  EXPECT_EQ(PutValue(window.get(), u"BorderScaleGuide", value), 0);
  EXPECT_EQ(activePane->GetScaleGuideBorder(1), 0x00FF00);
}

TEST_F(EditWindowsTest, ThePlaceMembersChangeNothing) {
  const ObjectRef window = Current();
  const RECT before = activePane->GetVisibleRect();
  const int16_t kind = activePane->GetType();
  for (const char16_t* member : {u"WindowState", u"left", u"top", u"Width", u"Height", u"Type"}) {
    SCOPED_TRACE(std::string(member, member + std::char_traits<char16_t>::length(member)));
    EXPECT_EQ(PutValue(window.get(), member, Short(2)), 0);
    OwnedScriptValue result;
    ASSERT_EQ(Get(window.get(), member, &result), 0);
    EXPECT_EQ(result.Type(), shared::ScriptType::Empty);
  }
  EXPECT_EQ(activePane->GetVisibleRect().left, before.left);
  EXPECT_EQ(activePane->GetVisibleRect().right, before.right);
  EXPECT_EQ(activePane->GetType(), kind);
}

// Page-edit mode 1 edits the edit page, mode 2 the background-edit page;
// switching goes to that page and repaints the pane with its rulers.
TEST_F(EditWindowsTest, EditPageModeSwitchesToTheEditOrBackgroundEditPage) {
  const ObjectRef window = Current();
  ASSERT_EQ(GetLong(window.get(), u"EditPageMode"), 1);
  Put(window.get(), u"EditPage", Short(3));
  EXPECT_EQ(GetLong(window.get(), u"EditPage"), 3);
  EXPECT_EQ(activePane->GetCurrentPage(), 3 + doc->GetBackPageCount());
  // The background page to edit is its number among the background pages;
  // outside them it is refused.
  Put(window.get(), u"EditBackPage", Short(2));
  Put(window.get(), u"EditBackPage", Short(3));
  EXPECT_EQ(GetLong(window.get(), u"EditBackPage"), 2);
  EXPECT_EQ(activePane->GetCurrentPage(), 3 + doc->GetBackPageCount());

  Validate(activePane);
  Put(window.get(), u"EditPageMode", Short(2));
  EXPECT_EQ(GetLong(window.get(), u"EditPageMode"), 2);
  EXPECT_TRUE(activePane->IsBackgroundEditing());
  EXPECT_EQ(activePane->GetCurrentPage(), 2);
  EXPECT_TRUE(NeedsRepaint(activePane));

  Validate(activePane);
  Put(window.get(), u"EditPageMode", Short(2));
  EXPECT_FALSE(NeedsRepaint(activePane));

  Put(window.get(), u"EditPageMode", Short(1));
  EXPECT_EQ(GetLong(window.get(), u"EditPageMode"), 1);
  EXPECT_FALSE(activePane->IsBackgroundEditing());
  EXPECT_EQ(activePane->GetCurrentPage(), 3 + doc->GetBackPageCount());
}

// UseBackColor 1 paints with the pane's own BackColor, 3 with the
// document's colour; an unchanged value does not repaint.
TEST_F(EditWindowsTest, BackColorAndUseBackColorChooseTheBackground) {
  const ObjectRef window = Current();
  Put(window.get(), u"UseBackColor", Short(1));
  EXPECT_EQ(GetLong(window.get(), u"UseBackColor"), 1);
  Validate(activePane);
  Put(window.get(), u"BackColor", Long(kSomeColour));
  EXPECT_TRUE(NeedsRepaint(activePane));
  EXPECT_EQ(GetLong(window.get(), u"BackColor"), kSomeColour);
  EXPECT_EQ(activePane->GetBackgroundColor(), static_cast<COLORREF>(kSomeColour));

  Validate(activePane);
  Put(window.get(), u"BackColor", Long(kSomeColour));
  Put(window.get(), u"UseBackColor", Short(1));
  EXPECT_FALSE(NeedsRepaint(activePane));

  Put(window.get(), u"UseBackColor", Short(3));
  EXPECT_EQ(GetLong(window.get(), u"UseBackColor"), 3);
  EXPECT_EQ(activePane->GetBackgroundColor(), doc->GetApp()->GetPaperColour());
  EXPECT_TRUE(NeedsRepaint(activePane));
  EXPECT_EQ(GetLong(window.get(), u"BackColor"), kSomeColour);

  // Values outside the members' ranges are refused before they reach the
  // pane.
  EXPECT_NE(PutValue(window.get(), u"UseBackColor", Short(4)), 0);
  EXPECT_NE(PutValue(window.get(), u"BackColor", Long(kBeyondColours)), 0);
  EXPECT_EQ(GetLong(window.get(), u"UseBackColor"), 3);
  EXPECT_EQ(GetLong(window.get(), u"BackColor"), kSomeColour);
}

// In the layout display's page modes the thumbnails share the planes of
// the layout's companion, the normal pane that was active: plane changes
// on a thumbnail go to the companion and every thumbnail takes them. In
// the planes mode a thumbnail keeps the plane it shows.
TEST_F(EditWindowsTest, PlaneChangesInThePageLayoutGoToItsCompanion) {
  CEditPane* companion = activePane;
  const ObjectRef layout = CallForObject(&view->m_xScript, u"LayoutSetup", {}, kSprInvokeGet);
  ASSERT_TRUE(layout);
  Put(layout.get(), u"Mode", Short(CLayoutDisplay::kNormalPages));
  ASSERT_GE(view->GetPaneCount(), 2);
  CEditPane* thumbnail = view->GetPaneAtIndex(0);
  CEditPane* other = view->GetPaneAtIndex(1);
  ASSERT_NE(thumbnail, companion);
  const ObjectRef window = Item(1);
  ASSERT_TRUE(window);

  Put(window.get(), u"ViewPlane", Text(u"CD"));
  Put(window.get(), u"InputPlane", Text(u"D"));
  Put(window.get(), u"SelectPlane", Text(u"C"));
  Put(window.get(), u"ViewBackPages", Text(u"2"));
  for (CEditPane* shown : {companion, thumbnail, other}) {
    EXPECT_EQ(shown->GetViewPlaneMask() & kPlanesAToN, kPlaneC | kPlaneD);
    EXPECT_EQ(shown->GetInputPlaneMask(), kPlaneD);
    EXPECT_EQ(shown->GetSelectPlanes() & kPlanesAToN, kPlaneC);
    EXPECT_EQ(shown->GetViewBackPages(), 2);
  }
  EXPECT_EQ(GetText(window.get(), u"ViewPlane"), u"CD");

  Put(layout.get(), u"Mode", Short(CLayoutDisplay::kPlanes));
  const ObjectRef plane = Item(1);
  ASSERT_TRUE(plane);
  const uint16_t shownBefore = view->GetPaneAtIndex(0)->GetViewPlaneMask();
  Put(plane.get(), u"ViewPlane", Text(u"A"));
  EXPECT_EQ(view->GetPaneAtIndex(0)->GetViewPlaneMask(), shownBefore);
  EXPECT_EQ(companion->GetViewPlaneMask() & kPlanesAToN, kPlaneC | kPlaneD);
}

TEST_F(EditWindowsTest, ItemIndexesBeyondSixteenBitsRaiseTheRunTimesError) {
  OwnedScriptValue result;
  EXPECT_NE(Method(Windows(), u"Item", {Long(65537)}, &result), 0);
  EXPECT_EQ(result.Type(), shared::ScriptType::Empty);
}

// Skip moves only while the whole skip stays within the panes and always
// answers success; Reset goes back to the first pane; Clone keeps the
// position.
TEST_F(EditWindowsTest, TheEnumeratorSkipsResetsAndClones) {
  CEditPane* second = SplitActivePane();
  CEditPane* first = view->GetPaneAtIndex(0);
  OwnedScriptValue made;
  ASSERT_EQ(Method(Windows(), u"_NewEnum", {}, &made), 0);
  auto* walk = static_cast<IEnumVARIANT*>(made.payload.unknown);
  ASSERT_NE(walk, nullptr);
  const auto next = [](IEnumVARIANT* e) -> CEditPane* {
    VARIANT item;
    VariantInit(&item);
    ULONG fetched = 0;
    if (e->Next(1, &item, &fetched) != S_OK || fetched != 1) return nullptr;
    const ObjectRef window(static_cast<IScriptObject*>(item.punkVal));
    return &window.Owner<CEditWindow>()->ConnectedPane();
  };
  // From pane 1, three panes on would leave the two panes; from pane 2 one
  // pane on would too.
  EXPECT_EQ(walk->Skip(3), S_OK);
  EXPECT_EQ(next(walk), first);
  EXPECT_EQ(walk->Skip(1), S_OK);
  EXPECT_EQ(next(walk), second);
  EXPECT_EQ(next(walk), nullptr);
  EXPECT_EQ(walk->Reset(), S_OK);
  EXPECT_EQ(walk->Skip(1), S_OK);
  IEnumVARIANT* copy = nullptr;
  ASSERT_EQ(walk->Clone(&copy), S_OK);
  EXPECT_EQ(next(copy), second);
  EXPECT_EQ(next(copy), nullptr);
  copy->Release();
  EXPECT_EQ(next(walk), second);
}

TEST_F(EditWindowsTest, TheDisplaySidesAreThePanesVisibleRectangle) {
  const ObjectRef window = Current();
  const RECT visible = activePane->GetVisibleRect();
  const struct {
    const char16_t* member;
    LONG side;
  } cases[] = {{u"DisplayLeft", visible.left},
               {u"DisplayTop", visible.top},
               {u"DisplayRight", visible.right},
               {u"DisplayBottom", visible.bottom}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.member, c.member + std::char_traits<char16_t>::length(c.member)));
    EXPECT_EQ(GetLong(window.get(), c.member), c.side);
  }
}

// The grid and the margin read off while the document is only shown.
TEST_F(EditWindowsTest, ViewerModeReadsTheGridAndMarginOff) {
  const ObjectRef window = Current();
  Put(window.get(), u"DisplayGrid", Bool(true));
  activePane->SetDisplayMargin(1);
  ASSERT_EQ(activePane->GetDisplayMargin(), 1);
  EXPECT_TRUE(GetBool(window.get(), u"DisplayGrid"));
  EXPECT_TRUE(GetBool(window.get(), u"DisplayMargin"));
  Put(Document(), u"xbwViewerMode", Bool(true));
  EXPECT_FALSE(GetBool(window.get(), u"DisplayGrid"));
  EXPECT_FALSE(GetBool(window.get(), u"DisplayMargin"));
  EXPECT_EQ(activePane->GetDisplayGrid(), 1);
}

// Both switches become the program's last value; the view-mark switch
// also sets plane V of the view planes.
TEST_F(EditWindowsTest, AssistLineAndViewSwitchesBecomeTheProgramsLastValue) {
  const ObjectRef window = Current();
  const ProgramSettings& settings = doc->GetApp()->Settings();
  Put(window.get(), u"DisplayAssistLine", Bool(false));
  EXPECT_EQ(activePane->GetDisplayAssistLine(), 0);
  EXPECT_EQ(settings.lastPaneDisplayAssistLine, 0);
  Put(window.get(), u"DisplayAssistLine", Bool(true));
  EXPECT_EQ(settings.lastPaneDisplayAssistLine, 1);
  Put(window.get(), u"DisplayView", Bool(true));
  EXPECT_TRUE(GetBool(window.get(), u"DisplayView"));
  EXPECT_EQ(settings.lastPaneDisplayView, 1);
  Put(window.get(), u"DisplayView", Bool(false));
  EXPECT_EQ(settings.lastPaneDisplayView, 0);
  EXPECT_FALSE(GetBool(window.get(), u"DisplayView"));
}

TEST_F(EditWindowsTest, VisibleShowsAndHidesThePaneWindow) {
  const ObjectRef window = Current();
  ASSERT_TRUE(GetBool(window.get(), u"Visible"));
  Put(window.get(), u"Visible", Bool(false));
  EXPECT_FALSE(::IsWindowVisible(activePane->m_hWnd));
  EXPECT_FALSE(GetBool(window.get(), u"Visible"));
  Put(window.get(), u"Visible", Bool(true));
  EXPECT_TRUE(::IsWindowVisible(activePane->m_hWnd));
}

TEST_F(EditWindowsTest, SnapSwitchesReachThePane) {
  const ObjectRef window = Current();
  const struct {
    const char16_t* member;
    int (*read)(const CEditPane&);
  } cases[] = {
      {u"SnapAssistLine",
       [](const CEditPane& p) { return static_cast<int>(p.GetSnapAssistLine()); }},
      {u"SnapScale", [](const CEditPane& p) { return static_cast<int>(p.GetSnapScale()); }},
      {u"SnapScaleGuide",
       [](const CEditPane& p) { return static_cast<int>(p.GetSnapScaleGuide()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.member, c.member + std::char_traits<char16_t>::length(c.member)));
    for (bool on : {true, false}) {
      Put(window.get(), c.member, Bool(on));
      EXPECT_EQ(c.read(*activePane), on ? 1 : 0);
      EXPECT_EQ(GetBool(window.get(), c.member), on);
    }
  }
}

// The draft mode is the document's: putting it on one pane sets every
// pane.
TEST_F(EditWindowsTest, DraftModeGoesToEveryPane) {
  CEditPane* second = SplitActivePane();
  const ObjectRef window = Item(1);
  Put(window.get(), u"DraftMode", Short(1));
  EXPECT_EQ(GetLong(window.get(), u"DraftMode"), 1);
  EXPECT_EQ(second->GetDraftMode(), 1);
  Put(window.get(), u"DraftMode", Short(0));
  EXPECT_EQ(second->GetDraftMode(), 0);
}

// An assist line's border gives the scale guides its colour and its line
// style.
TEST_F(EditWindowsTest, BorderScaleGuideTakesAnAssistLinesColourAndStyle) {
  const ObjectRef lines = DocumentObject(u"AssistLines");
  ASSERT_TRUE(lines);
  ASSERT_TRUE(CallForBool(lines.get(), u"Add",
                          {Text(u"guide"), Short(3), Bool(true), Short(2), Short(0), Short(90),
                           Long(255), Long(65280), Short(3), Short(4)}));
  const ObjectRef line = CallForObject(lines.get(), u"Item", {Short(1)});
  const ObjectRef lineBorder = CallForObject(line.get(), u"BorderX", {}, kSprInvokeGet);
  ASSERT_TRUE(lineBorder);
  const ObjectRef window = Current();
  ScriptValue value;
  shared::MakeObjectValue(value, lineBorder.get(), 1);
  Validate(activePane);
  ASSERT_EQ(PutValue(window.get(), u"BorderScaleGuide", value), 0);
  EXPECT_TRUE(NeedsRepaint(activePane));
  EXPECT_EQ(activePane->GetScaleGuideBorder(1), 255);
  EXPECT_EQ(activePane->GetScaleGuideBorder(0), 2);
  const ObjectRef border = CallForObject(window.get(), u"BorderScaleGuide", {}, kSprInvokeGet);
  EXPECT_EQ(GetLong(border.get(), u"Color"), 255);
  EXPECT_EQ(GetLong(border.get(), u"LineStyle"), 3);
}

// The edit page must be a normal page; the pane shows it at once while it
// edits pages, and goes there when it returns to page editing.
TEST_F(EditWindowsTest, EditPageTakesNormalPagesOnly) {
  const ObjectRef window = Current();
  const int back = doc->GetBackPageCount();
  const auto pages = static_cast<int16_t>(doc->GetNormalPageCount());
  const struct {
    int16_t page;
    int16_t reads;
  } cases[] = {{2, 2}, {0, 2}, {-1, 2}, {static_cast<int16_t>(pages + 2), 2}, {pages, pages}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    Put(window.get(), u"EditPage", Short(c.page));
    EXPECT_EQ(GetLong(window.get(), u"EditPage"), c.reads);
    EXPECT_EQ(activePane->GetCurrentPage(), c.reads + back);
  }
  Put(window.get(), u"EditPageMode", Short(2));
  ASSERT_TRUE(activePane->IsBackgroundEditing());
  const int backPage = activePane->GetCurrentPage();
  Put(window.get(), u"EditPage", Short(3));
  EXPECT_EQ(activePane->GetCurrentPage(), backPage);
  Put(window.get(), u"EditPageMode", Short(1));
  EXPECT_EQ(activePane->GetCurrentPage(), 3 + back);
}

// The background pages shown read as digits; a change repaints the pane
// with its rulers.
TEST_F(EditWindowsTest, ViewBackPagesReadAndTakeDigits) {
  const ObjectRef window = Current();
  Put(window.get(), u"ViewBackPages", Text(u"1"));
  Validate(activePane);
  Put(window.get(), u"ViewBackPages", Text(u"12"));
  EXPECT_EQ(activePane->GetViewBackPages(), 3);
  EXPECT_EQ(GetText(window.get(), u"ViewBackPages"), u"12");
  EXPECT_TRUE(NeedsRepaint(activePane));
}

// The overlap page is a normal page's designation; the pane keeps only a
// normal page other than the one it has.
TEST_F(EditWindowsTest, BackPageOverlapPageTakesANormalPage) {
  const ObjectRef window = Current();
  Put(window.get(), u"BackPageOverlap", Bool(true));
  EXPECT_TRUE(GetBool(window.get(), u"BackPageOverlap"));
  Put(window.get(), u"BackPageOverlapPage", Text(u"P3"));
  EXPECT_EQ(GetLong(window.get(), u"BackPageOverlapPage"), 3);
  EXPECT_EQ(activePane->GetBackPageOverlapPage(), 3 + doc->GetBackPageCount());
  for (const ScriptValue& page : {Text(u"B1"), Text(u"P9"), Text(u"X")}) {
    Put(window.get(), u"BackPageOverlapPage", page);
    EXPECT_EQ(GetLong(window.get(), u"BackPageOverlapPage"), 3);
  }
}

// While the document keeps plane settings per page the plane members act
// on the page object of the pane's page.
TEST_F(EditWindowsTest, PerPagePlaneSettingsGoToThePageObject) {
  const ObjectRef window = Current();
  Put(Document(), u"PageRegist", Bool(true));
  ASSERT_TRUE(doc->HasPerPagePlaneSettings());
  const PagePlaneSettings* settings = doc->GetPageObject(activePane->GetCurrentPage());
  ASSERT_NE(settings, nullptr);
  Put(window.get(), u"InputPlane", Text(u"C"));
  Put(window.get(), u"ViewPlane", Text(u"AD"));
  Put(window.get(), u"SelectPlane", Text(u"D"));
  Put(window.get(), u"ViewBackPages", Text(u"2"));
  EXPECT_EQ(settings->inputPlanes, kPlaneC);
  EXPECT_EQ(settings->viewPlanes & kPlanesAToN, kPlaneA | kPlaneD);
  EXPECT_EQ(settings->selectPlanes & kPlanesAToN, kPlaneD);
  EXPECT_EQ(settings->backPages, 2);
}

// The assist-line group of the pane's page: a mask of the lines shown, set
// whole or one line (counted from 1) at a time.
TEST_F(EditWindowsTest, AssistLineGroupShowsLinesOfThePanesPage) {
  const ObjectRef lines = DocumentObject(u"AssistLines");
  ASSERT_TRUE(lines);
  for (const char16_t* name : {u"first", u"second"}) {
    ASSERT_TRUE(CallForBool(lines.get(), u"Add", {Text(name)}));
  }
  const ObjectRef window = Current();
  ASSERT_NE(doc->GetPageObject(activePane->GetCurrentPage()), nullptr);
  Put(window.get(), u"DrawAssistLineGroup", Long(0));
  OwnedScriptValue none;
  ASSERT_EQ(Method(window.get(), u"DrawAssistLineGroupNumber", {Bool(true), Short(2)}, &none), 0);
  EXPECT_EQ(GetLong(window.get(), u"DrawAssistLineGroup"), 2);
  ASSERT_EQ(Method(window.get(), u"DrawAssistLineGroupNumber", {Bool(true), Short(1)}, &none), 0);
  EXPECT_EQ(GetLong(window.get(), u"DrawAssistLineGroup"), 3);
  ASSERT_EQ(Method(window.get(), u"DrawAssistLineGroupNumber", {Bool(false), Short(2)}, &none), 0);
  EXPECT_EQ(GetLong(window.get(), u"DrawAssistLineGroup"), 1);
  Put(window.get(), u"DrawAssistLineGroup", Long(2));
  EXPECT_EQ(activePane->GetAssistLineGroup(), 2u);
}

// The scroll-bar switch lays the pane's children out again: the bars go
// and come back with it.
TEST_F(EditWindowsTest, DisplayScrollBarShowsAndHidesTheBars) {
  const ObjectRef window = Current();
  HWND vertical = activePane->GetVerticalScrollBar();
  HWND horizontal = activePane->GetHorizontalScrollBar();
  ASSERT_NE(vertical, nullptr);
  ASSERT_NE(horizontal, nullptr);
  Put(window.get(), u"DisplayScrollBar", Bool(true));
  ASSERT_TRUE(::IsWindowVisible(vertical));
  Put(window.get(), u"DisplayScrollBar", Bool(false));
  EXPECT_FALSE(GetBool(window.get(), u"DisplayScrollBar"));
  EXPECT_FALSE(::IsWindowVisible(vertical));
  EXPECT_FALSE(::IsWindowVisible(horizontal));
  Put(window.get(), u"DisplayScrollBar", Bool(true));
  EXPECT_TRUE(::IsWindowVisible(vertical));
  EXPECT_TRUE(::IsWindowVisible(horizontal));
}

}  // namespace
}  // namespace panecalls
