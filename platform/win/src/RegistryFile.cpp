#include "RegistryFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "HugePages.h"
#include "win/Text.h"

namespace win::detail {
namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr size_t kExcerptCharacters = 80;
constexpr char kHexDigits[] = "0123456789abcdef";
constexpr size_t kDwordDigits = 8;
constexpr size_t kTypeDigits = 8;
constexpr std::string_view kBlanks = " \t";

// Writing.

// The file text, handed on in pieces of about a megabyte, so that a value of
// many megabytes never needs the whole text in memory at once.
class PieceWriter {
 public:
  explicit PieceWriter(const RegistryTextSink& sink) : sink_(sink) {
    out.reserve(kPieceBytes + kPieceSlack);
  }

  // Hands on what was written when it makes a whole piece.
  void Flush(bool last = false) {
    if (ok_ && (last || out.size() >= kPieceBytes) && !out.empty()) ok_ = sink_(out);
    if (last || out.size() >= kPieceBytes) out.clear();
  }
  bool Finish() {
    Flush(true);
    return ok_;
  }

  std::string out;

 private:
  static constexpr size_t kPieceBytes = 1024 * 1024;
  static constexpr size_t kPieceSlack = 4096;

  const RegistryTextSink& sink_;
  bool ok_ = true;
};

// "xx,xx,...", a run of bytes at a time for values of many megabytes.
void AppendHexList(PieceWriter& w, const std::vector<BYTE>& data) {
  constexpr size_t kRun = 64 * 1024;
  for (size_t first = 0; first < data.size(); first += kRun) {
    size_t count = std::min(kRun, data.size() - first);
    size_t at = w.out.size();
    w.out.resize(at + count * 3 - (first == 0 ? 1 : 0));
    char* p = w.out.data() + at;
    for (size_t i = first; i < first + count; ++i) {
      if (i) *p++ = ',';
      *p++ = kHexDigits[data[i] >> 4];
      *p++ = kHexDigits[data[i] & 0x0F];
    }
    w.Flush();
  }
}

void AppendHexNumber(std::string& out, uint32_t value, size_t digits) {
  for (size_t i = digits; i-- > 0;) out += kHexDigits[(value >> (4 * i)) & 0x0F];
}

// Line breaks are escaped (\n, \r): written as they are, a name holding one
// would end its line and make the whole file unreadable.
void AppendQuoted(std::string& out, std::u16string_view s) {
  out += '"';
  for (char c : WideToUtf8(s)) {
    if (c == '\\' || c == '"' || c == '\n' || c == '\r') out += '\\';
    out += c == '\n' ? 'n' : c == '\r' ? 'r' : c;
  }
  out += '"';
}

// A REG_SZ is written quoted when it is a proper NUL-terminated string
// without control characters that converts to UTF-8 and back unchanged;
// anything else keeps its exact bytes as hex(1).
bool QuotableString(const RegValue& v, std::u16string* text) {
  if (v.type != REG_SZ || v.data.size() % 2 != 0 || v.data.size() < 2) return false;
  std::u16string s(v.data.size() / 2, u'\0');
  std::memcpy(s.data(), v.data.data(), v.data.size());
  if (s.back() != u'\0') return false;
  s.pop_back();
  for (char16_t c : s) {
    if (c < 0x20) return false;
  }
  if (!IsWellFormedWide(s)) return false;
  *text = s;
  return true;
}

void AppendKey(PieceWriter& w, const RegKey& key, const std::string& path) {
  std::string& out = w.out;
  out += "\n[" + path + "]\n";
  for (auto& v : key.values) {
    if (v.name.empty()) {
      out += '@';
    } else {
      AppendQuoted(out, v.name);
    }
    out += '=';
    std::u16string text;
    if (QuotableString(v, &text)) {
      AppendQuoted(out, text);
    } else if (v.type == REG_DWORD && v.data.size() == 4) {
      out += "dword:";
      AppendHexNumber(out,
                      v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) |
                          (static_cast<uint32_t>(v.data[3]) << 24),
                      kDwordDigits);
    } else if (v.type == REG_BINARY) {
      out += "hex:";
      AppendHexList(w, v.data);
    } else {
      char type[16];
      std::snprintf(type, sizeof type, "hex(%x):", v.type);
      out += type;
      AppendHexList(w, v.data);
    }
    out += '\n';
    w.Flush();
  }
  for (auto& [_, sub] : key.subkeys) AppendKey(w, *sub, path + "\\" + WideToUtf8(sub->name));
}

