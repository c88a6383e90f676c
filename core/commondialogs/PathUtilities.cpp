/*
 * Takes apart, joins, trims and compares path texts held as strings in the system code page,
 * shortens them for display and does a little calendar arithmetic. Splitting, joining and
 * classifying widen the text to UTF-16, ask the typed-data library and narrow the answer again.
 * The other edits work on the bytes and walk them character by character, because the second byte
 * of a two-byte character can equal a separator or a letter. Shortening measures candidates in a
 * screen font through a short-lived object. Failures come back as empty text, false or a neutral
 * value.
 */
#include "PathUtilities.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "../framework/ResourceModules.h"
#include "bwvda/VdaPaths.h"
#include "win/Drives.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Paint.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace core::paths {

namespace {

constexpr char kEllipsis[] = "...";
// The face of the 9-point font: string 65322 of the core, this text when
// no resource module holds it.
constexpr UINT kFaceStringId = 65322;
constexpr char16_t kFallbackFace[] = u"ＭＳ Ｐゴシック";

std::u16string DisplayFace() {
  CBxWString face;
  if (LoadResourceStringW(face, kFaceStringId) && face.GetLength() > 0)
    return std::u16string(static_cast<LPCWSTR>(face));
  return kFallbackFace;
}

std::u16string Wide(const std::string& text) { return win::AnsiToWideLenient(text); }

std::string Ansi(const std::u16string& text) { return win::WideToAnsiLenient(text); }

bool IsLead(char c) { return IsDBCSLeadByte(static_cast<BYTE>(c)) != 0; }
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Start offsets of the characters of text.
std::vector<size_t> CharacterStarts(const std::string& text) {
  // A lead byte at the very end counts as a character of its own, so the walk stays inside the
  // text. Empty text gives no starts; callers that take the last one must test for that first.
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size();) {
    starts.push_back(i);
    i += IsLead(text[i]) && i + 1 < text.size() ? 2 : 1;
  }
  return starts;
}

// Whether the byte at index is the second byte of a two-byte character.
bool IsTrailByte(const std::string& text, size_t index) {
  // The walk has to begin at the front, since a byte's role depends on the bytes before it. An
  // index past the end gives false.
  for (size_t i = 0; i < text.size();) {
    const size_t step = IsLead(text[i]) && i + 1 < text.size() ? 2 : 1;
    if (index < i + step) return index != i;
    i += step;
  }
  return false;
}

// Holds the screen's device context with the measuring font selected for as long as the object
// lives. Copying is barred because two destructors would release the same context and font.
class ScreenText {
 public:
  ScreenText() : dc_(GetDC(nullptr)) {
    HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
    if (!font) {
      // Adding 36, half of 72, rounds to the nearest pixel: at 96 dots per inch (864 + 36) / 72
      // gives 12. The negative sign asks for the character height instead of the cell height.
      const int pixels = -((9 * GetDeviceCaps(dc_, LOGPIXELSY) + 36) / 72);
      const std::u16string face = DisplayFace();
      own_ = CreateFontW(pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                         reinterpret_cast<LPCWSTR>(face.c_str()));
      font = own_ ? own_ : GetStockObject(SYSTEM_FONT);
    }
    old_ = SelectObject(dc_, font);
  }
  ~ScreenText() {
    // The previous font goes back first, as a font still selected into a context cannot be
    // deleted. A stock font is not held in own_ and so is not deleted.
    SelectObject(dc_, old_);
    if (own_) DeleteObject(own_);
    ReleaseDC(nullptr, dc_);
  }
  ScreenText(const ScreenText&) = delete;
  ScreenText& operator=(const ScreenText&) = delete;

  int Width(const std::string& text) const {
    const std::u16string wide = Wide(text);
    SIZE size{};
    GetTextExtentPoint32W(dc_, reinterpret_cast<LPCWSTR>(wide.c_str()),
                          static_cast<int>(wide.size()), &size);
    return size.cx;
  }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
  HFONT own_ = nullptr;
};

