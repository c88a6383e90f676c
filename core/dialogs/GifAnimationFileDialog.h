// The file dialog 31036 as the animated GIF export runs it: the path of the
// GIF file to write. Out only.
//
// Not built yet: waits for the common file dialog's page. Until then the
// path is given through the class library's dialog responder.
#pragma once

#include <string>

#include "FileDialogTemplateRun.h"

namespace core {

inline constexpr UINT kGifAnimationFileDialogId = 31036;

class CGifAnimationFileDialog : public CFileDialogTemplateRun {
 public:
  CGifAnimationFileDialog() : CFileDialogTemplateRun(kGifAnimationFileDialogId) {}

  std::u16string m_path;
};

}  // namespace core
