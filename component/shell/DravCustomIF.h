// The document access object "BW.DravikCustomInterface.3", through which the
// application core calls the component.
#pragma once

#include "zidu/CmdTarget.h"

class CDravCustomIF : public CCmdTarget {
  DECLARE_DYNCREATE(CDravCustomIF)

 public:
  CDravCustomIF();
  ~CDravCustomIF() override;
};
