// The interfaces of the library interface object
// "BW.DravLibraryInterface.4" besides those the drawing component declares
// (key assignment and command relay): the status-bar items and the command
// service. Names and texts are the run time's string holders.
#pragma once

#include "com/Unknown.h"
#include "shared/LibraryInterfaceIds.h"
#include "shared/ScriptString.h"

namespace core {

struct IStatusBarItems : IUnknown {
  // Caption (when one is given, a null holder gives none), colour -1
  // ambient, -2 unchanged, another value the fore colour; then visible.
  virtual HRESULT SetItem(const shared::CScriptString* name, const shared::CScriptString* caption,
                          LONG colour) = 0;
  // The element's control object (AddRef'd; null for an unknown element).
  virtual HRESULT GetItemControl(const shared::CScriptString* name, IUnknown** control) = 0;
  virtual HRESULT Refresh() = 0;

 protected:
  ~IStatusBarItems() = default;
};

struct ICommandService : IUnknown {
  virtual LONG Request(LONG code, void* in, void* out) = 0;

 protected:
  ~ICommandService() = default;
};

}  // namespace core
