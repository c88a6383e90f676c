// The attribute sets bound by kind, and the members of borders, fills and
// their patterns.
#include <gtest/gtest.h>

#include <functional>

#include "AttributeProxies.h"
#include "CurrentDocumentScope.h"
#include "MLineSetupProxy.h"
#include "ObjectEnumerator.h"
#include "ProxyMemberTable.h"

namespace {

using bindingtest::AnswerObject;
using bindingtest::RecordedCall;
using bindingtest::RecordingScriptObject;
using coretest::CurrentDocumentScope;
using namespace core::proxykind;

// What a proxy held, copied out before the proxy ends. The pointer carries no reference, so it is
// good for comparing only as long as someone else keeps the object alive.
struct Bound {
  IScriptObject* object;
  BOOL autoRelease;
};

// Wraps the construction of a proxy in a function, so that proxies of different classes fit in one
// table and are bound only when their case runs. An empty pack calls the constructor without a
// kind, which tests its default.
template <typename Proxy, typename... Kind>
std::function<Bound()> Binder(Kind... kind) {
  return [=] {
    // The proxy lives only to the end of this call, so its release of the bound object has already
    // happened when the caller looks at the counts.
    const Proxy proxy(kind...);
    return Bound{proxy.Object(), proxy.AutoRelease()};
  };
}

struct KindCase {
  const char* what;
  std::function<Bound()> bind;
  const char16_t* member;
};

// Kind 2 binds the Change member, 10 the Search member and 11 the Replace member; 1 and no kind
// bind the plain one. Where a set has no such member, the plain one is bound instead, as for
// arrows 10 and 11. Dimension lines differ: 10 binds GetAtrMLineSetup, and 3 and 11 bind the plain
// member.
std::vector<KindCase> KindCases() {
  return {
      {"border 1", Binder<core::CBorderProxy>(1), u"Border"},
      {"border 3", Binder<core::CBorderProxy>(3), u"Border"},
      {"border without kind", Binder<core::CBorderProxy>(), u"Border"},
      {"border 2", Binder<core::CBorderProxy>(2), u"ChangeBorder"},
      {"border 10", Binder<core::CBorderProxy>(10), u"SearchBorder"},
      {"border 11", Binder<core::CBorderProxy>(11), u"ReplaceBorder"},
      {"change border", Binder<core::CChangeBorderProxy>(), u"ChangeBorder"},
      {"interior 1", Binder<core::CInteriorProxy>(1), u"Interior"},
      {"interior 2", Binder<core::CInteriorProxy>(2), u"ChangeInterior"},
      {"interior 10", Binder<core::CInteriorProxy>(10), u"SearchInterior"},
      {"interior 11", Binder<core::CInteriorProxy>(11), u"ReplaceInterior"},
      {"change interior", Binder<core::CChangeInteriorProxy>(), u"ChangeInterior"},
      {"dots", Binder<core::CDotAppearanceProxy>(), u"DotAppearance"},
      {"dots 2", Binder<core::CDotAppearanceProxy>(2), u"ChangeDotAppearance"},
      {"dots 10", Binder<core::CDotAppearanceProxy>(10), u"SearchDotAppearance"},
      {"dots 11", Binder<core::CDotAppearanceProxy>(11), u"ReplaceDotAppearance"},
      {"change dots", Binder<core::CChangeDotAppearanceProxy>(), u"ChangeDotAppearance"},
      {"arrows", Binder<core::CArrowStyleProxy>(), u"ArrowStyle"},
      {"arrows 2", Binder<core::CArrowStyleProxy>(2), u"ChangeArrowStyle"},
      {"arrows 10", Binder<core::CArrowStyleProxy>(10), u"ArrowStyle"},
      {"arrows 11", Binder<core::CArrowStyleProxy>(11), u"ArrowStyle"},
      {"change arrows", Binder<core::CChangeArrowStyleProxy>(), u"ChangeArrowStyle"},
      {"text frame", Binder<core::CTextFrameStyleProxy>(), u"TextFrameStyle"},
      {"text frame 2", Binder<core::CTextFrameStyleProxy>(2), u"ChangeTextFrameStyle"},
      {"text frame 10", Binder<core::CTextFrameStyleProxy>(10), u"TextFrameStyle"},
      {"dimension lines", Binder<core::CMLineSetupProxy>(), u"MLineSetup"},
      {"dimension lines 1", Binder<core::CMLineSetupProxy>(1), u"MLineSetup"},
      {"dimension lines 2", Binder<core::CMLineSetupProxy>(2), u"ChangeMLineSetup"},
      {"dimension lines 10", Binder<core::CMLineSetupProxy>(10), u"GetAtrMLineSetup"},
      {"dimension lines 11", Binder<core::CMLineSetupProxy>(11), u"MLineSetup"},
      {"dimension lines 3", Binder<core::CMLineSetupProxy>(3), u"MLineSetup"},
      {"change dimension lines", Binder<core::CChangeMLineSetupProxy>(), u"ChangeMLineSetup"},
  };
}

TEST(AttributeProxies, EachKindBindsItsDocumentMember) {
  RecordingScriptObject document, set;
  // One answer serves every member name, so a wrong name would still bind an object; the check of
  // the recorded name below is what tells the kinds apart.
  document.Answer([&] {
    shared::ScriptValue value;
    value.InitObject(&set, shared::kInitObjectAddRef);
    return value;
  }());
  CurrentDocumentScope current(&document);
  for (const KindCase& c : KindCases()) {
    SCOPED_TRACE(c.what);
    // Calls are forgotten for each case, so that calls[0] belongs to the proxy just bound.
    document.ForgetCalls();
    const Bound bound = c.bind();
    EXPECT_EQ(bound.object, &set);
    EXPECT_EQ(bound.autoRelease, TRUE);
    ASSERT_EQ(document.calls.size(), 1u);
    EXPECT_EQ(document.calls[0].name, c.member);
    EXPECT_EQ(document.calls[0].flags, kSprInvokeGetByName);
    // The test holds one reference and the stored answer another. The proxy's own third one must
    // be gone by now; if it leaked, the count would grow with each case.
    EXPECT_EQ(set.refs, 2);  // the document's answer keeps one
  }
  // Replacing the answer drops its reference, which leaves the test's own.
  document.Answer(shared::ScriptValue());
  EXPECT_EQ(set.refs, 1);
}

TEST(AttributeProxies, AFailedBindingLeavesNoObjectAutoReleaseAndErrorStateClear) {
  RecordingScriptObject document, dead;
  dead.alive = false;
  struct Failure {
    const char* what;
    std::function<void()> arrange;
  };
  // Each case makes the property Border fail in another way: an object that is not live, a raised
  // error, an unknown name and a value that is no object. All must end in the same empty proxy.
  const Failure failures[] = {
      {"not live",
       [&] {
         document.handlers[u"Border"] = [&](const RecordedCall&, SprValue* result) {
           // The result carries a reference to the dead object. The proxy must give it back
           // although it does not keep the object, which the check of dead.refs shows.
           dead.ToObjectValue(result);
         };
       }},
      {"raises",
       [&] {
         document.handlers[u"Border"] = [](const RecordedCall&, SprValue*) {
           SprRaiseError(SprErrIllegalCall);
         };
       }},
      {"unknown", [&] { document.unknown = {u"Border"}; }},
      {"answers no object",
       [&] {
         document.handlers[u"Border"] = [](const RecordedCall&, SprValue* result) {
           *result = bindingtest::LongValue(3);
         };
       }},
  };
  CurrentDocumentScope current(&document);
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.what);
    // The cases share one document, so the handler or unknown name of the case before has to go
    // first; otherwise two failures would mix.
    document.handlers.clear();
    document.unknown.clear();
    f.arrange();
    const core::CBorderProxy border(1);
    EXPECT_EQ(border.Object(), nullptr);
    // With auto release off, the proxy's end does not try to release an object it never got.
    EXPECT_EQ(border.AutoRelease(), FALSE);
    // The constructor absorbs the error. One left pending would be taken for the failure of a
    // later, unrelated call.
    EXPECT_FALSE(SprGetLastError()->pending);
    EXPECT_EQ(SprGetLastError()->number, 0);
    EXPECT_EQ(dead.refs, 1);
  }
  // The current document is taken away while the scope object still stands, so the next proxy has
  // nothing to ask for its member.
  core::ReleaseCurrentEventDocument();
  const core::CBorderProxy noDocument;
  EXPECT_EQ(noDocument.Object(), nullptr);
  EXPECT_EQ(noDocument.AutoRelease(), FALSE);
  EXPECT_FALSE(SprGetLastError()->pending);
}