// Reading.

// The value of each byte as a hexadecimal digit, -1 for any other byte.
constexpr std::array<int8_t, 256> kHexValues = [] {
  std::array<int8_t, 256> values{};
  values.fill(-1);
  for (int i = 0; i < 10; ++i) values['0' + i] = static_cast<int8_t>(i);
  for (int i = 0; i < 6; ++i) {
    values['a' + i] = static_cast<int8_t>(10 + i);
    values['A' + i] = static_cast<int8_t>(10 + i);
  }
  return values;
}();

int HexValue(char c) { return kHexValues[static_cast<unsigned char>(c)]; }

// The byte two hexadecimal digits give, by the pair of characters (the first
// in the low 8 bits), -1 for any other pair: one look-up per byte of a long
// list. Made when the library loads (too many steps for a constant).
const std::array<int16_t, 65536> kHexPairs = [] {
  std::array<int16_t, 65536> pairs{};
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      int high = kHexValues[first], low = kHexValues[second];
      pairs[first | (second << 8)] =
          static_cast<int16_t>(high < 0 || low < 0 ? -1 : (high << 4) | low);
    }
  }
  return pairs;
}();

int HexPair(const char* p) {
  return kHexPairs[static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8)];
}

// One to maxDigits hexadecimal digits and nothing else (no sign, no 0x).
bool ParseHexNumber(std::string_view digits, size_t maxDigits, uint32_t* value) {
  if (digits.empty() || digits.size() > maxDigits) return false;
  uint32_t v = 0;
  for (char c : digits) {
    int d = HexValue(c);
    if (d < 0) return false;
    v = (v << 4) | static_cast<uint32_t>(d);
  }
  *value = v;
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Bytes of one or two digits separated by commas, blanks allowed around
// them; every comma must be followed by a byte. One pass over the text, for
// values of many megabytes: the form the writer makes ("xx,") is taken three
// characters at a time, anything else a character at a time.
const char* ParseHexList(std::string_view list, std::vector<BYTE>* out) {
  const char* p = list.data();
  const char* end = p + list.size();
  while (p < end && IsBlank(*p)) ++p;
  if (p == end) return nullptr;  // no bytes
  // At most one byte in every two characters (the writer's form holds one in
  // every three); the bytes are written in place and the rest cut off.
  size_t most = static_cast<size_t>(end - p) / 2 + 1;
  out->reserve(most);
  AdviseHugePages(out->data(), most);
  out->resize(most);
  BYTE* o = out->data();
  const char* error = nullptr;
  while (true) {
    // Four "xx," at a time while the text keeps the writer's form.
    while (end - p > 12 && p[2] == ',' && p[5] == ',' && p[8] == ',' && p[11] == ',') {
      int a = HexPair(p), b = HexPair(p + 3), c = HexPair(p + 6), d = HexPair(p + 9);
      if ((a | b | c | d) < 0) break;
      o[0] = static_cast<BYTE>(a);
      o[1] = static_cast<BYTE>(b);
      o[2] = static_cast<BYTE>(c);
      o[3] = static_cast<BYTE>(d);
      o += 4;
      p += 12;
    }
    while (end - p > 3 && p[2] == ',') {
      int pair = HexPair(p);
      if (pair < 0) break;
      *o++ = static_cast<BYTE>(pair);
      p += 3;
    }
    // After a run, blanks may follow its last comma, and a byte must.
    while (p < end && IsBlank(*p)) ++p;
    if (p == end) {
      error = "hex list ends with a comma";
      break;
    }
    int high = HexValue(*p);
    if (high < 0) {
      error = "malformed hex list";
      break;
    }
    uint32_t byte = static_cast<uint32_t>(high);
    if (++p < end && HexValue(*p) >= 0) byte = (byte << 4) | static_cast<uint32_t>(HexValue(*p++));
    *o++ = static_cast<BYTE>(byte);
    while (p < end && IsBlank(*p)) ++p;
    if (p == end) break;
    if (*p++ != ',') {
      error = "malformed hex list";
      break;
    }
    while (p < end && IsBlank(*p)) ++p;
    if (p == end) {
      error = "hex list ends with a comma";
      break;
    }
  }
  out->resize(static_cast<size_t>(o - out->data()));
  return error;
}

// A quoted text from pos (its opening quote); the escapes are those the
// writer makes: \\, \", \n and \r.
bool ReadQuoted(std::string_view text, size_t* pos, std::string* out) {
  size_t i = *pos + 1;
  while (i < text.size() && text[i] != '"') {
    char c = text[i];
    if (c == '\\') {
      if (++i >= text.size()) return false;
      switch (text[i]) {
        case '\\':
        case '"':
          c = text[i];
          break;
        case 'n':
          c = '\n';
          break;
        case 'r':
          c = '\r';
          break;
        default:
          return false;
      }
    }
    *out += c;
    ++i;
  }
  if (i >= text.size()) return false;
  *pos = i + 1;
  return true;
}

// The value data after '='; null when it was read, else what is wrong.
const char* ParseData(std::string_view data, RegValue* value) {
  constexpr const char* kMalformed = "malformed value data";
  if (!data.empty() && data[0] == '"') {
    size_t pos = 0;
    std::string s;
    if (!ReadQuoted(data, &pos, &s) || pos != data.size()) return kMalformed;
    std::u16string w = Utf8ToWide(s);
    w.push_back(u'\0');
    value->type = REG_SZ;
    value->data.resize(w.size() * 2);
    std::memcpy(value->data.data(), w.data(), value->data.size());
    return nullptr;
  }
  if (data.starts_with("dword:")) {
    uint32_t d = 0;
    if (!ParseHexNumber(data.substr(6), kDwordDigits, &d)) return kMalformed;
    value->type = REG_DWORD;
    value->data = {static_cast<BYTE>(d), static_cast<BYTE>(d >> 8), static_cast<BYTE>(d >> 16),
                   static_cast<BYTE>(d >> 24)};
    return nullptr;
  }
  if (data.starts_with("hex:")) {
    value->type = REG_BINARY;
    return ParseHexList(data.substr(4), &value->data);
  }
  if (data.starts_with("hex(")) {
    size_t close = data.find("):");
    uint32_t type = 0;
    if (close == std::string_view::npos ||
        !ParseHexNumber(data.substr(4, close - 4), kTypeDigits, &type)) {
      return kMalformed;
    }
    value->type = type;
    return ParseHexList(data.substr(close + 2), &value->data);
  }
  return kMalformed;
}

// At most the first 80 characters of a line for a message; bytes that are
// not UTF-8 are shown as \xNN, so the message itself stays text.
std::string Excerpt(std::string_view line) {
  std::string out;
  for (size_t characters = 0; !line.empty() && characters < kExcerptCharacters; ++characters) {
    size_t length = Utf8CharLength(line);
    if (length == 0) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(line[0]));
      out += escaped;
      length = 1;
    } else {
      out.append(line.substr(0, length));
    }
    line.remove_prefix(length);
  }
  if (!line.empty()) out += "...";
  return out;
}

