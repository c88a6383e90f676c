// The view control's 14 members by name, and its activation step.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "../objectmodel/SetupObjectCalls.h"
#include "shell/ComponentIds.h"
#include "DocumentMemberCalls.h"
#include "shell/DravViewMembers.h"
#include "view/LayoutDisplay.h"
#include "objectmodel/LayoutSetup.h"
#include "ViewFixture.h"
#include "bwpre/NameTables.h"
#include "com/Guid.h"
#include "shared/ByteOrder.h"
#include "shared/NameTable.h"
#include "win/Handles.h"

namespace {

using membercalls::B;
using membercalls::S;
using membercalls::Value;
using setupcalls::CallObject;
using shared::OwnedScriptValue;

constexpr int32_t kViewNotConnected = 0x20209B9;

std::u16string ViewMemberName(const SprMemberEntry& entry) {
  const auto* units = reinterpret_cast<const char16_t*>(entry.name + 1);
  return std::u16string(units, entry.name->count - 1);
}

TEST(DravViewDescriptorTest, FourteenMembersIndexedBySignedHash) {
  const shared::DeziClassDescriptor& d = DravViewDescriptor();
  EXPECT_TRUE(IsEqualGUID(*d.iid, com::MakeGuid("205228B4-F42D-11D3-BBF9-00E0290F0CA4")));
  ASSERT_EQ(d.memberCount, 14u);
  ASSERT_EQ(d.indexCount, 14u);
  EXPECT_EQ(d.firstId, 1);
  std::vector<uint32_t> hashes;
  for (uint32_t i = 0; i < d.indexCount; ++i) hashes.push_back(d.index[i].name->hash);
  auto at = [&](uint32_t hash) { return std::ranges::find(hashes, hash) - hashes.begin(); };
  // WINDOWMODE's hash is negative as a signed number, PANES's positive.
  EXPECT_LT(at(0x939BE5F4), at(0x454E41A8));
  EXPECT_EQ(at(0x4E4997A4), 12);
  EXPECT_EQ(at(0x4E49A5A4), 13);
  const int32_t id = SprFindMemberId(&d, u"xbwchangeactivewindow");
  ASSERT_GT(id, 0);
  EXPECT_EQ(ViewMemberName(d.members[id - 1]), u"XBWCHANGEACTIVEWINDOW");
}

// The object a result holds, without keeping a reference to it.
IScriptObject* ViewObjectOf(const shared::ScriptValue& value) {
  IScriptObject* object = value.GetObject();
  if (object) object->Release();
  return object;
}

class ViewMembersTest : public ActiveViewTest {
 protected:
  int32_t Get(const char16_t* name, OwnedScriptValue* result, std::vector<Value> args = {}) {
    return CallObject(&view->m_xScript, name, kSprInvokeGet, args, result);
  }
  int32_t Put(const char16_t* name, Value value) {
    OwnedScriptValue result;
    return CallObject(&view->m_xScript, name, kSprInvokePut, {value}, &result);
  }
  int32_t Call(const char16_t* name, std::vector<Value> args, OwnedScriptValue* result) {
    return CallObject(&view->m_xScript, name, kSprInvokeMethod, args, result);
  }
  CDravDoc* Doc() const { return doc_->get(); }
};

// A view that never joined a document answers its window handle, animation
// and variation flags; the other members raise "not connected".
TEST_F(ViewTest, AViewWithoutADocumentAnswersOnlyItsUntestedMembers) {
  auto* bare = static_cast<CDravView*>(RUNTIME_CLASS(CDravView)->CreateObject());
  ASSERT_NE(bare, nullptr);
  struct Case {
    const char16_t* name;
    int32_t error;
  };
  const Case cases[] = {{u"xbwWindowHandle", 0},
                        {u"xbwRunAnimation", 0},
                        {u"xbwPageDisplayView", 0},
                        {u"WindowHandle", kViewNotConnected},
                        {u"JointH", kViewNotConnected},
                        {u"WindowMode", kViewNotConnected},
                        {u"xbwViewStyle", kViewNotConnected},
                        {u"LayoutSetup", kViewNotConnected}};
  for (const Case& c : cases) {
    SCOPED_TRACE(membercalls::Narrow(c.name));
    OwnedScriptValue result;
    EXPECT_EQ(CallObject(&bare->m_xScript, c.name, kSprInvokeGet, {}, &result), c.error);
  }
  OwnedScriptValue handle;
  ASSERT_EQ(CallObject(&bare->m_xScript, u"xbwWindowHandle", kSprInvokeGet, {}, &handle), 0);
  EXPECT_EQ(handle.Type(), shared::ScriptType::Long);
  EXPECT_EQ(handle.ToLong(), 0);
  bare->InternalRelease();
}

TEST_F(ViewMembersTest, BothHandleMembersAnswerTheViewWindow) {
  ASSERT_NE(view->m_hWnd, nullptr);
  for (const char16_t* name : {u"xbwWindowHandle", u"WindowHandle"}) {
    OwnedScriptValue result;
    ASSERT_EQ(Get(name, &result), 0);
    EXPECT_EQ(static_cast<DWORD>(result.ToLong()), BwHandleValue(view->m_hWnd));
  }
}

// The document's xbwWindow hands out the active view's object.
TEST_F(ViewMembersTest, TheDocumentsWindowMemberIsTheActiveView) {
  Doc()->SetActiveView(view);
  OwnedScriptValue result;
  ASSERT_EQ(membercalls::Call(Doc(), u"xbwWindow", kSprInvokeGet, {}, &result), 0);
  EXPECT_EQ(ViewObjectOf(result), &view->m_xScript);
  Doc()->SetActiveView(nullptr);
  OwnedScriptValue none;
  ASSERT_EQ(membercalls::Call(Doc(), u"xbwWindow", kSprInvokeGet, {}, &none), 0);
  EXPECT_EQ(none.Type(), shared::ScriptType::Empty);
}

TEST_F(ViewMembersTest, ViewStyleReadsEmptyAndItsPutSetsBothSwitchesOfTheFocusPane) {
  OwnedScriptValue read;
  ASSERT_EQ(Get(u"xbwViewStyle", &read), 0);
  EXPECT_EQ(read.Type(), shared::ScriptType::Empty);
  struct Case {
    int16_t style;
    std::array<bool, 2> switches;
  };
  // 3 is neither style: the switches keep what 1 set.
  const Case cases[] = {
      {1, {true, true}}, {2, {false, false}}, {1, {true, true}}, {3, {true, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    view->ProhibitOperation(CDravView::kLayoutModeCode);
    ASSERT_EQ(Put(u"xbwViewStyle", S(c.style)), 0);
    EXPECT_EQ(focusPane->GetViewStyleSwitches(), c.switches);
    EXPECT_EQ(view->IsCommandProhibited(CDravView::kLayoutModeCode), 0);
  }
}

TEST_F(ViewMembersTest, ChangeActiveWindowWithoutANumberMovesToTheNextPane) {
  ASSERT_NE(view->SplitPaneAt(focusPane, 0, 50), nullptr);
  ASSERT_EQ(view->GetPaneCount(), 2);
  OwnedScriptValue splits;
  ASSERT_EQ(Get(u"xbwSplitNumber", &splits), 0);
  EXPECT_EQ(splits.ToLong(), 2);
  ASSERT_EQ(view->GetPaneIndex(view->GetFocusPane()), 0);
  OwnedScriptValue moved;
  ASSERT_EQ(Call(u"xbwChangeActiveWindow", {}, &moved), 0);
  EXPECT_TRUE(moved.ToBoolean());
  EXPECT_EQ(view->GetPaneIndex(view->GetFocusPane()), 1);
  // Past the last pane there is no next one; 0 means the next one too.
  OwnedScriptValue past;
  ASSERT_EQ(Call(u"xbwChangeActiveWindow", {S(0)}, &past), 0);
  EXPECT_FALSE(past.ToBoolean());
  OwnedScriptValue first;
  ASSERT_EQ(Call(u"xbwChangeActiveWindow", {S(1)}, &first), 0);
  EXPECT_TRUE(first.ToBoolean());
  EXPECT_EQ(view->GetPaneIndex(view->GetFocusPane()), 0);
}

// Panes without an argument is the view's edit-window collection, made
// with its window; Panes(n) is what the collection's Item(n) gives.
TEST_F(ViewMembersTest, PanesWithANumberIsTheCollectionsItem) {
  ASSERT_NE(view->SplitPaneAt(focusPane, 0, 50), nullptr);
  OwnedScriptValue panes;
  ASSERT_EQ(Call(u"Panes", {}, &panes), 0);
  IScriptObject* collection = ViewObjectOf(panes);
  ASSERT_EQ(collection, view->PanesCollection());
  // The collection reaches both panes of the split view and none past them.
  OwnedScriptValue past;
  ASSERT_EQ(CallObject(collection, u"Item", kSprInvokeMethod, {S(3)}, &past), 0);
  EXPECT_EQ(past.Type(), shared::ScriptType::Empty);
  // A grid shown through Panes(2) is the second pane's, as Item(2) and
  // Item(1) read it.
  OwnedScriptValue second;
  ASSERT_EQ(Call(u"Panes", {S(2)}, &second), 0);
  OwnedScriptValue put;
  ASSERT_EQ(CallObject(ViewObjectOf(second), u"DisplayGrid", kSprInvokePut, {B(true)}, &put), 0);
  for (int16_t n : {1, 2}) {
    SCOPED_TRACE(n);
    OwnedScriptValue item;
    ASSERT_EQ(CallObject(collection, u"Item", kSprInvokeMethod, {S(n)}, &item), 0);
    OwnedScriptValue grid;
    ASSERT_EQ(CallObject(ViewObjectOf(item), u"DisplayGrid", kSprInvokeGet, {}, &grid), 0);
    EXPECT_EQ(grid.ToBoolean(), n == 2);
  }
}

TEST_F(ViewMembersTest, ChangeVariationViewDefaultsToActivePageOneAndLastPageEight) {
  view->ProhibitOperation(CDravView::kLayoutModeCode);
  OwnedScriptValue result;
  ASSERT_EQ(Call(u"ChangeVariationView", {S(1)}, &result), 0);
  EXPECT_EQ(result.Type(), shared::ScriptType::Empty);
  EXPECT_EQ(view->GetLayoutSubMode(), 1);
  EXPECT_EQ(view->GetXItem(), 8);
  EXPECT_EQ(view->GetLayoutActivePage(), 1);
  EXPECT_EQ(view->GetViewLastPage(), 8);
  EXPECT_EQ(view->IsCommandProhibited(CDravView::kLayoutModeCode), 0);
  OwnedScriptValue flag;
  ASSERT_EQ(Get(u"xbwPageDisplayView", &flag), 0);
  EXPECT_TRUE(flag.ToBoolean());
  OwnedScriptValue mode;
  ASSERT_EQ(Get(u"WindowMode", &mode), 0);
  EXPECT_EQ(mode.ToLong(), CDravView::kWindowModeLayout);

  // Type 2 shows one page across; another type clears the flag, and an
  // active page of 0 turns to the background pages.
  ASSERT_EQ(Call(u"ChangeVariationView", {S(2), S(3), S(5)}, &result), 0);
  EXPECT_EQ(view->GetXItem(), 1);
  EXPECT_EQ(view->GetLayoutActivePage(), 3);
  EXPECT_EQ(view->GetViewLastPage(), 5);
  ASSERT_EQ(Call(u"ChangeVariationView", {S(0), S(0)}, &result), 0);
  EXPECT_EQ(view->GetPageDisplayView(), 0);
  EXPECT_EQ(view->GetLayoutSubMode(), 2);
}

TEST_F(ViewMembersTest, JointsAndWindowModeFollowTheView) {
  for (const char16_t* name : {u"JointH", u"JointV"}) {
    SCOPED_TRACE(membercalls::Narrow(name));
    for (bool on : {true, false}) {
      ASSERT_EQ(Put(name, B(on)), 0);
      OwnedScriptValue read;
      ASSERT_EQ(Get(name, &read), 0);
      EXPECT_EQ(read.ToBoolean(), on);
    }
  }
  ASSERT_EQ(Put(u"JointV", B(true)), 0);
  EXPECT_TRUE(view->GetJointV());
  EXPECT_FALSE(view->GetJointH());

  OwnedScriptValue mode;
  ASSERT_EQ(Get(u"WindowMode", &mode), 0);
  EXPECT_EQ(mode.ToLong(), CDravView::kWindowModeNormal);
  ASSERT_EQ(view->SwitchReferenceView(true, 0), 1);
  OwnedScriptValue pageDisplay;
  ASSERT_EQ(Get(u"WindowMode", &pageDisplay), 0);
  EXPECT_EQ(pageDisplay.ToLong(), CDravView::kWindowModePageDisplay);
  // The view's command 32784 leaves the page display.
  SendMessageW(view->m_hWnd, WM_COMMAND, 32784, 0);
  EXPECT_EQ(view->GetWindowMode(), CDravView::kWindowModeNormal);
}

// The member and the embedded controls' word are one flag: what the
// member sets the controls' update takes, and a mode that clears the word
// (as the image editor does while it runs) reads back through the member.
TEST_F(ViewMembersTest, RunAnimationIsTheViewsFlag) {
  for (bool on : {true, false}) {
    ASSERT_EQ(Put(u"xbwRunAnimation", B(on)), 0);
    OwnedScriptValue read;
    ASSERT_EQ(Get(u"xbwRunAnimation", &read), 0);
    EXPECT_EQ(read.ToBoolean(), on);
    EXPECT_EQ(view->GetEmbeddedControlsWord(), on ? 1 : 0);
  }
  view->SetEmbeddedControlsWord(1);
  OwnedScriptValue read;
  ASSERT_EQ(Get(u"xbwRunAnimation", &read), 0);
  EXPECT_TRUE(read.ToBoolean());
}

// In the layout display the wheel scrolls the thumbnails' rows: one notch
// down shows later pages, one up the earlier ones again.
TEST_F(ViewMembersTest, TheWheelScrollsTheLayoutDisplayInWindowModeOne) {
  view->SetLayoutSubMode(1);
  view->SetXItem(3);
  CLayoutDisplay* display = view->GetLayoutDisplay();
  ASSERT_NE(display, nullptr);
  const int first = display->GetFirst(CLayoutDisplay::kNormalPages);
  constexpr int kNotch = 120;
  EXPECT_EQ(SendMessageW(view->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, -kNotch), 0), 1);
  EXPECT_GT(display->GetFirst(CLayoutDisplay::kNormalPages), first);
  SendMessageW(view->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, kNotch), 0);
  EXPECT_EQ(display->GetFirst(CLayoutDisplay::kNormalPages), first);
}

// The joint codes: a code is "posted" when the view prohibits it. Each
// step first sets every code against what it expects, so the container's
// UI activation (the view's activation step) must set them all.
constexpr uint32_t kViewJointCodes[] = {0x2020034, 0x2020035, 0x2020036,
                                        0x2020037, 0x2020038, 0x2020039};

TEST_F(ViewMembersTest, UIActivationPostsTheJointCodesOfItsPanes) {
  for (uint32_t code : kViewJointCodes) view->AllowOperation(code);
  ASSERT_TRUE(doc_->UIActivate());
  EXPECT_TRUE(view->IsViewActive());
  EXPECT_EQ(Doc()->GetActiveView(), view);
  for (uint32_t code : kViewJointCodes) {
    EXPECT_EQ(view->IsCommandProhibited(code), 1) << std::hex << code;
  }

  ASSERT_NE(view->SplitPaneAt(focusPane, 0, 50), nullptr);
  struct Case {
    bool jointV;
    bool jointH;
    int posted[6];  // 34 to 39
  };
  const Case cases[] = {{true, false, {1, 0, 0, 0, 1, 0}},
                        {true, true, {1, 1, 1, 0, 0, 0}},
                        {false, true, {0, 1, 0, 1, 0, 0}},
                        {false, false, {0, 0, 0, 1, 1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.jointV << c.jointH);
    doc_->UIDeactivate();
    EXPECT_FALSE(view->IsViewActive());
    ASSERT_EQ(Put(u"JointV", B(c.jointV)), 0);
    ASSERT_EQ(Put(u"JointH", B(c.jointH)), 0);
    for (size_t i = 0; i < 6; ++i) {
      c.posted[i] ? view->AllowOperation(kViewJointCodes[i])
                  : view->ProhibitOperation(kViewJointCodes[i]);
    }
    ASSERT_TRUE(doc_->UIActivate());
    EXPECT_TRUE(view->IsViewActive());
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(view->IsCommandProhibited(kViewJointCodes[i]), c.posted[i])
          << std::hex << kViewJointCodes[i];
    }
  }
}

// By the window mode: 3 posts the page-display code and withdraws the
// leave and layout codes; 1 posts the layout code and withdraws the page
// display; 0 withdraws both.
TEST_F(ViewMembersTest, UIActivationSetsTheDisplayCodesOfTheWindowMode) {
  constexpr uint32_t kPageDisplayCode = 0x202003B;
  constexpr uint32_t kLeaveCode = 0x2020065;
  constexpr uint32_t kLayoutCode = 0x202003C;
  struct Case {
    int16_t windowMode;
    int pageDisplay;
    int leave;  // -1: not set by the step
    int layout;
  };
  const Case cases[] = {{CDravView::kWindowModePageDisplay, 1, 0, 0},
                        {CDravView::kWindowModeLayout, 0, -1, 1},
                        {CDravView::kWindowModeNormal, 0, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windowMode);
    doc_->UIDeactivate();
    if (c.windowMode == CDravView::kWindowModePageDisplay) {
      ASSERT_EQ(view->SwitchReferenceView(true, 0), 1);
    } else {
      view->SwitchReferenceView(false, 0);
      view->SetLayoutSubMode(c.windowMode == CDravView::kWindowModeLayout ? 1 : 0);
    }
    ASSERT_EQ(view->GetWindowMode(), c.windowMode);
    c.pageDisplay ? view->AllowOperation(kPageDisplayCode)
                  : view->ProhibitOperation(kPageDisplayCode);
    c.leave == 0 ? view->ProhibitOperation(kLeaveCode) : view->AllowOperation(kLeaveCode);
    c.layout ? view->AllowOperation(kLayoutCode) : view->ProhibitOperation(kLayoutCode);
    ASSERT_TRUE(doc_->UIActivate());
    EXPECT_EQ(view->IsCommandProhibited(kPageDisplayCode), c.pageDisplay);
    if (c.leave >= 0) EXPECT_EQ(view->IsCommandProhibited(kLeaveCode), c.leave);
    EXPECT_EQ(view->IsCommandProhibited(kLayoutCode), c.layout);
  }
}

// The view-object code is posted while the document has view objects, as
// the window's creation and the document's view-object operations keep it.
TEST_F(ViewMembersTest, UIActivationPostsTheViewObjectCodeWhileTheDocumentHasViewObjects) {
  constexpr uint32_t kViewObjectsCode = 0x202003E;
  view->ProhibitOperation(kViewObjectsCode);
  ASSERT_TRUE(doc_->UIActivate());
  EXPECT_EQ(view->IsCommandProhibited(kViewObjectsCode), 0);

  std::array<uint8_t, 96> record{};
  shared::PutI32LE(record.data() + 24, 10);
  shared::PutI32LE(record.data() + 28, 10);
  shared::PutI16LE(record.data() + 34, static_cast<int16_t>(Doc()->GetFirstPageIndex()));
  shared::PutU16LE(record.data() + 52, u'v');
  ASSERT_EQ(Doc()->AddViewObject(record.data()), 1);
  doc_->UIDeactivate();
  view->AllowOperation(kViewObjectsCode);
  ASSERT_TRUE(doc_->UIActivate());
  EXPECT_EQ(view->IsCommandProhibited(kViewObjectsCode), 1);
}

// Deactivated in the layout display, the display is suspended until the
// next activation refreshes it.
TEST_F(ViewMembersTest, UIDeactivationSuspendsTheLayoutDisplayInWindowModeOne) {
  view->SetLayoutSubMode(1);
  CLayoutDisplay* display = view->GetLayoutDisplay();
  ASSERT_NE(display, nullptr);
  ASSERT_TRUE(doc_->UIActivate());
  EXPECT_FALSE(display->IsSuspended());
  doc_->UIDeactivate();
  EXPECT_TRUE(display->IsSuspended());
  ASSERT_TRUE(doc_->UIActivate());
  EXPECT_FALSE(display->IsSuspended());
  // Outside the layout display it stays as it is.
  view->SetLayoutSubMode(0);
  doc_->UIDeactivate();
  EXPECT_FALSE(display->IsSuspended());
}

}  // namespace
