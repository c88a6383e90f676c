// Dialog 285 "ﾌﾟﾚｰﾝの移動": moves the figures of one plane onto another
// plane of a page. The caller gives the fourteen plane labels ("A：" and
// the plane's name ... "N："), the page kind, the page in dialog numbering
// (normal pages as they are, background pages + 8) and the source and
// destination plane (0-based, letter - "A"); after OK the page and the two
// planes are read back.
//
// Not built yet: waits for the plane dialogs' templates and controls. Until
// then the choices are made through the class library's dialog responder.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kMovePlaneDialogId = 285;
inline constexpr size_t kPlaneCount = 14;

class CMovePlaneDialog : public CBxDialog {
 public:
  CMovePlaneDialog() : CBxDialog(kMovePlaneDialogId) {}

  std::array<std::u16string, kPlaneCount> m_planeLabels;
  // 1 normal pages, 2 background pages.
  int32_t m_editPageMode = 1;
  int32_t m_page = 1;
  int32_t m_sourcePlane = 0;
  int32_t m_targetPlane = 0;
};

}  // namespace core
