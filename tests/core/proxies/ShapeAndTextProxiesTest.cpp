// The shape information, character style, text-frame style and string
// search proxies: their binding and every member's call.
#include <gtest/gtest.h>

#include "CurrentDocumentScope.h"
#include "FakeScriptObject.h"
#include "ProxyMemberTable.h"
#include "ShapeInfoProxy.h"
#include "TextProxies.h"
#include "bwpre/Errors.h"

namespace {

using bindingtest::AnswerObject;
using bindingtest::RecordedCall;
using bindingtest::RecordingScriptObject;
using coretest::CurrentDocumentScope;
using namespace core::proxykind;

// Checks how the shape and text proxies find their object and what their calls send on to it,
// using script objects that record what reaches them. Where a proxy binds through the document,
// the test first makes `document` current and tells it which member hands out `child`; the proxy's
// constructor asks for that member, so both steps must come before the proxy is built. After that
// the proxy's calls land on `child`, whose recorded calls, arguments and reference count are what
// the tests inspect. A character style proxy can instead be given `child` directly, and then takes
// over a reference the test has added beforehand.
class ShapeAndTextProxies : public ::testing::Test {
 protected:
  // The error state lies outside the fixture, so it would outlive the test that raised it.
  // Clearing it here keeps an error, such as the overflow the caret test provokes, from showing up
  // in whichever test runs next.
  void TearDown() override { SprClearErrorState(); }
  // googletest builds a new fixture for each test, so calls and reference counts never carry over.
  // Each object starts with a count of one, which is why the tests expect exactly 1 once a proxy
  // has gone: more means a leaked reference, less means one released twice.
  RecordingScriptObject document, child;
};

TEST_F(ShapeAndTextProxies, ShapeInformationIsBoundThroughTheDocumentAndReachesEveryMember) {
  // The proxy's constructor takes no arguments, so the current document is its way to the object.
  // The scope has to be open before the proxy is built.
  CurrentDocumentScope current(&document);
  AnswerObject(document, u"ShapeInfo", child);
  const core::CShapeInfoProxy proxy;
  ASSERT_EQ(proxy.Object(), &child);
  // TRUE says that the proxy owns the reference that came with the document's answer and must give
  // it back when it is destroyed.
  EXPECT_EQ(proxy.AutoRelease(), TRUE);
  // Binding may cost the document one call and no more. The check is an ASSERT because the next
  // line reads the first entry, which does not exist if nothing was recorded.
  ASSERT_EQ(document.calls.size(), 1u);
  // ShapeInfo has to be asked for as a property. Other document members, such as Range and Pages,
  // are sent as methods, so the flag is part of what a binding must get right.
  EXPECT_EQ(document.calls[0].flags, kSprInvokeGetByName);
  using P = core::CShapeInfoProxy;
  // Each row pairs a member with the kind of value it carries. Where both a GET and a PUT row
  // stand, the two directions are checked separately; a GET alone, as for ShapeType or DataSize,
  // covers reading only. The kinds are not interchangeable: VertexCount is a kShort while the
  // neighbouring counts are kLong. A member added to the proxy is not covered until it gets a row
  // here.
  coretest::CheckMemberTable<P>(proxy, child,
                                {
                                    GETVALUE(P, Index, u"Index"),
                                    GET(P, Locked, kBool),
                                    PUT(P, Locked, kBool),
                                    GET(P, ShapeType, kLong),
                                    GET(P, ShapeTypeString, kText),
                                    GET(P, Left, kDouble),
                                    PUT(P, Left, kDouble),
                                    GET(P, Top, kDouble),
                                    PUT(P, Top, kDouble),
                                    GET(P, Width, kDouble),
                                    PUT(P, Width, kDouble),
                                    GET(P, Height, kDouble),
                                    PUT(P, Height, kDouble),
                                    GET(P, PointX1, kDouble),
                                    PUT(P, PointX1, kDouble),
                                    GET(P, PointY1, kDouble),
                                    PUT(P, PointY1, kDouble),
                                    GET(P, PointX2, kDouble),
                                    PUT(P, PointX2, kDouble),
                                    GET(P, PointY2, kDouble),
                                    PUT(P, PointY2, kDouble),
                                    GET(P, CenterX, kDouble),
                                    PUT(P, CenterX, kDouble),
                                    GET(P, CenterY, kDouble),
                                    PUT(P, CenterY, kDouble),
                                    GET(P, StartAngle, kDouble),
                                    PUT(P, StartAngle, kDouble),
                                    GET(P, EndAngle, kDouble),
                                    PUT(P, EndAngle, kDouble),
                                    GET(P, SlantAngle, kDouble),
                                    PUT(P, SlantAngle, kDouble),
                                    GET(P, Length, kDouble),
                                    PUT(P, Length, kDouble),
                                    GET(P, Direction, kDouble),
                                    PUT(P, Direction, kDouble),
                                    GET(P, XRadius, kDouble),
                                    PUT(P, XRadius, kDouble),
                                    GET(P, YRadius, kDouble),
                                    PUT(P, YRadius, kDouble),
                                    GET(P, PointX, kDouble),
                                    PUT(P, PointX, kDouble),
                                    GET(P, PointY, kDouble),
                                    PUT(P, PointY, kDouble),
                                    GETVALUE(P, Handles, u"Handles"),
                                    PUT(P, Handles, kAny),
                                    GET(P, VertexCount, kShort),
                                    GETVALUE(P, Vertices, u"Vertices"),
                                    PUT(P, Vertices, kAny),
                                    GET(P, PlaneNumber, kLong),
                                    PUT(P, PlaneNumber, kLong),
                                    GET(P, DataSize, kLong),
                                    GET(P, GroupObjectType, kShort),
                                    GET(P, GroupInfoSize, kLong),
                                    GET(P, GroupFigCount, kLong),
                                    GET(P, CharactersCount, kLong),
                                    GET(P, LineCount, kLong),
                                    GET(P, ColumnCount, kLong),
                                    GET(P, FontSize, kDouble),
                                    GET(P, LineSpacing, kDouble),
                                    GET(P, CharSpacing, kDouble),
                                    GET(P, KanjiFont, kText),
                                    GET(P, AlphabetFont, kText),
                                    GET(P, NumericFont, kText),
                                    GET(P, TextFrameAngle, kDouble),
                                    GET(P, TextFrameTransparent, kBool),
                                    PUT(P, TextFrameTransparent, kBool),
                                    GET(P, TextFrameName, kText),
                                    GET(P, ImageDotX, kLong),
                                    GET(P, ImageDotY, kLong),
                                    GET(P, ImageTransparent, kBool),
                                    PUT(P, ImageTransparent, kBool),
                                    GET(P, ImageType, kShort),
                                    GET(P, ImageColorType, kText),
                                    GET(P, ReferFigZoom, kDouble),
                                    PUT(P, ReferFigZoom, kDouble),
                                    GET(P, ReferFigAngle, kDouble),
                                    PUT(P, ReferFigAngle, kDouble),
                                    GET(P, ReferOrgLeft, kDouble),
                                    GET(P, ReferOrgTop, kDouble),
                                    GET(P, ReferOrgWidth, kDouble),
                                    GET(P, ReferOrgHeight, kDouble),
                                    GET(P, ReferOrgCenterX, kDouble),
                                    GET(P, ReferOrgCenterY, kDouble),
                                    GET(P, ReferOrgDataSize, kLong),
                                    GET(P, ReferOrgFigCount, kLong),
                                    GET(P, EmbedTypeName, kText),
                                    GET(P, EmbedAppName, kText),
                                    GET(P, EmbedFileName, kText),
                                    GET(P, EmbedTransparent, kBool),
                                    PUT(P, EmbedTransparent, kBool),
                                });
}

// The member table covers Vertices and Handles by kind. Here the content itself is followed, once
// on its way out through SetVertices and once on its way in through GetHandles.
TEST_F(ShapeAndTextProxies, VerticesGoBothWaysAsTheCallersValues) {
  CurrentDocumentScope current(&document);
  AnswerObject(document, u"ShapeInfo", child);
  const core::CShapeInfoProxy proxy;
  // The put sends exactly the argument the caller built.
  const shared::ScriptArg text = shared::ScriptArg::InitWideString(u"1,2;3,4");
  // Starts the child's record afresh, so that the count below covers the put alone and entry 0 is
  // certain to be SetVertices.
  child.ForgetCalls();
  proxy.SetVertices(text);
  // Both sizes are asserted before they are indexed: one put makes one call, and that call carries
  // one argument.
  ASSERT_EQ(child.calls.size(), 1u);
  ASSERT_EQ(child.calls[0].args.size(), 1u);
  // The text holds a comma and a semicolon, so a proxy that split or reformatted the coordinates
  // would fail here.
  EXPECT_EQ(bindingtest::TextOf(child.calls[0].args[0]), u"1,2;3,4");
  // The get leaves the component's answer in the caller's value as it came.
  child.Answer(bindingtest::TextValue(u"5,6"));
  // The getter returns nothing itself; it fills a value that the caller declares and keeps. The
  // test therefore looks at `handles` after the call.
  shared::OwnedScriptValue handles;
  proxy.GetHandles(handles);
  EXPECT_EQ(bindingtest::TextOf(handles), u"5,6");
}

// An attribute set number decides which document member is asked, while a pointer skips the
// document altogether. The test takes both ways, with a style that is not live in between.
TEST_F(ShapeAndTextProxies, CharacterStyleBindsByKindOrOnAGivenObject) {
  struct Case {
    int kind;
    const char16_t* member;
  };
  // Changing attributes has a member of its own, ChangeCharStyle. The current and the search sets
  // both map to CharStyle, so the member name alone does not tell these two apart.
  const Case cases[] = {{core::kChangeAttributeSet, u"ChangeCharStyle"},
                        {core::kCurrentAttributeSet, u"CharStyle"},
                        {core::kSearchAttributeSet, u"CharStyle"}};
  CurrentDocumentScope current(&document);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The same document serves all the passes. Without this the second pass would find two
    // recorded calls, and entry 0 would still be the first pass's ChangeCharStyle.
    document.ForgetCalls();
    AnswerObject(document, c.member, child);
    // The proxy lives for one pass and gives its reference to `child` back at the end of it. The
    // count of 1 at the end of the test therefore covers this loop too.
    const core::CCharStyleProxy style(c.kind);
    EXPECT_EQ(style.Object(), &child);
    ASSERT_EQ(document.calls.size(), 1u);
    EXPECT_EQ(document.calls[0].name, c.member);
  }
  // A dead style leaves the proxy empty with autoRelease clear.
  RecordingScriptObject dead;
  // The object must be marked before the proxy is built, because the constructor is what judges
  // whether it can be used.
  dead.alive = false;
  AnswerObject(document, u"CharStyle", dead);
  const core::CCharStyleProxy none(core::kCurrentAttributeSet);
  EXPECT_EQ(none.Object(), nullptr);
  // This differs from the component proxies that take no kind: those keep the flag TRUE when the
  // object they were handed is not live. Code that reads the flag cannot treat the two families
  // alike.
  EXPECT_EQ(none.AutoRelease(), FALSE);
  // The proxy was handed a reference before it turned the object down, so it has to release it.
  // The count is back at its starting value of 1.
  EXPECT_EQ(dead.refs, 1);
  // On an object the caller hands over.
  child.AddRef();
  {
    // The constructor takes over the caller's reference and adds none of its own: the AddRef above
    // makes the count 2, and the end of this block brings it back to 1.
    const core::CCharStyleProxy given(static_cast<IScriptObject*>(&child));
    EXPECT_EQ(given.Object(), &child);
  }
  EXPECT_EQ(child.refs, 1);
}

