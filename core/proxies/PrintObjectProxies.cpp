/*
 * Governs how long the print proxies hold their objects, and fills a printer label through one of
 * them. A shared-object proxy takes over the reference its getter answers and gives it back at its
 * end, while a paper proxy does so only when its flag says it owns one.
 */
#include "PrintObjectProxies.h"

#include "ProcessHandles.h"
#include "ScriptCalls.h"
#include "ScriptObjectProxy.h"
#include "win/Window.h"

namespace core {

CDispIdProxy::CDispIdProxy(IScriptObject* object) : object_(UsableObjectOrRelease(object, TRUE)) {}

CDispIdProxy::~CDispIdProxy() { ReleaseAndClearInterface(object_); }

CPaperInformationsProxy::CPaperInformationsProxy() : CDispIdProxy(GetPaperInformations()) {}

// Runs before the base destructor, so the held item goes before its collection.
CPaperInformationsProxy::~CPaperInformationsProxy() { ReleaseAndClearInterface(item_); }

CPrinterSetupProxy::CPrinterSetupProxy() : CDispIdProxy(GetPrinterSetup()) {}

int32_t SetPrinterNameText(HWND target) {
  try {
    const CPrinterSetupProxy printer;
    const shared::CScriptString name = printer.GetCurrentPrinter();
    SetWindowTextW(target, name.Text());
    return 0;
  } catch (...) {
    SetWindowTextW(target, kNoPrinterText);
    return ScriptErrorCodeFromException(std::current_exception());
  }
}

CPaperInformationProxy::~CPaperInformationProxy() { Detach(); }

void CPaperInformationProxy::Attach(IScriptObject* item, BOOL autoRelease) {
  // Must come before the flag changes, since Detach reads the old flag to decide on a release.
  Detach();
  object_ = UsableObjectOrRelease(item, autoRelease);
  autoRelease_ = autoRelease;
}

void CPaperInformationProxy::Detach() {
  if (autoRelease_) {
    ReleaseAndClearInterface(object_);
    return;
  }
  // A borrowed object is only forgotten; its reference belongs to someone else.
  object_ = nullptr;
}

}  // namespace core
