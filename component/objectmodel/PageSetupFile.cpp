/*
 * Loads the page setups of a collection from a compound file and saves them to one, through a head
 * stream and an entries stream that are each read or written front to back. Loading checks the
 * head first, then builds one setup per entry in a list of its own and hands that list to the
 * collection as the last step, so a failure part way only releases what was built. Saving walks
 * the collection's list and commits at the end. Failures leave as document errors, while storages,
 * streams and unfinished lists are released by their holders.
 */
#include "objectmodel/PageSetupFile.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "objectmodel/PageSetups.h"
#include "com/Storage.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"

namespace {

constexpr char16_t kPageSetupHeadStream[] = u"DravPrint10";
constexpr char16_t kPageSetupEntriesStream[] = u"PrintStyle10";
constexpr size_t kPageSetupHeadBytes = 8;
constexpr size_t kPageSetupNameBytes = 2 * CPageSetup::kNameUnits;
constexpr int32_t kPageSetupOutOfMemory = 0x20209BD;

struct ReleaseUnknown {
  // unique_ptr does not call its deleter for a null pointer, so no null check is needed before
  // Release.
  void operator()(IUnknown* object) const { object->Release(); }
};
template <typename T>
using Held = std::unique_ptr<T, ReleaseUnknown>;

// Reads exactly count bytes; false when the stream has fewer.
bool ReadExactly(IStream* stream, uint8_t* bytes, size_t count) {
  // A stream read can succeed and still deliver fewer bytes at the end of the stream, so the count
  // is compared as well as the result code.
  ULONG read = 0;
  return SUCCEEDED(stream->Read(bytes, static_cast<ULONG>(count), &read)) && read == count;
}

bool WriteExactly(IStream* stream, const uint8_t* bytes, size_t count) {
  ULONG written = 0;
  return SUCCEEDED(stream->Write(bytes, static_cast<ULONG>(count), &written)) && written == count;
}

Held<IStream> OpenPageSetupStream(IStorage* storage, const char16_t* name) {
  IStream* stream = nullptr;
  // Compound-file streams have to be opened with exclusive sharing. A stream that is missing makes
  // the whole file count as unreadable.
  if (FAILED(storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
    ThrowDocumentError(kPageSetupFileUnreadable);
  }
  return Held<IStream>(stream);
}

// Both streams are created here, so a failure to create the entries stream raises the head's code
// too.
Held<IStream> CreatePageSetupStream(IStorage* storage, const char16_t* name) {
  IStream* stream = nullptr;
  if (FAILED(storage->CreateStream(name, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                   &stream))) {
    ThrowDocumentError(kPageSetupFileHeadNotWritten);
  }
  return Held<IStream>(stream);
}

// The setups read so far, released unless they were handed over.
class SetupList {
 public:
  SetupList() = default;
  SetupList(const SetupList&) = delete;
  SetupList& operator=(const SetupList&) = delete;
  ~SetupList() {
    for (CPageSetup* setup : setups_) setup->ExternalRelease();
  }
  void Append(CPageSetup* setup) { setups_.push_back(setup); }
  void Reserve(size_t count) { setups_.reserve(count); }
  // The exchange leaves the list empty, so the destructor finds nothing to release and the
  // references pass to the caller.
  std::vector<CPageSetup*> Release() { return std::exchange(setups_, {}); }

 private:
  std::vector<CPageSetup*> setups_;
};

// Stops at the first zero unit and never looks at the last one: with 21 units a name yields at
// most 20, even if the field holds no zero.
std::u16string NameOfEntry(const uint8_t* bytes) {
  std::u16string name;
  for (size_t i = 0; i + 1 < CPageSetup::kNameUnits; ++i) {
    const char16_t unit = shared::ReadU16BE(bytes + 2 * i);
    if (unit == 0) break;
    name.push_back(unit);
  }
  return name;
}

}  // namespace

void LoadPageSetupFile(CPageSetups& collection, const std::u16string& path) {
  IStorage* opened = nullptr;
  const HRESULT hr =
      StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &opened);
  if (hr == STG_E_FILENOTFOUND) return;
  if (FAILED(hr)) ThrowDocumentError(kPageSetupFileUnreadable);
  const Held<IStorage> storage(opened);

