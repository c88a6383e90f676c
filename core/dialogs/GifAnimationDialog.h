// Dialog 359 "ｱﾆﾒｰｼｮﾝGIF形式で保存": the settings of an animated GIF. After
// OK it leaves the pages ("ﾍﾟｰｼﾞ指定"), the transparent colour and the
// one-file-per-page switch; the picture size, delay and transparency switch
// it keeps in the document's own members (AGifWidth, AGifHeight, AGifDelay,
// AGifTransparent).
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kGifAnimationDialogId = 359;

class CGifAnimationDialog : public CBxDialog {
 public:
  CGifAnimationDialog() : CBxDialog(kGifAnimationDialogId) {}

  int16_t m_firstPage = 1;
  int16_t m_lastPage = 1;
  int32_t m_transparentColor = 0;
  int32_t m_filePerPage = 0;
};

}  // namespace core
