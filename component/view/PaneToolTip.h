// The tool tip of a pane's child window (status box, rulers, ruler corner,
// split boxes) and of the pane itself: a tool-tip control of the control
// library with one tool, the window's whole client area, and the tool's
// current text.
#pragma once

#include <string>

#include "win/Windows.h"

class PaneToolTip {
 public:
  PaneToolTip() = default;
  PaneToolTip(const PaneToolTip&) = delete;
  PaneToolTip& operator=(const PaneToolTip&) = delete;
  ~PaneToolTip();

  // Makes the control and registers window as its one tool (identified by
  // the window, subclassing on) with text; false, with nothing left made,
  // when either fails. A second call does nothing and answers true.
  bool Create(HWND window, const std::u16string& text);
  // The same with string resource id of the component's module.
  bool CreateFromResource(HWND window, UINT id);
  bool IsCreated() const { return tip_ != nullptr; }
  // Destroys the control and empties the text; Create may run again.
  void Destroy();
  HWND GetSafeHwnd() const { return tip_; }
  // Gives the tool text unless it is the current one; true when sent.
  bool UpdateText(const std::u16string& text);
  // The text of string resource id, given as by UpdateText.
  bool UpdateTextFromResource(UINT id);
  const std::u16string& GetText() const { return text_; }
  void Activate(bool on);
  // Puts the tip window at the top of the Z order (no move, size or
  // activation) the first time only, so that tips show above the view.
  void RaiseOnce();
  bool IsRaised() const { return raised_; }

 private:
  HWND tip_ = nullptr;
  HWND window_ = nullptr;
  std::u16string text_;
  bool raised_ = false;
};

// String resource id of the component's module; empty when it is missing.
std::u16string LoadPaneString(UINT id);
