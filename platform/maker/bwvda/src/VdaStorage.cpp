/*
 * Puts structured storages and streams behind numeric handles kept in one process-wide,
 * mutex-guarded table. Opening calls add an entry that owns one interface reference, element calls
 * look up the parent's entry to reach its children, and VdaOrd61 and VdaOrd73 erase entries and so
 * release them. The handle calls share an order: clear the output, log to the probe and return any
 * failure set there, check arguments, then lock and work. Files opened by VdaOpenFile are
 * transacted and need VdaCommitFile before closing, while plain files live in memory until
 * VdaOrd53 writes them out.
 */
#include "bwvda/VdaStorage.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "VdaInternal.h"
#include "com/Storage.h"
#include "win/Paths.h"

namespace {

constexpr char16_t kFormatStreamName[] = u"\5VdaFormat";
constexpr char16_t kNumberedNamePrefix[] = u"\3VEI";
constexpr uint32_t kModeActionMask = 0xF;
constexpr uint32_t kModeOpen = 3;
// Structured storage demands exclusive sharing for child elements, even for those opened only to
// read, so both child modes carry it.
constexpr DWORD kChildMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kReadChildMode = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kReadRootMode = STGM_READ | STGM_SHARE_DENY_WRITE | STGM_TRANSACTED;
// With STGM_TRANSACTED, changes stay out of the file until the root storage is committed.
constexpr DWORD kCreateRootMode =
    STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_TRANSACTED;
constexpr DWORD kChangeRootMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED;

// An interface held by the handle table; released with its entry.
template <class T>
class Held {
 public:
  // Takes over the caller's reference without an AddRef. A pointer that someone else goes on using
  // needs its own AddRef first, as in VdaOrd31.
  explicit Held(T* p = nullptr) : p_(p) {}
  // The source is left null, so moving a temporary into the table doesn't release the interface
  // when the temporary dies.
  Held(Held&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  Held& operator=(Held&& other) noexcept {
    // The swap passes the old pointer to other, whose destructor releases it.
    std::swap(p_, other.p_);
    return *this;
  }
  ~Held() {
    if (p_) p_->Release();
  }
  T* get() const { return p_; }

 private:
  T* p_;
};

struct OpenStorage {
  Held<IStorage> storage;
  // Set only by VdaOpenFile; VdaCommitFile refuses entries without it.
  bool root = false;
  // Passed down to child storages, and through ChildMode it decides how existing elements are
  // opened.
  bool writable = false;
};

struct OpenStream {
  Held<IStream> stream;
  // The plain file a stream of ordinal 20 writes into; empty for the
  // streams of a storage.
  std::string plainFile;
};

// The mutex stays held during the interface calls made on an entry, not just for the lookup, so
// another thread can't close the handle and release the interface halfway through.
struct StorageHandles {
  std::mutex mutex;
  std::map<VdaHandle, OpenStorage> storages;
  std::map<VdaHandle, OpenStream> streams;
};

StorageHandles& StorageTable() {
  // Never destroyed, so static destructors running at exit can still use the table.
  static StorageHandles* handles = new StorageHandles;
  return *handles;
}

std::optional<VdaResult> EnterStorageEntry(std::string_view entry, std::vector<int64_t> args) {
  // Logged before the failure is taken, so a call that is made to fail shows up in the log as
  // well.
  BwVdaProbe().Record(entry, std::move(args));
  return BwVdaProbe().TakeFailure(entry);
}

// The pointer is good only while the caller holds the table's mutex, since erasing the entry
// destroys what it points to.
OpenStorage* StorageOf(StorageHandles& h, VdaHandle handle) {
  auto it = h.storages.find(handle);
  return it == h.storages.end() ? nullptr : &it->second;
}

// Elements of a file opened for reading are opened for reading.
DWORD ChildMode(const OpenStorage& parent) { return parent.writable ? kChildMode : kReadChildMode; }

IStream* StreamOf(StorageHandles& h, VdaHandle handle) {
  auto it = h.streams.find(handle);
  return it == h.streams.end() ? nullptr : it->second.stream.get();
}

uint16_t ReadU16(const std::vector<uint8_t>& bytes, size_t at) {
  uint16_t v;
  // Copied because the offset need not be aligned for the type. There is no range check here;
  // callers compare the size with kVdaDescriptorBytes first.
  std::memcpy(&v, bytes.data() + at, sizeof v);
  return v;
}

uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t v;
  std::memcpy(&v, bytes.data() + at, sizeof v);
  return v;
}

std::u16string HexNumber(uint16_t n) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text;
  // Always four digits, highest first: 0x2A gives "002A". The fixed width keeps a joined number
  // pair unambiguous.
  for (int shift = 12; shift >= 0; shift -= 4) text.push_back(kDigits[(n >> shift) & 0xF]);
  return text;
}

