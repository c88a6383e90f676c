// The library's settings keys: keys opened by path below either of its two
// roots, the maker's root ("SOFTWARE\Brindlewax") in the user's hive (the
// products' own settings) and in the machine's hive (settings the maker's
// programs share), and the values of an open key or of a sub-path below it.
//
// Results: 0 or more on success; on failure the registry's error code
// negated (-ERROR_FILE_NOT_FOUND for a missing key or value,
// -ERROR_INVALID_DATA for a value of another type, -ERROR_INVALID_HANDLE for
// a null key, -ERROR_INVALID_PARAMETER for a missing name or buffer).
// A sub-path of null or "" is the key itself; a write creates a missing
// sub-path, a read or a deletion does not.
#pragma once

#include <cstdint>

#include "win/Registry.h"
#include "win/StandInProbe.h"

// Opens path below the user's root (mode 0: an existing key for reading;
// any other mode, among them the writers' 33: for writing, creating missing
// keys). Null when the key cannot be had.
HKEY MiscRegOpenUserKey(LPCWSTR path, int mode);
LONG MiscRegCloseUserKey(HKEY key);
// The same below the machine's root.
HKEY MiscRegOpenCommonKey(LPCWSTR path, int mode);
LONG MiscRegCloseCommonKey(HKEY key);

LONG MiscRegWriteBinary(HKEY key, LPCWSTR subPath, LPCWSTR name, const void* data, DWORD size);
LONG MiscRegWriteLong(HKEY key, LPCWSTR subPath, LPCWSTR name, LONG value);
LONG MiscRegWriteString(HKEY key, LPCWSTR subPath, LPCWSTR name, LPCWSTR text);
LONG MiscRegDeleteValue(HKEY key, LPCWSTR subPath, LPCWSTR name);
// Deletes the sub-path below the key with every key and value below it;
// a null or empty sub-path is refused (-ERROR_INVALID_PARAMETER): a key
// does not delete itself.
LONG MiscRegDeleteKey(HKEY key, LPCWSTR subPath);
// A string value: at most size - 1 units and a NUL into buffer (null: none
// copied); answers the value's size in units with its NUL.
LONG MiscRegReadString(HKEY key, LPCWSTR subPath, LPCWSTR name, LPWSTR buffer, DWORD size);
// A 32-bit value (REG_DWORD) into *value.
LONG MiscRegReadLong(HKEY key, LPCWSTR subPath, LPCWSTR name, LONG* value);
// A binary value: at most size bytes into data (null: none copied); answers
// the value's size in bytes.
LONG MiscRegReadBinary(HKEY key, LPCWSTR subPath, LPCWSTR name, void* data, DWORD size);

// Test facility of this stand-in: the log of the key calls (open entries
// log their mode, close entries the key as a number) and failures planned
// for them by entry name (an open planned to fail answers null).
win::StandInProbe& BwMiscKeyProbe();
