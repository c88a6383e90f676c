/*
 * Keeps hatching patterns as packed one-bit squares and converts them between pixels, hexadecimal
 * texts, a fixed block and a pattern file. Each pattern fixes four bitmaps by position, and a
 * table owns its patterns through pointers. Input is decoded into a temporary before it replaces
 * anything, so refused data leaves the old content in place, and file data passes through the
 * block form on its way into a pattern. An empty bitmap is distinct from one whose bits are all
 * zero: it has no text, no block flag and a zero file offset, though both paint as background. The
 * free functions at the end work on the same table through texts, with looser reading rules than
 * the pattern's own text methods.
 */
#include "HatchPatternStore.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <utility>

#include "bwgci/GciDraw.h"
#include "bwgci/GciFill.h"
#include "shared/ByteOrder.h"
#include "win/FileReplacement.h"
#include "win/Paths.h"

namespace core {

namespace {

// Indexed by HatchPatternSize, so the order must match the enum, the block's flag bits and the
// offsets in a file index row.
constexpr int kHatchSides[kHatchPatternSizes] = {8, 16, 24, 32};
// Each offset is the previous one plus that bitmap's bytes, after the flags byte: 1, 1 + 8 = 9, 9
// + 32 = 41, 41 + 72 = 113. The last bitmap ends at 113 + 128 = 241, the block's size.
constexpr size_t kBlockOffsets[kHatchPatternSizes] = {1, 9, 41, 113};
constexpr int kBitsPerByte = 8;
constexpr char kPatternFileMagic[4] = {'B', 'W', 'U', 'P'};
constexpr uint32_t kPatternFileVersion = 0x00010001;
// Magic, version and total size, four bytes each. The pattern count sits directly after them at
// offset 12, which is why the index starts at 16.
constexpr size_t kPatternFileHeaderBytes = 12;
constexpr size_t kPatternFileIndexStart = 16;
// Four 32-bit offsets, one for each bitmap size.
constexpr size_t kPatternFileIndexRowBytes = 16;
constexpr int kStockStyles = 90;
constexpr int kStockSide = 8;

bool IsSide(int n) {
  return std::find(std::begin(kHatchSides), std::end(kHatchSides), n) != std::end(kHatchSides);
}

// Exact for the four sides, since each is a multiple of 8 and no row ends in a partial byte: 24 *
// 24 / 8 = 72.
size_t BytesOfSide(int n) { return static_cast<size_t>(n) * n / kBitsPerByte; }

// The text's length with its NUL for a bitmap of side n: n rows of n / 4
// digits, each followed by "," or the NUL.
int TextLength(int n) { return n * (n / 4 + 1); }

// Answers -1 for a character that is no hexadecimal digit. Callers must rule that out or clamp it
// before shifting the value into a byte.
int Nibble(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// A path that has no Linux form becomes an empty string, so the callers pass on one plain string
// in either case.
std::string FilePath(const char16_t* path) {
  return win::LinuxPathFromWindows(path).value_or(std::string());
}

}  // namespace

size_t HatchPatternBytes(HatchPatternSize size) { return BytesOfSide(HatchPatternSide(size)); }

// The enum value is used as an index without a check, so it must be one of the four sizes.
int HatchPatternSide(HatchPatternSize size) { return kHatchSides[static_cast<size_t>(size)]; }

// Leaves *size untouched when the side is unknown. A null size makes this a plain test of the
// side.
bool HatchPatternSizeOf(int side, HatchPatternSize* size) {
  for (size_t i = 0; i < kHatchPatternSizes; ++i) {
    if (kHatchSides[i] != side) continue;
    if (size) *size = static_cast<HatchPatternSize>(i);
    return true;
  }
  return false;
}

// ---- the pattern bitmap ----

bool CxbwPatternBitmap::GetPixel(int x, int y) const {
  // The emptiness test has to come first, because an empty bitmap still has a size but no bytes to
  // index.
  if (bits_.empty() || x < 0 || y < 0 || x >= size_ || y >= size_) return false;
  const size_t bit = static_cast<size_t>(x + size_ * y);
  // For a side of 16, pixel (3, 2) is bit 3 + 16 * 2 = 35, which is byte 4 under the mask 0x80 >>
  // 3 = 0x10.
  return (bits_[bit / kBitsPerByte] & (0x80 >> (bit % kBitsPerByte))) != 0;
}

void CxbwPatternBitmap::SetPixel(int x, int y, bool set) {
  if (x < 0 || y < 0 || x >= size_ || y >= size_) return;
  // This happens even when a pixel is being cleared, so clearing one in an empty bitmap makes it
  // present with all bits zero. It then compares unequal to an empty bitmap of the same size.
  if (bits_.empty()) bits_.assign(BytesOfSide(size_), 0);
  const size_t bit = static_cast<size_t>(x + size_ * y);
  const auto mask = static_cast<uint8_t>(0x80 >> (bit % kBitsPerByte));
  if (set) {
    bits_[bit / kBitsPerByte] |= mask;
  } else {
    bits_[bit / kBitsPerByte] &= static_cast<uint8_t>(~mask);
  }
}

bool CxbwPatternBitmap::SetBits(const uint8_t* bits, int n) {
  if (!bits || !IsSide(n)) return false;
  // Both arguments are checked before this point, so size and bits change together or not at all.
  size_ = n;
  bits_.assign(bits, bits + BytesOfSide(n));
  return true;
}

int CxbwPatternBitmap::GetBits(uint8_t* buffer, int length) const {
  if (bits_.empty()) return 0;
  const int needed = static_cast<int>(bits_.size());
  // Tested before the length comparison, so that a size query is not taken for a buffer that is
  // too small.
  if (!buffer || length == 0) return needed;
  if (length < needed) return 0;
  std::copy(bits_.begin(), bits_.end(), buffer);
  return needed;
}

std::u16string CxbwPatternBitmap::Text() const {
  if (bits_.empty()) return {};
  constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  const size_t rowBytes = static_cast<size_t>(size_) / kBitsPerByte;
  std::u16string text;
  text.reserve(static_cast<size_t>(TextLength(size_)));
  for (size_t i = 0; i < bits_.size(); ++i) {
    // The separator goes before the first byte of each row except row 0, so the text has none at
    // its end.
    if (i != 0 && i % rowBytes == 0) text += u',';
    text += kDigits[bits_[i] >> 4];
    text += kDigits[bits_[i] & 0xF];
  }
  return text;
}

int CxbwPatternBitmap::ToText(char16_t* buffer, int length) const {
  if (bits_.empty()) return 0;
  // Counts the NUL: a side of 8 needs 8 * (2 + 1) = 24 characters, 23 of them text.
  const int needed = TextLength(size_);
  if (!buffer || length == 0) return needed;
  if (length < needed) return 0;
  const std::u16string text = Text();
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
  return needed;
}

int CxbwPatternBitmap::ParseTextSize(std::u16string_view text) {
  int n = 0;
  for (int side : kHatchSides) {
    // The four lengths are all different, so the length alone settles the side. TextLength counts
    // the NUL, which the view does not hold, hence the - 1.
    if (static_cast<int>(text.size()) == TextLength(side) - 1) n = side;
  }
  if (n == 0) return 0;
  const size_t rowDigits = static_cast<size_t>(n / 4);
  for (size_t at = 0; at < text.size(); ++at) {
    // A row and its separator take rowDigits + 1 characters. For side 8 the commas fall at 2, 5
    // and so on up to 20, and the last character, 22, must be a digit.
    const bool separator = at % (rowDigits + 1) == rowDigits;
    if (separator ? text[at] != u',' : Nibble(text[at]) < 0) return 0;
  }
  return n;
}

bool CxbwPatternBitmap::FromText(std::u16string_view text, int n) {
  // This check also guarantees that every digit position below holds a valid digit, so Nibble
  // cannot answer -1 in the loop.
  if (ParseTextSize(text) != n) return false;
  std::vector<uint8_t> bits(BytesOfSide(n));
  const size_t rowBytes = static_cast<size_t>(n / kBitsPerByte);
  const size_t rowChars = rowBytes * 2 + 1;  // the digits and the ","
  for (size_t i = 0; i < bits.size(); ++i) {
    // Skips whole rows with their commas, then the bytes before this one in its row. For side 16,
    // byte 3 is the second byte of row 1: 1 * 5 + 1 * 2 = 7.
    const size_t at = (i / rowBytes) * rowChars + (i % rowBytes) * 2;
    bits[i] = static_cast<uint8_t>(Nibble(text[at]) << 4 | Nibble(text[at + 1]));
  }
  size_ = n;
  bits_ = std::move(bits);
  return true;
}

// Works into a second bitmap because the old pixels are read throughout the loops. Scaling down
// and back up does not restore the original, as pixels are merged on the way down.
void CxbwPatternBitmap::Rescale(int m) {
  if (!IsSide(m) || m == size_) return;
  if (bits_.empty()) {
    size_ = m;
    return;
  }
  CxbwPatternBitmap scaled(m);
  // Allocated up front so that an old bitmap with bits stays present after scaling, even if no
  // pixel in it is set.
  scaled.bits_.assign(BytesOfSide(m), 0);
  const int n = size_;
  if (m > n) {
    // Each new pixel repeats the old pixel it falls on.
    for (int y = 0; y < m; ++y) {
      // From 8 to 24, x * 8 / 24 gives each old column three new ones. From 16 to 24 the repeats
      // are uneven: new columns 0, 1, 2 take old columns 0, 0, 1.
      for (int x = 0; x < m; ++x) scaled.SetPixel(x, y, GetPixel(x * n / m, y * n / m));
    }
  } else {
    // Black (set) wins: an old pixel sets the new one it falls into.
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        // From 24 to 16, old columns 0, 1, 2 fall into new columns 0, 0, 1. Clear pixels are
        // skipped rather than written, as writing them could erase a bit set by an earlier pixel
        // of the same target.
        if (GetPixel(x, y)) scaled.SetPixel(x * m / n, y * m / n, true);
      }
    }
  }
  *this = std::move(scaled);
}

