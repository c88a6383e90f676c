// Dialog 314 ("ｵﾌﾞｼﾞｪｸﾄ枠の作成"), a tabbed dialog: a new embedded object of
// a class, or an object made from a file (embedded or linked), shown as
// itself or as an icon. After OK the command reads the choice back and
// inserts the object through the document's "OLEObjects".
//
// Not built yet: waits for the dialog's template, its pages and the list
// of insertable classes. Until then the choice is made through the class
// library's dialog responder.
#pragma once

#include <cstdint>
#include <string>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kObjectFrameDialogId = 314;

class CObjectFrameDialog : public CBxDialog {
 public:
  CObjectFrameDialog() : CBxDialog(kObjectFrameDialogId) {}

  // Made from the file m_filePath rather than as a new object of the
  // class m_progId.
  bool m_fromFile = false;
  bool m_displayAsIcon = false;
  // A file is linked rather than embedded.
  bool m_link = false;
  std::u16string m_progId;
  std::u16string m_filePath;
  std::u16string m_iconFile;
  int32_t m_iconIndex = 0;
  std::u16string m_iconLabel;
};

}  // namespace core
