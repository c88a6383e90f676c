#include "win/Registry.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "win/Text.h"

namespace {

std::u16string Fold(std::u16string_view s) {
  std::u16string f(s);
  for (auto& c : f) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return f;
}

struct Value {
  std::u16string name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

struct Key {
  std::u16string name;
  Key* parent = nullptr;
  bool deleted = false;
  std::map<std::u16string, std::shared_ptr<Key>> subkeys;  // by folded name
  std::vector<Value> values;                               // in creation order

  Value* FindValue(std::u16string_view valueName) {
    std::u16string folded = Fold(valueName);
    for (auto& v : values) {
      if (Fold(v.name) == folded) return &v;
    }
    return nullptr;
  }
};

void MarkDeleted(Key& key) {
  key.deleted = true;
  for (auto& [_, sub] : key.subkeys) MarkDeleted(*sub);
}

struct RootInfo {
  ULONG_PTR handle;
  const char* name;
};
constexpr RootInfo kRoots[] = {
    {0x80000000u, "HKEY_CLASSES_ROOT"},
    {0x80000001u, "HKEY_CURRENT_USER"},
    {0x80000002u, "HKEY_LOCAL_MACHINE"},
    {0x80000003u, "HKEY_USERS"},
};

std::vector<std::u16string> SplitPath(std::u16string_view path) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string HexBytes(const std::vector<BYTE>& data) {
  std::string out;
  char buf[4];
  for (size_t i = 0; i < data.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%02x", data[i]);
    if (i) out += ',';
    out += buf;
  }
  return out;
}

// Line breaks are escaped (\n, \r): written as they are, a name holding one
// would end its line and make the whole file unreadable.
std::string Quote(std::u16string_view s) {
  std::string out = "\"";
  for (char c : win::WideToUtf8(s)) {
    if (c == '\\' || c == '"' || c == '\n' || c == '\r') out += '\\';
    out += c == '\n' ? 'n' : c == '\r' ? 'r' : c;
  }
  return out + "\"";
}

// A REG_SZ is written quoted when it is a proper NUL-terminated string without
// control characters; anything else keeps its exact bytes as hex(1).
bool QuotableString(const Value& v, std::u16string* text) {
  if (v.type != REG_SZ || v.data.size() % 2 != 0 || v.data.size() < 2) return false;
  std::u16string s(v.data.size() / 2, u'\0');
  std::memcpy(s.data(), v.data.data(), v.data.size());
  if (s.back() != u'\0') return false;
  s.pop_back();
  for (char16_t c : s) {
    if (c < 0x20) return false;
  }
  *text = s;
  return true;
}

class Store {
 public:
  std::mutex mutex;

  void EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    for (auto& r : kRoots) {
      auto key = std::make_shared<Key>();
      key->name = win::Utf8ToWide(r.name);
      roots_[r.handle] = key;
    }
    path_ = FilePath();
    Load();
  }

  void Reset() {
    for (auto& [_, root] : roots_) MarkDeleted(*root);
    roots_.clear();
    handles_.clear();
    loaded_ = false;
    loadError_.reset();
    persist_ = true;
  }

  std::shared_ptr<Key> Resolve(HKEY h) {
    auto v = reinterpret_cast<ULONG_PTR>(h);
    auto root = roots_.find(v);
    if (root != roots_.end()) return root->second;
    auto it = handles_.find(v);
    if (it == handles_.end()) return nullptr;
    return it->second;
  }

  // Loads the store and finds the key behind a handle that is still live:
  // ERROR_INVALID_HANDLE for an unknown handle, ERROR_KEY_DELETED for a key
  // deleted since it was opened.
  LONG ResolveLive(HKEY h, std::shared_ptr<Key>* key) {
    EnsureLoaded();
    *key = Resolve(h);
    if (!*key) return ERROR_INVALID_HANDLE;
    return (*key)->deleted ? ERROR_KEY_DELETED : ERROR_SUCCESS;
  }

  HKEY NewHandle(std::shared_ptr<Key> key) {
    ULONG_PTR h = nextHandle_;
    nextHandle_ += 4;
    handles_[h] = std::move(key);
    return reinterpret_cast<HKEY>(h);
  }

