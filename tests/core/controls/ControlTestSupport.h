// A parent window that records the stock events its built-in controls fire
// into it, and helpers that make and drive control windows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "BuiltInCtrl.h"
#include "ProcessStateGuard.h"
#include "win/Dialog.h"
#include "win/Notify.h"
#include "win/Windows.h"
#include "zidu/Wnd.h"

namespace controltest {

struct SeenEvent {
  UINT controlId;
  DISPID dispid;
  std::vector<LONG> args;             // in the order fired; BOOL arguments as 0 or 1, texts as 0
  std::vector<std::u16string> texts;  // the text arguments, in the order fired
};

class CEventParent : public CWnd {
 public:
  std::vector<SeenEvent> events;
  // Answers a KeyPress: the code to leave in place of the one fired.
  std::function<SHORT(SHORT)> keyPress;
  // Answers a KeyDown or KeyUp: the key code to leave in place.
  std::function<SHORT(SHORT)> keyCode;
  // Runs after each event is recorded (a container acting on it).
  std::function<void(DISPID)> onEvent;

  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override {
    if (code != CN_EVENT) return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
    auto* event = static_cast<AFX_EVENT*>(extra);
    SeenEvent seen{id, event->m_dispid, {}};
    DISPPARAMS* p = event->m_pDispParams;
    for (UINT i = p->cArgs; i-- > 0;) {
      const VARIANT& v = p->rgvarg[i];
      if (v.vt == (VT_I2 | VT_BYREF)) {
        seen.args.push_back(static_cast<USHORT>(*v.piVal));
      } else if (v.vt == VT_I2) {
        seen.args.push_back(v.iVal);
      } else if (v.vt == VT_BOOL) {
        seen.args.push_back(v.boolVal != VARIANT_FALSE ? 1 : 0);
      } else if (v.vt == VT_BSTR) {
        seen.args.push_back(0);
        seen.texts.emplace_back(v.bstrVal ? v.bstrVal : u"");
      } else {
        seen.args.push_back(v.lVal);
      }
    }
    if (event->m_dispid == -603 && keyPress) {
      *p->rgvarg[0].piVal = keyPress(*p->rgvarg[0].piVal);
    }
    // The key code comes first, so it is the last of the reversed list.
    if ((event->m_dispid == -602 || event->m_dispid == -604) && keyCode) {
      *p->rgvarg[p->cArgs - 1].piVal = keyCode(*p->rgvarg[p->cArgs - 1].piVal);
    }
    events.push_back(seen);
    if (onEvent) onEvent(event->m_dispid);
    return TRUE;
  }

  // The wParam of every WM_COMMAND a control sent.
  std::vector<WPARAM> commands;
  // The brush answered to WM_CTLCOLORBTN when set (else the default).
  HBRUSH buttonBrush = nullptr;
  // Runs for each WM_NOTIFY a control sends (answered 0).
  std::function<void(WPARAM, const NMHDR*)> notify;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) commands.push_back(wParam);
    if (message == WM_CTLCOLORBTN && buttonBrush) return reinterpret_cast<LRESULT>(buttonBrush);
    if (message == WM_NOTIFY && notify) {
      notify(wParam, reinterpret_cast<const NMHDR*>(lParam));
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

  std::vector<DISPID> Ids() const {
    std::vector<DISPID> ids;
    for (const SeenEvent& e : events) ids.push_back(e.dispid);
    return ids;
  }
};

inline void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// Resets windows and input around a test.
inline void GuardWindows(testsupport::ProcessStateGuard& guard) {
  guard.Reset([] {
    BwResetWindows();
    BwResetInput();
  });
}

}  // namespace controltest
