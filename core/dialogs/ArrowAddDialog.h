// Dialog 125 "矢印追加": the arrow style that the add-arrow input mode
// adds and how it is inserted ("ArrowInsWay"), in and out.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kArrowAddDialogId = 125;

class CArrowAddDialog : public CBxDialog {
 public:
  explicit CArrowAddDialog(int32_t type) : CBxDialog(kArrowAddDialogId), m_type(type) {}

  // 0: the selection's arrow style ("ChangeArrowStyle"), else the style
  // for new figures.
  int32_t m_type = 0;
  int16_t m_insertWay = 0;
};

// Runs dialog 125 on the arrow style of the type; after OK puts the
// insertion way back. Answers the dialog's end code.
int RunArrowAddSettings(int32_t type);

}  // namespace core
