/*
 * Implements the Win32 registry calls on a tree of keys held in memory and backed by one file. A
 * single Store holds the roots, the open handles and the state of the file; it loads on the first
 * call that needs it and writes on a flush, on a reset or at process end. The core W functions
 * lock the store's mutex, resolve the handle and work on the key, while the A functions convert
 * code page 932 text and call the W ones. The mutex is not recursive, so a function that calls
 * another registry function must not hold it.
 */
#include "win/Registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "RegistryFile.h"
#include "RegistryKey.h"
#include "win/FileReplacement.h"
#include "win/Text.h"

namespace {

using win::detail::RegKey;
using win::detail::RegValue;
using Key = RegKey;
using Value = RegValue;
using win::detail::FoldName;
using win::detail::MarkDeleted;

std::string Unreadable(int error) { return std::string("cannot be read: ") + std::strerror(error); }

// Reads the whole of an open file into content; the reason when it cannot.
// The file is read rather than mapped: another program may cut it short
// meanwhile, and touching a mapped page past its new end would stop this
// process. A file whose size changes while it is read is refused, as its
// content may end or begin in the middle of a line.
std::optional<std::string> ReadWholeFile(int fd, std::string& content) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return Unreadable(errno);
  if (!S_ISREG(info.st_mode)) return Unreadable(EISDIR);
  const auto expected = static_cast<size_t>(info.st_size);
  // Room for one byte more shows a file that grew.
  content.resize(expected + 1);
  size_t got = 0;
  while (got < content.size()) {
    ssize_t n = read(fd, content.data() + got, content.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Unreadable(errno);
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  content.resize(got);
  // For a file of 100 bytes the buffer holds 101: 99 bytes read means it was cut short, 101 that
  // it grew.
  if (got < expected) return std::string("was cut short while being read");
  if (got > expected) return std::string("grew while being read");
  return std::nullopt;
}

// The registry's state. Its methods take no lock themselves, so the caller holds mutex throughout,
// also while it uses a key or a reference that a method returned.
class Store {
 public:
  std::mutex mutex;

  void EnsureLoaded() {
    if (loaded_) return;
    // Set before Load runs, so a file that fails to load is not tried again on each call; only
    // Reset allows another try.
    loaded_ = true;
    for (auto& r : win::detail::kRegRoots) {
      auto key = std::make_shared<Key>();
      key->name = win::Utf8ToWide(r.name);
      roots_[r.handle] = key;
    }
    path_ = FilePath();
    Load();
    // Changes not yet written go to the file when the process ends.
    static bool exitHooked = false;
    // The flag is static, so a Reset followed by a new load does not register a second exit
    // handler.
    if (!exitHooked) {
      exitHooked = true;
      std::atexit([] {
        Store& s = TheStore();
        std::lock_guard lock(s.mutex);
        // From here on MarkChanged writes at once, as no later flush can be counted on for changes
        // made by code that runs after this handler.
        s.exiting_ = true;
        s.Flush();
      });
    }
  }

  // A later write of the file follows: once per burst of changes, or at
  // once when the process is already ending.
  void MarkChanged() {
    changed_ = true;
    if (exiting_) Flush();
  }

  // Writes the file when anything changed since the last write: 0, or the
  // errno of a failed write (the changes are still to be written then).
  int Flush() {
    if (!loaded_ || !changed_) return 0;
    // With persist_ off nothing is written, yet the changes count as done, so callers see success.
    if (persist_) {
      if (const int error = Save(); error != 0) return error;
    }
    changed_ = false;
    return 0;
  }

  // Forgets everything and returns the store to its unloaded state; the next call that needs it
  // loads the file anew, and picks the path again from the environment.
  void Reset() {
    Flush();  // as the process that ends would
    for (auto& [_, root] : roots_) MarkDeleted(*root);
    roots_.clear();
    handles_.clear();
    loaded_ = false;
    changed_ = false;
    loadError_.reset();
    persist_ = true;
  }

  // Roots are looked up first, then the opened handles; an unknown handle gives null. A deleted
  // key is still returned, so callers that need a live one must test deleted or use ResolveLive.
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

  // Each call gives a new handle, also for a key that is already open. The handle shares
  // ownership, so the key object outlives its removal from the tree until the handle is closed.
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

  const std::string& Path() {
    EnsureLoaded();
    return path_;
  }
  const std::optional<std::string>& LoadError() {
    EnsureLoaded();
    return loadError_;
  }

  static Store& TheStore() {
    static Store* store = new Store;  // lives as long as the process
    return *store;
  }

 private:
  // An empty variable counts as unset. BW_REGISTRY_FILE is the whole path of the file, while the
  // other choices only give the folder below which it lies.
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

  // A complete new file in place of the old one (win/FileReplacement.h): a
  // failed write or a crash leaves the old file whole. 0, or the errno of
  // the failure.
  int Save() {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    win::FileReplacement file(path_);
    const bool written = win::detail::WriteRegistryFile(
        roots_, [&file](std::string_view piece) { return file.Write(piece.data(), piece.size()); });
    if (written && file.Commit()) return 0;
    // Zero means success to Flush, so a failure without an errno becomes EIO.
    const int error = file.Error() != 0 ? file.Error() : EIO;
    std::fprintf(stderr, "registry: cannot write %s: %s\n", path_.c_str(), std::strerror(error));
    return error;
  }

  void Load() {
    std::optional<std::string> error;
    int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) return;  // no file yet: an empty registry
      error = Unreadable(errno);
    } else {
      std::string content;
      error = ReadWholeFile(fd, content);
      close(fd);
      if (!error) error = win::detail::ReadRegistryFile(content, roots_);
    }
    if (!error) return;
    // Keep the file as it is: nothing is written back to it.
    loadError_ = path_ + ": " + *error;
    persist_ = false;
    std::fprintf(stderr, "registry: %s; changes are kept in memory only\n", loadError_->c_str());
    // ReadRegistryFile may have filled part of the tree before it failed; the roots are emptied
    // but kept, so that their handles still resolve.
    for (auto& [_, root] : roots_) {
      root->subkeys.clear();
      root->values.clear();
    }
  }

