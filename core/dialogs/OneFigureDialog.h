// Dialog 114 "１図形化": how several selected figures are made into one:
// the created data ("最適(&A)", "連続直線(&N)", "ﾍﾞｼﾞｴ曲線(&B)"), the
// connection range (1 narrow to 5 wide), the precision, the smoothness and
// the length taken as straight (1 to 5 each), in and out.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kOneFigureDialogId = 114;

class COneFigureDialog : public CBxDialog {
 public:
  COneFigureDialog() : CBxDialog(kOneFigureDialogId) {}

  int16_t m_joinMode = 0;
  int16_t m_joinArea = 0;
  int16_t m_joinPrecise = 0;
  int16_t m_joinSmooth = 0;
  int16_t m_joinLength = 0;
};

}  // namespace core
