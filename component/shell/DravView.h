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

  // The page slot the view's current pane shows; 0 while no pane shows a
  // page. The panes set it as they change pages.
  int GetShownPage() const { return shownPage_; }
  void SetShownPage(int slot) { shownPage_ = slot; }

 private:
  int shownPage_ = 0;
};