void CxbwPatternBitmap::Invert() {
  // An empty bitmap stands for all background, so it needs real zero bytes before they can be
  // flipped to foreground.
  if (bits_.empty()) bits_.assign(BytesOfSide(size_), 0);
  for (uint8_t& byte : bits_) byte = static_cast<uint8_t>(~byte);
}

bool CxbwPatternBitmap::FromHatchStyle(int style) {
  if (style < 1 || style > kStockStyles) return false;
  // The style drawn white on black into a one-bit image: its white dots
  // are the set bits. The bitmap changes only once the image is drawn, so
  // a failure leaves it as it was (an empty one empty).
  GciBitmapDescription image{kStockSide, kStockSide, 1, 0xFFFFFF, nullptr, 0};
  HGCI context = GciCreateBitmap(nullptr, &image);
  if (!context) return false;
  // Styles count from 1 here, so style 1 maps to the library's first style.
  GciSetHatch(context, style + GCI_HATCH_FIRST_STYLE - 1);
  GciSetFillColor(context, 0xFFFFFF);
  GciSetHatchBkColor(context, 0);
  GciSetFillMode(context, GCI_FILL_OFF);
  GciSetBrushOrigin(context, 0, 0, 0);
  GciBeginFill(context);
  // Reaches two units past the image to the right and below, so that the fill covers all 8 x 8
  // pixels.
  GciRectangle(context, 0, 0, kStockSide + 2, kStockSide + 2);
  GciEndFill(context);
  std::vector<uint8_t> rows(kStockSide);
  const auto* bits = static_cast<const uint8_t*>(image.bits);
  // Eight one-bit pixels fill just the first byte of a row, and the stride steps over any padding
  // after it. The bytes are copied out before the context is freed.
  for (int y = 0; y < kStockSide; ++y) rows[static_cast<size_t>(y)] = bits[y * image.stride];
  GciFreeBitmap(context);
  size_ = kStockSide;
  bits_ = std::move(rows);
  return true;
}

