/*
 * Reads the user's SendTo folder into a list of targets and delivers a file to one of them by
 * printing, copying or starting a program. Build runs once in the constructor and fixes the order;
 * callers then address a target by its position, and printerIndex_ marks the one that has no path.
 * Send chooses the delivery from that index and from whether the target path is a folder. Failures
 * are reported as 0, and standard exceptions do not leave Send.
 */
#include "SendToList.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "FileAccess.h"
#include "MessageBoxes.h"
#include "PathUtilities.h"
#include "com/Unknown.h"
#include "shell32/FileOperation.h"
#include "shell32/ShellLink.h"
#include "shell32/SpecialFolders.h"
#include "win/Files.h"
#include "win/Input.h"
#include "win/Profile.h"
#include "win/Shell.h"
#include "win/Text.h"

namespace {

constexpr DWORD kDeviceBytes = 1024;
constexpr char kPrintVerb[] = "print";
// The file names of the maker's own send programs begin so.
constexpr const char* kOwnProgramNames[] = {"DU_DUZU", "BWSEND"};
// ShortenForDisplay's quoted shortening.
constexpr int kQuotedShortening = 3;

// Releases a COM interface when the scope ends.
template <class Interface>
struct Held {
  // Filled through its address by the calls that create the interface; it stays null when they
  // fail, and then nothing is released.
  Interface* pointer = nullptr;
  ~Held() {
    if (pointer) pointer->Release();
  }
};

bool EndsWithLinkExtension(const std::u16string& name) {
  if (name.size() < 4) return false;
  const std::u16string tail = name.substr(name.size() - 4);
  // Setting bit 0x20 folds ASCII capitals to small letters, so "Mail.LNK" matches as "Mail.lnk"
  // does.
  return tail[0] == u'.' && (tail[1] | 0x20) == u'l' && (tail[2] | 0x20) == u'n' &&
         (tail[3] | 0x20) == u'k';
}

bool IsFolder(const std::string& path) { return !path.empty() && core::files::FolderExists(path); }


}  // namespace

CSendToList::CSendToList() { Build(); }

// Each early return leaves built_ false, which EnumerationResult reports as 0. An empty SendTo
// folder still counts as built.
void CSendToList::Build() {
  Held<IShellLinkA> link;
  if (FAILED(BwCreateShellLink(IID_IShellLinkA, reinterpret_cast<void**>(&link.pointer)))) return;
  Held<IPersistFile> file;
  if (FAILED(link.pointer->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.pointer))))
    return;
  LPITEMIDLIST folderList = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_SENDTO, &folderList))) return;
  WCHAR folder[MAX_PATH] = {};
  const BOOL hasPath = SHGetPathFromIDListW(folderList, folder);
  // Freed before the result is tested, so the failing path releases the item list too.
  ILFree(folderList);
  if (!hasPath) return;
  std::vector<std::u16string> names = BwFolderFileNames(folder);
  // The sort compares code units, so capitals come before small letters; the resulting order is
  // what target indexes refer to.
  std::sort(names.begin(), names.end());
  for (const std::u16string& name : names) {
    const std::u16string itemPath = std::u16string(folder) + u"\\" + name;
    // Each load replaces what the object held; a refused load leaves the
    // previous shortcut in it, so nothing is read after a failed one.
    if (FAILED(file.pointer->Load(itemPath.c_str(), STGM_READ))) continue;
    Target target;
    target.displayName = EndsWithLinkExtension(name) ? name.substr(0, name.size() - 4) : name;
    char path[MAX_PATH] = {};
    // GetPath answers S_FALSE, a success code, when the shortcut has no file path, so the test is
    // for S_OK itself and not for mere success.
    if (link.pointer->GetPath(path, MAX_PATH, nullptr, 0) == S_OK && path[0]) {
      target.path = path;
      targets_.push_back(std::move(target));
      continue;
    }
    LPITEMIDLIST targetList = nullptr;
    std::u16string parsingName;
    // A shortcut without a path is kept only if its item list names the default printer; the steps
    // run left to right, each needing the one before.
    const bool printer = link.pointer->GetIDList(&targetList) == S_OK &&
                         BwGetParsingName(targetList, &parsingName) &&
                         IsDefaultPrinter(parsingName);
    ILFree(targetList);
    if (!printer) continue;
    // Taken before the append, so the count is the position the printer is about to get: with
    // three targets already listed it becomes 3.
    printerIndex_ = static_cast<int>(targets_.size());
    targets_.push_back(std::move(target));
  }
  built_ = true;
}