  bool CloseHandle(HKEY h) {
    auto v = reinterpret_cast<ULONG_PTR>(h);
    if (roots_.count(v)) return true;
    return handles_.erase(v) == 1;
  }

  // Walks (and with create, makes) the path below key.
  std::shared_ptr<Key> Walk(std::shared_ptr<Key> key, std::u16string_view path, bool create,
                            bool* created) {
    if (created) *created = false;
    for (auto& part : SplitPath(path)) {
      auto folded = Fold(part);
      auto it = key->subkeys.find(folded);
      if (it == key->subkeys.end()) {
        if (!create) return nullptr;
        auto sub = std::make_shared<Key>();
        sub->name = part;
        sub->parent = key.get();
        it = key->subkeys.emplace(folded, sub).first;
        if (created) *created = true;
      }
      key = it->second;
    }
    return key;
  }

  void Save() {
    if (!persist_) return;
    std::ostringstream out;
    out << "REGEDIT4\n";
    for (auto& r : kRoots) WriteKey(out, *roots_[r.handle], r.name);
    std::filesystem::path target(path_);
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    std::string temp = path_ + ".tmp" + std::to_string(getpid());
    {
      std::ofstream file(temp, std::ios::binary | std::ios::trunc);
      file << out.str();
      if (!file.flush()) {
        std::fprintf(stderr, "registry: cannot write %s\n", temp.c_str());
        return;
      }
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) std::fprintf(stderr, "registry: cannot replace %s: %s\n", path_.c_str(), ec.message().c_str());
  }

  const std::string& Path() {
    EnsureLoaded();
    return path_;
  }
  const std::optional<std::string>& LoadError() {
    EnsureLoaded();
    return loadError_;
  }

 private:
  static std::string FilePath() {
    if (const char* p = std::getenv("BW_REGISTRY_FILE"); p && *p) return p;
    std::string base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) {
      base = x;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
      base = std::string(home) + "/.config";
    } else {
      base = "/tmp";
    }
    return base + "/dravik/registry.reg";
  }

  static void WriteKey(std::ostream& out, const Key& key, const std::string& path) {
    out << "\n[" << path << "]\n";
    for (auto& v : key.values) {
      out << (v.name.empty() ? std::string("@") : Quote(v.name)) << '=';
      std::u16string text;
      if (QuotableString(v, &text)) {
        out << Quote(text);
      } else if (v.type == REG_DWORD && v.data.size() == 4) {
        DWORD d;
        std::memcpy(&d, v.data.data(), 4);
        char buf[16];
        std::snprintf(buf, sizeof buf, "dword:%08x", d);
        out << buf;
      } else if (v.type == REG_BINARY) {
        out << "hex:" << HexBytes(v.data);
      } else {
        out << "hex(" << std::hex << v.type << std::dec << "):" << HexBytes(v.data);
      }
      out << '\n';
    }
    for (auto& [_, sub] : key.subkeys) {
      WriteKey(out, *sub, path + "\\" + win::WideToUtf8(sub->name));
    }
  }

  void Load() {
    std::ifstream file(path_, std::ios::binary);
    if (!file) return;  // no file yet: an empty registry
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    std::string error;
    if (!Parse(lines, &error)) {
      // Keep the file as it is: nothing is written back to it.
      loadError_ = path_ + ": " + error;
      persist_ = false;
      std::fprintf(stderr, "registry: %s; changes are kept in memory only\n", loadError_->c_str());
      for (auto& [_, root] : roots_) {
        root->subkeys.clear();
        root->values.clear();
      }
    }
  }