// The element name a descriptor gives, or nullopt for a descriptor that is
// not one.
std::optional<std::u16string> DescribedName(VdaObject descriptor) {
  std::optional<std::vector<uint8_t>> bytes = VdaObjectContent(descriptor, kVdaTagElement);
  if (!bytes || bytes->size() < kVdaDescriptorBytes) return std::nullopt;
  const uint32_t kind = ReadU32(*bytes, kVdaDescriptorKindAt);
  // Numbered elements get a name built from the prefix and both numbers, so 1 and 0x2A end in
  // "0001002A". Opening and creating must build the same name, or an element could not be found
  // again.
  if (kind == kVdaDescribeOpenByNumber || kind == kVdaDescribeCreateByNumber) {
    return kNumberedNamePrefix + HexNumber(ReadU16(*bytes, kVdaDescriptorFirstNumberAt)) +
           HexNumber(ReadU16(*bytes, kVdaDescriptorSecondNumberAt));
  }
  std::u16string name;
  // Reads at most one unit less than the field holds, so a field without a terminator still ends.
  // An empty field gives an empty name, not nullopt.
  for (size_t i = 0; i + 1 < kVdaDescriptorNameUnits; ++i) {
    const char16_t unit = ReadU16(*bytes, kVdaDescriptorNameAt + 2 * i);
    if (!unit) break;
    name.push_back(unit);
  }
  return name;
}

// Only the low four bits count: 0x13 opens because they are 3, and any other value, 0 included,
// creates. Creating goes with STGM_CREATE, which replaces an element of the same name.
bool Creates(uint32_t mode) { return (mode & kModeActionMask) != kModeOpen; }

// What an element call logs: the parent, the mode, and the descriptor's
// kind, element type, number pair and option word (0 each for a descriptor
// that is none).
std::vector<int64_t> ElementCallArgs(VdaHandle parent, uint32_t mode, VdaObject descriptor) {
  std::vector<int64_t> args = {parent, mode, 0, 0, 0, 0, 0};
  std::optional<std::vector<uint8_t>> bytes = VdaObjectContent(descriptor, kVdaTagElement);
  if (!bytes || bytes->size() < kVdaDescriptorBytes) return args;
  args[2] = ReadU32(*bytes, kVdaDescriptorKindAt);
  // The type is logged as signed, so 0xFFFFFFFF appears as -1, while the kind above stays
  // unsigned.
  args[3] = static_cast<int32_t>(ReadU32(*bytes, kVdaDescriptorTypeAt));
  args[4] = ReadU16(*bytes, kVdaDescriptorFirstNumberAt);
  args[5] = ReadU16(*bytes, kVdaDescriptorSecondNumberAt);
  args[6] = ReadU16(*bytes, kVdaDescriptorOptionAt);
  return args;
}

// The caller must hold the table's mutex and gives up its reference to storage, which is released
// when the handle is closed.
VdaHandle Keep(StorageHandles& h, IStorage* storage, bool root, bool writable) {
  const VdaHandle handle = VdaNewHandle();
  h.storages.emplace(handle, OpenStorage{Held<IStorage>(storage), root, writable});
  return handle;
}

}  // namespace

