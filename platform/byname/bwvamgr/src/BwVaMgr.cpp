// The stand-in of the internet settings library "BWVAMGR.DLL", which lies
// outside the system: its values in the registry (BwVaMgr.h), every call
// kept in a log for the callers' tests.
#include "bwvamgr/BwVaMgr.h"

#include <sys/stat.h>

#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "win/Paths.h"
#include "win/Registry.h"
#include "win/Text.h"

#define BW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Each setting is a value of this one key below HKEY_LOCAL_MACHINE, so value names must stay
// distinct across all entries.
constexpr char16_t kValuesKey[] = u"SOFTWARE\\Brindlewax\\Common\\INet\\VaMgr";

// The mutex guards both strings, since entries may be called from several threads.
struct Log {
  std::mutex mutex;
  std::string text;
  // The copy whose pointer BwVaMgrCallLog hands out. It is kept apart from text because a later
  // Record may reallocate text, which would leave the caller's pointer dangling.
  std::string answered;
};

// An object of the library's own, so that it goes when the library is
// unloaded.
Log& TheLog() {
  static Log log;
  return log;
}

// Appends one line per call. The entries call this before they touch the registry, so a call is
// logged even when its read or write then fails.
void Record(const std::string& call) {
  std::lock_guard lock(TheLog().mutex);
  TheLog().text += call + "\n";
}

// A null pointer gives the bare word null and an empty string gives a pair of quotes, so the log
// tells the two apart. The test is also needed because std::string must not be built from null.
std::string Quoted(const char* text) { return text ? "\"" + std::string(text) + "\"" : "null"; }

std::u16string Name(const std::string& name) { return win::AnsiToWideLenient(name); }

// Answers fallback when the key is missing, the value is missing or its type is not REG_DWORD; the
// caller cannot tell these apart from a stored value equal to fallback.
int32_t ReadInt(const std::string& name, int32_t fallback) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kValuesKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return fallback;
  DWORD value = 0;
  // Holds the buffer's capacity on the way in: a value longer than 4 bytes fails the query instead
  // of overrunning value.
  DWORD size = sizeof value;
  DWORD type = 0;
  const std::u16string wide = Name(name);
  const bool read = RegQueryValueExW(key, wide.c_str(), nullptr, &type,
                                     reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
                    type == REG_DWORD;
  // Closed before the result is chosen, so success and failure both release the key.
  RegCloseKey(key);
  return read ? static_cast<int32_t>(value) : fallback;
}

// Creates the key on the first save and opens it afterwards. A failure is dropped silently: the
// value keeps its old state and the caller is not told.
void WriteInt(const std::string& name, int32_t value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kValuesKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return;
  // The bits are kept, so negative numbers survive the round trip: -1 is stored as 0xFFFFFFFF and
  // ReadInt casts it back to -1.
  const DWORD stored = static_cast<DWORD>(value);
  const std::u16string wide = Name(name);
  RegSetValueExW(key, wide.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored),
                 sizeof stored);
  RegCloseKey(key);
}

// The fallback must not be null, as a std::string is built from it when no string can be read.
std::string ReadText(const std::string& name, const char* fallback) {
  const std::u16string wide = Name(name);
  const std::optional<std::u16string> text =
      win::RegReadString(HKEY_LOCAL_MACHINE, kValuesKey, wide.c_str());
  return text ? win::WideToAnsiLenient(*text) : std::string(fallback);
}

// Null is stored as an empty string; the value is not deleted.
void WriteText(const std::string& name, const char* text) {
  const std::u16string wide = Name(name);
  win::RegWriteString(HKEY_LOCAL_MACHINE, kValuesKey, wide.c_str(),
                      win::AnsiToWideLenient(text ? text : ""));
}

// The bytes the text needs with its NUL; copied only when the buffer holds
// them all.
int32_t Answer(const std::string& text, char* buffer, int32_t size) {
  const int32_t needed = static_cast<int32_t>(text.size() + 1);
  // Nothing is cut short: "abc" needs 4 bytes, so a size of 3 leaves the buffer untouched and
  // still answers 4. A caller can thus pass a null buffer first, allocate the answered size and
  // call again.
  if (buffer && size >= needed) std::memcpy(buffer, text.c_str(), static_cast<size_t>(needed));
  return needed;
}

