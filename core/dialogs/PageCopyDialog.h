// Dialog 241 "ﾍﾟｰｼﾞの複写": a range of pages copied to another place,
// inserted ("挿入(&I)") or overwriting ("上書(&O)"), a number of times. The
// caller gives the source kind, the first page in component numbering and
// the last page holding figures of each kind (normal as is, background +
// 8, 0 for none); after OK the source kind, the first and last source page
// (ordered), the destination kind and page, the method and the number of
// times are read back in dialog numbering (background pages 1 to 8).
//
// Not built yet: waits for the page dialogs' templates and controls. Until
// then the choices are made through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kPageCopyDialogId = 241;
inline constexpr int32_t kPageCopyInsert = 1;
inline constexpr int32_t kPageCopyOverwrite = 2;

class CPageCopyDialog : public CBxDialog {
 public:
  CPageCopyDialog() : CBxDialog(kPageCopyDialogId) {}

  // Kinds: 1 normal pages, 2 background pages.
  int32_t m_sourceKind = 1;
  int32_t m_firstPage = 1;
  int32_t m_lastPage = 1;
  int32_t m_targetKind = 1;
  int32_t m_targetPage = 1;
  int32_t m_method = kPageCopyInsert;
  int32_t m_times = 1;
  int32_t m_lastNormalUsed = 0;
  int32_t m_lastBackgroundUsed = 0;
};

}  // namespace core
