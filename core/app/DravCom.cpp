/*
 * Ties the core's process-wide services to the life of one COM object: its constructor starts them
 * and its destructor winds them down. A class factory makes the object on request, and the
 * interface map sends the script identifiers to one part and printing to another. File-level state
 * remembers the newest object, so free functions can reach it without being handed it.
 */
#include "DravCom.h"

#include <new>

#include "../commands/CommandLayer.h"
#include "../commands/ToolboxCommands.h"
#include "../maclib/CoreCallbacks.h"
#include "../proxies/DocumentAccess.h"
#include "../proxies/ProcessHandles.h"
#include "../proxies/ScriptCalls.h"
#include "ApplicationSettings.h"
#include "CoreIds.h"
#include "MacroCommandLine.h"
#include "MacroCommands.h"
#include "MacroEngineHost.h"
#include "MacroTimerList.h"
#include "MainLibrary.h"
#include "RunTimeCollections.h"
#include "TimedMacros.h"
#include "TwainScanner.h"
#include "bwvda/VdaLibrary.h"
#include "com/Dispatch.h"
#include "zidu/OleFactory.h"

IMPLEMENT_DYNCREATE(CDravCom, CCmdTarget)

BEGIN_INTERFACE_MAP(CDravCom, CCmdTarget)
INTERFACE_PART(CDravCom, IID_DravMainLibrary, Script)
INTERFACE_PART(CDravCom, IID_IDispatch, Script)
INTERFACE_PART(CDravCom, IID_IScriptObject, Script)
INTERFACE_PART(CDravCom, IID_IDocumentPrintTarget, PrintTarget)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_PART_UNKNOWN(CDravCom, PrintTarget)

namespace {

COleObjectFactory dravComFactory(CLSID_DravCom, RUNTIME_CLASS(CDravCom), FALSE, kDravComProgId);

CDravCom* commandServer = nullptr;

shared::CScriptString& FindInformationName() {
  static shared::CScriptString name;
  return name;
}

}  // namespace

namespace core {

CDravCom* CommandServerObject() { return commandServer; }

const shared::CScriptString& FindInformationFunctionName() { return FindInformationName(); }

}  // namespace core

CDravCom::CDravCom() : m_xScript(this, &core::MainLibraryDescriptor()) {
  // A later object takes this over. It is a plain pointer that holds no reference, so it must not
  // be used beyond the object's life.
  commandServer = this;
  // Keeps the library from unloading while the object lives; the destructor's AfxOleUnlockApp must
  // match it one for one.
  AfxOleLockApp();
  core::SetCoreCallbackNames(core::kCoreCallbackNames);
  FindInformationName().SetText(core::kFindInformationFunction);
  core::CacheRunTimeCollections();
  core::ResetMacroTimerList();
  VdaInitialize();
}

CDravCom::~CDravCom() {
  core::FreeScratchValues();
  core::ReleaseProcessHandles();
  AfxOleUnlockApp();
  core::ReleaseMacroHook();
  core::ReleaseMacroEngineObjects();
  core::CommandLayerCleanup();
  core::ReleaseApplicationRecords();
  // The component's document access object lives as long as the command
  // server: its last release is the application's end.
  if (IDocumentAccess*& access = core::DocumentAccessReference()) {
    // The shared pointer is cleared before the release, so code that runs during the release finds
    // null there.
    IDocumentAccess* held = access;
    access = nullptr;
    held->Release();
  }
  VdaTerminate();
  // The pointer names no object once the one it named is gone.
  if (commandServer == this) commandServer = nullptr;
}