class FileReader {
 public:
  FileReader(std::string_view text, RegRoots& roots) : rest_(text), roots_(roots) {}

  std::optional<std::string> Read() {
    std::string_view line;
    if (!Next(&line) || line != kHeader) return Fail(1, "expected REGEDIT4", line);
    while (Next(&line)) {
      if (line.empty() || line[0] == ';') continue;
      if (auto error = ReadLine(line)) return error;
    }
    return std::nullopt;
  }

 private:
  // The next line without its end (a "\n", or "\r\n").
  bool Next(std::string_view* line) {
    if (rest_.empty()) return false;
    size_t end = rest_.find('\n');
    *line = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    if (line->ends_with('\r')) line->remove_suffix(1);
    ++lineNo_;
    return true;
  }

  static std::string Fail(size_t lineNo, std::string_view what, std::string_view line) {
    return "line " + std::to_string(lineNo) + ": " + std::string(what) + ": " + Excerpt(line);
  }

  // Names, keys and text must be UTF-8; a hex list, all of whose bytes the
  // list parser checks, is ASCII or refused.
  std::optional<std::string> ReadLine(std::string_view line) {
    const size_t at = lineNo_;
    if (line[0] == '[') {
      if (!IsValidUtf8(line)) return Fail(at, "not UTF-8", line);
      const char* error = ReadKeyLine(line);
      if (error) return Fail(at, error, line);
      return std::nullopt;
    }
    if (!current_) return Fail(at, "value outside a key", line);
    RegValue value;
    size_t pos = 0;
    if (line[0] == '@') {
      pos = 1;
    } else if (line[0] == '"') {
      std::string name;
      if (!ReadQuoted(line, &pos, &name)) return Fail(at, "malformed value name", line);
      value.name = Utf8ToWide(name);
    } else {
      return Fail(at, "expected a value name", line);
    }
    if (!IsValidUtf8(line.substr(0, pos))) return Fail(at, "not UTF-8", line);
    if (pos >= line.size() || line[pos] != '=') return Fail(at, "expected '='", line);
    std::string_view data = line.substr(pos + 1);
    if (!data.starts_with("hex") && !IsValidUtf8(data)) return Fail(at, "not UTF-8", line);
    // A hex list may go on over the next lines, each but the last ending
    // with a backslash.
    std::string joined;
    if (data.starts_with("hex") && data.ends_with('\\')) {
      joined = data;
      while (joined.ends_with('\\')) {
        joined.pop_back();
        std::string_view more;
        if (!Next(&more) || more.find_first_not_of(kBlanks) == std::string_view::npos) {
          return Fail(at, "hex list ends with a continuation", line);
        }
        joined.append(more.substr(more.find_first_not_of(kBlanks)));
      }
      data = joined;
    }
    if (const char* error = ParseData(data, &value)) return Fail(at, error, line);
    if (RegValue* existing = current_->FindValue(value.name)) {
      *existing = std::move(value);
    } else {
      current_->values.push_back(std::move(value));
    }
    return std::nullopt;
  }

