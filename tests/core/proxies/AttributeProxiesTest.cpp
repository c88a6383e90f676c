// The attribute sets bound by kind, and the members of borders, fills and
// their patterns.
#include <gtest/gtest.h>

#include <functional>

#include "AttributeProxies.h"
#include "CurrentDocumentScope.h"
#include "ProxyMemberTable.h"

namespace {

using bindingtest::AnswerObject;
using bindingtest::RecordedCall;
using bindingtest::RecordingScriptObject;
using coretest::CurrentDocumentScope;
using namespace core::proxykind;

struct Bound {
  IScriptObject* object;
  BOOL autoRelease;
};

template <typename Proxy, typename... Kind>
std::function<Bound()> Binder(Kind... kind) {
  return [=] {
    const Proxy proxy(kind...);
    return Bound{proxy.Object(), proxy.AutoRelease()};
  };
}

struct KindCase {
  const char* what;
  std::function<Bound()> bind;
  const char16_t* member;
};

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
  };
}

TEST(AttributeProxies, EachKindBindsItsDocumentMember) {
  RecordingScriptObject document, set;
  document.Answer([&] {
    shared::ScriptValue value;
    value.InitObject(&set, shared::kInitObjectAddRef);
    return value;
  }());
  CurrentDocumentScope current(&document);
  for (const KindCase& c : KindCases()) {
    SCOPED_TRACE(c.what);
    document.ForgetCalls();
    const Bound bound = c.bind();
    EXPECT_EQ(bound.object, &set);
    EXPECT_EQ(bound.autoRelease, TRUE);
    ASSERT_EQ(document.calls.size(), 1u);
    EXPECT_EQ(document.calls[0].name, c.member);
    EXPECT_EQ(document.calls[0].flags, kSprInvokeGetByName);
    EXPECT_EQ(set.refs, 2);  // the document's answer keeps one
  }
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
  const Failure failures[] = {
      {"not live",
       [&] {
         document.handlers[u"Border"] = [&](const RecordedCall&, SprValue* result) {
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
    document.handlers.clear();
    document.unknown.clear();
    f.arrange();
    const core::CBorderProxy border(1);
    EXPECT_EQ(border.Object(), nullptr);
    EXPECT_EQ(border.AutoRelease(), FALSE);
    EXPECT_FALSE(SprGetLastError()->pending);
    EXPECT_EQ(SprGetLastError()->number, 0);
    EXPECT_EQ(dead.refs, 1);
  }
  core::ReleaseCurrentEventDocument();
  const core::CBorderProxy noDocument;
  EXPECT_EQ(noDocument.Object(), nullptr);
  EXPECT_EQ(noDocument.AutoRelease(), FALSE);
  EXPECT_FALSE(SprGetLastError()->pending);
}

TEST(AttributeProxies, BorderInteriorAndPatternMembers) {
  RecordingScriptObject document, border, interior, pattern;
  document.handlers[u"Border"] = [&](const RecordedCall&, SprValue* result) {
    border.ToObjectValue(result);
  };
  document.handlers[u"ChangeInterior"] = [&](const RecordedCall&, SprValue* result) {
    interior.ToObjectValue(result);
  };
  CurrentDocumentScope current(&document);
  {
    const core::CBorderProxy proxy;
    using P = core::CBorderProxy;
    coretest::CheckMemberTable<P>(proxy, border,
                                  {
                                      GET(P, Weight, kDouble),
                                      GET(P, Color, kLong),
                                      GET(P, LineStyle, kShort),
                                      GET(P, UserLineStyle, kObject),
                                  });
    const core::CChangeInteriorProxy fill;
    coretest::CheckMemberTable<core::CInteriorProxy>(fill, interior,
                                                     {GET(core::CInteriorProxy, Pattern, kObject)});
    pattern.AddRef();
    const core::CPatternProxy patternProxy(&pattern);
    using Q = core::CPatternProxy;
    coretest::CheckMemberTable<Q>(patternProxy, pattern,
                                  {
                                      GET(Q, Color, kLong),
                                      GET(Q, BackgroundColor, kLong),
                                      GET(Q, PatternStyle, kShort),
                                      GET(Q, UserPattern, kObject),
                                  });
  }
  EXPECT_EQ(border.refs, 1);
  EXPECT_EQ(interior.refs, 1);
  EXPECT_EQ(pattern.refs, 1);
}

}  // namespace
