/*
 * Finds the address or program path for a link and hands it to the shell. Addresses come from the
 * common settings, with a built-in one as fallback where the caller gives it, and go through
 * OpenWithShell, which converts the texts and reports a missing program. The look-up of the
 * sibling program only tests files and starts nothing.
 */
#include "WebLinks.h"

#include <optional>
#include <string>

#include "../app/CoreErrors.h"
#include "../app/RegistryKeys.h"
#include "../framework/SettingsRoots.h"
#include "win/Files.h"
#include "win/Process.h"
#include "win/Registry.h"
#include "win/Shell.h"
#include "win/Text.h"

namespace core {

namespace {

constexpr char16_t kCommonKey[] = u"Common";
constexpr char16_t kHomePageSubKey[] = u"HomePageURL";
constexpr char16_t kHomePageKey[] = u"Common\\HomePageURL";
// Addresses of 256 bytes or more are not taken from the settings.
constexpr size_t kAddressBytes = 256;

constexpr char16_t kSiblingProgram[] = u"Corvane.exe";
constexpr char16_t kSiblingFolderValue[] = u"Corvane";
constexpr char16_t kSiblingSetupProgram[] = u"\\bnsetup.exe";
// The folder value is read into 257 bytes.
constexpr size_t kSiblingFolderBytes = 257;

constexpr int kSiblingProgramFound = 2;
constexpr int kSiblingSetupFound = 1;
constexpr int kSiblingMissing = 0;

constexpr int kShowNormal = 1;

// The bytes of a text in the system code page, nothing when it cannot be
// written there.
std::optional<size_t> SystemCodePageLength(const std::u16string& text) {
  const std::optional<std::string> bytes = win::WideToAnsi(text);
  if (!bytes) return std::nullopt;
  return bytes->size();
}

bool FileExists(const std::u16string& path) {
  // The test is whether the file can be opened for reading, so one that exists but cannot be
  // opened counts as missing.
  return !path.empty() && BwCanOpenFileForReading(path.c_str());
}

}  // namespace

intptr_t OpenWithShell(const std::u16string& file, const std::u16string& argument) {
  const std::optional<std::string> target = win::WideToAnsi(file);
  const std::optional<std::string> parameter = win::WideToAnsi(argument);
  // Starting from this code sends a text that cannot be converted into the same report as a
  // missing program, without calling the shell.
  INT_PTR answer = SE_ERR_NOASSOC;
  if (target && parameter) {
    SHELLEXECUTEINFOA info;
    info.lpVerb = "";
    info.lpFile = target->c_str();
    if (!parameter->empty()) info.parameters.push_back(*parameter);
    info.nShow = kShowNormal;
    ShellExecuteExA(&info);
    answer = info.hInstApp;
  }
  // Other failure results go back to the caller unreported.
  if (answer == SE_ERR_NOASSOC) ReportError(kAddressNotOpenedMessage, 1, nullptr);
  return answer;
}

void OpenLink(const char16_t* valueName, const char16_t* builtInAddress) {
  std::u16string address = builtInAddress;
  CBxCommonKey key;
  std::u16string value;
  if (key.Open(kCommonKey) && key.ReadText(kHomePageSubKey, valueName, value) == ERROR_SUCCESS) {
    const std::optional<size_t> bytes = SystemCodePageLength(value);
    // The limit counts bytes in the system code page, not characters: 200 characters of two bytes
    // each make 400 bytes, so the built-in address stays.
    if (bytes && *bytes >= 1 && *bytes < kAddressBytes) address = value;
  }
  OpenWithShell(address);
}

void OpenHomePageEntry(const char16_t* valueName) {
  CBxCommonKey key;
  std::u16string address;
  if (!key.Open(kHomePageKey) || key.ReadText(nullptr, valueName, address) != ERROR_SUCCESS) {
    ReportError(kAddressNotOpenedMessage, 1, nullptr);
    return;
  }
  OpenWithShell(address);
}

int FindSiblingProgram(std::u16string& path) {
  path.clear();
  const std::optional<std::u16string> registered =
      win::RegReadString(HKEY_LOCAL_MACHINE, std::u16string(kAppPathsKey) + kSiblingProgram);
  if (registered) {
    const std::optional<size_t> bytes = SystemCodePageLength(*registered);
    // A registered path that is too long or cannot be converted leaves path empty, which
    // FileExists refuses, so the search goes on to the set-up program.
    if (bytes && *bytes < kProgramPathBytes) path = *registered;
  }
  if (FileExists(path)) return kSiblingProgramFound;
  // Drops the registered path that failed the test, so that the early returns below leave path
  // empty.
  path.clear();
  CBxCommonKey key;
  std::u16string folder;
  if (!key.Open(kCommonSetupFolderKey) ||
      key.ReadText(nullptr, kSiblingFolderValue, folder) != ERROR_SUCCESS || folder.empty()) {
    return kSiblingMissing;
  }
  const std::optional<size_t> bytes = SystemCodePageLength(folder);
  if (!bytes || *bytes >= kSiblingFolderBytes) return kSiblingMissing;
  path = folder + kSiblingSetupProgram;
  // Callers must go by the answer: when it is 0 here, path still holds the set-up program that was
  // tried.
  return FileExists(path) ? kSiblingSetupFound : kSiblingMissing;
}

}  // namespace core
