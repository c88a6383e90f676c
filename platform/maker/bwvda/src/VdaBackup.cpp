#include "bwvda/VdaBackup.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "win/Paths.h"

namespace {

constexpr char16_t kBackupRoot[] = u"C:\\Brindlewax\\Backup\\";

// FNV-1a over the path's UTF-16 units, Latin letters folded to upper case.
uint32_t BackupPathDigest(std::u16string_view path) {
  uint32_t digest = 2166136261u;
  for (char16_t c : path) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    if (c == u'/') c = u'\\';
    digest = (digest ^ static_cast<uint32_t>(c)) * 16777619u;
  }
  return digest;
}

std::u16string HexDigits(uint32_t value) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X", value);
  return std::u16string(digits, digits + 8);
}

}  // namespace

std::u16string VdaBackupFolder(std::u16string_view product) {
  if (product.empty()) return {};
  const std::u16string folder = std::u16string(kBackupRoot) + std::u16string(product);
  const std::optional<std::string> local = win::LinuxPathFromWindows(folder);
  if (!local) return {};
  std::error_code error;
  std::filesystem::create_directories(*local, error);
  if (!std::filesystem::is_directory(*local, error)) return {};
  return folder;
}

std::u16string VdaBackupFileName(std::u16string_view product, std::u16string_view fullName) {
  const size_t separator = fullName.find_last_of(u"\\/:");
  const std::u16string_view name =
      separator == std::u16string_view::npos ? fullName : fullName.substr(separator + 1);
  if (name.empty()) return {};
  const std::u16string folder = VdaBackupFolder(product);
  if (folder.empty()) return {};
  const size_t dot = name.find_last_of(u'.');
  std::u16string stem(dot == std::u16string_view::npos ? name : name.substr(0, dot));
  const std::u16string_view extension =
      dot == std::u16string_view::npos ? std::u16string_view() : name.substr(dot);
  // A backup's name never starts with "." nor holds ".~": the listing takes
  // such names for the records and temporary files beside files in use.
  // The digest keeps the names apart.
  while (!stem.empty() && stem.back() == u'.') stem.pop_back();
  for (char16_t& c : stem) {
    if (c != u'.') break;
    c = u'_';
  }
  return folder + u"\\" + stem + u"~" + HexDigits(BackupPathDigest(fullName)) +
         std::u16string(extension);
}
