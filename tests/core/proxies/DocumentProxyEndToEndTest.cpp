// The core's proxies over the real drawing component: the component's
// document control, made in a document window as the host makes it, is the
// core's current document, and the border proxy reads the component's
// current border by name.
#include <gtest/gtest.h>

#include "AttributeProxies.h"
#include "ControlContainer.h"
#include "CurrentDocumentScope.h"
#include "DrawingComponent.h"
#include "ScriptCalls.h"
#include "ScriptObjectProxy.h"
#include "com/ComApi.h"

namespace {

// Puts a property of the document's current border by name, as a macro
// would.
void PutBorderMember(IScriptObject* document, const char16_t* name,
                     const shared::ScriptArg& value) {
  shared::OwnedScriptValue border;
  ASSERT_TRUE(core::GetPropertyByName(document, u"Border", &border));
  const core::CScriptObjectProxy proxy(border.GetObject());
  const shared::ScriptArg* args[] = {&value};
  ASSERT_TRUE(core::PutPropertyByName(proxy.Object(), name, 1, args));
}

// The document control made in the container's window as the host makes
// it, as a run-time object with a reference for the caller.
void CreateDocument(host::ControlContainer& container, IScriptObject** document) {
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"BW.Dravik.Ctrl.3", &clsid), S_OK);
  RECT client{};
  GetClientRect(container.Window(), &client);
  HRESULT hr = E_FAIL;
  host::ControlSite* site = container.CreateControl(clsid, client, &hr);
  ASSERT_NE(site, nullptr) << std::hex << hr;
  void* script = nullptr;
  ASSERT_EQ(site->Object()->QueryInterface(IID_IScriptObject, &script), S_OK);
  *document = static_cast<IScriptObject*>(script);
}

TEST(DocumentProxyEndToEnd, TheBorderProxyReadsTheComponentsCurrentBorder) {
  ASSERT_EQ(coretest::RegisterDrawingComponent(), S_OK);
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  {
    host::ControlContainer container(400, 300);
    IScriptObject* document = nullptr;
    CreateDocument(container, &document);
    ASSERT_NE(document, nullptr);
    {
      const coretest::CurrentDocumentScope current(document);
      PutBorderMember(document, u"Weight", shared::ScriptArg::InitDouble(0.5));
      PutBorderMember(document, u"Color", shared::ScriptArg::InitLong(0xFF));

      const core::CBorderProxy border(1);
      ASSERT_NE(border.Object(), nullptr);
      EXPECT_EQ(border.GetWeight(), 0.5);
      EXPECT_EQ(border.GetColor(), 0xFF);
    }
    document->Release();
  }
  CoUninitialize();
}

// The document made as the host makes it answers the core's document
// proxy: a new document has 99 pages, and the scroll ratio put as 2 is
// kept as the step 10, which reads back as 2.
TEST(DocumentProxyEndToEnd, TheDocumentProxyReachesTheComponentsDocumentMembers) {
  ASSERT_EQ(coretest::RegisterDrawingComponent(), S_OK);
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  {
    host::ControlContainer container(400, 300);
    IScriptObject* document = nullptr;
    CreateDocument(container, &document);
    ASSERT_NE(document, nullptr);
    {
      const core::CDocumentProxy proxy(document, FALSE);
      EXPECT_EQ(proxy.GetNormalPageNumber(), 99);
      proxy.SetAutoScrollRatio(int16_t{1});
      shared::OwnedScriptValue first;
      ASSERT_TRUE(core::GetPropertyByName(document, u"AutoScrollRatio", &first));
      EXPECT_EQ(first.ToLong(), 1);
      proxy.SetAutoScrollRatio(int16_t{2});
      shared::OwnedScriptValue ratio;
      ASSERT_TRUE(core::GetPropertyByName(document, u"AutoScrollRatio", &ratio));
      EXPECT_EQ(ratio.ToLong(), 2);
    }
    document->Release();
  }
  CoUninitialize();
}

}  // namespace
