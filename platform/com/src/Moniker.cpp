// File, item and composite monikers and their persistence in streams.
#include "com/Moniker.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "com/ComApi.h"
#include "com/OleContainer.h"
#include "com/OleItemContainer.h"
#include "com/RunningObjectTable.h"
#include "com/SimpleUnknown.h"
#include "storage/ComPtr.h"
#include "win/ByteOrder.h"
#include "win/Text.h"

using com::storage::ComPtr;

namespace {

constexpr size_t kLengthBytes = 4;
constexpr size_t kWordBytes = 2;
// No text of a moniker is longer; a longer stored length is damage.
constexpr uint32_t kMaxTextBytes = 0x10000;
// A composite of more parts is damage.
constexpr uint32_t kMaxParts = 1024;
// Save writes this word and kFileVersion after the ANSI path. Load reads both to move past them
// and accepts other values.
constexpr uint16_t kFileEndServer = 0xFFFF;
constexpr uint16_t kFileVersion = 0xDEAD;
constexpr size_t kFileReservedBytes = 20;
constexpr uint16_t kFileUnicodeKey = 3;
// The path's byte count (4) and the key (2), which the size field in front counts along with the
// path.
constexpr uint32_t kFileUnicodeHeadBytes = 6;

using Bytes = std::vector<uint8_t>;

// A stream may take fewer bytes and still report success, so the count is checked too.
HRESULT WriteAll(IStream* stream, const void* data, size_t bytes) {
  ULONG written = 0;
  const HRESULT hr = stream->Write(data, static_cast<ULONG>(bytes), &written);
  if (FAILED(hr)) return hr;
  return written == bytes ? S_OK : STG_E_MEDIUMFULL;
}

// Reaching the end of a stream is not an error for Read, so a short count is turned into one here.
HRESULT ReadExact(IStream* stream, void* data, size_t bytes) {
  ULONG read = 0;
  const HRESULT hr = stream->Read(data, static_cast<ULONG>(bytes), &read);
  if (FAILED(hr)) return hr;
  return read == bytes ? S_OK : STG_E_READFAULT;
}

// Bytes are laid out explicitly, so the stored form does not depend on the machine's byte order.
HRESULT WriteU32(IStream* stream, uint32_t value) {
  uint8_t bytes[kLengthBytes];
  win::PutU32LE(bytes, value);
  return WriteAll(stream, bytes, sizeof bytes);
}

HRESULT WriteU16(IStream* stream, uint16_t value) {
  uint8_t bytes[kWordBytes];
  win::PutU16LE(bytes, value);
  return WriteAll(stream, bytes, sizeof bytes);
}

HRESULT ReadU32(IStream* stream, uint32_t* value) {
  uint8_t bytes[kLengthBytes];
  if (HRESULT hr = ReadExact(stream, bytes, sizeof bytes); FAILED(hr)) return hr;
  *value = win::ReadU32LE(bytes);
  return S_OK;
}

HRESULT ReadU16(IStream* stream, uint16_t* value) {
  uint8_t bytes[kWordBytes];
  if (HRESULT hr = ReadExact(stream, bytes, sizeof bytes); FAILED(hr)) return hr;
  *value = win::ReadU16LE(bytes);
  return S_OK;
}

// Bytes of a stored length, refused beyond kMaxTextBytes.
HRESULT ReadCounted(IStream* stream, Bytes* bytes) {
  uint32_t length = 0;
  if (HRESULT hr = ReadU32(stream, &length); FAILED(hr)) return hr;
  // Checked before the buffer is sized, so a damaged length cannot ask for gigabytes: 65536
  // passes, 65537 does not.
  if (length > kMaxTextBytes) return STG_E_READFAULT;
  bytes->assign(length, 0);
  return ReadExact(stream, bytes->data(), length);
}

// Clears *exact when the strict conversion gives nothing, and then converts again with replacement
// characters. The result ends in a NUL either way, which DecodeText relies on to find the end of
// the ANSI part.
Bytes AnsiBytesOf(std::u16string_view text, bool* exact) {
  std::optional<std::string> ansi = win::WideToAnsi(text);
  *exact = ansi.has_value();
  if (!ansi) {
    const int size = WideCharToMultiByte(
        CP_SHIFT_JIS, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    ansi = std::string(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_SHIFT_JIS, 0, text.data(), static_cast<int>(text.size()), ansi->data(),
                        size, nullptr, nullptr);
  }
  Bytes bytes(ansi->begin(), ansi->end());
  bytes.push_back(0);
  return bytes;
}

// The ANSI text with its NUL, followed by the UTF-16 units when the ANSI
// text is not exact.
Bytes EncodeText(std::u16string_view text) {
  bool exact = false;
  Bytes bytes = AnsiBytesOf(text, &exact);
  if (!exact) {
    const size_t at = bytes.size();
    bytes.resize(at + text.size() * sizeof(char16_t));
    // The units follow the ANSI part's NUL and get no terminator: 3 characters with 3 ANSI bytes
    // take 3 + 1 + 6 = 10 bytes.
    for (size_t i = 0; i < text.size(); ++i) win::PutU16LE(bytes.data() + at + 2 * i, text[i]);
  }
  return bytes;
}

// Reverses EncodeText. Whatever follows the first NUL is taken as UTF-16 if it is a non-empty,
// even number of bytes: 3F 00 E9 00 has a tail of 2 and gives the single unit 00E9. With no NUL,
// no tail or an odd one, the ANSI part is the text.
std::u16string DecodeText(const Bytes& bytes) {
  const auto nul = std::find(bytes.begin(), bytes.end(), uint8_t{0});
  const size_t tail = nul == bytes.end() ? 0 : static_cast<size_t>(bytes.end() - nul - 1);
  if (tail > 0 && tail % sizeof(char16_t) == 0) {
    std::u16string text(tail / sizeof(char16_t), u'\0');
    const uint8_t* p = &*(nul + 1);
    for (size_t i = 0; i < text.size(); ++i) text[i] = win::ReadU16LE(p + 2 * i);
    return text;
  }
  std::string ansi(bytes.begin(), nul);
  const int size =
      MultiByteToWideChar(CP_SHIFT_JIS, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::u16string text(static_cast<size_t>(size), u'\0');
  MultiByteToWideChar(CP_SHIFT_JIS, 0, ansi.data(), static_cast<int>(ansi.size()), text.data(),
                      size);
  return text;
}

HRESULT WriteCountedText(IStream* stream, std::u16string_view text) {
  const Bytes bytes = EncodeText(text);
  if (HRESULT hr = WriteU32(stream, static_cast<uint32_t>(bytes.size())); FAILED(hr)) return hr;
  return WriteAll(stream, bytes.data(), bytes.size());
}

// Folds only a to z; other letters must match exactly.
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [&](char16_t x, char16_t y) { return upper(x) == upper(y); });
}

// The object running under name; null when none runs.
ComPtr<IUnknown> RunningObject(IMoniker* name) {
  ComPtr<IUnknown> running;
  IRunningObjectTable* table = nullptr;
  if (SUCCEEDED(GetRunningObjectTable(0, &table))) table->GetObject(name, running.Receive());
  return running;
}

// Denying writers keeps the file from changing while its storage is copied.
constexpr DWORD kReadSource = STGM_READ | STGM_SHARE_DENY_WRITE;
constexpr DWORD kMemoryCopy = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// The object of the compound file as it is now, loaded from a copy of its
// root storage on memory.
HRESULT LoadFileObject(const std::u16string& path, IUnknown** object) {
  CLSID clsid{};
  HRESULT hr = GetClassFile(path.c_str(), &clsid);
  if (FAILED(hr)) return hr;
  ComPtr<IStorage> root;
  hr = StgOpenStorage(path.c_str(), nullptr, kReadSource, nullptr, 0, root.Receive());
  if (FAILED(hr)) return hr;
  ComPtr<ILockBytes> bytes;
  // TRUE ties the memory block to the byte array, so the last release frees it.
  hr = CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.Receive());
  if (FAILED(hr)) return hr;
  ComPtr<IStorage> copy;
  hr = StgCreateDocfileOnILockBytes(bytes.get(), kMemoryCopy, 0, copy.Receive());
  // The object is loaded from this copy, so what it writes to its storage does not reach the file.
  if (SUCCEEDED(hr)) hr = root->CopyTo(0, nullptr, nullptr, copy.get());
  if (FAILED(hr)) return hr;
  return OleLoad(copy.get(), IID_IUnknown, nullptr, reinterpret_cast<void**>(object));
}

