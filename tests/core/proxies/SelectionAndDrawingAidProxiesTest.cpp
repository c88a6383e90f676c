// The selection range, embedded objects, shadow, assist-line, view-object
// and coordinate-unit proxies: their members, the walk through the two
// collections and the shadow proxy's hold on its object.
#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

#include "CurrentDocumentScope.h"
#include "FakeScriptObject.h"
#include "ObjectEnumerator.h"
#include "ProxyMemberTable.h"
#include "WellKnownProxies.h"
#include "bwpre/Errors.h"
#include "zidu/Exceptions.h"

namespace {

using bindingtest::AnswerObject;
using bindingtest::RecordedCall;
using bindingtest::RecordingScriptObject;
using coretest::CurrentDocumentScope;
using coretest::ObjectEnumerator;
using namespace core::proxykind;

class SelectionAndDrawingAids : public ::testing::Test {
 protected:
  // Some tests let a member raise on purpose; the error state is cleared so that it does not reach
  // the next test.
  void TearDown() override { SprClearErrorState(); }
  // The child plays whichever object the test at hand binds. Both are members and outlive the
  // current-document scope and the proxies, which are locals of the tests.
  RecordingScriptObject document, child;
};

TEST_F(SelectionAndDrawingAids, RangeMembers) {
  // The order matters: a default-constructed proxy binds at once through the current document, so
  // the scope and the document's answer must both be in place before the proxy is created.
  CurrentDocumentScope current(&document);
  AnswerObject(document, u"Range", child);
  const core::CRangeProxy proxy;
  using P = core::CRangeProxy;
  // A row gives the member, then the kinds. For a getter the kind is that of the result; for a
  // method the first kind is the result and the others are the arguments in order. SetLineWidth,
  // for example, takes a double and returns a long.
  coretest::CheckMemberTable<P>(
      proxy, child,
      {
          GET(P, Count, kLong),
          GET(P, RegionCenterX, kDouble),
          GET(P, RegionCenterY, kDouble),
          GET(P, DataRegionLeft, kDouble),
          GET(P, DataRegionRight, kDouble),
          GET(P, DataRegionTop, kDouble),
          GET(P, DataRegionBottom, kDouble),
          METHOD(P, SelectAll, kShort, kAny, kAny),
          METHOD(P, ClearSelect, kBool),
          METHOD(P, IsThereOpenText, kBool),
          METHOD(P, IsSelectedDot, kLong),
          METHOD(P, IsSelectedMeasureLine, kLong),
          METHOD(P, xbwGetFigMacroOne, kText, kLong),
          METHOD(P, xbwGetEditMacroOne, kText, kLong),
          METHOD(P, IsSelectedDotApp, kLong),
          METHOD(P, IsSelectedBorder, kLong),
          METHOD(P, IsSelectedInterior, kLong),
          METHOD(P, EffectRoad, kLong, kDouble, kLong, kShort, kShort, kLong),
          METHOD(P, EffectRail, kLong, kDouble, kLong, kLong),
          METHOD(P, EffectPrivateRail, kLong, kDouble, kLong, kDouble, kDouble),
          METHOD(P, Blend, kLong, kLong, kBool, kBool, kBool, kBool, kBool),
          METHOD(P, ChangePlane, kLong, kLong),
          METHOD(P, IsSelectedGuidPost, kLong),
          METHOD(P, GetLineWidth, kDouble),
          METHOD(P, SetLineWidth, kLong, kDouble),
      });
}

TEST_F(SelectionAndDrawingAids, EmbeddedObjectCollectionAndObjectMembers) {
  CurrentDocumentScope current(&document);
  // The member's name on the document is "OLEObjects"; the collection proxy finds its object by
  // this name when it is constructed.
  AnswerObject(document, u"OLEObjects", child);
  const core::COLEObjectsProxy objects;
  using C = core::COLEObjectsProxy;
  // Each "Add" answers the new object with a reference of the caller's
  // (the table checks it).
  coretest::CheckMemberTable<C>(
      objects, child,
      {
          GET(C, SelectedOLEObject, kObject),
          METHOD(C, Add, kObject, kLong, kAny, kAny, kAny, kAny, kText, kBool, kText, kLong, kAny),
          METHOD(C, AddFromFile, kObject, kLong, kAny, kAny, kAny, kAny, kText, kBool, kBool, kText,
                 kLong, kText),
          METHOD(C, AddPictureFrame, kObject, kLong, kAny, kAny, kAny, kAny, kText, kAny, kBool,
                 kLong),
          METHOD(C, AddVideoFrame, kObject, kLong, kAny, kAny, kAny, kAny, kBool, kLong, kAny,
                 kLong),
          METHOD(C, IsOwnProgID, kBool, kText),
      });
  RecordingScriptObject item;
  // A reference for the proxy built below from the object alone, in addition to the local item's
  // own.
  item.AddRef();
  const core::COLEObjectProxy object(static_cast<IScriptObject*>(&item));
  using O = core::COLEObjectProxy;
  coretest::CheckMemberTable<O>(object, item,
                                {
                                    GET(O, xbwObject, kObject),
                                    GETVALUE(O, Verbs, u"Verbs"),
                                    GET(O, ProgID, kText),
                                    METHODVALUE_ARGS(O, DoVerb, kAny),
                                    METHOD(O, UIDeactivate, kNone),
                                    METHOD(O, xbwCreateEditItem, kObject),
                                    METHOD(O, xbwReleaseEditItem, kNone),
                                    METHOD(O, xbwUpdateOnEdit, kNone, kLong),
                                });
}

TEST_F(SelectionAndDrawingAids, ShadowMembersReachTheHeldObject) {
  CurrentDocumentScope current(&document);
  // The shadow object is bound through the document's member "GetCreateShadow", not through one
  // named after the shadow itself.
  AnswerObject(document, u"GetCreateShadow", child);
  const core::CCreateShadowProxy proxy;
  using P = core::CCreateShadowProxy;
  // XPos and YPos are checked in both directions, Color and ZOption only as values to be set.
  coretest::CheckMemberTable<P>(proxy, child,
                                {
                                    GET(P, XPos, kDouble),
                                    PUT(P, XPos, kDouble),
                                    GET(P, YPos, kDouble),
                                    PUT(P, YPos, kDouble),
                                    PUT(P, Color, kLong),
                                    PUT(P, ZOption, kLong),
                                    METHOD(P, Initialize, kBool),
                                    METHOD(P, GetHWMM, kLong),
                                    METHOD(P, ModifyShadow, kBool),
                                    METHOD(P, AddShadow, kBool),
                                    METHOD(P, GetShadowNum, kLong),
                                });
}

TEST_F(SelectionAndDrawingAids, ShadowProxyHoldsAutoReleaseThenObject) {
  // Standard layout guarantees that the first member lies at offset 0 and that members follow in
  // the order of their declaration. The byte copies below rest on this.
  static_assert(std::is_standard_layout_v<core::CCreateShadowProxy>);
  CurrentDocumentScope current(&document);
  AnswerObject(document, u"GetCreateShadow", child);
  {
    const core::CCreateShadowProxy proxy;
    BOOL first = FALSE;
    IScriptObject* second = nullptr;
    // Copies the flag from the very start of the proxy. memcpy reads the bytes without treating
    // the proxy as an object of another type.
    std::memcpy(&first, &proxy, sizeof first);
    // The pointer sits at the first offset after the flag that suits its alignment. With 8-byte
    // pointers that is offset 8, after the 4-byte BOOL and 4 bytes of padding; with 4-byte
    // pointers it is offset 4. A member added between the two, or a change of their order, makes
    // this test fail.
    std::memcpy(&second, reinterpret_cast<const char*>(&proxy) + alignof(IScriptObject*),
                sizeof second);
    EXPECT_EQ(first, TRUE);
    EXPECT_EQ(second, &child);
    EXPECT_EQ(child.refs, 2);
  }
  EXPECT_EQ(child.refs, 1);
  // A failed binding clears autoRelease; ending the proxy releases nothing.
  document.handlers[u"GetCreateShadow"] = [this](const RecordedCall&, SprValue*) {
    child.AddRef();  // taken and lost by the failing member
    SprRaiseError(SprErrTypeMismatch);
  };
  // Taken after the first proxy has ended, to show that the failed binding keeps no reference to
  // the document either.
  const LONG documentRefs = document.refs;
  {
    // The error raised by the member does not leave the constructor; the result is an empty proxy.
    const core::CCreateShadowProxy failed;
    EXPECT_EQ(failed.AutoRelease(), FALSE);
    EXPECT_EQ(failed.Object(), nullptr);
  }
  // The handler's extra reference is still there, since the proxy never received the object. Were
  // the count 1, the proxy would have released something it did not hold.
  EXPECT_EQ(child.refs, 2);
  EXPECT_EQ(document.refs, documentRefs);
  // Gives back by hand the reference that the handler took.
  child.Release();
}

TEST_F(SelectionAndDrawingAids, AssistLineMembers) {
  CurrentDocumentScope current(&document);
  // Answers the collection of assist lines; a single line is checked further down with an item of
  // its own.
  AnswerObject(document, u"AssistLines", child);
  const core::CAsLinesProxy lines;
  using C = core::CAsLinesProxy;
  // "Add": nineteen values, a string first.
  coretest::CheckMemberTable<C>(
      lines, child,
      {
          METHOD(C, Item, kObject, kAny),
          GET(C, Count, kShort),
          METHOD(C, Add, kBool, kText, kShort, kBool, kShort, kShort, kShort, kLong, kLong, kShort,
                 kShort, kDouble, kDouble, kShort, kShort, kBool, kDouble, kDouble, kDouble,
                 kDouble),
          METHOD(C, Delete, kBool, kAny),
      });
  RecordingScriptObject item;
  // The extra reference is meant for the proxy created from the item on the next line.
  item.AddRef();
  const core::CAsLineProxy line(static_cast<IScriptObject*>(&item));
  using L = core::CAsLineProxy;
  // Most properties come as a getter and a setter of the same kind. BorderX, BorderY, IntervalX
  // and IntervalY are checked for reading only, and the two borders answer objects.
  coretest::CheckMemberTable<L>(line, item,
                                {
                                    GET(L, AngleX, kShort),        PUT(L, AngleX, kShort),
                                    GET(L, AngleY, kShort),        PUT(L, AngleY, kShort),
                                    GET(L, BorderX, kObject),      GET(L, BorderY, kObject),
                                    GET(L, DivideNumberX, kShort), PUT(L, DivideNumberX, kShort),
                                    GET(L, DivideNumberY, kShort), PUT(L, DivideNumberY, kShort),
                                    GET(L, IntervalX, kDouble),    GET(L, IntervalY, kDouble),
                                    GET(L, Mode, kShort),          PUT(L, Mode, kShort),
                                    GET(L, Name, kText),           PUT(L, Name, kText),
                                    GET(L, RegionValid, kBool),    PUT(L, RegionValid, kBool),
                                    GET(L, TargetAxis, kShort),    PUT(L, TargetAxis, kShort),
                                    GET(L, Xmin, kDouble),         PUT(L, Xmin, kDouble),
                                    GET(L, Ymin, kDouble),         PUT(L, Ymin, kDouble),
                                    GET(L, Xmax, kDouble),         PUT(L, Xmax, kDouble),
                                    GET(L, Ymax, kDouble),         PUT(L, Ymax, kDouble),
                                    METHOD(L, MakeFigure, kBool),
                                });
}

TEST_F(SelectionAndDrawingAids, ViewObjectMembers) {
  CurrentDocumentScope current(&document);
  // The document's name for the collection is the short form "ViewObjs", and the proxy must ask
  // for exactly this.
  AnswerObject(document, u"ViewObjs", child);
  const core::CViewObjsProxy views;
  using C = core::CViewObjsProxy;
  // "Add": a string, four booleans, a 32-bit value and four doubles.
  coretest::CheckMemberTable<C>(views, child,
                                {
                                    METHOD(C, Item, kObject, kAny),
                                    GET(C, Count, kShort),
                                    METHOD(C, ShowMark, kBool, kAny),
                                    METHOD(C, Add, kBool, kText, kBool, kBool, kBool, kBool, kLong,
                                           kDouble, kDouble, kDouble, kDouble),
                                });
  RecordingScriptObject item;
  // As with the other single items, one reference is added for the proxy that is given the object.
  item.AddRef();
  const core::CViewObjProxy view(static_cast<IScriptObject*>(&item));
  using V = core::CViewObjProxy;
  // The properties of a view object are covered as getters only; Delete is the one method and has
  // neither arguments nor a result.
  coretest::CheckMemberTable<V>(view, item,
                                {
                                    GET(V, Name, kText),
                                    GET(V, RecallRegion, kBool),
                                    GET(V, RecallPlane, kBool),
                                    GET(V, RecallBackPage, kBool),
                                    METHOD(V, Delete, kNone),
                                    GET(V, IsInputRegion, kBool),
                                });
}

TEST_F(SelectionAndDrawingAids, CoordinateUnitIsBoundThroughTheDocumentAndReachesEveryMember) {
  CurrentDocumentScope current(&document);
  AnswerObject(document, u"CoordinateUnit", child);
  const core::CCoordinateUnitProxy proxy;
  ASSERT_EQ(proxy.Object(), &child);
  // Checked before the member table runs: construction alone has asked the document once, and by a
  // plain property read. The size is asserted because the next line uses the first call.
  ASSERT_EQ(document.calls.size(), 1u);
  EXPECT_EQ(document.calls[0].flags, kSprInvokeGetByName);
  using P = core::CCoordinateUnitProxy;
  // ScaleIntNum and ScaleFloatNum have getter rows only. The point conversions come in two forms
  // that differ in the last argument: ConvertUnit_PointX takes a short there, ConvertUnit_PointX2
  // a double.
  coretest::CheckMemberTable<P>(
      proxy, child,
      {
          GET(P, DirectionX, kBool),
          PUT(P, DirectionX, kBool),
          GET(P, DirectionY, kBool),
          PUT(P, DirectionY, kBool),
          GET(P, Mode, kShort),
          PUT(P, Mode, kShort),
          GET(P, Exponent, kShort),
          PUT(P, Exponent, kShort),
          GET(P, Name, kText),
          PUT(P, Name, kText),
          GET(P, Mantissa, kDouble),
          PUT(P, Mantissa, kDouble),
          GET(P, OriginalPointX, kDouble),
          PUT(P, OriginalPointX, kDouble),
          GET(P, OriginalPointY, kDouble),
          PUT(P, OriginalPointY, kDouble),
          GET(P, ScaleIntNum, kShort),
          GET(P, ScaleFloatNum, kShort),
          METHODVALUE_ARGS(P, CalcScaleFigure, kDouble),
          METHOD(P, ConvertUnit_PointX, kDouble, kDouble, kShort, kShort),
          METHOD(P, ConvertUnit_PointY, kDouble, kDouble, kShort, kShort),
          METHOD(P, ConvertUnit_LengthX, kDouble, kDouble, kShort, kShort),
          METHOD(P, ConvertUnit_PointX2, kDouble, kDouble, kShort, kDouble),
          METHOD(P, ConvertUnit_PointY2, kDouble, kDouble, kShort, kDouble),
      });
}

TEST_F(SelectionAndDrawingAids, ACountOf32768RaisesTheOverflowError) {
  CurrentDocumentScope current(&document);
  AnswerObject(document, u"AssistLines", child);
  const core::CAsLinesProxy lines;
  // The object answers a 32-bit value while GetCount returns a 16-bit one. 32767 is the largest
  // that fits and passes unchanged.
  child.Answer(bindingtest::LongValue(32767));
  EXPECT_EQ(lines.GetCount(), 32767);
  // One more no longer fits. It must raise the overflow error and not wrap round to -32768.
  child.Answer(bindingtest::LongValue(32768));
  try {
    lines.GetCount();
    // Reached only if GetCount returns normally; without it the test would pass when nothing is
    // raised.
    ADD_FAILURE() << "no overflow error";
  } catch (const CSprException& e) {
    EXPECT_EQ(e.Number(), SprErrOverflow);
  }
}

// Walks a collection of two through Next; after the end the same
// enumerator is asked again and null comes again.
template <typename Proxy>
void WalkTwoThenEnd(RecordingScriptObject& document, const char16_t* member) {
  RecordingScriptObject collection, first, second;
  // The walk needs the document to be current before the proxy is created inside the block,
  // because the proxy finds its collection through it.
  CurrentDocumentScope current(&document);
  AnswerObject(document, member, collection);
  ObjectEnumerator enumerator({&first, &second});
  enumerator.ServeFrom(collection);
  {
    Proxy proxy;
    IScriptObject* a = proxy.Next();
    IScriptObject* b = proxy.Next();
    EXPECT_EQ(a, &first);
    EXPECT_EQ(b, &second);
    EXPECT_EQ(first.refs, 2);
    EXPECT_EQ(proxy.Next(), nullptr);
    EXPECT_EQ(proxy.Next(), nullptr);
    // The enumerator was requested from the collection once, on behalf of all four calls of Next.
    EXPECT_EQ(enumerator.asked, 1);
    // Two fetches gave the objects and two gave the end. The proxy does not remember that the walk
    // is over, so the call after the first null goes to the enumerator again.
    EXPECT_EQ(enumerator.fetches, 4);
    a->Release();
    b->Release();
  }
  EXPECT_EQ(first.refs, 1);
  EXPECT_EQ(second.refs, 1);
  // The proxy let go of the enumerator when the block ended, leaving the enumerator's own
  // reference.
  EXPECT_EQ(enumerator.refs, 1u);
}

TEST_F(SelectionAndDrawingAids, NextWalksTheAssistLinesAndTheViewObjects) {
  {
    SCOPED_TRACE("assist lines");
    // The same helper serves both proxy types, which differ only in the member name through which
    // the document hands out the collection. The trace tells which of the two failed.
    WalkTwoThenEnd<core::CAsLinesProxy>(document, u"AssistLines");
  }
  {
    SCOPED_TRACE("view objects");
    WalkTwoThenEnd<core::CViewObjsProxy>(document, u"ViewObjs");
  }
}

// A collection proxy without a collection (no document) raises on its
// walk what every member of an empty proxy raises: E_UNEXPECTED.
TEST_F(SelectionAndDrawingAids, NextOnAnEmptyCollectionRaisesTheEmptyProxyError) {
  // No scope makes the fixture's document current here, so the binding finds nothing. The
  // constructor does not raise; the error comes only with the first use.
  core::CViewObjsProxy views;
  ASSERT_EQ(views.Object(), nullptr);
  try {
    views.Next();
    ADD_FAILURE() << "no exception";
  } catch (CException* e) {
    // Asserted because the cast on the next line is valid only for a COleException.
    ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(COleException)));
    EXPECT_EQ(static_cast<uint32_t>(static_cast<COleException*>(e)->m_sc), 0x8000FFFFu);
    // The exception was thrown by pointer and is freed by the handler that caught it.
    e->Delete();
  }
}

}  // namespace
