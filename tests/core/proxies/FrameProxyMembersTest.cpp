// The members the frame code reads and writes on documents, windows,
// attribute sets and setups: one table of their names, accesses and
// conversions, checked on proxies over recording objects; and their
// guarded forms, which turn every failure into the empty value converted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AttributeProxies.h"
#include "CurrentDocumentScope.h"
#include "FakeScriptObject.h"
#include "MLineSetupProxy.h"
#include "ObjectEnumerator.h"
#include "PaneProxies.h"
#include "ProxyMemberTable.h"
#include "RunTimeCollections.h"
#include "ScriptCalls.h"
#include "ScriptObjectProxy.h"
#include "SelectionProxies.h"
#include "TextProxies.h"
#include "WellKnownProxies.h"
#include "bwpre/Errors.h"

namespace {

using bindingtest::AnswerObject;
using bindingtest::RecordedCall;
using bindingtest::RecordingScriptObject;
using coretest::CurrentDocumentScope;
using namespace core::proxykind;

// Runs typed proxies against recording script objects that form a small tree: the document answers
// ten named members with child objects, and a scope makes it the current document. Proxies built
// without arguments find their object through that tree or through registered globals, so the
// table test asserts which object was reached before it checks names and conversions on it. The
// other tests make members raise, answer nothing or have no object behind them, and look at the
// converted result, the error code and the reference count.
class FrameProxyMembers : public ::testing::Test {
 protected:
  FrameProxyMembers() {
    // Each child becomes the document's answer to its name, so a proxy that looks up "Interior" on
    // the current document arrives at the member interior and the tests can compare addresses.
    for (auto& [name, child] : children) AnswerObject(document, name, *child);
  }
  // The run-time's error state is not part of the fixture, so an error raised in one test would
  // otherwise still be set when the next one starts.
  void TearDown() override { SprClearErrorState(); }