// Shared part of the three moniker kinds. It builds display names, comparison and sizes on the
// three virtuals at the end, while subclasses add their class ID, stored form and binding. Methods
// not declared here or in a subclass come from the base.
class Moniker
    : public com::SimpleUnknown<IMoniker, IID_IPersist, IID_IPersistStream, IID_IMoniker> {
 public:
  HRESULT IsDirty() override { return S_FALSE; }
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override {
    if (!size) return E_POINTER;
    size->QuadPart = SizeMax();
    return S_OK;
  }
  // The context and left moniker are ignored, so null will do for both, as IsEqual passes. The
  // caller frees the name with CoTaskMemFree.
  HRESULT GetDisplayName(IBindCtx*, IMoniker*, LPOLESTR* name) override {
    if (!name) return E_POINTER;
    const std::u16string text = DisplayName();
    *name = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
    if (!*name) return E_OUTOFMEMORY;
    std::copy(text.begin(), text.end(), *name);
    (*name)[text.size()] = u'\0';
    return S_OK;
  }
  // Equal means the same class and the same display name, ignoring ASCII case. The other side is
  // asked through its interface alone, so it may be a foreign moniker; a failure there counts as
  // unequal.
  HRESULT IsEqual(IMoniker* other) override {
    if (!other) return S_FALSE;
    CLSID mine{}, theirs{};
    GetClassID(&mine);
    if (FAILED(other->GetClassID(&theirs)) || !(mine == theirs)) return S_FALSE;
    LPOLESTR name = nullptr;
    if (FAILED(other->GetDisplayName(nullptr, nullptr, &name))) return S_FALSE;
    const bool equal = EqualIgnoringCase(DisplayName(), name);
    CoTaskMemFree(name);
    return equal ? S_OK : S_FALSE;
  }

  // A simple moniker has no parts, so success comes with a null enumerator that callers must check
  // for. CompositeMoniker overrides this.
  HRESULT Enum(BOOL, IEnumMoniker** parts) override {
    if (!parts) return E_POINTER;
    *parts = nullptr;
    return S_OK;
  }
  HRESULT IsSystemMoniker(DWORD* kind) override {
    if (!kind) return E_POINTER;
    *kind = SystemKind();
    return S_OK;
  }

  virtual std::u16string DisplayName() const = 0;
  virtual uint64_t SizeMax() const = 0;
  virtual DWORD SystemKind() const = 0;
};