TEST(AttributeProxies, BorderDotInteriorArrowAndPatternMembers) {
  RecordingScriptObject document, border, dots, interior, arrows, pattern;
  AnswerObject(document, u"Border", border);
  AnswerObject(document, u"ChangeDotAppearance", dots);
  AnswerObject(document, u"ChangeInterior", interior);
  // The same object answers for ChangeInterior and ReplaceInterior; the fill proxy below asks for
  // the first.
  AnswerObject(document, u"ReplaceInterior", interior);
  AnswerObject(document, u"ArrowStyle", arrows);
  // The proxies find their document through this scope, so it has to stand before the first one is
  // made.
  CurrentDocumentScope current(&document);
  {
    // The proxies live in this inner block, so that they have released their objects when the
    // counts are checked after it.
    const core::CBorderProxy proxy;
    using P = core::CBorderProxy;
    // Each row names a member, whether it is read, written or called, and the type of its value.
    // The recording object receives the calls that the proxy makes for them.
    coretest::CheckMemberTable<P>(proxy, border,
                                  {
                                      GET(P, Weight, kDouble),
                                      GET(P, Color, kLong),
                                      GET(P, LineStyle, kShort),
                                      GET(P, UserLineStyle, kObject),
                                      PUT(P, LineStyle, kShort),
                                      PUT(P, Weight, kDouble),
                                      PUT(P, Color, kLong),
                                  });
    // The Change class is made without a kind and checked through the members of
    // CDotAppearanceProxy, so it differs in what it binds, not in what it offers.
    const core::CChangeDotAppearanceProxy dot;
    using D = core::CDotAppearanceProxy;
    // The weight of dots is a 16-bit value, while the border's weight above is a double.
    coretest::CheckMemberTable<D>(dot, dots,
                                  {
                                      PUT(D, DotStyle, kShort),
                                      PUT(D, Weight, kShort),
                                      PUT(D, Color, kLong),
                                  });
    const core::CChangeInteriorProxy fill;
    using I = core::CInteriorProxy;
    coretest::CheckMemberTable<I>(fill, interior,
                                  {
                                      GET(I, Pattern, kObject),
                                      PUT(I, InteriorType, kShort),
                                      GET(I, Gradation, kObject),
                                      GET(I, FillStyle, kShort),
                                      PUT(I, FillStyle, kShort),
                                      GET(I, ArcFillMode, kShort),
                                      PUT(I, ArcFillMode, kShort),
                                  });
    // For arrows the search kind binds the plain ArrowStyle, the one arrow member this document
    // answers.
    const core::CArrowStyleProxy arrow(core::kSearchAttributeSet);
    using A = core::CArrowStyleProxy;
    coretest::CheckMemberTable<A>(arrow, arrows,
                                  {
                                      PUT(A, ArrowSide, kShort),
                                      GET(A, HeadLength, kDouble),
                                      PUT(A, HeadLength, kDouble),
                                      GET(A, HeadSide, kShort),
                                      PUT(A, HeadSide, kShort),
                                      GET(A, HeadStyle, kShort),
                                      PUT(A, HeadStyle, kShort),
                                      GET(A, HeadAngle1, kDouble),
                                      PUT(A, HeadAngle1, kDouble),
                                      GET(A, HeadAngle2, kDouble),
                                      PUT(A, HeadAngle2, kDouble),
                                      GET(A, DotSize, kDouble),
                                      PUT(A, DotSize, kDouble),
                                      GET(A, ArrowInsWay, kShort),
                                      PUT(A, ArrowInsWay, kShort),
                                  });
    // A proxy made from a pointer takes over a reference and releases it at its end. The one added
    // here is for the proxy, so the test keeps its own.
    pattern.AddRef();
    const core::CPatternProxy patternProxy(&pattern);
    using Q = core::CPatternProxy;
    coretest::CheckMemberTable<Q>(patternProxy, pattern,
                                  {
                                      GET(Q, Color, kLong),
                                      GET(Q, BackgroundColor, kLong),
                                      GET(Q, PatternStyle, kShort),
                                      GET(Q, UserPattern, kObject),
                                      PUT(Q, BackgroundColor, kLong),
                                      PUT(Q, PatternStyle, kShort),
                                      PUT(Q, Transparent, kShort),
                                      PUT(Q, Color, kLong),
                                  });
  }
  // One reference each is the test's own: everything the proxies and the object-valued members
  // took has been given back.
  for (const RecordingScriptObject* o : {&border, &dots, &interior, &arrows, &pattern}) {
    EXPECT_EQ(o->refs, 1);
  }
}

