// A storage's class: its class identifier and the convert flag of its
// "\1Ole" stream.
#include <cstdint>

#include "com/Storage.h"
#include "storage/ComPtr.h"
#include "storage/CompoundFileFormat.h"

using com::storage::ComPtr;

namespace {

constexpr char16_t kOleStreamName[] = u"\u0001Ole";
// The "\1Ole" stream of an embedded object: version, flags, link update
// option, a reserved word and an empty moniker stream size.
constexpr uint32_t kOleStreamVersion = 0x02000001;
constexpr uint32_t kOleStreamConvertFlag = 0x00000004;
constexpr size_t kOleStreamSize = 20;
constexpr size_t kOleStreamFlagsOffset = 4;

}  // namespace

HRESULT WriteClassStg(IStorage* storage, REFCLSID clsid) {
  if (!storage) return E_INVALIDARG;
  return storage->SetClass(clsid);
}

HRESULT ReadClassStg(IStorage* storage, CLSID* clsid) {
  if (!storage || !clsid) return E_INVALIDARG;
  STATSTG stat{};
  // The name is skipped because it would come back in task memory that this function would then
  // have to free.
  if (HRESULT hr = storage->Stat(&stat, STATFLAG_NONAME); FAILED(hr)) return hr;
  *clsid = stat.clsid;
  return S_OK;
}

// Writes the 16 bytes at the stream's current position and leaves the position after them, so the
// caller must seek first if they belong elsewhere.
HRESULT WriteClassStm(IStream* stream, REFCLSID clsid) {
  if (!stream) return E_INVALIDARG;
  uint8_t bytes[sizeof(CLSID)];
  com::storage::PutGuid(bytes, clsid);
  ULONG written = 0;
  if (HRESULT hr = stream->Write(bytes, sizeof bytes, &written); FAILED(hr)) return hr;
  // A stream may report success and still take fewer bytes, so the count is checked as well.
  return written == sizeof bytes ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT ReadClassStm(IStream* stream, CLSID* clsid) {
  if (!stream || !clsid) return E_INVALIDARG;
  uint8_t bytes[sizeof(CLSID)];
  ULONG read = 0;
  if (HRESULT hr = stream->Read(bytes, sizeof bytes, &read); FAILED(hr)) return hr;
  // A short read leaves the caller's clsid as it was.
  if (read != sizeof bytes) return STG_E_READFAULT;
  *clsid = com::storage::ReadGuid(bytes);
  return S_OK;
}

// S_OK means the flag is set and S_FALSE that it is not, so callers must compare with S_OK;
// SUCCEEDED accepts both.
HRESULT GetConvertStg(IStorage* storage) {
  if (!storage) return E_INVALIDARG;
  ComPtr<IStream> stream;
  HRESULT hr = storage->OpenStream(kOleStreamName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                   stream.Receive());
  if (hr == STG_E_FILENOTFOUND) return S_FALSE;
  if (FAILED(hr)) return hr;
  // Version and flags are enough, 4 + 4 = 8 bytes, so a stream shorter than the full 20 still
  // answers.
  uint8_t header[kOleStreamFlagsOffset + 4] = {};
  ULONG read = 0;
  if (HRESULT r = stream->Read(header, sizeof header, &read); FAILED(r)) return r;
  if (read < sizeof header) return S_FALSE;
  uint32_t flags = com::storage::ReadU32LE(header + kOleStreamFlagsOffset);
  return flags & kOleStreamConvertFlag ? S_OK : S_FALSE;
}

HRESULT SetConvertStg(IStorage* storage, BOOL convert) {
  if (!storage) return E_INVALIDARG;
  ComPtr<IStream> stream;
  HRESULT hr = storage->OpenStream(kOleStreamName, nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                   0, stream.Receive());
  uint8_t bytes[kOleStreamSize] = {};
  ULONG read = 0;
  if (SUCCEEDED(hr)) {
    hr = stream->Read(bytes, sizeof bytes, &read);
  } else if (hr == STG_E_FILENOTFOUND) {
    hr = storage->CreateStream(kOleStreamName, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                               stream.Receive());
  }
  if (FAILED(hr)) return hr;
  // read is still 0 for a stream just created. If 5 bytes were read, the flags are incomplete and
  // all 20 are made anew; if 12 were read, those 12 are kept.
  if (read < kOleStreamFlagsOffset + 4) {
    // A missing or short stream is written whole.
    std::fill(std::begin(bytes), std::end(bytes), 0);
    com::storage::PutU32LE(bytes, kOleStreamVersion);
    read = kOleStreamSize;
  }
  uint32_t flags = com::storage::ReadU32LE(bytes + kOleStreamFlagsOffset);
  flags = convert ? (flags | kOleStreamConvertFlag) : (flags & ~kOleStreamConvertFlag);
  com::storage::PutU32LE(bytes + kOleStreamFlagsOffset, flags);
  // The read moved the position, so without this seek the bytes would land after the old ones.
  LARGE_INTEGER start{};
  if (HRESULT r = stream->Seek(start, STREAM_SEEK_SET, nullptr); FAILED(r)) return r;
  // Only as many bytes as were read go back, so a 12-byte stream does not grow and anything past
  // byte 20 stays.
  return stream->Write(bytes, read, nullptr);
}