int VdaStorageOpenCount() {
  StorageHandles& h = StorageTable();
  std::lock_guard lock(h.mutex);
  return static_cast<int>(h.storages.size() + h.streams.size());
}

VdaResult VdaOpenFile(const char16_t* path, uint32_t mode, VdaHandle* file) {
  if (file) *file = kVdaNoHandle;
  if (auto failed = EnterStorageEntry("VdaOpenFile", {mode})) return *failed;
  if (!file) return kVdaErrBadHandle;
  if (!path) return kVdaErrBadName;
  IStorage* root = nullptr;
  // Any mode other than create or change opens the file for reading.
  const bool writes = mode == kVdaFileCreate || mode == kVdaFileChange;
  const HRESULT hr = mode == kVdaFileCreate
                         ? StgCreateDocfile(path, kCreateRootMode, 0, &root)
                         : StgOpenStorage(path, nullptr, writes ? kChangeRootMode : kReadRootMode,
                                          nullptr, 0, &root);
  // Failures of the structured storage calls go back to the caller as the unchanged HRESULT, next
  // to this library's own error values.
  if (FAILED(hr)) return hr;
  StorageHandles& h = StorageTable();
  std::lock_guard lock(h.mutex);
  *file = Keep(h, root, true, writes);
  return 0;
}

VdaResult VdaCommitFile(VdaHandle file) {
  if (auto failed = EnterStorageEntry("VdaCommitFile", {file})) return *failed;
  StorageHandles& h = StorageTable();
  std::lock_guard lock(h.mutex);
  auto it = h.storages.find(file);
  // Only a file's root can be committed; child storages, adopted ones and memory containers count
  // as bad handles here.
  if (it == h.storages.end() || !it->second.root) return kVdaErrBadHandle;
  const HRESULT hr = it->second.storage.get()->Commit(STGC_DEFAULT);
  return FAILED(hr) ? hr : 0;
}

VdaResult VdaOrd31(IStorage* storage, uint32_t mode, int writable, VdaHandle* element) {
  if (element) *element = kVdaNoHandle;
  if (auto failed = EnterStorageEntry("VdaOrd31", {mode, writable})) return *failed;
  if (!element) return kVdaErrBadHandle;
  if (!storage) return kVdaErrBadObject;
  // The table needs a reference of its own, because closing the handle releases one while the
  // caller keeps using the storage.
  storage->AddRef();
  StorageHandles& h = StorageTable();
  std::lock_guard lock(h.mutex);
  *element = Keep(h, storage, false, writable != 0);
  return 0;
}

VdaResult VdaOrd20(const char16_t* path, uint32_t mode, VdaHandle* stream) {
  if (stream) *stream = kVdaNoHandle;
  if (auto failed = EnterStorageEntry("VdaOrd20", {mode})) return *failed;
  if (!stream) return kVdaErrBadHandle;
  const std::optional<std::string> linux = path ? win::LinuxPathFromWindows(path) : std::nullopt;
  if (!linux) return kVdaErrBadName;
  // Only the read mode touches the disk here. The create modes start with an empty memory stream,
  // and the file appears when VdaOrd53 is called.
  const bool reads = mode == kVdaPlainRead;
  if (!reads && mode != kVdaPlainCreate && mode != kVdaPlainCreateRemote) return kVdaErrBadObject;
  std::vector<uint8_t> bytes;
  if (reads) {
    std::ifstream in(*linux, std::ios::binary);
    if (!in) return STG_E_FILENOTFOUND;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  IStream* held = nullptr;
  HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, &held);
  if (FAILED(hr)) return hr;
  ULONG written = 0;
  if (!bytes.empty()) {
    hr = held->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    const LARGE_INTEGER start{};
    // Writing leaves the position at the end, so it goes back to the start for the first read to
    // begin with the file's first byte.
    if (SUCCEEDED(hr)) hr = held->Seek(start, STREAM_SEEK_SET, nullptr);
    if (FAILED(hr)) {
      held->Release();
      return hr;
    }
  }
  StorageHandles& h = StorageTable();
  std::lock_guard lock(h.mutex);
  const VdaHandle handle = VdaNewHandle();
  // The target path is kept only for the create modes; its absence is what makes VdaOrd53 refuse a
  // stream opened for reading.
  h.streams.emplace(handle, OpenStream{Held<IStream>(held), reads ? std::string() : *linux});
  *stream = handle;
  return 0;
}

