/*
 * Moves bytes and UTF-16 units through streams and wraps storage calls that take 8-bit names. Text
 * passes through a small scratch buffer in which units are built or split byte by byte, so the
 * result does not depend on the host's byte order. The loops run until the requested amount is
 * done, a call fails or, when reading, a chunk comes back short. The remaining functions make a
 * single interface call and hand its result back unchanged.
 */
#include "shell/services/StreamUtilities.h"

#include <algorithm>
#include <string>

#include "win/Text.h"

namespace {

// Reads units in chunks, each swapped into host order by swap.
template <typename Swap>
HRESULT ReadUnits(IStream* stream, char16_t* destination, ULONG units, ULONG* unitsRead,
                  Swap swap) {
  if (unitsRead) *unitsRead = 0;
  uint8_t scratch[kStreamChunkBytes];
  // Counted in 64 bits, since twice a large unit count would not fit a ULONG.
  const uint64_t total = static_cast<uint64_t>(units) * 2;
  uint64_t done = 0;
  HRESULT result = S_OK;
  while (done < total) {
    const ULONG want = static_cast<ULONG>(std::min<uint64_t>(kStreamChunkBytes, total - done));
    ULONG got = 0;
    result = stream->Read(scratch, want, &got);
    // Capped so that the loop below stays inside the scratch buffer whatever count the stream
    // reports.
    got = std::min(got, want);
    // A chunk's odd last byte has no unit to go to.
    for (ULONG i = 0; i + 1 < got; i += 2) {
      // Every chunk before this one was full and of even length, so done is even and the index
      // falls on a unit boundary.
      destination[(done + i) / 2] = swap(scratch[i], scratch[i + 1]);
    }
    done += got;
    // A short chunk can end the loop with a success code, so callers must compare the unit count
    // to notice the end of the stream. For 100 units, a full 128 bytes and then 31 of the wanted
    // 72 make 159 bytes, reported as 79 units.
    if (FAILED(result) || got < want) break;
  }
  if (unitsRead) *unitsRead = static_cast<ULONG>(done / 2);
  return result;
}

// The 8-bit name in UTF-16, or null for a null name.
const OLECHAR* WideName(const char* name, std::u16string* buffer) {
  if (!name) return nullptr;
  // The length -1 makes the count include the terminating null; 0 means the conversion failed.
  const int units = MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0);
  // At least one null unit is kept, so a failed conversion yields an empty name and not a null
  // one. The returned pointer lives in the buffer, which callers hold until their storage call is
  // over.
  buffer->assign(static_cast<size_t>(std::max(units, 1)), u'\0');
  if (units > 0) MultiByteToWideChar(CP_ACP, 0, name, -1, buffer->data(), units);
  return buffer->c_str();
}

}  // namespace

HRESULT StreamRead(IStream* stream, void* buffer, ULONG bytes, ULONG* read) {
  if (read) *read = 0;
  return stream->Read(buffer, bytes, read);
}

HRESULT StreamWrite(IStream* stream, const void* buffer, ULONG bytes, ULONG* written) {
  if (written) *written = 0;
  return stream->Write(buffer, bytes, written);
}

HRESULT StreamReadUtf16Le(IStream* stream, char16_t* destination, ULONG units, ULONG* unitsRead) {
  // The first parameter is the byte that comes first in the stream; the big-endian reader differs
  // just in calling that one high.
  return ReadUnits(stream, destination, units, unitsRead, [](uint8_t low, uint8_t high) {
    return static_cast<char16_t>(low | high << 8);
  });
}

HRESULT StreamReadUtf16Be(IStream* stream, char16_t* destination, ULONG units, ULONG* unitsRead) {
  return ReadUnits(stream, destination, units, unitsRead, [](uint8_t high, uint8_t low) {
    return static_cast<char16_t>(low | high << 8);
  });
}

HRESULT StreamWriteUtf16Le(IStream* stream, const char16_t* source, ULONG units,
                           ULONG* unitsWritten) {
  if (unitsWritten) *unitsWritten = 0;
  uint8_t scratch[kStreamWriteUnits * 2];
  uint64_t bytes = 0;
  HRESULT result = S_OK;
  for (ULONG at = 0; at < units;) {
    // 100 units go out as one call of 64 and one of 36.
    const ULONG count = std::min(kStreamWriteUnits, units - at);
    for (ULONG i = 0; i < count; ++i) {
      scratch[2 * i] = static_cast<uint8_t>(source[at + i]);
      scratch[2 * i + 1] = static_cast<uint8_t>(source[at + i] >> 8);
    }
    ULONG written = 0;
    result = stream->Write(scratch, count * 2, &written);
    // Bytes that the failing call reports as written are left out of the count.
    if (FAILED(result)) break;
    bytes += written;
    at += count;
  }
  if (unitsWritten) *unitsWritten = static_cast<ULONG>(bytes / 2);
  return result;
}

HRESULT StorageOpenStorage(IStorage* storage, const char* name, IStorage* priority, DWORD mode,
                           SNB exclusions, IStorage** out) {
  std::u16string wide;
  return storage->OpenStorage(WideName(name, &wide), priority, mode, exclusions, 0, out);
}

HRESULT StorageCreateStorage(IStorage* storage, const char* name, DWORD mode, IStorage** out) {
  std::u16string wide;
  return storage->CreateStorage(WideName(name, &wide), mode, 0, 0, out);
}

HRESULT StorageOpenStream(IStorage* storage, const char* name, DWORD mode, IStream** out) {
  std::u16string wide;
  return storage->OpenStream(WideName(name, &wide), nullptr, mode, 0, out);
}

HRESULT StorageDestroyElement(IStorage* storage, const char* name) {
  std::u16string wide;
  return storage->DestroyElement(WideName(name, &wide));
}

HRESULT StorageCommit(IStorage* storage, DWORD flags) { return storage->Commit(flags); }
ULONG StorageRelease(IStorage* storage) { return storage->Release(); }
HRESULT StreamCommit(IStream* stream, DWORD flags) { return stream->Commit(flags); }

HRESULT StreamSeek(IStream* stream, int64_t offset, DWORD origin, uint64_t* position) {
  LARGE_INTEGER move;
  move.QuadPart = offset;
  // Starts at zero, so the caller gets a defined position even if a failed seek leaves it unset.
  ULARGE_INTEGER at{};
  const HRESULT result = stream->Seek(move, origin, &at);
  if (position) *position = at.QuadPart;
  return result;
}

ULONG StreamRelease(IStream* stream) { return stream->Release(); }
