// What the small dialogs' tests share: typing into the focus with fed
// keys, reading a control's text and the message box that is open, and a
// folder of their own on drive C.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "../../core/framework/AliasWnd.h"
#include "FileAccess.h"
#include "MessageBoxes.h"
#include "MessageDialogs.h"
#include "ModalDialogSteps.h"
#include "ProcessStateGuard.h"
#include "win/Input.h"
#include "win/Paths.h"
#include "win/Timer.h"
#include "win/Window.h"

namespace dialogkeys {

// The process-wide state a small dialog's run touches: the pooled files,
// the message modules, the windows and input, the steps and the clock.
inline void GuardDialogRun(testsupport::ProcessStateGuard& guard) {
  guard.Reset(core::files::ReleaseFileAccess)
      .Reset(core::messages::FreeMessageModules)
      .Reset([] {
        BwResetWindows();
        BwResetInput();
      })
      .Reset(testsupport::ForgetDialogSteps)
      .AtEnd([] { BwUseManualClock(false); });
  BwUseManualClock(true);
}

// Types letters, digits and "." into the focus; capitals with Shift held.
inline void Type(const std::string& keys) {
  for (const char k : keys) {
    const bool capital = k >= 'A' && k <= 'Z';
    const BYTE key = k == '.'                ? VK_OEM_PERIOD
                     : k >= 'a' && k <= 'z' ? static_cast<BYTE>(k - 'a' + 'A')
                                            : static_cast<BYTE>(k);
    if (capital) BwFeedKey(VK_SHIFT, true);
    BwFeedKey(key, true);
    BwFeedKey(key, false);
    if (capital) BwFeedKey(VK_SHIFT, false);
  }
}

inline void Key(BYTE key) {
  BwFeedKey(key, true);
  BwFeedKey(key, false);
}

// The text of a text edit of the built-in kind.
inline std::u16string EditText(HWND dialog, int id) {
  CBxAliasWnd edit;
  edit.BindControlWindow(GetDlgItem(dialog, id));
  return std::u16string(static_cast<LPCWSTR>(edit.GetEditTextDirect()));
}

// The text of a plain window (an edit, a label with a window).
inline std::u16string WindowText(HWND dialog, int id) {
  WCHAR text[2048] = {};
  const int length = GetWindowTextW(GetDlgItem(dialog, id), text, 2048);
  return std::u16string(text, static_cast<size_t>(length > 0 ? length : 0));
}

// The first line of the message box that is the active window; empty when
// none is.
inline std::u16string MessageShown() {
  auto* box = dynamic_cast<core::messages::CMessageDialogBase*>(
      CBxDialog::FromDialogWindow(GetActiveWindow()));
  return box ? box->ControlText(1000) : std::u16string();
}

// A folder of the test's own on drive C, removed with the object; its
// Windows path is "C:\" and its name.
class DriveCTestFolder {
 public:
  explicit DriveCTestFolder(const std::string& prefix) {
    static int serial = 0;
    name_ = prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    path_ = std::filesystem::path(win::DriveCFolder()) / name_;
    std::filesystem::create_directories(path_);
  }
  ~DriveCTestFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  DriveCTestFolder(const DriveCTestFolder&) = delete;
  DriveCTestFolder& operator=(const DriveCTestFolder&) = delete;

  const std::filesystem::path& Linux() const { return path_; }
  // The folder's Windows path, or that of a name in it.
  std::string Windows(const std::string& name = "") const {
    return name.empty() ? "C:\\" + name_ : "C:\\" + name_ + "\\" + name;
  }

 private:
  std::string name_;
  std::filesystem::path path_;
};

}  // namespace dialogkeys
