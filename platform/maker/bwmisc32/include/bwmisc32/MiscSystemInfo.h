// The library's queries of the system's free capacity (the free system
// resources in percent and the free virtual memory in bytes) and of the
// environment it runs in (MiscEnvQuery).
//
// Linux keeps no system resource heaps, so the resources answer 100 %; the
// free virtual memory is the free main memory and swap, capped at the
// 32-bit range. Either answer can be fixed (a test, or a user who wants the
// low-capacity warnings) and released again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// kind 0: the free system resources (other kinds answer the same).
int32_t MiscGetFreeResources(int32_t kind);
uint32_t MiscGetFreeVirtualMemory();

// A fixed answer, or the measured one again (nullopt).
void MiscSetFreeResources(std::optional<int32_t> percent);
void MiscSetFreeVirtualMemory(std::optional<uint32_t> bytes);

// The environment query: the answer for a kind of question about the
// system the library runs in (callers compare it with known values, e.g.
// kind 4 with 8). None of the environments the library tells apart exists
// on Linux, so every kind answers 0 unless an answer is fixed for it.
int32_t MiscEnvQuery(int32_t kind);
// A fixed answer for a kind, or 0 again (nullopt).
void MiscSetEnvQueryAnswer(int32_t kind, std::optional<int32_t> answer);

// The name of the user the program runs for: the login name of the
// effective user (at most 96 units); empty when the system tells none.
inline constexpr size_t kMiscMostUserNameUnits = 96;
std::u16string MiscGetUserName();
// A fixed name (a test standing for another user), or the system's again
// (nullopt).
void MiscSetUserName(std::optional<std::u16string> name);
