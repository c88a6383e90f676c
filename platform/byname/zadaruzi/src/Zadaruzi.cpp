// The stand-in of the maker's image filter library "ZADARUZI.DLL". Its
// filters are plain: 0 inverts the picture's colours, 1 turns it grey,
// every other filter (among them the preview's effect kinds 3 to 7, 14, 18
// and 19) answers an unchanged copy and keeps the words of its parameter
// block. Its probe entries let a caller ask for an error or a malformed
// answer and read back the runs made since the library was loaded.
#include "zadaruzi/Zadaruzi.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "win/Gdi.h"
#include "win/GlobalMemory.h"
#include "win/PointerHandles.h"

// Runs two families of image entries over packed DIBs, a header followed by an optional colour
// table and the pixel rows. The filter entry records its call, gives a scripted answer if one is
// set, and otherwise edits a fresh copy of the picture. The vector entries work on 24-bit pictures
// in steps: a segmentation block is made, an outline is built from it, and both are given back
// through their own free entries. Two file-wide states without locks carry the settings, the call
// record and the count of results still held from one call to the next.
#define BW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr uint32_t kHeaderBytes = 40;
constexpr int32_t kFailedError = 3;
constexpr int32_t kInvertFilter = 0;
constexpr int32_t kGreyFilter = 1;

// Lives as long as the library is loaded: the scripted error and shape stay in force until they
// are set again, and calls only grows.
struct FilterState {
  int32_t progress = 1;
  int32_t error = 0;
  int32_t shape = zadaruzi::kFilteredPicture;
  std::vector<zadaruzi::FilterCall> calls;
};

FilterState state;

// Filled by LayoutOf only when it answers true; Total is the byte count to allocate and copy for
// the whole packed picture.
struct Layout {
  uint32_t colourBytes = 0;
  uint32_t bitsBytes = 0;
  uint32_t Total() const { return kHeaderBytes + colourBytes + bitsBytes; }
};

// The sizes of a packed picture's parts; false when its header is not one
// the filters read.
bool LayoutOf(const BITMAPINFOHEADER& header, Layout& layout) {
  if (header.biSize != kHeaderBytes || header.biWidth <= 0 || header.biHeight == 0) return false;
  const uint32_t bits = header.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 gives 4
  // words, so 16 bytes. The 64-bit type keeps a large width from overflowing.
  const uint64_t stride = (static_cast<uint64_t>(header.biWidth) * bits + 31) / 32 * 4;
  // A negative height marks a top-down picture. It is widened before the negation because the
  // lowest int32_t has no positive counterpart in 32 bits.
  const uint64_t rows = header.biHeight < 0 ? -static_cast<int64_t>(header.biHeight)
                                            : static_cast<uint64_t>(header.biHeight);
  // Up to 8 bits a zero biClrUsed means the full table, so 8 bits give 256 colours and 1024 bytes.
  // Deeper pictures are taken to have no table.
  const uint32_t colours = bits <= 8 ? (header.biClrUsed ? header.biClrUsed : 1u << bits) : 0;
  const uint64_t bitsBytes = stride * rows;
  // Keeps the pixel bytes within 31 bits, so the narrowing cast below loses nothing.
  if (bitsBytes > UINT32_MAX / 2) return false;
  layout.colourBytes = colours * 4;
  layout.bitsBytes = static_cast<uint32_t>(bitsBytes);
  return true;
}

// Works in place on the copy. A picture with a colour table has only its table inverted; the
// pixels are indices and must stay as they are.
void Invert(uint8_t* block, const BITMAPINFOHEADER& header, const Layout& layout) {
  uint8_t* colours = block + kHeaderBytes;
  if (layout.colourBytes) {
    for (uint32_t i = 0; i < layout.colourBytes; i += 4) {
      // The fourth byte of a table entry is no colour and is left alone.
      for (uint32_t c = 0; c < 3; ++c) colours[i + c] = static_cast<uint8_t>(~colours[i + c]);
    }
    return;
  }
  uint8_t* bits = colours;
  // At 32 bits the step of 4 and width of 3 skip the fourth byte of a pixel. At 16 and 24 bits the
  // bytes are flipped one by one, row padding included.
  const uint32_t step = header.biBitCount == 32 ? 4 : 1;
  const uint32_t width = header.biBitCount == 32 ? 3 : 1;
  for (uint32_t i = 0; i + width <= layout.bitsBytes; i += step) {
    for (uint32_t c = 0; c < width; ++c) bits[i + c] = static_cast<uint8_t>(~bits[i + c]);
  }
}

