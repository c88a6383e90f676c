/*
 * Exposes four interfaces on one object and forwards their calls to the core's key-assignment,
 * status-bar and command functions. Each method first switches to the module's own state, then
 * does what little checking of arguments there is and passes the call on. The object keeps no data
 * of its own; its lifetime matters only for the application lock it holds.
 */
#include "BWAPLIBCustomIF.h"

#include <new>

#include "../maclib/CommandService.h"
#include "../maclib/KeyAssignment.h"
#include "../maclib/StatusBar.h"
#include "CoreIds.h"
#include "zidu/OleFactory.h"

IMPLEMENT_DYNCREATE(CBWAPLIBCustomIF, CCmdTarget)

BEGIN_INTERFACE_MAP(CBWAPLIBCustomIF, CCmdTarget)
INTERFACE_PART(CBWAPLIBCustomIF, shared::IID_IKeyAssignment, KeyAssignment)
INTERFACE_PART(CBWAPLIBCustomIF, shared::IID_IStatusBarItems, StatusBarItems)
INTERFACE_PART(CBWAPLIBCustomIF, shared::IID_ICommandService, CommandService)
INTERFACE_PART(CBWAPLIBCustomIF, shared::IID_ICommandRelay, CommandRelay)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_PART_UNKNOWN(CBWAPLIBCustomIF, KeyAssignment)
IMPLEMENT_INTERFACE_PART_UNKNOWN(CBWAPLIBCustomIF, StatusBarItems)
IMPLEMENT_INTERFACE_PART_UNKNOWN(CBWAPLIBCustomIF, CommandService)
IMPLEMENT_INTERFACE_PART_UNKNOWN(CBWAPLIBCustomIF, CommandRelay)

namespace {

COleObjectFactory libraryInterfaceFactory(CLSID_BWAPLIBCustomIF, RUNTIME_CLASS(CBWAPLIBCustomIF),
                                          FALSE, kBWAPLIBCustomIFProgId);

constexpr LONG kNoCommand = -1;

// Keys of other keyboards looked up as the keys the key sets name.
struct KeyNormalisation {
  LONG from;
  LONG to;
};
// One pass is enough, since no target is itself a source; a key not listed stays as it is.
constexpr KeyNormalisation kKeyNormalisations[] = {{226, 220}, {223, 189}, {47, 35}};

LONG NormalisedKey(LONG key) {
  for (const KeyNormalisation& n : kKeyNormalisations) {
    if (n.from == key) return n.to;
  }
  return key;
}

const char16_t* TextOf(const shared::CScriptString* text) { return text ? text->Text() : nullptr; }

}  // namespace

// Each living object holds one lock, which keeps the server from shutting down under its clients;
// the destructor must release exactly that one.
CBWAPLIBCustomIF::CBWAPLIBCustomIF() { AfxOleLockApp(); }
CBWAPLIBCustomIF::~CBWAPLIBCustomIF() { AfxOleUnlockApp(); }

LONG CBWAPLIBCustomIF::XKeyAssignment::TranslateKey(LONG virtualKey, LONG modifiers,
                                                    LONG* command) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // Preset so that a translation that writes nothing leaves -1 and not the caller's old value; a
  // null pointer is accepted here.
  if (command) *command = kNoCommand;
  return core::TranslateKeyAssignment(NormalisedKey(virtualKey), modifiers, command);
}

HRESULT CBWAPLIBCustomIF::XStatusBarItems::SetItem(const shared::CScriptString* name,
                                                   const shared::CScriptString* caption,
                                                   LONG colour) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // A call without a name does nothing and still succeeds, while a missing caption is passed on as
  // null.
  if (name) core::SetStatusBarItem(name->Text(), TextOf(caption), colour);
  return S_OK;
}

HRESULT CBWAPLIBCustomIF::XStatusBarItems::GetItemControl(const shared::CScriptString* name,
                                                          IUnknown** control) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // A null name also gives S_OK, with a null control, so the caller has to test the pointer and
  // not just the result.
  if (!control) return E_POINTER;
  *control = name ? core::FindStatusBarControl(name->Text()) : nullptr;
  return S_OK;
}

HRESULT CBWAPLIBCustomIF::XStatusBarItems::Refresh() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  core::RefreshStatusBar();
  return S_OK;
}

LONG CBWAPLIBCustomIF::XCommandService::Request(LONG code, void* in, void* out) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return core::HandleCommandServiceRequest(code, in, out);
}

LONG CBWAPLIBCustomIF::XCommandRelay::Relay(LONG handle, LONG code, void* in, void* out) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return core::RelayToHostCommandSink(handle, code, in, out);
}
