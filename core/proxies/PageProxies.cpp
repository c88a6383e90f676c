/*
 * Binds page proxies to their objects on construction and reads one number out of the page setup's
 * style record. The current page is reached through the page collection, the page setup through an
 * object path.
 */
#include "PageProxies.h"

#include "ProcessHandles.h"
#include "ScriptCalls.h"
#include "bwpre/Errors.h"
#include "bwpre/Record.h"
#include "shared/ScriptString.h"

namespace core {

CPagesProxy::CPagesProxy() {
  BindSetup(*this, {BindSource::Document, u"Pages", ProxyAccess::Method, true});
}

void CPageProxy::AttachCurrentPage() {
  BindSetupChild(*this, [] {
    // This collection proxy lives only until the lambda returns; the page it answers is what the
    // outer proxy is bound to.
    const CPagesProxy pages;
    return pages.GetCurrent();
  });
}

void CPageSetupProxy::AttachDocumentPageSetup() {
  InitFromObject(GetObjectByPath(u"Document.PageSetup"), TRUE);
}

int16_t CPageSetupProxy::GetPageNumberPosition() const {
  shared::OwnedScriptValue style;
  if (TryGetPropertyByName(Object(), u"TextDrawingStyle", &style) != kCallDone) return 0;
  shared::OwnedScriptValue key;
  key.InitFromScriptString(shared::CScriptString(u"PageNumberPosition"));
  const SprValue* member = SprArrayFind(&style, &key);
  if (!member) return 0;
  // A value that does not convert throws; clearing the error state here lets it read as 0, like a
  // missing member.
  try {
    return static_cast<const shared::ScriptValue*>(member)->ToShortChecked();
  } catch (const CSprException&) {
    SprClearErrorState();
    return 0;
  }
}

// The collection is made once per process; the proxy holds a reference of
// its own.
CPageSetupsProxy::CPageSetupsProxy() { InitFromObject(GetPageSetupsObject(), TRUE); }

CSlideSetupProxy::CSlideSetupProxy() {
  BindSetup(*this, {BindSource::Document, u"SlideSetup", ProxyAccess::Get, false});
}

}  // namespace core