// Both setters are called Weight on the script side, so only the type of the argument tells them
// apart; a value sent with the wrong type would still reach the right member.
TEST(AttributeProxies, ALinesWeightIsADoubleADotsA16BitValue) {
  RecordingScriptObject document, border, dots;
  AnswerObject(document, u"ChangeBorder", border);
  AnswerObject(document, u"ChangeDotAppearance", dots);
  CurrentDocumentScope current(&document);
  const core::CChangeBorderProxy line;
  const core::CChangeDotAppearanceProxy dot;
  line.SetWeight(0.25);
  // The braces keep the argument at 16 bits without narrowing, as the setter of the dots sends it.
  dot.SetWeight(int16_t{3});
  ASSERT_EQ(border.calls.size(), 1u);
  ASSERT_EQ(dots.calls.size(), 1u);
  EXPECT_EQ(border.calls[0].name, u"Weight");
  EXPECT_EQ(dots.calls[0].name, u"Weight");
  // Type and value are compared together: 0.25 must go out as a double, since a whole-number type
  // could not hold it.
  EXPECT_EQ(coretest::ArgumentsOf(border.calls[0]),
            (std::vector<coretest::SentArgument>{{kSprTypeDouble, 0.25}}));
  EXPECT_EQ(coretest::ArgumentsOf(dots.calls[0]),
            (std::vector<coretest::SentArgument>{{kSprTypeShort, 3}}));
}