// Walks a copy of a composite's parts.
class PartEnumerator final : public com::SimpleUnknown<IEnumMoniker, IID_IEnumMoniker> {
 public:
  PartEnumerator(std::vector<ComPtr<IMoniker>> parts, size_t next)
      : parts_(std::move(parts)), next_(next) {}

  HRESULT Next(ULONG count, IMoniker** parts, ULONG* fetched) override {
    if (!parts || (count > 1 && !fetched)) return E_POINTER;
    ULONG given = 0;
    // Position and count advance together, so a short list leaves the enumerator at its end. The
    // caller owns a reference to each part it gets.
    for (; given < count && next_ < parts_.size(); ++given, ++next_) {
      parts[given] = parts_[next_].get();
      parts[given]->AddRef();
    }
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    const size_t left = parts_.size() - next_;
    // Stops at the end: skipping 5 with 2 left moves by 2 and returns S_FALSE.
    next_ += std::min<size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumMoniker** copy) override {
    if (!copy) return E_POINTER;
    *copy = new PartEnumerator(parts_, next_);
    return S_OK;
  }

 private:
  std::vector<ComPtr<IMoniker>> parts_;
  size_t next_;
};

// Names an object inside a container, so it can bind only with a left moniker that leads to that
// container.
class ItemMoniker final : public Moniker {
 public:
  ItemMoniker(std::u16string delimiter, std::u16string item)
      : delimiter_(std::move(delimiter)), item_(std::move(item)) {}

