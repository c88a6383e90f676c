// A windowless pair of arrow buttons drawn inside its host's window. The
// host forwards its mouse, timer, focus and visibility messages through
// HandleMessage; the part reports to the host's own window with WM_COMMAND,
// wParam = (code << 16) | id, lParam 0:
//   101 `SpinCodeUp`   the increment button was pressed, re-entered while
//                      held or repeated by the timer;
//   102 `SpinCodeDown` the same for the decrement button;
//   103 `SpinCodeEnd`  a held button was released, left or cancelled.
// A vertical part's first (upper) button increments; a horizontal part's
// first (left) button decrements.
#pragma once

#include <memory>

#include "win/Gdi.h"
#include "win/Window.h"

inline constexpr WORD kSpinCodeUp = 101;
inline constexpr WORD kSpinCodeDown = 102;
inline constexpr WORD kSpinCodeEnd = 103;

// State bits.
inline constexpr WORD kSpinFirstPressed = 0x01;
inline constexpr WORD kSpinSecondPressed = 0x02;
inline constexpr WORD kSpinFirstTracked = 0x04;
inline constexpr WORD kSpinSecondTracked = 0x08;
inline constexpr WORD kSpinTimerRunning = 0x10;
inline constexpr WORD kSpinEnabled = 0x20;

class CBxSpinButtonAccessible;

class CBxSpinButton {
 public:
  CBxSpinButton();
  virtual ~CBxSpinButton();
  CBxSpinButton(const CBxSpinButton&) = delete;
  CBxSpinButton& operator=(const CBxSpinButton&) = delete;

  // Fails when already attached, for a null host, an orientation other
  // than 0 (vertical) or 1 (horizontal), or an inverted rectangle; a null
  // rectangle keeps the one held.
  virtual BOOL Attach(HWND host, UINT id, int orientation, const RECT* rect, UINT interval);
  virtual void Detach();
  // TRUE when the part took the message (the host's result is then 0).
  virtual BOOL HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual BOOL OnButtonDown(UINT keys, POINT point, BOOL doubleClick);
  virtual BOOL OnButtonUp(UINT keys, POINT point);
  virtual BOOL OnMouseMove(UINT keys, POINT point);
  virtual BOOL OnTimer(UINT_PTR timerId);
  virtual void OnKillFocus();
  virtual void OnEnable(BOOL enable);
  virtual void OnShowWindow(BOOL show);
  // Stops a press: timer, capture, and `SpinCodeEnd` when a button showed
  // pressed.
  virtual void Cancel();
  virtual void OnDestroy();
  // 0 outside (or for an empty part), 1 the first button, 2 the second.
  virtual int HitTest(POINT point) const;
  virtual void GetFirstRect(RECT* rect) const;
  virtual void GetSecondRect(RECT* rect) const;
  virtual void ComputeArrowSize();
  // parts: bit 1 the first button, bit 2 the second; 3 also the frame.
  virtual void Draw(HDC dc, int parts);

  void SetRect(const RECT& rect);
  void SetOrientation(int orientation);
  void SetInterval(UINT milliseconds);
  void SetArrowColour(COLORREF colour) { arrowColour_ = colour; }
  void SetFaceColour(COLORREF colour) { faceColour_ = colour; }
  void SetEnabled(bool enabled);
  void StartTimer();
  void StopTimer();
  void Report(WORD code);

  HWND Host() const { return host_; }
  UINT Id() const { return id_; }
  const RECT& Rect() const { return rect_; }
  UINT Interval() const { return interval_; }
  int Orientation() const { return orientation_; }
  int ArrowSize() const { return arrowSize_; }
  WORD State() const { return state_; }

  // The part's accessible object: made on first request, connected to the
  // host window's standard object while the part is attached.
  CBxSpinButtonAccessible& Accessible();
  // Cuts the object loose from its clients (the host's window goes).
  void DisconnectAccessible();

 private:
  WORD FirstCode() const { return orientation_ == 0 ? kSpinCodeUp : kSpinCodeDown; }
  WORD SecondCode() const { return orientation_ == 0 ? kSpinCodeDown : kSpinCodeUp; }
  void DrawNow(int parts);
  void DrawButton(HDC dc, const RECT& button, bool pressed, bool first);

  HWND host_ = nullptr;
  UINT id_ = 0;
  RECT rect_{};
  COLORREF arrowColour_;
  COLORREF faceColour_;
  UINT interval_ = 0;
  WORD orientation_ = 0;
  int arrowSize_ = 0;
  WORD state_ = 0;
  std::unique_ptr<CBxSpinButtonAccessible> accessible_;
};
