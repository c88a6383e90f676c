/*
 * Lists a folder in one go and hands the matches out one at a time. MiscFindFirstEx reads the
 * folder into a Search, gives out its first entry and files the list under a new handle;
 * MiscFindNext walks that list and MiscFindClose drops it. A search is thus a snapshot that later
 * changes in the folder do not alter. One mutex guards the table that all handles share.
 */
#include "bwmisc32/MiscFind.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "win/Paths.h"
#include "win/Text.h"

namespace {

// An entry as the search keeps it until it is handed out.
struct Found {
  std::string name;  // UTF-8, as the file system gives it
  uint32_t attributes = 0;
  uint64_t lastWriteTime = 0;
  uint64_t size = 0;
};

struct Search {
  std::vector<Found> entries;
  // Index of the entry MiscFindNext gives out next; it starts at 1 once the first entry has been
  // handed out.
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

bool PatternMatches(std::u16string_view pattern, std::u16string_view name) {
  return win::MatchesFilePattern(name, pattern);
}

// A leading dot marks a hidden name, as in ".cache"; the folder entries "." and ".." are exempt.
uint32_t NameAttributes(const std::string& name) {
  return name.size() > 1 && name[0] == '.' && name != ".." ? MISC_FIND_HIDDEN : 0;
}

// The entry with its status read relative to the open folder.
bool StatEntry(int folder, const std::string& name, Found* found) {
  struct stat st {};
  // With flags 0 the call follows symbolic links, so a link is reported with its target's type,
  // size and time. A link whose target is gone fails here and is left out of the search.
  if (::fstatat(folder, name.c_str(), &st, 0) != 0) return false;
  found->name = name;
  const bool directory = S_ISDIR(st.st_mode);
  found->attributes = NameAttributes(name) | (directory ? MISC_FIND_DIRECTORY : 0);
  // Read-only as the file's own attribute: nobody may write it.
  if (!directory && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    found->attributes |= MISC_FIND_READONLY;
  // Times count 100-nanosecond steps from 1601, while the file system counts from 1970; this is
  // the gap between the two. One second and 500 nanoseconds after 1970 adds 10000000 + 5 to it.
  constexpr uint64_t kEpochDifference = 116444736000000000ull;
  found->lastWriteTime = kEpochDifference + static_cast<uint64_t>(st.st_mtim.tv_sec) * 10000000ull +
                         static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100;
  found->size = directory ? 0 : static_cast<uint64_t>(st.st_size);
  return true;
}

// The entry with the name and type the folder's listing gives; false when
// the listing does not know the type.
bool BasicEntry(const dirent& entry, Found* found) {
  // A link's own type says nothing of its target, so links too go on to StatEntry. For the entries
  // accepted here, size and time stay 0 and the read-only attribute is not looked up.
  if (entry.d_type == DT_UNKNOWN || entry.d_type == DT_LNK) return false;
  found->name = entry.d_name;
  found->attributes =
      NameAttributes(found->name) | (entry.d_type == DT_DIR ? MISC_FIND_DIRECTORY : 0);
  return true;
}

void HandOut(const Found& found, MISCFINDDATA* data) {
  data->attributes = found.attributes ? found.attributes : MISC_FIND_NORMAL;
  data->lastWriteTime = found.lastWriteTime;
  data->size = found.size;
  size_t units = 0;
  // In a pure ASCII name each byte is one UTF-16 unit, so it is copied without a conversion.
  // Either way at most 259 units are written, followed by the terminator.
  if (std::all_of(found.name.begin(), found.name.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    units = std::min<size_t>(found.name.size(), 259);
    std::copy_n(found.name.begin(), units, data->name);
  } else {
    const std::u16string wide = win::Utf8ToWide(found.name);
    units = std::min<size_t>(wide.size(), 259);
    std::copy_n(wide.begin(), units, data->name);
  }
  data->name[units] = u'\0';
}

}  // namespace

HMISCFIND MiscFindFirst(const char16_t* pattern, MISCFINDDATA* data) {
  return MiscFindFirstEx(pattern, 0, data);
}

HMISCFIND MiscFindFirstEx(const char16_t* pattern, uint32_t flags, MISCFINDDATA* data) {
  if (!pattern || !data) {
    MiscSetLastError(MISC_ERROR_BAD_ARGUMENT);
    return MISC_FIND_NONE;
  }
  std::u16string path(pattern);
  const size_t separator = path.find_last_of(u"\\/");
  // The separator stays with the folder, so "\*.txt" searches "\" and not an empty path. A pattern
  // without a separator searches the current folder.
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
  // Both patterns take every name, even one without a dot, and spare the conversion and matching
  // of each.
  const bool everything = namePattern == u"*.*" || namePattern == u"*";
  auto take = [&](const dirent* entry, const char* name) {
    if (!everything && !PatternMatches(namePattern, win::Utf8ToWide(name))) return;
    Found found;
    // The basic listing is tried only on request and only for entries that came from readdir;
    // whatever it cannot settle falls back to a full status read.
    if (((flags & MISC_FIND_BASIC) && entry && BasicEntry(*entry, &found)) ||
        StatEntry(::dirfd(dir), name, &found))
      search.entries.push_back(std::move(found));
  };
  // "." and ".." first, then the folder's order.
  take(nullptr, ".");
  take(nullptr, "..");
  while (dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) take(entry, name);
  }
  ::closedir(dir);
  if (search.entries.empty()) {
    // Tells a search that found nothing from one that failed, since both return MISC_FIND_NONE.
    MiscSetLastError(MISC_ERROR_NONE);
    return MISC_FIND_NONE;
  }
  HandOut(search.entries[0], data);
  search.next = 1;
  SearchTable& table = Searches();
  // Taken only now, so reading a slow folder does not hold up other searches.
  std::lock_guard lock(table.mutex);
  const HMISCFIND handle = ++table.last;
  table.searches[handle] = std::move(search);
  return handle;
}

int32_t MiscFindNext(HMISCFIND find, MISCFINDDATA* data) {
  SearchTable& table = Searches();
  // Held until the entry is copied out, so a MiscFindClose on another thread cannot destroy the
  // search meanwhile.
  std::lock_guard lock(table.mutex);
  auto found = table.searches.find(find);
  if (found == table.searches.end() || !data) {
    MiscSetLastError(MISC_ERROR_BAD_HANDLE);
    return 0;
  }
  Search& search = found->second;
  if (search.next >= search.entries.size()) return 0;
  HandOut(search.entries[search.next++], data);
  return 1;
}

void MiscFindClose(HMISCFIND find) {
  SearchTable& table = Searches();
  std::lock_guard lock(table.mutex);
  table.searches.erase(find);
}
