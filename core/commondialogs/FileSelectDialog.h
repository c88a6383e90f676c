// CBxFileSelectDialog: picks a file or a folder (or an internet address of
// either) for a field of another dialog. It is the open dialog without the
// document extras (no find-utility command, no Myhome change, no folder
// history, no menu bar, a status bar), named after what it selects
// ("ﾌｧｲﾙ選択", "ﾌｫﾙﾀﾞ選択" and their URL forms).
//
// The caller sets the option block (kind 1 an existing file, 2 or 3 a new
// file, 11 a folder; filters, default extensions, folders, caption, record
// path, flags), the toolbar mask and help ids, runs DoModal and reads
// GetSelection, the open dialog's choice record. OK runs the open
// dialog's OK after its own steps (the folder for an empty name, a new
// file's default extension), so the typed name is checked, collected and
// finished as the open dialog does it. A name typed for a new file gets the
// first default extension unless it has one of them already (compared
// without regard to case).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "FileOpenDialog.h"

class CBxFileSelectDialog : public CBxFileOpenDialog {
 public:
  // FindToolCommand, MyhomeChange and FolderHistory.
  static constexpr uint32_t kClearedFlags = 0x30004000;
  // Push buttons of a caller's template: with the plain layout all but the
  // new-folder button (kind 1) or the search button; else the classic set.
  static constexpr uint32_t kPlainFileButtons = 0x43EF0000;
  static constexpr uint32_t kPlainOtherButtons = 0x43DF0000;
  static constexpr uint32_t kClassicButtons = 0x9B;

  explicit CBxFileSelectDialog(CWnd* parent = nullptr) : CBxFileOpenDialog(parent) { Init(); }
  CBxFileSelectDialog(UINT templateId, CWnd* parent) : CBxFileOpenDialog(templateId, parent) {
    Init();
  }

  // After an accepted OK the open dialog's choice record (kind 1: the
  // chosen paths, the first at index 0); null before.
  const FileOpenResult* GetSelection() const { return accepted_ ? GetOpenResult() : nullptr; }

  INT_PTR DoModal() override;

  // Context help ids {control id (0 or 0xFFFFFFFF: the dialog), help id},
  // kept as the base's SetHelpIds keeps them: applied at start over those
  // of the built-in template.
  using CBxFileOpenDialog::SetHelpIds;
  void SetHelpIds(const std::vector<std::pair<UINT, DWORD>>& helpIds);

  // Completes a typed name for a new file in folder (kinds 2 and 3): a
  // name that is empty, a pattern, path-like by its last character, or an
  // existing folder stays; so does one whose extension is one of the
  // default extensions; any other gets "." and the first default
  // extension. True when the name changed.
  bool CompleteNewFileName(std::string* name, const std::string& folder) const;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void SetTemplateHelpIds() override;
  void ArrangeControls() override;
  // The selection dialog opens over the dialog that asked for it, often on
  // a caller's larger template: a window taller or wider than the screen
  // is scaled down, keeping its proportions, until it fits, so that its
  // buttons can be reached.
  void ScaleInitialSize() override;
  // "ﾌｧｲﾙ選択", "URLﾌｧｲﾙ選択"; for folders "ﾌｫﾙﾀﾞ選択", "URLﾌｫﾙﾀﾞ選択".
  int DefaultCaptionStringId() const override {
    const bool url = (flags & FileDialogFlags::UrlMode) != 0;
    if (kind == 11) return url ? 65366 : 65360;
    return url ? 65367 : 65363;
  }

 private:
  void Init() {
    flags &= ~kClearedFlags;
    // A chosen file is opened for reading and writing: mode 1 - openFiles.
    openFiles = 0;
    defaultPanes = (defaultPanes | 0x4) & ~0x1u;
  }
  // Refuses names no file system takes (a message, the name field
  // selected); true when the name may be tried.
  bool CheckName(const std::string& name);

  bool accepted_ = false;
};
