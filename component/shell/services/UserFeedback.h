// Small services of the component's feedback to the user: beeps by kind, the
// mouse cursor's visibility, and text handed to the system's code page.
#pragma once

#include <cstddef>

#include "win/Geometry.h"
#include "win/Handles.h"

// Beep kinds: 1 error, 2 warning, 3 information, -1 silent; any other kind
// gives the default beep.
inline constexpr int kBeepError = 1;
inline constexpr int kBeepWarning = 2;
inline constexpr int kBeepInformation = 3;
inline constexpr int kBeepSilent = -1;
inline constexpr int kBeepDefault = 0;
void BeepForKind(int kind);

// Shows or hides the mouse cursor, calling the system only when the state
// asked for differs from the one it set last (the system counts calls).
class CursorSwitch {
 public:
  void Show(bool show);
  bool IsShown() const { return shown_; }

 private:
  bool shown_ = true;
};

// text in code page 932 into buffer of size bytes, NUL-terminated; a
// two-byte character that does not fit whole is left out. Answers the bytes
// written before the NUL (0 for a buffer of size 0, which is left as is).
size_t WideToSystemText(const char16_t* text, char* buffer, size_t size);

// The screen rectangle for full-screen work: the work area of the screen
// that holds the top-level window of window (the active view's, or the main
// window), else the whole primary screen. The window system has one screen,
// so every window's screen is the primary one.
RECT GetFullScreenWorkRect(HWND window);
