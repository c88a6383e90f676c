/*
 * Advises the kernel through madvise to use huge pages for large buffers.
 */
#include "HugePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace win::detail {

void AdviseHugePages(void* data, size_t bytes) {
  if (bytes < kHugePageBytes) return;
  auto begin = reinterpret_cast<uintptr_t>(data);
  // Rounds the start up and the end down: 3 MB starting at 1 MB yields 2 MB to 4 MB.
  uintptr_t first = (begin + kHugePageBytes - 1) & ~uintptr_t{kHugePageBytes - 1};
  uintptr_t last = (begin + bytes) & ~uintptr_t{kHugePageBytes - 1};
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace win::detail
