// CBxFileOpenDialog: the open dialog. Least form: its class bits, default
// panes and caption. Not built yet: the file kinds of kindSpec, the password
// inquiry and the result wait for the open dialog.
#pragma once

#include "FileCommonDialog.h"

class CBxFileOpenDialog : public CBxFileCommonDialog {
 public:
  // FindToolCommand, MyhomeChange, FolderHistory and SearchEnabled.
  static constexpr uint32_t kClassFlags = 0x30004200;

  explicit CBxFileOpenDialog(CWnd* parent = nullptr) : CBxFileCommonDialog(parent) { Init(); }
  CBxFileOpenDialog(UINT templateId, CWnd* parent) : CBxFileCommonDialog(templateId, parent) {
    Init();
  }

 protected:
  // "開く", "URLから開く".
  int DefaultCaptionStringId() const override {
    return (flags & FileDialogFlags::UrlMode) ? 65368 : 65364;
  }

 private:
  void Init() {
    flags |= kClassFlags;
    defaultPanes |= 0x5;
  }
};