// Cuts the end in two passes: five bytes at a time while the text is more than ten blanks too
// wide, then one character at a time until text and dots together are narrower than the width. A
// text exactly as wide as the limit is shortened too. When nothing fits, the dots alone are
// returned, whatever their width.
std::string ShortenEnd(const ScreenText& m, const std::string& text, int width) {
  if (m.Width(text) < width) return text;
  std::string t = text;
  const int blanks = m.Width(std::string(10, ' '));
  while (!t.empty() && m.Width(t) > width + blanks) {
    size_t cut = std::min<size_t>(5, t.size());
    // If the first byte to go is the second half of a character, its lead byte goes as well, so no
    // half character stays at the end.
    if (IsTrailByte(t, t.size() - cut)) cut = std::min(cut + 1, t.size());
    t.resize(t.size() - cut);
  }
  const int dots = m.Width(kEllipsis);
  while (!t.empty() && m.Width(t) + dots >= width) {
    t.resize(CharacterStarts(t).back());
  }
  return t + kEllipsis;
}

// Keeps the first component and as many of the last ones as fit: "C:\a\b\c.txt" may become
// "C:\...\b\c.txt". Unlike the cut at the end, a text exactly as wide as the limit stays whole.
std::string ShortenPathMiddle(const ScreenText& m, const std::string& text, int width) {
  if (m.Width(text) <= width) return text;
  const std::vector<std::string> parts = SplitPathComponents(text);
  if (parts.empty()) return ShortenEnd(m, text, width);
  const std::string head = parts[0] + kEllipsis;
  auto stripped = [](const std::string& part) {
    std::string s = part;
    while (!s.empty() && IsSeparator(s.back()) && !IsTrailByte(s, s.size() - 1)) s.pop_back();
    return s;
  };
  std::string tail;
  bool anyFit = false;
  // Grows the tail from the last component backwards and stops at the first that does not fit.
  // Each is joined by the separator that ended its predecessor, so a "/" stays a "/". Index 0 is
  // left out because the head already shows it; a single component skips the loop.
  for (size_t i = parts.size() - 1; i >= 1; --i) {
    const std::string& before = parts[i - 1];
    const std::string candidate =
        std::string(1, before.empty() ? '\\' : before.back()) + stripped(parts[i]) + tail;
    if (m.Width(head + candidate) > width) break;
    tail = candidate;
    anyFit = true;
  }
  if (anyFit) return head + tail;
  // Not even the last component: the longest end of the whole text.
  const int headWidth = m.Width(head);
  // Stays empty when not even the last character fits; the head is then returned alone, even if it
  // is wider than the limit.
  std::string end;
  const std::vector<size_t> starts = CharacterStarts(text);
  for (size_t k = starts.size(); k-- > 0;) {
    std::string candidate = text.substr(starts[k]);
    if (headWidth + m.Width(candidate) > width) break;
    end = candidate;
  }
  return head + end;
}

}  // namespace

void SplitPath(const std::string& path, std::string* drive, std::string* folder, std::string* name,
               std::string* extension) {
  std::u16string d, f, n, e;
  // The results are cleared before the path is read, so path must not be one of the output
  // strings. A failed split leaves them all empty; a null output is skipped.
  for (std::string* out : {drive, folder, name, extension})
    if (out) out->clear();
  if (VdaSplitPath(Wide(path).c_str(), &d, &f, &n, &e) != 0) return;
  if (drive) *drive = Ansi(d);
  if (folder) *folder = Ansi(f);
  if (name) *name = Ansi(n);
  if (extension) *extension = Ansi(e);
}

std::string GetFolderPart(const std::string& path) {
  std::string drive, folder;
  SplitPath(path, &drive, &folder, nullptr, nullptr);
  return drive + folder;
}

std::string GetNamePart(const std::string& path) {
  std::string name;
  SplitPath(path, nullptr, nullptr, &name, nullptr);
  return name;
}

std::string GetExtension(const std::string& path) {
  std::string extension;
  SplitPath(path, nullptr, nullptr, nullptr, &extension);
  return extension;
}