  bool Parse(const std::vector<std::string>& lines, std::string* error) {
    if (lines.empty() || lines[0] != "REGEDIT4") {
      *error = "line 1: expected REGEDIT4";
      return false;
    }
    std::shared_ptr<Key> current;
    for (size_t i = 1; i < lines.size(); ++i) {
      std::string text = lines[i];
      size_t lineNo = i + 1;
      // A hex list may continue on the next lines after a trailing backslash.
      while (!text.empty() && text.back() == '\\' && text.find('=') != std::string::npos &&
             text.find("hex") != std::string::npos && i + 1 < lines.size()) {
        text.pop_back();
        std::string next = lines[++i];
        text += next.substr(next.find_first_not_of(" \t") == std::string::npos
                                ? next.size()
                                : next.find_first_not_of(" \t"));
      }
      if (text.empty() || text[0] == ';') continue;
      auto fail = [&](const std::string& what) {
        *error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
      };
      if (text[0] == '[') {
        if (text.back() != ']') return fail("key line without ']'");
        std::string path = text.substr(1, text.size() - 2);
        std::string rootName = path.substr(0, path.find('\\'));
        std::shared_ptr<Key> root;
        for (auto& r : kRoots) {
          if (rootName == r.name) root = roots_[r.handle];
        }
        if (!root) return fail("unknown root key '" + rootName + "'");
        std::string rest = path.size() > rootName.size() ? path.substr(rootName.size() + 1) : "";
        current = Walk(root, win::Utf8ToWide(rest), true, nullptr);
        continue;
      }
      if (!current) return fail("value outside a key");
      Value value;
      size_t pos = 0;
      if (text[0] == '@') {
        pos = 1;
      } else if (text[0] == '"') {
        std::string name;
        if (!ReadQuoted(text, &pos, &name)) return fail("unterminated value name");
        value.name = win::Utf8ToWide(name);
      } else {
        return fail("expected a value name");
      }
      if (pos >= text.size() || text[pos] != '=') return fail("expected '='");
      ++pos;
      std::string data = text.substr(pos);
      if (!ParseData(data, &value)) return fail("malformed value data '" + data + "'");
      if (Value* existing = current->FindValue(value.name)) {
        *existing = value;
      } else {
        current->values.push_back(value);
      }
    }
    return true;
  }

  static bool ReadQuoted(const std::string& text, size_t* pos, std::string* out) {
    size_t i = *pos + 1;
    while (i < text.size() && text[i] != '"') {
      char c = text[i];
      if (c == '\\') {
        if (++i >= text.size()) return false;
        c = text[i] == 'n' ? '\n' : text[i] == 'r' ? '\r' : text[i];
      }
      *out += c;
      ++i;
    }
    if (i >= text.size()) return false;
    *pos = i + 1;
    return true;
  }

  static bool ParseHexList(const std::string& list, std::vector<BYTE>* out) {
    std::stringstream ss(list);
    std::string item;
    while (std::getline(ss, item, ',')) {
      size_t a = item.find_first_not_of(" \t");
      size_t b = item.find_last_not_of(" \t");
      if (a == std::string::npos) return false;
      item = item.substr(a, b - a + 1);
      if (item.size() > 2) return false;
      char* end = nullptr;
      unsigned long byte = std::strtoul(item.c_str(), &end, 16);
      if (*end != '\0') return false;
      out->push_back(static_cast<BYTE>(byte));
    }
    return true;
  }

  static bool ParseData(const std::string& data, Value* value) {
    if (!data.empty() && data[0] == '"') {
      size_t pos = 0;
      std::string s;
      if (!ReadQuoted(data, &pos, &s) || pos != data.size()) return false;
      std::u16string w = win::Utf8ToWide(s);
      w.push_back(u'\0');
      value->type = REG_SZ;
      value->data.resize(w.size() * 2);
      std::memcpy(value->data.data(), w.data(), value->data.size());
      return true;
    }
    if (data.rfind("dword:", 0) == 0) {
      std::string digits = data.substr(6);
      if (digits.empty() || digits.size() > 8) return false;
      char* end = nullptr;
      DWORD d = static_cast<DWORD>(std::strtoul(digits.c_str(), &end, 16));
      if (*end != '\0') return false;
      value->type = REG_DWORD;
      value->data.resize(4);
      std::memcpy(value->data.data(), &d, 4);
      return true;
    }
    if (data.rfind("hex:", 0) == 0) {
      value->type = REG_BINARY;
      return data.size() == 4 || ParseHexList(data.substr(4), &value->data);
    }
    if (data.rfind("hex(", 0) == 0) {
      size_t close = data.find("):");
      if (close == std::string::npos) return false;
      char* end = nullptr;
      std::string typeText = data.substr(4, close - 4);
      value->type = static_cast<DWORD>(std::strtoul(typeText.c_str(), &end, 16));
      if (typeText.empty() || *end != '\0') return false;
      std::string list = data.substr(close + 2);
      return list.empty() || ParseHexList(list, &value->data);
    }
    return false;
  }