void Grey(uint8_t* block, const BITMAPINFOHEADER& header, const Layout& layout) {
  const auto greyOf = [](uint8_t* p) {
    // The bytes lie in the order blue, green, red. The weights add up to 256, so the shift by 8
    // keeps white at 255; pure red gives 255 * 77 >> 8 = 76.
    const uint8_t g = static_cast<uint8_t>((p[0] * 29 + p[1] * 150 + p[2] * 77) >> 8);
    p[0] = p[1] = p[2] = g;
  };
  uint8_t* colours = block + kHeaderBytes;
  if (layout.colourBytes) {
    for (uint32_t i = 0; i < layout.colourBytes; i += 4) greyOf(colours + i);
    return;
  }
  // A 16-bit pixel packs its channels across two bytes, so the bytewise weighting cannot apply and
  // the picture stays unchanged.
  if (header.biBitCount < 24) return;
  const uint32_t step = header.biBitCount / 8;
  for (uint32_t i = 0; i + step <= layout.bitsBytes; i += step) greyOf(colours + i);
}

// A malformed answer of the shape asked for.
void* MalformedAnswer(int32_t shape) {
  // The 16 bytes are the pixels of a 2 by 2 picture at 24 bits: two rows of 6 bytes, padded to 8.
  // calloc leaves them black.
  auto* header = static_cast<BITMAPINFOHEADER*>(std::calloc(1, kHeaderBytes + 16));
  if (!header) return nullptr;
  // One field is spoiled for each shape tested here and the rest stays regular, so a caller's
  // check of that field is what gets exercised.
  header->biSize = shape == zadaruzi::kHeaderSizeNot40 ? 12 : kHeaderBytes;
  header->biWidth =
      shape == zadaruzi::kZeroWidth ? 0 : (shape == zadaruzi::kNegativeWidth ? -2 : 2);
  header->biHeight = shape == zadaruzi::kZeroHeight ? 0 : 2;
  header->biPlanes = 1;
  header->biBitCount = 24;
  return header;
}

}  // namespace

// The answer is a malloc block that is not kept here, so it passes to the caller. Null comes back
// both for a failure and for the scripted missing picture; only the error value tells them apart.
BW_EXPORT void* IFLT_ExecuteFilter(int32_t filter, const void* image, void* parameters,
                                   int32_t* error) {
  zadaruzi::FilterCall call{filter, state.progress, -1, 0, {}};
  if (parameters) {
    call.parameterCount = zadaruzi::ParameterWords(filter);
    std::memcpy(call.parameters, parameters, sizeof(int32_t) * call.parameterCount);
    call.firstWord = call.parameters[0];
  }
  // Recorded before the first check, so runs that fail or give a scripted answer are counted too.
  state.calls.push_back(call);
  if (error) *error = 0;
  // A scripted error wins over a scripted shape, and neither looks at the image.
  if (state.error) {
    if (error) *error = state.error;
    return nullptr;
  }
  if (state.shape == zadaruzi::kNoPicture) return nullptr;
  if (state.shape != zadaruzi::kFilteredPicture) return MalformedAnswer(state.shape);
  BITMAPINFOHEADER header{};
  Layout layout;
  // The comma expression copies the header only once image is known not to be null, then has it
  // checked before its sizes are used.
  if (!image || (std::memcpy(&header, image, sizeof header), !LayoutOf(header, layout))) {
    if (error) *error = kFailedError;
    return nullptr;
  }
  auto* out = static_cast<uint8_t*>(std::malloc(layout.Total()));
  if (!out) {
    if (error) *error = 2;
    return nullptr;
  }
  std::memcpy(out, image, layout.Total());
  if (filter == kInvertFilter) Invert(out, header, layout);
  if (filter == kGreyFilter) Grey(out, header, layout);
  return out;
}

// Answers the old flag so that a caller can put it back; the flag itself only shows up in the
// recorded calls and in BwZadaruziProgress.
BW_EXPORT int32_t IFLT_EnableProgressBar(int32_t flag) {
  const int32_t previous = state.progress;
  state.progress = flag;
  return previous;
}

BW_EXPORT void BwZadaruziAnswerWith(int32_t error, int32_t shape) {
  state.error = error;
  state.shape = shape;
}

// Answers the number of runs recorded, not of those copied: with 5 runs and a capacity of 3 it
// copies the oldest 3 and answers 5. A null calls just asks for the number.
BW_EXPORT int32_t BwZadaruziCalls(zadaruzi::FilterCall* calls, int32_t capacity) {
  const int32_t count = static_cast<int32_t>(state.calls.size());
  for (int32_t i = 0; calls && i < std::min(count, capacity); ++i) calls[i] = state.calls[i];
  return count;
}