  HRESULT GetClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_ItemMoniker;
    return S_OK;
  }
  HRESULT Load(IStream* stream) override {
    if (!stream) return E_POINTER;
    // Both texts are read before a member changes, so a failed load keeps the old name.
    Bytes delimiter, item;
    if (HRESULT hr = ReadCounted(stream, &delimiter); FAILED(hr)) return hr;
    if (HRESULT hr = ReadCounted(stream, &item); FAILED(hr)) return hr;
    delimiter_ = DecodeText(delimiter);
    item_ = DecodeText(item);
    return S_OK;
  }
  HRESULT Save(IStream* stream, BOOL) override {
    if (!stream) return E_POINTER;
    if (HRESULT hr = WriteCountedText(stream, delimiter_); FAILED(hr)) return hr;
    return WriteCountedText(stream, item_);
  }
  // Binds the left moniker first and asks the resulting object for the item. If that object is no
  // item container, it answers for iid itself and the item name is not used.
  HRESULT BindToObject(IBindCtx* context, IMoniker* left, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!left) return MK_E_NOOBJECT;
    ComPtr<IUnknown> whole;
    HRESULT hr = left->BindToObject(context, nullptr, IID_IUnknown,
                                    reinterpret_cast<void**>(whole.Receive()));
    if (FAILED(hr)) return hr;
    ComPtr<IOleItemContainer> items;
    if (FAILED(whole->QueryInterface(IID_IOleItemContainer,
                                     reinterpret_cast<void**>(items.Receive())))) {
      return whole->QueryInterface(iid, object);
    }
    // GetObject takes a writable string, so it gets a copy.
    std::u16string item = item_;
    return items->GetObject(item.data(), BINDSPEED_INDEFINITE, context, iid, object);
  }
  std::u16string DisplayName() const override { return delimiter_ + item_; }
  DWORD SystemKind() const override { return MKSYS_ITEMMONIKER; }
  // Two length fields plus the encoded texts, without a class ID. Delimiter "!" and item "ab" take
  // 8 + 2 + 3 = 13 bytes.
  uint64_t SizeMax() const override {
    return 2 * kLengthBytes + EncodeText(delimiter_).size() + EncodeText(item_).size();
  }

 private:
  std::u16string delimiter_;
  std::u16string item_;
};

// Names a file by path and starts a chain of monikers. The stored form holds an ANSI path and,
// when that loses characters, the path again in UTF-16.
class FileMoniker final : public Moniker {
 public:
  explicit FileMoniker(std::u16string path) : path_(std::move(path)) {}

