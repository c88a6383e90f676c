#include "win/VirtualMemory.h"

#include <cstdint>
#include <cstdio>

namespace {

// Whether [begin, end) is covered by consecutive mappings with the wanted
// permission ('r' or 'w' at its place in the map's permission field).
bool Covered(uintptr_t begin, uintptr_t end, int field) {
  FILE* maps = std::fopen("/proc/self/maps", "r");
  if (!maps) return false;
  uintptr_t reached = begin;
  char line[512];
  while (reached < end && std::fgets(line, sizeof line, maps)) {
    unsigned long low = 0;
    unsigned long high = 0;
    char perms[5] = {};
    if (std::sscanf(line, "%lx-%lx %4s", &low, &high, perms) != 3) continue;
    if (high <= reached || low > reached) continue;
    if (perms[field] == '-') break;
    reached = high;
  }
  std::fclose(maps);
  return reached >= end;
}

BOOL IsBad(const void* block, UINT_PTR size, int field) {
  if (size == 0) return FALSE;
  if (!block) return TRUE;
  const auto begin = reinterpret_cast<uintptr_t>(block);
  if (begin + size < begin) return TRUE;
  return Covered(begin, begin + size, field) ? FALSE : TRUE;
}

}  // namespace

BOOL IsBadWritePtr(LPVOID block, UINT_PTR size) { return IsBad(block, size, 1); }

BOOL IsBadReadPtr(const void* block, UINT_PTR size) { return IsBad(block, size, 0); }
