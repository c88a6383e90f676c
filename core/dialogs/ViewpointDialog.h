// Dialog 185 "視点移動": where the pane is to look in the region that holds
// all figures of the page ("全図形を含む矩形領域内の位置(&P)", one of the nine
// cells of a 3 x 3 grid, 1 top left to 9 bottom right) and whether figures
// outside the paper count ("用紙外の図形も含む(&F)"). The caller reads both
// after OK.
//
// Not built yet: waits for the dialog's template, its controls and its
// persisted values, so each run starts from the values below; the choice
// is made through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kViewpointDialogId = 185;

class CViewpointDialog : public CBxDialog {
 public:
  CViewpointDialog() : CBxDialog(kViewpointDialogId) {}

  // The centre cell.
  int16_t m_position = 5;
  int16_t m_includeOutsidePaper = 0;
};

}  // namespace core
