// Dialog 240, the choice of a range of pages: "ﾍﾟｰｼﾞの削除" (mode 1, with
// the check box "ﾍﾟｰｼﾞを詰める(&C)") deletes the pages, "指定ﾍﾟｰｼﾞに複写"
// (mode 2, without it) names the pages the selected figures are copied
// onto. The caller gives the page kind and the first page in component
// numbering; the dialog shows a background page as its number + 8. After
// OK the kind, the first and last page as typed (dialog numbering, not
// ordered) and the close-up flag are read back.
//
// Not built yet: waits for the page dialogs' templates and controls. Until
// then the choices are made through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kPageDeleteDialogId = 240;
inline constexpr int32_t kPageDeleteMode = 1;
inline constexpr int32_t kCopyToPagesMode = 2;

class CPageDeleteDialog : public CBxDialog {
 public:
  CPageDeleteDialog() : CBxDialog(kPageDeleteDialogId) {}

  // The page the first field shows: a background page (kind 2) as its
  // component number + 8.
  int32_t ShownFirstPage() const { return m_pageKind == 2 ? m_firstPage + 8 : m_firstPage; }

  int32_t m_mode = kPageDeleteMode;
  // 1 normal pages, 2 background pages.
  int32_t m_pageKind = 1;
  int32_t m_firstPage = 1;
  int32_t m_lastPage = 1;
  // "ﾍﾟｰｼﾞを詰める(&C)" (mode 1 only).
  int32_t m_closeUp = 0;
};

}  // namespace core