  HRESULT GetClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_FileMoniker;
    return S_OK;
  }
  // Must read the fields in the order Save writes them. Members change only once the needed fields
  // have been read.
  HRESULT Load(IStream* stream) override {
    if (!stream) return E_POINTER;
    uint16_t anti = 0, endServer = 0, version = 0;
    Bytes ansi;
    uint8_t reserved[kFileReservedBytes];
    uint32_t unicodeSize = 0;
    HRESULT hr = ReadU16(stream, &anti);
    if (SUCCEEDED(hr)) hr = ReadCounted(stream, &ansi);
    if (SUCCEEDED(hr)) hr = ReadU16(stream, &endServer);
    if (SUCCEEDED(hr)) hr = ReadU16(stream, &version);
    if (SUCCEEDED(hr)) hr = ReadExact(stream, reserved, sizeof reserved);
    if (SUCCEEDED(hr)) hr = ReadU32(stream, &unicodeSize);
    if (FAILED(hr)) return hr;
    // Zero means that no UTF-16 path follows and the ANSI one is exact.
    if (unicodeSize == 0) {
      path_ = DecodeText(ansi);
      return S_OK;
    }
    uint32_t pathBytes = 0;
    uint16_t key = 0;
    if (HRESULT r = ReadU32(stream, &pathBytes); FAILED(r)) return r;
    if (HRESULT r = ReadU16(stream, &key); FAILED(r)) return r;
    // The size limit is tested first, so the sum cannot overflow and the buffer stays small. The
    // two sizes must agree: a path of 6 characters has pathBytes 12 and unicodeSize 18.
    if (pathBytes > kMaxTextBytes || pathBytes % sizeof(char16_t) != 0 ||
        unicodeSize != pathBytes + kFileUnicodeHeadBytes) {
      return STG_E_READFAULT;
    }
    Bytes units(pathBytes);
    if (HRESULT r = ReadExact(stream, units.data(), pathBytes); FAILED(r)) return r;
    path_.assign(pathBytes / sizeof(char16_t), u'\0');
    for (size_t i = 0; i < path_.size(); ++i) path_[i] = win::ReadU16LE(units.data() + 2 * i);
    return S_OK;
  }
  HRESULT Save(IStream* stream, BOOL) override {
    if (!stream) return E_POINTER;
    bool exact = false;
    const Bytes ansi = AnsiBytesOf(path_, &exact);
    const uint8_t reserved[kFileReservedBytes] = {};
    HRESULT hr = WriteU16(stream, 0);
    if (SUCCEEDED(hr)) hr = WriteU32(stream, static_cast<uint32_t>(ansi.size()));
    if (SUCCEEDED(hr)) hr = WriteAll(stream, ansi.data(), ansi.size());
    if (SUCCEEDED(hr)) hr = WriteU16(stream, kFileEndServer);
    if (SUCCEEDED(hr)) hr = WriteU16(stream, kFileVersion);
    if (SUCCEEDED(hr)) hr = WriteAll(stream, reserved, sizeof reserved);
    if (FAILED(hr)) return hr;
    // The size field is written even for an exact path, since Load expects it.
    if (exact) return WriteU32(stream, 0);
    const auto pathBytes = static_cast<uint32_t>(path_.size() * sizeof(char16_t));
    hr = WriteU32(stream, pathBytes + kFileUnicodeHeadBytes);
    if (SUCCEEDED(hr)) hr = WriteU32(stream, pathBytes);
    if (SUCCEEDED(hr)) hr = WriteU16(stream, kFileUnicodeKey);
    for (size_t i = 0; SUCCEEDED(hr) && i < path_.size(); ++i) hr = WriteU16(stream, path_[i]);
    return hr;
  }
  // A file path needs nothing to its left, so a left moniker is refused. A running object is
  // preferred, because it may hold changes not yet in the file; loading a copy is the fallback.
  HRESULT BindToObject(IBindCtx*, IMoniker* left, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (left) return E_INVALIDARG;
    ComPtr<IUnknown> found = RunningObject(this);
    if (!found) {
      if (HRESULT hr = LoadFileObject(path_, found.Receive()); FAILED(hr)) return hr;
    }
    return found->QueryInterface(iid, object);
  }
  std::u16string DisplayName() const override { return path_; }
  DWORD SystemKind() const override { return MKSYS_FILEMONIKER; }
  // Adds up the fields in Save's order. For "a.b" the ANSI path takes 4 bytes with its NUL, giving
  // 2 + 4 + 4 + 4 + 20 + 4 = 38.
  uint64_t SizeMax() const override {
    bool exact = false;
    const size_t ansi = AnsiBytesOf(path_, &exact).size();
    const size_t unicode = exact ? 0 : kFileUnicodeHeadBytes + path_.size() * sizeof(char16_t);
    return kWordBytes + kLengthBytes + ansi + 2 * kWordBytes + kFileReservedBytes + kLengthBytes +
           unicode;
  }

 private:
  std::u16string path_;
};

// A chain of monikers from left to right. The list stays flat: Append unpacks composites and Load
// refuses nested ones.
class CompositeMoniker final : public Moniker {
 public:
  CompositeMoniker() = default;

  void Append(IMoniker* part);

