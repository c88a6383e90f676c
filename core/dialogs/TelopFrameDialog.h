// Dialog 119, the telop (marquee) frame's settings: the text, its movement
// ("循環する", "循環しない", "左右に動く": index 0 to 2), its direction index,
// the repetitions (-1 endless), the step in dots, the pause between steps
// in hundredths of a second, and the text and background colours. The
// caller sets the caption and help context (making or changing a frame)
// and reads the values back after OK.
//
// Not built yet: waits for the dialog's template and its colour buttons.
// Until then the values are entered through the class library's dialog
// responder.
#pragma once

#include <cstdint>
#include <string>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kTelopFrameDialogId = 119;
inline constexpr char16_t kNewTelopCaption[] = u"ﾃﾛｯﾌﾟ枠の作成";
inline constexpr char16_t kChangeTelopCaption[] = u"ﾃﾛｯﾌﾟ枠の変更";
inline constexpr uint32_t kNewTelopHelpContext = 20231;
inline constexpr uint32_t kChangeTelopHelpContext = 20232;

class CTelopFrameDialog : public CBxDialog {
 public:
  explicit CTelopFrameDialog(uint32_t command)
      : CBxDialog(kTelopFrameDialogId), m_command(command) {}

  uint32_t m_command;
  std::u16string m_caption;
  uint32_t m_helpContext = 0;
  std::u16string m_text;
  int32_t m_behavior = 0;
  int32_t m_direction = 0;
  int32_t m_loop = 0;
  int32_t m_scrollAmount = 0;
  // Hundredths of a second.
  int32_t m_delay = 0;
  int32_t m_foreColor = 0;
  int32_t m_backColor = 0;
};

}  // namespace core
