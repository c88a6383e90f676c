#include "PrintObjectProxies.h"

#include "ProcessHandles.h"
#include "ScriptObjectProxy.h"

namespace core {

CDispIdProxy::CDispIdProxy(IScriptObject* object) : object_(UsableObjectOrRelease(object, TRUE)) {}

CDispIdProxy::~CDispIdProxy() { ReleaseAndClearInterface(object_); }

CPaperInformationsProxy::CPaperInformationsProxy() : CDispIdProxy(GetPaperInformations()) {}

CPaperInformationsProxy::~CPaperInformationsProxy() { ReleaseAndClearInterface(item_); }

CPrinterSetupProxy::CPrinterSetupProxy() : CDispIdProxy(GetPrinterSetup()) {}

CPaperInformationProxy::~CPaperInformationProxy() { Detach(); }

void CPaperInformationProxy::Attach(IScriptObject* item, BOOL autoRelease) {
  Detach();
  object_ = UsableObjectOrRelease(item, autoRelease);
  autoRelease_ = autoRelease;
}

void CPaperInformationProxy::Detach() {
  if (autoRelease_) {
    ReleaseAndClearInterface(object_);
    return;
  }
  object_ = nullptr;
}

}  // namespace core