  bool loaded_ = false;
  bool persist_ = true;
  bool changed_ = false;
  bool exiting_ = false;
  std::string path_;
  std::optional<std::string> loadError_;
  win::detail::RegRoots roots_;
  std::unordered_map<ULONG_PTR, std::shared_ptr<Key>> handles_;
  // Counts up by 4 and is not set back by Reset, so a handle from before the reset does not come
  // to stand for another key.
  ULONG_PTR nextHandle_ = 0x1000;
};

Store& TheStore() { return Store::TheStore(); }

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

// Sizes count UTF-16 units. On ERROR_MORE_DATA size is the room needed with the NUL, on success
// the length without it: the name abc asks for 4, and reports 3 once copied.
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
  // A name that code page 932 cannot hold is given as an empty one rather than as an error. The
  // caller has checked that size is not null.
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

// With out null only the size is reported, and with both null the call merely succeeds, so a
// caller can ask whether a value exists. A buffer that is too small is left untouched, and size
// then tells what is needed.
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

// Only whole units are taken, so the last byte of an odd count is dropped: 5 bytes give 2 units.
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
  // The bound includes the end itself, so data closed by a NUL ends in an empty last piece:
  // "ab\0c\0" is taken as ab, c and an empty piece, which gives 5 units or 10 bytes. A piece that
  // cannot be converted becomes empty while its NUL stays, so the count of strings in a list does
  // not change.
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

// The reverse of AnsiDataToStored, piece by piece. The result need not be half the stored size, as
// code page 932 uses one or two bytes for a character.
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

namespace {

// Access that a write-protected key refuses.
bool AsksToWrite(REGSAM sam) { return (sam & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0; }

}  // namespace

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM sam, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.EnsureLoaded();
  auto base = s.Resolve(key);
  if (!base || base->deleted) return ERROR_INVALID_HANDLE;
  auto found = win::detail::WalkKey(base, W(subKey), false, nullptr);
  if (!found) return ERROR_FILE_NOT_FOUND;
  // Protection matters only when write access is asked for; a protected key still opens for
  // reading.
  if (AsksToWrite(sam) && win::detail::IsWriteProtected(*found)) return ERROR_ACCESS_DENIED;
  *result = s.NewHandle(found);
  return ERROR_SUCCESS;
}

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM sam, PHKEY result) {
  std::u16string w;
  if (!A(subKey, &w)) return ERROR_INVALID_PARAMETER;
  return RegOpenKeyExW(key, w.c_str(), options, sam, result);
}