TEST_F(ShapeAndTextProxies, CharacterStyleMembers) {
  // Pays for the reference the proxy will release. Without it the proxy's end would take the
  // child's count from 1 to 0 while the fixture still holds the object.
  child.AddRef();
  const core::CCharStyleProxy proxy(static_cast<IScriptObject*>(&child));
  using P = core::CCharStyleProxy;
  // The style attributes have PUT rows alone and travel as kAny, so the caller chooses the value's
  // type. The two font setters take a second argument, and the three methods at the end are the
  // rows that check a returned value.
  coretest::CheckMemberTable<P>(proxy, child,
                                {
                                    PUT(P, UnderLine, kAny),
                                    PUT(P, UpperLine, kAny),
                                    PUT(P, StrikeThrough, kAny),
                                    PUT(P, CharBorder, kAny),
                                    PUT(P, Pattern, kAny),
                                    PUT(P, RotateAngle, kAny),
                                    PUT(P, OpenFace, kAny),
                                    PUT(P, Reverse, kAny),
                                    PUT(P, CharColor, kAny),
                                    PUT(P, DecoColor, kAny),
                                    PUT(P, Bold, kAny),
                                    PUT(P, Italic, kAny),
                                    // A 32-bit value first, then the font.
                                    PUT(P, KanjiFont, kAny, kLong),
                                    PUT(P, AlphabetFont, kAny, kLong),
                                    METHOD(P, GetCharAttr, kBool, kAny, kAny),
                                    METHOD(P, SetCharAttr, kBool, kAny, kAny),
                                    METHOD(P, IsCaretOnInfoChar, kByte),
                                });
}

