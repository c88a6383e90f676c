// The document's members called by name on a document control sited in
// the host's container, as the core's document proxy calls them: the scroll
// step a ratio code stores, and the file commands an embedded document
// refuses unless the container saves it.
#include <gtest/gtest.h>

#include "ViewFixture.h"
#include "bwoleutl/ContainerInterfaces.h"
#include "bwpre/Errors.h"
#include "shared/ByNameCalls.h"

namespace {

// The document's run-time object as the host reaches it through the control.
IScriptObject* ScriptObjectOf(CDravDoc* doc) {
  void* script = nullptr;
  doc->ExternalQueryInterface(&IID_IScriptObject, &script);
  return static_cast<IScriptObject*>(script);
}

// The run-time error a call raised; 0 when it raised none.
template <typename Action>
int32_t Raised(Action action) {
  try {
    action();
  } catch (const CSprException& e) {
    SprClearErrorState();
    return e.Number();
  }
  return 0;
}

using DravDocHostMembersTest = ViewTest;

TEST_F(DravDocHostMembersTest, TheRatioCodePutByNameIsStoredAsItsScrollStep) {
  ViewTestDocument doc(*container);
  ASSERT_NE(doc.Activate(), nullptr);
  IScriptObject* script = ScriptObjectOf(doc.get());
  ASSERT_NE(script, nullptr);
  struct RestoreStep {
    int16_t saved = TheDravApp().Settings().autoScrollRatio;
    ~RestoreStep() { TheDravApp().MutableSettings().autoScrollRatio = saved; }
  } restore;
  struct Case {
    int16_t code;
    int16_t step;
  };
  for (const Case& c : {Case{2, 10}, Case{1, 20}, Case{3, 5}, Case{4, 5}}) {
    SCOPED_TRACE(c.code);
    const shared::ScriptArg code = shared::ScriptArg::InitShort(c.code);
    const shared::ScriptArg* args[] = {&code};
    ASSERT_TRUE(shared::PutPropertyByName(script, u"AutoScrollRatio", 1, args));
    EXPECT_EQ(doc->GetApp()->Settings().autoScrollRatio, c.step);
  }
  script->Release();
}

TEST_F(DravDocHostMembersTest, AnEmbeddedDocumentRefusesItsFileCommands) {
  VARIANT embedded;
  VariantInit(&embedded);
  embedded.vt = VT_I4;
  embedded.lVal = 1;
  container->SetCustomAmbient(kBwAmbientEmbedded, embedded);
  ViewTestDocument doc(*container);
  ASSERT_TRUE(doc->IsRunEmbedded());
  IScriptObject* script = ScriptObjectOf(doc.get());
  ASSERT_NE(script, nullptr);
  shared::OwnedScriptValue result;
  EXPECT_EQ(Raised([&] { shared::CallMethodByName(script, u"Save", &result); }), 0x2020CDE);
  const shared::ScriptArg name = shared::ScriptArg::InitWideString(u"Z:\\a.bdd");
  const shared::ScriptArg* args[] = {&name};
  EXPECT_EQ(Raised([&] { shared::CallMethodByName(script, u"SaveAs", &result, 1, args); }),
            0x2020CDE);
  // With xbwDravik on, Save leaves the saving to the container and answers 0.
  const shared::ScriptArg on = shared::ScriptArg::InitBool(true);
  const shared::ScriptArg* onArgs[] = {&on};
  ASSERT_TRUE(shared::PutPropertyByName(script, u"xbwDravik", 1, onArgs));
  ASSERT_EQ(Raised([&] { shared::CallMethodByName(script, u"Save", &result); }), 0);
  EXPECT_EQ(result.Type(), shared::ScriptType::Long);
  EXPECT_EQ(result.ToLong(), 0);
  script->Release();
}

}  // namespace