BW_EXPORT int32_t BwZadaruziProgress() { return state.progress; }

// The raster-to-vector entries. The stand-in's pipeline is plain: grey
// scale, edges and thinning copy the picture, binarisation splits it at
// the level by luminance, and the line segmentation takes the dark pixels'
// bounding box, which the vectorising turns into one closed outline.
namespace {

// Used both as the proposed level and as the limit for dark pixels in the segmentation. Binarised
// pixels are 0 or 255, so they fall on the right side of it whatever level split them.
constexpr int32_t kProposedLevel = 128;

// The bounds are inclusive. The flag any tells an empty result from a single dark pixel at 0, 0,
// whose bounds are also all zero.
struct Segments {
  bool any = false;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct VectorState {
  // Counts segment blocks and outline blocks together, up when one is handed out and down when it
  // is freed.
  int32_t liveResults = 0;
  int32_t gauge = 0;
  int32_t outBorderLuminance = -1;
};

VectorState vectorState;

// The block size of a packed DIB without colour table; 0 when unreadable.
uint32_t PackedSize(const void* image, BITMAPINFOHEADER& header) {
  if (!image) return 0;
  std::memcpy(&header, image, sizeof header);
  Layout layout;
  if (!LayoutOf(header, layout) || header.biBitCount != 24) return 0;
  return kHeaderBytes + layout.bitsBytes;
}

uint8_t LuminanceAt(const uint8_t* pixel) {
  return static_cast<uint8_t>((pixel[0] * 29 + pixel[1] * 150 + pixel[2] * 77) >> 8);
}

// The target must have room for the whole packed source and must not overlap it; its size cannot
// be checked here.
int32_t CopyImage(const void* source, void* target) {
  BITMAPINFOHEADER header{};
  const uint32_t size = PackedSize(source, header);
  if (!size || !target) return 1;
  std::memcpy(target, source, size);
  return 0;
}

}  // namespace

BW_EXPORT int32_t IFLT_ReverseScanLine(const void* source, void* target) {
  BITMAPINFOHEADER header{};
  const uint32_t size = PackedSize(source, header);
  if (!size || !target) return 1;
  const uint32_t rows =
      static_cast<uint32_t>(header.biHeight < 0 ? -header.biHeight : header.biHeight);
  // LayoutOf has refused a height of 0, so the division is defined, and it is exact because the
  // size was built as stride times rows.
  const uint32_t stride = (size - kHeaderBytes) / rows;
  std::memcpy(target, source, kHeaderBytes);
  const auto* from = static_cast<const uint8_t*>(source) + kHeaderBytes;
  auto* to = static_cast<uint8_t*>(target) + kHeaderBytes;
  for (uint32_t y = 0; y < rows; ++y) {
    // With 3 rows, row 0 is taken from row 2. Source and target must be separate blocks, or rows
    // would be overwritten before they are read.
    std::memcpy(to + uint64_t(stride) * y, from + uint64_t(stride) * (rows - 1 - y), stride);
  }
  return 0;
}

BW_EXPORT int32_t IFLT_GrayScale(const void* source, void* target) {
  return CopyImage(source, target);
}

BW_EXPORT int32_t IFLT_SobelFilter(const void* source, void* target) {
  return CopyImage(source, target);
}

BW_EXPORT int32_t IFLT_GetBinalizeLevel(void*, const void* image, int32_t* level) {
  if (!image || !level) return 1;
  *level = kProposedLevel;
  return 0;
}

BW_EXPORT int32_t IFLT_Binalize(const void* source, void* target, int32_t level) {
  if (CopyImage(source, target) != 0) return 1;
  BITMAPINFOHEADER header{};
  const uint32_t size = PackedSize(source, header);
  auto* bits = static_cast<uint8_t*>(target) + kHeaderBytes;
  for (uint32_t i = 0; i + 3 <= size - kHeaderBytes; i += 3) {
    // A pixel exactly at the level turns white: at level 128, luminance 127 gives 0 and 128 gives
    // 255.
    const uint8_t value = LuminanceAt(bits + i) < level ? 0 : 255;
    bits[i] = bits[i + 1] = bits[i + 2] = value;
  }
  return 0;
}

BW_EXPORT int32_t IFLT_Thinning(const void* source, void* target) {
  return CopyImage(source, target);
}

// A picture without dark pixels still succeeds and hands out a block, which has to go back through
// IFLT_FreeLineSegment. Rows are counted in memory order, so in a bottom-up picture y 0 is the
// lowest row.
BW_EXPORT int32_t IFLT_LineSegmentation(void*, const void* image, void** segments) {
  BITMAPINFOHEADER header{};
  const uint32_t size = PackedSize(image, header);
  if (!size || !segments) return 1;
  auto* found = static_cast<Segments*>(std::calloc(1, sizeof(Segments)));
  if (!found) return 2;
  const int32_t rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  const uint32_t stride = (size - kHeaderBytes) / static_cast<uint32_t>(rows);
  const auto* bits = static_cast<const uint8_t*>(image) + kHeaderBytes;
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < header.biWidth; ++x) {
      if (LuminanceAt(bits + uint64_t(stride) * y + 3u * x) >= kProposedLevel) continue;
      if (!found->any) {
        *found = {true, x, y, x, y};
      } else {
        // Dark pixels at (3, 1) and (1, 4) grow the box to left 1, top 1, right 3, bottom 4.
        found->left = std::min(found->left, x);
        found->top = std::min(found->top, y);
        found->right = std::max(found->right, x);
        found->bottom = std::max(found->bottom, y);
      }
    }
  }
  ++vectorState.liveResults;
  *segments = found;
  return 0;
}

