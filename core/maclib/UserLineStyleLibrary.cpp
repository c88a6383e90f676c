#include "UserLineStyleLibrary.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "com/DispatchMap.h"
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
  if (patterns_.size() >= kMaxPatterns || Find(pattern) != 0) return false;
  patterns_.push_back(pattern);
  return true;
}

namespace {

// The library object and its collection share the list and the path.
struct LibraryData {
  std::u16string path;
  LinePatternList list;
};

constexpr DISPID kUserLineStylesId = 1;
constexpr DISPID kSaveId = 2;
constexpr DISPID kFindId = 3;
constexpr DISPID kAddId = 4;
constexpr DISPID kCountId = 5;

class UserLineStylesCollection final : public com::DispatchObject {
 public:
  explicit UserLineStylesCollection(std::shared_ptr<LibraryData> data) : data_(std::move(data)) {}
  LONG Find(std::u16string_view text) const {
    const std::optional<LinePattern> pattern = LinePatternFromText(text);
    return pattern ? std::max(0, data_->list.Find(*pattern)) : 0;
  }
  bool Add(std::u16string_view text) {
    const std::optional<LinePattern> pattern = LinePatternFromText(text);
    return pattern && data_->list.Add(*pattern);
  }
  LONG Count() const { return static_cast<LONG>(data_->list.Patterns().size()); }
  const com::DispatchMap& GetDispatchMap() const override;

 private:
  std::shared_ptr<LibraryData> data_;
};

class UserLineStyleLibrary final : public com::DispatchObject {
 public:
  explicit UserLineStyleLibrary(std::shared_ptr<LibraryData> data) : data_(std::move(data)) {}
  IDispatch* UserLineStyles() const { return new UserLineStylesCollection(data_); }
  bool Save() const { return data_->list.Save(data_->path); }
  const com::DispatchMap& GetDispatchMap() const override;

 private:
  std::shared_ptr<LibraryData> data_;
};

using Obj = com::DispatchObject;
constexpr com::DispatchEntry kCollectionEntries[] = {
    Obj::Method<&UserLineStylesCollection::Find>(u"Find", kFindId),
    Obj::Method<&UserLineStylesCollection::Add>(u"Add", kAddId),
    Obj::Property<&UserLineStylesCollection::Count, nullptr>(u"Count", kCountId),
};
constexpr com::DispatchMap kCollectionMap{nullptr, kCollectionEntries};
constexpr com::DispatchEntry kLibraryEntries[] = {
    Obj::Property<&UserLineStyleLibrary::UserLineStyles, nullptr>(u"UserLineStyles",
                                                                  kUserLineStylesId),
    Obj::Method<&UserLineStyleLibrary::Save>(u"Save", kSaveId),
};
constexpr com::DispatchMap kLibraryMap{nullptr, kLibraryEntries};

const com::DispatchMap& UserLineStylesCollection::GetDispatchMap() const { return kCollectionMap; }
const com::DispatchMap& UserLineStyleLibrary::GetDispatchMap() const { return kLibraryMap; }

}  // namespace

IDispatch* GetUserLineStyleLibrary(const std::u16string& path) {
  auto data = std::make_shared<LibraryData>();
  data->path = path;
  data->list.Load(path);
  return new UserLineStyleLibrary(std::move(data));
}

}  // namespace core
