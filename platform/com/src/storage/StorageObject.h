// The IStorage and IStream objects over an element tree, and the root state
// they share with the medium the tree is kept in.
#pragma once

#include <memory>
#include <string>

#include "com/SimpleUnknown.h"
#include "com/Storage.h"
#include "storage/ComPtr.h"
#include "storage/StorageElement.h"

namespace com::storage {

// The medium of one root storage and the tree as it last went to it.
struct RootState {
  ComPtr<ILockBytes> medium;
  std::shared_ptr<Element> committed;
  uint16_t version = 3;
  // The root's name for Stat (the file's Windows path; empty on lock bytes).
  std::u16string name;
  // Changes reached the committed tree that the medium does not have yet.
  bool dirty = false;

  HRESULT WriteToMedium(const Element& tree);
};

inline constexpr DWORD kStgmAccessMask = 0x3;
inline constexpr DWORD kStgmShareMask = 0x70;

class StorageObject final : public SimpleUnknown<IStorage, IID_IStorage> {
 public:
  // A root storage over root's committed tree.
  static HRESULT OpenRoot(std::shared_ptr<RootState> root, DWORD mode, SNB exclude,
                          IStorage** storage);

  HRESULT CreateStream(LPCOLESTR name, DWORD mode, DWORD reserved1, DWORD reserved2,
                       IStream** stream) override;
  HRESULT OpenStream(LPCOLESTR name, void* reserved1, DWORD mode, DWORD reserved2,
                     IStream** stream) override;
  HRESULT CreateStorage(LPCOLESTR name, DWORD mode, DWORD reserved1, DWORD reserved2,
                        IStorage** storage) override;
  HRESULT OpenStorage(LPCOLESTR name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                      IStorage** storage) override;
  HRESULT CopyTo(DWORD excludedIidCount, const IID* excludedIids, SNB exclude,
                 IStorage* target) override;
  HRESULT MoveElementTo(LPCOLESTR name, IStorage* target, LPCOLESTR newName, DWORD flags) override;
  HRESULT Commit(DWORD flags) override;
  HRESULT Revert() override;
  HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3,
                       IEnumSTATSTG** elements) override;
  HRESULT DestroyElement(LPCOLESTR name) override;
  HRESULT RenameElement(LPCOLESTR oldName, LPCOLESTR newName) override;
  HRESULT SetElementTimes(LPCOLESTR name, const FILETIME* ctime, const FILETIME* atime,
                          const FILETIME* mtime) override;
  HRESULT SetClass(REFCLSID clsid) override;
  HRESULT SetStateBits(DWORD bits, DWORD mask) override;
  HRESULT Stat(STATSTG* stat, DWORD flags) override;

  // Whether this storage, or a storage it was opened from, was reverted or
  // destroyed.
  bool IsReverted() const;
  bool CanWrite() const { return (mode_ & kStgmAccessMask) != STGM_READ; }
  // Records a change to this storage's tree: in a transacted storage it
  // waits for Commit; in a direct one it is a change of the parent's tree.
  void Changed();

 private:
  StorageObject(std::shared_ptr<RootState> root, StorageObject* parent,
                std::shared_ptr<Element> base, DWORD mode);
  ~StorageObject();

  bool Transacted() const { return mode_ & STGM_TRANSACTED; }
  // How many storages this one lies below the root.
  int Depth() const;
  Element* Find(LPCOLESTR name) const;
  // Checks shared by the calls that make or open an element.
  HRESULT CheckElementCall(LPCOLESTR name, DWORD mode, bool creating) const;
  // Makes room for a new element: an existing one is replaced with
  // STGM_CREATE, else STG_E_FILEALREADYEXISTS.
  HRESULT ClearName(const std::u16string& name, DWORD mode);
  HRESULT CopyElementsTo(const Element& from, IStorage* target, bool streams, bool storages,
                         SNB exclude) const;
  // Whether storage is element itself or was opened from inside it.
  static bool Within(IStorage* storage, const Element& element);

  std::shared_ptr<RootState> root_;
  StorageObject* parent_;
  // The element in the parent's tree (or the root's committed tree); for a
  // direct storage also the element it works on.
  std::shared_ptr<Element> base_;
  // The element this storage works on: a private copy when transacted.
  std::shared_ptr<Element> node_;
  DWORD mode_;
};

// A stream over a stream element of a storage.
class StreamObject final : public SimpleUnknown<IStream, IID_ISequentialStream, IID_IStream> {
 public:
  static IStream* Make(StorageObject* parent, std::shared_ptr<Element> element, DWORD mode);

  HRESULT Read(void* buffer, ULONG bytes, ULONG* read) override;
  HRESULT Write(const void* buffer, ULONG bytes, ULONG* written) override;
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
  HRESULT SetSize(ULARGE_INTEGER size) override;
  HRESULT CopyTo(IStream* target, ULARGE_INTEGER bytes, ULARGE_INTEGER* read,
                 ULARGE_INTEGER* written) override;
  HRESULT Commit(DWORD flags) override;
  HRESULT Revert() override;
  HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER bytes, DWORD lockType) override;
  HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER bytes, DWORD lockType) override;
  HRESULT Stat(STATSTG* stat, DWORD flags) override;
  HRESULT Clone(IStream** clone) override;
  // Also answers the library's own identifier, with no reference, for From.
  HRESULT QueryInterface(REFIID iid, void** object) override;

  // The stream object behind a stream of this library, else null.
  static StreamObject* From(IStream* stream);
  // Writes bytes at the position; a stream still empty takes the vector's
  // memory. The vector is left empty on success.
  HRESULT WriteTaking(std::vector<uint8_t>* bytes);

 private:
  // Holds the element open while this stream or any clone of it lives.
  struct OpenMark {
    explicit OpenMark(std::shared_ptr<Element> e) : element(std::move(e)) { element->open = true; }
    ~OpenMark() { element->open = false; }
    std::shared_ptr<Element> element;
  };

  StreamObject(StorageObject* parent, std::shared_ptr<OpenMark> mark, DWORD mode);
  ~StreamObject();
  bool IsReverted() const;
  HRESULT CheckWritable() const;
  HRESULT Resize(uint64_t size);

  StorageObject* parent_;
  std::shared_ptr<OpenMark> mark_;
  Element& element_;
  uint64_t position_ = 0;
  DWORD mode_;
};

// An enumerator over a snapshot of a storage's elements.
IEnumSTATSTG* MakeElementEnumerator(const Element& storage);

// Fills stat from an element; the name in task memory unless STATFLAG_NONAME.
HRESULT FillStat(const Element& element, std::u16string_view name, DWORD mode, DWORD flags,
                 STATSTG* stat);

// The largest stream size the codec accepts from writes.
inline constexpr uint64_t kMaxStreamSize = 0x80000000ull;

}  // namespace com::storage