constexpr char kDefaultCacheDir[] = "C:\\Brindlewax\\Cache";

}  // namespace

// Only logged; no state is set up here, and the other entries work without this call.
BW_EXPORT void InitCacheData() { Record("InitCacheData()"); }
BW_EXPORT void TerminateCacheData() { Record("TerminateCacheData()"); }

BW_EXPORT int32_t RegLoadUseProxyEx(int32_t reserved) {
  Record("RegLoadUseProxyEx(" + std::to_string(reserved) + ")");
  return ReadInt("UseProxy", 0);
}
BW_EXPORT void RegSaveUseProxyEx(int32_t use) {
  Record("RegSaveUseProxyEx(" + std::to_string(use) + ")");
  WriteInt("UseProxy", use);
}

// The unnamed last argument is neither used nor logged.
BW_EXPORT int32_t RegLoadAutoProxyURLPtr(char* buffer, int32_t size, int32_t) {
  Record("RegLoadAutoProxyURLPtr(" + std::to_string(size) + ")");
  return Answer(ReadText("AutoProxyURL", ""), buffer, size);
}
BW_EXPORT void RegSaveAutoProxyURL(const char* url) {
  Record("RegSaveAutoProxyURL(" + Quoted(url) + ")");
  WriteText("AutoProxyURL", url);
}

BW_EXPORT int32_t RegLoadProtocolDataPtr(const char* protocol, char* buffer, int32_t size,
                                         int32_t* port, int32_t) {
  // Null becomes an empty prefix, giving the value names "Port" and "Server"; the log line still
  // shows null because it quotes the original pointer.
  const std::string name = protocol ? protocol : "";
  Record("RegLoadProtocolDataPtr(" + Quoted(protocol) + ", " + std::to_string(size) + ")");
  // The port is filled whether or not the server text fits, so a sizing call with a null buffer
  // already gets it. For "http" the values read are "httpPort" and "httpServer".
  if (port) *port = ReadInt(name + "Port", 0);
  return Answer(ReadText(name + "Server", ""), buffer, size);
}
BW_EXPORT void RegSaveProtocolData(const char* protocol, const char* server, int32_t port) {
  const std::string name = protocol ? protocol : "";
  Record("RegSaveProtocolData(" + Quoted(protocol) + ", " + Quoted(server) + ", " +
         std::to_string(port) + ")");
  WriteText(name + "Server", server);
  WriteInt(name + "Port", port);
}

BW_EXPORT int32_t RegLoadNoProxyPtr(char* buffer, int32_t size, int32_t) {
  Record("RegLoadNoProxyPtr(" + std::to_string(size) + ")");
  return Answer(ReadText("NoProxy", ""), buffer, size);
}
BW_EXPORT void RegSaveNoProxy(const char* list) {
  Record("RegSaveNoProxy(" + Quoted(list) + ")");
  WriteText("NoProxy", list);
}

BW_EXPORT int32_t RegLoadCacheMode() {
  Record("RegLoadCacheMode()");
  // The 2 is answered until a mode has been saved; modes are stored and read back without a range
  // check.
  return ReadInt("CacheMode", 2);
}
BW_EXPORT void RegSaveCacheMode(int32_t mode) {
  Record("RegSaveCacheMode(" + std::to_string(mode) + ")");
  WriteInt("CacheMode", mode);
}
BW_EXPORT int32_t RegLoadCacheDays() {
  Record("RegLoadCacheDays()");
  return ReadInt("CacheDays", 7);
}
BW_EXPORT void RegSaveCacheDays(int32_t days) {
  Record("RegSaveCacheDays(" + std::to_string(days) + ")");
  WriteInt("CacheDays", days);
}

