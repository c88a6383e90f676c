/*
 * Maps a command number to another program or a web page and starts it. The folder table and the
 * ProgID table are searched in turn for the command's row; each row yields a program path, which
 * is checked, quoted, joined with its arguments and handed to the run time's "System". The service
 * top page goes its own way: its address comes from the common key or a built-in default and is
 * opened through the shell. One code per row serves both for a program that is not found and for a
 * start that fails.
 */
#include "LaunchCommands.h"

#include <optional>
#include <string>

#include "../app/CoreErrors.h"
#include "../app/DisplayServices.h"
#include "../app/RegistryKeys.h"
#include "../app/SystemHelpers.h"
#include "shared/ByNameCalls.h"
#include "shared/CommandTableEntry.h"
#include "shared/ScriptValue.h"
#include "win/Shell.h"
#include "win/Text.h"

namespace core {

namespace {

// How a folder row tells whether its program is there: both ask the run
// time's "ExistFile"; the checked rows first refuse an empty folder.
enum class FolderCheck { kExists, kEmptyThenExists };

struct FolderLaunch {
  uint32_t command;
  const char16_t* folderValue;
  const char16_t* program;
  const char16_t* arguments;
  FolderCheck check;
  uint32_t code;
};

constexpr FolderLaunch kFolderLaunches[] = {
    {2693, u"krxf", u"GLM.EXE", u"", FolderCheck::kExists, 0x2030EFD},
    {2704, u"Bwlib32", u"BWTYPOL.EXE", u"", FolderCheck::kExists, 0x2030EF8},
    {2705, u"Bwlib32", u"BWMATHE.EXE", u"", FolderCheck::kExists, 0x2030EF9},
    {2707, u"Bwlib32", u"BWPIRAL.EXE", u"", FolderCheck::kEmptyThenExists, 0x2030EFE},
    {2708, u"Internet", u"BrinView.exe", u"", FolderCheck::kEmptyThenExists, 0x2030EF6},
    {2710, u"Internet", u"BwCourier.exe", u"", FolderCheck::kEmptyThenExists, 0x2030EFC},
    {3337, u"Bwlib32", u"BWKALO.EXE", u"", FolderCheck::kExists, 0x203123D},
    {2988, u"tallwave", u"Tallwave.EXE", u" /Exist /AM/View", FolderCheck::kEmptyThenExists,
     0x2031200},
    {2989, u"tallwave", u"Tallwave.EXE", u" /Exist /AM/Mail", FolderCheck::kEmptyThenExists,
     0x2031200},
    {2990, u"tallwave", u"Tallwave.EXE", u" /Exist /AM/Mail", FolderCheck::kEmptyThenExists,
     0x2031201},
    {2991, u"tallwave", u"Tallwave.EXE", u" /Exist /AM/Bbs", FolderCheck::kEmptyThenExists,
     0x2031200},
    {2992, u"tallwave", u"Twsend.EXE", u" /ABS", FolderCheck::kEmptyThenExists, 0x2031201},
    {2993, u"tallwave", u"Tallwave.EXE", u" /Exist /AM/Sche", FolderCheck::kEmptyThenExists,
     0x2031200},
};

struct ProgIdLaunch {
  uint32_t command;
  const char16_t* progId;
  uint32_t code;
};

constexpr ProgIdLaunch kProgIdLaunches[] = {
    {2994, u"BXW.Document", 0x20311FE},
    {2995, u"PMR.WorkSheet", 0x20311FF},
};

constexpr char16_t kProgIdArguments[] = u" /Exist";
constexpr uint32_t kServiceTopPageCommand = 2709;
constexpr char16_t kHomePageKey[] = u"Common";
constexpr char16_t kHomePageSubKey[] = u"HomePageURL";
constexpr char16_t kServiceTopPageValue[] = u"BrinNetTopMenu";
// A stored address is taken when its multibyte text with its NUL is 1 to
// 255 bytes long and the text is not empty: an empty value names no page.
constexpr size_t kMostAddressBytes = 255;

void Report(uint32_t code) { ReportError(code, 1, nullptr); }

// The program path goes in double quotes, so that a folder with blanks
// still names the whole program when "System" splits the line.
shared::CScriptString QuotedCommandLine(const std::u16string& program, const char16_t* arguments) {
  return shared::CScriptString((u"\"" + program + u"\"" + arguments).c_str());
}

// Folder and program are joined without a separator, so the folder text must already end with one.
// A missing program is reported but still answers kCommandDone, unlike LaunchByProgId.
int LaunchFromFolder(const FolderLaunch& row) {
  shared::CScriptString folder;
  GetInstallFolderPath(shared::CScriptString(row.folderValue), folder);
  // An empty folder would leave the bare program name as the path to test, so these rows stop
  // here.
  if (row.check == FolderCheck::kEmptyThenExists && folder.View().empty()) {
    Report(row.code);
    return shared::kCommandDone;
  }
  const std::u16string path = std::u16string(folder.View()) + row.program;
  if (!ExistFileByName(shared::CScriptString(path.c_str()))) {
    Report(row.code);
    return shared::kCommandDone;
  }
  RunSystemCommand(QuotedCommandLine(path, row.arguments), row.code);
  return shared::kCommandDone;
}

// The file test runs only once the server lookup has filled the path. Either one failing reports
// the row's code and answers kCommandCancelled.
int LaunchByProgId(const ProgIdLaunch& row) {
  shared::CScriptString path;
  if (!GetLocalServerPath(path, row.progId) || !ExistFileByName(path)) {
    Report(row.code);
    return shared::kCommandCancelled;
  }
  RunSystemCommand(QuotedCommandLine(std::u16string(path.View()), kProgIdArguments), row.code);
  return shared::kCommandDone;
}

// Falls back to the default address when the key does not open, the value cannot be read, the text
// does not convert, or its length is out of range.
std::string ServiceTopPage() {
  CBxCommonKey key;
  std::u16string stored;
  if (!key.Open(kHomePageKey) ||
      key.ReadText(kHomePageSubKey, kServiceTopPageValue, stored) != ERROR_SUCCESS) {
    return kDefaultServiceTopPage;
  }
  const std::optional<std::string> address = win::WideToAnsi(stored);
  // The length is counted in bytes after conversion, plus one for the NUL: 254 bytes of text pass,
  // 255 give the default.
  if (!address || address->empty() || address->size() + 1 > kMostAddressBytes) {
    return kDefaultServiceTopPage;
  }
  return *address;
}

int OpenServiceTopPage() {
  // This local must live until the shell call returns, because lpFile only points into its text.
  const std::string address = ServiceTopPage();
  SHELLEXECUTEINFOA info;
  info.lpFile = address.c_str();
  if (!ShellExecuteExA(&info) && info.hInstApp == SE_ERR_NOASSOC) Report(kNoWebProgramCode);
  return shared::kCommandDone;
}

}  // namespace

void RunSystemCommand(const shared::CScriptString& commandLine, uint32_t code) {
  // The argument array holds a pointer to this local, so both must stay in scope for the whole
  // call. The value "System" returns is dropped; only the state of the call itself decides whether
  // the code is reported.
  const shared::ScriptArg line = shared::ScriptArg::InitString(commandLine);
  const shared::ScriptArg* args[] = {&line};
  shared::OwnedScriptValue result;
  if (shared::RunNamedFunction(u"System", &result, 1, args) != shared::kCallDone) Report(code);
}

// A command in neither table answers kCommandCancelled without a report. The first matching row
// wins, so a command number belongs in one table only.
int LaunchCommand(uint32_t command) {
  if (command == kServiceTopPageCommand) return OpenServiceTopPage();
  for (const FolderLaunch& row : kFolderLaunches) {
    if (row.command == command) return LaunchFromFolder(row);
  }
  for (const ProgIdLaunch& row : kProgIdLaunches) {
    if (row.command == command) return LaunchByProgId(row);
  }
  return shared::kCommandCancelled;
}

}  // namespace core
