// Memory for data of many megabytes (a registry file with a large value).
#pragma once

#include <cstddef>

namespace win::detail {

// Data at least this large is worth huge pages.
inline constexpr size_t kHugePageBytes = 2 * 1024 * 1024;

// Asks the system to back the whole huge pages inside [data, data + bytes)
// with huge pages where it offers them on request: filling the memory then
// costs a few page faults instead of one per 4 KB. Memory not yet touched
// only; smaller ranges are left alone.
void AdviseHugePages(void* data, size_t bytes);

}  // namespace win::detail
