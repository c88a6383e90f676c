// The windowed button base of the picture buttons and the picture option
// button: the pressed look while the left button or the space bar is held
// on the button, the mouse capture while a button is held, and the click
// and double-click notices to the parent.
#pragma once

#include <cstdint>

#include "BuiltInCtrl.h"

class CBxPushButtonBase : public CBxBuiltInCtrl {
 public:
  BOOL Pressed() const { return pressed_; }
  // Shows the button pressed or not; a change runs OnPressedChanged.
  void SetPressed(BOOL pressed);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  virtual void OnPressedChanged() {}
  // A click was completed (before its notice); shift: the shift key is down.
  virtual void OnClicked(bool shift) {}
  // Whether a double click is told as such (and the release after it
  // sends no click).
  virtual bool WantsDoubleClick() const { return false; }
  // WM_COMMAND to the parent: the control id with BN_CLICKED (0) or
  // BN_DOUBLECLICKED (5), the button's window in lParam.
  virtual void NotifyClicked();
  virtual void NotifyDoubleClicked();
  virtual void OnCheckedChanged() {}
  // Ends a press: unpressed, both masks cleared, the capture released.
  void CancelPress();

 private:
  bool Inside(LPARAM point) const;
  void Notify(WORD code);

  BOOL pressed_ = FALSE;
  uint8_t captureButtons_ = 0;      // bit 0: the left button holds the capture
  uint8_t doubleClickButtons_ = 0;  // bit 0: the left button's press was a double click
};