// The component answers with a 32-bit number and the proxy narrows it to the range -128 to 127. A
// number that does not fit has to raise an error, not wrap round: 200 cut to 8 bits would read as
// -56.
TEST_F(ShapeAndTextProxies, TheCaretAnswerIsASigned8BitValue) {
  child.AddRef();
  const core::CCharStyleProxy proxy(static_cast<IScriptObject*>(&child));
  child.Answer(bindingtest::LongValue(-1));
  EXPECT_EQ(proxy.IsCaretOnInfoChar(), -1);
  child.Answer(bindingtest::LongValue(200));
  // A plain try block is used because the exception's number matters as well as its type.
  try {
    proxy.IsCaretOnInfoChar();
    // Reached only if the call returned. Without this line a missing exception would let the test
    // pass unnoticed.
    ADD_FAILURE() << "200 answered without the overflow error";
  } catch (const CSprException& e) {
    EXPECT_EQ(e.Number(), SprErrOverflow);
  }
}

TEST_F(ShapeAndTextProxies, TextFrameStyleMembers) {
  CurrentDocumentScope current(&document);
  AnswerObject(document, u"ChangeTextFrameStyle", child);
  // The kind picks the document member here as it does for character styles; the change set leads
  // to ChangeTextFrameStyle.
  const core::CTextFrameStyleProxy proxy(core::kChangeAttributeSet);
  ASSERT_EQ(proxy.Object(), &child);
  using P = core::CTextFrameStyleProxy;
  // TextEvenSpaceColumn is the row pair to watch, as its two directions differ in width. A value
  // above 127 can be put as 16 bits, yet does not fit the signed 8 bits of the read. FontFaceName
  // and TextFrameKumi have PUT rows alone, TextRange a GET row alone.
  coretest::CheckMemberTable<P>(
      proxy, child,
      {
          // Read as signed 8 bits, written as 16 bits.
          GET(P, TextEvenSpaceColumn, kByte),
          PUT(P, TextEvenSpaceColumn, kShort),
          GET(P, TextEvenSpaceString, kText),
          PUT(P, TextEvenSpaceString, kText),
          GET(P, LineSpace, kDouble),
          PUT(P, LineSpace, kDouble),
          GETVALUE(P, AbsIndentPosition, u"AbsIndentPosition"),
          PUT(P, AbsIndentPosition, kAny),
          GETVALUE(P, SuperScriptString, u"SuperScriptString"),
          PUT(P, SuperScriptString, kAny),
          METHOD(P, GetTextFrameAttr, kBool, kAny),
          METHOD(P, SetTextFrameAttr, kBool, kAny),
          PUT(P, FontFaceName, kText),
          PUT(P, TextFrameKumi, kLong),
          GETVALUE(P, xbwLnSpcIndntCheckStatus, u"xbwLnSpcIndntCheckStatus"),
          PUT(P, xbwLnSpcIndntCheckStatus, kAny),
          GET(P, TextRange, kText),
      });
}

