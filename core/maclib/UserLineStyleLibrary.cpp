#include "UserLineStyleLibrary.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>

#include "com/AutomationErrors.h"
#include "com/Bstr.h"
#include "shared/ByteOrder.h"
#include "win/Text.h"

namespace core {

namespace {

constexpr int kBitsPerByte = 8;
constexpr uint8_t kFirstPositionBit = 0x80;

bool IsDrawn(const LinePattern& pattern, int position) {
  const uint8_t byte =
      static_cast<uint8_t>(pattern.word >> (kBitsPerByte * (position / kBitsPerByte)));
  return (byte & (kFirstPositionBit >> (position % kBitsPerByte))) != 0;
}

bool ValidLength(uint16_t length) { return length >= 1 && length <= LinePatternList::kMaxLength; }

std::string FilePath(const std::u16string& path) { return win::WideToUtf8(path); }

}  // namespace

std::optional<LinePattern> LinePatternFromText(std::u16string_view text) {
  text = text.substr(0, LinePatternList::kMaxLength);
  if (text.empty()) return std::nullopt;
  LinePattern pattern{static_cast<uint16_t>(text.size()), 0};
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'0' && text[i] != u'1') return std::nullopt;
    if (text[i] == u'1') {
      pattern.word |= static_cast<uint32_t>(kFirstPositionBit >> (i % kBitsPerByte))
                      << (kBitsPerByte * (i / kBitsPerByte));
    }
  }
  return pattern;
}

bool LinePatternList::Equal(const LinePattern& a, const LinePattern& b) {
  if (a.length != b.length) return false;
  const int length = std::min<int>(a.length, kMaxLength);
  for (int i = 0; i < length; ++i) {
    if (IsDrawn(a, i) != IsDrawn(b, i)) return false;
  }
  return true;
}

bool LinePatternList::Load(const std::u16string& path) {
  std::ifstream file(FilePath(path), std::ios::binary);
  if (!file) return false;
  uint8_t header[kHeaderBytes];
  if (!file.read(reinterpret_cast<char*>(header), kHeaderBytes)) return false;
  const uint16_t count = shared::ReadU16LE(header);
  patterns_.clear();
  for (uint16_t i = 0; i < count; ++i) {
    uint8_t record[kRecordBytes];
    if (!file.read(reinterpret_cast<char*>(record), kRecordBytes)) return false;
    patterns_.push_back({shared::ReadU16LE(record), shared::ReadU32LE(record + 2)});
  }
  return true;
}

