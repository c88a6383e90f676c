// The layout setup object: a fresh wrapper over one view's layout display
// for each request of the view's LayoutSetup member.
#include <gtest/gtest.h>

#include <vector>

#include "view/LayoutDisplay.h"
#include "objectmodel/LayoutSetup.h"
#include "SetupObjectCalls.h"
#include "ViewFixture.h"
#include "shared/PageSetRecord.h"

namespace {

using membercalls::B;
using membercalls::S;
using membercalls::T;
using membercalls::Value;
using setupcalls::CallObject;
using shared::OwnedScriptValue;

constexpr int32_t kLayoutSetupNotConnected = 0x20209B9;

class LayoutSetupTest : public ActiveViewTest {
 protected:
  // A new layout setup from the view's member, holding one reference.
  IScriptObject* NewSetup() {
    OwnedScriptValue result;
    EXPECT_EQ(CallObject(&view->m_xScript, u"LayoutSetup", kSprInvokeGet, {}, &result), 0);
    // The object with a reference of its own.
    return result.GetObject();
  }
  static int32_t Get(IScriptObject* setup, const char16_t* name, OwnedScriptValue* result) {
    return CallObject(setup, name, kSprInvokeGet, {}, result);
  }
  static int32_t Put(IScriptObject* setup, const char16_t* name, Value value) {
    OwnedScriptValue result;
    return CallObject(setup, name, kSprInvokePut, {value}, &result);
  }
  static int16_t ReadShort(IScriptObject* setup, const char16_t* name) {
    OwnedScriptValue result;
    EXPECT_EQ(Get(setup, name, &result), 0);
    return static_cast<int16_t>(result.ToLong());
  }
};

TEST_F(LayoutSetupTest, YItemReadsEmptyAndItsPutChangesNothing) {
  IScriptObject* setup = NewSetup();
  ASSERT_NE(setup, nullptr);
  ASSERT_EQ(Put(setup, u"Mode", S(1)), 0);
  const int columns = view->GetXItem();
  OwnedScriptValue rows;
  ASSERT_EQ(Get(setup, u"YItem", &rows), 0);
  EXPECT_EQ(rows.Type(), shared::ScriptType::Empty);
  ASSERT_EQ(Put(setup, u"YItem", S(3)), 0);
  EXPECT_EQ(view->GetXItem(), columns);
  EXPECT_EQ(view->GetLayoutSubMode(), 1);
  setup->Release();
}

TEST_F(LayoutSetupTest, XItemIsMinusOneWithoutALayoutDisplay) {
  ASSERT_EQ(view->GetLayoutDisplay(), nullptr);
  IScriptObject* setup = NewSetup();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(ReadShort(setup, u"XItem"), -1);
  EXPECT_EQ(ReadShort(setup, u"ViewPage"), -1);
  // Pages across are taken only while the layout display is on.
  ASSERT_EQ(Put(setup, u"Mode", S(1)), 0);
  ASSERT_EQ(Put(setup, u"XItem", S(4)), 0);
  EXPECT_EQ(ReadShort(setup, u"XItem"), 4);
  ASSERT_EQ(Put(setup, u"Mode", S(0)), 0);
  ASSERT_EQ(Put(setup, u"XItem", S(6)), 0);
  EXPECT_EQ(ReadShort(setup, u"XItem"), 4);
  setup->Release();
}

TEST_F(LayoutSetupTest, ViewLastPageReadsMinusOneOutsideModeOne) {
  IScriptObject* setup = NewSetup();
  ASSERT_NE(setup, nullptr);
  for (int16_t mode : {0, 2, 3}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(Put(setup, u"Mode", S(mode)), 0);
    EXPECT_EQ(ReadShort(setup, u"Mode"), mode);
    ASSERT_EQ(Put(setup, u"ViewLastPage", S(5)), 0);
    EXPECT_EQ(ReadShort(setup, u"ViewLastPage"), -1);
  }
  ASSERT_EQ(Put(setup, u"Mode", S(1)), 0);
  ASSERT_EQ(Put(setup, u"ViewLastPage", S(5)), 0);
  EXPECT_EQ(ReadShort(setup, u"ViewLastPage"), 5);
  setup->Release();
}

// A page designation names the internal page n + B (B background pages,
// 8 in a new document): "B" k is page k, "P" n page n + B; designations
// beyond the pages change nothing.
TEST_F(LayoutSetupTest, ViewPageDesignationsShowInternalPages) {
  CDravDoc* document = doc_->get();
  const int back = document->GetBackPageCount();
  ASSERT_EQ(back, 8);
  IScriptObject* setup = NewSetup();
  ASSERT_NE(setup, nullptr);
  struct Case {
    Value designation;
    int internal;  // -1: nothing changes
  };
  const std::vector<Case> cases = {{T(u"B1"), 1},    {T(u"P1"), 1 + back}, {T(u"P3"), 3 + back},
                                   {T(u"B8"), 8},    {S(2), 2 + back},     {T(u"B9"), -1},
                                   {T(u"P100"), -1}, {T(u"X1"), -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.internal);
    ASSERT_EQ(Put(setup, u"ViewPage", T(u"P2")), 0);
    ASSERT_EQ(Put(setup, u"ViewPage", c.designation), 0);
    const CLayoutDisplay* display = view->GetLayoutDisplay();
    ASSERT_NE(display, nullptr);
    const int expected = c.internal < 0 ? 2 + back : c.internal;
    EXPECT_EQ(display->GetCurrentNormalPage(), expected);
    EXPECT_EQ(ReadShort(setup, u"ViewPage"), expected - back);
  }
  setup->Release();
}

// With one background page "B1" names internal page 1 and "P1" internal
// page 2 (the background page plus 1); "B2" lies beyond the background
// pages and changes nothing.
TEST_F(LayoutSetupTest, WithOneBackgroundPageB1IsPageOneAndP1PageTwo) {
  CDravDoc* document = doc_->get();
  constexpr int kPages = 5;
  constexpr int kBackPages = 1;
  shared::PageSetRecord set{};
  ASSERT_EQ(document->CreatePageSet(&set, kPages, kBackPages), 1);
  document->ChangePageSet(
      {static_cast<int32_t>(set.blocks[0]), static_cast<int32_t>(set.blocks[1]),
       static_cast<int32_t>(set.blocks[2]), static_cast<int32_t>(set.blocks[3])},
      kPages, kBackPages);
  ASSERT_EQ(document->GetBackPageCount(), kBackPages);
  IScriptObject* setup = NewSetup();
  ASSERT_NE(setup, nullptr);
  struct Case {
    const char16_t* designation;
    int internal;
  };
  const Case cases[] = {{u"B1", 1}, {u"P1", 2}, {u"B2", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(membercalls::Narrow(c.designation));
    ASSERT_EQ(Put(setup, u"ViewPage", T(c.designation)), 0);
    const CLayoutDisplay* display = view->GetLayoutDisplay();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetCurrentNormalPage(), c.internal);
  }
  setup->Release();
}

TEST_F(LayoutSetupTest, TwoRequestsGiveTwoWrappersOverOneViewsSettings) {
  IScriptObject* first = NewSetup();
  IScriptObject* second = NewSetup();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  ASSERT_EQ(Put(first, u"Mode", S(1)), 0);
  EXPECT_EQ(ReadShort(second, u"Mode"), 1);
  ASSERT_EQ(Put(second, u"XItem", S(3)), 0);
  EXPECT_EQ(ReadShort(first, u"XItem"), 3);
  ASSERT_EQ(Put(first, u"DisplayPaperBorder", B(false)), 0);
  OwnedScriptValue border;
  ASSERT_EQ(Get(second, u"DisplayPaperBorder", &border), 0);
  EXPECT_FALSE(border.ToBoolean());
  ASSERT_EQ(Put(second, u"ActivePage", S(4)), 0);
  EXPECT_EQ(ReadShort(first, u"ActivePage"), 4);
  OwnedScriptValue parent;
  ASSERT_EQ(Get(first, u"Parent", &parent), 0);
  IScriptObject* parentObject = parent.GetObject();
  EXPECT_EQ(parentObject, &view->m_xScript);
  if (parentObject) parentObject->Release();
  first->Release();
  second->Release();
}

// The wrapper holds its view: once the document has let the view go, its
// members raise "not connected" instead of reaching a view without a
// document.
TEST_F(LayoutSetupTest, AWrapperOfAClosedViewIsNotConnected) {
  IScriptObject* setup = NewSetup();
  ASSERT_NE(setup, nullptr);
  doc_.reset();
  for (const char16_t* name : {u"Mode", u"XItem", u"ViewPage", u"ActivePage", u"Parent"}) {
    SCOPED_TRACE(membercalls::Narrow(name));
    OwnedScriptValue result;
    EXPECT_EQ(Get(setup, name, &result), kLayoutSetupNotConnected);
  }
  EXPECT_EQ(Put(setup, u"Mode", S(1)), kLayoutSetupNotConnected);
  setup->Release();
}

TEST(LayoutSetupUnboundTest, AnUnboundWrapperIsNotConnected) {
  auto* setup = static_cast<CLayoutSetup*>(RUNTIME_CLASS(CLayoutSetup)->CreateObject());
  ASSERT_NE(setup, nullptr);
  OwnedScriptValue result;
  EXPECT_EQ(CallObject(&setup->m_xScript, u"YItem", kSprInvokeGet, {}, &result),
            kLayoutSetupNotConnected);
  setup->InternalRelease();
}

}  // namespace
