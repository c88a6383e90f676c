// Stateless helpers over structured storage that the file code and the text
// converter share: raw bytes and UTF-16 text on a stream in a fixed byte
// order, and storage elements opened, created and destroyed by an 8-bit
// name.
//
// Reads move at most 128 bytes per IStream call and UTF-16 writes at most
// 64 units, through a scratch buffer, so the caller's buffer is never
// byte-swapped in place. Stream functions answer the HRESULT of the last
// IStream call; their count outputs are optional.
#pragma once

#include <cstdint>

#include "com/Storage.h"

inline constexpr ULONG kStreamChunkBytes = 128;
inline constexpr ULONG kStreamWriteUnits = 64;

// One IStream::Read or Write; the count output is set to 0 first.
HRESULT StreamRead(IStream* stream, void* buffer, ULONG bytes, ULONG* read);
HRESULT StreamWrite(IStream* stream, const void* buffer, ULONG bytes, ULONG* written);
// Reads 2 x units bytes in chunks, each turned from the stream's byte order
// into host order; stops after a chunk that came back short. The output is
// the bytes read divided by 2.
HRESULT StreamReadUtf16Le(IStream* stream, char16_t* destination, ULONG units, ULONG* unitsRead);
HRESULT StreamReadUtf16Be(IStream* stream, char16_t* destination, ULONG units, ULONG* unitsRead);
// Writes the units little-endian, at most 64 a call; stops at the first
// failing write. The output is the bytes written divided by 2.
HRESULT StreamWriteUtf16Le(IStream* stream, const char16_t* source, ULONG units,
                           ULONG* unitsWritten);

// Storage elements by an 8-bit name (converted to UTF-16 first; a null name
// reaches the storage as null).
HRESULT StorageOpenStorage(IStorage* storage, const char* name, IStorage* priority, DWORD mode,
                           SNB exclusions, IStorage** out);
HRESULT StorageCreateStorage(IStorage* storage, const char* name, DWORD mode, IStorage** out);
HRESULT StorageOpenStream(IStorage* storage, const char* name, DWORD mode, IStream** out);
HRESULT StorageDestroyElement(IStorage* storage, const char* name);
HRESULT StorageCommit(IStorage* storage, DWORD flags);
ULONG StorageRelease(IStorage* storage);
HRESULT StreamCommit(IStream* stream, DWORD flags);
HRESULT StreamSeek(IStream* stream, int64_t offset, DWORD origin, uint64_t* position);
ULONG StreamRelease(IStream* stream);