std::string GetNameWithoutExtension(const std::string& path) {
  std::string name, extension;
  SplitPath(path, nullptr, nullptr, &name, &extension);
  // The name part still contains the extension, and the extension is counted without its dot,
  // hence the extra 1: for "a.txt", 5 - 3 - 1 leaves "a".
  if (!extension.empty()) name.resize(name.size() - extension.size() - 1);
  return name;
}

std::string GetPathWithoutExtension(const std::string& path) {
  return GetFolderPart(path) + GetNameWithoutExtension(path);
}

// Each component keeps the separators that follow it, so the parts put together give the path
// again. Leading separators belong to the first component: "\\srv\share\a" gives "\\srv\",
// "share\" and "a". An empty path gives no parts.
std::vector<std::string> SplitPathComponents(const std::string& path) {
  std::vector<std::string> parts;
  std::string current;
  bool started = false;  // past the separators at the start
  for (size_t i = 0; i < path.size();) {
    if (IsLead(path[i]) && i + 1 < path.size()) {
      current.append(path, i, 2);
      started = true;
      i += 2;
      continue;
    }
    const char c = path[i++];
    current.push_back(c);
    if (!IsSeparator(c)) {
      started = true;
      continue;
    }
    if (!started) continue;
    // A run of separators stays with one component; the cut comes after its last one.
    if (i < path.size() && IsSeparator(path[i])) continue;
    parts.push_back(current);
    current.clear();
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

// Without a second text the caller's operation is ignored and operation 1 is used. A failure gives
// an empty string, which callers must tell from a path themselves.
std::string ComposePath(const std::string& first, const std::string* second, uint32_t operation) {
  std::u16string out;
  const std::u16string a = Wide(first);
  std::u16string b;
  if (second) b = Wide(*second);
  if (VdaComposePath(a.c_str(), second ? b.c_str() : nullptr, second ? operation : 1, &out) != 0)
    return {};
  return Ansi(out);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  return ComposePath(folder, &name, kVdaComposeJoin);
}

// The name goes first and the base second, the reverse of JoinPath's order.
std::string ResolveNameInFolder(const std::string& name, const std::string& base) {
  return ComposePath(name, &base, kVdaComposeResolve);
}

bool GetParentFolder(const std::string& path, std::string* parent) {
  parent->clear();
  std::u16string normal;
  if (VdaComposePath(Wide(path).c_str(), nullptr, kVdaComposeFull, &normal) != 0) return false;
  std::string text = Ansi(normal);
  std::string drive, folder;
  SplitPath(text, &drive, &folder, nullptr, nullptr);
  if (folder.empty() && drive.empty()) return false;
  if (folder.size() == 1 && IsSeparator(folder[0])) return false;  // directly under the root
  // With a final separator left on, the folder part would be the path itself and not its parent.
  if (!text.empty() && IsSeparator(text.back()) && !IsTrailByte(text, text.size() - 1))
    text.pop_back();
  *parent = GetFolderPart(text);
  return !parent->empty();
}

std::string CombinePath(const std::string& name, const std::string& folder) {
  std::u16string out;
  if (VdaCombinePath(Wide(name).c_str(), Wide(folder).c_str(), &out) == 0) return Ansi(out);
  // When the library cannot combine the two, the name comes back alone.
  return folder.empty() || !name.empty() ? name : std::string();
}

bool IsFullPath(const std::string& text) { return VdaIsFullPath(Wide(text).c_str()) == 0; }

std::string ProcessCurrentFolder() {
  char folder[1024];
  // A folder too long for the buffer makes the call fail and gives an empty string.
  if (!::getcwd(folder, sizeof folder)) return {};
  return win::WideToAnsiLenient(win::WindowsPathFromLinux(folder));
}

// Removes two separators at most, so "C:\a\\" becomes "C:\a". A root loses its separator too:
// "C:\" becomes "C:".
void RemoveTrailingSeparator(std::string& text) {
  for (int i = 0; i < 2; ++i) {
    if (text.empty() || !IsSeparator(text.back()) || IsTrailByte(text, text.size() - 1)) return;
    text.pop_back();
  }
}

// Strips blanks and dots in any mix from the end. If a dot was among them and noDot is false, one
// dot is put back and 1 returned: "a. ." becomes "a.", while with noDot it becomes "a" and the
// result is 0.
int TrimNameEnd(std::string& name, bool noDot) {
  bool dotRemoved = false;
  while (!name.empty() && (name.back() == ' ' || name.back() == '.') &&
         !IsTrailByte(name, name.size() - 1)) {
    if (name.back() == '.') dotRemoved = true;
    name.pop_back();
  }
  if (dotRemoved && !noDot) {
    name.push_back('.');
    return 1;
  }
  return 0;
}

// Takes off one dot only, so "a.." becomes "a."; "." and ".." stay as they are.
int RemoveTrailingDot(std::string& text) {
  if (text.size() < 2 || text == ".." || text.back() != '.' || IsTrailByte(text, text.size() - 1))
    return 0;
  text.pop_back();
  return 1;
}

// The replacement comes before the searched text in the arguments. Matches are tried only where a
// character starts, and inserted text is not searched again, so "&" can be replaced by "&&". The
// result tells whether anything was replaced, not how often.
int ReplaceAll(std::string& text, const std::string& replacement, const std::string& searched) {
  if (searched.empty()) return 0;
  std::string out;
  bool replaced = false;
  const std::vector<size_t> starts = CharacterStarts(text);
  size_t k = 0;
  while (k < starts.size()) {
    const size_t at = starts[k];
    if (text.compare(at, searched.size(), searched) == 0) {
      out += replacement;
      replaced = true;
      // Characters that began inside the match are skipped, and the search goes on at the first
      // one after it.
      const size_t next = at + searched.size();
      while (k < starts.size() && starts[k] < next) ++k;
      continue;
    }
    const size_t end = k + 1 < starts.size() ? starts[k + 1] : text.size();
    out.append(text, at, end - at);
    ++k;
  }
  text = out;
  return replaced ? 1 : 0;
}

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Two-byte characters must match exactly. Folding their second byte like a letter would make
    // different characters equal, as it may lie in the range of "A" to "Z".
    if (IsLead(a[i]) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Cuts between characters, so the result may be a byte shorter than allowed: "ab" and a two-byte
// character cut to 3 bytes gives "ab".
std::string CutToBytes(const std::string& text, size_t most) {
  if (text.size() <= most) return text;
  size_t end = 0;
  for (size_t start : CharacterStarts(text)) {
    if (start > most) break;
    end = start;
  }
  // The character at `end` is cut unless it ends within the bytes.
  const size_t width = IsLead(text[end]) && end + 1 < text.size() ? 2 : 1;
  if (end + width <= most) end += width;
  return text.substr(0, end);
}

int ReplaceChar(std::string& text, char replacement, char searched) {
  return ReplaceAll(text, std::string(1, replacement), std::string(1, searched));
}

int GetPathKind(const std::string& path) {
  int32_t kind = 0;
  // A failed classification reads as kind 0, so callers cannot tell it from a path the library
  // itself gives that kind.
  return VdaPathKind(Wide(path).c_str(), 0, &kind) == 0 ? kind : 0;
}

// True for ".txt"; false for ".", ".." and "a.txt".
bool IsExtensionPattern(const std::string& name) {
  return name.size() > 1 && name[0] == '.' && name[1] != '.';
}

bool IsPathLikeKind(const std::string& text, bool lastCharacter) {
  std::string probe = text;
  if (lastCharacter && !text.empty()) probe = text.substr(CharacterStarts(text).back());
  int32_t kind = 0;
  // A text the library cannot classify counts as a path.
  if (VdaPathKind(Wide(probe).c_str(), 4, &kind) != 0) return true;
  return kind != kVdaPathText;
}

bool IsRemovableDrive(const std::string& path) {
  if (path.empty()) return false;
  // Only the first byte is used, as the drive letter, so the path must begin with its drive:
  // "D:\a" asks about "D:\".
  const std::string root = std::string(1, path[0]) + ":\\";
  const UINT type = GetDriveTypeA(root.c_str());
  return type == DRIVE_REMOVABLE || type == DRIVE_CDROM;
}

std::string GetSystemPath(const std::string& path) {
  constexpr uint32_t kOpenForInformation = 0x10006;
  const std::u16string wide = Wide(path);
  VdaObject text = nullptr;
  if (VdaObjectFromText(wide.c_str(), 1, 0, &text) < 0) return {};
  const auto length = static_cast<int32_t>(wide.size());
  VdaHandle file = kVdaNoHandle;
  const VdaResult opened = VdaOpenByName(kOpenForInformation, text, &file, &length);
  // The name object serves only the open, so it is released before the result is tested and both
  // outcomes free it.
  VdaFreeObject(text);
  if (opened < 0) return {};
  VdaObject answer = nullptr;
  std::string out;
  if (VdaQueryInformation(file, kVdaInfoSystemPath, &answer) >= 0 && answer) {
    // The answer is copied out here because its object is freed just below.
    out = Ansi(static_cast<const char16_t*>(answer));
  }
  VdaFreeObject(answer);
  VdaCloseFile(file);
  return out;
}

// Each item begins with a 16-bit count, low byte first, that includes the count itself; a zero
// count ends the list. The two bytes of that terminator are included: one item of 20 bytes gives
// 22, an empty list 2, null 0. The list must be terminated, since nothing else stops the walk.
size_t GetIdListSize(const uint8_t* list) {
  size_t total = 0;
  if (!list) return 0;
  for (;;) {
    const size_t length = list[total] | (list[total + 1] << 8);
    if (length == 0) return total + 2;
    total += length;
  }
}

int MeasureDisplayText(const std::string& text) { return ScreenText().Width(text); }

void ShortenForDisplay(std::string* out, const std::string& text, int mode, int width,
                       bool doubleAmpersands) {
  const ScreenText m;
  switch (mode) {
    case 1:
      *out = ShortenEnd(m, text, width);
      break;
    case 2:
      *out = ShortenPathMiddle(m, text, width);
      break;
    // The width applies to the text between the quotes; the quotes come on top of it.
    case 3:
      *out = "'" +
             (IsPathLikeKind(text, false) ? ShortenPathMiddle(m, text, width)
                                          : ShortenEnd(m, text, width)) +
             "'";
      break;
    default:
      *out = text;
      break;
  }
  // Controls take a single "&" as the mark of an access key, so it is doubled to be shown. This
  // comes after shortening, so that the widths are measured on the text as it will appear.
  if (doubleAmpersands && !text.empty()) ReplaceAll(*out, "&&", "&");
}

int DaysInMonth(int year, int month) {
  switch (month) {
    case 2:
      // Century years are leap years only when divisible by 400: 2000 has 29 days, 1900 has 28.
      return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    default:
      return 31;
  }
}

// Days are applied first, carrying through months and years, and the months and years are added to
// the date that results.
Date AddToDate(Date date, int years, int months, int days) {
  int y = date.year, m = date.month, d = date.day;
  if (days != 0) {
    d += days;
    while (d > DaysInMonth(y, m)) {
      d -= DaysInMonth(y, m);
      if (++m > 12) {
        m = 1;
        ++y;
      }
    }
    // The month steps back before its length is added, because the days borrowed are those of the
    // earlier month: 1 March 2024 less one day gives day 0, then 0 + 29, the 29th of February.
    while (d < 1) {
      if (--m < 1) {
        m = 12;
        --y;
      }
      d += DaysInMonth(y, m);
    }
  }
  // Months are counted from 0 here. Integer division rounds toward zero, so negative totals need
  // their own form to round down: January less one month gives total -1, carry -1 and month 12 of
  // the year before.
  int total = (m - 1) + months;
  int carry = total >= 0 ? total / 12 : -((11 - total) / 12);
  m = total - carry * 12 + 1;
  y += carry + years;
  return Date{static_cast<uint16_t>(y), static_cast<uint16_t>(m), static_cast<uint16_t>(d)};
}

}  // namespace core::paths
