// Dialog 338 "ｲﾗｽﾄで置換": replaces the selected figures by an
// illustration of the reference-figure library. It is started with a
// reference number and answers the number chosen and its fit value after
// OK; when not confirmed, the kind of replace dialog to switch to (1 image,
// 2 part, 3 reference figure, 4 figure) or -1. The dialog manager knows it
// under the id 339, which it shares with the part dialog's slot.
#pragma once

#include <cstdint>

#include "CommandDialogs.h"
#include "ReplacePartDialog.h"

namespace core {

inline constexpr uint32_t kReplaceReferenceRunId = kReplacePartDialogId;

class CReplaceReferenceDialog : public CCommandDialog {
 public:
  explicit CReplaceReferenceDialog(int16_t start)
      : CCommandDialog(kReplaceReferenceDialogId), number(start) {}
  // In: the start number; out after OK: the chosen one.
  int16_t number;
  int32_t fit = 0;
  int32_t switchKind = kNoReplaceSwitch;
};

}  // namespace core
