#include "shell/HelperLibraries.h"

namespace {

// Calls an entry of a library that stays loaded.
template <typename Result, typename... Args>
Result CallKept(int index, const char* name, Args... args) {
  using Entry = Result (*)(Args...);
  return HelperEntry<Entry>(index, name)(args...);
}

// Calls an entry of the conversion library, which is freed once the entry
// has returned, so every call loads it afresh.
template <typename... Args>
byname::Word CallOnce(const char* name, Args... args) {
  using Entry = byname::Word (*)(Args...);
  const Entry entry = HelperEntry<Entry>(helper_library::kConversion, name);
  const byname::Word result = entry(args...);
  FreeHelperLibrary(helper_library::kConversion);
  return result;
}

}  // namespace

#define BW_FORWARD_KEPT(library, name, count)                                \
  byname::Word name(BW_ENTRY_PARAMS(count)) {                                \
    return CallKept<byname::Word>(library, #name BW_ENTRY_TAIL_ARGS(count)); \
  }
#define BW_FORWARD_FUZZY_SEARCH(name, count) \
  BW_FORWARD_KEPT(helper_library::kFuzzySearch, name, count)
#define BW_FORWARD_EFFECTS(name, count) BW_FORWARD_KEPT(helper_library::kEffects, name, count)
#define BW_FORWARD_CONVERSION(name, count) \
  byname::Word name(BW_ENTRY_PARAMS(count)) { return CallOnce(#name BW_ENTRY_TAIL_ARGS(count)); }

BW_QIRA_ENTRIES(BW_FORWARD_FUZZY_SEARCH)
BW_EFFECT_ENTRIES(BW_FORWARD_EFFECTS)
BW_CONVERSION_ENTRIES(BW_FORWARD_CONVERSION)

// The library reads the rectangle as its four parameter words, each passed on
// its own, and writes the old number through the target; a RECT handed over
// whole would land in the wrong registers here.
byname::Word EFF_TypeChange32to16(RECT rect, byname::Word target) {
  return CallKept<LONG>(helper_library::kEffects, "EFF_TypeChange32to16", rect.left, rect.top,
                        rect.right, rect.bottom, reinterpret_cast<LONG*>(target));
}