// The sub-objects handed out by their parents: user pattern and user line
// style, gradation, its transition colours and one transition colour.
TEST(AttributeProxies, SubObjectMembers) {
  RecordingScriptObject userPattern, userLine, gradation, colors, color;
  {
    // This reference is handed to the proxy below, which releases it; without it the proxy would
    // take the test's own, and the count after the block would be 0.
    userPattern.AddRef();
    const core::CUserPatternProxy pattern(&userPattern);
    using U = core::CUserPatternProxy;
    coretest::CheckMemberTable<U>(pattern, userPattern,
                                  {
                                      PUT(U, Pattern8, kText),
                                      PUT(U, Pattern16, kText),
                                      PUT(U, Pattern24, kText),
                                      PUT(U, Pattern32, kText),
                                  });
    userLine.AddRef();
    const core::CUserLineStyleProxy line(&userLine);
    using L = core::CUserLineStyleProxy;
    coretest::CheckMemberTable<L>(line, userLine,
                                  {
                                      PUT(L, Length, kShort),
                                      GET(L, Pattern, kText),
                                      PUT(L, Pattern, kText),
                                  });
    gradation.AddRef();
    const core::CGradationProxy shading(&gradation);
    using G = core::CGradationProxy;
    // The centre and the slant angle are 16-bit values and the colours 32-bit ones.
    // TransitionColors is a property that is read with an argument, so its row names a result type
    // and an argument type.
    coretest::CheckMemberTable<G>(shading, gradation,
                                  {
                                      GET(G, BorderColor, kLong),
                                      PUT(G, BorderColor, kLong),
                                      GET(G, CenterColor, kLong),
                                      PUT(G, CenterColor, kLong),
                                      GET(G, CenterX, kShort),
                                      PUT(G, CenterX, kShort),
                                      GET(G, CenterY, kShort),
                                      PUT(G, CenterY, kShort),
                                      GET(G, GradationType, kShort),
                                      PUT(G, GradationType, kShort),
                                      GET(G, SlantAngle, kShort),
                                      PUT(G, SlantAngle, kShort),
                                      GET(G, TransitionColors, kObject, kAny),
                                  });
    // With FALSE the proxy only borrows the object and releases nothing, so no reference is added
    // before it; an added one would leave the count at 2.
    const core::CTransitionColorsProxy transitions(&colors, FALSE);
    using T = core::CTransitionColorsProxy;
    // Item, Add and Delete are calls with arguments, while Count is a plain read. Add takes the
    // 16-bit position before the 32-bit colour.
    coretest::CheckMemberTable<T>(transitions, colors,
                                  {
                                      METHOD(T, Item, kObject, kAny),
                                      GET(T, Count, kLong),
                                      METHOD(T, Add, kObject, kShort, kLong),
                                      METHOD(T, Delete, kBool, kShort),
                                  });
    color.AddRef();
    const core::CTransitionColorProxy one(&color);
    using C = core::CTransitionColorProxy;
    coretest::CheckMemberTable<C>(one, color,
                                  {
                                      GET(C, Color, kLong),
                                      GET(C, Position, kShort),
                                  });
  }
  // Borrowed and owned objects alike must be back at the test's own reference.
  for (const RecordingScriptObject* o : {&userPattern, &userLine, &gradation, &colors, &color}) {
    EXPECT_EQ(o->refs, 1);
  }
}