  RecordingScriptObject document, window, input, edit, dots, arrows, interior, frameStyle,
      charStyle, range, oleObjects, measureLines;
  // Holds plain pointers to the members declared above it and owns nothing. A new sub-object needs
  // a member there and a pair here; without the pair the document does not answer its name.
  const std::vector<std::pair<const char16_t*, RecordingScriptObject*>> children = {
      {u"InputSetup", &input},       {u"EditSetup", &edit},    {u"DotAppearance", &dots},
      {u"ArrowStyle", &arrows},      {u"Interior", &interior}, {u"TextFrameStyle", &frameStyle},
      {u"CharStyle", &charStyle},    {u"Range", &range},       {u"OLEObjects", &oleObjects},
      {u"MLineSetup", &measureLines}};
  // Declared last, so it is destroyed first: the document stops being the current one before the
  // document object itself goes away.
  CurrentDocumentScope current{&document};
};

TEST_F(FrameProxyMembers, EachMemberHasItsNameAccessAndConversion) {
  {
    SCOPED_TRACE("document");
    // A document of its own: the fixture's answers its sub-objects.
    RecordingScriptObject bare;
    using P = core::CDocumentProxy;
    // Built with FALSE and without an AddRef before it, so the proxy only borrows the object. The
    // proxies further down that take just a pointer are each given a reference first.
    const P proxy(&bare, FALSE);
    coretest::CheckMemberTable<P>(
        proxy, bare,
        {GET(P, Saved, kBool),
         PUT(P, Saved, kBool),
         GET(P, xdeVizarud9Exec, kBool),
         GET(P, xbwBAM, kBool),
         GET(P, xbwRunLinked, kBool),
         GET(P, xbwRunEmbedded, kBool),
         GET(P, xbwIsLayoutMode, kBool),
         GET(P, xbwSaveTemplate, kBool),
         PUT(P, xbwSaveTemplate, kBool),
         GET(P, xbwBackedUp, kBool),
         GET(P, IsEmpty, kBool),
         GET(P, xbwIsDisplaySnapshot, kBool),
         GET(P, PopupCommand, kBool),
         GET(P, ForePageOutline, kBool),
         GET(P, Type, kText),
         GET(P, FullName, kText),
         GET(P, Name, kText),
         GET(P, Path, kText),
         GET(P, xbwReadOnlyNo, kLong),
         PUT(P, xbwReadOnlyNo, kLong),
         GET(P, xbwWindowCount, kLong),
         PUT(P, xbwWindowCount, kLong),
         PUT(P, xbwDravik, kBool),
         GET(P, RunEmbedded, kLong),
         GET(P, DisplaySimpleCoordinate, kBool),
         GET(P, DisplayCoordinateWindowTytle, kBool),
         GET(P, DisplayCoordinate, kBool),
         GET(P, Information, kObject),
         GET(P, DotAppearance, kObject),
         GET(P, ChangeCharStyle, kObject),
         GET(P, ChangeTextFrameStyle, kObject),
         GET(P, TextFrameStyle, kObject),
         GET(P, EditSetup, kObject),
         GET(P, MLineSetup, kObject),
         GET(P, InputSetup, kObject),
         GET(P, ArrowStyle, kObject),
         GET(P, Border, kObject),
         GET(P, Interior, kObject),
         METHOD(P, OLEObjects, kObject, kAny),
         METHOD(P, SetUndoHistory, kNone, kLong),
         METHOD(P, Activate, kNone),
         METHOD(P, RegisterMonikerRot, kNone, kText),
         METHOD(P, xbwStockPrinterInformation, kNone),
         METHOD(P, xbwLoad, kLong, kLong, kAny, kAny, kText, kBool, kBool, kLong),
         METHOD(P, Load, kLong, kLong, kAny, kAny, kText, kBool, kBool, kLong)});
  }
  {
    SCOPED_TRACE("window");
    using P = core::CWindowProxy;
    const P proxy(&window, FALSE);
    coretest::CheckMemberTable<P>(
        proxy, window,
        {GET(P, Caption, kText), PUT(P, Caption, kText), GET(P, xbwRunAnimation, kBool),
         PUT(P, CanUnload, kBool), GET(P, Parent, kObject), GET(P, LayoutSetup, kObject)});
  }
  {
    SCOPED_TRACE("application");
    RecordingScriptObject root;
    // A CApplicationProxy built without arguments takes its object from this global pointer, so
    // the pointer has to be set before the proxy is constructed.
    SprSetGlobalObject(&root);
    {
      using P = core::CApplicationProxy;
      const P proxy;
      ASSERT_EQ(proxy.Object(), &root);
      coretest::CheckMemberTable<P>(
          proxy, root,
          {GET(P, ClientWidth, kLong), GET(P, ClientHeight, kLong), GET(P, RunEmbedded, kLong)});
    }
    // root is a local of this block. The inner braces have already ended the proxy, and the global
    // pointer must be reset before root is destroyed or it would dangle.
    SprSetGlobalObject(nullptr);
  }
  {
    SCOPED_TRACE("collections");
    RecordingScriptObject windows, documents, projects, bare;
    coretest::RegisteredGlobal w(u"Windows", &windows), d(u"Documents", &documents),
        p(u"Projects", &projects);
    // The collections are looked up by their global names here, so this call must follow the three
    // registrations. The windows and documents proxies below then find their objects without being
    // handed them.
    core::CacheRunTimeCollections();
    {
      using W = core::CWindowsProxy;
      const W windowsProxy;
      ASSERT_EQ(windowsProxy.Object(), &windows);
      coretest::CheckMemberTable<W>(windowsProxy, windows,
                                    {GET(W, Current, kObject), PUT(W, Current, kObject)});
      using D = core::CDocumentsProxy;
      const D documentsProxy;
      ASSERT_EQ(documentsProxy.Object(), &documents);
      coretest::CheckMemberTable<D>(
          documentsProxy, documents,
          {GET(D, Count, kLong), GET(D, Current, kObject), PUT(D, Current, kObject)});
      // Every collection: its default member by id 0 with one argument,
      // "Remove" with one.
      using C = core::CScriptCollectionProxy;
      // Supplies the reference that the one-argument constructor takes over. Without it the
      // proxy's release would use up the reference that belongs to the local object.
      bare.AddRef();
      const C collection(&bare);
      coretest::CheckMemberTable<C>(collection, bare,
                                    {METHOD_ID(C, DefaultItem, kSprDefaultMember, kObject, kAny),
                                     METHOD(C, Remove, kNone, kAny)});
      // "_NewEnum" called without arguments gives the enumerator.
      coretest::ObjectEnumerator enumerator({});
      enumerator.ServeFrom(bare);
      // Drops the calls made by the table check above, so that the count of one below speaks for
      // GetNewEnum alone.
      bare.ForgetCalls();
      IUnknown* walk = collection.GetNewEnum();
      EXPECT_EQ(walk, &enumerator);
      // GetNewEnum hands its caller a reference of its own, which has to be given back. The test
      // for null keeps a failed expectation above from turning into a crash.
      if (walk) walk->Release();
      // An assertion that leaves the test, because the lines below index the first call and an
      // empty list has none.
      ASSERT_EQ(bare.calls.size(), 1u);
      EXPECT_EQ(bare.calls[0].name, u"_NewEnum");
      EXPECT_EQ(bare.calls[0].flags, kSprInvokeMethod);
      EXPECT_TRUE(bare.calls[0].args.empty());
    }
    // Lets go of the cached collections while the local objects they refer to still exist.
    core::ReleaseRunTimeCollections();
  }
  {
    SCOPED_TRACE("macro project");
    RecordingScriptObject project;
    using P = core::CMacroProjectProxy;
    project.AddRef();
    const P proxy(&project);
    coretest::CheckMemberTable<P>(proxy, project,
                                  {METHOD(P, LoadObject, kNone, kText, kObject),
                                   METHOD(P, TemporaryChangeCurrent, kObject, kLong)});
  }
  {
    SCOPED_TRACE("pane and grid");
    RecordingScriptObject panes, pane, grid;
    AnswerObject(window, u"Panes", panes);
    AnswerObject(panes, u"Current", pane);
    // The path for the pane proxy: the global "Window" gives window, its "Panes" gives panes, and
    // the "Current" of that gives pane. All three links must be in place before the proxy is
    // constructed.
    coretest::RegisteredGlobal w(u"Window", &window);
    {
      using P = core::CPaneProxy;
      const P proxy;
      ASSERT_EQ(proxy.Object(), &pane);
      coretest::CheckMemberTable<P>(
          proxy, pane,
          {GET(P, DisplayAssistLine, kBool), GET(P, DisplayGrid, kBool),
           GET(P, DisplayMargin, kBool), GET(P, DisplayScaleGuide, kBool),
           GET(P, DisplayView, kBool), GET(P, DisplayScale, kBool), GET(P, DisplayDeskTop, kBool),
           GET(P, DraftMode, kShort), GET(P, SnapAssistLine, kBool), GET(P, SnapScale, kBool),
           GET(P, SnapScaleGuide, kBool), GET(P, GridSetup, kObject)});
      // Installed only after the pane's table has been checked, since that table reads GridSetup
      // itself and needs the member without a fixed answer. The grid proxy then goes one step
      // further than the pane proxy, from pane to grid.
      AnswerObject(pane, u"GridSetup", grid);
      using G = core::CGridSetupProxy;
      const G gridProxy;
      ASSERT_EQ(gridProxy.Object(), &grid);
      coretest::CheckMemberTable<G>(gridProxy, grid, {GET(G, SnapMode, kBool)});
    }
    // window belongs to the fixture and outlives panes, which is local to this block. Clearing the
    // handlers removes the answer that leads to an object about to be destroyed.
    window.handlers.clear();
  }
  {
    SCOPED_TRACE("measure lines, line styles and patterns");
    using M = core::CMLineSetupProxy;
    const M measure;
    ASSERT_EQ(measure.Object(), &measureLines);
    coretest::CheckMemberTable<M>(measure, measureLines, {GET(M, ValueAutoChange, kShort)});
    RecordingScriptObject lineStyle, pattern, userPattern;
    using L = core::CUserLineStyleProxy;
    lineStyle.AddRef();
    // The proxy is a temporary, which the language keeps alive until the end of the full
    // expression, so it lasts for the whole table check.
    coretest::CheckMemberTable<L>(L(&lineStyle), lineStyle, {GET(L, Length, kShort)});
    using T = core::CPatternProxy;
    pattern.AddRef();
    coretest::CheckMemberTable<T>(T(&pattern), pattern, {GET(T, Transparent, kShort)});
    using U = core::CUserPatternProxy;
    userPattern.AddRef();
    coretest::CheckMemberTable<U>(U(&userPattern), userPattern,
                                  {GET(U, Pattern8, kText), GET(U, Pattern16, kText),
                                   GET(U, Pattern24, kText), GET(U, Pattern32, kText)});
  }
  {
    SCOPED_TRACE("dot appearance");
    using P = core::CDotAppearanceProxy;
    const P proxy;
    ASSERT_EQ(proxy.Object(), &dots);
    coretest::CheckMemberTable<P>(
        proxy, dots, {GET(P, Weight, kShort), GET(P, DotStyle, kShort), GET(P, Color, kLong)});
  }
  {
    SCOPED_TRACE("arrows and fill");
    using A = core::CArrowStyleProxy;
    const A arrow;
    ASSERT_EQ(arrow.Object(), &arrows);
    coretest::CheckMemberTable<A>(arrow, arrows, {GET(A, ArrowSide, kShort)});
    using I = core::CInteriorProxy;
    // Unlike the arrow proxy above, the fill proxy is told which source to use. The current
    // attribute set still leads to the document's "Interior" child, as the next line asserts.
    const I fill(core::kCurrentAttributeSet);
    ASSERT_EQ(fill.Object(), &interior);
    coretest::CheckMemberTable<I>(fill, interior, {GET(I, InteriorType, kShort)});
  }
  {
    SCOPED_TRACE("text frame style");
    using P = core::CTextFrameStyleProxy;
    const P proxy;
    ASSERT_EQ(proxy.Object(), &frameStyle);
    coretest::CheckMemberTable<P>(
        proxy, frameStyle,
        {GET(P, TextFrameKumi, kLong), GET(P, CharSize, kDouble), GET(P, FontFaceName, kText)});
  }
  {
    SCOPED_TRACE("character style");
    using P = core::CCharStyleProxy;
    const P proxy;
    ASSERT_EQ(proxy.Object(), &charStyle);
    coretest::CheckMemberTable<P>(
        proxy, charStyle,
        {GET(P, CharSize, kDouble), GET(P, FontFaceName, kText),
         GETVALUE(P, CharColor, u"CharColor"), GETVALUE(P, RotateAngle, u"RotateAngle"),
         GETVALUE(P, Reverse, u"Reverse"), GETVALUE(P, OpenFace, u"OpenFace"),
         GETVALUE(P, CharBorder, u"CharBorder"), GETVALUE(P, StrikeThrough, u"StrikeThrough"),
         GETVALUE(P, UpperLine, u"UpperLine"), GETVALUE(P, Pattern, u"Pattern"),
         GETVALUE(P, UnderLine, u"UnderLine"), GETVALUE(P, Italic, u"Italic"),
         GETVALUE(P, Bold, u"Bold"),
         // The raw read of the size: with its mode argument, left in the
         // caller's value.
         coretest::MakeValueArgsRow<P, kLong>(
             u"CharSize", [](const P& p, shared::ScriptValue& v, const auto&... a) {
               // CharSize has two rows in this table: the plain one converts the answer to a
               // double, while this one forwards the row's kLong argument through the pack and
               // checks the unconverted value in v.
               p.GetCharSizeValue(v, a...);
             })});
  }
  {
    SCOPED_TRACE("setups");
    using In = core::CInputSetupProxy;
    const In inputSetup;
    ASSERT_EQ(inputSetup.Object(), &input);
    coretest::CheckMemberTable<In>(
        inputSetup, input,
        {GET(In, TextInput, kLong), GET(In, SmartMouseSnap, kLong), GET(In, SnapAngle, kShort),
         GET(In, SnapRulerGuideToRuler, kBool), GET(In, SnapRegionCorner, kBool)});
    using Ed = core::CEditSetupProxy;
    const Ed editSetup;
    ASSERT_EQ(editSetup.Object(), &edit);
    coretest::CheckMemberTable<Ed>(
        editSetup, edit,
        {GET(Ed, SelectRestriction, kBool), GET(Ed, SelectOneObject, kBool),
         GET(Ed, SelectMovePlane, kShort), GET(Ed, SelectPriority, kShort),
         GET(Ed, SelectMode, kShort), GET(Ed, TearContinue, kBool)});
  }
  {
    SCOPED_TRACE("selection");
    using R = core::CRangeProxy;
    const R selection;
    ASSERT_EQ(selection.Object(), &range);
    coretest::CheckMemberTable<R>(
        selection, range,
        {METHOD(R, IsSelectedElement, kShort, kShort), METHOD(R, IsSelectedTextFrame, kLong)});
    using O = core::COLEObjectsProxy;
    const O objects;
    ASSERT_EQ(objects.Object(), &oleObjects);
    coretest::CheckMemberTable<O>(objects, oleObjects, {GET(O, UIActiveObject, kObject)});
  }
}

// A member that raises a run-time error.
void RaiseOnEveryMember(RecordingScriptObject& object, const std::vector<const char16_t*>& names) {
  for (const char16_t* name : names) {
    // The handler looks at neither the call nor the result, so a read, a put and a method call on
    // a listed name all fail with the same overflow error.
    object.handlers[name] = [](const RecordedCall&, SprValue*) { SprRaiseError(SprErrOverflow); };
  }
}

TEST_F(FrameProxyMembers, AFailedGuardedReadGivesTheEmptyValueConverted) {
  RaiseOnEveryMember(document, {u"Saved", u"xbwReadOnlyNo", u"FullName", u"Information",
                                u"xbwWindowCount", u"SetUndoHistory"});
  const core::CDocumentProxy proxy(&document, FALSE);
  // One read for each kind of conversion: a failed boolean gives false, a long gives 0, a text
  // gives an empty string and an object gives null.
  EXPECT_FALSE(proxy.TryGetSaved());
  EXPECT_EQ(proxy.TryGetxbwReadOnlyNo(), 0);
  EXPECT_EQ(proxy.TryGetFullName().View(), u"");
  EXPECT_EQ(proxy.TryGetInformation(), nullptr);
  // A put and a method without a result have nothing to return, so their guards show only in that
  // no exception arrives and that the error code below is 0.
  proxy.TrySetxbwWindowCount(3);
  proxy.TrySetUndoHistory(1);
  // Six guarded calls have failed by now, and none of them may leave its error behind for later
  // code to find.
  EXPECT_EQ(core::GetLastScriptErrorCode(), 0);
  // The unguarded form raises as before.
  EXPECT_THROW(proxy.GetSaved(), CSprException);
  // The unguarded read has just raised. Its error is removed here so that the next check of the
  // error code concerns the failed conversion only.
  SprClearErrorState();

  // An answer that does not convert fails the same way.
  dots.Answer(bindingtest::LongValue(40000));
  const core::CDotAppearanceProxy dotProxy;
  // Weight is read as a short, whose largest value is 32767. The answer 40000 does not fit, so the
  // guarded read gives 0 and not a wrapped number.
  EXPECT_EQ(dotProxy.TryGetWeight(), 0);
  EXPECT_EQ(core::GetLastScriptErrorCode(), 0);

  // A raw read leaves the caller's value empty.
  RaiseOnEveryMember(charStyle, {u"Bold"});
  const core::CCharStyleProxy styleProxy;
  shared::OwnedScriptValue bold;
  // Starts with a 9 in the value, so that a read which failed without touching it could not pass
  // for one that emptied it.
  bold.SetLong(9);
  styleProxy.TryGetBold(bold);
  EXPECT_TRUE(bold.IsMissing());
}

TEST_F(FrameProxyMembers, AnObjectMemberAnsweringNothingOrADeadObjectGivesNull) {
  const core::CDocumentProxy proxy(&document, FALSE);
  // The answer is an object value that refers to nothing, which is a valid reply and not an error.
  // That is why the unguarded read below also returns null and does not raise.
  document.handlers[u"Information"] = [](const RecordedCall&, SprValue* result) {
    shared::MakeObjectValueOrNothing(*static_cast<shared::ScriptValue*>(result), nullptr);
  };
  EXPECT_EQ(proxy.GetInformation(), nullptr);
  EXPECT_EQ(proxy.TryGetInformation(), nullptr);
  RecordingScriptObject dead;
  dead.alive = false;
  AnswerObject(document, u"Information", dead);
  EXPECT_EQ(proxy.TryGetInformation(), nullptr);
  // A single reference remains, so the guarded read kept none of its own on the dead object it
  // turned into null.
  EXPECT_EQ(dead.refs, 1);
}

TEST_F(FrameProxyMembers, AProxyWithoutAnObjectAnswersEmptyThroughItsGuardedForms) {
  // No object stands behind this proxy. The guarded reads must give the same empty values as a
  // failed call does, and the guarded put must do nothing that reaches the caller.
  const core::CWindowProxy none(nullptr, FALSE);
  ASSERT_TRUE(none.IsNull());
  EXPECT_EQ(none.TryGetCaption().View(), u"");
  EXPECT_FALSE(none.TryGetxbwRunAnimation());
  EXPECT_EQ(none.TryGetParent(), nullptr);
  none.TrySetCanUnload(true);
  EXPECT_EQ(core::GetLastScriptErrorCode(), 0);
}

}  // namespace
