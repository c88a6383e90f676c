/*
 * Works out a drive type from the text of a root path and a process-wide table of declared
 * letters, without looking at any real drive. Both GetDriveType forms share one template, and
 * BwSetDriveType changes the table under the same mutex that the lookup takes.
 */
#include "win/Drives.h"

#include <map>
#include <mutex>
#include <string>

namespace {

struct DriveTable {
  std::mutex mutex;
  std::map<char, UINT> declared;
};

DriveTable& Table() {
  static DriveTable table;
  return table;
}

char Upper(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char>(c - 32);
  return static_cast<char>(c);
}

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

template <typename Char>
UINT TypeOf(const Char* root) {
  if (!root) return DRIVE_FIXED;
  std::basic_string<Char> text(root);
  if (text.size() >= 2 && IsSeparator(text[0]) && IsSeparator(text[1])) {
    // "\\server\share" with an optional trailing separator.
    size_t server = std::basic_string<Char>::npos;
    for (size_t i = 2; i < text.size(); ++i) {
      if (IsSeparator(text[i])) {
        server = i;
        break;
      }
    }
    // The server part must not be empty and something must follow its separator: "\\srv\data" has
    // it at index 5 of 10 characters and is remote, while "\\srv\" ends there and has no root.
    if (server == std::basic_string<Char>::npos || server == 2 || server + 1 >= text.size())
      return DRIVE_NO_ROOT_DIR;
    return DRIVE_REMOTE;
  }
  const bool letter = text.size() >= 2 && text[1] == ':' &&
                      ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
  // "C:" and "C:\" pass; "C:\dir" is longer than three characters and is refused.
  if (!letter || text.size() > 3 || (text.size() == 3 && !IsSeparator(text[2])))
    return DRIVE_NO_ROOT_DIR;
  const char drive = Upper(static_cast<char16_t>(text[0]));
  DriveTable& table = Table();
  std::lock_guard lock(table.mutex);
  auto found = table.declared.find(drive);
  // A declared type wins, even for C and Z, which otherwise count as fixed.
  if (found != table.declared.end()) return found->second;
  return drive == 'C' || drive == 'Z' ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
}

}  // namespace

UINT GetDriveTypeA(LPCSTR root) { return TypeOf(root); }
UINT GetDriveTypeW(LPCWSTR root) { return TypeOf(root); }

void BwSetDriveType(char letter, std::optional<UINT> type) {
  DriveTable& table = Table();
  std::lock_guard lock(table.mutex);
  const char drive = Upper(static_cast<char16_t>(static_cast<unsigned char>(letter)));
  if (type)
    table.declared[drive] = *type;
  else
    table.declared.erase(drive);
}
