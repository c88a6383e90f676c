/*
 * Finds the synonym dictionary in use through two registry reads, filling in missing values on the
 * way, and tests slot paths before they are stored. The check lower-cases a slot's path, looks for
 * the file and its companion, and then hands the path to the caller's function that opens it.
 * Paths stay UTF-16 and go to the system code page for file tests and for callers that want bytes.
 * Nothing is kept between calls: the state is in the registry and the file system.
 */
#include "SynonymDictionary.h"

#include "../app/NameCompare.h"
#include "../app/RegistryKeys.h"
#include "../framework/SettingsRoots.h"
#include "FileAccess.h"
#include "win/Process.h"
#include "win/Text.h"

namespace core {

namespace {

constexpr char16_t kFirstSlotValue[] = u"REGDIC1";
constexpr char16_t kDictionaryFolderValue[] = u"Ridiz";
constexpr char16_t kLibraryFolderValue[] = u"Bwlib32";
constexpr char16_t kDictionaryExtension[] = u"dsi";
constexpr char16_t kCompanionExtension[] = u"dsd";
// Both extensions are counted without their dot, which stays in the path.
constexpr size_t kExtensionUnits = 3;
// The control's answers to opening that the check accepts: opened, and
// one the control reports yet opens later itself.
constexpr long kOpened = 0;
constexpr long kOpenedLater = -5;

// A value of "Common\Setup\Folder"; empty when missing.
std::u16string SetupFolder(const char16_t* name) {
  CBxCommonKey key;
  std::u16string folder;
  if (!key.Open(kCommonSetupFolderKey) || key.ReadText(nullptr, name, folder) != ERROR_SUCCESS) {
    folder.clear();
  }
  return folder;
}

bool FileExists(const std::u16string& path) {
  const std::string ansi = win::WideToAnsiLenient(path);
  return files::ItemExists(ansi) && !files::FolderExists(ansi);
}

}  // namespace

std::u16string SynonymDictionaryFolder() { return SetupFolder(kDictionaryFolderValue); }

std::u16string RegisteredDictionaryValue(int slot) {
  // The digits are ASCII, so copying them one by one widens them correctly: slot 10 gives
  // "REGDIC10".
  const std::string digits = std::to_string(slot);
  return u"REGDIC" + std::u16string(digits.begin(), digits.end());
}

std::u16string ReadSynonymDictionaryPath() {
  CBxCommonKey key;
  if (!key.Open(kThesaurusListKey, kKeyWriteCreate)) return {};
  std::u16string used;
  if (key.ReadText(nullptr, kUsedDictionaryValue, used) != ERROR_SUCCESS) {
    used = kFirstSlotValue;
    key.WriteText(nullptr, kUsedDictionaryValue, used.c_str());
  }
  std::u16string path;
  // The value read here is the one that `used` names, so the name has to be settled first.
  if (key.ReadText(nullptr, used.c_str(), path) != ERROR_SUCCESS) {
    path = SynonymDictionaryFolder();
    if (!path.empty()) path += u'\\';
    path += kDefaultSynonymDictionary;
    key.WriteText(nullptr, used.c_str(), path.c_str());
  }
  return path;
}

int GetSynonymDictionaryPath(char* buffer) {
  const std::string path = win::WideToAnsiLenient(ReadSynonymDictionaryPath());
  // The extra unit takes the NUL along, so an empty path still copies and counts one byte.
  if (buffer) std::copy(path.c_str(), path.c_str() + path.size() + 1, buffer);
  return static_cast<int>(path.size() + 1);
}

std::u16string LowerDictionaryPath(std::u16string path) {
  for (char16_t& c : path) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return path;
}

std::u16string SynonymCompanionPath(const std::u16string& path) {
  // "C:\D\RURUVE3.DSI" keeps "C:\D\RURUVE3." and becomes "C:\D\RURUVE3.dsd"; "ab" keeps nothing
  // and becomes "dsd".
  const size_t keep = path.size() >= kExtensionUnits ? path.size() - kExtensionUnits : 0;
  return path.substr(0, keep) + kCompanionExtension;
}

bool SynonymDictionaryExists(const std::u16string& path) {
  return FileExists(path) && FileExists(SynonymCompanionPath(path));
}

std::u16string JoinSynonymResult(const std::u16string& word,
                                 const std::vector<std::u16string>& picked) {
  // The text goes into a buffer of kSynonymResultUnits units and its NUL:
  // a longer word is cut there, not inside a surrogate pair.
  std::u16string result = word.substr(0, kSynonymResultUnits);
  // When the last of the 1024 units kept is a high surrogate, its partner was cut off, so 1023
  // units remain.
  if (result.size() < word.size() && !result.empty() && result.back() >= 0xD800 &&
      result.back() <= 0xDBFF) {
    result.pop_back();
  }
  for (const std::u16string& entry : picked) {
    if (entry == kSynonymSeparator) continue;
    std::u16string piece;
    if (!result.empty()) piece += kSynonymJoiner;
    piece += entry;
    // The joiner counts too: at 1020 units an entry of 3 just fits (1024), while one of 4 would
    // make 1025 and stops the loop, so shorter entries after it are not tried.
    if (result.size() + piece.size() > kSynonymResultUnits) break;
    result += piece;
  }
  return result;
}

uint32_t CheckSynonymDictionarySlots(const std::array<std::u16string, kSynonymSlotCount>& slots,
                                     const std::function<long(const std::u16string& path)>& open) {
  uint32_t message = 0;
  for (size_t n = 0; n < slots.size(); ++n) {
    if (slots[n].empty()) continue;
    const std::u16string path = LowerDictionaryPath(slots[n]);
    // The path is already in small letters, so a file named ".DSI" passes the extension test.
    const bool valid =
        path.size() > 2 && path.ends_with(kDictionaryExtension) && SynonymDictionaryExists(path);
    if (!valid) {
      message = kDictionaryFileInvalid;
    } else if (const long opened = open(path); opened != kOpened && opened != kOpenedLater) {
      message = kDictionaryCannotOpen;
    }
    // The message outlives its slot: after a bad slot 1, equal texts in slots 2 and 3 go
    // unreported and the file error is answered. A duplicate met first returns at once, and the
    // slots after it are not opened.
    if (message != 0) continue;
    for (size_t earlier = 0; earlier < n; ++earlier) {
      if (SameNameIgnoringCase(slots[n], slots[earlier])) return kDictionaryDuplicate;
    }
  }
  return message;
}

DictionaryUtilityStart RunDictionaryUtility() {
  std::u16string program = SetupFolder(kLibraryFolderValue);
  if (program.empty()) return DictionaryUtilityStart::kNoLibraryFolder;
  if (program.back() != u'\\') program += u'\\';
  program += kDictionaryUtilityProgram;
  if (!FileExists(program)) return DictionaryUtilityStart::kMissing;
  DWORD process = 0;
  if (!BwCreateProcess(program.c_str(), {}, &process)) return DictionaryUtilityStart::kNotStarted;
  DWORD exitCode = 0;
  // The exit code is not looked at: kRan tells that the program was started, not that it
  // succeeded.
  BwWaitForProcess(process, INFINITE, &exitCode);
  return DictionaryUtilityStart::kRan;
}

}  // namespace core
