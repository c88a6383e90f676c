// The document control "BW.Dravik.Ctrl.3": the object that holds a document.
#pragma once

#include "zidu/CmdTarget.h"

class CDravDoc : public CCmdTarget {
  DECLARE_DYNCREATE(CDravDoc)

 public:
  CDravDoc();
  ~CDravDoc() override;
};
