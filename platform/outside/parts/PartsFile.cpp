/*
 * Turns the bytes of a parts file into a PartsFile and back. ReadPartsFile takes the fields in
 * file order through one ByteReader, so a check can follow a group of reads instead of each one;
 * WritePartsFile puts out the same order and refuses sizes the reader would not accept. Numbers
 * are little-endian, and texts and records carry their length in front. Both give nullopt rather
 * than a partial result. A field added to one must be added to the other at the same place.
 */
#include "outside/PartsFile.h"

#include <cstring>

#include "win/ByteOrder.h"

namespace outside {

namespace {

constexpr char kMagic[4] = {'B', 'W', 'P', 'T'};

// Reads forward through the bytes; every read checks what is left first,
// and the first short read leaves the reader failed for good.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool Failed() const { return failed_; }
  bool AtEnd() const { return !failed_ && at_ == bytes_.size(); }

  uint16_t U16() {
    if (!Take(2)) return 0;
    // Take has already moved at_ past the number, hence the step back by its size.
    return win::ReadU16LE(bytes_.data() + at_ - 2);
  }
  uint32_t U32() {
    if (!Take(4)) return 0;
    return win::ReadU32LE(bytes_.data() + at_ - 4);
  }
  std::string Text(size_t length, size_t limit) {
    // A text over its limit fails the reader for good, just as a short read does.
    if (length > limit) failed_ = true;
    if (failed_ || !Take(length)) return {};
    return std::string(reinterpret_cast<const char*>(bytes_.data() + at_ - length), length);
  }
  bool Magic() {
    if (!Take(sizeof kMagic)) return false;
    // Compares with the start of the bytes, not with at_, so this must be the first read.
    return std::memcmp(bytes_.data(), kMagic, sizeof kMagic) == 0;
  }

 private:
  bool Take(size_t count) {
    // at_ never passes the size, so the subtraction cannot wrap; testing at_ + count instead could
    // overflow.
    if (failed_ || bytes_.size() - at_ < count) {
      failed_ = true;
      return false;
    }
    at_ += count;
    return true;
  }

  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
  bool failed_ = false;
};

class ByteWriter {
 public:
  void U16(uint16_t v) {
    const size_t at = Grow(2);
    win::PutU16LE(bytes_.data() + at, v);
  }
  void U32(uint32_t v) {
    const size_t at = Grow(4);
    win::PutU32LE(bytes_.data() + at, v);
  }
  template <typename Range>
  void Bytes(const Range& text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
  }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  size_t Grow(size_t count) {
    bytes_.resize(bytes_.size() + count);
    // The offset where the new bytes begin: 10 bytes grown by 4 make 14, and 10 is returned.
    return bytes_.size() - count;
  }
  std::vector<uint8_t> bytes_;
};

// Macro texts are bounded only by the file itself.
constexpr size_t kTextLimit = UINT32_MAX;

bool ReadPart(ByteReader& in, uint16_t version, PartRecord& part) {
  part.name = in.Text(in.U16(), kPartNameLimit);
  // A short read gives 0 here, so the loop is skipped and the failure shows at the version check
  // below.
  const uint16_t entries = in.U16();
  if (entries > kMacroEntryLimit) return false;
  for (uint16_t i = 0; i < entries && !in.Failed(); ++i) {
    PartMacroEntry entry;
    entry.kind = in.U16();
    if (entry.kind != kFigureMacroKind && entry.kind != kEditMacroKind) return false;
    entry.name = in.Text(in.U16(), kPartNameLimit);
    entry.text = in.Text(in.U32(), kTextLimit);
    part.macros.push_back(std::move(entry));
  }
  part.pasteFlags = in.U16();
  part.pasteText = in.Text(in.U32(), kTextLimit);
  // A part of the first version ends with the paste text; reading on would take the next part's
  // bytes for figures.
  if (version == kPartsFileFirstVersion || in.Failed()) return !in.Failed();
  const uint16_t figures = in.U16();
  if (figures > kPartFigureLimit) return false;
  for (uint16_t i = 0; i < figures && !in.Failed(); ++i) {
    const uint32_t length = in.U32();
    if (length < kFigureRecordMinimum) return false;
    const std::string record = in.Text(length, kFigureRecordLimit);
    part.figures.emplace_back(record.begin(), record.end());
  }
  return !in.Failed();
}

bool KnownVersion(uint16_t version) {
  return version == kPartsFileFirstVersion || version == kPartsFileVersion;
}

}  // namespace

std::optional<PartsFile> ReadPartsFile(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  if (!in.Magic()) return std::nullopt;
  PartsFile file;
  file.version = in.U16();
  if (!KnownVersion(file.version)) return std::nullopt;
  file.formatIndex = in.U16();
  file.title = in.Text(in.U16(), kPartsTitleLimit);
  const uint16_t count = in.U16();
  if (in.Failed() || count > kPartsCountLimit) return std::nullopt;
  for (uint16_t i = 0; i < count; ++i) {
    PartRecord part;
    if (!ReadPart(in, file.version, part)) return std::nullopt;
    file.parts.push_back(std::move(part));
  }
  // Bytes left over refuse the file: with no title and no parts it must be exactly 12 bytes long.
  if (!in.AtEnd()) return std::nullopt;
  return file;
}

std::optional<std::vector<uint8_t>> WritePartsFile(const PartsFile& file) {
  if (!KnownVersion(file.version) || file.title.size() > kPartsTitleLimit ||
      file.parts.size() > kPartsCountLimit) {
    return std::nullopt;
  }
  ByteWriter out;
  // The length is given because kMagic has no closing zero.
  out.Bytes(std::string(kMagic, sizeof kMagic));
  out.U16(file.version);
  out.U16(file.formatIndex);
  // The limit tested above must fit 16 bits, or this cast would cut the length and the reader
  // would lose its place.
  out.U16(static_cast<uint16_t>(file.title.size()));
  out.Bytes(file.title);
  out.U16(static_cast<uint16_t>(file.parts.size()));
  for (const PartRecord& part : file.parts) {
    if (part.name.size() > kPartNameLimit || part.macros.size() > kMacroEntryLimit) {
      return std::nullopt;
    }
    out.U16(static_cast<uint16_t>(part.name.size()));
    out.Bytes(part.name);
    out.U16(static_cast<uint16_t>(part.macros.size()));
    for (const PartMacroEntry& entry : part.macros) {
      if (entry.name.size() > kPartNameLimit || entry.text.size() > kTextLimit) return std::nullopt;
      out.U16(entry.kind);
      out.U16(static_cast<uint16_t>(entry.name.size()));
      out.Bytes(entry.name);
      out.U32(static_cast<uint32_t>(entry.text.size()));
      out.Bytes(entry.text);
    }
    if (part.pasteText.size() > kTextLimit) return std::nullopt;
    out.U16(part.pasteFlags);
    out.U32(static_cast<uint32_t>(part.pasteText.size()));
    out.Bytes(part.pasteText);
    if (file.version == kPartsFileFirstVersion) {
      // The first version has no place for figures, so a part that has them is refused instead of
      // losing them silently.
      if (!part.figures.empty()) return std::nullopt;
      continue;
    }
    if (part.figures.size() > kPartFigureLimit) return std::nullopt;
    out.U16(static_cast<uint16_t>(part.figures.size()));
    for (const std::vector<uint8_t>& record : part.figures) {
      if (record.size() < kFigureRecordMinimum || record.size() > kFigureRecordLimit) {
        return std::nullopt;
      }
      out.U32(static_cast<uint32_t>(record.size()));
      out.Bytes(record);
    }
  }
  return out.Take();
}

}  // namespace outside