// KEY_ALL_ACCESS holds the write bits, so opening a protected key this way is refused, even if the
// caller only wants to read.
LONG RegOpenKeyW(HKEY key, LPCWSTR subKey, PHKEY result) {
  return RegOpenKeyExW(key, subKey, 0, KEY_ALL_ACCESS, result);
}
LONG RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
  return RegOpenKeyExA(key, subKey, 0, KEY_ALL_ACCESS, result);
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM sam,
                     SECURITY_ATTRIBUTES*, PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.EnsureLoaded();
  auto base = s.Resolve(key);
  if (!base || base->deleted) return ERROR_INVALID_HANDLE;
  std::u16string path = W(subKey);
  // All parts of the path are checked before the first key is made, so a bad name at the end
  // leaves no half-made path behind.
  for (auto& part : win::detail::SplitKeyPath(path)) {
    if (!win::detail::IsWritableKeyName(part)) return ERROR_INVALID_PARAMETER;
  }
  // A key that would be made below a protected one is refused as well.
  const auto reached = win::detail::DeepestExistingKey(base, path);
  const bool complete = win::detail::WalkKey(base, path, false, nullptr) != nullptr;
  // For a path B\C where only B exists, C would have to be made below B, so a protected B refuses
  // it even for read access. If C exists too, only a request to write is refused by protection.
  // The test comes before the walk that creates keys, so a refused call makes none.
  if ((AsksToWrite(sam) || !complete) && win::detail::IsWriteProtected(*reached)) {
    return ERROR_ACCESS_DENIED;
  }
  bool created = false;
  auto found = win::detail::WalkKey(base, path, true, &created);
  if (created) s.MarkChanged();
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

// Writes the changes of the whole store, whichever key is given; the key only has to be a known
// handle, and even a deleted one will do.
LONG RegFlushKey(HKEY key) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.EnsureLoaded();
  if (!s.Resolve(key)) return ERROR_INVALID_HANDLE;
  const int error = s.Flush();
  return error == 0 ? ERROR_SUCCESS : static_cast<LONG>(win::Win32ErrorOfErrno(error));
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  std::shared_ptr<Key> k;
  if (LONG r = s.ResolveLive(key, &k); r != ERROR_SUCCESS) return r;
  Value* v = k->FindValue(W(name));
  if (!v) return ERROR_FILE_NOT_FOUND;
  // The type is set before the data is copied, so the caller gets it even when the buffer is too
  // small.
  if (type) *type = v->type;
  return CopyData(v->data, data, dataSize);
}

// The value is fetched whole before it is converted, because the size to report is that of the
// converted bytes: first a call for the size alone, then one for the data. Types that are not
// strings pass through unchanged.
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

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
  if (!data && dataSize) return ERROR_INVALID_PARAMETER;
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  std::shared_ptr<Key> k;
  if (LONG r = s.ResolveLive(key, &k); r != ERROR_SUCCESS) return r;
  Value value{W(name), type, std::vector<BYTE>(data, data + dataSize)};
  if (!win::detail::IsWritableValueName(value.name)) return ERROR_INVALID_PARAMETER;
  if (Value* existing = k->FindValue(value.name)) {
    // Setting what is already there changes nothing, and writes nothing.
    if (existing->type == type && existing->data == value.data) return ERROR_SUCCESS;
    existing->type = type;
    existing->data = std::move(value.data);
  } else {
    k->values.push_back(std::move(value));
  }
  s.MarkChanged();
  return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD dataSize) {
  std::u16string w;
  if (!A(name, &w) || (!data && dataSize)) return ERROR_INVALID_PARAMETER;
  // Text is stored as UTF-16, so its size is recounted after the conversion and dataSize is not
  // passed on.
  if (IsStringType(type)) {
    auto stored = AnsiDataToStored(data, dataSize);
    return RegSetValueExW(key, w.c_str(), reserved, type, stored.data(),
                          static_cast<DWORD>(stored.size()));
  }
  return RegSetValueExW(key, w.c_str(), reserved, type, data, dataSize);
}

