// The file dialog 31009 "HTML形式で保存": the user chooses where a copy of
// the document is saved as a web page, and its title. After OK it holds the
// target path, the page title, the format value, whether the saved pages
// are to be sent on, and whether a file was chosen at all.
//
// Not built yet: waits for the common file dialog, its "詳細" button (the
// HTML details dialog 289) and its check of the chosen target. Until then
// the values are entered through the class library's dialog responder.
#pragma once

#include <cstdint>
#include <string>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kSaveAsWebPageDialogId = 31009;

class CSaveAsWebPageDialog : public CBxDialog {
 public:
  CSaveAsWebPageDialog() : CBxDialog(kSaveAsWebPageDialogId) {}

  std::u16string m_path;
  std::u16string m_title;
  int32_t m_format = 0;
  bool m_send = false;
  // The dialog's chosen-file record exists: without it nothing is saved.
  bool m_fileChosen = false;
};

}  // namespace core
