// Dialog 257 "ﾍﾟｰｼﾞの指定": the user chooses the page the current pane
// goes to. The caller gives the page shown and its kind (1 normal pages,
// 2 background pages) and the last page holding figures of the other kind
// (component numbering, -9 when none does); after OK the dialog holds the
// chosen page in component numbering (background pages -7 to 0).
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the page is chosen through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kGoToPageDialogId = 257;

class CGoToPageDialog : public CBxDialog {
 public:
  CGoToPageDialog() : CBxDialog(kGoToPageDialogId) {}

  // In: the page shown; out: the chosen page.
  int32_t m_page = 1;
  int32_t m_pageKind = 1;
  int32_t m_lastUsed = -9;
};

}  // namespace core
