// File mappings backed by memory (the paging file): blocks of shared bytes
// that a program creates under a name and other programs open by that name
// and map into their address space.
//
// A named mapping reaches the programs this one starts (and the program
// that started this one) through the shared-object folder of Events.h: its
// bytes live in a file there, named after the mapping and the creating
// process. The name goes when the creator closes its last handle or ends;
// views mapped already stay valid until they are unmapped.
#pragma once

#include <cstdint>

#include "win/Handles.h"
#include "win/WinTypes.h"

struct SECURITY_ATTRIBUTES;

inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~uintptr_t{0});

inline constexpr DWORD PAGE_READONLY = 0x02;
inline constexpr DWORD PAGE_READWRITE = 0x04;
inline constexpr DWORD FILE_MAP_WRITE = 0x0002;
inline constexpr DWORD FILE_MAP_READ = 0x0004;
inline constexpr DWORD FILE_MAP_ALL_ACCESS = 0x000F001F;

// A mapping of sizeHigh:sizeLow bytes, all 0 at first. Only memory-backed
// mappings exist: file must be INVALID_HANDLE_VALUE and the size above 0
// (else null, ERROR_INVALID_PARAMETER). A name already open answers that
// mapping, with the last error ERROR_ALREADY_EXISTS.
HANDLE CreateFileMappingA(HANDLE file, SECURITY_ATTRIBUTES* attributes, DWORD protect,
                          DWORD sizeHigh, DWORD sizeLow, LPCSTR name);
// The open mapping of that name, in this program or another; null
// (ERROR_FILE_NOT_FOUND) when none.
HANDLE OpenFileMappingA(DWORD access, BOOL inherit, LPCSTR name);
// Maps bytes (0: to the end) from the offset, which must be a multiple of
// the page size; null (ERROR_INVALID_PARAMETER) for a range outside the
// mapping, ERROR_INVALID_HANDLE for a handle that is no mapping. Without
// FILE_MAP_WRITE the view is read-only.
LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes);
BOOL UnmapViewOfFile(LPCVOID address);

// What VirtualQuery says of an address inside a mapped view. Unlike the
// system's page-rounded region, RegionSize is the count of the view's own
// bytes from BaseAddress (the address asked for), so a reader knows how
// far its data may reach.
inline constexpr DWORD MEM_COMMIT = 0x1000;
inline constexpr DWORD MEM_MAPPED = 0x40000;
struct MEMORY_BASIC_INFORMATION {
  LPVOID BaseAddress = nullptr;
  LPVOID AllocationBase = nullptr;
  DWORD AllocationProtect = 0;
  SIZE_T RegionSize = 0;
  DWORD State = 0;
  DWORD Protect = 0;
  DWORD Type = 0;
};
// sizeof(MEMORY_BASIC_INFORMATION) for an address inside a view; 0 for any
// other address or a smaller record.
SIZE_T VirtualQuery(LPCVOID address, MEMORY_BASIC_INFORMATION* info, SIZE_T size);
