// The window's panes, the current pane and its grid setup: bound through
// temporary proxies of their parents; their members; and the members of
// the window's layout setup.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "CurrentDocumentScope.h"
#include "FakeScriptObject.h"
#include "PaneProxies.h"
#include "ProxyMemberTable.h"
#include "WellKnownProxies.h"

namespace {

using bindingtest::AnswerObject;
using bindingtest::RecordedCall;
using bindingtest::RecordingScriptObject;
using coretest::ArgumentsOf;
using coretest::RegisteredGlobal;
using coretest::SentArgument;
using coretest::SentCall;
using namespace core::proxykind;

// The global view window with its panes, current pane and grid setup.
class PaneChain : public ::testing::Test {
 protected:
  PaneChain() { Link(); }

  // Each object answers the next; nothing unknown.
  void Link() {
    // Both lists are emptied before linking, so a test can break the chain in one case and call
    // this again for a whole one in the next. `dead` objects and other locals of a test are
    // dropped from the handlers at the same time.
    for (RecordingScriptObject* o : {&window, &panes, &pane, &grid}) {
      o->handlers.clear();
      o->unknown.clear();
    }
    AnswerObject(window, u"Panes", panes);
    AnswerObject(panes, u"Current", pane);
    AnswerObject(pane, u"GridSetup", grid);
  }
  void TearDown() override { SprClearErrorState(); }

  // Empties the record of calls and leaves the handlers alone, so that a case can count its own
  // calls from zero.
  void ForgetCalls() {
    for (RecordingScriptObject* o : {&window, &panes, &pane, &grid}) o->ForgetCalls();
  }
  // Every object back at its own reference, once the window is no longer
  // registered.
  void ExpectReferencesGivenBack() {
    // The checks go on after a mismatch, so a single run shows each link of the chain that is
    // still held.
    for (RecordingScriptObject* o : {&window, &panes, &pane, &grid}) {
      EXPECT_EQ(o->refs, 1) << "an object the binding took stays held";
    }
  }

