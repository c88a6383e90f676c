/*
 * Answers Win32 profile string queries from INI text. The file is read anew for each call through
 * a translated Windows path, then walked line by line, with views into that text handed from Lines
 * to the lookup functions. The Bw functions take the text itself, so they need no file. Results
 * leave through CopyCut for one value or CopyList for a list, and both close the buffer within its
 * size. A value that is not found, or a file that cannot be read, gives the caller's default text.
 */
#include "win/Profile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "win/Paths.h"
#include "win/Text.h"
#include "win/WindowsDirectory.h"

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldAscii(x) == FoldAscii(y);
         });
}

// Takes off one pair of equal quotes. The size test keeps a lone quote character, which is its own
// front and back.
std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// One line of the text at a time; the text ends at its first NUL.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}
  std::optional<std::string_view> Next() {
    if (at_ >= text_.size()) return std::nullopt;
    const size_t end = std::min(text_.find_first_of("\r\n", at_), text_.size());
    const std::string_view line = text_.substr(at_, end - at_);
    at_ = end;
    // A CR LF pair counts as one line end, so "a\r\n\r\nb" gives "a", an empty line and "b".
    if (at_ < text_.size() && text_[at_] == '\r') ++at_;
    if (at_ < text_.size() && text_[at_] == '\n') ++at_;
    return line;
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

// The name of a section line "[name]" (to its "]", else the line's end).
std::optional<std::string_view> SectionOf(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  return Trim(line.substr(0, line.find(']')));
}

bool IsComment(std::string_view line) {
  line = Trim(line);
  return !line.empty() && line.front() == ';';
}

// Calls visit(key, value, hasValue) for each line of the first section of
// that name, until it answers false.
template <typename Visit>
void ForEachLineOf(std::string_view text, std::string_view section, Visit visit) {
  Lines lines(text);
  bool inside = false;
  bool seen = false;
  while (std::optional<std::string_view> line = lines.Next()) {
    if (std::optional<std::string_view> name = SectionOf(*line)) {
      // The next section line, whatever its name, ends the walk, so a repeated section later in
      // the text adds nothing.
      if (inside) return;
      inside = !seen && SameName(*name, Trim(section));
      seen = seen || inside;
      continue;
    }
    if (!inside || IsComment(*line) || Trim(*line).empty()) continue;
    // The first "=" splits the line, so a value may hold more of them: "a = b=c" gives the key a
    // and the value b=c.
    const size_t equals = line->find('=');
    if (equals == std::string_view::npos) {
      if (!visit(Trim(*line), std::string_view(), false)) return;
    } else if (!visit(Trim(line->substr(0, equals)), Trim(line->substr(equals + 1)), true)) {
      return;
    }
  }
}

std::optional<std::string> ReadFileText(LPCSTR fileName) {
  std::string name(fileName);
  // A bare file name is looked for in the Windows directory; a separator or a drive colon leaves
  // the name as given.
  if (name.find_first_of("\\/:") == std::string::npos) {
    name = std::string(kWindowsDirectory) + "\\" + name;
  }
  const std::optional<std::u16string> wide = win::AnsiToWide(name);
  if (!wide) return std::nullopt;
  const std::optional<std::string> path = win::LinuxPathFromWindows(*wide);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Needs a size of at least 1, as size - 1 would wrap round at 0; the caller turns 0 away. With
// size 4, "hello" becomes "hel" and the result is 3, the count without the NUL.
DWORD CopyCut(std::string_view text, LPSTR buffer, DWORD size) {
  const size_t n = std::min<size_t>(text.size(), size - 1);
  if (n > 0) std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return static_cast<DWORD>(n);
}

// Names each closed by a NUL, the list by a second one; a list that does
// not fit is cut after whole bytes and still closed by two NULs.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
  if (size < 2) {
    buffer[0] = 0;
    return 0;
  }
  size_t at = 0;
  for (const std::string& name : names) {
    // One byte is kept back for the closing NUL. With size 6 and the names ab and cd, ab fills
    // bytes 0 to 2; cd would bring the total to 6 against 5, so only its c is copied and two NULs
    // end the list. The result is 4.
    if (at + name.size() + 1 > size - 1) {
      if (at < size - 2) std::memcpy(buffer + at, name.data(), size - 2 - at);
      buffer[size - 2] = 0;
      buffer[size - 1] = 0;
      return size - 2;
    }
    std::memcpy(buffer + at, name.data(), name.size());
    at += name.size();
    buffer[at++] = 0;
  }
  buffer[at] = 0;
  // An empty list has no name to supply the first of the two NULs, so both are written here.
  if (at == 0) buffer[1] = 0;
  return static_cast<DWORD>(at);
}

}  // namespace

BwProfileLookup BwProfileValue(std::string_view text, std::string_view section,
                               std::string_view key) {
  BwProfileLookup lookup;
  ForEachLineOf(text, section, [&](std::string_view name, std::string_view value, bool hasValue) {
    // A key line without "=" is passed over, so a later line with the same key may still answer;
    // otherwise the first match wins.
    if (!hasValue || !SameName(name, Trim(key))) return true;
    lookup.found = true;
    lookup.value = std::string(Unquoted(value));
    return false;
  });
  return lookup;
}

std::vector<std::string> BwProfileSectionNames(std::string_view text) {
  std::vector<std::string> names;
  Lines lines(text);
  while (std::optional<std::string_view> line = lines.Next()) {
    if (std::optional<std::string_view> name = SectionOf(*line)) names.emplace_back(*name);
  }
  return names;
}

std::vector<std::string> BwProfileKeyNames(std::string_view text, std::string_view section) {
  std::vector<std::string> names;
  ForEachLineOf(text, section, [&](std::string_view name, std::string_view, bool) {
    names.emplace_back(name);
    return true;
  });
  return names;
}

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                               DWORD size, LPCSTR fileName) {
  if (!buffer || size == 0) return 0;
  const std::optional<std::string> text = fileName ? ReadFileText(fileName) : std::nullopt;
  // A null section asks for the section names, whatever the key is; a null key alone asks for the
  // keys of the section.
  if (text && !section) return CopyList(BwProfileSectionNames(*text), buffer, size);
  if (text && !key) return CopyList(BwProfileKeyNames(*text, section), buffer, size);
  if (text && section && key) {
    const BwProfileLookup lookup = BwProfileValue(*text, section, key);
    if (lookup.found) return CopyCut(lookup.value, buffer, size);
  }
  std::string_view fallback = defaultText ? defaultText : "";
  const size_t last = fallback.find_last_not_of(' ');
  fallback = last == std::string_view::npos ? std::string_view() : fallback.substr(0, last + 1);
  return CopyCut(fallback, buffer, size);
}

DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                        DWORD size) {
  return GetPrivateProfileStringA(section, key, defaultText, buffer, size, kSystemProfile);
}
