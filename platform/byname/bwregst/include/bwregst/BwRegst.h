// The settings library "BwRegst.dll": the ordinals its callers bind and the
// shape of each entry. Texts are UTF-16; every entry answers 0 for success
// and a non-zero code (a registry status) for failure. Keys are relative to
// the maker's settings root (HKEY_CURRENT_USER\SOFTWARE\Brindlewax).
//
// The stand-in offers the key and value entries (ordinals 1 to 4, 7 and 8)
// and the working folder (12: "C:\WINDOWS\TEMP", made when missing, into a
// buffer of kTextBufferUnits).
// Not built yet: waits for a caller of the library's other ordinals;
// binding them fails.
#pragma once

#include "bwpre/Value.h"
#include "win/WinTypes.h"

namespace bwregst {

inline constexpr DWORD kTextBufferBytes = 2048;
inline constexpr DWORD kTextBufferUnits = kTextBufferBytes / sizeof(WCHAR);

// Ordinals and their entries.
inline constexpr WORD kDeleteKey = 1;
using DeleteKeyEntry = LONG (*)(LPCWSTR key);
inline constexpr WORD kDeleteValue = 2;
using DeleteValueEntry = LONG (*)(LPCWSTR key, LPCWSTR name);
inline constexpr WORD kSetString = 3;
using SetStringEntry = LONG (*)(LPCWSTR key, LPCWSTR name, LPCWSTR text);
// Reads into a buffer of kTextBufferBytes bytes.
inline constexpr WORD kGetString = 4;
using GetStringEntry = LONG (*)(LPCWSTR key, LPCWSTR name, LPWSTR buffer);
inline constexpr WORD kSetLong = 7;
using SetLongEntry = LONG (*)(LPCWSTR key, LPCWSTR name, const LONG* value);
inline constexpr WORD kGetLong = 8;
using GetLongEntry = LONG (*)(LPCWSTR key, LPCWSTR name, LONG* value);
inline constexpr WORD kGetWorkFolder = 12;
using GetWorkFolderEntry = LONG (*)(LPWSTR buffer);
inline constexpr WORD kGetOwnerName = 14;
inline constexpr WORD kGetGroupName = 16;
using GetNameForEntry = LONG (*)(LPCWSTR text, LPWSTR buffer);
inline constexpr WORD kSetUserName = 19;
inline constexpr WORD kSetUserId = 21;
using SetTextEntry = LONG (*)(LPCWSTR text);
inline constexpr WORD kGetUserName = 20;
inline constexpr WORD kGetUserId = 22;
using GetTextEntry = LONG (*)(LPWSTR buffer);
inline constexpr WORD kRenameKey = 24;
using RenameKeyEntry = LONG (*)(LPCWSTR key, LPCWSTR newName);
inline constexpr WORD kGetRecord = 48;
inline constexpr WORD kSetRecord = 49;
inline constexpr WORD kGetRecordEx = 50;
inline constexpr WORD kGetSubKeys = 53;
inline constexpr WORD kGetKeyNumber = 58;
using KeyValueEntry = LONG (*)(LPCWSTR key, SprValue* value);
inline constexpr WORD kWriteEnvelope = 51;
inline constexpr WORD kReadEnvelope = 52;
using EnvelopeEntry = LONG (*)(LPCWSTR fullPath, SprValue* value);
inline constexpr WORD kSetBinary = 56;
using SetBinaryEntry = LONG (*)(LPCWSTR key, LPCWSTR name, SprBytesHolder* bytes);
inline constexpr WORD kGetBinary = 57;
using GetBinaryEntry = LONG (*)(LPCWSTR key, LPCWSTR name, SprValue* value);

}  // namespace bwregst
