// The application library object "BW.DravLibrary.4": carries the APLIB_
// functions (AppLibraryNatives.h); its interface part answers the
// library's identifier, IDispatch and the run time's IScriptObject.
#pragma once

#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class CBWAppLib : public CCmdTarget {
  DECLARE_DYNCREATE(CBWAppLib)

 public:
  CBWAppLib();
  ~CBWAppLib() override;

  shared::DeziInterfacePart m_xScript;

  DECLARE_INTERFACE_MAP()
};
