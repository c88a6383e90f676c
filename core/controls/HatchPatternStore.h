// The hatching pattern table: the user's own two-colour fill patterns that
// the hatching pattern pickers offer, and the process's store of them with
// the user's line patterns.
//
// A pattern bitmap is an N x N square (N 8, 16, 24 or 32) of one bit a
// pixel, row by row, N / 8 bytes a row, most significant bit first: pixel
// (x, y) is bit x + N * y, in byte (x + N * y) / 8 under the mask
// 0x80 >> ((x + N * y) mod 8). A set bit is a foreground pixel. A bitmap
// without bits is empty: all background.
//
// A pattern (CxbwHatchingPattern) holds four bitmaps, one of each size
// (8 x 8 bits in 8 bytes, 16 x 16 in 32, 24 x 24 in 72, 32 x 32 in 128).
// Patterns are exchanged as hexadecimal texts (N rows of two upper-case
// digits a byte, joined by ","), as a 241-byte block (a flags byte, bit k
// set when the bitmap of size 8 (k + 1) is present, then the four bitmaps'
// bits at offsets 1, 9, 41 and 113) and as the pattern file the table
// loads and saves (all numbers little-endian 32-bit): "BWUP", version
// 0x00010001, the file's total size, the count of patterns, then per
// pattern four offsets from the file's start of its bitmaps of the sizes 8
// to 32 (0 for an absent one), then the bits of every present bitmap.
#pragma once

#include "HandedOverObject.h"
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "LinePatternList.h"
#include "win/Geometry.h"
#include "win/SystemInfo.h"
#include "win/WinTypes.h"
#include "zidu/Object.h"

// The graphics library's context (bwgci/GciContext.h), which the pattern
// bitmaps paint through; the folders that only keep patterns need not
// reach the library's headers.
struct GciContext;
using HGCI = GciContext*;

namespace core {

// The four sizes, in the order the block and the file keep them.
enum class HatchPatternSize { A, B, C, D };
inline constexpr size_t kHatchPatternSizes = 4;
inline constexpr size_t kHatchPatternBlockBytes = 241;

// The bytes of a bitmap of the size: side x side / 8.
size_t HatchPatternBytes(HatchPatternSize size);
// The side of the size (8 to 32), and the size of a side (false for
// another side).
int HatchPatternSide(HatchPatternSize size);
bool HatchPatternSizeOf(int side, HatchPatternSize* size);

class CxbwPatternBitmap {
 public:
  explicit CxbwPatternBitmap(int size = 8) : size_(size) {}

  int Size() const { return size_; }
  bool IsEmpty() const { return bits_.empty(); }
  // Clear for an empty bitmap or a pixel outside the square.
  bool GetPixel(int x, int y) const;
  // Nothing outside the square; an empty bitmap first gets zeroed bits.
  void SetPixel(int x, int y, bool set);
  // Releases the bits: every pixel background, the size kept.
  void Release() { bits_.clear(); }

  // Sizes the bitmap to n (8, 16, 24 or 32) and copies n x n / 8 bytes;
  // false for null bits or another n.
  bool SetBits(const uint8_t* bits, int n);
  // n x n / 8, the bits copied when the buffer holds them; 0 when empty or
  // the buffer too small; a null buffer or zero length only answers it.
  int GetBits(uint8_t* buffer, int length) const;
  // The text with its NUL into the buffer: its length with the NUL; 0 when
  // empty or the buffer too small; a null buffer or zero length only
  // answers the length.
  int ToText(char16_t* buffer, int length) const;
  std::u16string Text() const;
  // Sizes the bitmap to n and reads the rows of a text ParseTextSize gives
  // n for; false, nothing changed, for another text.
  bool FromText(std::u16string_view text, int n);
  // The side a text's length gives (23: 8, 79: 16, 167: 24, 287: 32) when
  // its rows are that side / 4 hexadecimal digits (either case) joined by
  // ","; else 0.
  static int ParseTextSize(std::u16string_view text);
  // Scales the bitmap to m x m as a black-on-white stretch does: enlarging
  // repeats pixels, shrinking keeps a pixel set when any pixel it takes the
  // place of is. An empty bitmap only takes the size; m is one of the four.
  void Rescale(int m);
  // Inverts every bit (an empty bitmap becomes all foreground).
  void Invert();
  // The 8 x 8 image of the stock hatching style (1 to 90) drawn through the
  // graphics library; false, nothing changed, for another style or when
  // the library cannot make its image.
  bool FromHatchStyle(int style);
  // Tiles the bitmap over the rectangle (right and bottom inside it) from
  // its top-left corner: set bits in foreground, clear ones in background.
  void Paint(HGCI context, const RECT& rect, COLORREF foreground, COLORREF background) const;

  bool operator==(const CxbwPatternBitmap& other) const {
    return size_ == other.size_ && bits_ == other.bits_;
  }

 private:
  int size_;
  std::vector<uint8_t> bits_;
};

class CxbwHatchingPattern : public CObject {
  DECLARE_DYNCREATE(CxbwHatchingPattern)

 public:
  CxbwHatchingPattern();
  // From four texts, one a size (see SetText; an unreadable text leaves
  // that size empty).
  CxbwHatchingPattern(const std::u16string& text8, const std::u16string& text16,
                      const std::u16string& text24, const std::u16string& text32);
  explicit CxbwHatchingPattern(const uint8_t block[kHatchPatternBlockBytes]);

  // The bitmap of side n (8, 16, 24 or 32).
  CxbwPatternBitmap& Bitmap(HatchPatternSize size) { return bitmaps_[static_cast<size_t>(size)]; }
  const CxbwPatternBitmap& Bitmap(HatchPatternSize size) const {
    return bitmaps_[static_cast<size_t>(size)];
  }

