// The application library object "BW.DravLibrary.4": the macro-callable
// APLIB_ functions.
#pragma once

#include "zidu/CmdTarget.h"

class CBWAppLib : public CCmdTarget {
  DECLARE_DYNCREATE(CBWAppLib)

 public:
  CBWAppLib();
  ~CBWAppLib() override;
};
