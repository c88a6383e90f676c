/*
 * Sorts, splits, joins and normalises Windows path text without touching the file system. KindOf
 * is the gate for splitting and composing: text it can't take as a path is refused before that
 * work starts. VdaComposePath does the combining and leaves "." and ".." to Normalise, while
 * addresses bypass that step. VdaAnalyzePath stands apart, with a coarser classifier of its own
 * and a pass through the probe.
 */
#include "bwvda/VdaPaths.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "bwvda/VdaTransfer.h"

namespace {

bool IsPathSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

char16_t PathLower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (PathLower(text[i]) != PathLower(prefix[i])) return false;
  return true;
}

bool HasDrive(std::u16string_view t) {
  return t.size() >= 2 && t[1] == u':' &&
         ((t[0] >= u'A' && t[0] <= u'Z') || (t[0] >= u'a' && t[0] <= u'z'));
}

bool IsInternet(std::u16string_view t) {
  return StartsWithNoCase(t, u"http:") || StartsWithNoCase(t, u"https:") ||
         StartsWithNoCase(t, u"ftp:");
}

bool HoldsBadCharacter(std::u16string_view t) {
  for (size_t i = 0; i < t.size(); ++i) {
    const char16_t c = t[i];
    if (c < 0x20 || c == u'<' || c == u'>' || c == u'"' || c == u'|' || c == u'*' || c == u'?')
      return true;
    // A colon may only be the second unit, after a drive letter: "C:a" passes, "ab:c" does not.
    if (c == u':' && !(i == 1 && HasDrive(t))) return true;
  }
  return false;
}

// Only the last component counts, without its drive and cut at the first dot, so "C:\dir\Nul.txt"
// is reduced to "Nul" and is a device. "com1" to "com9" match, "com0" and "com10" do not.
bool IsDeviceName(std::u16string_view t) {
  size_t start = t.find_last_of(u"\\/");
  std::u16string_view name = start == std::u16string_view::npos ? t : t.substr(start + 1);
  if (HasDrive(name)) name = name.substr(2);
  name = name.substr(0, name.find(u'.'));
  static const std::u16string_view fixed[] = {u"con", u"prn", u"aux", u"nul"};
  for (auto d : fixed)
    if (name.size() == d.size() && StartsWithNoCase(name, d)) return true;
  if (name.size() == 4 && (StartsWithNoCase(name, u"com") || StartsWithNoCase(name, u"lpt")) &&
      name[3] >= u'1' && name[3] <= u'9')
    return true;
  return false;
}

// The order of the tests matters. Addresses go first because the colon in "http:" would fail the
// character test, and devices go before the drive and network tests, so "C:\nul" is a device and
// not a full path.
int32_t KindOf(std::u16string_view t) {
  if (t.empty()) return kVdaPathText;
  if (IsInternet(t)) return kVdaPathInternet;
  if (HoldsBadCharacter(t)) return kVdaPathText;
  if (IsDeviceName(t)) return kVdaPathDevice;
  if (t.size() >= 2 && IsPathSeparator(t[0]) && IsPathSeparator(t[1])) return kVdaPathNetwork;
  if (HasDrive(t))
    return t.size() >= 3 && IsPathSeparator(t[2]) ? kVdaPathFull : kVdaPathDriveRelative;
  return kVdaPathRelative;
}

// The length of the drive part: "C:" or "\\server\share".
size_t DriveLength(std::u16string_view t) {
  if (HasDrive(t)) return 2;
  if (t.size() >= 2 && IsPathSeparator(t[0]) && IsPathSeparator(t[1])) {
    // For "\\srv\pub\a" the server scan stops at 5 and the share scan at 9, which is the length
    // returned. With no separator after the server name the whole text is the drive part.
    size_t server = 2;
    while (server < t.size() && !IsPathSeparator(t[server])) ++server;
    if (server >= t.size()) return t.size();
    size_t share = server + 1;
    while (share < t.size() && !IsPathSeparator(t[share])) ++share;
    return share;
  }
  return 0;
}