TEST_F(ShapeAndTextProxies, StringSetupIsBoundThroughTheDocumentAndReachesEveryMember) {
  CurrentDocumentScope current(&document);
  AnswerObject(document, u"StringSetup", child);
  const core::CStringSetupProxy proxy;
  ASSERT_EQ(proxy.Object(), &child);
  using P = core::CStringSetupProxy;
  // The match and ignore switches are set before a search and have no GET rows; what can be read
  // is the direction, the status and the replace count. Search and Replace take their arguments in
  // a fixed order, and Replace has one more text in front of the two numbers and the flag. The
  // Continue, Next and Previous forms take no arguments, so they depend on what the component
  // already holds.
  coretest::CheckMemberTable<P>(proxy, child,
                                {
                                    PUT(P, MatchCase, kBool),
                                    PUT(P, MatchByteCode, kBool),
                                    PUT(P, MatchKana, kBool),
                                    PUT(P, MatchKanaChouon, kBool),
                                    PUT(P, MatchKanjiOld, kBool),
                                    PUT(P, MatchKanaOld, kBool),
                                    PUT(P, MatchKanaSmall, kBool),
                                    PUT(P, MatchKanaZu, kBool),
                                    PUT(P, MatchKanaBa, kBool),
                                    PUT(P, MatchKanaChi, kBool),
                                    PUT(P, MatchKanaJi, kBool),
                                    PUT(P, MatchKanaHyu, kBool),
                                    PUT(P, MatchKanaSe, kBool),
                                    PUT(P, MatchKanaHo, kBool),
                                    PUT(P, MatchKanaRepeat, kBool),
                                    PUT(P, MatchKanaAYa, kBool),
                                    PUT(P, MatchKanaKiKu, kBool),
                                    PUT(P, IgnoreChouon, kBool),
                                    PUT(P, IgnoreDelimiter, kBool),
                                    PUT(P, IgnoreSpace, kBool),
                                    PUT(P, MatchInflection, kBool),
                                    PUT(P, MatchOrthography, kBool),
                                    GET(P, SearchDirection, kLong),
                                    GET(P, Status, kBool),
                                    GET(P, ReplaceCount, kLong),
                                    PUT(P, ReplaceCheck, kBool),
                                    METHOD(P, Search, kLong, kText, kLong, kLong, kBool),
                                    METHOD(P, ContinueSearch, kLong),
                                    METHOD(P, SearchNext, kLong),
                                    METHOD(P, SearchPrevious, kLong),
                                    METHOD(P, Replace, kLong, kText, kText, kLong, kLong, kBool),
                                    METHOD(P, ContinueReplace, kLong),
                                    METHOD(P, ReplaceNext, kLong),
                                    METHOD(P, ReplacePrevious, kLong),
                                });
}

}  // namespace
