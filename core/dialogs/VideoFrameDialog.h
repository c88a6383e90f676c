// Dialog 322 ("ﾋﾞﾃﾞｵ枠の作成"): the movie file of a video frame, with a
// preview, and the switch that fits the frame to the selected figure's
// size. The caller hands it the command it runs for and, when it changes
// an existing frame, the flag it was given (2 when the component's replace
// event asks), and reads the values back after OK.
//
// Not built yet: waits for the dialog's template, its file chooser and its
// preview. Until then the values are entered through the class library's
// dialog responder.
#pragma once

#include <cstdint>
#include <string>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kVideoFrameDialogId = 322;

class CVideoFrameDialog : public CBxDialog {
 public:
  CVideoFrameDialog(uint32_t command, int32_t flag)
      : CBxDialog(kVideoFrameDialogId), m_command(command), m_flag(flag) {}

  uint32_t m_command;
  // 0 for a new frame.
  int32_t m_flag;
  std::u16string m_moviePath;
  bool m_fitToSelection = false;
};

}  // namespace core
