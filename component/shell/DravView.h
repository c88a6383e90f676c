// The view control "BW.Dravik.View.3": the edit window a document draws in.
#pragma once

#include "zidu/CmdTarget.h"

class CDravView : public CCmdTarget {
  DECLARE_DYNCREATE(CDravView)

 public:
  CDravView();
  ~CDravView() override;
};
