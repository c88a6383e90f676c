// Outside objects made through the macro engine, and the interface helpers.
#include <gtest/gtest.h>

#include "CoreAppTestSupport.h"
#include "FakeScriptObject.h"
#include "InterfaceHelpers.h"
#include "ObjectCreation.h"

namespace {

using coretest::FakeScriptObject;
using coretest::RegisteredGlobal;

class ObjectCreation : public coretest::CoreTest {};

TEST_F(ObjectCreation, TheEngineMakesTheObjectAndTheCallerHoldsOneReference) {
  FakeScriptObject utility;
  FakeScriptObject engine;
  // The engine answers in three ways: an object for the known name, a raised error for the failing
  // one, and for other names an untouched result, which holds no object.
  engine.On(u"CreateObject", [&](const std::vector<const SprValue*>& args, SprValue* result) {
    const std::u16string progId = coretest::TextOf(*args[0]);
    if (progId == u"BW.DocumentUtility.1") utility.ToObjectValue(result);
    if (progId == u"BW.Failing.1") SprRaiseError(SprErrIllegalCall);
  });
  // Declared after engine, so it is destroyed first, while the object it was given still exists.
  RegisteredGlobal global(u"MacroEngine", &engine);
  IScriptObject* made = core::CreateDocumentUtility();
  EXPECT_EQ(made, &utility);
  // One reference is the object's own and one belongs to the caller. A third would mean that the
  // value the engine answered in was not released.
  EXPECT_EQ(utility.refs, 2);
  made->Release();
  // An error inside the engine, and an answer that is no object.
  EXPECT_EQ(core::CreateObjectByProgID(shared::CScriptString(u"BW.Failing.1")), nullptr);
  // The error raised inside the engine is swallowed: the caller sees only null, and nothing stays
  // pending.
  EXPECT_FALSE(SprGetLastError()->pending);
  EXPECT_EQ(core::CreateObjectByProgID(shared::CScriptString(u"BW.Unknown.1")), nullptr);
  // A made object that is not live gives nothing.
  utility.alive = false;
  EXPECT_EQ(core::CreateDocumentUtility(), nullptr);
  // Refusing the object must also give back the reference the engine's answer carried, so the
  // count returns to 1.
  EXPECT_EQ(utility.refs, 1);
  EXPECT_EQ(engine.refs, 2);  // the run time's own reference
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ObjectCreation, WithoutAnEngineNothingIsMadeAndNothingReported) {
  EXPECT_EQ(core::CreateObjectByProgID(shared::CScriptString(u"BW.DocumentUtility.1")), nullptr);
  EXPECT_FALSE(SprGetLastError()->pending);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ObjectCreation, InterfaceHelpers) {
  FakeScriptObject object;
  shared::OwnedScriptValue value;
  core::MakeInterfaceValue(value, &object);
  EXPECT_EQ(value.tag, 0x80820017u);
  EXPECT_EQ(value.payload.unknown, &object);
  // The value takes a reference of its own, from 1 to 2, and Clear below gives it back.
  EXPECT_EQ(object.refs, 2);
  value.Clear();
  value.SetEmpty();
  EXPECT_EQ(object.refs, 1);
  core::MakeInterfaceValue(value, nullptr);
  EXPECT_EQ(value.tag, kSprEmptyTag);

  // This extra reference is the one the helper releases, from 2 back to 1. Without it the helper
  // would take the last reference of a local object.
  object.AddRef();
  IScriptObject* held = &object;
  core::ReleaseInterfaceIfSet(held);
  EXPECT_EQ(object.refs, 1);
  EXPECT_EQ(held, &object);  // the slot keeps its value
  IScriptObject* none = nullptr;
  core::ReleaseInterfaceIfSet(none);

  VARIANT variant;
  VariantInit(&variant);
  variant.vt = VT_I4;
  core::ClearVariant(&variant);
  EXPECT_EQ(variant.vt, VT_EMPTY);
}

}  // namespace
