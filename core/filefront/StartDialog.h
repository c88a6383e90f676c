// The start dialog (332): four choices, a new document, a template, the
// documents of the last run and the open dialog, "閉じる", and the two
// toggles "次回起動時から表示しない" (1005) and "簡易メニューにする" (1006).
// It only answers the choice and the toggles; the start action carries
// them out.
#pragma once

#include "../framework/BxDialog.h"
#include "StartAction.h"

namespace core {

class CStartDialog : public CBxDialog {
 public:
  static constexpr UINT kTemplateButton = 1002;
  static constexpr UINT kNewDocumentButton = 1003;
  static constexpr UINT kContinueButton = 1004;
  static constexpr UINT kDoNotShowCheck = 1005;
  static constexpr UINT kSimpleMenusCheck = 1006;
  static constexpr UINT kCloseButton = 1007;
  static constexpr UINT kOpenFileButton = 1009;

  CStartDialog() : CBxDialog(kStartDialogId) {}

  // In: the simple-menu toggle's first state. Out: the choice (kStartClose
  // unless a choice button was pressed) and both toggles.
  StartDialogValues values;

 protected:
  // "前回の続き" is disabled when the list of the last run is empty.
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace core
