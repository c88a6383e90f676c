// Dialog 286 "ﾌﾟﾚｰﾝの消去": deletes the figures of one plane on a range of
// pages. The caller gives the fourteen plane labels ("A：" and the plane's
// name ... "N："), the page kind and the displayed page in dialog
// numbering (normal pages as they are, background pages + 8) as both ends
// of the range, and the plane (0-based, letter - "A"); after OK the first
// and last page and the plane are read back.
//
// Not built yet: waits for the plane dialogs' templates and controls. Until
// then the choices are made through the class library's dialog responder.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "../framework/BxDialog.h"
#include "MovePlaneDialog.h"

namespace core {

inline constexpr UINT kDeletePlaneDialogId = 286;

class CDeletePlaneDialog : public CBxDialog {
 public:
  CDeletePlaneDialog() : CBxDialog(kDeletePlaneDialogId) {}

  std::array<std::u16string, kPlaneCount> m_planeLabels;
  // 1 normal pages, 2 background pages.
  int32_t m_editPageMode = 1;
  int32_t m_firstPage = 1;
  int32_t m_lastPage = 1;
  int32_t m_plane = 0;
};

}  // namespace core