BW_EXPORT int32_t IFLT_FreeLineSegment(void*, void* segments) {
  if (!segments) return 0;
  std::free(segments);
  --vectorState.liveResults;
  return 0;
}

// Only reads the segments, which stay the caller's to free. Without a dark pixel it succeeds with
// handle 0, which IFLT_FreeVector accepts as an empty chain.
BW_EXPORT int32_t IFLT_Vectorize(void*, void* segments, double, uint32_t* vectors) {
  if (!segments || !vectors) return 1;
  *vectors = 0;
  const auto* found = static_cast<const Segments*>(segments);
  if (!found->any) return 0;
  // The first corner is repeated at the end to close the outline, hence five points for four
  // corners.
  const int32_t points[5][2] = {{found->left, found->top},
                                {found->right, found->top},
                                {found->right, found->bottom},
                                {found->left, found->bottom},
                                {found->left, found->top}};
  // The first four bytes hold the handle of the next block, offset 20 the point count and offset
  // 24 the points. The zero fill makes the next handle 0, which ends the walk in IFLT_FreeVector.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 24 + sizeof points);
  if (!block) return 2;
  auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
  const uint32_t count = 5;
  std::memcpy(bytes + 20, &count, sizeof count);
  std::memcpy(bytes + 24, points, sizeof points);
  GlobalUnlock(block);
  *vectors = BwRegisterPointer(block);
  ++vectorState.liveResults;
  return 0;
}

// Follows the chain of handles until 0. An unknown handle ends it with 1, and blocks freed before
// that point stay freed.
BW_EXPORT int32_t IFLT_FreeVector(void*, uint32_t vectors) {
  while (vectors != 0) {
    auto block = static_cast<HGLOBAL>(BwPointerFromHandle(vectors));
    if (!block) return 1;
    uint32_t next = 0;
    if (const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block))) {
      // The next handle must be read now, as the block holding it is freed below.
      std::memcpy(&next, bytes, sizeof next);
      GlobalUnlock(block);
    }
    BwUnregisterPointer(vectors);
    GlobalFree(block);
    --vectorState.liveResults;
    vectors = next;
  }
  return 0;
}

BW_EXPORT int32_t IFLT_VectorToEMF(void*, uint32_t, int32_t, int32_t, void** metafile) {
  // The stand-in draws no preview.
  if (metafile) *metafile = nullptr;
  return 0;
}

BW_EXPORT int32_t IFLT_AutoCloseVector(void*, uint32_t) { return 0; }

BW_EXPORT int32_t IFLT_SetDispGaugeDLG(void*, int32_t flag) {
  const int32_t previous = vectorState.gauge;
  vectorState.gauge = flag;
  return previous;
}

#ifndef BW_ZADARUZI_WITHOUT_OUT_BORDER_COLOR
// Another kind or a luminance outside 0 to 255 answers 1 and keeps the old value. Defining the
// macro above leaves the export out, so a lookup by name does not find it.
BW_EXPORT int32_t IFLT_SetOutBorderColor(int32_t kind, int32_t luminance) {
  if (kind != zadaruzi::kOutBorderColourKind || luminance < 0 || luminance > 255) return 1;
  vectorState.outBorderLuminance = luminance;
  return 0;
}
#endif

// One segmentation and one outline made from it count as 2; the value is back at 0 when both are
// freed.
BW_EXPORT int32_t BwZadaruziLiveResults() { return vectorState.liveResults; }
