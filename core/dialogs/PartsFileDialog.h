// The file dialog 31036 run for a parts file: the user chooses a parts
// file; after OK the dialog holds the chosen path and the title the user
// gave the file.
//
// Not built yet: waits for the file dialog's parts-file page; until then
// the class library's dialog responder chooses for the user.
#pragma once

#include <string>

#include "FileDialogTemplateRun.h"

namespace core {

inline constexpr UINT kPartsFileDialogId = 31036;

class CPartsFileDialog : public CFileDialogTemplateRun {
 public:
  CPartsFileDialog() : CFileDialogTemplateRun(kPartsFileDialogId) {}

  std::u16string m_path;
  std::u16string m_title;
};

}  // namespace core
