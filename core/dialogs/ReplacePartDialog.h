// Dialog 339 "部品で置換": replaces the selected figures by the part the
// user picks in the parts library. Out: the "fit to the selected figure's
// size" value; when not confirmed, the kind of replace dialog to switch to
// (1 image, 2 part, 3 reference figure, 4 figure) or -1.
#pragma once

#include <cstdint>

#include "CommandDialogs.h"

namespace core {

inline constexpr uint32_t kReplacePartDialogId = 339;

class CReplacePartDialog : public CCommandDialog {
 public:
  CReplacePartDialog() : CCommandDialog(kReplacePartDialogId) {}
  int32_t fitToSize = 0;
  int32_t switchKind = kNoReplaceSwitch;
};

}  // namespace core