void CxbwPatternBitmap::Paint(HGCI context, const RECT& rect, COLORREF foreground,
                              COLORREF background) const {
  // The size, not the bits, decides whether there is anything to paint: an empty bitmap still
  // covers the rectangle with the background colour.
  if (size_ == 0 || !context) return;
  // The image's resolution follows the context's units; a pixel context
  // (the controls' own) draws the image dot for dot.
  GciViewport viewport{};
  GciGetViewport(context, &viewport);
  // Zero bytes standing in for an empty bitmap. They must stay alive until the region has been
  // created from them.
  const std::vector<uint8_t> clear(BytesOfSide(size_), 0);
  const GciRegionDescription pattern{GCI_REGION_PATTERN,
                                     size_,
                                     size_,
                                     size_ / kBitsPerByte,
                                     foreground,
                                     background,
                                     bits_.empty() ? clear.data() : bits_.data()};
  HGCIOBJ brush = nullptr;
  if (!GciCreateRegion(context, &pattern, &brush)) return;
  // The fill mode, brush origin and selected object are saved from here on and put back after
  // drawing, so the caller's context keeps its settings.
  const int fillMode = GciSetFillMode(context, GCI_FILL_OFF);
  POINT origin{};
  GciGetBrushOrigin(context, &origin);
  HGCIOBJ before = GciSelectObject(context, brush);
  // Starts the tiling at the rectangle's own corner, so the pattern does not shift with the
  // rectangle's position.
  GciSetBrushOrigin(context, rect.left, rect.top, 0);
  GciBeginFill(context);
  // The rectangle's right and bottom edges belong to the painted area, hence the + 1.
  GciRectangle(context, rect.left, rect.top, rect.right + 1, rect.bottom + 1);
  GciEndFill(context);
  // The earlier object is selected again before the brush is released, so the context is not left
  // holding a released brush.
  GciSelectObject(context, before);
  GciSetFillMode(context, fillMode);
  GciSetBrushOrigin(context, origin.x, origin.y, 0);
  GciReleaseObject(brush);
}

