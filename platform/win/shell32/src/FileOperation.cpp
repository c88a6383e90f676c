/*
 * Copies a list of files into one folder, with one CopyFileW call per file. The list is split up
 * first, then each destination is formed from the folder and the last part of the source path. A
 * file that is skipped or fails sets the result to 1 but does not stop the files after it.
 */
#include "shell32/FileOperation.h"

#include <cstring>
#include <string>
#include <vector>

#include "win/Files.h"
#include "win/Text.h"
#include "win/WindowsDirectory.h"

namespace {

// The texts of a list closed by two NULs.
std::vector<std::string> Paths(LPCSTR list) {
  std::vector<std::string> paths;
  // Each step passes one text and its NUL, so "a\0b\0\0" gives "a" and "b"; a null list gives
  // none.
  for (LPCSTR at = list; at && *at; at += std::strlen(at) + 1) paths.emplace_back(at);
  return paths;
}

// Read as wide text: a double-byte character's second byte may be "\\".
std::u16string NameOf(const std::u16string& path) {
  const size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

bool Exists(const std::u16string& path) {
  OFSTRUCT info;
  const std::optional<std::string> ansi = win::WideToAnsi(path);
  return ansi && OpenFile(ansi->c_str(), &info, OF_EXIST) != HFILE_ERROR;
}

}  // namespace

int SHFileOperationA(SHFILEOPSTRUCTA* operation) {
  if (!operation || operation->wFunc != FO_COPY || !operation->pTo) return 1;
  operation->fAnyOperationsAborted = FALSE;
  const std::vector<std::string> sources = Paths(operation->pFrom);
  if (sources.empty()) return 1;
  std::u16string folder = win::AnsiToWideLenient(operation->pTo);
  if (!folder.empty() && folder.back() != u'\\') folder += u'\\';
  const bool replace = (operation->fFlags & FOF_NOCONFIRMATION) != 0;
  int result = 0;
  for (const std::string& source : sources) {
    const std::u16string from = win::AnsiToWideLenient(source);
    const std::u16string to = folder + NameOf(from);
    if (!replace && Exists(to)) {
      operation->fAnyOperationsAborted = TRUE;
      result = 1;
      continue;
    }
    // FALSE lets CopyFileW overwrite, so the Exists test above is what keeps an existing file when
    // replacing was not asked for.
    if (!CopyFileW(from.c_str(), to.c_str(), FALSE)) result = 1;
  }
  return result;
}
