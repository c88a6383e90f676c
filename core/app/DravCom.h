// The command server object "BW.DravCommand.3": carries the core's main
// library of macro-callable functions.
#pragma once

#include "zidu/CmdTarget.h"

class CDravCom : public CCmdTarget {
  DECLARE_DYNCREATE(CDravCom)

 public:
  CDravCom();
  ~CDravCom() override;
};