// ---- the pattern ----

IMPLEMENT_DYNCREATE(CxbwHatchingPattern, CObject)

CxbwHatchingPattern::CxbwHatchingPattern()
    : bitmaps_{CxbwPatternBitmap(8), CxbwPatternBitmap(16), CxbwPatternBitmap(24),
               CxbwPatternBitmap(32)} {}

// The results of SetText are ignored, so a text that cannot be read leaves an empty bitmap and no
// sign of the failure. Passing c_str() means a text ends at its first NUL.
CxbwHatchingPattern::CxbwHatchingPattern(const std::u16string& text8, const std::u16string& text16,
                                         const std::u16string& text24, const std::u16string& text32)
    : CxbwHatchingPattern() {
  SetText(8, text8.c_str());
  SetText(16, text16.c_str());
  SetText(24, text24.c_str());
  SetText(32, text32.c_str());
}

CxbwHatchingPattern::CxbwHatchingPattern(const uint8_t block[kHatchPatternBlockBytes])
    : CxbwHatchingPattern() {
  SetBlock(block);
}

int CxbwHatchingPattern::GetText(int n, char16_t* buffer, int length) const {
  HatchPatternSize size{};
  if (!HatchPatternSizeOf(n, &size)) return 0;
  const CxbwPatternBitmap& bitmap = Bitmap(size);
  const int needed = bitmap.ToText(nullptr, 0);
  if (needed == 0 || !buffer) return needed;
  // Checked here because ToText answers 0 for a short buffer and the needed length for a zero
  // length. With this test, both become -1 when a buffer is given.
  if (length < needed) return -1;
  return bitmap.ToText(buffer, length);
}

bool CxbwHatchingPattern::SetText(int n, const char16_t* text) {
  HatchPatternSize size{};
  if (!HatchPatternSizeOf(n, &size)) return false;
  CxbwPatternBitmap& bitmap = Bitmap(size);
  if (!text || !text[0]) {
    bitmap.Release();
    return true;
  }
  const std::u16string_view given(text);
  const int m = CxbwPatternBitmap::ParseTextSize(given);
  if (m == 0) return false;
  // Read at the text's own size and then scaled, so a 23-character text given for side 16 becomes
  // an enlarged 8 x 8 image. The member is replaced only at the end.
  CxbwPatternBitmap read(m);
  read.FromText(given, m);
  read.Rescale(n);
  bitmap = std::move(read);
  return true;
}

void CxbwHatchingPattern::GetBlock(uint8_t block[kHatchPatternBlockBytes]) const {
  // Clears the flags byte before bits are added to it, and leaves zeros in the places of absent
  // bitmaps, so equal patterns give equal blocks.
  std::fill(block, block + kHatchPatternBlockBytes, 0);
  for (size_t i = 0; i < kHatchPatternSizes; ++i) {
    // The length passed is exactly the room this size has in the block. A result of 0 means no
    // bits were copied, and the flag stays clear.
    if (bitmaps_[i].GetBits(block + kBlockOffsets[i], static_cast<int>(HatchPatternBytes(
                                                          static_cast<HatchPatternSize>(i)))) > 0) {
      block[0] |= static_cast<uint8_t>(1u << i);
    }
  }
}

