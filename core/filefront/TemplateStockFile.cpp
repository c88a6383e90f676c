// The stock template file's reading and writing. The file is a compound
// file of the typed-data library with one stream, "TemplateGroups", that
// holds the header and the records; a new file is written whole and takes
// the old one's place only when complete (the library's commit).
#include <cstring>
#include <string_view>

#include "../app/CoreErrors.h"
#include "FileHelpers.h"
#include "TemplateGroups.h"
#include "bwvda/VdaStorage.h"

namespace core::filefront {

namespace {

constexpr std::u16string_view kStreamName = u"TemplateGroups";

// The stream's element descriptor, freed with the object.
class StreamDescriptor {
 public:
  explicit StreamDescriptor(uint32_t kind) {
    if (VdaCreateObject(1, kVdaTagElement, kVdaDescriptorBytes, &object_) < 0) {
      object_ = nullptr;
      return;
    }
    auto* bytes = static_cast<uint8_t*>(object_);
    std::memcpy(bytes + kVdaDescriptorKindAt, &kind, sizeof kind);
    const int32_t type = kVdaElementStream;
    std::memcpy(bytes + kVdaDescriptorTypeAt, &type, sizeof type);
    for (size_t i = 0; i < kStreamName.size(); ++i) {
      const char16_t unit = kStreamName[i];
      std::memcpy(bytes + kVdaDescriptorNameAt + 2 * i, &unit, sizeof unit);
    }
  }
  ~StreamDescriptor() { VdaFreeObject(object_); }
  StreamDescriptor(const StreamDescriptor&) = delete;
  StreamDescriptor& operator=(const StreamDescriptor&) = delete;
  VdaObject get() const { return object_; }

 private:
  VdaObject object_ = nullptr;
};

// The file and stream handles of one use of the file and the library's
// use itself, closed in every case (an exception too).
class StockFileUse {
 public:
  StockFileUse() : started_(StorageBegin()) {}
  ~StockFileUse() {
    if (stream_ != kVdaNoHandle) VdaOrd73(stream_);
    if (file_ != kVdaNoHandle) VdaOrd61(file_);
    if (started_) StorageEnd();
  }
  StockFileUse(const StockFileUse&) = delete;
  StockFileUse& operator=(const StockFileUse&) = delete;

  bool Open(const std::u16string& path, bool writing) {
    if (!started_) return false;
    if (VdaOpenFile(path.c_str(), writing ? kVdaFileCreate : kVdaFileRead, &file_) != 0) {
      file_ = kVdaNoHandle;
      return false;
    }
    const StreamDescriptor descriptor(writing ? kVdaDescribeCreateByName : kVdaDescribeOpenByName);
    if (!descriptor.get() ||
        VdaOrd72(file_, descriptor.get(), writing ? kVdaModeCreateStream : kVdaModeOpenStream,
                 &stream_) != 0) {
      stream_ = kVdaNoHandle;
      return false;
    }
    return true;
  }
  // Exactly bytes at the stream's position, else false.
  bool Read(void* buffer, uint32_t bytes) {
    uint32_t done = 0;
    return VdaOrd78(stream_, buffer, bytes, kVdaTransferAtPosition, &done) == 0 && done == bytes;
  }
  bool Write(const void* buffer, uint32_t bytes) {
    uint32_t done = 0;
    return VdaOrd80(stream_, buffer, bytes, kVdaTransferAtPosition, &done) == 0 && done == bytes;
  }
  // Closes the stream, then writes the file in place of the old one.
  bool Commit() {
    const bool closed = VdaOrd73(stream_) == 0;
    stream_ = kVdaNoHandle;
    return closed && VdaCommitFile(file_) == 0;
  }

 private:
  bool started_;
  VdaHandle file_ = kVdaNoHandle;
  VdaHandle stream_ = kVdaNoHandle;
};

struct StockHeader {
  char tag[8] = {};
  uint32_t total = 0;
  uint32_t version = 0;
  uint8_t reserved[16] = {};
};
static_assert(sizeof(StockHeader) == kTemplateStockHeaderBytes);

template <size_t N>
bool HasNul(const char16_t (&field)[N]) {
  return std::find(field, field + N, u'\0') != field + N;
}

}  // namespace

bool TemplateGroupList::ReadStockRecords(const std::u16string& path) {
  StockFileUse use;
  if (!use.Open(path, false)) return false;
  StockHeader header;
  if (!use.Read(&header, sizeof header)) return false;
  if (std::memchr(header.tag, '\0', sizeof header.tag) == nullptr ||
      std::strcmp(header.tag, kTemplateStockTag) != 0)
    return false;
  // The total says how many records follow; one that is not a whole number
  // of records is a damaged file, not a reason to read on.
  if (header.total < kTemplateStockHeaderBytes ||
      (header.total - kTemplateStockHeaderBytes) % kTemplateRecordBytes != 0)
    return false;
  for (uint32_t remaining = header.total - kTemplateStockHeaderBytes; remaining != 0;
       remaining -= kTemplateRecordBytes) {
    TemplateGroupRecord record;
    if (!use.Read(&record, sizeof record)) return false;
    // Texts are read up to their NUL later on; a field without one is a
    // damaged record.
    if (!HasNul(record.name) || !HasNul(record.subFolder) || !HasNul(record.folder)) return false;
    FillBuiltInFolder(&record);
    AppendRecord(record);
  }
  return true;
}

BOOL TemplateGroupList::LoadStockFile() {
  Clear();
  std::u16string path;
  GetStockTemplateFilePath(&path);
  bool read = false;
  try {
    read = ReadStockRecords(path);
  } catch (...) {
    Clear();
    throw;
  }
  // A file that fails part-way leaves no half list behind it.
  if (!read) Clear();
  return read ? TRUE : FALSE;
}

BOOL TemplateGroupList::SaveStockFile() const {
  std::u16string path;
  GetStockTemplateFilePath(&path);
  bool written = false;
  {
    StockFileUse use;
    if (use.Open(path, true)) {
      StockHeader header;
      std::memcpy(header.tag, kTemplateStockTag, sizeof kTemplateStockTag);
      header.total = kTemplateStockHeaderBytes +
                     kTemplateRecordBytes * static_cast<uint32_t>(GetRecordCount());
      header.version = kTemplateStockVersion;
      written = use.Write(&header, sizeof header);
      TemplateGroupRecord record;
      for (int i = 0; written && GetRecord(i, &record); ++i) {
        written = use.Write(&record, sizeof record);
      }
      written = written && use.Commit();
    }
  }
  if (!written) {
    ReportError(kStockFileSaveFailed, 1, nullptr);
    return FALSE;
  }
  return TRUE;
}

}  // namespace core::filefront
