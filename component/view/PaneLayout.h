// The layout object of a pane; the splitter between two panes is in
// PaneSplitter.h.
#pragma once

#include <functional>

#include "view/EditPane.h"
#include "view/PaneSplitter.h"

// Places one pane in the view's client area. The mode is the value the
// view gives it when it attaches the pane.
class CPaneLayout {
 public:
  CPaneLayout() = default;
  void Attach(CEditPane* pane, int mode) {
    pane_ = pane;
    mode_ = mode;
  }
  CEditPane* GetPane() const { return pane_; }
  int GetMode() const { return mode_; }
  // Lays the pane and its child windows (rulers, scroll bars, status box,
  // split boxes) out over the whole (cx, cy) client area.
  void Place(int cx, int cy);

 private:
  CEditPane* pane_ = nullptr;
  int mode_ = 0;
};