VdaResult VdaOrd53(VdaHandle stream, uint32_t flags) {
  if (auto failed = EnterStorageEntry("VdaOrd53", {stream, flags})) return *failed;
  StorageHandles& h = StorageTable();
  std::lock_guard lock(h.mutex);
  auto it = h.streams.find(stream);
  if (it == h.streams.end() || it->second.plainFile.empty()) return kVdaErrBadHandle;
  IStream* held = it->second.stream.get();
  const LARGE_INTEGER start{};
  ULARGE_INTEGER end{};
  const LARGE_INTEGER none{};
  // Seeking to the end yields the size. The position the caller had is not restored: after a
  // successful copy it stands at the end, so later writes append.
  HRESULT hr = held->Seek(none, STREAM_SEEK_END, &end);
  if (SUCCEEDED(hr)) hr = held->Seek(start, STREAM_SEEK_SET, nullptr);
  if (FAILED(hr)) return hr;
  std::vector<uint8_t> bytes(static_cast<size_t>(end.QuadPart));
  ULONG read = 0;
  if (!bytes.empty()) {
    hr = held->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    if (FAILED(hr) || read != bytes.size()) return STG_E_READFAULT;
  }
  const std::string& path = it->second.plainFile;
  // The bytes go to a neighbouring file that is then renamed over the target. A failure on the way
  // leaves the old file as it was, and the same folder keeps the rename within one file system.
  const std::string temporary = path + ".~vda";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return STG_E_ACCESSDENIED;
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Flushed and checked before the rename, so that a write error is noticed while the old file
    // is still in place.
    if (!out.flush()) {
      out.close();
      std::remove(temporary.c_str());
      return STG_E_WRITEFAULT;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return STG_E_ACCESSDENIED;
  }
  return 0;
}

// The caller gets its own reference and must release it; it stays usable after VdaOrd73. It is the
// same stream object, so it shares its position with the handle. kind is only logged.
VdaResult VdaOrd87(VdaHandle stream, int kind, IStream** out) {
  if (out) *out = nullptr;
  if (auto failed = EnterStorageEntry("VdaOrd87", {stream, kind})) return *failed;
  if (!out) return kVdaErrBadObject;
  StorageHandles& h = StorageTable();
  std::lock_guard lock(h.mutex);
  IStream* held = StreamOf(h, stream);
  if (!held) return kVdaErrBadHandle;
  held->AddRef();
  *out = held;
  return 0;
}

VdaResult VdaOrd35(const char16_t* path, uint32_t flags) {
  if (auto failed = EnterStorageEntry("VdaOrd35", {flags})) return *failed;
  const std::optional<std::string> linux = path ? win::LinuxPathFromWindows(path) : std::nullopt;
  if (!linux) return kVdaErrBadName;
  return std::remove(linux->c_str()) == 0 ? 0 : STG_E_FILENOTFOUND;
}

VdaResult VdaOrd91(VdaHandle* container) {
  if (container) *container = kVdaNoHandle;
  if (auto failed = EnterStorageEntry("VdaOrd91", {})) return *failed;
  if (!container) return kVdaErrBadHandle;
  ILockBytes* bytes = nullptr;
  HRESULT hr = CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes);
  if (FAILED(hr)) return hr;
  IStorage* root = nullptr;
  hr = StgCreateDocfileOnILockBytes(bytes, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0,
                                    &root);
  // The new storage holds its own reference to the memory, so this one can go at once, whether
  // creation worked or not. The memory is freed with the last reference.
  bytes->Release();
  if (FAILED(hr)) return hr;
  StorageHandles& h = StorageTable();
  // Kept as a non-root entry: the container was created without STGM_TRANSACTED, so there is
  // nothing to commit.
  std::lock_guard lock(h.mutex);
  *container = Keep(h, root, false, true);
  return 0;
}