void CxbwHatchingPattern::SetBlock(const uint8_t block[kHatchPatternBlockBytes]) {
  for (size_t i = 0; i < kHatchPatternSizes; ++i) {
    // Every bitmap is first replaced by an empty one of its side, so nothing of the old pattern
    // survives where the block's flag is clear.
    bitmaps_[i] = CxbwPatternBitmap(kHatchSides[i]);
    if (block[0] & (1u << i)) bitmaps_[i].SetBits(block + kBlockOffsets[i], kHatchSides[i]);
  }
}

void CxbwHatchingPattern::Paint(int n, HGCI context, const RECT& rect, COLORREF foreground,
                                COLORREF background) const {
  HatchPatternSize size{};
  if (HatchPatternSizeOf(n, &size)) Bitmap(size).Paint(context, rect, foreground, background);
}

bool CxbwHatchingPattern::CopyOut(HatchPatternSize size, std::span<uint8_t> out) const {
  const CxbwPatternBitmap& bitmap = Bitmap(size);
  // An empty span would be taken by GetBits as a size query and answered with a positive number,
  // so it has to be refused separately.
  return bitmap.GetBits(out.data(), static_cast<int>(out.size())) > 0 && !out.empty();
}

bool CxbwHatchingPattern::SetFromBytes(HatchPatternSize size, std::span<const uint8_t> bytes) {
  if (bytes.size() < HatchPatternBytes(size)) return false;
  return Bitmap(size).SetBits(bytes.data(), HatchPatternSide(size));
}

// ---- the table ----

IMPLEMENT_DYNCREATE(CxbwHatchingPatternTable, CObject)

CxbwHatchingPatternTable& CxbwHatchingPatternTable::operator=(
    const CxbwHatchingPatternTable& other) {
  // Copies the patterns only. The mark in handedOver_ stays as it is, since it records this
  // object's own address.
  if (&other != this) Copy(other);
  return *this;
}

// The pointer stays owned by the table. It survives additions, as the patterns are allocated one
// by one, but not the removal of its pattern or a reload of the table.
CxbwHatchingPattern* CxbwHatchingPatternTable::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return patterns_[static_cast<size_t>(index)].get();
}

// Destroys the pattern and moves the later ones down one index.
void CxbwHatchingPatternTable::RemoveAt(int index) {
  if (index < 0 || index >= GetCount()) return;
  patterns_.erase(patterns_.begin() + index);
}

CxbwHatchingPattern& CxbwHatchingPatternTable::Add(const std::u16string& text8,
                                                   const std::u16string& text16,
                                                   const std::u16string& text24,
                                                   const std::u16string& text32) {
  patterns_.push_back(std::make_unique<CxbwHatchingPattern>(text8, text16, text24, text32));
  return *patterns_.back();
}

int CxbwHatchingPatternTable::IndexOf(const CxbwHatchingPattern& pattern) const {
  for (size_t i = 0; i < patterns_.size(); ++i) {
    if (*patterns_[i] == pattern) return static_cast<int>(i);
  }
  return -1;
}

// Compares bitmaps rather than texts, because a temporary pattern is built first. Lower-case
// digits therefore match, and a text that cannot be read counts as an empty bitmap.
int CxbwHatchingPatternTable::IndexOf(const std::u16string& text8, const std::u16string& text16,
                                      const std::u16string& text24,
                                      const std::u16string& text32) const {
  return IndexOf(CxbwHatchingPattern(text8, text16, text24, text32));
}

void CxbwHatchingPatternTable::Append(const CxbwHatchingPatternTable& other) {
  // The count is taken before anything is added, so appending a table to itself doubles it instead
  // of running on without end.
  const size_t count = other.patterns_.size();
  for (size_t i = 0; i < count; ++i) {
    patterns_.push_back(std::make_unique<CxbwHatchingPattern>(*other.patterns_[i]));
  }
}

void CxbwHatchingPatternTable::Copy(const CxbwHatchingPatternTable& other) {
  // Without this test, copying a table onto itself would empty it before the patterns were read.
  if (&other == this) return;
  RemoveAll();
  Append(other);
}

CxbwHatchingPattern& CxbwHatchingPatternTable::NewEntry() {
  patterns_.push_back(std::make_unique<CxbwHatchingPattern>());
  return *patterns_.back();
}