  // "[ROOT]" or "[ROOT\part\part]"; the key is made when it is new.
  const char* ReadKeyLine(std::string_view line) {
    if (line.back() != ']') return "key line without ']'";
    std::string_view path = line.substr(1, line.size() - 2);
    std::string_view rootName = path.substr(0, path.find('\\'));
    std::shared_ptr<RegKey> key;
    for (auto& r : kRegRoots) {
      if (rootName == r.name) key = roots_.at(r.handle);
    }
    if (!key) return "unknown root key";
    std::string_view rest = path.substr(rootName.size());
    while (!rest.empty()) {
      rest.remove_prefix(1);  // the backslash
      std::string_view part = rest.substr(0, rest.find('\\'));
      if (part.empty()) return "empty key name";
      key = WalkKey(key, Utf8ToWide(part), true, nullptr);
      rest.remove_prefix(part.size());
    }
    current_ = key;
    return nullptr;
  }

  std::string_view rest_;
  RegRoots& roots_;
  std::shared_ptr<RegKey> current_;
  size_t lineNo_ = 0;
};

}  // namespace

std::optional<std::string> ReadRegistryFile(std::string_view text, RegRoots& roots) {
  return FileReader(text, roots).Read();
}

bool WriteRegistryFile(const RegRoots& roots, const RegistryTextSink& sink) {
  PieceWriter w(sink);
  w.out = std::string(kHeader) + "\n";
  for (auto& r : kRegRoots) AppendKey(w, *roots.at(r.handle), r.name);
  return w.Finish();
}

bool IsWritableKeyName(std::u16string_view name) {
  for (char16_t c : name) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return IsWellFormedWide(name);
}

bool IsWritableValueName(std::u16string_view name) { return IsWellFormedWide(name); }

}  // namespace win::detail
