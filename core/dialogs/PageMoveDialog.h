// Dialog 141 "ﾍﾟｰｼﾞの移動": a range of normal or background pages moved in
// front of another page, also of the other kind. The caller gives the
// source kind, the first page in component numbering and the last page
// holding figures of each kind (normal as is, background + 8, 0 for none);
// after OK the source kind, the first and last source page, the
// destination kind and page are read back in dialog numbering (background
// pages 1 to 8).
//
// Not built yet: waits for the page dialogs' templates and controls. Until
// then the choices are made through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kPageMoveDialogId = 141;

class CPageMoveDialog : public CBxDialog {
 public:
  CPageMoveDialog() : CBxDialog(kPageMoveDialogId) {}

  // Kinds: 1 normal pages, 2 background pages.
  int32_t m_sourceKind = 1;
  int32_t m_firstPage = 1;
  int32_t m_lastPage = 1;
  int32_t m_targetKind = 1;
  int32_t m_targetPage = 1;
  int32_t m_lastNormalUsed = 0;
  int32_t m_lastBackgroundUsed = 0;
};

}  // namespace core