std::vector<uint8_t> CxbwHatchingPatternTable::FileBytes() const {
  const size_t count = patterns_.size();
  // Header and index are reserved first as zeros, and bitmap bytes are then added behind them. A
  // table with one pattern that has just its 8 x 8 bitmap gets offset 16 + 16 = 32 and a total of
  // 40 bytes.
  std::vector<uint8_t> bytes(kPatternFileIndexStart + kPatternFileIndexRowBytes * count, 0);
  for (size_t e = 0; e < count; ++e) {
    for (size_t i = 0; i < kHatchPatternSizes; ++i) {
      const CxbwPatternBitmap& bitmap = patterns_[e]->Bitmap(static_cast<HatchPatternSize>(i));
      // Leaves the index entry at 0, which the loader reads as absent.
      if (bitmap.IsEmpty()) continue;
      const size_t offset = bytes.size();
      bytes.resize(offset + BytesOfSide(kHatchSides[i]));
      bitmap.GetBits(bytes.data() + offset, static_cast<int>(bytes.size() - offset));
      // The position is worked out from bytes.data() again after the resize, since growing the
      // vector may move its memory.
      shared::PutU32LE(
          bytes.data() + kPatternFileIndexStart + kPatternFileIndexRowBytes * e + 4 * i,
          static_cast<uint32_t>(offset));
    }
  }
  // The header is filled in last because the total size is known only once all bitmaps have been
  // added.
  std::memcpy(bytes.data(), kPatternFileMagic, sizeof kPatternFileMagic);
  shared::PutU32LE(bytes.data() + 4, kPatternFileVersion);
  shared::PutU32LE(bytes.data() + 8, static_cast<uint32_t>(bytes.size()));
  shared::PutU32LE(bytes.data() + kPatternFileHeaderBytes, static_cast<uint32_t>(count));
  return bytes;
}

bool CxbwHatchingPatternTable::LoadFileBytes(std::span<const uint8_t> file) {
  if (file.size() < kPatternFileHeaderBytes ||
      !std::equal(std::begin(kPatternFileMagic), std::end(kPatternFileMagic), file.begin()) ||
      shared::ReadU32LE(file.data() + 4) != kPatternFileVersion) {
    return false;
  }
  const uint64_t total = shared::ReadU32LE(file.data() + 8);
  if (file.size() < total || total < kPatternFileIndexStart) return false;
  // Only the total size counts as the file's data: the count, the index and
  // every offset with its bitmap's bytes must lie inside it.
  const std::span<const uint8_t> data = file.first(static_cast<size_t>(total));
  const uint64_t count = shared::ReadU32LE(data.data() + kPatternFileHeaderBytes);
  // Dividing the room left avoids multiplying an unchecked count. A total of 48 leaves 32 bytes
  // and so allows at most 2 patterns. It also bounds the reserve below.
  if (count > (total - kPatternFileIndexStart) / kPatternFileIndexRowBytes) return false;
  std::vector<std::unique_ptr<CxbwHatchingPattern>> loaded;
  loaded.reserve(static_cast<size_t>(count));
  for (uint64_t e = 0; e < count; ++e) {
    const uint8_t* row = data.data() + kPatternFileIndexStart + kPatternFileIndexRowBytes * e;
    uint8_t block[kHatchPatternBlockBytes] = {};
    for (size_t i = 0; i < kHatchPatternSizes; ++i) {
      const uint64_t offset = shared::ReadU32LE(row + 4 * i);
      if (offset == 0) continue;
      const size_t bytes = BytesOfSide(kHatchSides[i]);
      // The first test keeps the subtraction in the second from wrapping below zero.
      if (offset > total || total - offset < bytes) return false;
      block[0] |= static_cast<uint8_t>(1u << i);
      std::memcpy(block + kBlockOffsets[i], data.data() + offset, bytes);
    }
    // The pattern is built from a block assembled for this row, whose flags are set only for the
    // bitmaps found.
    loaded.push_back(std::make_unique<CxbwHatchingPattern>(block));
  }
  // Reached only when every row has been read, so a bad offset in the last pattern still leaves
  // the old table whole.
  patterns_ = std::move(loaded);
  return true;
}

