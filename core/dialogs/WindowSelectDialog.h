// Dialog 331 "ｳｨﾝﾄﾞｳを選択して表示": the captions of all windows in the order
// of the window list, and the positions (from 1) chosen at first; after OK
// the positions chosen, in list order, and how they are to stand:
// "左右に並べる(&S)" (1) or "上下に並べる(&V)" (2).
//
// Not built yet: waits for the dialog's template and controls. Until then
// the choice is made through the class library's dialog responder.
#pragma once

#include <cstdint>
#include <vector>

#include "../framework/BxDialog.h"
#include "shared/ScriptString.h"

namespace core {

inline constexpr UINT kWindowSelectDialogId = 331;
inline constexpr int32_t kWindowsSideBySide = 1;
inline constexpr int32_t kWindowsAboveEachOther = 2;

class CWindowSelectDialog : public CBxDialog {
 public:
  CWindowSelectDialog() : CBxDialog(kWindowSelectDialogId) {}

  std::vector<shared::CScriptString> m_captions;
  std::vector<int32_t> m_chosen;
  int32_t m_arrangement = kWindowsSideBySide;
};

}  // namespace core
