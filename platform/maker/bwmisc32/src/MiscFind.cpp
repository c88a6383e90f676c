#include "bwmisc32/MiscFind.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "win/Paths.h"
#include "win/Text.h"

namespace {

struct Search {
  std::vector<MISCFINDDATA> entries;
  size_t next = 0;
};

struct SearchTable {
  std::mutex mutex;
  std::map<HMISCFIND, Search> searches;
  HMISCFIND last = 0;
};

SearchTable& Searches() {
  static SearchTable table;
  return table;
}

char16_t FoldCase(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool PatternMatches(std::u16string_view pattern, std::u16string_view name) {
  if (pattern == u"*.*" || pattern == u"*") return true;
  size_t p = 0, n = 0, star = std::u16string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      mark = n;
    } else if (star != std::u16string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

bool FillEntry(const std::string& folder, const std::string& name, MISCFINDDATA* data) {
  struct stat st {};
  const std::string full = folder + "/" + name;
  if (::stat(full.c_str(), &st) != 0) return false;
  *data = MISCFINDDATA{};
  const bool directory = S_ISDIR(st.st_mode);
  if (directory) data->attributes |= MISC_FIND_DIRECTORY;
  if (name.size() > 1 && name[0] == '.' && name != "..") data->attributes |= MISC_FIND_HIDDEN;
  if (!directory && ::access(full.c_str(), W_OK) != 0) data->attributes |= MISC_FIND_READONLY;
  if (data->attributes == 0) data->attributes = MISC_FIND_NORMAL;
  constexpr uint64_t kEpochDifference = 116444736000000000ull;
  data->lastWriteTime = kEpochDifference + static_cast<uint64_t>(st.st_mtim.tv_sec) * 10000000ull +
                        static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100;
  data->size = directory ? 0 : static_cast<uint64_t>(st.st_size);
  const std::u16string wide = win::Utf8ToWide(name);
  const size_t units = std::min<size_t>(wide.size(), 259);
  std::copy_n(wide.begin(), units, data->name);
  data->name[units] = u'\0';
  return true;
}

}  // namespace

HMISCFIND MiscFindFirst(const char16_t* pattern, MISCFINDDATA* data) {
  if (!pattern || !data) {
    MiscSetLastError(MISC_ERROR_BAD_ARGUMENT);
    return MISC_FIND_NONE;
  }
  std::u16string path(pattern);
  const size_t separator = path.find_last_of(u"\\/");
  const std::u16string folderPart =
      separator == std::u16string::npos ? u"." : path.substr(0, separator + 1);
  const std::u16string namePattern =
      separator == std::u16string::npos ? path : path.substr(separator + 1);
  auto folder = win::LinuxPathFromWindows(folderPart);
  if (!folder) {
    MiscSetLastError(MISC_ERROR_BAD_ARGUMENT);
    return MISC_FIND_NONE;
  }
  DIR* dir = ::opendir(folder->c_str());
  if (!dir) {
    MiscSetLastError(MISC_ERROR_BAD_ARGUMENT);
    return MISC_FIND_NONE;
  }
  Search search;
  std::vector<std::string> names = {".", ".."};
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  for (const std::string& name : names) {
    if (!PatternMatches(namePattern, win::Utf8ToWide(name))) continue;
    MISCFINDDATA found;
    if (FillEntry(*folder, name, &found)) search.entries.push_back(found);
  }
  if (search.entries.empty()) {
    MiscSetLastError(MISC_ERROR_NONE);
    return MISC_FIND_NONE;
  }
  *data = search.entries[0];
  search.next = 1;
  SearchTable& table = Searches();
  std::lock_guard lock(table.mutex);
  const HMISCFIND handle = ++table.last;
  table.searches[handle] = std::move(search);
  return handle;
}

int32_t MiscFindNext(HMISCFIND find, MISCFINDDATA* data) {
  SearchTable& table = Searches();
  std::lock_guard lock(table.mutex);
  auto found = table.searches.find(find);
  if (found == table.searches.end() || !data) {
    MiscSetLastError(MISC_ERROR_BAD_HANDLE);
    return 0;
  }
  Search& search = found->second;
  if (search.next >= search.entries.size()) return 0;
  *data = search.entries[search.next++];
  return 1;
}

void MiscFindClose(HMISCFIND find) {
  SearchTable& table = Searches();
  std::lock_guard lock(table.mutex);
  table.searches.erase(find);
}
