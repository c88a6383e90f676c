/*
 * Turns the raw bytes of picture files into checked pictures in memory. ReadBitmapFile tests a
 * bitmap's header, colour table and rows against the file's length and passes the pieces to Pack,
 * which writes them in the one layout that ReadDibLayout measures later. The metafile checks walk
 * from record to record until the end record, and ReadPlaceableMetafile cuts off the leading
 * header before it applies the plain Windows check to the rest. The small byte readers and writers
 * check no bounds, so their callers compare lengths first. Nothing is kept between calls.
 */
#include "PictureBytes.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace bxpicture {

namespace {

// Reads low byte first at any alignment: the bytes 34 12 give 0x1234. The caller must know that at
// + 1 lies within the span.
uint16_t U16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint32_t U32(std::span<const uint8_t> b, size_t at) {
  // Each byte is widened to unsigned before its shift; a high byte of 0x80 or more shifted by 24
  // as an int would reach the sign bit.
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
int32_t I32(std::span<const uint8_t> b, size_t at) { return static_cast<int32_t>(U32(b, at)); }
int16_t I16(std::span<const uint8_t> b, size_t at) { return static_cast<int16_t>(U16(b, at)); }

void Put16(std::vector<uint8_t>* out, size_t at, uint16_t v) {
  (*out)[at] = static_cast<uint8_t>(v);
  (*out)[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>* out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*out)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Holds a 64-bit result within 32 bits instead of letting the cast wrap. FitSize needs this
// because its quotient can exceed either input.
int32_t Narrow(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The info header follows these 14 bytes, so its fields are read from a file at 14 plus their own
// offset: the width at 4 is found at 18.
constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;
constexpr size_t kCoreHeaderBytes = 12;
constexpr uint32_t kRgb = 0;

bool TakenBitCount(uint32_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

// The packed bitmap of the given header values, table and rows.
void Pack(int32_t width, int32_t height, uint16_t bitCount, uint32_t colours,
          std::span<const uint8_t> table, bool tripleTable, std::span<const uint8_t> rows,
          std::vector<uint8_t>* dib) {
  // A negative height means rows stored top first, so only its magnitude counts for the size. At
  // the largest side and 32 bits this is 131068 * 32767 = 4294705156 bytes, which still fits the
  // header's 32-bit size field.
  const size_t rowBytes = DibStride(width, bitCount) * static_cast<size_t>(std::abs(height));
  // Filling with zeros also settles the header fields that are not written below.
  dib->assign(kInfoHeaderBytes + 4 * static_cast<size_t>(colours) + rowBytes, 0);
  Put32(dib, 0, kInfoHeaderBytes);
  Put32(dib, 4, static_cast<uint32_t>(width));
  Put32(dib, 8, static_cast<uint32_t>(height));
  Put16(dib, 12, 1);
  Put16(dib, 14, bitCount);
  Put32(dib, 16, kRgb);
  Put32(dib, 20, static_cast<uint32_t>(rowBytes));
  Put32(dib, 32, colours);
  uint8_t* quads = dib->data() + kInfoHeaderBytes;
  for (uint32_t i = 0; i < colours; ++i) {
    // File entries of three bytes are spread to four: entry 2 is read at 6 and written at 8.
    const size_t from = i * (tripleTable ? 3 : 4);
    quads[4 * i] = table[from];
    quads[4 * i + 1] = table[from + 1];
    quads[4 * i + 2] = table[from + 2];
    quads[4 * i + 3] = 0;
  }
  std::memcpy(quads + 4 * static_cast<size_t>(colours), rows.data(), rowBytes);
}

}  // namespace

Extent Bounds::Size() const {
  const auto side = [](int64_t from, int64_t to) {
    // The difference is taken in 64 bits because opposite 32-bit extremes would overflow. Swapped
    // edges give a negative side, which FitSize answers with the box.
    return static_cast<int32_t>(std::clamp<int64_t>(to - from, INT32_MIN, INT32_MAX));
  };
  return {side(left, right), side(top, bottom)};
}

int DetectFormat(std::span<const uint8_t> head, std::u16string_view path) {
  if (head.size() < kDetectBytes) return kNoPicture;
  // The content is tested before the name, so a bitmap in a file called x.wmf is still a bitmap.
  // The length test above covers each fixed offset read here.
  if (head[0] == 'B' && head[1] == 'M') return kBitmap;
  if (head[0] == 'G' && head[1] == 'I' && head[2] == 'F') return kGif;
  if (std::memcmp(head.data() + 6, "JFIF", 4) == 0 || (head[0] == 0xFF && head[1] == 0xD8)) {
    return kJpeg;
  }
  std::u16string lower(path);
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  // The ending may stand anywhere in the path: "a.wmf.bak" also counts as a metafile.
  if (lower.find(u".wmf") != std::u16string::npos || lower.find(u".emf") != std::u16string::npos) {
    return kMetafile;
  }
  return kNoPicture;
}

Extent FitSize(Extent box, Extent size) {
  Extent result = box;
  if (size.cx >= 1 && size.cy >= 1) {
    // The two scales are compared in ten-thousandths and the smaller one rules. A 200 x 200
    // picture in a 100 x 50 box gives 2500 by height and 5000 by width, so the height rules and
    // the result is 50 x 50.
    const int64_t byHeight = static_cast<int64_t>(box.cy) * 10000 / size.cy;
    const int64_t byWidth = static_cast<int64_t>(box.cx) * 10000 / size.cx;
    if (byHeight < byWidth) {
      result = {Narrow(static_cast<int64_t>(box.cy) * size.cx / size.cy), box.cy};
    } else {
      result = {box.cx, Narrow(static_cast<int64_t>(box.cx) * size.cy / size.cx)};
    }
  }
  // Rounding down can lose a thin side: 1000 x 1 in a 10 x 10 box gives a height of 0, which is
  // raised to 1.
  result.cx = std::max(result.cx, 1);
  result.cy = std::max(result.cy, 1);
  return result;
}

bool ReadBitmapFile(std::span<const uint8_t> file, std::vector<uint8_t>* dib) {
  // Cleared first, so each failure below leaves the caller an empty block.
  dib->clear();
  // The four extra bytes hold the info header's own size, which is read before the header's form
  // is known.
  if (file.size() < kFileHeaderBytes + 4 || file[0] != 'B' || file[1] != 'M') return false;
  const uint64_t pixelsAt = U32(file, 10);
  const uint32_t headerBytes = U32(file, 14);
  // This also keeps the later subtraction of pixelsAt from the file size from wrapping.
  if (pixelsAt > file.size()) return false;

  int32_t width = 0, height = 0;
  uint32_t bitCount = 0, colours = 0;
  size_t tableAt = 0;
  bool triples = false;
  if (headerBytes == kCoreHeaderBytes) {
    if (file.size() < kFileHeaderBytes + kCoreHeaderBytes) return false;
    // The 12-byte header has unsigned 16-bit sides, so its height cannot be negative and its rows
    // are taken as bottom first.
    width = U16(file, 18);
    height = U16(file, 20);
    if (U16(file, 22) != 1) return false;
    bitCount = U16(file, 24);
    colours = bitCount <= 8 ? 1u << bitCount : 0;
    triples = true;
  } else {
    if (headerBytes < kInfoHeaderBytes || headerBytes > file.size() - kFileHeaderBytes) {
      return false;
    }
    width = I32(file, 18);
    height = I32(file, 22);
    if (U16(file, 26) != 1) return false;
    bitCount = U16(file, 28);
    if (U32(file, 30) != kRgb) return false;
    const uint32_t used = U32(file, 46);
    if (bitCount <= 8) {
      if (used > (1u << std::min<uint32_t>(bitCount, 8))) return false;
      // A count of 0 stands for the full table: 256 entries at 8 bits.
      colours = used ? used : 1u << bitCount;
    } else {
      // A table beside true-colour pixels is only a hint for palettes: it
      // must lie within the file but is not kept.
      if (used > 256) return false;
      colours = 0;
      if (kFileHeaderBytes + headerBytes + 4ull * used > pixelsAt) return false;
    }
  }
  if (!TakenBitCount(bitCount)) return false;
  // The limits come before the row arithmetic, which keeps its products small and keeps the lowest
  // 32-bit value away from std::abs.
  if (width < 1 || width > kMaxSide || height == 0 || height > kMaxSide || height < -kMaxSide) {
    return false;
  }
  tableAt = kFileHeaderBytes + headerBytes;
  const uint64_t tableEnd = tableAt + static_cast<uint64_t>(colours) * (triples ? 3 : 4);
  // The table may end before the pixels begin, but must not run into them.
  if (tableEnd > pixelsAt) return false;
  // A 24-bit picture 10 wide and 5 high has rows of 30 bytes padded to 32, so it needs 160 bytes.
  const uint64_t rowBytes =
      static_cast<uint64_t>(DibStride(width, static_cast<int>(bitCount))) * std::abs(height);
  if (rowBytes > file.size() - pixelsAt) return false;
  Pack(width, height, static_cast<uint16_t>(bitCount), colours,
       file.subspan(tableAt, static_cast<size_t>(tableEnd - tableAt)), triples,
       file.subspan(static_cast<size_t>(pixelsAt), static_cast<size_t>(rowBytes)), dib);
  return true;
}

bool ReadDibLayout(std::span<const uint8_t> dib, DibLayout* layout) {
  if (dib.size() < kInfoHeaderBytes || U32(dib, 0) != kInfoHeaderBytes) return false;
  // Filled in a local and copied out at the end, so a refused block leaves the caller's layout
  // untouched.
  DibLayout l;
  l.width = I32(dib, 4);
  l.height = I32(dib, 8);
  l.bitCount = U16(dib, 14);
  if (!TakenBitCount(l.bitCount) || U32(dib, 16) != kRgb) return false;
  if (l.width < 1 || l.width > kMaxSide || l.height == 0 || l.height > kMaxSide ||
      l.height < -kMaxSide) {
    return false;
  }
  const uint32_t used = U32(dib, 32);
  if (l.bitCount <= 8) {
    if (used > (1u << l.bitCount)) return false;
    l.colours = used ? used : 1u << l.bitCount;
  }
  // An 8-bit bitmap with a count of 0 has its pixels at 40 + 4 * 256 = 1064; above 8 bits colours
  // stays 0 and they begin at 40.
  l.pixelsAt = kInfoHeaderBytes + 4 * static_cast<size_t>(l.colours);
  l.stride = DibStride(l.width, l.bitCount);
  if (l.pixelsAt > dib.size() ||
      static_cast<uint64_t>(l.stride) * std::abs(l.height) > dib.size() - l.pixelsAt) {
    return false;
  }
  *layout = l;
  return true;
}

bool CheckEnhancedMetafile(std::span<const uint8_t> bytes, Bounds* bounds) {
  constexpr size_t kHeaderMin = 88;
  constexpr uint32_t kHeaderType = 1, kEndType = 14;
  if (bytes.size() < kHeaderMin || U32(bytes, 0) != kHeaderType) return false;
  const uint32_t headerSize = U32(bytes, 4);
  if (headerSize < kHeaderMin || headerSize > bytes.size() || headerSize % 4) return false;
  if (std::memcmp(bytes.data() + 40, " EMF", 4) != 0) return false;
  const uint64_t total = U32(bytes, 48);
  if (total > bytes.size() || total < headerSize) return false;
  size_t at = headerSize;
  while (at + 8 <= total) {
    const uint32_t type = U32(bytes, at);
    const uint32_t size = U32(bytes, at + 4);
    // The lower limit of 8 makes each pass move forward, so a record of size 0 cannot hold the
    // loop. The upper limit is a subtraction, so a huge size cannot wrap.
    if (size < 8 || size % 4 || size > total - at) return false;
    if (type == kEndType) {
      if (bounds) *bounds = {I32(bytes, 8), I32(bytes, 12), I32(bytes, 16), I32(bytes, 20)};
      return true;
    }
    at += size;
  }
  // The records ended without an end record, which counts as a failure even if each one was well
  // formed.
  return false;
}

bool CheckWindowsMetafile(std::span<const uint8_t> bytes) {
  constexpr size_t kHeaderBytes = 18;
  if (bytes.size() < kHeaderBytes) return false;
  const uint16_t type = U16(bytes, 0);
  if ((type != 1 && type != 2) || U16(bytes, 2) != 9) return false;
  // Sizes here are in 16-bit words and are doubled in 64 bits, since a large count would overflow
  // 32.
  const uint64_t total = 2ull * U32(bytes, 6);
  if (total < kHeaderBytes || total > bytes.size()) return false;
  size_t at = kHeaderBytes;
  while (at + 6 <= total) {
    const uint64_t size = 2ull * U32(bytes, at);
    // The smallest record is a 4-byte size and a 2-byte function number.
    if (size < 6 || size > total - at) return false;
    if (U16(bytes, at + 4) == 0) return true;
    at += static_cast<size_t>(size);
  }
  return false;
}

bool ReadPlaceableMetafile(std::span<const uint8_t> file, std::vector<uint8_t>* metafile,
                           Bounds* bounds) {
  constexpr size_t kPlaceableBytes = 22, kMinFile = 41;
  metafile->clear();
  if (file.size() < kMinFile || U32(file, 0) != 0x9AC6CDD7u) return false;
  const std::span<const uint8_t> rest = file.subspan(kPlaceableBytes);
  // The 41-byte minimum leaves at least 19 bytes after the header, enough for this size field.
  const uint64_t total = 2ull * U32(rest, 6);
  if (total > rest.size()) return false;
  if (!CheckWindowsMetafile(rest.first(static_cast<size_t>(total)))) return false;
  // Bytes after the metafile's stated size are dropped.
  metafile->assign(rest.begin(), rest.begin() + static_cast<ptrdiff_t>(total));
  if (bounds) *bounds = {I16(file, 6), I16(file, 8), I16(file, 10), I16(file, 12)};
  return true;
}

}  // namespace bxpicture
