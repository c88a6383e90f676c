// Dialog 242 "ﾍﾟｰｼﾞの挿入": how many empty pages are inserted and in front
// of which page. The caller gives the page kind, the position in component
// numbering and the last page holding figures of each kind (normal as is,
// background + 8, 0 for none); after OK the number of pages and the
// position (converted back to component numbering) are read back.
//
// Not built yet: waits for the page dialogs' templates and controls. Until
// then the choices are made through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kPageInsertDialogId = 242;

class CPageInsertDialog : public CBxDialog {
 public:
  CPageInsertDialog() : CBxDialog(kPageInsertDialogId) {}

  // 1 normal pages, 2 background pages.
  int32_t m_pageKind = 1;
  int32_t m_count = 1;
  int32_t m_position = 1;
  int32_t m_lastNormalUsed = 0;
  int32_t m_lastBackgroundUsed = 0;
};

}  // namespace core
