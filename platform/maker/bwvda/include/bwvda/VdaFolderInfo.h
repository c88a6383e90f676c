// The typed-data library's folder information: where the maker's programs
// keep the user's folders.
//
// Kind 1 (kVdaFolderMyhome) is the user's Myhome folder: its path as a text
// object (tag "STR", a full Windows path without a final "\") and its shell
// item identifier list as an object of tag "IDL" whose bytes are the list
// (win/ShellIdList.h). The caller frees both with VdaFreeObject.
//
// Rules of this stand-in: the Myhome folder is the Windows path in the
// environment variable BW_MYHOME when it is set and not empty, else
// "C:\Myhome" (drive C's folder, win/Paths.h); the folder need not exist.
// Kind 16 (kVdaFolderCurrentMyhome) is the Myhome in use: the folder last
// set with VdaSetFolderInfo in this process, else the Myhome of kind 1.
// Other kinds answer kVdaErrNotFound, a path that makes no list
// kVdaErrBadName; either out may be null (that part is not made).
#pragma once

#include <cstdint>

#include "bwvda/VdaContainer.h"

inline constexpr int32_t kVdaFolderMyhome = 1;
inline constexpr int32_t kVdaFolderCurrentMyhome = 16;
inline constexpr uint32_t kVdaTagIdList = VdaTag("IDL");

VdaResult VdaGetFolderInfo(int32_t kind, VdaObject* path, VdaObject* idList);
// Sets the Myhome in use (kind 16 only; kVdaErrNotFound for others): a full
// Windows path, a final "\" left out; kVdaErrBadName for an empty one.
VdaResult VdaSetFolderInfo(int32_t kind, const char16_t* path);

// Test facility: forgets the Myhome set in use.
void BwVdaResetFolderInfo();

// Test facility: the calls that follow succeed without giving the path
// (leavePath) or the list (leaveList); (false, false) gives both again.
// Failures are planned through BwVdaProbe() with the entry
// "VdaGetFolderInfo".
void BwVdaFolderInfoLeavesOut(bool leavePath, bool leaveList);
