// What the file dialog's tests share: a modal run in which the user takes
// steps (each a thread timer on the test clock, so a step waits for the
// time it names and the dialog's own timers fire in between), a real
// temporary folder listed by the catalog stand-in, and readers of the
// window: the toolbar's buttons, item rectangles, the catalog's calls.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../../core/framework/Toolbar.h"
#include "FileBaseDialog.h"
#include "MessageBoxes.h"
#include "MessageDialogs.h"
#include "ProcessStateGuard.h"
#include "bwvda/VdaCatalogScript.h"
#include "win/Input.h"
#include "win/Paths.h"
#include "win/Registry.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "win/Timer.h"
#include "win/Window.h"
#include "zidu/Dialog.h"

namespace filedialogtest {

// A step: the milliseconds it waits after the step before it, and what the
// user does then (with the dialog window, or null once it is gone).
struct Step {
  UINT wait;
  std::function<void(HWND)> act;
};

struct Run {
  std::vector<Step> steps;
  size_t next = 0;
  HWND dialog = nullptr;
  UINT_PTR timer = 0;
};
inline Run& TheRun() {
  static Run run;
  return run;
}

// The next step is set before this one acts, so that a box the step opens
// (a nested modal loop) still gets the steps after it.
inline void TakeStep(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  Run& run = TheRun();
  if (run.next >= run.steps.size()) return;
  const Step step = run.steps[run.next++];
  run.timer = 0;
  if (run.next < run.steps.size()) {
    run.timer = SetTimer(nullptr, 0, run.steps[run.next].wait, &TakeStep);
  }
  step.act(IsWindow(run.dialog) ? run.dialog : nullptr);
}

// Runs body (which runs a modal dialog) while the user takes the steps;
// the dialog's window is the active window at the first step.
inline INT_PTR RunWithSteps(const std::function<INT_PTR()>& body, std::vector<Step> steps) {
  filedialogtest::Run& run = filedialogtest::TheRun();
  run.steps = std::move(steps);
  run.next = 0;
  run.dialog = nullptr;
  run.steps.insert(run.steps.begin(), Step{USER_TIMER_MINIMUM, [](HWND) {
                                             filedialogtest::TheRun().dialog = GetActiveWindow();
                                           }});
  run.timer = SetTimer(nullptr, 0, run.steps[0].wait, &filedialogtest::TakeStep);
  const INT_PTR result = body();
  if (run.timer) KillTimer(nullptr, run.timer);
  run.timer = 0;
  return result;
}

// Runs the dialog modally while the user takes the steps; the dialog's
// window is found as the active window at the first step.
inline INT_PTR RunModal(CBxFileBaseDialog& dialog, std::vector<Step> steps) {
  Run& run = TheRun();
  run.steps = std::move(steps);
  run.next = 0;
  run.dialog = nullptr;
  run.steps.insert(run.steps.begin(),
                   Step{USER_TIMER_MINIMUM, [](HWND) { TheRun().dialog = GetActiveWindow(); }});
  run.timer = SetTimer(nullptr, 0, run.steps[0].wait, &TakeStep);
  EXPECT_NE(run.timer, 0u);
  const INT_PTR result = dialog.DoModal();
  // Steps the run did not take (a dialog that could not be made) go.
  if (run.timer) KillTimer(nullptr, run.timer);
  run.timer = 0;
  return result;
}

// The folder the dialog last asked the catalog engine to go to (a path
// navigation), without a final separator; the stand-in engine lists only
// the folder it was loaded with, so this is where the dialog went.
inline std::u16string LastFolderAskedFor() {
  std::u16string text;
  for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
    if (call.slot == 6 && !call.text.empty()) text = call.text;
  }
  if (!text.empty() && text.back() == u'\\') text.pop_back();
  return text;
}

inline void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

inline void Key(BYTE key) {
  BwFeedKey(key, true);
  BwFeedKey(key, false);
}

// The toolbar's buttons: their commands in order.
inline std::vector<UINT> ToolbarCommands(HWND dialog) {
  std::vector<UINT> commands;
  HWND toolbar = GetDlgItem(dialog, CBxFileBaseDialog::kToolbarId);
  const auto count = static_cast<int>(SendMessageW(toolbar, BFXTB_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    ToolbarButtonInfo info{};
    if (SendMessageW(toolbar, BFXTB_GETBUTTONINFO, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&info))) {
      const uint32_t command = info.item.command;  // the record is packed
      commands.push_back(command);
    }
  }
  return commands;
}

