// The library interface object "BW.DravLibraryInterface.4": the drawing
// component's way to the application library for key assignment
// (IKeyAssignment), status-bar items (IStatusBarItems), the command
// service (ICommandService) and the command relay (ICommandRelay). Every
// method runs under the core's module state; the library does the work.
#pragma once

#include "LibraryInterfaces.h"
#include "shared/ViewLibraryInterfaces.h"
#include "zidu/CmdTarget.h"

class CBWAPLIBCustomIF : public CCmdTarget {
  DECLARE_DYNCREATE(CBWAPLIBCustomIF)

 public:
  CBWAPLIBCustomIF();
  ~CBWAPLIBCustomIF() override;

  BEGIN_INTERFACE_PART(KeyAssignment, shared::IKeyAssignment)
  // Sets command to -1, normalises the key (226 -> 220, 223 -> 189,
  // 47 -> 35) and translates (modifiers << 8 | key) in the current
  // key-assignment set: the entry's status, 0x80041230 without one.
  LONG TranslateKey(LONG virtualKey, LONG modifiers, LONG* command) override;
  END_INTERFACE_PART(KeyAssignment)

  BEGIN_INTERFACE_PART(StatusBarItems, core::IStatusBarItems)
  HRESULT SetItem(const shared::CScriptString* name, const shared::CScriptString* caption,
                  LONG colour) override;
  HRESULT GetItemControl(const shared::CScriptString* name, IUnknown** control) override;
  HRESULT Refresh() override;
  END_INTERFACE_PART(StatusBarItems)

  BEGIN_INTERFACE_PART(CommandService, core::ICommandService)
  LONG Request(LONG code, void* in, void* out) override;
  END_INTERFACE_PART(CommandService)

  BEGIN_INTERFACE_PART(CommandRelay, shared::ICommandRelay)
  LONG Relay(LONG handle, LONG code, void* in, void* out) override;
  END_INTERFACE_PART(CommandRelay)

  DECLARE_INTERFACE_MAP()
};
