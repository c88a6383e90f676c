/*
 * Turns the loading events of the dialog's two viewers into progress text, a stop command that is
 * on or off, and one busy bit per viewer. A stop starts a watch timer shared by both viewers,
 * marks the pane as stopping and asks the viewer to stop. The end event then clears the flags,
 * kills the timer, resumes a held file list operation and posts the held command. The pane's state
 * is kept in state_, while the viewer window keeps its own.
 */
#include "FileDialogDownload.h"

#include <string>

#include "../controls/CatalogBrowser.h"
#include "../framework/FileDialogControls.h"
#include "../framework/Toolbar.h"
#include "FileBaseDialog.h"
#include "FileDialogOperations.h"
#include "FileViewerWindow.h"
#include "win/StatusBar.h"
#include "win/Text.h"
#include "win/Timer.h"

namespace core::filedialog {

namespace {

constexpr char16_t kProgressTextStart[] = u"ダウンロード中です(";
// Closes the bracket that the start text opens, so a value of 42 is shown as ダウンロード中です(42%).
constexpr char16_t kProgressTextEnd[] = u"%).";
constexpr LONG kComplete = 100;

}  // namespace

bool PendingCommand::Store(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!free_) return false;
  window_ = window;
  message_ = message;
  wParam_ = wParam;
  lParam_ = lParam;
  free_ = false;
  return true;
}

bool PendingCommand::Take(HWND* window, UINT* message, WPARAM* wParam, LPARAM* lParam) {
  if (free_) return false;
  *window = window_;
  *message = message_;
  *wParam = wParam_;
  *lParam = lParam_;
  free_ = true;
  return true;
}

void PendingCommand::DropFor(HWND window) {
  if (!free_ && window_ == window) free_ = true;
}

DWORD CFileDialogDownload::BusyBit(DownloadViewer viewer) const {
  return viewer == DownloadViewer::kPane ? CBxFileBaseDialog::kBusyPreviewPane
                                         : CBxFileBaseDialog::kBusyPreviewWindow;
}

// The message is sent, not posted, so the text need only live until this returns; OnProgress
// passes a local string.
void CFileDialogDownload::SetStatusText(const char16_t* text) {
  HWND bar = ::GetDlgItem(dialog_.m_hWnd, CBxFileBaseDialog::kStatusBarId);
  if (!bar) return;
  ::SendMessageW(bar, SB_SETTEXTW, kStatusPart, reinterpret_cast<LPARAM>(text));
}

void CFileDialogDownload::EnableStop(bool enable) {
  // The engine's own work keeps the command enabled: its state word (not
  // the selection's command mask) tells whether it has something to stop.
  CCatalogBrowser* engine = dialog_.Browser();
  if (!enable && engine && !(engine->StatusFlags() & EngineStateBits::kStop)) return;
  if (HWND toolbar = ::GetDlgItem(dialog_.m_hWnd, CBxFileBaseDialog::kToolbarId)) {
    ::SendMessageW(toolbar, BFXTB_ENABLECOMMAND, kStopCommand, enable ? 1 : 0);
    return;
  }
  if (HWND button = ::GetDlgItem(dialog_.m_hWnd, kStopButtonId)) ::EnableWindow(button, enable);
}

void CFileDialogDownload::OnProgress(DownloadViewer viewer, LONG code, LONG value) {
  switch (code) {
    case kDownloadStart:
      if (viewer == DownloadViewer::kPane)
        state_.pending = TRUE;
      else if (viewerWindow_)
        viewerWindow_->SetBusy(true);
      EnableStop(true);
      dialog_.SetBusyBits(BusyBit(viewer), 0);
      return;
    case kDownloadStatusReset:
      SetStatusText(u"");
      return;
    case kDownloadEnd:
      Ended(viewer);
      return;
    case kDownloadProgress: {
      // A value of 100 already takes back the stop command and the busy bit. The timer, the
      // waiting operation and the stored command are left to the end event, and the text still
      // shows 100%.
      if (value == kComplete) {
        if (viewer == DownloadViewer::kPane)
          state_.pending = FALSE;
        else if (viewerWindow_)
          viewerWindow_->SetBusy(false);
        EnableStop(false);
        dialog_.SetBusyBits(0, BusyBit(viewer));
      }
      const std::u16string text =
          kProgressTextStart + win::AnsiToWideLenient(std::to_string(value)) + kProgressTextEnd;
      SetStatusText(text.c_str());
      return;
    }
    default:
      return;
  }
}

