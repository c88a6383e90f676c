// Dialog 337 "文字列で置換": the text that replaces the selected figures.
// It is given seven 32-bit start values (the text, the two font names, the
// size, the colour, the attribute bits and the style word, as the replace
// request of a text frame hands them over) and answers seven values in the
// same order after OK. It does not take part in the ring of replace
// dialogs.
#pragma once

#include <array>
#include <cstdint>

#include "CommandDialogs.h"

namespace core {

inline constexpr size_t kReplaceTextValueCount = 7;
using ReplaceTextValues = std::array<int32_t, kReplaceTextValueCount>;

class CReplaceTextDialog : public CCommandDialog {
 public:
  explicit CReplaceTextDialog(const ReplaceTextValues& start)
      : CCommandDialog(kReplaceTextDialogId), values(start) {}
  // In: the start values; out after OK: the chosen ones.
  ReplaceTextValues values;
};

}  // namespace core
