/*
 * Translates file names between their Windows and Linux forms. Drive Z: is the Linux root and C: a
 * folder chosen by the environment. Towards Linux, each component is looked up on disk so that a
 * name in another case finds the existing entry; towards Windows the change is purely textual. The
 * rest maps module names to library names and matches wildcards.
 */
#include "win/Paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>

#include "win/Text.h"

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// Appends one component to folder, taking the entry of another case when the
// exact one does not exist.
std::string Join(const std::string& folder, const std::string& part) {
  std::string exact = folder == "/" ? "/" + part : folder + "/" + part;
  // A name that exists exactly wins over one of another case. A name with no match is returned as
  // given, so a path to a file still to be created works.
  if (part == "." || part == ".." || Exists(exact)) return exact;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return exact;
  std::string found;
  while (dirent* e = ::readdir(dir)) {
    if (SameIgnoringCase(e->d_name, part)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(dir);
  if (found.empty()) return exact;
  return folder == "/" ? "/" + found : folder + "/" + found;
}

// Only s is folded, so tail must be given in lower case.
bool EndsWithIgnoringCase(std::u16string_view s, std::u16string_view tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    char16_t a = s[s.size() - tail.size() + i];
    char16_t b = tail[i];
    if (a >= u'A' && a <= u'Z') a = static_cast<char16_t>(a - u'A' + u'a');
    if (a != b) return false;
  }
  return true;
}

}  // namespace

namespace win {

std::string DriveCFolder() {
  // A variable that is set but empty counts as unset, here and below.
  if (const char* c = std::getenv("BW_DRIVE_C"); c && *c) return c;
  std::string base;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
    base = x;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.local/share";
  } else {
    base = "/tmp";
  }
  return base + "/dravik/drive_c";
}

// Drives other than C: and Z: give nullopt; a path starting with a separator begins at the Linux
// root. If C: is /d and holds only "docs", then C:\Docs\a.txt becomes /d/docs/a.txt.
std::optional<std::string> LinuxPathFromWindows(std::u16string_view path) {
  std::string folder;
  std::u16string_view rest = path;
  if (path.size() >= 2 && path[1] == u':') {
    char16_t drive = path[0];
    if (drive == u'z' || drive == u'Z') {
      folder = "/";
    } else if (drive == u'c' || drive == u'C') {
      folder = DriveCFolder();
    } else {
      return std::nullopt;
    }
    rest = path.substr(2);
  } else if (!path.empty() && (path[0] == u'\\' || path[0] == u'/')) {
    folder = "/";
  }
  bool relative = folder.empty();
  std::string result = relative ? "." : folder;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find_first_of(u"\\/", start);
    if (end == std::u16string_view::npos) end = rest.size();
    // Empty components are skipped, so doubled and trailing separators vanish.
    if (end > start) result = Join(result, WideToUtf8(rest.substr(start, end - start)));
    start = end + 1;
  }
  // An empty path stays ".".
  if (relative && result.size() > 2) return result.substr(2);  // drop the leading "./"
  return result;
}

std::u16string WindowsPathFromLinux(std::string_view path) {
  std::string drive = "Z:";
  std::string rest(path);
  std::string c = DriveCFolder();
  // The C: folder is tested first because it also lies under Z:. The added slash keeps a sibling
  // whose name merely begins the same from matching.
  if (rest.rfind(c + "/", 0) == 0 || rest == c) {
    drive = "C:";
    rest = rest.substr(c.size());
    if (rest.empty()) rest = "/";
  }
  if (rest.empty() || rest[0] != '/') {
    std::u16string relative = Utf8ToWide(rest);
    for (auto& ch : relative) {
      if (ch == u'/') ch = u'\\';
    }
    return relative;
  }
  std::u16string out = Utf8ToWide(drive + rest);
  for (auto& ch : out) {
    if (ch == u'/') ch = u'\\';
  }
  return out;
}

// "Foo.DLL" gives "libFoo.so"; any other ending stays part of the name.
std::string LibraryFileName(std::u16string_view moduleFileName) {
  std::u16string_view stem = moduleFileName;
  if (EndsWithIgnoringCase(stem, u".dll") || EndsWithIgnoringCase(stem, u".ocx")) {
    stem = stem.substr(0, stem.size() - 4);
  }
  return "lib" + WideToUtf8(stem) + ".so";
}

std::u16string ModuleFileName(std::string_view linuxFileName) {
  std::string name(linuxFileName);
  // "lib" and ".so" take six characters, so a longer name leaves a stem: "libfoo.so" gives
  // "foo.dll", while "foo" gives "foo.exe".
  if (name.rfind("lib", 0) == 0 && name.size() > 6 && name.substr(name.size() - 3) == ".so") {
    return Utf8ToWide(name.substr(3, name.size() - 6) + ".dll");
  }
  return Utf8ToWide(name + ".exe");
}

bool MatchesFilePattern(std::u16string_view name, std::u16string_view pattern) {
  // "*.*" also matches names without a dot, which the loop below would refuse.
  if (pattern == u"*.*" || pattern == u"*") return true;
  auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
  size_t p = 0, n = 0, star = std::u16string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || fold(pattern[p]) == fold(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      mark = n;
    } else if (star != std::u16string_view::npos) {
      // On a mismatch the last star takes one character more and matching resumes behind it. For
      // "*.txt" and "a.b.txt", the first dot matches but "b" does not, so the star grows until it
      // covers "a.b".
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

}  // namespace win