// Clicks the toolbar button that carries the command.
inline void ClickToolbarCommand(HWND dialog, UINT command) {
  HWND toolbar = GetDlgItem(dialog, CBxFileBaseDialog::kToolbarId);
  const std::vector<UINT> commands = ToolbarCommands(dialog);
  const auto at = std::find(commands.begin(), commands.end(), command);
  ASSERT_NE(at, commands.end()) << command;
  RECT r{};
  SendMessageW(toolbar, BFXTB_GETITEMRECT, static_cast<WPARAM>(at - commands.begin()),
               reinterpret_cast<LPARAM>(&r));
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(toolbar, &p);
  BwFeedClick(p.x, p.y);
}

// A control's rectangle in the dialog's client coordinates.
inline RECT ClientRectOf(HWND dialog, UINT id) {
  RECT r{};
  GetWindowRect(GetDlgItem(dialog, static_cast<int>(id)), &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// A dialog item's rectangle in the dialog's client coordinates, windowless
// or not.
inline RECT ItemRectOf(HWND dialog, UINT id) {
  RECT r{};
  CBxDialog* framework = CBxDialog::FromDialogWindow(dialog);
  if (CBxDlgItem* item = framework ? framework->FindItem(id) : nullptr) item->GetItemRect(&r);
  return r;
}

// The engine's view requests (slot 7: reserved, view).
inline std::vector<int64_t> ViewRequests() {
  std::vector<int64_t> views;
  for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
    if (call.slot == 7 && call.args.size() == 2) views.push_back(call.args[1]);
  }
  return views;
}

// The first line of the message box that is the active window; empty when
// none is.
inline std::u16string MessageShown() {
  auto* box = dynamic_cast<core::messages::CMessageDialogBase*>(
      CBxDialog::FromDialogWindow(GetActiveWindow()));
  return box ? box->ControlText(1000) : std::u16string();
}

// A real folder of three documents and a sub-folder, removed at the end.
class TempFolder {
 public:
  // Without a name: a folder of its own under the temporary folder; with
  // one: that folder on drive C:, whose Windows path is the same on every
  // machine (a picture shows it).
  explicit TempFolder(const std::string& name = "") {
    static int serial = 0;
    path_ = name.empty()
                ? std::filesystem::temp_directory_path() /
                      ("file-dialog-" + std::to_string(getpid()) + "-" + std::to_string(++serial))
                : std::filesystem::path(win::DriveCFolder()) / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_ / "資料");
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, int>>{
             {"会議.bdd", 1200}, {"plan.bdd", 340}, {"memo.txt", 56}}) {
      std::ofstream(path_ / name) << std::string(static_cast<size_t>(bytes), 'x');
    }
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // Its Windows path in the system code page.
  std::string Windows() const {
    return win::WideToAnsi(win::WindowsPathFromLinux(path_.string())).value_or("");
  }
  std::u16string Wide() const { return win::WindowsPathFromLinux(path_.string()); }
  std::string Sub() const { return Windows() + "\\" + win::WideToAnsi(u"資料").value_or(""); }

 private:
  std::filesystem::path path_;
};

// The process-wide state a file dialog test touches.
inline void GuardFileDialogState(testsupport::ProcessStateGuard& guard) {
  guard
      .Reset([] {
        BwResetWindows();
        BwResetInput();
      })
      .Reset([] { BwSetDialogResponder({}); })
      .Reset(BwVdaCatalogReset)
      .Reset([] {
        // The product's settings: the saved layouts and the folder lists.
        RegDeleteTreeW(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax");
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
        BwRegistryReset();
      })
      .Reset(core::messages::FreeMessageModules)
      .Reset([] {
        TheRun() = Run{};
        BwResetSystemMetrics();
        BwSetSystemMetric(SM_CXSCREEN, 1024);
        BwSetSystemMetric(SM_CYSCREEN, 768);
      })
      .AtEnd([] { BwUseManualClock(false); });
  BwUseManualClock(true);
}

// Cancels the dialog of the window, as the user's Cancel button would.
inline void Close(HWND window) {
  if (window) PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// The fixture of tests that run file dialogs: the process state a run
// touches is reset around each test.
class FileDialogRunTest : public ::testing::Test {
 protected:
  void SetUp() override { GuardFileDialogState(guard_); }

  testsupport::ProcessStateGuard guard_;
};

}  // namespace filedialogtest
