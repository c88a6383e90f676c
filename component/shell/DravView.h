// The view control "BW.Dravik.View.3": the edit window a document draws in.
// A document makes one for itself when it is first activated in place and
// the view joins the document's list of views.
#pragma once

#include "bwoleutl/OleUtlView.h"

class CDravView : public COleUtlView {
  DECLARE_DYNCREATE(CDravView)

 public:
  CDravView();
  ~CDravView() override;
};