bool CSendToList::IsDefaultPrinter(const std::u16string& parsingName) {
  char device[kDeviceBytes] = {};
  // The entry has the form "name,driver,port", so "Office,winspool,Ne00:" yields "Office". The
  // default ",,," yields an empty name, which matches no shortcut.
  GetProfileStringA("windows", "device", ",,,", device, kDeviceBytes);
  std::string name = device;
  name = name.substr(0, name.find(','));
  if (name.empty()) return false;
  const std::optional<std::string> parsed = win::WideToAnsi(parsingName);
  return parsed && core::paths::SameTextIgnoringCase(*parsed, name);
}

void CSendToList::GetNames(std::vector<std::u16string>* names) const {
  names->clear();
  for (const Target& target : targets_) names->push_back(target.displayName);
}

int CSendToList::Send(int index, const std::string& file, const char* commandPrefix, bool) {
  if (index < 0 || index >= GetCount()) return 0;
  try {
    // Comes before the choice of delivery, so it happens even for a copy the user then declines.
    core::files::AddTempFile(file);
    // Tested before the path is looked at, because the printer's path is empty.
    if (index == printerIndex_) {
      SHELLEXECUTEINFOA info;
      info.lpVerb = kPrintVerb;
      info.lpFile = file.c_str();
      info.nShow = SW_SHOWNORMAL_SHELL;
      return ShellExecuteExA(&info) ? 1 : 0;
    }
    const Target& target = targets_[static_cast<size_t>(index)];
    if (IsFolder(target.path)) return SendToFolder(target.path, file);
    return StartTarget(target.path, file, commandPrefix);
  } catch (const std::exception&) {
    return 0;
  }
}

// The destination with the file's name serves the existence test and the question; the copy itself
// is given the folder, and the shell keeps the name.
int CSendToList::SendToFolder(const std::string& folder, const std::string& file) {
  // Both reads know the double-byte characters whose second byte is "\\".
  const std::string destination = core::paths::JoinPath(folder, core::paths::GetNamePart(file));
  SHFILEOPSTRUCTA operation;
  operation.hwnd = GetForegroundWindow();
  operation.wFunc = FO_COPY;
  operation.fFlags = FOF_SILENT;
  if (core::files::ItemExists(destination)) {
    std::string shortened;
    core::paths::ShortenForDisplay(&shortened, destination, kQuotedShortening,
                                   kQuestionPathWidth, true);
    const core::messages::MessageInsert insert{"PLACE01", shortened.c_str()};
    if (core::messages::ShowMessageBox(kReplaceQuestion, &insert, 1, 0, 0, nullptr) != kYes)
      return 1;
    // The user has just agreed to the replacement, so the shell must not ask a second time.
    operation.fFlags |= FOF_NOCONFIRMATION;
  }
  // The shell reads these fields as lists ended by an empty string. The added zero and the one
  // c_str() supplies make the two zeros needed; without them it would read on past the path.
  const std::string from = file + '\0';
  const std::string to = folder + '\0';
  operation.pFrom = from.c_str();
  operation.pTo = to.c_str();
  return SHFileOperationA(&operation) == 0 ? 1 : 0;
}

int CSendToList::StartTarget(const std::string& program, const std::string& file,
                             const char* commandPrefix) {
  std::string systemPath = core::paths::GetSystemPath(file);
  if (systemPath.empty()) systemPath = file;
  const std::string name = core::paths::GetNamePart(program);
  std::string prefix = commandPrefix ? commandPrefix : "";
  for (const char* own : kOwnProgramNames) {
    // Searching backwards from position 0 can match only at the start, so "BWSEND32.EXE"
    // qualifies. Letter case counts, and a match overrides the caller's prefix.
    if (name.rfind(own, 0) == 0) prefix = kOwnProgramPrefix;
  }
  // The prefix's words and the file are separate arguments: the file stays
  // one argument whatever it holds, and nothing passes through a shell.
  SHELLEXECUTEINFOA info;
  info.lpFile = program.c_str();
  info.parameters = BwSplitCommandLine(prefix);
  info.parameters.push_back(systemPath);
  info.nShow = SW_SHOWNORMAL_SHELL;
  return ShellExecuteExA(&info) ? 1 : 0;
}