  HRESULT GetClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_CompositeMoniker;
    return S_OK;
  }
  HRESULT Load(IStream* stream) override;
  HRESULT Enum(BOOL forward, IEnumMoniker** parts) override {
    if (!parts) return E_POINTER;
    // Works on a copy, so reversing the order does not disturb the moniker, and later changes do
    // not reach the enumerator.
    std::vector<ComPtr<IMoniker>> order = parts_;
    if (!forward) std::reverse(order.begin(), order.end());
    *parts = new PartEnumerator(std::move(order), 0);
    return S_OK;
  }
  DWORD SystemKind() const override { return MKSYS_GENERICCOMPOSITE; }
  HRESULT BindToObject(IBindCtx* context, IMoniker* left, REFIID iid, void** object) override;
  // Writes the part count and then each part with its class ID in front, which is how Load knows
  // what to create.
  HRESULT Save(IStream* stream, BOOL) override {
    if (!stream) return E_POINTER;
    if (HRESULT hr = WriteU32(stream, static_cast<uint32_t>(parts_.size())); FAILED(hr)) return hr;
    for (const auto& part : parts_) {
      if (HRESULT hr = OleSaveToStream(part.get(), stream); FAILED(hr)) return hr;
    }
    return S_OK;
  }
  std::u16string DisplayName() const override {
    std::u16string name;
    // The downcast holds because Append gets parts that CreateGenericComposite has checked, or
    // parts of another composite, and Load creates its own.
    for (const auto& part : parts_) name += static_cast<const Moniker*>(part.get())->DisplayName();
    return name;
  }
  uint64_t SizeMax() const override {
    uint64_t size = kLengthBytes;
    for (const auto& part : parts_) {
      // OleSaveToStream puts a 16-byte class ID before each part: a lone part of 13 bytes gives 4
      // + 16 + 13 = 33.
      size += sizeof(CLSID) + static_cast<const Moniker*>(part.get())->SizeMax();
    }
    return size;
  }

 private:
  // Every part is one of the moniker classes here.
  std::vector<ComPtr<IMoniker>> parts_;
};

bool IsOwnMonikerClass(REFCLSID clsid) {
  return clsid == CLSID_ItemMoniker || clsid == CLSID_FileMoniker ||
         clsid == CLSID_CompositeMoniker;
}

// Call this only for a class that IsOwnMonikerClass accepts, as any other ID yields a composite.
// The moniker comes back empty, ready for Load, and the caller takes over its reference.
Moniker* NewOwnMoniker(REFCLSID clsid) {
  if (clsid == CLSID_ItemMoniker) return new ItemMoniker(u"", u"");
  if (clsid == CLSID_FileMoniker) return new FileMoniker(u"");
  return new CompositeMoniker;
}

// Whether a moniker is one of ours (only ours can be parts of a composite,
// whose names and sizes it reads).
bool IsOwnMoniker(IMoniker* moniker) {
  CLSID clsid{};
  // The class ID alone is not enough: a foreign object may report the same one, and casting it to
  // Moniker would be invalid.
  return SUCCEEDED(moniker->GetClassID(&clsid)) && IsOwnMonikerClass(clsid) &&
         dynamic_cast<Moniker*>(moniker) != nullptr;
}

// Takes over the parts of a composite rather than the composite itself. One pass is enough,
// because its own list is already flat.
void CompositeMoniker::Append(IMoniker* part) {
  if (auto* composite = dynamic_cast<CompositeMoniker*>(part)) {
    for (const auto& inner : composite->parts_) parts_.push_back(inner);
    return;
  }
  parts_.push_back(ComPtr<IMoniker>::Share(part));
}

// Tries the whole name in the running object table, then splits off the last part and binds it
// with everything before it as its left moniker. For parts A, B, C, C gets the composite of A and
// B, which goes through the same steps when C binds it, so the longest running prefix is used.
HRESULT CompositeMoniker::BindToObject(IBindCtx* context, IMoniker* left, REFIID iid,
                                       void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (left) {
    ComPtr<IMoniker> whole;
    // A left moniker is joined in front and the longer chain bound afresh, so the table is
    // searched for the full name.
    if (HRESULT hr = CreateGenericComposite(left, this, whole.Receive()); FAILED(hr)) return hr;
    return whole->BindToObject(context, nullptr, iid, object);
  }
  if (ComPtr<IUnknown> running = RunningObject(this)) return running->QueryInterface(iid, object);
  if (parts_.empty()) return MK_E_NOOBJECT;
  ComPtr<IMoniker> before;
  // With two parts the prefix is a single moniker and needs no composite. With one part it stays
  // null.
  if (parts_.size() == 2) {
    before = parts_.front();
  } else if (parts_.size() > 2) {
    auto* prefix = new CompositeMoniker;
    before = ComPtr<IMoniker>::Adopt(prefix);
    // Stops one short of the end, since the last part does the binding.
    for (size_t i = 0; i + 1 < parts_.size(); ++i) prefix->Append(parts_[i].get());
  }
  return parts_.back()->BindToObject(context, before.get(), iid, object);
}

