// The downloads of a file dialog's viewers: the viewer pane (control 2011
// of view style 4) and the viewer window each download an internet
// document and report it by their event 79 (code, an ignored value, a
// value). While a download runs the dialog shows its progress in part 2 of
// the status bar 2091, enables its stop command 60198 and sets a busy bit;
// OK and Cancel pressed meanwhile are stored and carried out once the
// download has ended.
#pragma once

#include <cstdint>

#include "win/Window.h"

class CBxFileBaseDialog;
class CxbwViewerCtrl;
class CFileViewerWindow;

// The one record of the preview and download under way, which the file
// list and the catalog browser read through the dialog (PreviewState): a
// pane download that runs is "pending" until it ends or is stopped; a
// stopped one is "busy" until its end is reported or the 20-second watch
// timer 2009 runs out.
struct CBxFilePreviewState {
  // 1 while the file list's 500 ms preview timer runs, 0 otherwise.
  int listTimerMark = 0;
  // A preview was ended and the dialog waits (at most 20 s) for it to stop.
  BOOL busy = FALSE;
  // A preview runs and has not been ended yet.
  BOOL pending = FALSE;
  // The user asked for a preview of the focused item.
  BOOL wanted = FALSE;
  // The preview pane.
  struct Pane {
    BOOL showing = FALSE;
    BOOL locked = FALSE;
    BOOL refreshWanted = FALSE;
    HWND window = nullptr;  // the pane's window, when it has one
  } pane;
};

namespace core::filedialog {

// The one command slot of a dialog: a command that waits for a download to
// end. The first command stored wins until it is taken.
class PendingCommand {
 public:
  // False, and nothing stored, while the slot holds a command.
  bool Store(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // False when the slot is free; else the command is copied out and the
  // slot freed.
  bool Take(HWND* window, UINT* message, WPARAM* wParam, LPARAM* lParam);
  bool IsFree() const { return free_; }
  // Frees the slot when it holds a command for the window (which goes).
  void DropFor(HWND window);

 private:
  HWND window_ = nullptr;
  UINT message_ = 0;
  WPARAM wParam_ = 0;
  LPARAM lParam_ = 0;
  bool free_ = true;
};

// Codes of the viewers' loading event (CxbwViewerCtrl::kLoadingEvent).
enum DownloadEventCode : LONG {
  kDownloadStart = 1,
  kDownloadStatusReset = 2,
  kDownloadEnd = 3,
  kDownloadProgress = 4,
};

// Which viewer an event or a stop concerns.
enum class DownloadViewer { kPane, kWindow };

class CFileDialogDownload {
 public:
  // The viewer pane's control.
  static constexpr UINT kPaneViewerId = 2011;
  static constexpr UINT kStopCommand = 60198;
  // The stop button of a template without toolbar.
  static constexpr UINT kStopButtonId = 2060;
  // Runs from a stop until the viewer reports its end; when it fires the
  // pane's download counts as ended whatever the viewer said.
  static constexpr UINT_PTR kWatchTimer = 2009;
  static constexpr UINT kWatchMilliseconds = 20000;
  static constexpr int kStatusPart = 2;

  explicit CFileDialogDownload(CBxFileBaseDialog& dialog) : dialog_(dialog) {}

  // The viewer pane's control (null: none).
  void SetPaneViewer(CxbwViewerCtrl* viewer) { paneViewer_ = viewer; }
  // The viewer window while it exists (null when it goes).
  void SetViewerWindow(CFileViewerWindow* window) { viewerWindow_ = window; }
  CFileViewerWindow* ViewerWindow() const { return viewerWindow_; }

  // Event 79 of a viewer; unknown codes change nothing.
  void OnProgress(DownloadViewer viewer, LONG code, LONG value);
  // Stops the pane's download (only while it runs).
  void StopDownload();
  // Stops the viewer window's loading (only while it is busy).
  void StopDownloadViewer();
  // Command 60198: true when a download ran and was stopped; false leaves
  // the stop to the engine.
  bool StopAny();
  // The watch timer fired.
  void OnWatchTimer();

  // OK (IDOK) or Cancel (IDCANCEL) of the dialog: while a download of
  // either viewer runs the command is stored and the downloads stopped,
  // and true tells the caller to do nothing more (so also while the pane's
  // stop waits for its end); false when no download runs.
  bool DeferCommand(UINT command);

  bool Downloading() const { return state_.pending != FALSE; }
  bool Stopping() const { return state_.busy != FALSE; }
  CBxFilePreviewState& State() { return state_; }
  const CBxFilePreviewState& State() const { return state_; }
  // Set by the file list when it stopped a download before an operation on
  // an item; at the download's end (or when the watch timer gives up on
  // it) the file list is asked to resume the operation, once.
  void SetOperationWaiting(bool waiting) { operationWaiting_ = waiting; }
  PendingCommand& Pending() { return pending_; }

 private:
  void SetStatusText(const char16_t* text);
  // Enables the stop command, or disables it only when the engine has
  // nothing of its own to stop.
  void EnableStop(bool enable);
  void Ended(DownloadViewer viewer);
  // Sends the OK or Cancel held while a stop was on its way.
  void PostPending();
  // The file list's operation that waited for the download goes on.
  void ResumeWaitingOperation();
  DWORD BusyBit(DownloadViewer viewer) const;

  CBxFileBaseDialog& dialog_;
  CxbwViewerCtrl* paneViewer_ = nullptr;
  CFileViewerWindow* viewerWindow_ = nullptr;
  PendingCommand pending_;
  // The pane's download runs (pending) or was stopped (busy).
  CBxFilePreviewState state_;
  bool operationWaiting_ = false;
};

}  // namespace core::filedialog
