// CBxFileDialog: the save dialog. Least form: its class bits, the kind it
// forces, its default panes and caption. Not built yet: document styles,
// the heading field and the result operations wait for the save dialog.
#pragma once

#include "FileCommonDialog.h"

class CBxFileDialog : public CBxFileCommonDialog {
 public:
  // MyhomeChange and FolderHistory.
  static constexpr uint32_t kClassFlags = 0x20004000;

  explicit CBxFileDialog(CWnd* parent = nullptr) : CBxFileCommonDialog(parent) {
    flags |= kClassFlags;
    defaultPanes |= 0x5;
  }

 protected:
  // A save dialog saves, whatever the caller left in kind.
  void BeforeDoModal() override { kind = 2; }
  // "名前を付けて保存", "URLへ保存".
  int DefaultCaptionStringId() const override {
    return (flags & FileDialogFlags::UrlMode) ? 65369 : 65365;
  }
};
