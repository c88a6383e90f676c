// Dialog 111 "任意倍率": the user types a zoom percentage from 5 to 800
// ("(  5～800)"). The caller puts the percentage shown into the field; after
// OK the field holds the typed one.
//
// Not built yet: waits for the dialog's template and its edit field. Until
// then the percentage is typed through the class library's dialog
// responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kZoomDialogId = 111;

class CZoomDialog : public CBxDialog {
 public:
  CZoomDialog() : CBxDialog(kZoomDialogId) {}

  // The zoom in whole percent.
  int32_t m_zoom = 100;
};

}  // namespace core
