/*
 * Runs one tool-tip control for one window and remembers the text last given to it. Create has to
 * succeed before updating, activating or raising has any effect, and Destroy brings the object
 * back to its starting state.
 */
#include "view/PaneToolTip.h"

#include "shell/DravControlApp.h"
#include "bwctrl/CtlToolTip.h"

namespace {

constexpr int kMaxPaneString = 256;

TOOLINFOW ToolOf(HWND window, const std::u16string& text) {
  TOOLINFOW info{};
  info.cbSize = sizeof info;
  // TTF_IDISHWND makes uId a window handle, so adding and updating must pass the same window to
  // address the same tool.
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = window;
  info.uId = reinterpret_cast<UINT_PTR>(window);
  ::GetClientRect(window, &info.rect);
  // Only the pointer is stored, so the caller's string must live until the message using this
  // structure has been sent.
  info.lpszText = const_cast<LPWSTR>(text.c_str());
  return info;
}

}  // namespace

std::u16string LoadPaneString(UINT id) {
  WCHAR buffer[kMaxPaneString]{};
  const int length = LoadStringW(TheDravApp().m_hInstance, id, buffer, kMaxPaneString);
  // A missing id gives length 0 and so an empty string; longer texts are cut to 255 characters.
  return std::u16string(buffer, length > 0 ? length : 0);
}

PaneToolTip::~PaneToolTip() { Destroy(); }

void PaneToolTip::Destroy() {
  if (tip_ && IsWindow(tip_)) DestroyWindow(tip_);
  tip_ = nullptr;
  window_ = nullptr;
  text_.clear();
  raised_ = false;
}

bool PaneToolTip::Create(HWND window, const std::u16string& text) {
  if (tip_) return true;
  if (!window) return false;
  tip_ = CtlCreateToolTip(window);
  if (!tip_) return false;
  TOOLINFOW info = ToolOf(window, text);
  if (!SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info))) {
    DestroyWindow(tip_);
    tip_ = nullptr;
    return false;
  }
  window_ = window;
  text_ = text;
  return true;
}

bool PaneToolTip::CreateFromResource(HWND window, UINT id) {
  return Create(window, LoadPaneString(id));
}

bool PaneToolTip::UpdateText(const std::u16string& text) {
  if (!tip_ || text == text_) return false;
  text_ = text;
  TOOLINFOW info = ToolOf(window_, text_);
  SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
  return true;
}

bool PaneToolTip::UpdateTextFromResource(UINT id) { return UpdateText(LoadPaneString(id)); }

void PaneToolTip::Activate(bool on) {
  if (tip_) SendMessageW(tip_, TTM_ACTIVATE, on ? TRUE : FALSE, 0);
}

void PaneToolTip::RaiseOnce() {
  if (!tip_ || raised_) return;
  raised_ = true;
  SetWindowPos(tip_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
