/*
 * Answers questions about the system, paths and windows through the registry, the Windows API and
 * the run time's objects. The functions keep no state between calls apart from the version record,
 * and mostly turn a failed lookup into a plain negative answer. GetHtmlOpenCommand chains two
 * registry reads, the class name found first forming the path of the second.
 */
#include "SystemHelpers.h"

#include <cmath>
#include <string>

#include "../maclib/SetupFolders.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "GuardedMembers.h"
#include "InplaceServer.h"
#include "bwpre/Errors.h"
#include "win/Registry.h"

namespace core {

namespace {

constexpr char16_t kHtmlExtensionKey[] = u".Htm";
constexpr char16_t kOpenCommandKey[] = u"\\shell\\open\\command";
constexpr REGSAM kHtmlKeyAccess = 0x20019;
constexpr int32_t kMaximisedWindowState = 2;

// The default value of a key below HKEY_CLASSES_ROOT (its size asked
// first); nothing when the key or the value is missing.
std::optional<std::u16string> ClassesDefaultValue(const std::u16string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, kHtmlKeyAccess, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  DWORD type = REG_NONE;
  DWORD size = 0;
  std::optional<std::u16string> text;
  if (RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      type == REG_SZ) {
    std::u16string value(size / sizeof(char16_t), u'\0');
    if (RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                         &size) == ERROR_SUCCESS) {
      // The stored size may count the closing null: "htmlfile" with it is 18 bytes, so 9 units are
      // read and cut to 8. Without a null, find answers npos and the size decides.
      value.resize(std::min<size_t>(value.find(u'\0'), size / sizeof(char16_t)));
      text = std::move(value);
    }
  }
  RegCloseKey(key);
  return text;
}

// With a quote at position 0, "C:\x.exe" %1 has its second quote at 9 and gives the 8 characters
// between them.
std::u16string ProgramOfCommand(const std::u16string& command) {
  const size_t quote = command.find(u'"');
  if (quote == std::u16string::npos) return command;
  if (quote > 0) return command.substr(0, quote);
  const size_t closing = command.find(u'"', 1);
  return command.substr(1, closing == std::u16string::npos ? std::u16string::npos : closing - 1);
}

}  // namespace

// The reference is to one shared record that the next call overwrites; copy it to keep a value.
const OSVERSIONINFOA& GetOSVersionInfo() {
  static OSVERSIONINFOA info;
  // Filled at every call: the platform's version setting can change between
  // calls where a real system's cannot.
  info = OSVERSIONINFOA{};
  info.dwOSVersionInfoSize = sizeof info;
  GetVersionExA(&info);
  return info;
}

void GetInstallFolderPath(const shared::CScriptString& valueName, shared::CScriptString& folder) {
  GetCommonSetupFolder(valueName.Text(), folder);
}

BOOL ExistFileByName(const shared::CScriptString& path) {
  const shared::ScriptArg argument = shared::ScriptArg::InitString(path);
  const shared::ScriptArg* args[] = {&argument};
  shared::OwnedScriptValue answer;
  if (shared::RunNamedFunction(u"ExistFile", &answer, 1, args) != shared::kCallDone) return FALSE;
  return answer.ToBoolean() ? TRUE : FALSE;
}

int GetHtmlOpenCommand(CString& program) {
  const std::optional<std::u16string> htmlClass = ClassesDefaultValue(kHtmlExtensionKey);
  if (!htmlClass) return 0;
  const std::optional<std::u16string> command = ClassesDefaultValue(*htmlClass + kOpenCommandKey);
  if (!command) return 0;
  program = CString(ProgramOfCommand(*command).c_str());
  return 1;
}

// The tests go from left to right, so no character after the terminator is read: "C:" stops at its
// null and gives 0, as does "C:/x" for its forward slash.
int IsAbsolutePath(const char* path) {
  if (!path || !path[0] || !path[1]) return 0;
  if (path[0] == '\\' && path[1] == '\\') return 1;
  return path[1] == ':' && path[2] == '\\' ? 1 : 0;
}

// For n = 14, k is 3 and 5 are left over, so q = 3 + 5 / 3 = 4 and r = 5 % 3 = 2; 4 * 3 + 2 is 14
// again. The early return for n below 1 also keeps k from being a zero divisor.
int SplitGridCount(int n, int* k, int* q, int* r) {
  if (n < 1) {
    *k = *q = *r = 0;
    return 0;
  }
  int root = static_cast<int>(std::sqrt(static_cast<double>(n)));
  while (root * root > n) --root;
  while ((root + 1) * (root + 1) <= n) ++root;
  const int rest = n - root * root;
  *k = root;
  *q = root + rest / root;
  *r = rest % root;
  return *q;
}

// The state is put before the position and size, and "Visible" last, so a hidden window appears
// only once it has been placed. No result is checked; a failed put does not stop the next.
void PlaceWindow(IScriptObject* window, int32_t left, int32_t top, int32_t width, int32_t height) {
  TryPutLong(window, u"WindowState", 0);
  TryPutLong(window, u"Left", left);
  TryPutLong(window, u"Top", top);
  TryPutLong(window, u"Width", width);
  TryPutLong(window, u"Height", height);
  TryPutBoolean(window, u"Visible", true);
}

int AllWindowsInStateTwo() {
  if (IsInplaceServer()) return 0;
  CScriptObjectProxy documents(u"Documents");
  const bool all = ForEachItem(documents.Object(), [](IScriptObject* document) {
    CScriptObjectProxy windows(TryReadObject(document, u"Windows"));
    // A document without a "Windows" object does not spoil the answer, whereas a window whose
    // state cannot be read counts as not being in state 2.
    if (windows.IsNull()) return true;
    return ForEachItem(windows.Object(), [](IScriptObject* window) {
      return TryReadLong(window, u"WindowState") == kMaximisedWindowState;
    });
  });
  return all ? 1 : 0;
}

}  // namespace core
