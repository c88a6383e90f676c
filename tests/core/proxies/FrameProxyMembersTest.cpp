// The members the frame code reads and writes on documents, windows,
// attribute sets and setups: one table of their names, accesses and
// conversions, checked on proxies over recording objects; and their
// guarded forms, which turn every failure into the empty value converted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AttributeProxies.h"
#include "CurrentDocumentScope.h"
#include "ProxyMemberTable.h"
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

class FrameProxyMembers : public ::testing::Test {
 protected:
  FrameProxyMembers() {
    for (auto& [name, child] : children) AnswerObject(document, name, *child);
  }
  void TearDown() override { SprClearErrorState(); }

  RecordingScriptObject document, window, input, edit, dots, arrows, interior, frameStyle,
      charStyle, range, oleObjects;
  const std::vector<std::pair<const char16_t*, RecordingScriptObject*>> children = {
      {u"InputSetup", &input},    {u"EditSetup", &edit},    {u"DotAppearance", &dots},
      {u"ArrowStyle", &arrows},   {u"Interior", &interior}, {u"TextFrameStyle", &frameStyle},
      {u"CharStyle", &charStyle}, {u"Range", &range},       {u"OLEObjects", &oleObjects}};
  CurrentDocumentScope current{&document};
};

TEST_F(FrameProxyMembers, EachMemberHasItsNameAccessAndConversion) {
  {
    SCOPED_TRACE("document");
    // A document of its own: the fixture's answers its sub-objects.
    RecordingScriptObject bare;
    using P = core::CDocumentProxy;
    const P proxy(&bare, FALSE);
    coretest::CheckMemberTable<P>(
        proxy, bare,
        {GET(P, Saved, kBool),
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
         GETVALUE(P, Bold, u"Bold")});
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
    object.handlers[name] = [](const RecordedCall&, SprValue*) { SprRaiseError(SprErrOverflow); };
  }
}

TEST_F(FrameProxyMembers, AFailedGuardedReadGivesTheEmptyValueConverted) {
  RaiseOnEveryMember(document, {u"Saved", u"xbwReadOnlyNo", u"FullName", u"Information",
                                u"xbwWindowCount", u"SetUndoHistory"});
  const core::CDocumentProxy proxy(&document, FALSE);
  EXPECT_FALSE(proxy.TryGetSaved());
  EXPECT_EQ(proxy.TryGetxbwReadOnlyNo(), 0);
  EXPECT_EQ(proxy.TryGetFullName().View(), u"");
  EXPECT_EQ(proxy.TryGetInformation(), nullptr);
  proxy.TrySetxbwWindowCount(3);
  proxy.TrySetUndoHistory(1);
  EXPECT_EQ(core::GetLastScriptErrorCode(), 0);
  // The unguarded form raises as before.
  EXPECT_THROW(proxy.GetSaved(), CSprException);
  SprClearErrorState();

  // An answer that does not convert fails the same way.
  dots.Answer(bindingtest::LongValue(40000));
  const core::CDotAppearanceProxy dotProxy;
  EXPECT_EQ(dotProxy.TryGetWeight(), 0);
  EXPECT_EQ(core::GetLastScriptErrorCode(), 0);

  // A raw read leaves the caller's value empty.
  RaiseOnEveryMember(charStyle, {u"Bold"});
  const core::CCharStyleProxy styleProxy;
  shared::OwnedScriptValue bold;
  bold.SetLong(9);
  styleProxy.TryGetBold(bold);
  EXPECT_TRUE(bold.IsMissing());
}

TEST_F(FrameProxyMembers, AProxyWithoutAnObjectAnswersEmptyThroughItsGuardedForms) {
  const core::CWindowProxy none(nullptr, FALSE);
  ASSERT_TRUE(none.IsNull());
  EXPECT_EQ(none.TryGetCaption().View(), u"");
  EXPECT_FALSE(none.TryGetxbwRunAnimation());
  EXPECT_EQ(none.TryGetParent(), nullptr);
  none.TrySetCanUnload(true);
  EXPECT_EQ(core::GetLastScriptErrorCode(), 0);
}

}  // namespace
