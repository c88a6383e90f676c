// The windowless drop button that the combo and the drop-down list draw at
// their right edge. The control forwards its window messages through
// HandleMessage and asks it to paint; the button reports to the control's
// own window with WM_COMMAND, wParam = MAKEWPARAM(id, code), lParam 0:
//   101 the button became pressed (a press, or the held mouse came back
//       over it);
//   102 it was released (the mouse let go, left it, or a cancel).
// A single press (not a double click) also sends WM_PARENTNOTIFY with
// MAKEWPARAM(WM_LBUTTONDOWN, id) and the point.
#pragma once

#include "win/Gdi.h"
#include "win/Window.h"

inline constexpr WORD kDropButtonPressed = 101;
inline constexpr WORD kDropButtonReleased = 102;

class CBxDropButton {
 public:
  // State bits.
  static constexpr UINT kPressed = 0x1;
  static constexpr UINT kTracking = 0x2;

  CBxDropButton() = default;
  virtual ~CBxDropButton();
  CBxDropButton(const CBxDropButton&) = delete;
  CBxDropButton& operator=(const CBxDropButton&) = delete;

  // 1 when attached; 0 when attached already, for a null window or an
  // inverted rectangle. A null rectangle keeps the one held.
  virtual BOOL Attach(HWND window, UINT id, const RECT* rect);
  virtual void Detach();
  // Nonzero when the button took the message (*result is then 0).
  virtual BOOL HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual BOOL ButtonDown(UINT keys, POINT point, BOOL doubleClick);
  virtual BOOL ButtonUp(UINT keys, POINT point);
  virtual BOOL MouseMove(UINT keys, POINT point);
  virtual void FocusLost() { Cancel(); }
  virtual void EnableChanged() { Cancel(); }
  virtual void Cancel();
  virtual void Destroyed() { Detach(); }
  virtual BOOL HitTest(POINT point) const;
  // The half-width of the arrow's triangle in pixels.
  virtual int ArrowSize() const;
  virtual void Paint(HDC dc);

  // Ignored when inverted.
  void SetRect(const RECT& rect);
  void SetArrowColour(COLORREF colour) { arrowColour_ = colour; }
  void SetFaceColour(COLORREF colour) { faceColour_ = colour; }
  // Paints with the viewport moved to the rectangle's origin.
  void PaintAt(HDC dc, const RECT& rect);

  HWND Window() const { return window_; }
  UINT Id() const { return id_; }
  const RECT& Rect() const { return rect_; }
  UINT State() const { return state_; }
  bool Pressed() const { return (state_ & kPressed) != 0; }
  COLORREF ArrowColour() const { return arrowColour_; }
  COLORREF FaceColour() const { return faceColour_; }

 private:
  void Notify(WORD code);
  void PaintNow();
  void ReleaseOwnCapture();

  HWND window_ = nullptr;
  UINT id_ = 0;
  RECT rect_{};
  COLORREF arrowColour_ = GetSysColor(COLOR_BTNTEXT);
  COLORREF faceColour_ = GetSysColor(COLOR_BTNFACE);
  UINT state_ = 0;
};
