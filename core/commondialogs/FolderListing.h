// The sorted listing of a folder's entries, over the library's file search.
// Paths are Windows paths in the system code page (932).
#pragma once

#include <string>
#include <vector>

namespace core::files {

inline constexpr int kListFiles = 1;
inline constexpr int kListFolders = 2;
inline constexpr int kListAll = 3;
inline constexpr int kSortNone = 1;
inline constexpr int kSortName = 2;
inline constexpr int kSortTime = 3;
inline constexpr int kOrderDescending = 2;
// The entries of the path's folder matching pattern (null: "*.*"); folders
// end in "\". Sort by name compares the names in the system code page
// byte by byte (unsigned), without regard to ASCII case first, then
// exactly.
void ListFolder(std::vector<std::string>* out, const std::string& path, const char* pattern,
                int what, int sort, int order, bool showHidden);

}  // namespace core::files