  bool loaded_ = false;
  bool persist_ = true;
  std::string path_;
  std::optional<std::string> loadError_;
  std::unordered_map<ULONG_PTR, std::shared_ptr<Key>> roots_;
  std::unordered_map<ULONG_PTR, std::shared_ptr<Key>> handles_;
  ULONG_PTR nextHandle_ = 0x1000;
};

Store& TheStore() {
  static Store* store = new Store;  // lives as long as the process
  return *store;
}

std::u16string W(LPCWSTR s) { return s ? std::u16string(s) : std::u16string(); }

// Names given through the A calls, in code page 932.
bool A(LPCSTR s, std::u16string* out) {
  if (!s) {
    out->clear();
    return true;
  }
  auto w = win::AnsiToWide(s);
  if (!w) return false;
  *out = *w;
  return true;
}

LONG CopyName(const std::u16string& name, LPWSTR out, LPDWORD size) {
  if (!size) return ERROR_INVALID_PARAMETER;
  if (!out || name.size() + 1 > *size) {
    *size = static_cast<DWORD>(name.size() + 1);
    return ERROR_MORE_DATA;
  }
  std::copy(name.begin(), name.end(), out);
  out[name.size()] = u'\0';
  *size = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// CopyName for the A calls: the name in code page 932.
LONG CopyAnsiName(std::u16string_view name, LPSTR out, LPDWORD size) {
  auto ansi = win::WideToAnsi(name);
  std::string text = ansi ? *ansi : std::string();
  if (!out || text.size() + 1 > *size) {
    *size = static_cast<DWORD>(text.size() + 1);
    return ERROR_MORE_DATA;
  }
  std::memcpy(out, text.c_str(), text.size() + 1);
  *size = static_cast<DWORD>(text.size());
  return ERROR_SUCCESS;
}

LONG CopyData(const std::vector<BYTE>& data, LPBYTE out, LPDWORD size) {
  if (!size) return out ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  DWORD needed = static_cast<DWORD>(data.size());
  if (!out) {
    *size = needed;
    return ERROR_SUCCESS;
  }
  if (*size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (!data.empty()) std::memcpy(out, data.data(), data.size());
  *size = needed;
  return ERROR_SUCCESS;
}

bool IsStringType(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

std::vector<BYTE> WideBytes(const std::u16string& s) {
  std::vector<BYTE> out(s.size() * 2);
  if (!out.empty()) std::memcpy(out.data(), s.data(), out.size());
  return out;
}

// Units of a buffer that takes size bytes of string data: an odd byte count
// (possible in data from the file) takes a whole last unit.
size_t UnitsForBytes(DWORD size) { return (size_t{size} + 1) / 2; }

std::u16string BytesWide(const std::vector<BYTE>& data) {
  std::u16string s(data.size() / 2, u'\0');
  if (!s.empty()) std::memcpy(s.data(), data.data(), s.size() * 2);
  return s;
}

// String data through the A calls: converted between code page 932 and the
// UTF-16 the store keeps, NULs included.
std::vector<BYTE> AnsiDataToStored(const BYTE* data, DWORD size) {
  std::string ansi(reinterpret_cast<const char*>(data), size);
  std::u16string wide;
  size_t start = 0;
  while (start <= ansi.size()) {
    size_t end = ansi.find('\0', start);
    bool last = end == std::string::npos;
    if (last) end = ansi.size();
    auto part = win::AnsiToWide(std::string_view(ansi).substr(start, end - start));
    wide += part ? *part : std::u16string();
    if (last) break;
    wide.push_back(u'\0');
    start = end + 1;
  }
  return WideBytes(wide);
}

std::vector<BYTE> StoredToAnsiData(const std::vector<BYTE>& stored) {
  std::u16string wide = BytesWide(stored);
  std::string ansi;
  size_t start = 0;
  while (start <= wide.size()) {
    size_t end = wide.find(u'\0', start);
    bool last = end == std::u16string::npos;
    if (last) end = wide.size();
    auto part = win::WideToAnsi(std::u16string_view(wide).substr(start, end - start));
    ansi += part ? *part : std::string();
    if (last) break;
    ansi.push_back('\0');
    start = end + 1;
  }
  return std::vector<BYTE>(ansi.begin(), ansi.end());
}

}  // namespace

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.EnsureLoaded();
  auto base = s.Resolve(key);
  if (!base || base->deleted) return ERROR_INVALID_HANDLE;
  auto found = s.Walk(base, W(subKey), false, nullptr);
  if (!found) return ERROR_FILE_NOT_FOUND;
  *result = s.NewHandle(found);
  return ERROR_SUCCESS;
}

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM sam, PHKEY result) {
  std::u16string w;
  if (!A(subKey, &w)) return ERROR_INVALID_PARAMETER;
  return RegOpenKeyExW(key, w.c_str(), options, sam, result);
}