VdaResult VdaOrd60(VdaHandle parent, VdaObject descriptor, uint32_t mode, VdaHandle* storage) {
  if (storage) *storage = kVdaNoHandle;
  if (auto failed = EnterStorageEntry("VdaOrd60", ElementCallArgs(parent, mode, descriptor))) {
    return *failed;
  }
  if (!storage) return kVdaErrBadHandle;
  // Worked out before the lock is taken, since it needs only the descriptor and not the table.
  const std::optional<std::u16string> name = DescribedName(descriptor);
  if (!name) return kVdaErrBadObject;
  StorageHandles& h = StorageTable();
  std::lock_guard lock(h.mutex);
  OpenStorage* open = StorageOf(h, parent);
  if (!open) return kVdaErrBadHandle;
  IStorage* parentStorage = open->storage.get();
  IStorage* child = nullptr;
  const HRESULT hr =
      Creates(mode)
          ? parentStorage->CreateStorage(name->c_str(), kChildMode | STGM_CREATE, 0, 0, &child)
          : parentStorage->OpenStorage(name->c_str(), nullptr, ChildMode(*open), nullptr, 0,
                                       &child);
  if (FAILED(hr)) return hr;
  *storage = Keep(h, child, false, open->writable);
  return 0;
}

VdaResult VdaOrd72(VdaHandle parent, VdaObject descriptor, uint32_t mode, VdaHandle* stream) {
  if (stream) *stream = kVdaNoHandle;
  if (auto failed = EnterStorageEntry("VdaOrd72", ElementCallArgs(parent, mode, descriptor))) {
    return *failed;
  }
  if (!stream) return kVdaErrBadHandle;
  const std::optional<std::u16string> name = DescribedName(descriptor);
  if (!name) return kVdaErrBadObject;
  StorageHandles& h = StorageTable();
  std::lock_guard lock(h.mutex);
  OpenStorage* open = StorageOf(h, parent);
  if (!open) return kVdaErrBadHandle;
  IStorage* parentStorage = open->storage.get();
  IStream* child = nullptr;
  const HRESULT hr =
      Creates(mode)
          ? parentStorage->CreateStream(name->c_str(), kChildMode | STGM_CREATE, 0, 0, &child)
          : parentStorage->OpenStream(name->c_str(), nullptr, ChildMode(*open), 0, &child);
  if (FAILED(hr)) return hr;
  const VdaHandle handle = VdaNewHandle();
  // No plain file is set, which is why VdaOrd53 refuses streams that belong to a storage.
  h.streams.emplace(handle, OpenStream{Held<IStream>(child)});
  *stream = handle;
  return 0;
}

VdaResult VdaOrd61(VdaHandle storage) {
  if (auto failed = EnterStorageEntry("VdaOrd61", {storage})) return *failed;
  StorageHandles& h = StorageTable();
  std::lock_guard lock(h.mutex);
  // Erasing the entry releases the interface through Held. If that was the last reference to a
  // transacted root, changes not yet committed are dropped.
  return h.storages.erase(storage) ? 0 : kVdaErrBadHandle;
}

// Closing does not save: what was written to a plain-file stream since the last VdaOrd53 is lost
// with it.
VdaResult VdaOrd73(VdaHandle stream) {
  if (auto failed = EnterStorageEntry("VdaOrd73", {stream})) return *failed;
  StorageHandles& h = StorageTable();
  std::lock_guard lock(h.mutex);
  return h.streams.erase(stream) ? 0 : kVdaErrBadHandle;
}

