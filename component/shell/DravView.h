// The view control "BW.Dravik.View.3": the edit window a document draws in.
// A document makes one for itself when it is first activated in place and
// the view joins the document's list of views.
#pragma once

#include <bitset>
#include <cstdint>

#include "bwoleutl/OleUtlView.h"

class CDravView : public COleUtlView {
  DECLARE_DYNCREATE(CDravView)

 public:
  CDravView();
  ~CDravView() override;

  // Operation codes 0x2020001 to 0x2020100 prohibited in this view, one bit
  // each; other codes are not operations and change nothing.
  void ProhibitOperation(uint32_t code);
  void AllowOperation(uint32_t code);
  bool IsCommandProhibited(uint32_t code) const;

  // Creates the window, then takes the operation codes the document queued
  // while it had none.
  BOOL CreateViewWindow(HWND parent, const RECT& rect) override;

  // The page slot the view's current pane shows; 0 while no pane shows a
  // page. The panes set it as they change pages.
  int GetShownPage() const { return shownPage_; }
  void SetShownPage(int slot) { shownPage_ = slot; }

 private:
  static constexpr uint32_t kFirstOperationCode = 0x2020001;
  static constexpr size_t kOperationCount = 256;
  static bool IsOperationCode(uint32_t code) {
    return code >= kFirstOperationCode && code - kFirstOperationCode < kOperationCount;
  }

  std::bitset<kOperationCount> prohibited_;
  int shownPage_ = 0;
};