BW_EXPORT int32_t RegLoadCacheDirPtr(char* buffer, int32_t size) {
  Record("RegLoadCacheDirPtr(" + std::to_string(size) + ")");
  return Answer(ReadText("CacheDir", kDefaultCacheDir), buffer, size);
}
BW_EXPORT void RegSaveCacheDir(const char* folder) {
  Record("RegSaveCacheDir(" + Quoted(folder) + ")");
  WriteText("CacheDir", folder);
}
// Only tests whether the folder exists and answers 1 or 0. The "CacheDir" value is left alone;
// RegSaveCacheDir is what changes it.
BW_EXPORT int32_t ChangeCacheDir(const char* folder) {
  Record("ChangeCacheDir(" + Quoted(folder) + ")");
  if (!folder || !*folder) return 0;
  const std::optional<std::string> path =
      win::LinuxPathFromWindows(win::AnsiToWideLenient(folder));
  struct stat info {};
  // The path is tested before it is dereferenced, and info is read only after stat succeeds. A
  // plain file or a path without a Linux counterpart answers 0.
  return path && ::stat(path->c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? 1 : 0;
}

BW_EXPORT int32_t RegLoadMaxCacheSize() {
  Record("RegLoadMaxCacheSize()");
  return ReadInt("MaxCacheSize", 100);
}
BW_EXPORT void RegSaveMaxCacheSize(int32_t megabytes) {
  Record("RegSaveMaxCacheSize(" + std::to_string(megabytes) + ")");
  WriteInt("MaxCacheSize", megabytes);
}
BW_EXPORT int32_t RegLoadMinCacheFreeSpace() {
  Record("RegLoadMinCacheFreeSpace()");
  return ReadInt("MinCacheFreeSpace", 10);
}
BW_EXPORT void RegSaveMinCacheFreeSpace(int32_t megabytes) {
  Record("RegSaveMinCacheFreeSpace(" + std::to_string(megabytes) + ")");
  WriteInt("MinCacheFreeSpace", megabytes);
}

// Touches neither files nor registry values; the log line is its whole effect.
BW_EXPORT void DeleteAllCacheData() { Record("DeleteAllCacheData()"); }
BW_EXPORT void RestoreCacheData() { Record("RestoreCacheData()"); }

BW_EXPORT void RegLoadMailAddressPtr(char* buffer, int32_t size, int32_t* needed) {
  Record("RegLoadMailAddressPtr(" + std::to_string(size) + ")");
  // The size goes out through needed here, as the entry has no result. The address is copied even
  // when needed is null.
  const int32_t bytes = Answer(ReadText("MailAddress", ""), buffer, size);
  if (needed) *needed = bytes;
}
BW_EXPORT void RegSaveMailAddress(const char* address) {
  Record("RegSaveMailAddress(" + Quoted(address) + ")");
  WriteText("MailAddress", address);
}

BW_EXPORT int32_t RegLoadDialupConnect() {
  Record("RegLoadDialupConnect()");
  return ReadInt("DialupConnect", 0);
}
BW_EXPORT void RegSaveDialupConnect(int32_t value) {
  Record("RegSaveDialupConnect(" + std::to_string(value) + ")");
  WriteInt("DialupConnect", value);
}

BW_EXPORT int32_t RegLoadUseMyAdrsInFTP() {
  Record("RegLoadUseMyAdrsInFTP()");
  return ReadInt("UseMyAdrsInFTP", 0);
}
// The answer is a constant 1, not the outcome of the write.
BW_EXPORT int32_t RegSaveUseMyAdrsInFTP(int32_t flag) {
  Record("RegSaveUseMyAdrsInFTP(" + std::to_string(flag) + ")");
  WriteInt("UseMyAdrsInFTP", flag);
  return 1;
}

BW_EXPORT const char* BwVaMgrCallLog() {
  std::lock_guard lock(TheLog().mutex);
  // The pointer stays valid until the next call of this entry or the unloading of the library, so
  // callers copy the text if they need it longer.
  TheLog().answered = TheLog().text;
  return TheLog().answered.c_str();
}
BW_EXPORT void BwVaMgrClearCallLog() {
  std::lock_guard lock(TheLog().mutex);
  // Leaves answered alone, so a log pointer handed out earlier still reads its old text.
  TheLog().text.clear();
}
