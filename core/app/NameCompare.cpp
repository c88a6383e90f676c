#include "NameCompare.h"

#include <string>

#include "bwmisc32/MiscString.h"

namespace core {

bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  // The library compares terminated texts; a view need not be one.
  const std::u16string first(a);
  const std::u16string second(b);
  return MiscStrCmpW(first.c_str(), second.c_str(), MISC_CMP_FOLD_CASE_WIDTH) == 0;
}

}  // namespace core