  RecordingScriptObject window, panes, pane, grid;
};

// Building one grid setup proxy walks the whole chain: window, panes, current pane, grid setup.
// The test checks how each link was asked, since the three steps use different call forms, and
// that the proxies in between are temporary.
TEST_F(PaneChain, TheGridSetupIsReachedThroughTheWindowItsPanesAndTheCurrentPane) {
  RegisteredGlobal global(u"Window", &window);
  // Taken after the registration, so that a reference held by the global name is part of the
  // starting value. The later check then measures the binding alone.
  const LONG windowRefs = window.refs;
  {
    const core::CGridSetupProxy proxy;
    EXPECT_EQ(proxy.Object(), &grid);
    EXPECT_EQ(proxy.AutoRelease(), TRUE);
    // "Panes" with exactly one argument, the omitted one.
    coretest::ExpectOnlyCallWithOmittedArgument(window, u"Panes");
    // "Current" of the collection called without arguments.
    ASSERT_EQ(panes.calls.size(), 1u);
    EXPECT_EQ(panes.calls[0].name, u"Current");
    // Called as a method, unlike "Current" of the page collection, which is read as a property.
    // Sharing one helper between the two would break one of them.
    EXPECT_EQ(panes.calls[0].flags, kSprInvokeMethod);
    EXPECT_TRUE(panes.calls[0].args.empty());
    // "GridSetup" of the pane read as a property.
    ASSERT_EQ(pane.calls.size(), 1u);
    EXPECT_EQ(pane.calls[0].name, u"GridSetup");
    EXPECT_EQ(pane.calls[0].flags, kSprInvokeGetByName);
    // The temporary window, pane collection and pane proxies are gone.
    EXPECT_EQ(window.refs, windowRefs);
    EXPECT_EQ(panes.refs, 1);
    EXPECT_EQ(pane.refs, 1);
    // Just the last object of the chain is held: its own reference and the proxy's. The window and
    // the panes between are already back where they started.
    EXPECT_EQ(grid.refs, 2);
  }
  EXPECT_EQ(grid.refs, 1);
}

TEST_F(PaneChain, ThePaneAndThePanesAreBoundTheSameWay) {
  {
    RegisteredGlobal global(u"Window", &window);
    const core::CPanesProxy collection;
    EXPECT_EQ(collection.Object(), &panes);
    EXPECT_EQ(collection.AutoRelease(), TRUE);
    // This binding starts again at the window and does not use `collection`, although that proxy
    // is still alive. That is where the second call on the window comes from.
    const core::CPaneProxy current;
    EXPECT_EQ(current.Object(), &pane);
    EXPECT_EQ(current.AutoRelease(), TRUE);
    EXPECT_EQ(window.calls.size(), 2u);  // once for each
    // A pane proxy stops at the pane, so the grid setup is not asked for anything.
    EXPECT_TRUE(grid.calls.empty());
  }
  // Must stay outside the block: the proxies and the registration have to end before the counts
  // can return to 1.
  ExpectReferencesGivenBack();
}

// Breaks the chain at a different link in each row. The proxy must end up empty, with no error
// left and no reference kept, whichever link fails; autoRelease alone tells a step that raised
// from one that answered.
TEST_F(PaneChain, AMissingLinkLeavesTheGridProxyEmptyWithoutAnError) {
  RecordingScriptObject dead;
  // An object that is handed over but no longer alive. The read of "GridSetup" succeeds, so
  // autoRelease stays TRUE, yet the proxy does not keep the object.
  dead.alive = false;
  struct Case {
    const char* what;
    bool windowOpen;
    std::function<void()> arrange;
    BOOL autoRelease;
  };
  const Case cases[] = {
      // Members on the empty window, pane collection and pane raise; each
      // binding catches that and clears autoRelease.
      {"no document window", false, [] {}, FALSE},
      {"no panes", true,
       [&] {
         // "Panes" succeeds here but gives no object. The error comes one step later, when
         // "Current" is called on the empty collection proxy.
         window.handlers[u"Panes"] = [](const RecordedCall&, SprValue* result) {
           shared::MakeObjectValueOrNothing(*static_cast<shared::ScriptValue*>(result), nullptr);
         };
       },
       FALSE},
      {"no current pane", true, [&] { panes.unknown = {u"Current"}; }, FALSE},
      {"a grid setup that is gone", true, [&] { AnswerObject(pane, u"GridSetup", dead); }, TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The order matters: restore the whole chain, break the one link, then forget the calls, so
    // that neither the previous row's damage nor its calls count in this one.
    Link();
    c.arrange();
    ForgetCalls();
    {
      // Left null when the row has no window. Declared before the proxy, it is destroyed after it,
      // and both are gone before the references are checked.
      std::unique_ptr<RegisteredGlobal> global;
      if (c.windowOpen) global = std::make_unique<RegisteredGlobal>(u"Window", &window);
      const core::CGridSetupProxy proxy;
      EXPECT_EQ(proxy.Object(), nullptr);
      EXPECT_EQ(proxy.AutoRelease(), c.autoRelease);
      EXPECT_FALSE(SprGetLastError()->pending);
      EXPECT_EQ(SprGetLastError()->number, 0);
      // The temporary proxies were built: the window was asked once.
      EXPECT_EQ(window.calls.size(), c.windowOpen ? 1u : 0u);
    }
    ExpectReferencesGivenBack();
    // The reference that came with the dead object was given back, although the proxy never
    // exposed the object.
    EXPECT_EQ(dead.refs, 1);
  }
}

TEST_F(PaneChain, MembersOfThePanesThePaneAndTheGridSetup) {
  // Held by pointer so that the registration can be ended by hand, after the proxies are gone and
  // before the references are counted.
  auto global = std::make_unique<RegisteredGlobal>(u"Window", &window);
  {
    const core::CPanesProxy collection;
    const core::CPaneProxy current;
    const core::CGridSetupProxy setup;
    // The members answer what the table sets from now on.
    panes.handlers.clear();
    // Clearing is possible because all three proxies are bound by now. The "Current" and
    // "GridSetup" handlers used for that would otherwise answer in place of the table's values
    // when the same two members are checked.
    pane.handlers.clear();
    using C = core::CPanesProxy;
    // `Current` is a METHOD row without arguments, in line with the flag seen in the binding test;
    // the page collection lists its own as GET.
    coretest::CheckMemberTable<C>(collection, panes,
                                  {
                                      METHOD(C, Item, kObject, kAny),
                                      METHOD(C, Current, kObject),
                                  });
    using P = core::CPaneProxy;
    // Many of the display and snap switches have a PUT row and no GET row, so they are checked for
    // writing alone, while `BackPageOverlap` has both. `ViewPage` is written as any value, so the
    // caller's type is part of what is sent.
    coretest::CheckMemberTable<P>(
        current, pane,
        {
            PUT(P, DisplayAssistLine, kBool),
            PUT(P, DisplayGrid, kBool),
            PUT(P, DisplayMargin, kBool),
            PUT(P, DisplayScaleGuide, kBool),
            GET(P, UseBackColor, kShort),
            PUT(P, UseBackColor, kShort),
            GET(P, Zoom, kDouble),
            PUT(P, Zoom, kDouble),
            GET(P, ZoomSpecial, kLong),
            PUT(P, ZoomSpecial, kLong),
            PUT(P, DisplayView, kBool),
            PUT(P, DisplayScale, kBool),
            GET(P, BackColor, kLong),
            PUT(P, BackColor, kLong),
            GETVALUE(P, ViewPage, u"ViewPage"),
            PUT(P, ViewPage, kAny),
            GET(P, InputPlane, kText),
            PUT(P, InputPlane, kText),
            GET(P, ViewPlane, kText),
            PUT(P, ViewPlane, kText),
            GET(P, SelectPlane, kText),
            PUT(P, SelectPlane, kText),
            GET(P, ViewBackPages, kText),
            PUT(P, ViewBackPages, kText),
            PUT(P, DisplayDeskTop, kBool),
            PUT(P, DraftMode, kShort),
            GET(P, EditPageMode, kShort),
            GET(P, BorderScaleGuide, kObject),
            PUT(P, SnapAssistLine, kBool),
            PUT(P, SnapScale, kBool),
            PUT(P, SnapScaleGuide, kBool),
            GET(P, BackPageOverlap, kBool),
            PUT(P, BackPageOverlap, kBool),
            GET(P, BackPageOverlapPage, kShort),
            PUT(P, BackPageOverlapPage, kShort),
            METHOD(P, Split, kNone, kShort, kShort),
            METHOD(P, KeyScroll, kNone, kShort),
            METHOD(P, MoveScreen, kNone, kShort, kShort, kBool),
            METHOD(P, ViewJump, kNone, kAny, kBool, kBool, kBool, kBool),
            METHOD(P, PreZoom, kNone),
            GET(P, DisplayLeft, kLong),
            GET(P, DisplayTop, kLong),
            GET(P, DisplayRight, kLong),
            GET(P, DisplayBottom, kLong),
            METHOD(P, RenewDisplayRegion, kNone, kLong, kLong, kLong, kLong),
            GET(P, GridSetup, kObject),
        });
    using G = core::CGridSetupProxy;
    // The origin and the intervals are doubles and the divisions are shorts, so a fractional
    // spacing keeps its fraction while a division count is whole. `SnapMode` is checked for
    // writing alone.
    coretest::CheckMemberTable<G>(setup, grid,
                                  {
                                      GET(G, Color, kLong),
                                      PUT(G, Color, kLong),
                                      GET(G, Pattern, kShort),
                                      PUT(G, Pattern, kShort),
                                      PUT(G, SnapMode, kBool),
                                      GET(G, OriginalPointX, kDouble),
                                      PUT(G, OriginalPointX, kDouble),
                                      GET(G, OriginalPointY, kDouble),
                                      PUT(G, OriginalPointY, kDouble),
                                      GET(G, IntervalX, kDouble),
                                      PUT(G, IntervalX, kDouble),
                                      GET(G, IntervalY, kDouble),
                                      PUT(G, IntervalY, kDouble),
                                      GET(G, SnapDivideX, kShort),
                                      PUT(G, SnapDivideX, kShort),
                                      GET(G, SnapDivideY, kShort),
                                      PUT(G, SnapDivideY, kShort),
                                      GET(G, DivideColor, kLong),
                                      PUT(G, DivideColor, kLong),
                                  });
  }
  // The proxies died with the block. Ending the registration as well leaves no holder that the
  // next check would have to allow for.
  global.reset();
  ExpectReferencesGivenBack();
}

// Checks the actual values and their order, which matter most where neighbouring parameters share
// a type and the compiler would accept them swapped.
TEST_F(PaneChain, WindowAndPaneMethodsSendTheCallersValuesInOrder) {
  RegisteredGlobal global(u"Window", &window);
  const core::CWindowProxy view;
  const core::CPaneProxy current;
  // Names the object that should receive the call, because the rows mix window and pane. It is a
  // reference, so the calls are looked up on the fixture's own object and not on a copy.
  struct Case {
    RecordingScriptObject& object;
    SentCall sent;
  };
  const shared::ScriptArg viewName = shared::ScriptArg::InitLong(77);
  // The values within a row differ or alternate where they can: the booleans of `ViewJump` go
  // true, false, true, false, so exchanging two neighbours shows up.
  const Case cases[] = {
      {window,
       {u"ChangeVariationView",
        kSprInvokeMethod,
        [&] { EXPECT_EQ(view.ChangeVariationView(int16_t{2}, int16_t{5}, int16_t{99}), -3); },
        {{kSprTypeShort, 2}, {kSprTypeShort, 5}, {kSprTypeShort, 99}}}},
      {pane,
       {u"ViewJump",
        kSprInvokeMethod,
        [&] { current.ViewJump(viewName, true, false, true, false); },
        {{kSprTypeLong, 77},
         {kSprTypeBoolean, 1},
         {kSprTypeBoolean, 0},
         {kSprTypeBoolean, 1},
         {kSprTypeBoolean, 0}}}},
      {pane,
       {u"RenewDisplayRegion",
        kSprInvokeMethod,
        [&] {
          // -100000 and 300000 lie outside 16 bits and show that the region travels as 32-bit
          // values; cut to 16 bits, 300000 would arrive as -27680.
          current.RenewDisplayRegion(int32_t{-100000}, int32_t{2}, int32_t{300000}, int32_t{4});
        },
        {{kSprTypeLong, -100000}, {kSprTypeLong, 2}, {kSprTypeLong, 300000}, {kSprTypeLong, 4}}}},
      {pane,
       {u"MoveScreen",
        kSprInvokeMethod,
        [&] { current.MoveScreen(int16_t{0}, int16_t{7}, true); },
        {{kSprTypeShort, 0}, {kSprTypeShort, 7}, {kSprTypeBoolean, 1}}}},
      {pane,
       {u"Split",
        kSprInvokeMethod,
        [&] { current.Split(int16_t{1}, int16_t{40}); },
        {{kSprTypeShort, 1}, {kSprTypeShort, 40}}}},
  };
  // Must be set before the loop, because the first row's call expects this answer. Being negative,
  // it also shows that the sign survives the conversion to a 16-bit result.
  window.Answer(bindingtest::LongValue(-3));
  for (const Case& c : cases) coretest::ExpectSent(c.object, c.sent);
  // A 16-bit answer: a value beyond 16 bits is the overflow error.
  window.Answer(bindingtest::LongValue(40000));
  try {
    // The result is ignored because the call has to throw. 40000 is above 32767, and a plain cut
    // to 16 bits would have returned -25536 as if it were a valid answer.
    view.ChangeVariationView(int16_t{1}, int16_t{1}, int16_t{99});
    ADD_FAILURE() << "no overflow";
  } catch (const CSprException& e) {
    EXPECT_EQ(e.Number(), SprErrOverflow);
  }
}

// Needs no pane chain, since the layout setup is a direct member of the window. The window is
// registered and "LayoutSetup" answered before the proxy is made, because the proxy looks both up
// as it is constructed.
TEST(LayoutSetupProxy, TheLayoutSetupsMembers) {
  RecordingScriptObject window, layout;
  RegisteredGlobal global(u"Window", &window);
  AnswerObject(window, u"LayoutSetup", layout);
  const core::CLayoutSetupProxy proxy;
  using L = core::CLayoutSetupProxy;
  // The handler that binds the proxy sits on `window` and the table works on `layout`, so nothing
  // has to be cleared first. `Mode` is checked for reading alone; the other two are read and
  // written as shorts.
  coretest::CheckMemberTable<L>(proxy, layout,
                                {
                                    GET(L, Mode, kShort),
                                    GET(L, XItem, kShort),
                                    PUT(L, XItem, kShort),
                                    GET(L, ActivePage, kShort),
                                    PUT(L, ActivePage, kShort),
                                });
}

}  // namespace
