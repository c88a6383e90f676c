// CBxFileSelectDialog: file or folder selection. Least form: the class bits
// it clears again, its default panes, toolbar and caption. Not built yet:
// the result operations wait for the selection dialog.
#pragma once

#include "FileOpenDialog.h"

class CBxFileSelectDialog : public CBxFileOpenDialog {
 public:
  // FindToolCommand, MyhomeChange and FolderHistory.
  static constexpr uint32_t kClearedFlags = 0x30004000;

  explicit CBxFileSelectDialog(CWnd* parent = nullptr) : CBxFileOpenDialog(parent) { Init(); }
  CBxFileSelectDialog(UINT templateId, CWnd* parent) : CBxFileOpenDialog(templateId, parent) {
    Init();
  }

 protected:
  // A toolbar the caller left unset: no new-folder button for kind 1, no
  // search button otherwise; push buttons 155 without the plain layout.
  void BeforeDoModal() override {
    if (toolbarMask != kNoToolbarMask) return;
    if (!(flags & FileDialogFlags::PlainLayout))
      toolbarMask = 155;
    else
      toolbarMask = kind == 1 ? 0x43EF0000 : 0x43DF0000;
  }
  // "ﾌｧｲﾙ選択", "URLﾌｧｲﾙ選択"; for folders "ﾌｫﾙﾀﾞ選択", "URLﾌｫﾙﾀﾞ選択".
  int DefaultCaptionStringId() const override {
    const bool url = (flags & FileDialogFlags::UrlMode) != 0;
    if (kind == 11) return url ? 65366 : 65360;
    return url ? 65367 : 65363;
  }

 private:
  void Init() {
    flags &= ~kClearedFlags;
    defaultPanes = (defaultPanes | 0x4) & ~0x1u;
  }
};
