// The "\1CompObj" stream of an object's storage: its class, user type and
// clipboard format.
//
// Layout (all little endian): a 28-byte header (0xFFFE0001, version 0x0A03,
// 0xFFFFFFFF, the class identifier); the user type in code page 932 (a
// 32-bit length counting the NUL, then the bytes); the clipboard format (0
// for none, 0xFFFFFFFE followed by the number of a standard format, or a
// registered format's name as a string); the ProgID in code page 932; the
// marker 0x71B239F4; then user type, clipboard format and ProgID again in
// UTF-16 (lengths in units). Readers take the UTF-16 part when it is there; a
// format stored by name is registered and read as its number.
#include <optional>
#include <string>
#include <vector>

#include "com/ComApi.h"
#include "com/Storage.h"
#include "storage/ComPtr.h"
#include "storage/CompoundFileFormat.h"
#include "win/Clipboard.h"
#include "win/Text.h"

using com::storage::ComPtr;

namespace {

constexpr char16_t kCompObjStreamName[] = u"\u0001CompObj";
constexpr uint32_t kCompObjHeaderTag = 0xFFFE0001;
constexpr uint32_t kCompObjVersion = 0x00000A03;
constexpr uint32_t kCompObjHeaderReserved = 0xFFFFFFFF;
constexpr size_t kCompObjHeaderSize = 28;
constexpr uint32_t kFormatNumberMarker = 0xFFFFFFFE;
constexpr uint32_t kFormatNumberMarkerAlternative = 0xFFFFFFFF;
constexpr uint32_t kUnicodeMarker = 0x71B239F4;
// A larger "\1CompObj" stream is not one.
constexpr uint64_t kMaxCompObjSize = 64 * 1024;

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t b[4];
  com::storage::PutU32LE(b, v);
  out.insert(out.end(), b, b + 4);
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  uint8_t b[2];
  com::storage::PutU16LE(b, v);
  out.insert(out.end(), b, b + 2);
}

void PutAnsiString(std::vector<uint8_t>& out, std::u16string_view text) {
  if (text.empty()) {
    PutU32(out, 0);
    return;
  }
  std::u16string wide(text);
  int bytes = WideCharToMultiByte(CP_SHIFT_JIS, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_SHIFT_JIS, 0, wide.c_str(), -1, ansi.data(), bytes, nullptr, nullptr);
  PutU32(out, static_cast<uint32_t>(ansi.size()));
  out.insert(out.end(), ansi.begin(), ansi.end());
}

void PutUnicodeString(std::vector<uint8_t>& out, std::u16string_view text) {
  if (text.empty()) {
    PutU32(out, 0);
    return;
  }
  PutU32(out, static_cast<uint32_t>(text.size() + 1));
  for (char16_t unit : text) PutU16(out, unit);
  PutU16(out, 0);
}

// Registered formats (from 0xC000) are stored by name, so that they keep
// their meaning in another process.
void PutFormat(std::vector<uint8_t>& out, CLIPFORMAT format, bool unicode) {
  if (format == 0) {
    PutU32(out, 0);
    return;
  }
  WCHAR name[256];
  int length = format >= 0xC000 ? GetClipboardFormatNameW(format, name, 256) : 0;
  if (length > 0) {
    std::u16string_view text(name, static_cast<size_t>(length));
    if (unicode) PutUnicodeString(out, text);
    else PutAnsiString(out, text);
    return;
  }
  PutU32(out, kFormatNumberMarker);
  PutU32(out, format);
}

// Reads the fields of the stream in order; any field running past the end
// makes the whole stream unreadable.
class CompObjReader {
 public:
  explicit CompObjReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  bool AtEnd() const { return at_ >= bytes_.size(); }
  bool Skip(size_t count) {
    if (bytes_.size() - at_ < count) return false;
    at_ += count;
    return true;
  }
  bool U32(uint32_t* v) {
    if (bytes_.size() - at_ < 4) return false;
    *v = com::storage::ReadU32LE(bytes_.data() + at_);
    at_ += 4;
    return true;
  }
  bool AnsiString(std::u16string* text) {
    uint32_t length = 0;
    if (!U32(&length) || bytes_.size() - at_ < length) return false;
    std::string ansi(reinterpret_cast<const char*>(bytes_.data() + at_), length);
    at_ += length;
    ansi.resize(std::min(ansi.size(), ansi.find('\0')));
    text->clear();
    if (ansi.empty()) return true;
    int units = MultiByteToWideChar(CP_SHIFT_JIS, 0, ansi.data(), static_cast<int>(ansi.size()),
                                    nullptr, 0);
    text->resize(static_cast<size_t>(units));
    MultiByteToWideChar(CP_SHIFT_JIS, 0, ansi.data(), static_cast<int>(ansi.size()), text->data(),
                        units);
    return true;
  }
  bool UnicodeString(std::u16string* text) {
    uint32_t length = 0;
    if (!U32(&length) || (bytes_.size() - at_) / 2 < length) return false;
    text->clear();
    for (uint32_t i = 0; i < length; ++i) {
      text->push_back(static_cast<char16_t>(com::storage::ReadU16LE(bytes_.data() + at_ + 2 * i)));
    }
    at_ += 2 * size_t{length};
    text->resize(std::min(text->size(), text->find(u'\0')));
    return true;
  }
  // A format as a number, or as a name (registered here and read as its
  // number).
  bool Format(bool unicode, CLIPFORMAT* format) {
    uint32_t marker = 0;
    size_t start = at_;
    if (!U32(&marker)) return false;
    if (marker == kFormatNumberMarker || marker == kFormatNumberMarkerAlternative) {
      uint32_t number = 0;
      if (!U32(&number)) return false;
      *format = static_cast<CLIPFORMAT>(number);
      return true;
    }
    *format = 0;
    if (marker == 0) return true;
    at_ = start;
    std::u16string name;
    if (!(unicode ? UnicodeString(&name) : AnsiString(&name))) return false;
    if (!name.empty()) *format = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(name.c_str()));
    return true;
  }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
};

}  // namespace