TEST(AttributeProxies, TransitionColoursAreAddedAndDeletedByA16BitPosition) {
  RecordingScriptObject gradation, colors, added;
  AnswerObject(gradation, u"TransitionColors", colors);
  AnswerObject(colors, u"Add", added);
  // This is the reference that the gradation proxy will release.
  gradation.AddRef();
  const core::CGradationProxy shading(&gradation);
  // The getter returns a reference that belongs to the caller. TRUE passes it on to this proxy,
  // which releases it at its end.
  const core::CTransitionColorsProxy transitions(
      shading.GetTransitionColors(shared::GetMissingArg()), TRUE);
  // The left-out argument must still be sent, marked as omitted, rather than dropped from the
  // call.
  coretest::ExpectOnlyCallWithOmittedArgument(gradation, u"TransitionColors");
  {
    // Add also returns a reference to the caller. The proxy takes it and gives it back at the end
    // of this block, so added.refs is 1 again right after it.
    const core::CTransitionColorProxy made(transitions.Add(int16_t{50}, int32_t{0x00FF8000}));
    EXPECT_EQ(made.Object(), &added);
  }
  EXPECT_EQ(added.refs, 1);
  // Set only after Add has run, and without a member name, so it serves the Delete that follows.
  // TRUE is read from the boolean that the script side answers.
  colors.Answer(bindingtest::BooleanValue(true));
  EXPECT_TRUE(transitions.Delete(int16_t{2}));
  ASSERT_EQ(colors.calls.size(), 2u);
  // The position goes out as a 16-bit value and the colour as a 32-bit one, in the order of the
  // parameters.
  EXPECT_EQ(coretest::ArgumentsOf(colors.calls[0]),
            (std::vector<coretest::SentArgument>{{kSprTypeShort, 50}, {kSprTypeLong, 0x00FF8000}}));
  EXPECT_EQ(colors.calls[1].name, u"Delete");
  EXPECT_EQ(coretest::ArgumentsOf(colors.calls[1]),
            (std::vector<coretest::SentArgument>{{kSprTypeShort, 2}}));
}

TEST(AttributeProxies, TheTransitionColoursAreWalkedFromAnEmptyEnumerator) {
  RecordingScriptObject colors, first, second;
  // The enumerator hands out the two objects in this order and counts how often it was asked for.
  coretest::ObjectEnumerator enumerator({&first, &second});
  enumerator.ServeFrom(colors);
  // This reference is for the proxy, which is made with TRUE and releases it at the end of the
  // block.
  colors.AddRef();
  {
    core::CTransitionColorsProxy transitions(&colors, TRUE);
    // Making the proxy does not fetch the enumerator; the first Next does, so a collection that is
    // not walked costs no call.
    EXPECT_EQ(enumerator.asked, 0);
    IScriptObject* a = transitions.Next();
    IScriptObject* b = transitions.Next();
    EXPECT_EQ(a, &first);
    EXPECT_EQ(b, &second);
    // The end is a null pointer, not an error, so a loop can run until Next answers null.
    EXPECT_EQ(transitions.Next(), nullptr);
    // Three calls of Next asked for the enumerator once. The proxy keeps it between calls; asking
    // anew each time would start again at the first object.
    EXPECT_EQ(enumerator.asked, 1);
    // Next hands each object over with a reference that the caller must release.
    a->Release();
    b->Release();
  }
  EXPECT_EQ(colors.refs, 1);
  // The proxy gave up the enumerator it had kept, together with the collection, when it ended.
  EXPECT_EQ(enumerator.refs, 1u);
}

}  // namespace
