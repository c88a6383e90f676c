// The registry: a hierarchical key and value store with the Win32 calls.
//
// One store per process, held in memory and kept in a REGEDIT4 text file. The
// file is named by the environment variable BW_REGISTRY_FILE, else
// $XDG_CONFIG_HOME/dravik/registry.reg (~/.config when XDG_CONFIG_HOME is
// unset). It is read on first use.
//
// Writing: the file is written once per burst of changes, not once per
// change. A change (a new key, a value set to something new, a deletion)
// marks the store changed; the whole file is then written when the calling
// thread's message queue next runs out of messages (GetMessage about to wait,
// PeekMessage finding nothing), on RegFlushKey or BwRegistryFlush, and when
// the process ends (changes made after that are written at once). Each write
// is a complete new file, synced and renamed over the old one
// (win/FileReplacement.h), so a crash or a full disk loses at most the
// changes since the last write and never the file; RegFlushKey answers a
// failed write's error (ERROR_DISK_FULL for a full disk), and the changes
// stay to be written.
//
// File form: the first line "REGEDIT4", then a "[ROOT\path]" line for every
// key and one line per value below it, in UTF-8. REG_SZ values without
// control characters are written quoted ("name"="text", with \\ and \"),
// REG_DWORD as dword:XXXXXXXX, REG_BINARY as hex:..., every other value as
// hex(type):... with the stored bytes (strings as UTF-16LE with their NULs).
// "@" names the default value; a value name's line breaks are written as \n
// and \r. Names that the file cannot hold unchanged are refused with
// ERROR_INVALID_PARAMETER: key names with control characters, and names with
// an unpaired surrogate.
//
// Reading is strict: every line must be understood (a key line of a known
// root, a value line, a blank line or a ";" comment; names, keys and text in
// valid UTF-8; a hex list may go on over lines ending with "\" but may not end
// with a comma or a "\"). A file that cannot be read whole (also one another
// program cuts short or extends while it is read) is left untouched:
// the store starts empty, keeps its changes in memory only and never writes
// the file, and BwRegistryLoadError() gives the line number and at most the
// first 80 characters of the first line it did not understand.
//
// Key and value names compare without regard to case (ASCII letters), and
// keep the case they were created with. HKEY_CLASSES_ROOT, HKEY_CURRENT_USER,
// HKEY_LOCAL_MACHINE and HKEY_USERS are separate roots.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win/WinTypes.h"

using REGSAM = DWORD;
struct SECURITY_ATTRIBUTES;
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u));
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u));
inline const HKEY HKEY_USERS = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000003u));

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Access rights are accepted and not enforced: there is one user.
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM sam, PHKEY result);
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM sam, PHKEY result);
LONG RegOpenKeyW(HKEY key, LPCWSTR subKey, PHKEY result);
LONG RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result);
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                     REGSAM sam, SECURITY_ATTRIBUTES* security, PHKEY result, LPDWORD disposition);
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                     REGSAM sam, SECURITY_ATTRIBUTES* security, PHKEY result, LPDWORD disposition);
LONG RegCreateKeyW(HKEY key, LPCWSTR subKey, PHKEY result);
LONG RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result);
LONG RegCloseKey(HKEY key);
LONG RegFlushKey(HKEY key);

LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize);
LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize);
LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD dataSize);
LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD dataSize);
// The old calls on a subkey's default string value.
LONG RegSetValueW(HKEY key, LPCWSTR subKey, DWORD type, LPCWSTR data, DWORD dataSize);
LONG RegSetValueA(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD dataSize);
LONG RegQueryValueW(HKEY key, LPCWSTR subKey, LPWSTR data, LONG* dataSize);
LONG RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR data, LONG* dataSize);

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved,
                   LPWSTR keyClass, LPDWORD classSize, FILETIME* lastWrite);
LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved,
                   LPSTR keyClass, LPDWORD classSize, FILETIME* lastWrite);
// The subkey name at index; ERROR_MORE_DATA when it does not fit in size bytes.
LONG RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD size);
LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved,
                   LPDWORD type, LPBYTE data, LPDWORD dataSize);
LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved,
                   LPDWORD type, LPBYTE data, LPDWORD dataSize);

// Deletes a key without subkeys (ERROR_ACCESS_DENIED when it has some).
LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey);
LONG RegDeleteKeyA(HKEY key, LPCSTR subKey);
// Deletes a key with all its subkeys and values (subKey null: empties key).
LONG RegDeleteTreeW(HKEY key, LPCWSTR subKey);
LONG RegDeleteValueW(HKEY key, LPCWSTR name);
LONG RegDeleteValueA(HKEY key, LPCSTR name);

namespace win {

// The string value name (null: the default value) of root\path, creating the
// key when needed; false when the registry refuses.
bool RegWriteString(HKEY root, std::u16string_view path, LPCWSTR name, std::u16string_view value);
// The REG_SZ value name (null: the default value) of root\path; nullopt when
// the key or value is missing or not a string.
std::optional<std::u16string> RegReadString(HKEY root, std::u16string_view path,
                                            LPCWSTR name = nullptr);

}  // namespace win

// Where the store's file is, and why it could not be read (nullopt when it
// was read, or did not exist yet).
std::string BwRegistryFilePath();
std::optional<std::string> BwRegistryLoadError();
// Writes the changes not yet written (RegFlushKey does the same).
void BwRegistryFlush();
// Makes root\path (created when missing) and every key below it refuse
// opening for writing (RegOpenKeyEx or RegCreateKeyEx asking KEY_SET_VALUE
// or KEY_CREATE_SUB_KEY, and making a key below it) with
// ERROR_ACCESS_DENIED, as a machine key does for a user without the right;
// off lifts it. Reading stays allowed. The mark is kept in memory only: it
// goes with the key and with BwRegistryReset. False for a bad root.
bool BwRegistryProtectKey(HKEY root, std::u16string_view path, bool on);
// Writes the changes not yet written, as a process that ends would, and
// forgets the store in memory; the next call reads the file again, as a new
// process would. Open handles become invalid.
void BwRegistryReset();
