// CBxFileBaseDialog: the base of the file dialogs that embed the catalog
// browser (core/controls/CatalogBrowser.h). This is its least form: the
// preview state that the browser's file list drives, the two operations
// that end a pending preview, and the file view control's two events.
//
// Preview state: the file list marks its 500 ms preview timer here (list
// timer mark 1 while it runs); a preview in progress is "pending" until it
// is ended, then "busy" until the 20-second guard timer 2009 runs out; the
// preview pane has its own showing, locked and refresh-wanted flags.
//
// Not built yet: the dialog family's templates, layout, menus and the
// panes themselves wait for the file dialog family ("File dialog
// family…"), which completes UpdateFromFileView, RefreshInfoPane and
// ShowContextMenu below.
#pragma once

#include "../framework/BxDialog.h"

class CCatalogBrowser;

// What the file list and the dialog know of the preview under way.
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

class CBxFileBaseDialog : public CBxDialog {
  DECLARE_DYNAMIC(CBxFileBaseDialog)

 public:
  // The file view control (the catalog browser's file list).
  static constexpr UINT kFileViewId = 2001;
  // Its events the dialog handles.
  static constexpr DISPID kFileViewUpdateEvent = 1;
  static constexpr DISPID kFileViewContextMenuEvent = 7;
  // The guard timer of an ended preview, one-shot.
  static constexpr UINT_PTR kPreviewGuardTimer = 2009;
  static constexpr UINT kPreviewGuardMilliseconds = 20000;
  // Busy bits of the dialog: a preview of the pane, of the preview window.
  static constexpr DWORD kBusyPreviewPane = 0x2;
  static constexpr DWORD kBusyPreviewWindow = 0x4;

  explicit CBxFileBaseDialog(UINT templateId = 0, CWnd* parent = nullptr);
  ~CBxFileBaseDialog() override;

  // The catalog browser of the dialog (borrowed; null: none).
  void SetBrowser(CCatalogBrowser* browser) { browser_ = browser; }
  CCatalogBrowser* Browser() const { return browser_; }

  CBxFilePreviewState& PreviewState() { return preview_; }
  const CBxFilePreviewState& PreviewState() const { return preview_; }
  DWORD BusyBits() const { return busyBits_; }
  void SetBusyBits(DWORD set, DWORD clear) { busyBits_ = (busyBits_ | set) & ~clear; }

  // Only while a preview is pending: starts the guard timer, turns the
  // pending preview into a busy one, sends the default command when the
  // browser's command state has bit 0, and clears the pane's busy bit.
  void EndPendingPreview();
  // Only while the preview pane is showing: starts the guard timer,
  // refreshes the pane, sends the default command as EndPendingPreview
  // does, and clears the preview window's busy bit.
  void RefreshPreviewPane();

  // Brings the dialog's dependent items up to date with the file view's
  // current item. Least form: does nothing; the file dialog family
  // (issue "File dialog family…") completes it.
  virtual void UpdateFromFileView();
  // Rebuilds the information pane for the selected item. Least form: does
  // nothing; the file dialog family completes it.
  virtual void RefreshInfoPane(int x, int y);
  // Opens the file dialog's context menu at x, y. Least form: does
  // nothing; the file dialog family completes it.
  virtual void ShowContextMenu(int x, int y);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The file view's events: 1 (no arguments) and 7 (x, y).
  void OnFileViewUpdate();
  void OnFileViewContextMenu(LONG x, LONG y);
  DECLARE_EVENTSINK_MAP()

 private:
  // The command-state step both operations end with.
  void SendDefaultCommandIfAllowed();

  CCatalogBrowser* browser_ = nullptr;
  CBxFilePreviewState preview_;
  DWORD busyBits_ = 0;
};