  // The text of the bitmap of side n into the buffer: the length the text
  // needs with its NUL for a null buffer, -1 for a buffer too small, 0 for
  // an empty bitmap or another n, else the text's length with the NUL.
  int GetText(int n, char16_t* buffer, int length) const;
  // A null or empty text empties the bitmap of side n; another text is read
  // at the size its length gives and scaled to n. False, the bitmap
  // unchanged, for a text ParseTextSize refuses or another n.
  bool SetText(int n, const char16_t* text);
  void GetBlock(uint8_t block[kHatchPatternBlockBytes]) const;
  void SetBlock(const uint8_t block[kHatchPatternBlockBytes]);
  void Paint(int n, HGCI context, const RECT& rect, COLORREF foreground, COLORREF background) const;

  // The earlier entry interface of the pattern store, kept for its callers.
  bool IsSet(HatchPatternSize size) const { return !Bitmap(size).IsEmpty(); }
  // Copies the bitmap into out (at least HatchPatternBytes(size) bytes);
  // false, out untouched, when it is empty or out too small.
  bool CopyOut(HatchPatternSize size, std::span<uint8_t> out) const;
  // Sets the bitmap from the first HatchPatternBytes(size) bytes; false,
  // nothing changed, when fewer are given.
  bool SetFromBytes(HatchPatternSize size, std::span<const uint8_t> bytes);
  void Clear(HatchPatternSize size) { Bitmap(size).Release(); }

  bool operator==(const CxbwHatchingPattern& other) const { return bitmaps_ == other.bitmaps_; }

 private:
  std::array<CxbwPatternBitmap, kHatchPatternSizes> bitmaps_;
};
using HatchPatternEntry = CxbwHatchingPattern;

class CxbwHatchingPatternTable : public CObject {
  DECLARE_DYNCREATE(CxbwHatchingPatternTable)

 public:
  // Handed to controls by address (HandedOverObject.h).
  static constexpr bool kHandedOver = true;

 private:
  CBxHandedOverMark<CxbwHatchingPatternTable> handedOver_{this};

 public:
  CxbwHatchingPatternTable() = default;
  CxbwHatchingPatternTable(const CxbwHatchingPatternTable& other) { Append(other); }
  CxbwHatchingPatternTable& operator=(const CxbwHatchingPatternTable& other);
  CxbwHatchingPatternTable(CxbwHatchingPatternTable&&) = default;
  CxbwHatchingPatternTable& operator=(CxbwHatchingPatternTable&&) = default;

  int GetCount() const { return static_cast<int>(patterns_.size()); }
  // Null outside 0 to count - 1.
  CxbwHatchingPattern* GetAt(int index) const;
  void RemoveAll() { patterns_.clear(); }
  // Removes the pattern at the index; nothing outside the table.
  void RemoveAt(int index);
  // Appends a pattern of the four texts and answers it.
  CxbwHatchingPattern& Add(const std::u16string& text8, const std::u16string& text16,
                           const std::u16string& text24, const std::u16string& text32);
  // The index of the first equal pattern, -1 when none is.
  int IndexOf(const CxbwHatchingPattern& pattern) const;
  int IndexOf(const std::u16string& text8, const std::u16string& text16,
              const std::u16string& text24, const std::u16string& text32) const;
  // Adds a copy of every pattern of the other table; Copy first empties
  // this one.
  void Append(const CxbwHatchingPatternTable& other);
  void Copy(const CxbwHatchingPatternTable& other);
  // Replaces the patterns with the pattern file's. False, the table
  // unchanged, for a null or empty path, a file that cannot be read, a
  // wrong magic or version, a file shorter than its total size, or a count
  // or an offset (with its bitmap's bytes) that does not fit in the total
  // size.
  bool LoadFile(const char16_t* path);
  // Writes the table as a pattern file whole in place of the file; false,
  // the old file kept, for a null or empty path or a file that cannot be
  // written.
  bool SaveFile(const char16_t* path) const;
  // The file's bytes, and the reading of them LoadFile makes.
  std::vector<uint8_t> FileBytes() const;
  bool LoadFileBytes(std::span<const uint8_t> bytes);

  // The earlier interface of the pattern store, kept for its callers.
  void Clear() { RemoveAll(); }
  // A new pattern, all bitmaps empty, at the end.
  CxbwHatchingPattern& NewEntry();
  size_t Count() const { return patterns_.size(); }
  // By index from 0; the caller keeps within Count().
  CxbwHatchingPattern& Entry(size_t index) { return *patterns_[index]; }
  const CxbwHatchingPattern& Entry(size_t index) const { return *patterns_[index]; }

 private:
  std::vector<std::unique_ptr<CxbwHatchingPattern>> patterns_;
};
using HatchPatternStore = CxbwHatchingPatternTable;

// The text of one bitmap of an entry; the empty text for an empty one.
std::u16string HatchPatternRowsText(const HatchPatternEntry& entry, HatchPatternSize size);

// The four pattern texts of an entry (8 to 32 pixels), as above.
using HatchPatternTexts = std::array<std::u16string, kHatchPatternSizes>;

// The index of the entry whose four texts are these, -1 when none is.
int32_t FindHatchPattern(const HatchPatternStore& store, const HatchPatternTexts& texts);
// Appends an entry read from the texts as the component writes them: an
// empty text leaves that bitmap empty; the rows' digits are read two a
// byte, one separator skipped after each row, whatever the text's length
// (a short text leaves the rest 0).
void AddHatchPattern(HatchPatternStore& store, const HatchPatternTexts& texts);

// The process's store: its hatching patterns and its line pattern list.
struct AttributePatternStore {
  HatchPatternStore hatches;
  LinePatternList linePatterns;
};
AttributePatternStore& GetAttributePatternStore();

}  // namespace core
