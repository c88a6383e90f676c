#include <gtest/gtest.h>

#include "FakeScriptObject.h"
#include "ScriptObjectProxy.h"

namespace {

using coretest::FakeScriptObject;
using coretest::RegisteredGlobal;

TEST(ScriptObjectProxy, BindsTheGlobalAndReleasesIt) {
  FakeScriptObject document;
  {
    RegisteredGlobal global(u"Document", &document);
    const LONG before = document.refs;
    {
      core::CDocumentProxy proxy;
      EXPECT_FALSE(proxy.IsNull());
      EXPECT_EQ(document.refs, before + 1);
    }
    EXPECT_EQ(document.refs, before);
    // An object that says it is not live gives an empty proxy.
    document.alive = false;
    core::CDocumentProxy dead;
    EXPECT_TRUE(dead.IsNull());
    EXPECT_EQ(core::IsScriptObjectUnusable(&document), 1);
    EXPECT_EQ(core::IsScriptObjectUnusable(nullptr), 1);
  }
  EXPECT_EQ(document.refs, 1);
}

TEST(ScriptObjectProxy, DocumentMembersAndTheirDefaults) {
  FakeScriptObject pageSetup;
  shared::ScriptValue style;
  style.InitRecord();
  shared::OwnedScriptValue key;
  key.InitFromScriptString(shared::CScriptString(u"PageNumberPosition"));
  shared::ScriptValue position = coretest::LongValue(7);
  shared::AssignRuntimeSlot(style, key, position);
  pageSetup.Property(u"TextDrawingStyle", style);

  FakeScriptObject document;
  document.On(u"LastFigurePageNumber", [](const std::vector<const SprValue*>& args, SprValue* r) {
    r->tag = kSprShortTag;
    r->payload.i16 = static_cast<int16_t>(SprToInteger(args[0]) == 0 ? 12 : -9);
  });
  document.ObjectProperty(u"PageSetup", &pageSetup);
  {
    RegisteredGlobal global(u"Document", &document);
    core::CDocumentProxy proxy;
    EXPECT_EQ(proxy.GetLastFigurePageNumber(0), 12);
    EXPECT_EQ(proxy.GetLastFigurePageNumber(1), -9);
    const core::CPageSetupProxy setup(proxy.GetPageSetup());
    EXPECT_EQ(setup.GetPageNumberPosition(), 7);
    // A document without a control.
    EXPECT_EQ(proxy.GetControl(), nullptr);
  }
  // Without a document every member answers its default.
  core::CDocumentProxy none;
  EXPECT_TRUE(none.IsNull());
  EXPECT_EQ(none.GetLastFigurePageNumber(0), 0);
  const core::CPageSetupProxy noSetup(none.GetPageSetup());
  EXPECT_EQ(noSetup.GetPageNumberPosition(), 0);
}

}  // namespace
