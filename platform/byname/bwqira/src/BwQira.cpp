// The stand-in of the fuzzy-search library "bwqira.dll". The fuzzy search
// itself lies outside the system: the stand-in offers every entry with its
// argument count and answers its version; a search session matches its
// pattern literally, folding ASCII case unless the rule byte keeps case
// apart, and with the fuzzy rules on (the plain bit clear) a question mark
// of the pattern matches any one unit (byname/QiraMatch.h). Every other entry reports no match and no
// error, which lets the callers run their order of calls.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "byname/HelperEntries.h"
#include "byname/QiraMatch.h"

#define BW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr byname::Word kVersion = 0x0300;
constexpr byname::Word kSession = 1;
constexpr byname::Word kBadSession = -1;

// The one session's pattern and rule byte.
std::u16string g_pattern;
byname::Word g_rules = 0;

char16_t Folded(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

byname::Word Open(const std::vector<byname::Word>& args) {
  const auto* pattern = reinterpret_cast<const char16_t*>(args[0]);
  g_pattern.assign(pattern ? pattern : u"", pattern ? static_cast<size_t>(args[1]) : 0);
  g_rules = args[2];
  return kSession;
}

byname::Word Match(const std::vector<byname::Word>& args) {
  auto* match = reinterpret_cast<byname::QiraMatch*>(args[1]);
  if (args[0] != kSession || !match) return kBadSession;
  if (g_pattern.empty() || !match->text) return 0;
  const std::u16string_view text(match->text, static_cast<size_t>(match->units));
  const bool fold = (g_rules & byname::kQiraCaseDiffers) == 0;
  const bool wildcards = (g_rules & byname::kQiraPlain) == 0;
  const auto same = [fold, wildcards](char16_t a, char16_t b) {
    if (wildcards && b == byname::kQiraWildcard) return true;
    return fold ? Folded(a) == Folded(b) : a == b;
  };
  const auto found =
      std::search(text.begin(), text.end(), g_pattern.begin(), g_pattern.end(), same);
  if (found == text.end()) return 0;
  match->at = found - text.begin();
  match->length = static_cast<byname::Word>(g_pattern.size());
  return 1;
}

byname::Word Answer(std::string_view entry, std::initializer_list<byname::Word> list) {
  const std::vector<byname::Word> args(list);
  if (entry == "QiraGetVersion") return kVersion;
  if (entry == "QiraOpen") return Open(args);
  if (entry == "QiraPaternMatching") return Match(args);
  if (entry == "ParserOpen" || entry == "RegOpen") return kSession;
  return 0;
}

}  // namespace

#define BW_QIRA_STAND_IN(name, count)                   \
  BW_EXPORT byname::Word name(BW_ENTRY_PARAMS(count)) { \
    return Answer(#name, {BW_ENTRY_ARGS(count)});       \
  }
BW_QIRA_ENTRIES(BW_QIRA_STAND_IN)