bool LinePatternList::Save(const std::u16string& path) const {
  std::vector<uint8_t> bytes(kHeaderBytes + kRecordBytes * patterns_.size(), 0);
  shared::PutU16LE(bytes.data(), static_cast<uint16_t>(patterns_.size()));
  uint8_t* at = bytes.data() + kHeaderBytes;
  for (const LinePattern& pattern : patterns_) {
    shared::PutU16LE(at, pattern.length);
    shared::PutU32LE(at + 2, pattern.word);
    at += kRecordBytes;
  }
  std::ofstream file(FilePath(path), std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  return !file.fail();
}

int LinePatternList::Find(const LinePattern& pattern) const {
  if (!ValidLength(pattern.length)) return -1;
  for (size_t i = 0; i < patterns_.size(); ++i) {
    if (Equal(patterns_[i], pattern)) return static_cast<int>(i + 1);
  }
  return 0;
}

bool LinePatternList::Add(const LinePattern& pattern) {
  if (Find(pattern) != 0) return false;
  patterns_.push_back(pattern);
  return true;
}

namespace {

// The library object and its collection share the list and the path.
struct LibraryData {
  std::u16string path;
  LinePatternList list;
};

enum MemberId : DISPID {
  kUserLineStyles = 1,
  kSave = 2,
  kFind = 3,
  kAdd = 4,
  kCount = 5,
};

struct Member {
  const char16_t* name;
  DISPID id;
};
constexpr Member kLibraryMembers[] = {{u"UserLineStyles", kUserLineStyles}, {u"Save", kSave}};
constexpr Member kCollectionMembers[] = {{u"Find", kFind}, {u"Add", kAdd}, {u"Count", kCount}};

bool SameName(std::u16string_view a, std::u16string_view b) {
  auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; };
  return std::ranges::equal(a, b, [&](char16_t x, char16_t y) { return upper(x) == upper(y); });
}

void SetLong(VARIANT* result, LONG value) {
  if (!result) return;
  VariantInit(result);
  result->vt = VT_I4;
  result->lVal = value;
}

void SetBool(VARIANT* result, bool value) {
  if (!result) return;
  VariantInit(result);
  result->vt = VT_BOOL;
  result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

// The pattern the call's one text argument writes.
HRESULT PatternArgument(DISPPARAMS* params, std::optional<LinePattern>* pattern) {
  if (!params || params->cArgs < 1) return DISP_E_BADPARAMCOUNT;
  VARIANT text;
  VariantInit(&text);
  if (FAILED(VariantChangeType(&text, &params->rgvarg[params->cArgs - 1], 0, VT_BSTR))) {
    return DISP_E_TYPEMISMATCH;
  }
  *pattern = LinePatternFromText(com::BstrView(text.bstrVal));
  VariantClear(&text);
  return S_OK;
}

// An automation object with a fixed table of members.
class MemberObject : public IDispatch {
 public:
  explicit MemberObject(std::shared_ptr<LibraryData> data) : data_(std::move(data)) {}
  virtual ~MemberObject() = default;

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!names || !ids || count == 0) return E_INVALIDARG;
    for (const Member& member : Members()) {
      if (SameName(member.name, names[0])) {
        ids[0] = member.id;
        return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
      }
    }
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }

 protected:
  virtual std::span<const Member> Members() const = 0;
  static bool IsPut(WORD flags) {
    return (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  }

  std::shared_ptr<LibraryData> data_;

 private:
  std::atomic<ULONG> refs_{1};
};

class UserLineStylesCollection final : public MemberObject {
 public:
  using MemberObject::MemberObject;
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT*) override {
    if (IsPut(flags)) return DISP_E_MEMBERNOTFOUND;
    std::optional<LinePattern> pattern;
    switch (id) {
      case kCount:
        SetLong(result, static_cast<LONG>(data_->list.Patterns().size()));
        return S_OK;
      case kFind:
        if (HRESULT hr = PatternArgument(params, &pattern); FAILED(hr)) return hr;
        SetLong(result, pattern ? std::max(0, data_->list.Find(*pattern)) : 0);
        return S_OK;
      case kAdd:
        if (HRESULT hr = PatternArgument(params, &pattern); FAILED(hr)) return hr;
        SetBool(result, pattern && data_->list.Add(*pattern));
        return S_OK;
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

 private:
  std::span<const Member> Members() const override { return kCollectionMembers; }
};

class UserLineStyleLibrary final : public MemberObject {
 public:
  using MemberObject::MemberObject;
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                 UINT*) override {
    if (IsPut(flags)) return DISP_E_MEMBERNOTFOUND;
    switch (id) {
      case kUserLineStyles:
        if (result) {
          VariantInit(result);
          result->vt = VT_DISPATCH;
          result->pdispVal = new UserLineStylesCollection(data_);
        }
        return S_OK;
      case kSave:
        SetBool(result, data_->list.Save(data_->path));
        return S_OK;
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

 private:
  std::span<const Member> Members() const override { return kLibraryMembers; }
};

}  // namespace

IDispatch* GetUserLineStyleLibrary(const std::u16string& path) {
  auto data = std::make_shared<LibraryData>();
  data->path = path;
  data->list.Load(path);
  return new UserLineStyleLibrary(std::move(data));
}

}  // namespace core