// Sets the default value of the subkey, which is made when missing. The passed size is ignored:
// the text ends at its NUL, which is stored too, so "ab" takes 6 bytes. No lock is held here, as
// each of the called functions takes it.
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
  // The subkey has been opened by now, so this error can only mean that the value is missing; the
  // size of 2 is the one NUL of the empty string.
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
  // The text is cut at its first NUL; the string keeps a NUL of its own behind the last unit, so
  // data stored without one is measured too.
  text.resize(win::WideLength(text.c_str()));
  auto ansi = win::WideToAnsi(text);
  std::string bytes = ansi ? *ansi : std::string();
  bytes.push_back('\0');
  if (!dataSize) return ERROR_SUCCESS;
  // Asking with data null gives the size including the NUL and counts as success; with a buffer
  // that is too small the same size comes with ERROR_MORE_DATA.
  if (!data || static_cast<size_t>(*dataSize) < bytes.size()) {
    *dataSize = static_cast<LONG>(bytes.size());
    return data ? ERROR_MORE_DATA : ERROR_SUCCESS;
  }
  std::memcpy(data, bytes.data(), bytes.size());
  *dataSize = static_cast<LONG>(bytes.size());
  return ERROR_SUCCESS;
}

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD, LPWSTR, LPDWORD,
                   FILETIME* lastWrite) {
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

LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR,
                   LPDWORD, FILETIME* lastWrite) {
  if (!nameSize) return ERROR_INVALID_PARAMETER;
  WCHAR wide[256];
  DWORD wideSize = 256;
  LONG r = RegEnumKeyExW(key, index, wide, &wideSize, reserved, nullptr, nullptr, lastWrite);
  if (r != ERROR_SUCCESS) return r;
  return CopyAnsiName(std::u16string_view(wide, wideSize), name, nameSize);
}

LONG RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD size) {
  // This call takes the size by value, so a name that does not fit gives ERROR_MORE_DATA without
  // the size it would need.
  DWORD nameSize = size;
  return RegEnumKeyExA(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD, LPDWORD type,
                   LPBYTE data, LPDWORD dataSize) {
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
  // The first call put the name's length without the NUL here; left at 3 for abc, it would make
  // the second call fail, as that needs room for 4.
  wideSize = 16384;
  RegEnumValueW(key, index, wide, &wideSize, reserved, &t, stored.data(), &size);
  r = CopyAnsiName(std::u16string_view(wide, wideSize), name, nameSize);
  if (r != ERROR_SUCCESS) return r;
  if (type) *type = t;
  return CopyData(IsStringType(t) ? StoredToAnsiData(stored) : stored, data, dataSize);
}

namespace {

// Serves both kinds of delete. Without tree, a key that has subkeys is refused; with it,
// everything below goes too. When the path leads back to the handle's own key, that key is emptied
// instead of removed and its handle stays usable.
LONG DeleteKey(HKEY key, LPCWSTR subKey, bool tree) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  std::shared_ptr<Key> base;
  if (LONG r = s.ResolveLive(key, &base); r != ERROR_SUCCESS) return r;
  auto target = win::detail::WalkKey(base, W(subKey), false, nullptr);
  if (!target) return ERROR_FILE_NOT_FOUND;
  if (!tree && !target->subkeys.empty()) return ERROR_ACCESS_DENIED;
  if (target == base || !target->parent) {
    // Deleting the key itself through its own handle, or a root: empty it.
    if (!tree) return ERROR_ACCESS_DENIED;
    for (auto& [_, sub] : target->subkeys) MarkDeleted(*sub);
    target->subkeys.clear();
    target->values.clear();
  } else {
    // Other handles may still point to this key; the mark makes their next use through ResolveLive
    // answer ERROR_KEY_DELETED.
    MarkDeleted(*target);
    target->parent->subkeys.erase(FoldName(target->name));
  }
  s.MarkChanged();
  return ERROR_SUCCESS;
}

}  // namespace

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
  // An empty path would mean the handle's own key, which only RegDeleteTreeW may empty.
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
  std::u16string folded = FoldName(W(name));
  for (auto it = k->values.begin(); it != k->values.end(); ++it) {
    if (FoldName(it->name) == folded) {
      // The function returns right after the erase, because the iterator is no longer valid then.
      k->values.erase(it);
      s.MarkChanged();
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

// Loads the store when needed. The copy is made while the lock is held, since the reference from
// Path points into the store.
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

// A failure is not reported to the caller; Save has printed it, and the changes stay pending for
// the next flush.
void BwRegistryFlush() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.Flush();
}

// Protects or frees a key, making the path when it is missing. Only a newly made key counts as a
// change to be written; switching the flag does not.
bool BwRegistryProtectKey(HKEY root, std::u16string_view path, bool on) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.EnsureLoaded();
  auto base = s.Resolve(root);
  if (!base || base->deleted) return false;
  bool created = false;
  auto found = win::detail::WalkKey(base, path, true, &created);
  if (created) s.MarkChanged();
  found->writeProtected = on;
  return true;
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

// Asks for the size first, then for the data. Types other than REG_SZ give no value, REG_EXPAND_SZ
// among them, while a REG_SZ value of size 0 gives an empty string.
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
