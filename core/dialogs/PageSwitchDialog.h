// Dialog 238 "ﾍﾟｰｼﾞの切り替え": the page the current pane shows and how
// it is shown. In and out: the page (component numbering), its kind
// ("通常ﾍﾟｰｼﾞ(&N)" 1, "背景ﾍﾟｰｼﾞ(&B)" 2), the switch "ﾍﾟｰｼﾞ切り替え時に
// 原点を左上とする(&O)" (the document's page jump mode), the switch
// "通常ﾍﾟｰｼﾞを下絵として表示する(&A)" and the normal page (1 to 99) shown
// under a background page. In only: the last page holding figures of the
// other kind, as the document reports it (-9 when none does).
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the choices are made through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kPageSwitchDialogId = 238;

class CPageSwitchDialog : public CBxDialog {
 public:
  CPageSwitchDialog() : CBxDialog(kPageSwitchDialogId) {}

  int32_t m_page = 1;
  // 1 normal pages, 2 background pages.
  int32_t m_kind = 1;
  int32_t m_originTopLeft = 0;
  int32_t m_underlay = 0;
  int32_t m_underlayPage = 1;
  int32_t m_lastUsed = -9;
};

}  // namespace core