void CFileDialogDownload::Ended(DownloadViewer viewer) {
  if (viewer == DownloadViewer::kPane) {
    state_.pending = FALSE;
    state_.busy = FALSE;
  } else if (viewerWindow_) {
    viewerWindow_->SetBusy(false);
    viewerWindow_->SetStopping(false);
  }
  ::KillTimer(dialog_.m_hWnd, kWatchTimer);
  // The viewer's flags are cleared before this. The stored command is posted, not sent, so it runs
  // after this handler has returned, and the pane's old flags no longer make DeferCommand hold it
  // again.
  ResumeWaitingOperation();
  PostPending();
  EnableStop(false);
  dialog_.SetBusyBits(0, BusyBit(viewer));
}

void CFileDialogDownload::ResumeWaitingOperation() {
  if (!operationWaiting_) return;
  // Cleared before the call, so an end event arriving during Resume cannot resume the operation a
  // second time.
  operationWaiting_ = false;
  // The file list's operation held back for the download goes on.
  if (CCatalogBrowser* browser = dialog_.Browser()) browser->Resume(0);
}

void CFileDialogDownload::PostPending() {
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  if (pending_.Take(&window, &message, &wParam, &lParam)) {
    ::PostMessageW(window, message, wParam, lParam);
  }
}

void CFileDialogDownload::StopDownload() {
  if (!state_.pending) return;
  ::SetTimer(dialog_.m_hWnd, kWatchTimer, kWatchMilliseconds, nullptr);
  // The timer and flags are set before the viewer is called: if the viewer reports its end from
  // inside that call, Ended clears them, and nothing here sets busy again afterwards.
  state_.pending = FALSE;
  state_.busy = TRUE;
  if (paneViewer_ && paneViewer_->m_hWnd) paneViewer_->Method46();
  EnableStop(false);
  dialog_.SetBusyBits(0, BusyBit(DownloadViewer::kPane));
}

// Uses the same timer id as the pane, so stopping both viewers in turn restarts one 20-second
// wait.
void CFileDialogDownload::StopDownloadViewer() {
  if (!viewerWindow_ || !viewerWindow_->Busy()) return;
  ::SetTimer(dialog_.m_hWnd, kWatchTimer, kWatchMilliseconds, nullptr);
  viewerWindow_->StopLoading();
  EnableStop(false);
  dialog_.SetBusyBits(0, BusyBit(DownloadViewer::kWindow));
}

bool CFileDialogDownload::StopAny() {
  const bool window = viewerWindow_ && viewerWindow_->Busy();
  if (!state_.pending && !window) return false;
  // Both stops are called even when one viewer is idle, as each returns at once if it has nothing
  // to stop.
  StopDownload();
  StopDownloadViewer();
  return true;
}

void CFileDialogDownload::OnWatchTimer() {
  ::KillTimer(dialog_.m_hWnd, kWatchTimer);
  state_.pending = FALSE;
  state_.busy = FALSE;
  // Only the pane's flags are cleared: the viewer window keeps its own, and
  // a command stored for the end stays stored until an end event arrives.
  // With the stop flag cleared, later commands are no longer held back.
}

bool CFileDialogDownload::DeferCommand(UINT command) {
  if (state_.busy) {
    // A stop is already on its way: the command waits for its end.
    pending_.Store(dialog_.m_hWnd, WM_COMMAND, command, 0);
    return true;
  }
  if (!state_.pending && !(viewerWindow_ && viewerWindow_->Busy())) return false;
  // Stored before the stop, so that an end reported while StopAny runs already finds the command
  // to post.
  pending_.Store(dialog_.m_hWnd, WM_COMMAND, command, 0);
  StopAny();
  return true;
}

}  // namespace core::filedialog