VdaResult VdaOrd71(VdaHandle storage, int kind, IStorage** out) {
  if (out) *out = nullptr;
  if (auto failed = EnterStorageEntry("VdaOrd71", {storage, kind})) return *failed;
  if (!out) return kVdaErrBadObject;
  StorageHandles& h = StorageTable();
  std::lock_guard lock(h.mutex);
  OpenStorage* open = StorageOf(h, storage);
  if (!open) return kVdaErrBadHandle;
  IStorage* held = open->storage.get();
  // A reference for the caller to release, separate from the table's, so the storage outlives a
  // later VdaOrd61.
  held->AddRef();
  *out = held;
  return 0;
}

VdaResult VdaOrd76(VdaHandle stream, int32_t move, uint32_t origin, uint32_t* position) {
  if (auto failed = EnterStorageEntry("VdaOrd76", {stream, move, origin})) return *failed;
  StorageHandles& h = StorageTable();
  std::lock_guard lock(h.mutex);
  IStream* held = StreamOf(h, stream);
  if (!held) return kVdaErrBadHandle;
  // An origin that is neither end nor current counts from the start.
  const DWORD from = origin == kVdaSeekFromEnd       ? STREAM_SEEK_END
                     : origin == kVdaSeekFromCurrent ? STREAM_SEEK_CUR
                                                     : STREAM_SEEK_SET;
  LARGE_INTEGER offset{};
  // The signed move widens to 64 bits with its sign, so -4 from the end of a 100-byte stream lands
  // at 96.
  offset.QuadPart = move;
  ULARGE_INTEGER now{};
  const HRESULT hr = held->Seek(offset, from, &now);
  if (FAILED(hr)) return hr;
  if (position) *position = static_cast<uint32_t>(now.QuadPart);
  return 0;
}

VdaResult VdaOrd78(VdaHandle stream, void* buffer, uint32_t bytes, uint32_t flags, uint32_t* done) {
  if (done) *done = 0;
  if (auto failed = EnterStorageEntry("VdaOrd78", {stream, bytes, flags})) return *failed;
  if (!buffer && bytes) return kVdaErrBadObject;
  StorageHandles& h = StorageTable();
  std::lock_guard lock(h.mutex);
  IStream* held = StreamOf(h, stream);
  if (!held) return kVdaErrBadHandle;
  ULONG read = 0;
  // The count passes through VdaLimitedTransfer before the read. Success therefore doesn't mean
  // that the whole request was met; callers have to look at done, which is also smaller at the end
  // of the stream.
  const auto limited = static_cast<ULONG>(VdaLimitedTransfer(static_cast<int32_t>(bytes)));
  const HRESULT hr = held->Read(buffer, limited, &read);
  if (FAILED(hr)) return hr;
  if (done) *done = read;
  return 0;
}

// The most bytes one VdaOrd80 call may write; a negative value, as at the start, means no cap.
// Atomic because BwVdaSetStreamWriteLimit changes it without the table's mutex.
std::atomic<int32_t>& StreamWriteLimit() {
  static std::atomic<int32_t> limit{-1};
  return limit;
}

void BwVdaSetStreamWriteLimit(int32_t bytes) { StreamWriteLimit() = bytes; }

VdaResult VdaOrd80(VdaHandle stream, const void* buffer, uint32_t bytes, uint32_t flags,
                   uint32_t* done) {
  if (done) *done = 0;
  if (auto failed = EnterStorageEntry("VdaOrd80", {stream, bytes, flags})) return *failed;
  if (!buffer && bytes) return kVdaErrBadObject;
  StorageHandles& h = StorageTable();
  std::lock_guard lock(h.mutex);
  IStream* held = StreamOf(h, stream);
  if (!held) return kVdaErrBadHandle;
  ULONG written = 0;
  auto limited = static_cast<ULONG>(VdaLimitedTransfer(static_cast<int32_t>(bytes)));
  // With a cap of 10, a larger request writes 10 bytes and still returns 0, and only done tells
  // the caller. A cap of 0 writes nothing, also with success.
  if (const int32_t most = StreamWriteLimit(); most >= 0) {
    limited = std::min(limited, static_cast<ULONG>(most));
  }
  const HRESULT hr = held->Write(buffer, limited, &written);
  if (FAILED(hr)) return hr;
  if (done) *done = written;
  return 0;
}

