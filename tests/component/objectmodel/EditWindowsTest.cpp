// The edit-window collection, its enumerator and the edit window's display,
// plane and page members by name, and what they do once their pane or view
// is gone.
#include <gtest/gtest.h>

#include "Border.h"
#include "EditWindowsFixture.h"

namespace panecalls {
namespace {

constexpr uint16_t kPlaneA = 1;
constexpr uint16_t kPlaneB = 2;
constexpr uint16_t kPlaneC = 4;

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

  windows->ReleaseForView();
  windows = nullptr;
  EXPECT_EQ(Get(first.get(), u"DisplayGrid", &result), kNotConnected);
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

}  // namespace
}  // namespace panecalls
