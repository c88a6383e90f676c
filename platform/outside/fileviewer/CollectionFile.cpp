/*
 * Turns a list of collection entries into one byte block and back, in memory or through a file.
 * The layout is the 8 magic bytes, a 32-bit entry count, then the entries' fields in a fixed
 * order, with integers low byte first and each text or block preceded by its length.
 * WriteCollection and ReadCollection must name the fields in the same order, since nothing in the
 * bytes marks which field comes next. Reading is all or nothing: a wrong magic, a short field or
 * bytes left over give nullopt.
 */
#include "outside/CollectionFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "win/ByteOrder.h"

namespace outside {

namespace {

constexpr char kMagic[] = "BWCOLLV1";
// Leaves out the literal's terminating null, which is neither written nor compared.
constexpr size_t kMagicBytes = 8;

class Writer {
 public:
  void U32(uint32_t value) {
    uint8_t bytes[4];
    win::PutU32LE(bytes, value);
    out_.insert(out_.end(), bytes, bytes + 4);
  }
  void U64(uint64_t value) {
    U32(static_cast<uint32_t>(value));
    U32(static_cast<uint32_t>(value >> 32));
  }
  void Text(const std::u16string& text) {
    // The length counts 16-bit units, not bytes: "abc" is stored as 3 and takes 4 + 6 = 10 bytes.
    U32(static_cast<uint32_t>(text.size()));
    for (char16_t unit : text) {
      uint8_t bytes[2];
      win::PutU16LE(bytes, unit);
      out_.insert(out_.end(), bytes, bytes + 2);
    }
  }
  void Block(const std::vector<uint8_t>& block) {
    U32(static_cast<uint32_t>(block.size()));
    out_.insert(out_.end(), block.begin(), block.end());
  }
  void Raw(const char* bytes, size_t count) { out_.insert(out_.end(), bytes, bytes + count); }
  // Moves the buffer out, so the writer is finished with after this call.
  std::vector<uint8_t> Take() { return std::move(out_); }

 private:
  std::vector<uint8_t> out_;
};

// Every read checks what is left first; a short file fails the whole read.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool U32(uint32_t* value) {
    if (Left() < 4) return false;
    *value = win::ReadU32LE(bytes_.data() + at_);
    at_ += 4;
    return true;
  }
  bool U64(uint64_t* value) {
    uint32_t low = 0, high = 0;
    if (!U32(&low) || !U32(&high)) return false;
    *value = uint64_t{low} | (uint64_t{high} << 32);
    return true;
  }
  bool Text(std::u16string* text) {
    uint32_t units = 0;
    // Halving what is left, rather than doubling units, keeps a huge length from wrapping: with 10
    // bytes left, 5 units pass and 6 fail.
    if (!U32(&units) || Left() / 2 < units) return false;
    text->resize(units);
    for (uint32_t i = 0; i < units; ++i) (*text)[i] = win::ReadU16LE(bytes_.data() + at_ + 2 * i);
    at_ += size_t{units} * 2;
    return true;
  }
  bool Block(std::vector<uint8_t>* block) {
    uint32_t count = 0;
    if (!U32(&count) || Left() < count) return false;
    block->assign(bytes_.begin() + static_cast<ptrdiff_t>(at_),
                  bytes_.begin() + static_cast<ptrdiff_t>(at_ + count));
    at_ += count;
    return true;
  }
  bool Magic() {
    // Compares from the start of the bytes, not from at_, so this has to be the first read.
    if (Left() < kMagicBytes || std::memcmp(bytes_.data(), kMagic, kMagicBytes) != 0) return false;
    at_ += kMagicBytes;
    return true;
  }
  // Can't wrap below zero, because at_ moves only after a check that the bytes are there.
  size_t Left() const { return bytes_.size() - at_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

}  // namespace

std::vector<uint8_t> WriteCollection(const std::vector<CollectionEntry>& entries) {
  Writer out;
  out.Raw(kMagic, kMagicBytes);
  out.U32(static_cast<uint32_t>(entries.size()));
  for (const CollectionEntry& e : entries) {
    out.Text(e.fileName);
    out.Text(e.title);
    out.Text(e.updater);
    out.Text(e.date);
    out.U64(static_cast<uint64_t>(e.writeTime));
    out.U64(e.size);
    out.U32(static_cast<uint32_t>(e.width));
    out.U32(static_cast<uint32_t>(e.height));
    out.Block(e.bitmap);
    out.Block(e.picture);
  }
  return out.Take();
}

std::optional<std::vector<CollectionEntry>> ReadCollection(std::span<const uint8_t> bytes) {
  Reader in(bytes);
  uint32_t count = 0;
  if (!in.Magic() || !in.U32(&count)) return std::nullopt;
  std::vector<CollectionEntry> entries;
  // The count isn't used to reserve memory. An entry takes at least 48 bytes (four text lengths,
  // two 64-bit values, two 32-bit ones and two block lengths), so a count beyond the data ends in
  // a failed read.
  for (uint32_t i = 0; i < count; ++i) {
    CollectionEntry e;
    uint64_t writeTime = 0;
    uint32_t width = 0, height = 0;
    if (!in.Text(&e.fileName) || !in.Text(&e.title) || !in.Text(&e.updater) || !in.Text(&e.date) ||
        !in.U64(&writeTime) || !in.U64(&e.size) || !in.U32(&width) || !in.U32(&height) ||
        !in.Block(&e.bitmap) || !in.Block(&e.picture)) {
      return std::nullopt;
    }
    e.writeTime = static_cast<int64_t>(writeTime);
    e.width = static_cast<int32_t>(width);
    e.height = static_cast<int32_t>(height);
    entries.push_back(std::move(e));
  }
  if (in.Left() != 0) return std::nullopt;
  return entries;
}

std::optional<std::vector<CollectionEntry>> ReadCollectionFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that can't be opened and one with a bad layout both come back as nullopt.
  if (!in) return std::nullopt;
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  return ReadCollection(bytes);
}

bool WriteCollectionFile(const std::string& path, const std::vector<CollectionEntry>& entries) {
  const std::vector<uint8_t> bytes = WriteCollection(entries);
  // An existing file is emptied on opening; if opening fails, the write does nothing and the
  // result is false.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace outside
