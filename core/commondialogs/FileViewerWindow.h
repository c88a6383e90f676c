// The file viewer window: a modeless, resizable window (template 31025,
// "ﾋﾞｭｰｱ") in which a file dialog previews the chosen file. The outside
// viewer control 2011 draws the file; the window shows the path above it,
// asks for the password of a protected file (Shift+1, the "!" its caption
// names) and, while the control loads a file, lets its owner hold back
// Enter and Escape until the loading has stopped.
//
// The owner opens it with its viewer command, hands it each chosen file
// and keeps its last placement. The object deletes itself after its
// window is destroyed.
#pragma once

#include <string>

#include "../framework/BxDialog.h"
#include "../framework/BxFileInfo.h"
#include "../framework/FileDialogControls.h"
#include "ViewerDocument.h"

class CBxFileBaseDialog;

class CFileViewerWindow : public CBxDialog {
 public:
  static constexpr UINT kTemplate = 31025;
  static constexpr UINT kNameLabelId = 2006;
  static constexpr UINT kPathLabelId = 2127;
  static constexpr UINT kViewerId = 2011;
  static constexpr UINT kHelpId = 9;
  // The size grip in the bottom-right corner.
  static constexpr UINT kSizeGripId = 2903;
  // The window cannot be made smaller.
  static constexpr int kMinimumWidth = 350;
  static constexpr int kMinimumHeight = 300;
  // Makes the window hidden, owned by the owner's window; the saved
  // placement (screen coordinates) is taken when it lies on the screen and
  // is smaller than it. Null placement: the template's. Null when the
  // window cannot be made (the object is gone again then).
  static CFileViewerWindow* Open(const RECT* savedPlacement, CBxFileBaseDialog* owner);

  // Opens the path and shows it (the item is closed again).
  void ShowFile(const char* path);
  // Shows an opened file: a folder, a missing file or a protected one
  // gets a message in the control's caption instead; the file the control
  // already shows is not loaded again.
  void ShowFile(CBxFileInfo* file, int openResult);
  // When busy: no longer busy, stopping, and the control's loading stops.
  void StopLoading();

  // Set by the owner from the control's loading events.
  bool Busy() const { return busy_; }
  void SetBusy(bool busy) { busy_ = busy; }
  bool Stopping() const { return stopping_; }
  void SetStopping(bool stopping) { stopping_ = stopping; }
  bool OperationWaiting() const { return operationWaiting_; }
  void SetOperationWaiting(bool waiting) { operationWaiting_ = waiting; }
  // The protected file waiting for its password; empty when none.
  const std::string& WaitingProtectedPath() const { return document_.WaitingPath(); }

  CxbwViewerCtrl& Viewer() { return viewer_; }

  // Whether the saved placement may be used on a screen of that size: all
  // of it on the screen and smaller than the screen.
  static bool PlacementFitsScreen(const RECT& placement, int screenWidth, int screenHeight);

  // The control's events: a key pressed in it, and its loading state,
  // which goes on to the owner.
  void OnViewerKeyDown(short key, short shift);
  void OnViewerLoading(LONG code, LONG value);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  DECLARE_EVENTSINK_MAP()

 private:
  CFileViewerWindow(const RECT* savedPlacement, CBxFileBaseDialog* owner);
  ~CFileViewerWindow() override;
  void ShowPathLabel();
  // Enter and Escape while the control loads: the command is stored with
  // the owner and the loading stopped; true when so.
  bool HoldWhileLoading(UINT command);
  void OnSizeChanged(int width, int height);

  CBxFileBaseDialog* owner_;
  RECT savedPlacement_{};
  bool hasPlacement_ = false;
  CxbwViewerCtrl viewer_;
  CViewerDocument document_{viewer_};
  SIZE lastSize_{0, 0};
  bool ready_ = false;
  std::string path_;
  bool busy_ = false;
  bool stopping_ = false;
  bool operationWaiting_ = false;
};

namespace core {

// Whether a file dialog's viewer window is open, and closing every one
// (the quit request closes them before it closes the documents).
bool IsViewerWindowOpen();
void CloseViewerWindow();

}  // namespace core
