// Dialog 275 "ｽﾍﾟｰｽ": the options of the space mode, in and out.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the choices are made through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kSpaceOptionsDialogId = 275;

class CSpaceOptionsDialog : public CBxDialog {
 public:
  CSpaceOptionsDialog() : CBxDialog(kSpaceOptionsDialogId) {}

  // 1 insert space, 2 delete space.
  int16_t m_spaceMode = 1;
  // 1 vertical, 2 horizontal.
  int16_t m_spaceDirection = 1;
  // 1 the space frame's width, 2 the whole.
  int16_t m_spaceRegion = 1;
};

}  // namespace core
