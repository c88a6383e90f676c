// The layout object of a pane and the splitter between two panes, in the
// least form the view control needs; the drawing view completes them (the
// splitter's bar window and dragging).
#pragma once

#include <functional>

#include "EditPane.h"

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

// Holds its first and second pane. A split percentage of 10 to 90 is kept;
// any other value removes the split, which the view control does through
// the removal it gave the splitter (it removes the second pane and the
// splitter itself).
class CPaneSplitter {
 public:
  using Unsplit = std::function<void(CPaneSplitter&)>;
  static constexpr int kMinPercent = 10;
  static constexpr int kMaxPercent = 90;

  CPaneSplitter(CEditPane* first, CEditPane* second, Unsplit unsplit)
      : first_(first), second_(second), unsplit_(std::move(unsplit)) {}
  CEditPane* GetFirstPane() const { return first_; }
  CEditPane* GetSecondPane() const { return second_; }
  int GetSplitPercent() const { return percent_; }
  // May destroy the splitter (through the removal) when the split goes.
  void SetSplitPercent(int percent);
  RECT GetRect() const { return rect_; }
  void SetRect(const RECT& rect) { rect_ = rect; }
  bool IsEnabled() const { return enabled_; }
  void Enable(bool on) { enabled_ = on; }

 private:
  CEditPane* first_;
  CEditPane* second_;
  Unsplit unsplit_;
  int percent_ = 50;
  RECT rect_{};
  bool enabled_ = true;
};
