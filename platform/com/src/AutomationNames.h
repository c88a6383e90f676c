// Automation names (members, parameters, module paths) compare without
// regard to the case of ASCII letters.
#pragma once

#include <string_view>

namespace com {

inline bool SameAutomationName(std::u16string_view a, std::u16string_view b) {
  auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace com
