// The tool-tip control (see bwctrl/CtlToolTip.h).
#include "bwctrl/CtlToolTip.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "win/Resources.h"
#include "win/Text.h"

namespace {

// The longest string resource a tool text is read from.
constexpr int kMaxResourceText = 1024;

// The window and id together name a tool; AddTool refuses a second one with the same pair.
struct Tool {
  HWND window;
  UINT_PTR id;
  std::u16string text;
};

// Owned by the control's window through GWLP_USERDATA and deleted at WM_NCDESTROY.
struct ToolTipControl {
  bool active = true;
  std::vector<Tool> tools;
};

ToolTipControl* ToolTipStateOf(HWND hwnd) {
  WCHAR name[32]{};
  if (!IsWindow(hwnd) || GetClassNameW(hwnd, name, 32) == 0 ||
      std::u16string_view(name) != CTL_TOOLTIPS_CLASS) {
    return nullptr;
  }
  return reinterpret_cast<ToolTipControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

std::u16string TextOf(const TOOLINFOW& info) {
  if (!info.lpszText) return {};
  // The pointer may carry a string id instead of an address, so this must be tested before any
  // character is read.
  if (IS_INTRESOURCE(info.lpszText)) {
    WCHAR buffer[kMaxResourceText]{};
    const auto id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(info.lpszText));
    const int length = LoadStringW(info.hinst, id, buffer, kMaxResourceText);
    return std::u16string(buffer, std::max(length, 0));
  }
  return std::u16string(info.lpszText, win::WideLength(info.lpszText));
}

// The pointer leads into the vector and holds only until tools are added or removed.
Tool* FindTool(ToolTipControl& s, const TOOLINFOW& info) {
  auto found = std::find_if(s.tools.begin(), s.tools.end(), [&](const Tool& tool) {
    return tool.window == info.hwnd && tool.id == info.uId;
  });
  return found == s.tools.end() ? nullptr : &*found;
}

LRESULT AddTool(ToolTipControl& s, const TOOLINFOW* info) {
  if (!info || !info->hwnd || FindTool(s, *info)) return FALSE;
  // The text is resolved now, including a string resource, so neither the record nor its module is
  // needed later.
  s.tools.push_back(Tool{info->hwnd, info->uId, TextOf(*info)});
  return TRUE;
}

LRESULT GetText(ToolTipControl& s, WPARAM size, const TOOLINFOW* info) {
  // A size of 0 has no room for the terminator, and size - 1 below would wrap.
  if (!info || !info->lpszText || size == 0) return 0;
  const Tool* tool = FindTool(s, *info);
  const std::u16string text = tool ? tool->text : std::u16string();
  // The size includes the terminator: for "Saving" and size 5, "Savi" and a NUL are written and 4
  // is returned. An unknown tool gives an empty text.
  const size_t count = std::min<size_t>(text.size(), size - 1);
  std::copy_n(text.begin(), count, info->lpszText);
  info->lpszText[count] = 0;
  return static_cast<LRESULT>(count);
}

LRESULT ToolTipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* s = reinterpret_cast<ToolTipControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Only a pointer for the messages that carry a record; the others must not read through it.
  const auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    // The null state left behind sends any later message to DefWindowProcW.
    delete s;
  } else if (s) {
    switch (message) {
      case TTM_ADDTOOLW:
        return AddTool(*s, info);
      case TTM_DELTOOLW:
        if (info) {
          std::erase_if(s->tools,
                        [&](const Tool& t) { return t.window == info->hwnd && t.id == info->uId; });
        }
        return 0;
      case TTM_UPDATETIPTEXTW:
        // The new text is resolved as in AddTool; an unknown tool changes nothing.
        if (Tool* tool = info ? FindTool(*s, *info) : nullptr) tool->text = TextOf(*info);
        return 0;
      case TTM_GETTEXTW:
        return GetText(*s, wParam, info);
      case TTM_ACTIVATE:
        s->active = wParam != 0;
        return 0;
      case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(s->tools.size());
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void RegisterToolTipClass() {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // The class is registered once, by the first control, and later ones find it here.
  if (GetClassInfoExW(nullptr, CTL_TOOLTIPS_CLASS, &existing)) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ToolTipProc;
  wc.lpszClassName = CTL_TOOLTIPS_CLASS;
  RegisterClassExW(&wc);
}

}  // namespace

HWND CtlCreateToolTip(HWND owner) {
  RegisterToolTipClass();
  // Without WS_VISIBLE the pop-up stays hidden, and as an owned window it is destroyed with its
  // owner, which also frees the state.
  HWND hwnd = CreateWindowExW(0, CTL_TOOLTIPS_CLASS, u"", WS_POPUP, 0, 0, 0, 0, owner, nullptr,
                              nullptr, nullptr);
  if (!hwnd) return nullptr;
  // Attached after creation, so messages sent while the window is being made find no state and get
  // the default handling.
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new ToolTipControl));
  return hwnd;
}

BOOL CtlIsToolTipActive(HWND control) {
  const ToolTipControl* s = ToolTipStateOf(control);
  // A window of another class counts as not active.
  return s && s->active;
}
