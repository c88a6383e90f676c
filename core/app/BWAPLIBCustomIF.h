// The library interface object "BW.DravLibraryInterface.4", which the drawing
// component uses for key assignment and command relay.
#pragma once

#include "zidu/CmdTarget.h"

class CBWAPLIBCustomIF : public CCmdTarget {
  DECLARE_DYNCREATE(CBWAPLIBCustomIF)

 public:
  CBWAPLIBCustomIF();
  ~CBWAPLIBCustomIF() override;
};
