/*
 * Keeps a colour key, alpha and flags on a window's record and reads them back; failures return
 * FALSE with a last error.
 */
#include "win/LayeredWindow.h"

#include "WindowManager.h"
#include "win/Window.h"

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
  auto w = win::detail::FindWindow(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!(w->exStyle & WS_EX_LAYERED)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // All three values are replaced, whichever bits flags has set.
  w->layered = win::detail::LayeredAttributes{key, alpha, flags};
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) {
  auto w = win::detail::FindWindow(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The style is not tested here: attributes must have been stored.
  if (!w->layered) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (key) *key = w->layered->key;
  if (alpha) *alpha = w->layered->alpha;
  if (flags) *flags = w->layered->flags;
  return TRUE;
}
