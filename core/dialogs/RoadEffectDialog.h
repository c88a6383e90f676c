// The effect dialogs of roads (386 "道路効果"), railways (387 "鉄道効果")
// and private railways (388 "私鉄効果"): one class, made with the id of
// the dialog it stands for. The dialog applies its effect to the selected
// figures itself; its caller only runs it and answers its end code.
//
// Not built yet: waits for the figure editing dialogs, which bring the
// templates, the width and interval lists and the effect applied through
// the selection's "EffectRoad", "EffectRail" and "EffectPrivateRail".
// Until then the dialog ends with what the class library's dialog
// responder answers and changes nothing.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr uint32_t kRoadEffectDialogId = 386;
inline constexpr uint32_t kRailwayEffectDialogId = 387;
inline constexpr uint32_t kPrivateRailwayEffectDialogId = 388;

class CRoadEffectDialog : public CBxDialog {
 public:
  explicit CRoadEffectDialog(uint32_t id) : CBxDialog(id) {}
};

}  // namespace core