HRESULT CompositeMoniker::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  uint32_t count = 0;
  if (HRESULT hr = ReadU32(stream, &count); FAILED(hr)) return hr;
  // Rejects a damaged count before a part is read.
  if (count > kMaxParts) return STG_E_READFAULT;
  // Parts gather in a local, so a failure midway leaves the moniker unchanged.
  std::vector<ComPtr<IMoniker>> parts;
  for (uint32_t i = 0; i < count; ++i) {
    CLSID clsid{};
    if (HRESULT hr = ReadClassStm(stream, &clsid); FAILED(hr)) return hr;
    // Save does not write nested composites, as the list is flat. Refusing them here also keeps
    // damaged data from driving Load into deep recursion.
    if (!IsOwnMonikerClass(clsid) || clsid == CLSID_CompositeMoniker) return STG_E_READFAULT;
    auto part = ComPtr<IMoniker>::Adopt(NewOwnMoniker(clsid));
    if (HRESULT hr = part->Load(stream); FAILED(hr)) return hr;
    parts.push_back(part);
  }
  parts_ = std::move(parts);
  return S_OK;
}

}  // namespace

HRESULT CreateFileMoniker(LPCOLESTR path, IMoniker** moniker) {
  if (!moniker) return E_POINTER;
  *moniker = nullptr;
  if (!path) return E_INVALIDARG;
  *moniker = new FileMoniker(path);
  return S_OK;
}

// A null delimiter counts as empty, but the item itself is required.
HRESULT CreateItemMoniker(LPCOLESTR delimiter, LPCOLESTR item, IMoniker** moniker) {
  if (!moniker) return E_POINTER;
  *moniker = nullptr;
  if (!item) return E_INVALIDARG;
  *moniker = new ItemMoniker(delimiter ? delimiter : u"", item);
  return S_OK;
}

// With one side null the other is returned as it is, with a reference added and no composite made.
// Two monikers are joined only if both are of the classes here; joining a composite of 2 parts
// with a file or item moniker gives 3 parts.
HRESULT CreateGenericComposite(IMoniker* left, IMoniker* right, IMoniker** composite) {
  if (!composite) return E_POINTER;
  *composite = nullptr;
  if (!left || !right) {
    IMoniker* only = left ? left : right;
    if (!only) return E_INVALIDARG;
    only->AddRef();
    *composite = only;
    return S_OK;
  }
  if (!IsOwnMoniker(left) || !IsOwnMoniker(right)) return E_NOTIMPL;
  auto* made = new CompositeMoniker;
  made->Append(left);
  made->Append(right);
  *composite = made;
  return S_OK;
}

// The class ID goes ahead of the data so that OleLoadFromStream can create the right object. A
// null object is stored as GUID_NULL alone.
HRESULT OleSaveToStream(IPersistStream* object, IStream* stream) {
  if (!stream) return E_INVALIDARG;
  if (!object) return WriteClassStm(stream, GUID_NULL);
  CLSID clsid{};
  if (HRESULT hr = object->GetClassID(&clsid); FAILED(hr)) return hr;
  if (HRESULT hr = WriteClassStm(stream, clsid); FAILED(hr)) return hr;
  return object->Save(stream, TRUE);
}

// Creates an object of the stored class, lets it read its own data and returns the requested
// interface. If loading fails, the new object is released and *object stays null.
HRESULT OleLoadFromStream(IStream* stream, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!stream) return E_INVALIDARG;
  CLSID clsid{};
  if (HRESULT hr = ReadClassStm(stream, &clsid); FAILED(hr)) return hr;
  ComPtr<IPersistStream> persist;
  // The moniker classes here are created directly, so they need no registration; other classes go
  // through CoCreateInstance.
  if (IsOwnMonikerClass(clsid)) {
    persist = ComPtr<IPersistStream>::Adopt(NewOwnMoniker(clsid));
  } else if (HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistStream,
                                           reinterpret_cast<void**>(persist.Receive()));
             FAILED(hr)) {
    return hr;
  }
  if (HRESULT hr = persist->Load(stream); FAILED(hr)) return hr;
  return persist->QueryInterface(iid, object);
}