LONG RegOpenKeyW(HKEY key, LPCWSTR subKey, PHKEY result) {
  return RegOpenKeyExW(key, subKey, 0, KEY_ALL_ACCESS, result);
}
LONG RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
  return RegOpenKeyExA(key, subKey, 0, KEY_ALL_ACCESS, result);
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM,
                     SECURITY_ATTRIBUTES*, PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.EnsureLoaded();
  auto base = s.Resolve(key);
  if (!base || base->deleted) return ERROR_INVALID_HANDLE;
  bool created = false;
  auto found = s.Walk(base, W(subKey), true, &created);
  if (created) s.Save();
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = s.NewHandle(found);
  return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR, DWORD options, REGSAM sam,
                     SECURITY_ATTRIBUTES* security, PHKEY result, LPDWORD disposition) {
  std::u16string w;
  if (!A(subKey, &w)) return ERROR_INVALID_PARAMETER;
  return RegCreateKeyExW(key, w.c_str(), reserved, nullptr, options, sam, security, result,
                         disposition);
}

LONG RegCreateKeyW(HKEY key, LPCWSTR subKey, PHKEY result) {
  return RegCreateKeyExW(key, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, result, nullptr);
}
LONG RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
  return RegCreateKeyExA(key, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, result, nullptr);
}

LONG RegCloseKey(HKEY key) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  return s.CloseHandle(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegFlushKey(HKEY key) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.EnsureLoaded();
  return s.Resolve(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  std::shared_ptr<Key> k;
  if (LONG r = s.ResolveLive(key, &k); r != ERROR_SUCCESS) return r;
  Value* v = k->FindValue(W(name));
  if (!v) return ERROR_FILE_NOT_FOUND;
  if (type) *type = v->type;
  return CopyData(v->data, data, dataSize);
}

LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize) {
  std::u16string w;
  if (!A(name, &w)) return ERROR_INVALID_PARAMETER;
  DWORD t = 0;
  DWORD size = 0;
  LONG r = RegQueryValueExW(key, w.c_str(), reserved, &t, nullptr, &size);
  if (r != ERROR_SUCCESS) return r;
  std::vector<BYTE> stored(size);
  r = RegQueryValueExW(key, w.c_str(), reserved, &t, stored.data(), &size);
  if (r != ERROR_SUCCESS) return r;
  if (type) *type = t;
  return CopyData(IsStringType(t) ? StoredToAnsiData(stored) : stored, data, dataSize);
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data,
                    DWORD dataSize) {
  if (!data && dataSize) return ERROR_INVALID_PARAMETER;
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  std::shared_ptr<Key> k;
  if (LONG r = s.ResolveLive(key, &k); r != ERROR_SUCCESS) return r;
  Value value{W(name), type, std::vector<BYTE>(data, data + dataSize)};
  if (Value* existing = k->FindValue(value.name)) {
    existing->type = type;
    existing->data = value.data;
  } else {
    k->values.push_back(std::move(value));
  }
  s.Save();
  return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD dataSize) {
  std::u16string w;
  if (!A(name, &w) || (!data && dataSize)) return ERROR_INVALID_PARAMETER;
  if (IsStringType(type)) {
    auto stored = AnsiDataToStored(data, dataSize);
    return RegSetValueExW(key, w.c_str(), reserved, type, stored.data(),
                          static_cast<DWORD>(stored.size()));
  }
  return RegSetValueExW(key, w.c_str(), reserved, type, data, dataSize);
}

