/*
 * Keeps one reference to each of two print objects, made on first request by a macro engine; each
 * caller gets a reference of its own. Releasing empties the slots, so a later request creates the
 * objects anew.
 */
#include "SharedPrintObjects.h"

#include "ScriptCalls.h"
#include "ScriptObjectProxy.h"

namespace core {

namespace {

IScriptObject*& PaperInformations() {
  static IScriptObject* object = nullptr;
  return object;
}

IScriptObject*& PrinterSetup() {
  static IScriptObject* object = nullptr;
  return object;
}

IScriptObject* Shared(IScriptObject*& kept, const char16_t* progId) {
  if (!kept) {
    CScriptObjectProxy engine(u"MacroEngine");
    shared::OwnedScriptValue made;
    const shared::ScriptArg arg = shared::ScriptArg::InitWideString(progId);
    const shared::ScriptArg* args[] = {&arg};
    // A failed creation leaves kept null, so the next call tries again.
    if (TryCallMethodByName(engine.Object(), u"CreateObject", &made, 1, args) != kCallDone ||
        SprTypeOf(made.tag) != kSprTypeObject || !SprValueIsValidRef(&made)) {
      return nullptr;
    }
    kept = made.payload.object;
    // This reference belongs to the slot, the one below to the caller.
    kept->AddRef();
  }
  kept->AddRef();
  return kept;
}

void Release(IScriptObject*& kept) {
  IScriptObject* held = kept;
  // Emptied first, so a call arriving during Release finds no dying object.
  kept = nullptr;
  if (held) held->Release();
}

}  // namespace

IScriptObject* GetPaperInformations() {
  return Shared(PaperInformations(), kPaperInformationsProgId);
}

IScriptObject* GetPrinterSetup() { return Shared(PrinterSetup(), kPrinterSetupProgId); }

void ReleaseSharedPrintObjects() {
  Release(PaperInformations());
  Release(PrinterSetup());
}

}  // namespace core
