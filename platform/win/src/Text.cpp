#include "win/Text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// One iconv descriptor per thread and direction, opened on first use.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts the whole input. With replacement set, an input unit that does
  // not convert is skipped (unitSize bytes) and replacement is written in its
  // place; without it, the conversion fails.
  std::optional<std::string> Run(const char* in, size_t inSize, size_t unitSize,
                                 const std::string* replacement) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.resize(inSize * 2 + 16);
    char* src = const_cast<char*>(in);
    size_t srcLeft = inSize;
    size_t produced = 0;
    while (srcLeft > 0) {
      char* dst = out.data() + produced;
      size_t dstLeft = out.size() - produced;
      size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      produced = out.size() - dstLeft;
      if (r != static_cast<size_t>(-1)) break;
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
        continue;
      }
      if (!replacement) return std::nullopt;
      size_t skip = std::min(unitSize, srcLeft);
      src += skip;
      srcLeft -= skip;
      out.resize(std::max(out.size(), produced + replacement->size() + 16));
      std::memcpy(out.data() + produced, replacement->data(), replacement->size());
      produced += replacement->size();
    }
    out.resize(produced);
    return out;
  }

 private:
  iconv_t cd_;
};

Converter& AnsiToUtf16() {
  thread_local Converter c("UTF-16LE", "CP932");
  return c;
}
Converter& Utf16ToAnsi() {
  thread_local Converter c("CP932", "UTF-16LE");
  return c;
}
std::u16string BytesToWide(const std::string& bytes) {
  std::u16string w(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < w.size(); ++i) {
    w[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                 (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return w;
}

std::string WideToBytes(std::u16string_view w) {
  std::string bytes(w.size() * 2, '\0');
  for (size_t i = 0; i < w.size(); ++i) {
    bytes[2 * i] = static_cast<char>(w[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(w[i] >> 8);
  }
  return bytes;
}

bool KnownCodePage(UINT codePage) {
  return codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_SHIFT_JIS ||
         codePage == CP_UTF8;
}

// Lead bytes of the multi-byte UTF-8 forms: the sequence length, the bits
// the lead byte carries and the least code point of that length (anything
// less is an overlong form).
struct Utf8Lead {
  unsigned char first;
  unsigned char last;
  size_t length;
  unsigned char mask;
  uint32_t least;
};
constexpr Utf8Lead kUtf8Leads[] = {
    {0xC2, 0xDF, 2, 0x1F, 0x80}, {0xE0, 0xEF, 3, 0x0F, 0x800}, {0xF0, 0xF4, 4, 0x07, 0x10000}};
constexpr uint32_t kLastCodePoint = 0x10FFFF;
constexpr char16_t kHighSurrogates = 0xD800;
constexpr char16_t kLowSurrogates = 0xDC00;
constexpr char16_t kSurrogatesEnd = 0xE000;
constexpr uint32_t kFirstSupplementary = 0x10000;
// A unit that is no character of any code page.
constexpr char16_t kNoCharacter = 0xFFFF;

// The code page's default character for an unconvertible byte (KATAKANA
// MIDDLE DOT, as code page 932 answers it).
constexpr char16_t kLostByte = 0x30FB;
const std::string kWideReplacement = WideToBytes(std::u16string(1, kLostByte));
// U+FFFD REPLACEMENT CHARACTER in UTF-8.
const std::string kUtf8Replacement = "\xEF\xBF\xBD";

// The code point of the well-formed UTF-8 character text begins with, and
// its length in bytes; 0 for anything else.
size_t DecodeUtf8Char(std::string_view text, uint32_t* code) {
  if (text.empty()) return 0;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  if (byte(0) < 0x80) {
    *code = byte(0);
    return 1;
  }
  const Utf8Lead* lead =
      std::find_if(std::begin(kUtf8Leads), std::end(kUtf8Leads),
                   [&](const Utf8Lead& l) { return byte(0) >= l.first && byte(0) <= l.last; });
  if (lead == std::end(kUtf8Leads) || text.size() < lead->length) return 0;
  uint32_t c = byte(0) & lead->mask;
  for (size_t i = 1; i < lead->length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (byte(i) & 0x3F);
  }
  bool surrogate = c >= kHighSurrogates && c < kSurrogatesEnd;
  if (c < lead->least || surrogate || c > kLastCodePoint) return 0;
  *code = c;
  return lead->length;
}

void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < kFirstSupplementary) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-8 to UTF-16, by hand rather than through iconv so that it works at any
// time, also while the process ends: each byte that begins no well-formed
// character becomes the replacement, or fails the conversion without one.
std::optional<std::u16string> DecodeUtf8(std::string_view text, bool replace) {
  std::u16string out;
  out.reserve(text.size());
  while (!text.empty()) {
    uint32_t c = 0;
    size_t length = DecodeUtf8Char(text, &c);
    if (length == 0) {
      if (!replace) return std::nullopt;
      out.push_back(kLostByte);
      text.remove_prefix(1);
      continue;
    }
    if (c >= kFirstSupplementary) {
      c -= kFirstSupplementary;
      out.push_back(static_cast<char16_t>(kHighSurrogates + (c >> 10)));
      out.push_back(static_cast<char16_t>(kLowSurrogates + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
    text.remove_prefix(length);
  }
  return out;
}

// UTF-16 to UTF-8: each unpaired surrogate becomes the replacement, or fails
// the conversion without one.
std::optional<std::string> EncodeUtf8(std::u16string_view text, const std::string* replacement) {
  std::string out;
  out.reserve(text.size() * 3);
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t unit = text[i];
    bool high = unit >= kHighSurrogates && unit < kLowSurrogates;
    bool paired = high && i + 1 < text.size() && text[i + 1] >= kLowSurrogates &&
                  text[i + 1] < kSurrogatesEnd;
    if (paired) {
      AppendUtf8(out, kFirstSupplementary + ((unit - kHighSurrogates) << 10) +
                          (text[++i] - kLowSurrogates));
    } else if (unit >= kHighSurrogates && unit < kSurrogatesEnd) {
      if (!replacement) return std::nullopt;
      out += *replacement;
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::optional<std::u16string> ToWide(UINT codePage, std::string_view text, bool replace) {
  if (codePage == CP_UTF8) return DecodeUtf8(text, replace);
  auto bytes =
      AnsiToUtf16().Run(text.data(), text.size(), 1, replace ? &kWideReplacement : nullptr);
  if (!bytes) return std::nullopt;
  return BytesToWide(*bytes);
}

std::optional<std::string> FromWide(UINT codePage, std::u16string_view text,
                                    const std::string* replacement) {
  if (codePage == CP_UTF8) return EncodeUtf8(text, replacement);
  std::string in = WideToBytes(text);
  return Utf16ToAnsi().Run(in.data(), in.size(), 2, replacement);
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int count, LPWSTR out,
                        int outSize) {
  if (!text || !KnownCodePage(codePage) || outSize < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t inSize = count < 0 ? std::strlen(text) + 1 : static_cast<size_t>(count);
  bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
  auto converted = ToWide(codePage, std::string_view(text, inSize), !strict);
  if (!converted) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  const std::u16string& wide = *converted;
  if (outSize == 0) return static_cast<int>(wide.size());
  if (wide.size() > static_cast<size_t>(outSize)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(wide.begin(), wide.end(), out);
  return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int count, LPSTR out, int outSize,
                        LPCSTR defaultChar, BOOL* usedDefault) {
  if (!text || !KnownCodePage(codePage) || outSize < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t units = count < 0 ? win::WideLength(text) + 1 : static_cast<size_t>(count);
  std::u16string_view in(text, units);
  std::string replacement = defaultChar ? std::string(defaultChar) : std::string("?");
  auto strict = FromWide(codePage, in, nullptr);
  if (usedDefault) *usedDefault = strict ? FALSE : TRUE;
  std::string result = strict ? *strict : *FromWide(codePage, in, &replacement);
  if (outSize == 0) return static_cast<int>(result.size());
  if (result.size() > static_cast<size_t>(outSize)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, result.data(), result.size());
  return static_cast<int>(result.size());
}

namespace win {

std::optional<std::u16string> AnsiToWide(std::string_view ansi) {
  // The code page's single bytes below 0x80 are ASCII: such a text (module
  // and entry names, most keys) needs no converter.
  if (std::all_of(ansi.begin(), ansi.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::u16string(ansi.begin(), ansi.end());
  }
  auto bytes = AnsiToUtf16().Run(ansi.data(), ansi.size(), 1, nullptr);
  if (!bytes) return std::nullopt;
  return BytesToWide(*bytes);
}

std::optional<std::string> WideToAnsi(std::u16string_view wide) {
  std::string in = WideToBytes(wide);
  return Utf16ToAnsi().Run(in.data(), in.size(), 2, nullptr);
}

std::u16string AnsiToWideLenient(std::string_view ansi) {
  return *ToWide(CP_ACP, ansi, true);
}

std::string WideToAnsiLenient(std::u16string_view wide) {
  // U+FFFF is no character of the code page: each surrogate, paired or not,
  // is first made one such unit so that a whole character gets one '?'.
  std::u16string units;
  units.reserve(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    const char16_t unit = wide[i];
    if (unit >= kHighSurrogates && unit < kSurrogatesEnd) {
      const bool paired = unit < kLowSurrogates && i + 1 < wide.size() &&
                          wide[i + 1] >= kLowSurrogates && wide[i + 1] < kSurrogatesEnd;
      if (paired) ++i;
      units.push_back(kNoCharacter);
    } else {
      units.push_back(unit);
    }
  }
  const std::string question = "?";
  return *FromWide(CP_ACP, units, &question);
}

std::u16string Utf8ToWide(std::string_view utf8) { return *DecodeUtf8(utf8, true); }

std::string WideToUtf8(std::u16string_view wide) { return *EncodeUtf8(wide, &kUtf8Replacement); }

size_t Utf8CharLength(std::string_view text) {
  uint32_t code = 0;
  return DecodeUtf8Char(text, &code);
}

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    // Runs of ASCII, the common case, a byte at a time without decoding.
    size_t ascii = 0;
    while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
    text.remove_prefix(ascii);
    if (text.empty()) break;
    size_t length = Utf8CharLength(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

bool IsWellFormedWide(std::u16string_view text) { return EncodeUtf8(text, nullptr).has_value(); }

size_t WideLength(LPCWSTR text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

}  // namespace win

BOOL IsDBCSLeadByte(BYTE byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE byte) {
  if (codePage != CP_ACP && codePage != CP_SHIFT_JIS) return FALSE;
  return IsDBCSLeadByte(byte);
}

int _getmbcp() { return CP_SHIFT_JIS; }

LPSTR CharNextA(LPCSTR text) {
  if (!text || *text == '\0') return const_cast<LPSTR>(text);
  const bool lead = IsDBCSLeadByte(static_cast<BYTE>(*text)) && text[1] != '\0';
  return const_cast<LPSTR>(text + (lead ? 2 : 1));
}