  std::array<uint8_t, kPageSetupHeadBytes> head{};
  {
    const Held<IStream> stream = OpenPageSetupStream(storage.get(), kPageSetupHeadStream);
    if (!ReadExactly(stream.get(), head.data(), head.size()) ||
        static_cast<int32_t>(shared::ReadU32BE(head.data())) != kPageSetupFileTag) {
      ThrowDocumentError(kPageSetupFileUnreadable);
    }
  }
  // The count is taken as signed, so stored values from 0x80000000 up turn negative and are
  // refused. A count of 0 is valid and hands the collection an empty list.
  const auto count = static_cast<int32_t>(shared::ReadU32BE(head.data() + 4));
  if (count < 0) ThrowDocumentError(kPageSetupFileUnreadable);

  const Held<IStream> entries = OpenPageSetupStream(storage.get(), kPageSetupEntriesStream);
  SetupList read;
  std::vector<uint8_t> record(CPageSetup::kPrintStyleBytes);
  std::array<uint8_t, kPageSetupNameBytes> name{};
  for (int32_t i = 0; i < count; ++i) {
    if (!ReadExactly(entries.get(), name.data(), name.size()) ||
        !ReadExactly(entries.get(), record.data(), record.size())) {
      ThrowDocumentError(kPageSetupFileUnreadable);
    }
    CPageSetup* setup = nullptr;
    try {
      setup = CreateCollectionPageSetup(&collection, NameOfEntry(name.data()));
      // The room is made before Append, so its push_back cannot throw and lose the new setup. It
      // grows with the entries really read, not with the count claimed by the head.
      read.Reserve(static_cast<size_t>(i) + 1);
    } catch (const std::bad_alloc&) {
      if (setup) setup->ExternalRelease();
      ThrowDocumentError(kPageSetupOutOfMemory);
    }
    read.Append(setup);
    // The setup is already in the list here, so an exception from reading its style still releases
    // it.
    setup->ReadPrintStyle(record.data());
  }
  collection.ReplaceList(read.Release());
}

void SavePageSetupFile(const CPageSetups& collection, const std::u16string& path) {
  IStorage* created = nullptr;
  if (FAILED(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                              &created))) {
    ThrowDocumentError(kPageSetupFileHeadNotWritten);
  }
  const Held<IStorage> storage(created);
  const std::vector<CPageSetup*>& list = collection.List();
  {
    std::array<uint8_t, kPageSetupHeadBytes> head{};
    shared::PutU32BE(head.data(), static_cast<uint32_t>(kPageSetupFileTag));
    shared::PutU32BE(head.data() + 4, static_cast<uint32_t>(list.size()));
    const Held<IStream> stream = CreatePageSetupStream(storage.get(), kPageSetupHeadStream);
    if (!WriteExactly(stream.get(), head.data(), head.size())) {
      ThrowDocumentError(kPageSetupFileHeadNotWritten);
    }
  }
  {
    const Held<IStream> stream = CreatePageSetupStream(storage.get(), kPageSetupEntriesStream);
    std::vector<uint8_t> entry(kPageSetupNameBytes + CPageSetup::kPrintStyleBytes);
    for (const CPageSetup* setup : list) {
      // One buffer serves all entries; without the clearing, the tail of a longer name would
      // remain behind a shorter one.
      std::fill(entry.begin(), entry.end(), 0);
      const std::u16string_view name = setup->GetName();
      for (size_t i = 0; i < name.size(); ++i) shared::PutU16BE(entry.data() + 2 * i, name[i]);
      setup->WritePrintStyle(entry.data() + kPageSetupNameBytes);
      if (!WriteExactly(stream.get(), entry.data(), entry.size())) {
        ThrowDocumentError(kPageSetupFileEntryNotWritten);
      }
    }
  }
  // The commit flushes the root storage to disk, so its result can show a write failure that the
  // stream writes did not.
  if (FAILED(storage->Commit(0))) ThrowDocumentError(kPageSetupFileHeadNotWritten);
}
