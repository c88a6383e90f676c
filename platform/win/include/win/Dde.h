// Dynamic data exchange between programs: servers register service names,
// clients connect to a service and topic and send execute commands.
// In-process: the servers a client reaches are the ones registered in this
// program (stand-ins of running programs); every call happens on the
// caller's thread.
#pragma once

#include "win/WinTypes.h"

using HCONV = struct DdeConversation*;
using HSZ = struct DdeString*;
using HDDEDATA = struct DdeData*;
using PFNCALLBACK = HDDEDATA (*)(UINT type, UINT format, HCONV conversation, HSZ first, HSZ second,
                                 HDDEDATA data, ULONG_PTR data1, ULONG_PTR data2);

inline constexpr DWORD APPCLASS_STANDARD = 0x00000000;
inline constexpr DWORD APPCMD_CLIENTONLY = 0x00000010;
inline constexpr UINT DMLERR_NO_ERROR = 0;
inline constexpr UINT DMLERR_INVALIDPARAMETER = 0x4006;
inline constexpr UINT XTYP_REGISTER = 0x10A2;
inline constexpr UINT XTYP_CONNECT = 0x1062;
inline constexpr UINT XTYP_EXECUTE = 0x4050;
inline constexpr UINT DNS_REGISTER = 0x0001;
inline constexpr UINT DNS_UNREGISTER = 0x0002;
inline constexpr DWORD TIMEOUT_ASYNC = 0xFFFFFFFF;
inline constexpr int CP_WINANSI = 1004;
// The answer a server gives an execute it accepted.
inline const HDDEDATA DDE_FACK_DATA = reinterpret_cast<HDDEDATA>(uintptr_t{0x8000});

// A new instance with its callback in *instance; DMLERR_NO_ERROR.
UINT DdeInitializeA(DWORD* instance, PFNCALLBACK callback, DWORD command, DWORD reserved);
// Ends the instance: its services and conversations go with it.
BOOL DdeUninitialize(DWORD instance);
HSZ DdeCreateStringHandleA(DWORD instance, LPCSTR text, int codePage);
BOOL DdeFreeStringHandle(DWORD instance, HSZ text);
// The text (size bytes with the NUL); its length.
DWORD DdeQueryStringA(DWORD instance, HSZ text, LPSTR out, DWORD size, int codePage);
// DNS_REGISTER: the instance serves the service; every other instance's
// callback gets XTYP_REGISTER with the service's name. DNS_UNREGISTER: no
// longer. Non-null on success.
HDDEDATA DdeNameService(DWORD instance, HSZ service, HSZ reserved, UINT command);
// A conversation with the instance serving the service (case does not
// matter), when its callback accepts the topic (XTYP_CONNECT answers
// non-null); null otherwise.
HCONV DdeConnect(DWORD instance, HSZ service, HSZ topic, void* context);
BOOL DdeDisconnect(HCONV conversation);
// XTYP_EXECUTE hands the bytes to the server's callback: non-null when it
// answered DDE_FACK_DATA (*result DDE_FACK), null otherwise.
HDDEDATA DdeClientTransaction(const BYTE* data, DWORD bytes, HCONV conversation, HSZ item,
                              UINT format, UINT type, DWORD timeout, DWORD* result);
// Copies the data's bytes from offset (at most max); their count.
DWORD DdeGetData(HDDEDATA data, BYTE* out, DWORD max, DWORD offset);
