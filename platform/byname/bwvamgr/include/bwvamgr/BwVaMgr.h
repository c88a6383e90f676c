// The internet settings library "BWVAMGR.DLL" as its callers bind it: each
// entry by name (GetProcAddress), the library loaded by its bare name.
// Texts are in the system code page. The "...Ptr" loads answer the bytes
// the text needs with its NUL and copy it only when the buffer holds it
// all (callers ask with a null buffer and size 0 first); the mail address
// load puts that count into its third argument instead.
//
// The stand-in keeps every value in the registry, below
// HKEY_LOCAL_MACHINE "SOFTWARE\Brindlewax\Common\INet\VaMgr" (names as
// the Reg... entries without "RegLoad"/"RegSave", the protocol data under
// "<protocol>Server" and "<protocol>Port"), with these defaults: proxy use
// 0, cache mode 2 for 7 days in "C:\Brindlewax\Cache", at most 100 MB
// keeping 10 MB free, dial-up 0 (automatic), texts empty.
// ChangeCacheDir answers 1 for an existing folder and 0 for anything else;
// the cache data entries do nothing. Every call is kept in a log of the
// library, which its probe entries read and clear.
#pragma once

#include <cstdint>

namespace bwvamgr {

inline constexpr char kLibraryName[] = "BWVAMGR.DLL";

using VoidFn = void (*)();
using LoadIntFn = int32_t (*)();
using SaveIntFn = void (*)(int32_t);
using LoadUseProxyFn = int32_t (*)(int32_t);
using SaveTextFn = void (*)(const char*);
using LoadTextPtrFn = int32_t (*)(char* buffer, int32_t size, int32_t reserved);
using LoadCacheDirPtrFn = int32_t (*)(char* buffer, int32_t size);
using LoadProtocolDataPtrFn = int32_t (*)(const char* protocol, char* buffer, int32_t size,
                                          int32_t* port, int32_t reserved);
using SaveProtocolDataFn = void (*)(const char* protocol, const char* server, int32_t port);
using ChangeCacheDirFn = int32_t (*)(const char* folder);
using LoadMailAddressPtrFn = void (*)(char* buffer, int32_t size, int32_t* needed);
using SaveFlagFn = int32_t (*)(int32_t);

// The probe entries of the stand-in: the calls since the log was last
// cleared, one a line ("Name(arguments)"), and clearing it.
using CallLogFn = const char* (*)();
using ClearCallLogFn = void (*)();
inline constexpr char kCallLogEntry[] = "BwVaMgrCallLog";
inline constexpr char kClearCallLogEntry[] = "BwVaMgrClearCallLog";

}  // namespace bwvamgr
