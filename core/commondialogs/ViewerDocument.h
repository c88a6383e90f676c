// What a viewer control shows for an item chosen in a file dialog: the
// file itself, or a text in the control's caption in its place (a folder,
// a missing file, a document protected by a password), and the password
// such a document waits for. The viewer window and the viewer pane of the
// file dialog's fourth view style both show their items through it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "../framework/BxFileInfo.h"
#include "../framework/FileDialogControls.h"

class CWnd;

class CViewerDocument {
 public:
  // The key that asks for the password: Shift with the 1 key (the "!" the
  // caption names).
  static constexpr short kPasswordKey = 49;
  static constexpr short kPasswordShift = 1;
  // Open results told apart.
  static constexpr int kOpenedFolder = -2;
  static constexpr int kMissingFile = -101;

  // Asks the password of a protected file: the accepted password, or
  // nothing when the user cancelled.
  using PasswordInquiry = std::function<std::optional<std::string>(const std::string& path)>;
  // Replaces the password inquiry (tests, and the dialogs that bring their
  // own); an empty one restores the default, the document password dialog
  // over the file.
  static void SetPasswordInquiry(PasswordInquiry inquiry);

  explicit CViewerDocument(CxbwViewerCtrl& viewer) : viewer_(viewer) {}

  // The control's four display switches on, as the viewers use it.
  void TurnOnDisplay();
  // Shows path, opened on file with openResult (OpenFileItem's answer): a
  // folder, a missing file and a protected document get their text in the
  // caption, any other opened file goes to the control.
  void Show(CBxFileInfo* file, int openResult, const std::string& path);
  // A text stands in the caption for the item last shown.
  bool ShowsCaption() const { return captionShown_; }
  // A key pressed in the control: Shift+1 while a protected document waits
  // asks its password (parent: the window the dialog belongs to); the
  // accepted password opens the document in the control. True when the
  // password was asked.
  bool OnKeyDown(short key, short shift, CWnd* parent);
  // The protected document waiting for its password; empty when none.
  const std::string& WaitingPath() const { return waitingPath_; }
  // The key and shift state of the control's key-down event (short* key
  // code, short shift state, last first); false when they are missing.
  static bool KeyDownArguments(const DISPPARAMS* params, short* key, short* shift);

 private:
  void ShowCaption(const char16_t* text);

  CxbwViewerCtrl& viewer_;
  std::string waitingPath_;
  bool captionShown_ = false;
};
