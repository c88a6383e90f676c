// Drive types. Drives C: and Z: (win/Paths.h) are fixed disks; a network
// root ("\\server\share\") is remote; other drive letters do not exist
// unless a test declares them (BwSetDriveType).
#pragma once

#include <optional>

#include "win/WinTypes.h"

inline constexpr UINT DRIVE_UNKNOWN = 0;
inline constexpr UINT DRIVE_NO_ROOT_DIR = 1;
inline constexpr UINT DRIVE_REMOVABLE = 2;
inline constexpr UINT DRIVE_FIXED = 3;
inline constexpr UINT DRIVE_REMOTE = 4;
inline constexpr UINT DRIVE_CDROM = 5;
inline constexpr UINT DRIVE_RAMDISK = 6;

// The type of the drive whose root is given ("C:\", "C:", "\\srv\share\");
// null asks for the drive of the current folder (C:). Any other text is
// DRIVE_NO_ROOT_DIR.
UINT GetDriveTypeA(LPCSTR root);
UINT GetDriveTypeW(LPCWSTR root);

// Test facility: the type a drive letter answers (nullopt: as by default).
void BwSetDriveType(char letter, std::optional<UINT> type);
