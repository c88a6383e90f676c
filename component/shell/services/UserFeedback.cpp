/*
 * Plays beeps, switches the mouse cursor, converts text for the system's code page and finds the
 * rectangle for full-screen work. These services do not call one another. Only CursorSwitch keeps
 * state from one call to the next.
 */
#include "shell/services/UserFeedback.h"

#include <vector>

#include "bwmisc32/MiscString.h"
#include "win/Image.h"
#include "win/Input.h"
#include "win/SystemInfo.h"
#include "win/Window.h"

namespace {

constexpr UINT kBeepTypeInformation = 0x00000040;  // the asterisk sound
// Each UTF-16 unit gives at most two bytes of code page 932.
constexpr size_t kSystemBytesPerUnit = 2;

}  // namespace

void BeepForKind(int kind) {
  switch (kind) {
    case kBeepSilent:
      return;
    case kBeepError:
      MessageBeep(MB_ICONHAND);
      return;
    case kBeepWarning:
      MessageBeep(MB_ICONEXCLAMATION);
      return;
    case kBeepInformation:
      MessageBeep(kBeepTypeInformation);
      return;
    default:
      MessageBeep(MB_OK);
  }
}

void CursorSwitch::Show(bool show) {
  // Two hides in a row lower the system's count once, so a single show is enough to bring the
  // cursor back.
  if (show == shown_) return;
  ShowCursor(show ? TRUE : FALSE);
  shown_ = show;
}

size_t WideToSystemText(const char16_t* text, char* buffer, size_t size) {
  // Without this the size - 1 below would wrap round to a huge limit.
  if (size == 0) return 0;
  const int units = MiscStrLenW(text);
  std::vector<char> converted(units * kSystemBytesPerUnit + 1);
  const int bytes = units == 0 ? 0
                               : MiscWideToMultiByte(text, units, converted.data(),
                                                     static_cast<int>(converted.size()));
  size_t written = 0;
  while (written < static_cast<size_t>(bytes)) {
    // Steps by whole characters: of three two-byte characters a buffer of 4 takes one, as the
    // second would leave no room for the NUL.
    const size_t step = MiscIsLeadByte(static_cast<BYTE>(converted[written])) ? 2 : 1;
    if (written + step > size - 1) break;
    for (size_t i = 0; i < step; ++i) buffer[written + i] = converted[written + i];
    written += step;
  }
  buffer[written] = '\0';
  return written;
}

RECT GetFullScreenWorkRect(HWND window) {
  RECT rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // Without a window, or without a top-level one, rect keeps the full primary screen set above.
  if (window && GetAncestor(window, GA_ROOT)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &rect, 0);
  return rect;
}