// "." and ".." resolved, separators made "\"; false when ".." climbs above
// the start of a rooted path.
bool Normalise(std::u16string_view t, std::u16string* out) {
  const size_t driveLength = DriveLength(t);
  std::u16string drive(t.substr(0, driveLength));
  std::replace(drive.begin(), drive.end(), u'/', u'\\');
  std::u16string_view rest = t.substr(driveLength);
  const bool rooted = !rest.empty() && IsPathSeparator(rest[0]);
  const bool trailing = !rest.empty() && IsPathSeparator(rest.back());
  std::vector<std::u16string> parts;
  size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && IsPathSeparator(rest[i])) ++i;
    size_t end = i;
    while (end < rest.size() && !IsPathSeparator(rest[end])) ++end;
    if (end > i) {
      std::u16string part(rest.substr(i, end - i));
      if (part == u".") {
      } else if (part == u"..") {
        // A ".." removes the component before it, unless there is none left or that one is itself
        // a kept "..". A plain relative path then keeps it: "a\..\..\b" becomes "..\b". A path
        // with a drive part fails instead, even the drive-relative "C:..".
        if (!parts.empty() && parts.back() != u"..") {
          parts.pop_back();
        } else if (rooted || driveLength) {
          return false;
        } else {
          parts.push_back(part);
        }
      } else {
        parts.push_back(part);
      }
    }
    i = end;
  }
  std::u16string result = drive;
  if (rooted) result += u'\\';
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k) result += u'\\';
    result += parts[k];
  }
  // The final separator is kept only after a component; for "C:\" the root separator is already in
  // the result and a second one would double it.
  if (trailing && !parts.empty()) result += u'\\';
  *out = result;
  return true;
}

}  // namespace

// Each output may be null, and those given are cleared first, so a failed call leaves them empty.
// "C:\a\b.txt" gives drive "C:", folder "\a\", name "b.txt" and extension "txt"; drive, folder and
// name put together give the path again.
VdaResult VdaSplitPath(const char16_t* path, std::u16string* drive, std::u16string* folder,
                       std::u16string* name, std::u16string* extension) {
  for (std::u16string* out : {drive, folder, name, extension})
    if (out) out->clear();
  if (!path) return kVdaErrBadName;
  std::u16string_view t(path);
  const int32_t kind = KindOf(t);
  if (kind == kVdaPathText) return kVdaErrBadName;
  size_t driveLength = kind == kVdaPathInternet ? 0 : DriveLength(t);
  std::u16string_view rest = t.substr(driveLength);
  const size_t last = rest.find_last_of(u"\\/");
  std::u16string_view folderPart =
      last == std::u16string_view::npos ? u"" : rest.substr(0, last + 1);
  std::u16string_view namePart = last == std::u16string_view::npos ? rest : rest.substr(last + 1);
  if (drive) *drive = std::u16string(t.substr(0, driveLength));
  if (folder) *folder = std::u16string(folderPart);
  if (name) *name = std::u16string(namePart);
  const size_t dot = namePart.find_last_of(u'.');
  // A name whose only dot comes first, such as ".profile", has no extension.
  if (extension && dot != std::u16string_view::npos && dot > 0)
    *extension = std::u16string(namePart.substr(dot + 1));
  return 0;
}

VdaResult VdaComposePath(const char16_t* first, const char16_t* second, uint32_t operation,
                         std::u16string* out) {
  if (!out) return kVdaErrBadObject;
  out->clear();
  if (!first) return kVdaErrBadName;
  std::u16string_view a(first);
  if (KindOf(a) == kVdaPathText) return kVdaErrBadName;
  // This branch runs before operation is looked at, so an address gets the same treatment whatever
  // the operation.
  if (KindOf(a) == kVdaPathInternet) {
    // Addresses are not file-system paths: kept as they are.
    *out = std::u16string(a);
    if (second && *second) {
      if (!out->empty() && out->back() != u'/') *out += u'/';
      *out += second;
    }
    return 0;
  }
  switch (operation) {
    case kVdaComposeNormalise:
    case kVdaComposeFull:
      return Normalise(a, out) ? 0 : kVdaErrBadName;
    case kVdaComposeJoin:
    case kVdaComposeResolve: {
      // A null second part means the first is normalised alone, while an empty one is of kind
      // kVdaPathText and is refused just below.
      if (!second) return Normalise(a, out) ? 0 : kVdaErrBadName;
      std::u16string_view b(second);
      if (KindOf(b) == kVdaPathText) return kVdaErrBadName;
      // Resolve: first is the name, second the folder; a full name stays.
      std::u16string_view folder = operation == kVdaComposeJoin ? a : b;
      std::u16string_view name = operation == kVdaComposeJoin ? b : a;
      if (operation == kVdaComposeResolve) {
        const int32_t kind = KindOf(name);
        if (kind == kVdaPathFull || kind == kVdaPathNetwork)
          return Normalise(name, out) ? 0 : kVdaErrBadName;
      }
      if (KindOf(folder) == kVdaPathInternet) {
        // A name in an address folder joins it with "/"; the address is no
        // file-system path to normalise.
        *out = std::u16string(folder);
        if (!out->empty() && out->back() != u'/' && !name.empty()) *out += u'/';
        *out += name;
        return 0;
      }
      std::u16string joined(folder);
      // A separator is added only where neither side brings one. A bare "C:" gets none, because
      // "C:" with "a" must stay the drive-relative "C:a" and not turn into the root path "C:\a".
      if (!joined.empty() && !IsPathSeparator(joined.back()) && !name.empty() &&
          !IsPathSeparator(name[0]) && !(joined.size() == 2 && HasDrive(joined)))
        joined += u'\\';
      joined += name;
      return Normalise(joined, out) ? 0 : kVdaErrBadName;
    }
    default:
      return kVdaErrBadName;
  }
}

