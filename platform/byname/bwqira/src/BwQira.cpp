// The stand-in of the fuzzy-search library "bwqira.dll". The search itself
// lies outside the system: the stand-in offers every entry with its argument
// count, answers its version, opens one search session and reports no match
// and no error for everything else, which lets the callers run their order
// of calls.
#include <string_view>

#include "byname/HelperEntries.h"

#define BW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr byname::Word kVersion = 0x0300;
constexpr byname::Word kSession = 1;

byname::Word Answer(std::string_view entry) {
  if (entry == "QiraGetVersion") return kVersion;
  if (entry == "QiraOpen" || entry == "ParserOpen" || entry == "RegOpen") return kSession;
  return 0;
}

}  // namespace

#define BW_QIRA_STAND_IN(name, count) \
  BW_EXPORT byname::Word name(BW_ENTRY_PARAMS(count)) { return Answer(#name); }
BW_QIRA_ENTRIES(BW_QIRA_STAND_IN)