bool CxbwHatchingPatternTable::LoadFile(const char16_t* path) {
  if (!path || !path[0]) return false;
  // The header first: only a file that is ours and holds the total size it
  // claims has that many bytes read. Running out of memory on the way
  // answers false with the table unchanged.
  try {
    std::ifstream file(FilePath(path), std::ios::binary);
    if (!file) return false;
    std::vector<uint8_t> bytes(kPatternFileHeaderBytes);
    if (!file.read(reinterpret_cast<char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()))) {
      return false;
    }
    if (!std::equal(std::begin(kPatternFileMagic), std::end(kPatternFileMagic), bytes.begin()) ||
        shared::ReadU32LE(bytes.data() + 4) != kPatternFileVersion) {
      return false;
    }
    const uint32_t total = shared::ReadU32LE(bytes.data() + 8);
    // Keeps the subtraction of the header size further down from wrapping. LoadFileBytes then
    // applies its stricter minimum of 16.
    if (total < kPatternFileHeaderBytes) return false;
    file.seekg(0, std::ios::end);
    const std::streamoff length = file.tellg();
    // Compared before the buffer grows, so a large claimed total in a short file causes no large
    // allocation.
    if (!file || length < 0 || static_cast<uint64_t>(length) < total) return false;
    // The first 12 bytes are already in the buffer, so reading resumes after them.
    file.seekg(static_cast<std::streamoff>(kPatternFileHeaderBytes));
    bytes.resize(total);
    if (!file.read(reinterpret_cast<char*>(bytes.data() + kPatternFileHeaderBytes),
                   static_cast<std::streamsize>(total - kPatternFileHeaderBytes))) {
      return false;
    }
    return LoadFileBytes(bytes);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool CxbwHatchingPatternTable::SaveFile(const char16_t* path) const {
  if (!path || !path[0]) return false;
  // Written whole or not at all: a failed save leaves the old file.
  return win::ReplaceFileContents(FilePath(path), FileBytes()) == 0;
}

// ---- the earlier store interface ----

std::u16string HatchPatternRowsText(const HatchPatternEntry& entry, HatchPatternSize size) {
  return entry.Bitmap(size).Text();
}

// Compares texts exactly, unlike the table's IndexOf: stored bitmaps are written with upper-case
// digits, so a text with lower-case letters never matches. An empty text matches only an empty
// bitmap.
int32_t FindHatchPattern(const HatchPatternStore& store, const HatchPatternTexts& texts) {
  for (size_t i = 0; i < store.Count(); ++i) {
    bool equal = true;
    for (size_t size = 0; size < kHatchPatternSizes && equal; ++size) {
      equal =
          HatchPatternRowsText(store.Entry(i), static_cast<HatchPatternSize>(size)) == texts[size];
    }
    if (equal) return static_cast<int32_t>(i);
  }
  return -1;
}

void AddHatchPattern(HatchPatternStore& store, const HatchPatternTexts& texts) {
  // The entry is added before any text is read, so four empty texts still append a pattern with no
  // bits.
  HatchPatternEntry& entry = store.NewEntry();
  for (size_t size = 0; size < kHatchPatternSizes; ++size) {
    const std::u16string& text = texts[size];
    if (text.empty()) continue;
    const auto patternSize = static_cast<HatchPatternSize>(size);
    const size_t rowBytes = static_cast<size_t>(kHatchSides[size]) / kBitsPerByte;
    std::vector<uint8_t> bytes(HatchPatternBytes(patternSize));
    size_t at = 0;
    for (size_t i = 0; i < bytes.size() && at < text.size(); ++i) {
      // Steps over one character between rows without checking that it is a comma. For side 8,
      // "80,40" gives the bytes 0x80 and 0x40, and the other six stay 0.
      if (i != 0 && i % rowBytes == 0) ++at;
      uint8_t value = 0;
      for (int digit = 0; digit < 2 && at < text.size(); ++digit, ++at) {
        // A character that is no digit counts as 0. If the text ends after one digit of a pair,
        // that digit lands in the low half: "8" gives 0x08.
        value = static_cast<uint8_t>(value << 4 | std::max(0, Nibble(text[at])));
      }
      bytes[i] = value;
    }
    entry.SetFromBytes(patternSize, bytes);
  }
}

// The store is built on the first call and shared by all callers. Its table's mark makes the
// live-address registry while the store is still being built, so the registry is destroyed after
// the store.
AttributePatternStore& GetAttributePatternStore() {
  static AttributePatternStore store;
  return store;
}

}  // namespace core
