#include "win/Text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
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
Converter& Utf8ToUtf16() {
  thread_local Converter c("UTF-16LE", "UTF-8");
  return c;
}
Converter& Utf16ToUtf8() {
  thread_local Converter c("UTF-8", "UTF-16LE");
  return c;
}

Converter& ToWide(UINT codePage) {
  return codePage == CP_UTF8 ? Utf8ToUtf16() : AnsiToUtf16();
}
Converter& FromWide(UINT codePage) {
  return codePage == CP_UTF8 ? Utf16ToUtf8() : Utf16ToAnsi();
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
  return codePage == CP_ACP || codePage == CP_SHIFT_JIS || codePage == CP_UTF8;
}

// The code page's default character for an unconvertible byte (KATAKANA
// MIDDLE DOT, as code page 932 answers it).
const std::string kWideReplacement = WideToBytes(u"\u30FB");

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int count, LPWSTR out,
                        int outSize) {
  if (!text || !KnownCodePage(codePage) || outSize < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t inSize = count < 0 ? std::strlen(text) + 1 : static_cast<size_t>(count);
  bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
  auto bytes = ToWide(codePage).Run(text, inSize, 1, strict ? nullptr : &kWideReplacement);
  if (!bytes) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  std::u16string wide = BytesToWide(*bytes);
  if (outSize == 0) return static_cast<int>(wide.size());
  if (wide.size() > static_cast<size_t>(outSize)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(wide.begin(), wide.end(), out);
  return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR text, int count, LPSTR out,
                        int outSize, LPCSTR defaultChar, BOOL* usedDefault) {
  if (!text || !KnownCodePage(codePage) || outSize < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t units = count < 0 ? win::WideLength(text) + 1 : static_cast<size_t>(count);
  std::string in = WideToBytes(std::u16string_view(text, units));
  std::string replacement = defaultChar ? std::string(defaultChar) : std::string("?");
  auto strict = FromWide(codePage).Run(in.data(), in.size(), 2, nullptr);
  if (usedDefault) *usedDefault = strict ? FALSE : TRUE;
  std::string result = strict ? *strict : *FromWide(codePage).Run(in.data(), in.size(), 2, &replacement);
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
  auto bytes = AnsiToUtf16().Run(ansi.data(), ansi.size(), 1, nullptr);
  if (!bytes) return std::nullopt;
  return BytesToWide(*bytes);
}

std::optional<std::string> WideToAnsi(std::u16string_view wide) {
  std::string in = WideToBytes(wide);
  return Utf16ToAnsi().Run(in.data(), in.size(), 2, nullptr);
}

std::u16string Utf8ToWide(std::string_view utf8) {
  return BytesToWide(*Utf8ToUtf16().Run(utf8.data(), utf8.size(), 1, &kWideReplacement));
}

std::string WideToUtf8(std::u16string_view wide) {
  std::string in = WideToBytes(wide);
  static const std::string kReplacement = "\xEF\xBF\xBD";
  return *Utf16ToUtf8().Run(in.data(), in.size(), 2, &kReplacement);
}

size_t WideLength(LPCWSTR text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

}  // namespace win
