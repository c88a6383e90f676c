/*
 * Small helpers shared by the controls: searching a list box, measuring text, showing the edit
 * menu, reading resource texts for accessibility answers, and testing a window's place and
 * activity. They keep no state between calls and report failure through the result. The resource
 * answers build on each other: the role wraps the text, and the text wraps the loaded string.
 */
#include "ControlHelpers.h"

#include <string>
#include <string_view>

#include "../framework/BxAccessible.h"
#include "../framework/WideString.h"
#include "com/Bstr.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Menu.h"
#include "win/Paint.h"
#include "win/Text.h"
#include "zidu/ModuleState.h"
#include "zidu/WinApp.h"
#include "zidu/Wnd.h"

namespace {

// Folds ASCII letters only: "Ä" and "ä" stay different.
char16_t Folded(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool SameText(std::u16string_view a, std::u16string_view b, bool caseSensitive) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (caseSensitive ? a[i] != b[i] : Folded(a[i]) != Folded(b[i])) return false;
  }
  return true;
}

}  // namespace

// Compares the text that each item's data points to, not the list box's own strings. The start
// item is tried first: with 4 items and start 2 the order is 2, 3, 0, 1. A start of -1 is refused,
// and items without data are skipped.
int FindListString(HWND list, LPCWSTR text, int start, BOOL exact, BOOL caseSensitive) {
  if (!text) return -1;
  const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  if (start < 0 || start >= count) return -1;
  const std::u16string_view wanted(text);
  for (int visited = 0; visited < count; ++visited) {
    const int index = (start + visited) % count;
    const auto* item = reinterpret_cast<LPCWSTR>(
        SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
    if (!item || reinterpret_cast<LRESULT>(item) == LB_ERR) continue;
    std::u16string_view candidate(item);
    if (exact ? candidate.size() != wanted.size() : candidate.size() < wanted.size()) continue;
    if (SameText(candidate.substr(0, wanted.size()), wanted, caseSensitive != FALSE)) {
      return index;
    }
  }
  return -1;
}

SIZE GetWindowTextExtent(const char* text, HWND window) {
  SIZE size{0, 0};
  if (!window) {
    CWinApp* app = AfxGetApp();
    CWnd* main = app ? app->GetMainWnd() : nullptr;
    window = main ? main->GetSafeHwnd() : nullptr;
  }
  if (!window || !text) return size;
  const int length = static_cast<int>(std::char_traits<char>::length(text));
  std::u16string wide(static_cast<size_t>(length), u'\0');
  // Each byte yields at most one unit here, so a buffer of length units is enough. An empty text
  // skips the call, which rejects a length of 0.
  const int units = length ? MultiByteToWideChar(CP_ACP, 0, text, length, wide.data(), length) : 0;
  HDC dc = GetWindowDC(window);
  if (!dc) return size;
  auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0));
  // The font must be in the DC before measuring, and the earlier one goes back before the DC is
  // released.
  HGDIOBJ before = font ? SelectObject(dc, font) : nullptr;
  GetTextExtentPoint32W(dc, wide.c_str(), units, &size);
  if (font) SelectObject(dc, before);
  ReleaseDC(window, dc);
  return size;
}

BOOL TrackEditContextMenu(HWND control, POINT screen, UINT availability) {
  HMENU menu = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kEditContextMenu));
  if (!menu) return FALSE;
  HMENU popup = GetSubMenu(menu, 0);
  if (!popup) {
    DestroyMenu(menu);
    return FALSE;
  }
  // Bit i governs command i: an availability of 5 enables commands 0 and 2 and greys the others.
  for (int i = 0; i < kEditMenuCommands; ++i) {
    EnableMenuItem(popup, kEditMenuFirstCommand + static_cast<UINT>(i),
                   MF_BYCOMMAND | ((availability & (1u << i)) ? MF_ENABLED : MF_GRAYED));
  }
  // Without the foreground, the menu would not close on a click outside it.
  SetForegroundWindow(control);
  TrackPopupMenu(popup, 0, screen.x, screen.y, 0, control, nullptr);
  // Destroys the popup too, as it belongs to the loaded menu.
  DestroyMenu(menu);
  return TRUE;
}

std::u16string BxResourceText(UINT id) {
  CBxWString text;
  if (!text.LoadString(id)) return {};
  return text.str();
}

HRESULT BxAnswerResourceText(UINT id, BSTR* out) {
  *out = nullptr;
  CBxWString text;
  if (!text.LoadString(id)) return S_FALSE;
  return BxAnswerText(text.str(), out);
}

// The role is written only on S_OK, and the caller then owns its string.
HRESULT BxAnswerResourceRole(UINT id, VARIANT* role) {
  BSTR text = nullptr;
  const HRESULT answer = BxAnswerResourceText(id, &text);
  if (answer != S_OK) return answer;
  role->vt = VT_BSTR;
  role->bstrVal = text;
  return S_OK;
}

bool BxWindowHolds(HWND window, LONG x, LONG y) {
  RECT rect{};
  if (!window || !::GetWindowRect(window, &rect)) return false;
  // Right and bottom edges lie outside: in a window from 100 to 200, x = 199 is held and 200 is
  // not.
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

bool BxApplicationIsActive(HWND window) {
  // Knows only the calling thread's active window, so it is null when another thread holds it.
  HWND active = ::GetActiveWindow();
  if (!active || !window) return false;
  DWORD activeProcess = 0;
  DWORD ownProcess = 0;
  ::GetWindowThreadProcessId(active, &activeProcess);
  ::GetWindowThreadProcessId(window, &ownProcess);
  return activeProcess == ownProcess;
}
