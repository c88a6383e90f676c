// Dialog 321 ("画像枠作成"): the picture file of a picture frame, the clip
// pattern that cuts it out and its style, "相似形にする(&Z)" (keep the
// picture's proportions) and "選択図形のｻｲｽﾞに合わせる(&F)" (fit the frame
// to the selected figure's size). The caller hands it the command it runs
// for and, when it changes an existing frame, the flag it was given, and
// reads the values back after OK.
//
// Not built yet: waits for the dialog's template, its file choosers and
// its preview. Until then the values are entered through the class
// library's dialog responder.
#pragma once

#include <cstdint>
#include <string>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kPictureFrameDialogId = 321;

class CPictureFrameDialog : public CBxDialog {
 public:
  CPictureFrameDialog(uint32_t command, int32_t flag)
      : CBxDialog(kPictureFrameDialogId), m_command(command), m_flag(flag) {}

  uint32_t m_command;
  // 0 for a new frame.
  int32_t m_flag;
  std::u16string m_picturePath;
  std::u16string m_clipPath;
  int32_t m_clipStyle = 0;
  bool m_keepProportions = false;
  bool m_fitToSelection = false;
};

}  // namespace core
