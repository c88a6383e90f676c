#include "bwvda/VdaPaths.h"

#include <optional>
#include <string_view>

#include "bwvda/VdaTransfer.h"

namespace {

constexpr size_t kMostNameUnits = 32767;
constexpr size_t kLeastSchemeUnits = 2;
constexpr std::u16string_view kAddressMark = u"://";

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsAddress(std::u16string_view name) {
  const size_t mark = name.find(kAddressMark);
  if (mark == std::u16string_view::npos || mark < kLeastSchemeUnits) return false;
  if (!IsAsciiLetter(name[0])) return false;
  for (size_t i = 1; i < mark; ++i) {
    const char16_t c = name[i];
    if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != u'+' && c != u'-' && c != u'.') return false;
  }
  return true;
}

bool HasDrive(std::u16string_view name) {
  return name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == u':';
}

// "\\server\share": two separators, a server name, a separator and a share
// name.
bool IsServerShare(std::u16string_view name) {
  if (name.size() < 2 || !IsSeparator(name[0]) || !IsSeparator(name[1])) return false;
  const std::u16string_view rest = name.substr(2);
  const size_t split = rest.find_first_of(u"\\/");
  return split != 0 && split != std::u16string_view::npos && split + 1 < rest.size() &&
         !IsSeparator(rest[split + 1]);
}

VDANAMEKIND Analyse(std::u16string_view name) {
  if (IsAddress(name)) return {kVdaNameAddress, VdaIsRemoteName(name) ? 1u : 0u};
  const bool drive = HasDrive(name);
  if (!drive && name.find_first_of(u"\\/") == std::u16string_view::npos) return {kVdaNameBare, 0};
  const bool complete = (drive && name.size() > 2 && IsSeparator(name[2])) || IsServerShare(name);
  return {kVdaNamePath, complete ? 1u : 0u};
}

}  // namespace

VdaResult VdaAnalyzePath(const char16_t* name, VDANAMEKIND* answer) {
  BwVdaProbe().Record("VdaAnalyzePath");
  if (const std::optional<int32_t> failed = BwVdaProbe().TakeFailure("VdaAnalyzePath")) {
    return *failed;
  }
  if (!name || !answer) return kVdaErrBadName;
  const std::u16string_view text(name);
  if (text.empty() || text.size() > kMostNameUnits) return kVdaErrBadName;
  *answer = Analyse(text);
  return 0;
}