LONG RegSetValueW(HKEY key, LPCWSTR subKey, DWORD type, LPCWSTR data, DWORD) {
  if (type != REG_SZ || !data) return ERROR_INVALID_PARAMETER;
  HKEY sub = nullptr;
  LONG r = RegCreateKeyW(key, subKey, &sub);
  if (r != ERROR_SUCCESS) return r;
  std::u16string text(data);
  text.push_back(u'\0');
  r = RegSetValueExW(sub, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                     static_cast<DWORD>(text.size() * 2));
  RegCloseKey(sub);
  return r;
}

LONG RegSetValueA(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD dataSize) {
  std::u16string sub, text;
  if (!A(subKey, &sub) || !A(data, &text)) return ERROR_INVALID_PARAMETER;
  return RegSetValueW(key, sub.c_str(), type, text.c_str(), dataSize);
}

LONG RegQueryValueW(HKEY key, LPCWSTR subKey, LPWSTR data, LONG* dataSize) {
  HKEY sub = nullptr;
  LONG r = RegOpenKeyW(key, subKey, &sub);
  if (r != ERROR_SUCCESS) return r;
  DWORD size = dataSize ? static_cast<DWORD>(*dataSize) : 0;
  DWORD type = 0;
  r = RegQueryValueExW(sub, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(data),
                       dataSize ? &size : nullptr);
  RegCloseKey(sub);
  if (r == ERROR_FILE_NOT_FOUND) {
    // A key without a default value answers the empty string.
    if (dataSize && data && *dataSize >= 2) data[0] = u'\0';
    if (dataSize) *dataSize = 2;
    return ERROR_SUCCESS;
  }
  if (dataSize) *dataSize = static_cast<LONG>(size);
  return r;
}

LONG RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR data, LONG* dataSize) {
  std::u16string sub;
  if (!A(subKey, &sub)) return ERROR_INVALID_PARAMETER;
  LONG size = 0;
  LONG r = RegQueryValueW(key, sub.c_str(), nullptr, &size);
  if (r != ERROR_SUCCESS) return r;
  std::u16string text(UnitsForBytes(static_cast<DWORD>(size)), u'\0');
  r = RegQueryValueW(key, sub.c_str(), text.data(), &size);
  if (r != ERROR_SUCCESS) return r;
  text.resize(win::WideLength(text.c_str()));
  auto ansi = win::WideToAnsi(text);
  std::string bytes = ansi ? *ansi : std::string();
  bytes.push_back('\0');
  if (!dataSize) return ERROR_SUCCESS;
  if (!data || static_cast<size_t>(*dataSize) < bytes.size()) {
    *dataSize = static_cast<LONG>(bytes.size());
    return data ? ERROR_MORE_DATA : ERROR_SUCCESS;
  }
  std::memcpy(data, bytes.data(), bytes.size());
  *dataSize = static_cast<LONG>(bytes.size());
  return ERROR_SUCCESS;
}

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD, LPWSTR,
                   LPDWORD, FILETIME* lastWrite) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  std::shared_ptr<Key> k;
  if (LONG r = s.ResolveLive(key, &k); r != ERROR_SUCCESS) return r;
  if (index >= k->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  auto it = k->subkeys.begin();
  std::advance(it, index);
  if (lastWrite) *lastWrite = FILETIME{0, 0};
  return CopyName(it->second->name, name, nameSize);
}

LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved,
                   LPSTR, LPDWORD, FILETIME* lastWrite) {
  if (!nameSize) return ERROR_INVALID_PARAMETER;
  WCHAR wide[256];
  DWORD wideSize = 256;
  LONG r = RegEnumKeyExW(key, index, wide, &wideSize, reserved, nullptr, nullptr, lastWrite);
  if (r != ERROR_SUCCESS) return r;
  return CopyAnsiName(std::u16string_view(wide, wideSize), name, nameSize);
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD,
                   LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  std::shared_ptr<Key> k;
  if (LONG r = s.ResolveLive(key, &k); r != ERROR_SUCCESS) return r;
  if (index >= k->values.size()) return ERROR_NO_MORE_ITEMS;
  const Value& v = k->values[index];
  LONG r = CopyName(v.name, name, nameSize);
  if (r != ERROR_SUCCESS) return r;
  if (type) *type = v.type;
  return CopyData(v.data, data, dataSize);
}

LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved,
                   LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  if (!nameSize) return ERROR_INVALID_PARAMETER;
  WCHAR wide[16384];
  DWORD wideSize = 16384;
  DWORD t = 0;
  DWORD size = 0;
  LONG r = RegEnumValueW(key, index, wide, &wideSize, reserved, &t, nullptr, &size);
  if (r != ERROR_SUCCESS) return r;
  std::vector<BYTE> stored(size);
  wideSize = 16384;
  RegEnumValueW(key, index, wide, &wideSize, reserved, &t, stored.data(), &size);
  r = CopyAnsiName(std::u16string_view(wide, wideSize), name, nameSize);
  if (r != ERROR_SUCCESS) return r;
  if (type) *type = t;
  return CopyData(IsStringType(t) ? StoredToAnsiData(stored) : stored, data, dataSize);
}

namespace {

LONG DeleteKey(HKEY key, LPCWSTR subKey, bool tree) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  std::shared_ptr<Key> base;
  if (LONG r = s.ResolveLive(key, &base); r != ERROR_SUCCESS) return r;
  auto target = s.Walk(base, W(subKey), false, nullptr);
  if (!target) return ERROR_FILE_NOT_FOUND;
  if (!tree && !target->subkeys.empty()) return ERROR_ACCESS_DENIED;
  if (target == base || !target->parent) {
    // Deleting the key itself through its own handle, or a root: empty it.
    if (!tree) return ERROR_ACCESS_DENIED;
    for (auto& [_, sub] : target->subkeys) MarkDeleted(*sub);
    target->subkeys.clear();
    target->values.clear();
  } else {
    MarkDeleted(*target);
    target->parent->subkeys.erase(Fold(target->name));
  }
  s.Save();
  return ERROR_SUCCESS;
}

}  // namespace

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
  if (!subKey || !*subKey) return ERROR_INVALID_PARAMETER;
  return DeleteKey(key, subKey, false);
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey) {
  std::u16string w;
  if (!subKey || !A(subKey, &w)) return ERROR_INVALID_PARAMETER;
  return RegDeleteKeyW(key, w.c_str());
}

LONG RegDeleteTreeW(HKEY key, LPCWSTR subKey) { return DeleteKey(key, subKey, true); }

LONG RegDeleteValueW(HKEY key, LPCWSTR name) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  std::shared_ptr<Key> k;
  if (LONG r = s.ResolveLive(key, &k); r != ERROR_SUCCESS) return r;
  std::u16string folded = Fold(W(name));
  for (auto it = k->values.begin(); it != k->values.end(); ++it) {
    if (Fold(it->name) == folded) {
      k->values.erase(it);
      s.Save();
      return ERROR_SUCCESS;
    }
  }
  return ERROR_FILE_NOT_FOUND;
}

LONG RegDeleteValueA(HKEY key, LPCSTR name) {
  std::u16string w;
  if (!A(name, &w)) return ERROR_INVALID_PARAMETER;
  return RegDeleteValueW(key, w.c_str());
}

std::string BwRegistryFilePath() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  return s.Path();
}

std::optional<std::string> BwRegistryLoadError() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  return s.LoadError();
}

void BwRegistryReset() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.Reset();
}

namespace win {

bool RegWriteString(HKEY root, std::u16string_view path, LPCWSTR name, std::u16string_view value) {
  HKEY key = nullptr;
  std::u16string keyPath(path);
  if (RegCreateKeyExW(root, keyPath.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  std::u16string data(value);
  data.push_back(u'\0');
  LONG r = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.data()),
                          static_cast<DWORD>(data.size() * sizeof(char16_t)));
  RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

std::optional<std::u16string> RegReadString(HKEY root, std::u16string_view path, LPCWSTR name) {
  HKEY key = nullptr;
  std::u16string keyPath(path);
  if (RegOpenKeyExW(root, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0;
  DWORD size = 0;
  LONG r = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
  std::u16string text(UnitsForBytes(size), u'\0');
  if (r == ERROR_SUCCESS && size > 0) {
    r = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(text.data()), &size);
  }
  RegCloseKey(key);
  if (r != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
  text.resize(WideLength(text.c_str()));
  return text;
}

}  // namespace win