VdaResult VdaOrd184(VdaHandle element, int, uint32_t kind, VdaObject* object, int) {
  if (object) *object = nullptr;
  if (auto failed = EnterStorageEntry("VdaOrd184", {element, kind})) return *failed;
  if (!object) return kVdaErrBadObject;
  // The format property is the only kind kept here; any other is reported as not found before the
  // handle is even looked up.
  if (kind != kVdaFormatProperty) return STG_E_FILENOTFOUND;
  StorageHandles& h = StorageTable();
  std::lock_guard lock(h.mutex);
  OpenStorage* open = StorageOf(h, element);
  if (!open) return kVdaErrBadHandle;
  IStream* stream = nullptr;
  HRESULT hr =
      open->storage.get()->OpenStream(kFormatStreamName, nullptr, ChildMode(*open), 0, &stream);
  if (FAILED(hr)) return hr;
  std::vector<uint8_t> bytes(kVdaFormatPropertyBytes, 0);
  ULONG read = 0;
  hr = stream->Read(bytes.data(), kVdaFormatPropertyBytes, &read);
  stream->Release();
  if (FAILED(hr)) return hr;
  // A stream shorter than the fixed record counts as damaged, so a partly filled record is never
  // handed out.
  if (read != kVdaFormatPropertyBytes) return STG_E_DOCFILECORRUPT;
  *object = VdaNewObjectWith(1, kVdaFormatProperty, bytes);
  return 0;
}

VdaResult VdaSetFormatVersion(VdaHandle storage, uint16_t major, uint16_t minor) {
  if (auto failed = EnterStorageEntry("VdaSetFormatVersion", {storage, major, minor}))
    return *failed;
  StorageHandles& h = StorageTable();
  std::lock_guard lock(h.mutex);
  OpenStorage* open = StorageOf(h, storage);
  if (!open) return kVdaErrBadHandle;
  IStorage* held = open->storage.get();
  // Starts from zeros so that the bytes outside the two version fields are defined. VdaOrd184
  // expects exactly this length.
  std::vector<uint8_t> bytes(kVdaFormatPropertyBytes, 0);
  std::memcpy(bytes.data() + kVdaFormatMajorAt, &major, sizeof major);
  std::memcpy(bytes.data() + kVdaFormatMinorAt, &minor, sizeof minor);
  IStream* stream = nullptr;
  // Replaces an earlier version stream. In a file opened by VdaOpenFile the new one reaches the
  // disk only with VdaCommitFile.
  HRESULT hr = held->CreateStream(kFormatStreamName, kChildMode | STGM_CREATE, 0, 0, &stream);
  if (FAILED(hr)) return hr;
  ULONG written = 0;
  hr = stream->Write(bytes.data(), kVdaFormatPropertyBytes, &written);
  stream->Release();
  return FAILED(hr) ? hr : 0;
}

// Works directly on the caller's storage, without the handle table or its lock. The new stream
// belongs to the caller, and mode goes to CreateStream unchanged, so it must be valid for a child
// element.
VdaResult VdaCreateStreamOnStorage(IStorage* storage, const char16_t* name, uint32_t mode, int, int,
                                   int32_t kind, IStream** stream) {
  if (stream) *stream = nullptr;
  if (auto failed = EnterStorageEntry("VdaCreateStreamOnStorage", {mode, kind})) return *failed;
  if (!storage || !stream) return kVdaErrBadObject;
  if (!name || !*name) return kVdaErrBadName;
  if (kind != kVdaElementStream) return kVdaErrBadObject;
  const HRESULT hr = storage->CreateStream(name, mode, 0, 0, stream);
  return FAILED(hr) ? hr : 0;
}
