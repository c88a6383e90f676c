// The library's queries of the system's free capacity: the free system
// resources in percent and the free virtual memory in bytes.
//
// Linux keeps no system resource heaps, so the resources answer 100 %; the
// free virtual memory is the free main memory and swap, capped at the
// 32-bit range. Either answer can be fixed (a test, or a user who wants the
// low-capacity warnings) and released again.
#pragma once

#include <cstdint>
#include <optional>

// kind 0: the free system resources (other kinds answer the same).
int32_t MiscGetFreeResources(int32_t kind);
uint32_t MiscGetFreeVirtualMemory();

// A fixed answer, or the measured one again (nullopt).
void MiscSetFreeResources(std::optional<int32_t> percent);
void MiscSetFreeVirtualMemory(std::optional<uint32_t> bytes);