VdaResult VdaPathKind(const char16_t* text, uint32_t query, int32_t* kind) {
  if (!kind) return kVdaErrBadObject;
  // Queries 0 and 4 are answered alike; null text counts as empty and gives kVdaPathText.
  if (query != 0 && query != 4) return kVdaErrBadName;
  *kind = KindOf(text ? std::u16string_view(text) : std::u16string_view());
  return 0;
}

VdaResult VdaIsFullPath(const char16_t* path) {
  if (!path) return kVdaErrBadName;
  const int32_t kind = KindOf(path);
  return kind == kVdaPathFull || kind == kVdaPathNetwork || kind == kVdaPathInternet
             ? 0
             : kVdaErrBadName;
}

// The name comes first and the folder second, as the resolve operation expects. Unlike
// VdaComposePath, this call insists on a folder; a name that is already full still wins over it.
VdaResult VdaCombinePath(const char16_t* name, const char16_t* folder, std::u16string* out) {
  if (!out) return kVdaErrBadObject;
  out->clear();
  if (!name || !folder || !*folder) return kVdaErrBadName;
  return VdaComposePath(name, folder, kVdaComposeResolve, out);
}

namespace {

constexpr size_t kMostNameUnits = 32767;
constexpr size_t kLeastSchemeUnits = 2;
constexpr std::u16string_view kAddressMark = u"://";

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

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

// "\\server\share": two separators, a server name, a separator and a share
// name.
bool IsServerShare(std::u16string_view name) {
  if (name.size() < 2 || !IsPathSeparator(name[0]) || !IsPathSeparator(name[1])) return false;
  const std::u16string_view rest = name.substr(2);
  const size_t split = rest.find_first_of(u"\\/");
  // Refuses an empty server name (split is 0), a missing share ("\\srv") and an empty share
  // ("\\srv\").
  return split != 0 && split != std::u16string_view::npos && split + 1 < rest.size() &&
         !IsPathSeparator(rest[split + 1]);
}

// Looks at shape alone, with no test for bad characters or device names. For a path the second
// value is 1 when it starts at a drive root or a share, so "C:a" gets 0; for an address it is 1
// when VdaIsRemoteName agrees.
VDANAMEKIND Analyse(std::u16string_view name) {
  if (IsAddress(name)) return {kVdaNameAddress, VdaIsRemoteName(name) ? 1u : 0u};
  const bool drive = HasDrive(name);
  if (!drive && name.find_first_of(u"\\/") == std::u16string_view::npos) return {kVdaNameBare, 0};
  const bool complete =
      (drive && name.size() > 2 && IsPathSeparator(name[2])) || IsServerShare(name);
  return {kVdaNamePath, complete ? 1u : 0u};
}

}  // namespace

VdaResult VdaAnalyzePath(const char16_t* name, VDANAMEKIND* answer) {
  BwVdaProbe().Record("VdaAnalyzePath");
  if (const std::optional<int32_t> failed = BwVdaProbe().TakeFailure("VdaAnalyzePath")) {
    return *failed;
  }
  // The answer is written only on success; every failing return leaves the caller's value as it
  // was.
  if (!name || !answer) return kVdaErrBadName;
  const std::u16string_view text(name);
  if (text.empty() || text.size() > kMostNameUnits) return kVdaErrBadName;
  *answer = Analyse(text);
  return 0;
}