HRESULT WriteFmtUserTypeStg(IStorage* storage, CLIPFORMAT format, LPCOLESTR userType) {
  if (!storage) return E_INVALIDARG;
  CLSID clsid{};
  if (HRESULT hr = ReadClassStg(storage, &clsid); FAILED(hr)) return hr;
  std::u16string progId;
  LPOLESTR registered = nullptr;
  if (SUCCEEDED(ProgIDFromCLSID(clsid, &registered))) {
    progId = registered;
    CoTaskMemFree(registered);
  }
  std::u16string_view type = userType ? std::u16string_view(userType) : std::u16string_view();
  std::vector<uint8_t> bytes;
  PutU32(bytes, kCompObjHeaderTag);
  PutU32(bytes, kCompObjVersion);
  PutU32(bytes, kCompObjHeaderReserved);
  bytes.resize(kCompObjHeaderSize);
  com::storage::PutGuid(bytes.data() + 12, clsid);
  PutAnsiString(bytes, type);
  PutFormat(bytes, format, false);
  PutAnsiString(bytes, progId);
  PutU32(bytes, kUnicodeMarker);
  PutUnicodeString(bytes, type);
  PutFormat(bytes, format, true);
  PutUnicodeString(bytes, progId);
  ComPtr<IStream> stream;
  HRESULT hr = storage->CreateStream(
      kCompObjStreamName, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream.Receive());
  if (FAILED(hr)) return hr;
  return stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
}

HRESULT ReadFmtUserTypeStg(IStorage* storage, CLIPFORMAT* format, LPOLESTR* userType) {
  if (!storage) return E_INVALIDARG;
  if (userType) *userType = nullptr;
  ComPtr<IStream> stream;
  HRESULT hr = storage->OpenStream(kCompObjStreamName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                   stream.Receive());
  if (FAILED(hr)) return hr;
  STATSTG stat{};
  if (HRESULT r = stream->Stat(&stat, STATFLAG_NONAME); FAILED(r)) return r;
  if (stat.cbSize.QuadPart > kMaxCompObjSize) return STG_E_DOCFILECORRUPT;
  std::vector<uint8_t> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
  ULONG read = 0;
  if (HRESULT r = stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read); FAILED(r)) {
    return r;
  }
  CompObjReader reader(bytes);
  std::u16string ansiType, ansiProgId, unicodeType;
  CLIPFORMAT ansiFormat = 0;
  CLIPFORMAT unicodeFormat = 0;
  if (!reader.Skip(kCompObjHeaderSize) || !reader.AnsiString(&ansiType) ||
      !reader.Format(false, &ansiFormat)) {
    return STG_E_DOCFILECORRUPT;
  }
  std::u16string typeText = ansiType;
  CLIPFORMAT formatNumber = ansiFormat;
  uint32_t marker = 0;
  if (reader.AnsiString(&ansiProgId) && reader.U32(&marker) && marker == kUnicodeMarker &&
      reader.UnicodeString(&unicodeType) && reader.Format(true, &unicodeFormat)) {
    typeText = unicodeType;
    formatNumber = unicodeFormat;
  }
  if (format) *format = formatNumber;
  if (!userType) return S_OK;
  *userType = static_cast<LPOLESTR>(CoTaskMemAlloc((typeText.size() + 1) * sizeof(OLECHAR)));
  if (!*userType) return E_OUTOFMEMORY;
  std::copy(typeText.begin(), typeText.end(), *userType);
  (*userType)[typeText.size()] = u'\0';
  return S_OK;
}
