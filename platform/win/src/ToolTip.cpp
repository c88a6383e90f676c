// The tool-tip window (see win/ToolTip.h).
#include "win/ToolTip.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "win/Modules.h"
#include "win/Resources.h"
#include "win/Text.h"

namespace {

// All bits set rather than 0, since 0 is an id a tool may well have.
constexpr UINT_PTR kNoTool = static_cast<UINT_PTR>(-1);

// Window and id together identify a tool. With TTF_IDISHWND in flags, the id is itself the handle
// of the window the tool covers, and rect is not used for hit testing.
struct Tool {
  HWND window;
  UINT_PTR id;
  UINT flags;
  RECT rect;
  // The text the control keeps; asked for when shown when `callback`.
  bool callback = true;
  std::u16string text;
};

// One per tool-tip window, allocated at WM_NCCREATE and deleted at WM_NCDESTROY. The window's
// extra bytes hold the pointer.
struct ToolTip {
  bool active = true;
  int maxWidth = -1;
  std::vector<Tool> tools;
  // The id of the tool last passed to Show, kept even when its text was empty and the window
  // stayed hidden. This stops Relay from asking the owner for text again on each move within that
  // tool.
  UINT_PTR shown = kNoTool;
};

ToolTip* StateOf(HWND hwnd) { return reinterpret_cast<ToolTip*>(GetWindowLongPtrW(hwnd, 0)); }

std::vector<Tool>::iterator FindTool(ToolTip& s, const TOOLINFOA& info) {
  return std::find_if(s.tools.begin(), s.tools.end(), [&](const Tool& tool) {
    return tool.window == info.hwnd && tool.id == info.uId;
  });
}

void Hide(HWND hwnd, ToolTip& s) {
  s.shown = kNoTool;
  ShowWindow(hwnd, SW_HIDE);
}

// The tool under the client point of window, or null.
const Tool* ToolAt(const ToolTip& s, HWND window, POINT point) {
  // Tools are tried in the order they were added, so the earlier one wins where two overlap.
  // PtInRect leaves out the right and bottom edges.
  for (const Tool& tool : s.tools) {
    RECT rect = tool.rect;
    if (tool.flags & TTF_IDISHWND) {
      // The tool is the child window itself.
      if (reinterpret_cast<HWND>(tool.id) != window) continue;
      GetClientRect(window, &rect);
    } else if (tool.window != window) {
      continue;
    }
    if (PtInRect(&rect, point)) return &tool;
  }
  return nullptr;
}

// Text comes either from the tool itself or, for a callback tool, from its owner through a
// WM_NOTIFY sent synchronously. In both cases empty text hides the window, and other text shows it
// topmost without moving, sizing or activating it.
void Show(HWND hwnd, ToolTip& s, const Tool& tool) {
  if (!tool.callback) {
    SetWindowTextW(hwnd, reinterpret_cast<LPCWSTR>(tool.text.c_str()));
    s.shown = tool.id;
    if (tool.text.empty()) {
      ShowWindow(hwnd, SW_HIDE);
    } else {
      SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    return;
  }
  NMTTDISPINFOA info{};
  info.hdr.hwndFrom = hwnd;
  info.hdr.idFrom = tool.id;
  info.hdr.code = static_cast<UINT>(TTN_NEEDTEXTA);
  info.uFlags = tool.flags & TTF_IDISHWND;
  // Points at the structure's own buffer, so the owner can either fill szText or aim lpszText at a
  // string of its own.
  info.lpszText = info.szText;
  SendMessageW(tool.window, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&info));
  std::string text;
  if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKA && !IS_INTRESOURCE(info.lpszText)) {
    // szText holds 80 characters and may be filled without a terminator, so its length is bounded.
    // A string of the owner's must be terminated.
    text = info.lpszText == info.szText ? std::string(info.szText, strnlen(info.szText, 80))
                                        : std::string(info.lpszText);
  }
  // The conversion is strict: text that does not convert becomes empty, and the tip is hidden.
  std::u16string wide = win::AnsiToWide(text).value_or(u"");
  SetWindowTextW(hwnd, reinterpret_cast<LPCWSTR>(wide.c_str()));
  s.shown = tool.id;
  if (wide.empty()) {
    ShowWindow(hwnd, SW_HIDE);
  } else {
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
}

// Mouse moves choose the tool to show, and button messages hide the tip. The range test works
// because the left, right and middle button messages are numbered consecutively.
void Relay(HWND hwnd, ToolTip& s, const MSG& msg) {
  if (msg.message != WM_MOUSEMOVE) {
    if (msg.message >= WM_LBUTTONDOWN && msg.message <= WM_MBUTTONDBLCLK) Hide(hwnd, s);
    return;
  }
  // The casts to short keep the sign, as coordinates can be negative while the mouse is captured:
  // 0xFFFF must read as -1, not 65535.
  POINT point{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
  const Tool* tool = s.active ? ToolAt(s, msg.hwnd, point) : nullptr;
  if (!tool) {
    if (s.shown != kNoTool) Hide(hwnd, s);
  } else if (tool->id != s.shown) {
    Show(hwnd, s, *tool);
  }
}

LRESULT ToolTipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(new ToolTip));
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  ToolTip* s = StateOf(hwnd);
  // Messages can arrive before WM_NCCREATE or after the state is gone, and these get default
  // handling.
  if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
  // Meaningful only for the messages that carry a tool description; the others must not read
  // through it. The wide and narrow structures differ only in the character type of lpszText, so
  // the other fields can be read through either.
  const auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
  switch (message) {
    case WM_NCDESTROY:
      // The pointer is cleared before the delete, so a later message finds null rather than freed
      // memory.
      SetWindowLongPtrW(hwnd, 0, 0);
      delete s;
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case TTM_ADDTOOLA:
    case TTM_ADDTOOLW: {
      // Refuses a tool without a window and a second one with the same window and id, which keeps
      // FindTool's answer unique.
      if (!info || !info->hwnd || FindTool(*s, *info) != s->tools.end()) return FALSE;
      Tool tool{info->hwnd, info->uId, info->uFlags, info->rect};
      const bool callback = info->lpszText == LPSTR_TEXTCALLBACKA;
      if (!callback && info->lpszText && !IS_INTRESOURCE(info->lpszText)) {
        tool.callback = false;
        if (message == TTM_ADDTOOLW) {
          tool.text = reinterpret_cast<const TOOLINFOW*>(lParam)->lpszText;
        } else {
          tool.text = win::AnsiToWide(info->lpszText).value_or(u"");
        }
      } else if (!callback) {
        tool.callback = false;  // no text: the tool shows no tip
      }
      s->tools.push_back(std::move(tool));
      return TRUE;
    }
    case TTM_GETTOOLINFOW: {
      if (!info) return FALSE;
      auto found = FindTool(*s, *info);
      if (found == s->tools.end()) return FALSE;
      auto* out = reinterpret_cast<TOOLINFOW*>(lParam);
      out->uFlags = found->flags;
      out->rect = found->rect;
      if (out->lpszText && !IS_INTRESOURCE(out->lpszText) &&
          out->lpszText != reinterpret_cast<LPWSTR>(LPSTR_TEXTCALLBACKA) && !found->callback) {
        // At most 79 units and a terminator are written, so the caller's buffer needs room for 80.
        // A text of 100 units is cut to its first 79. For a callback tool the buffer is left
        // untouched.
        const size_t n = std::min<size_t>(found->text.size(), 79);
        std::copy_n(found->text.begin(), n, out->lpszText);
        out->lpszText[n] = u'\0';
      }
      return TRUE;
    }
    case TTM_SETMAXTIPWIDTH: {
      const int old = s->maxWidth;
      s->maxWidth = static_cast<int>(lParam);
      return old;
    }
    case TTM_WINDOWFROMPOINT:
      return lParam ? reinterpret_cast<LRESULT>(
                          WindowFromPoint(*reinterpret_cast<const POINT*>(lParam)))
                    : 0;
    case TTM_DELTOOLW:
    case TTM_DELTOOLA:
      if (info) {
        auto found = FindTool(*s, *info);
        if (found != s->tools.end()) {
          // The ids are compared before the erase, which invalidates found.
          if (found->id == s->shown) Hide(hwnd, *s);
          s->tools.erase(found);
        }
      }
      return 0;
    case TTM_NEWTOOLRECTW:
    case TTM_NEWTOOLRECTA:
      if (info) {
        auto found = FindTool(*s, *info);
        if (found != s->tools.end()) found->rect = info->rect;
      }
      return 0;
    case TTM_ACTIVATE:
      s->active = wParam != 0;
      // Activating again shows nothing by itself; the tip returns with the next relayed mouse move
      // over a tool.
      if (!s->active) Hide(hwnd, *s);
      return 0;
    case TTM_RELAYEVENT:
      if (lParam) Relay(hwnd, *s, *reinterpret_cast<const MSG*>(lParam));
      return 0;
    case TTM_POP:
      Hide(hwnd, *s);
      return 0;
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(s->tools.size());
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

void RegisterStatusBarClass();

void InitCommonControls() {
  RegisterStatusBarClass();
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  // Makes repeated calls harmless: once the class exists there is nothing left to register.
  if (GetClassInfoExW(nullptr, reinterpret_cast<LPCWSTR>(TOOLTIPS_CLASS), &existing)) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
  wc.lpfnWndProc = ToolTipProc;
  // Room for the one pointer that StateOf reads at offset 0.
  wc.cbWndExtra = sizeof(void*);
  wc.hInstance = BwModuleFromAddress(reinterpret_cast<const void*>(&InitCommonControls));
  wc.lpszClassName = reinterpret_cast<LPCWSTR>(TOOLTIPS_CLASS);
  RegisterClassExW(&wc);
}

UINT_PTR BwToolTipShownTool(HWND toolTip) {
  // IsWindow comes first so that a destroyed handle yields kNoTool. A live handle must belong to a
  // tool-tip window, because its extra bytes are read as a ToolTip pointer.
  ToolTip* s = IsWindow(toolTip) ? StateOf(toolTip) : nullptr;
  return s ? s->shown : kNoTool;
}
