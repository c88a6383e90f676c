/*
 * Finds the icon and label a class registers under CLSID in the registry, and packs an icon, its
 * index and a label into one global memory block that can be read back. The registry half builds a
 * key from the class id and parses its default value. The block half writes little-endian words
 * and length-prefixed UTF-16 text, and a bounds-checked reader takes them back in the same order.
 * Setting an iconic presentation joins the block half to an item: the block is decoded first, and
 * the item changes only if that succeeds.
 */
#include "bwoleutl/OleUtlIcon.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "com/ComApi.h"
#include "win/Registry.h"

namespace {

// A GUID in braces takes 38 characters; the 39th is the terminating NUL that StringFromGUID2 also
// writes.
constexpr int kGuidTextLength = 39;
constexpr LONG kRegistryTextBytes = 1024;

std::u16string ClassKey(REFCLSID clsid, const char16_t* sub) {
  char16_t text[kGuidTextLength] = {};
  StringFromGUID2(clsid, text, kGuidTextLength);
  std::u16string key = u"CLSID\\";
  key += text;
  if (sub) {
    key += u"\\";
    key += sub;
  }
  return key;
}

// The default value of the key; empty when it has none.
std::u16string DefaultValue(const std::u16string& key) {
  char16_t text[kRegistryTextBytes / sizeof(char16_t)] = {};
  LONG size = kRegistryTextBytes;
  // The size goes in as the buffer's bytes and comes back as the bytes stored. A value longer than
  // 1024 bytes makes the call fail, so it reads as empty rather than cut short.
  if (RegQueryValueW(HKEY_CLASSES_ROOT, key.c_str(), text, &size) != ERROR_SUCCESS) return {};
  // A stored text need not end in NUL: take only the units the registry gave.
  const size_t units = std::min<size_t>(static_cast<size_t>(size) / sizeof(char16_t), std::size(text));
  std::u16string value(text, units);
  // Cuts at the first NUL. "abc" stored with its NUL gives 8 bytes, so 4 units, and is cut to 3;
  // without a NUL, find returns npos and the full length stays.
  value.resize(std::min(value.find(u'\0'), value.size()));
  return value;
}

void PutWord(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutText(std::vector<uint8_t>& out, const std::u16string& text) {
  PutWord(out, static_cast<uint32_t>(text.size()));
  for (char16_t unit : text) {
    out.push_back(static_cast<uint8_t>(unit));
    out.push_back(static_cast<uint8_t>(unit >> 8));
  }
}

// A reader over the picture's bytes that refuses to run past their end.
class PictureReader {
 public:
  PictureReader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
  bool Word(uint32_t* value) {
    // at_ never passes size_, so the subtraction cannot wrap; at_ + 4 > size_ could overflow.
    if (size_ - at_ < 4) return false;
    *value = bytes_[at_] | (bytes_[at_ + 1] << 8) | (bytes_[at_ + 2] << 16) |
             (uint32_t{bytes_[at_ + 3]} << 24);
    at_ += 4;
    return true;
  }
  bool Text(std::u16string* text) {
    uint32_t units = 0;
    // Dividing the bytes left, instead of doubling the count, keeps a huge count from overflowing.
    // With 7 bytes left, 3 units fit and a count of 4 is refused before anything is appended.
    if (!Word(&units) || (size_ - at_) / 2 < units) return false;
    text->clear();
    for (uint32_t i = 0; i < units; ++i, at_ += 2) {
      text->push_back(static_cast<char16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8)));
    }
    return true;
  }

 private:
  const uint8_t* bytes_;
  size_t size_;
  size_t at_ = 0;
};

// Marks a block as an icon picture of this library.
constexpr uint32_t kIconPictureTag = 0x4E4F4349;  // "ICON"

}  // namespace

int OleUtlGetClassIcon(REFCLSID clsid, std::u16string* file, int* index) {
  const std::u16string value = DefaultValue(ClassKey(clsid, u"DefaultIcon"));
  if (value.empty()) return 0;
  // The last comma splits file from index, so a path may itself hold commas: "a,b.dll,-12" gives
  // "a,b.dll" and -12. With no comma, substr takes the whole value and the index stays 0.
  const size_t comma = value.rfind(u',');
  std::u16string name = value.substr(0, comma);
  int number = 0;
  if (comma != std::u16string::npos) {
    bool negative = false;
    for (size_t i = comma + 1; i < value.size(); ++i) {
      if (value[i] == u'-' && i == comma + 1) {
        negative = true;
      } else if (value[i] >= u'0' && value[i] <= u'9' && number < 100000) {
        // The bound checked above stops digits once six significant ones are in, so the result
        // never exceeds 999999 and cannot overflow an int.
        number = number * 10 + (value[i] - u'0');
      }
    }
    if (negative) number = -number;
  }
  if (name.empty()) return 0;
  if (file) *file = std::move(name);
  if (index) *index = number;
  return 1;
}

std::u16string OleUtlGetClassLabel(REFCLSID clsid) {
  std::u16string label = DefaultValue(ClassKey(clsid, nullptr));
  if (!label.empty()) return label;
  LPOLESTR progId = nullptr;
  // Without a readable class name the ProgID serves as label; its string comes from the COM task
  // allocator and must be freed here.
  if (SUCCEEDED(ProgIDFromCLSID(clsid, &progId)) && progId) {
    label = progId;
    CoTaskMemFree(progId);
  }
  return label;
}

// Layout: tag, index, file, label, each text led by its unit count. Two empty texts still give 16
// bytes, so the allocation is never of size zero. The caller owns the returned block.
HGLOBAL OleUtlMakeIconPicture(const OleUtlIconInfo& info) {
  std::vector<uint8_t> bytes;
  PutWord(bytes, kIconPictureTag);
  PutWord(bytes, static_cast<uint32_t>(info.iconIndex));
  PutText(bytes, info.iconFile);
  PutText(bytes, info.label);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!block) return nullptr;
  void* at = GlobalLock(block);
  if (!at) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(at, bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

int OleUtlReadIconPicture(HGLOBAL picture, OleUtlIconInfo* info) {
  if (!picture || !info) return 0;
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(picture));
  if (!bytes) return 0;
  PictureReader reader(bytes, GlobalSize(picture));
  uint32_t tag = 0;
  uint32_t index = 0;
  OleUtlIconInfo read;
  // The order must match OleUtlMakeIconPicture, and the first failure stops the reading. Bytes
  // after the label are ignored, since GlobalSize may report more than was asked for. Decoding
  // into a local leaves the caller's info untouched on failure.
  const bool ok = reader.Word(&tag) && tag == kIconPictureTag && reader.Word(&index) &&
                  reader.Text(&read.iconFile) && reader.Text(&read.label);
  GlobalUnlock(picture);
  if (!ok) return 0;
  // Undoes the unsigned cast made when packing: -5 is stored as 0xFFFFFFFB and comes back as -5.
  read.iconIndex = static_cast<int>(index);
  *info = std::move(read);
  return 1;
}

// The picture is only read here; its handle is not freed, so it stays with the caller.
HRESULT OleUtlSetIconicPresentation(COleUtlItem* item, HGLOBAL picture) {
  OleUtlIconInfo info;
  if (!item || !OleUtlReadIconPicture(picture, &info)) return E_INVALIDARG;
  item->SetIconInfo(std::move(info));
  item->SetDrawAspect(kOleUtlAspectIcon);
  return S_OK;
}
