/*
 * Keeps one lazily made object per kind in function-local statics, reached through accessors that
 * answer the slot itself by reference, so the same accessor serves to fill, read and clear it. The
 * getters hand out an extra reference each time, and the slot's own lasts until a release function
 * clears it. A cleared slot is made anew by the next getter call.
 */
#include "ProcessHandles.h"

#include "../app/ComponentSettings.h"
#include "../app/ObjectCreation.h"
#include "../maclib/UserLineStyleLibrary.h"
#include "ScriptCalls.h"
#include "ScriptObjectProxy.h"
#include "bwpre/AutomationObject.h"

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

IScriptObject*& PageSetups() {
  static IScriptObject* object = nullptr;
  return object;
}

IScriptObject*& UserLineStyles() {
  static IScriptObject* object = nullptr;
  return object;
}

void FillPaperInformations(IScriptObject* papers) {
  const shared::ScriptArg source = shared::ScriptArg::InitLong(kPaperInformationsSource);
  const shared::ScriptArg* args[] = {&source};
  CallMethodByName(papers, u"AddFromFile", nullptr, 1, args);
}

// The object in slot, made on first use (and filled when fill is given),
// with a new reference for the caller.
IScriptObject* SharedObject(IScriptObject*& slot, const char16_t* progId,
                            void (*fill)(IScriptObject*)) {
  if (!slot) {
    slot = CreateObjectByProgID(shared::CScriptString(progId));
    // The slot is already set here, so if fill throws, later calls find the object and do not fill
    // it again.
    if (slot && fill) fill(slot);
  }
  // The caller's reference is separate from the slot's, so a caller's release leaves the shared
  // object held.
  if (slot) slot->AddRef();
  return slot;
}

void ReleasePrintObjects() {
  ReleaseAndClearInterface(PaperInformations());
  ReleaseAndClearInterface(PrinterSetup());
  ReleaseAndClearInterface(PageSetups());
}

}  // namespace

IScriptObject* GetPaperInformations() {
  return SharedObject(PaperInformations(), kPaperInformationsProgId, FillPaperInformations);
}

IScriptObject* GetPrinterSetup() {
  return SharedObject(PrinterSetup(), kPrinterSetupProgId, nullptr);
}

IScriptObject* GetPageSetupsObject() {
  return SharedObject(PageSetups(), kPageSetupsProgId, nullptr);
}

IScriptObject* GetUserLineStyleStore() {
  IScriptObject*& slot = UserLineStyles();
  if (!slot) {
    shared::CScriptString path;
    LoadStockFilePath(kLineStockPathRecord, path);
    IDispatch* library = GetUserLineStyleLibrary(std::u16string(path.View()));
    slot = SprObjectFromDispatch(library);
    library->Release();
  }
  if (slot) slot->AddRef();
  return slot;
}

void ReleaseUserLineStyleStore() { ReleaseAndClearInterface(UserLineStyles()); }

void SaveAndReleasePrintObjects() {
  // Reads the slot directly, because GetPaperInformations would create and fill a collection just
  // to save it.
  IScriptObject* papers = PaperInformations();
  if (papers && papers->ReturnSelf()) TryCallMethodByName(papers, u"Save", nullptr, 0, nullptr);
  // Has to follow the save, which still needs the collection.
  ReleasePrintObjects();
}

// Also drops the line-style store, which SaveAndReleasePrintObjects leaves held.
void ReleaseProcessHandles() {
  ReleaseUserLineStyleStore();
  ReleasePrintObjects();
}

}  // namespace core
