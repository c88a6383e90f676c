// The stand-in of the conversion library "bwtrfd.dll": raster pictures,
// metafiles and the snapshot format "RIDureVode32" turned into figures.
// The conversions lie outside the system. The stand-in offers every entry
// with its argument count; it converts snapshot data of its own simple
// form (below) and PNG, JPEG and GIF files into figures on page slot 1 of
// the given page set and converts nothing else (those entries answer 0,
// the answer of a conversion that produced no figure), so the callers'
// failure paths run.
//
// Image files (ZODI_LoadToFdmConvert: out error kind, page set, Windows
// path of the file, five more words it does not read): the picture becomes
// one image frame (kind 15) at 1:1 on the screen, its top-left corner at
// (0, 0), its pixels at 24 bits in a movable block of its own. A failure
// answers 0 with the error kind: 1 the file cannot be read or is damaged,
// 4 the picture is too large, 5 the file is no picture the library reads.
// Pictures: see SavePicture below. ZODI_EMFtoFD, which callers bind by the
// bare library name only, is
// offered as well.
//
// Snapshot data: a u32 figure count, then the figure records one after
// another, each as long as its own length (u16 at byte 4). The descriptor
// is five machine words: the data's address the second, the size of the
// block that holds it (bytes) the third. The count and the lengths are
// believed only as far as the block reaches: a record that would end past
// it, and every one after it, is not converted.
#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "bwfdm/FdmView.h"
#include "bwgci/GciDraw.h"
#include "bwgif/BwGif.h"
#include "bwmisc32/MiscBlock.h"
#include "bwtrfd/ImageDecoders.h"
#include "bwtrfd/PictureEncoders.h"
#include "byname/ConversionView.h"
#include "byname/HelperEntries.h"
#include "win/ByteOrder.h"
#include "win/Modules.h"
#include "win/Paths.h"

#define BW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kTargetSlot = 1;
constexpr size_t kDataWord = 1;
constexpr size_t kSizeWord = 2;
constexpr uint32_t kLengthAt = 4;
constexpr uint32_t kCountBytes = 4;
// The records the stand-in takes: at least a figure head's first bytes,
// at most a simple figure's limit.
constexpr uint32_t kMinRecord = 8;
constexpr uint32_t kMaxRecord = 6500;
constexpr uint32_t kMaxFigures = 1000;

byname::Word ConvertSnapshot(byname::Word descriptor, byname::Word pageSet) {
  if (!descriptor || !pageSet) return 0;
  const auto* words = reinterpret_cast<const byname::Word*>(descriptor);
  const auto* data = reinterpret_cast<const uint8_t*>(words[kDataWord]);
  const auto size = static_cast<uint64_t>(words[kSizeWord]);
  if (!data || words[kSizeWord] < 0 || size < kCountBytes) return 0;
  const uint32_t count = win::ReadU32LE(data);
  if (count == 0 || count > kMaxFigures) return 0;
  HFDM store = FdmCreateStore();
  const auto* set = reinterpret_cast<const FDMPAGESET*>(pageSet);
  int placed = 0;
  if (FdmSelectEditPage(store, set, kTargetSlot)) {
    uint64_t at = kCountBytes;
    for (uint32_t i = 0; i < count && size - at >= kMinRecord; ++i) {
      const uint8_t* record = data + at;
      const uint32_t length = win::ReadU16LE(record + kLengthAt);
      if (length < kMinRecord || length > kMaxRecord || length > size - at ||
          !FdmAppendFigure(store, record)) {
        break;
      }
      at += length;
      ++placed;
    }
  }
  FdmDestroyStore(store);
  return placed;
}

// The error kinds of an image file.
constexpr int32_t kUnreadableFile = 1;
constexpr int32_t kPictureTooLarge = 4;
constexpr int32_t kNoReader = 5;
constexpr uint16_t kImageFrameKindWord = 0x6000 | 15;
constexpr uint16_t kImageFrameBytes = 42;
constexpr int kFramePlaneAt = 0;
constexpr int kFrameKindAt = 2;
constexpr int kFrameLengthAt = 4;
constexpr int kFrameRectAt = 6;
constexpr int kFrameBlockAt = 26;
constexpr uint8_t kFirstPlane = 1;

std::optional<std::vector<uint8_t>> ReadWholeFile(const char16_t* path) {
  if (!path) return std::nullopt;
  const std::optional<std::string> linux = win::LinuxPathFromWindows(path);
  if (!linux) return std::nullopt;
  std::ifstream in(*linux, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A pixel count as document units at 1:1 on the screen.
int32_t UnitsOfPixels(int pixels) {
  return static_cast<int32_t>((int64_t(pixels) * FDM_UNITS_PER_INCH + FDM_SCREEN_DPI / 2) /
                              FDM_SCREEN_DPI);
}

int32_t LoadImageFile(int32_t* errorKind, const FDMPAGESET* pageSet, const char16_t* path) {
  int32_t kind = kUnreadableFile;
  int32_t placed = 0;
  const std::optional<std::vector<uint8_t>> file = ReadWholeFile(path);
  bwtrfd::DecodedImage image;
  const bwtrfd::DecodeResult decoded =
      file ? bwtrfd::DecodeImage(*file, &image) : bwtrfd::DecodeResult::kDamaged;
  if (decoded == bwtrfd::DecodeResult::kNotAnImage) kind = kNoReader;
  if (decoded == bwtrfd::DecodeResult::kTooLarge) kind = kPictureTooLarge;
  if (decoded == bwtrfd::DecodeResult::kDone && pageSet) {
    const std::vector<uint8_t> picture = bwtrfd::StorePicture24(image);
    const MISCBLOCK block = MiscBlockCreate(static_cast<uint32_t>(picture.size()), 1);
    if (block && MiscBlockOverwrite(block, 0, static_cast<uint32_t>(picture.size()),
                                    picture.data()) == picture.size()) {
      std::array<uint8_t, kImageFrameBytes> frame{};
      frame[kFramePlaneAt] = kFirstPlane;
      win::PutU16LE(frame.data() + kFrameKindAt, kImageFrameKindWord);
      win::PutU16LE(frame.data() + kFrameLengthAt, kImageFrameBytes);
      win::PutI32LE(frame.data() + kFrameRectAt + 8, UnitsOfPixels(image.width));
      win::PutI32LE(frame.data() + kFrameRectAt + 12, UnitsOfPixels(image.height));
      win::PutU32LE(frame.data() + kFrameBlockAt, block);
      HFDM store = FdmCreateStore();
      if (FdmSelectEditPage(store, pageSet, kTargetSlot) && FdmAppendFigure(store, frame.data())) {
        placed = 1;
      }
      FdmDestroyStore(store);
    } else {
      kind = kPictureTooLarge;
    }
    if (!placed && block) MiscBlockFree(block);
  }
  if (errorKind) *errorKind = placed ? 0 : kind;
  return placed;
}

// Pictures (ZODI_SaveFdmToConvertFdmParam: out error kind, view record,
// page set, page or mode, Windows path of the file, comment, output,
// first-call flag, window, 0, rectangle, pixel size): the rectangle of
// the view's page drawn at the view's zoom into a bitmap of the pixel size
// and written as the file's extension says (bwtrfd/PictureEncoders.h).
constexpr COLORREF kPictureBackground = 0xFFFFFF;
constexpr uint16_t kPictureBits = 24;

bool GifThroughConverter(const std::vector<uint8_t>& dib, std::vector<uint8_t>* gif) {
  HMODULE library = LoadLibraryW(bwgif::kLibraryName);
  if (!library) return false;
  const auto convert =
      reinterpret_cast<bwgif::ConvertEntry>(GetProcAddress(library, bwgif::kConvertEntry));
  const auto release =
      reinterpret_cast<bwgif::ReleaseEntry>(GetProcAddress(library, bwgif::kReleaseEntry));
  bool converted = false;
  uint8_t* bytes = nullptr;
  uint32_t count = 0;
  if (convert && release &&
      convert(dib.data(), static_cast<uint32_t>(dib.size()), &bytes, &count) == bwgif::kConverted) {
    gif->assign(bytes, bytes + count);
    release(bytes);
    converted = true;
  }
  FreeLibrary(library);
  return converted;
}

// The bitmap the picture is drawn into, freed whatever happens.
struct DrawnBitmap {
  HGCI bitmap = nullptr;
  GciBitmapDescription description{};
  ~DrawnBitmap() {
    if (bitmap) GciFreeBitmap(bitmap);
  }
};

bool DrawPicture(const byname::ConversionView& record, const FDMRECT& rect, SIZE pixels,
                 bwtrfd::DecodedImage* image) {
  HFDM store = static_cast<HFDM>(record.store);
  FDMVIEWSTATE state{};
  if (!store || !FdmGetViewState(store, record.view, &state)) return false;
  DrawnBitmap drawn;
  drawn.description = {pixels.cx, pixels.cy, kPictureBits, kPictureBackground, nullptr, 0};
  drawn.bitmap = GciCreateBitmap(nullptr, &drawn.description);
  if (!drawn.bitmap) return false;
  HANDLE previous = nullptr;
  if (!FdmSetDC(store, reinterpret_cast<HANDLE>(drawn.bitmap), &previous)) return false;
  POINT origin{rect.left, rect.top};
  const bool drawnWhole =
      FdmSetViewTransform(store, record.view, state.page, 0, 0, state.zoomX, state.zoomY) &&
      FdmDocToDevicePoint(store, record.view, &origin) &&
      FdmSetViewTransform(store, record.view, state.page, origin.x, origin.y, state.zoomX,
                          state.zoomY) &&
      FdmSetViewBackground(store, record.view, kPictureBackground) &&
      FdmSetViewClip(store, record.view, 0, 0, pixels.cx + 1, pixels.cy + 1) &&
      FdmFlushView(store, record.view);
  FdmReleaseDC(store);
  if (previous) FdmSetDC(store, previous);
  if (!drawnWhole) return false;
  image->width = pixels.cx;
  image->height = pixels.cy;
  image->rgb.resize(static_cast<size_t>(pixels.cx) * pixels.cy * 3);
  for (int y = 0; y < pixels.cy; ++y) {
    const auto* row = static_cast<const uint8_t*>(drawn.description.bits) +
                      static_cast<int64_t>(drawn.description.stride) * y;
    uint8_t* to = image->rgb.data() + static_cast<size_t>(y) * pixels.cx * 3;
    for (int x = 0; x < pixels.cx; ++x) {
      to[3 * x] = row[3 * x + 2];
      to[3 * x + 1] = row[3 * x + 1];
      to[3 * x + 2] = row[3 * x];
    }
  }
  return true;
}

int32_t SavePicture(int32_t* errorKind, const byname::ConversionView* record, const char16_t* path,
                    const FDMRECT* rect, const SIZE* pixels) {
  namespace kinds = byname::conversion_error;
  int32_t kind = kinds::kFailed;
  const bwtrfd::PictureKind pictureKind =
      path ? bwtrfd::PictureKindOfName(path) : bwtrfd::PictureKind::kNone;
  const std::optional<std::string> linux = path ? win::LinuxPathFromWindows(path) : std::nullopt;
  bwtrfd::DecodedImage image;
  std::vector<uint8_t> bytes;
  if (pictureKind == bwtrfd::PictureKind::kNone || !linux) {
    kind = kinds::kNoConverter;
  } else if (!record || !rect || !pixels || pixels->cx < 1 || pixels->cy < 1) {
    kind = kinds::kFailed;
  } else if (pixels->cx > bwtrfd::kMaxSide * 4 || pixels->cy > bwtrfd::kMaxSide * 4 ||
             uint64_t(pixels->cx) * uint64_t(pixels->cy) > bwtrfd::kMaxPixels * 4) {
    kind = kinds::kTooLarge;
  } else if (!DrawPicture(*record, *rect, *pixels, &image)) {
    kind = kinds::kFailed;
  } else if (!bwtrfd::EncodePicture(pictureKind, image, GifThroughConverter, &bytes)) {
    kind = kinds::kFailed;
  } else {
    std::ofstream out(*linux, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (out.flush()) {
      if (errorKind) *errorKind = 0;
      return 1;
    }
    kind = kinds::kWriteFailed;
  }
  if (errorKind) *errorKind = kind;
  return 0;
}

// The pixel size of a picture of source pixels that fits most (a side of
// 0 follows the other in proportion); 0 for sizes below 1 pixel.
int32_t ScaleToPictureSize(const SIZE* source, const SIZE* most, SIZE* out) {
  if (!source || !most || !out || source->cx < 1 || source->cy < 1 ||
      (most->cx < 1 && most->cy < 1)) {
    return 0;
  }
  const double byWidth = most->cx > 0 ? double(most->cx) / source->cx : 0;
  const double byHeight = most->cy > 0 ? double(most->cy) / source->cy : 0;
  const double scale =
      byWidth > 0 && byHeight > 0 ? std::min(byWidth, byHeight) : std::max(byWidth, byHeight);
  out->cx = std::max<LONG>(1, static_cast<LONG>(source->cx * scale + 0.5));
  out->cy = std::max<LONG>(1, static_cast<LONG>(source->cy * scale + 0.5));
  return 1;
}

byname::Word Answer(std::string_view entry, const byname::Word* args) {
  if (entry == "ZODI_SSF32toFD") return ConvertSnapshot(args[0], args[1]);
  if (entry == "ZODI_LoadToFdmConvert") {
    return LoadImageFile(reinterpret_cast<int32_t*>(args[0]),
                         reinterpret_cast<const FDMPAGESET*>(args[1]),
                         reinterpret_cast<const char16_t*>(args[2]));
  }
  if (entry == "ZODI_GetScaleToPictureSize") {
    return ScaleToPictureSize(reinterpret_cast<const SIZE*>(args[1]),
                              reinterpret_cast<const SIZE*>(args[2]),
                              reinterpret_cast<SIZE*>(args[3]));
  }
  if (entry == "ZODI_SaveFdmToConvertFdmParam") {
    return SavePicture(reinterpret_cast<int32_t*>(args[0]),
                       reinterpret_cast<const byname::ConversionView*>(args[1]),
                       reinterpret_cast<const char16_t*>(args[4]),
                       reinterpret_cast<const FDMRECT*>(args[10]),
                       reinterpret_cast<const SIZE*>(args[11]));
  }
  return 0;
}

}  // namespace

#define BW_TRFD_STAND_IN(name, count)                                     \
  BW_EXPORT byname::Word name(BW_ENTRY_PARAMS(count)) {                   \
    const std::array<byname::Word, count + 1> args{BW_ENTRY_ARGS(count)}; \
    return Answer(#name, args.data());                                    \
  }
BW_CONVERSION_ENTRIES(BW_TRFD_STAND_IN)
BW_TRFD_STAND_IN(ZODI_EMFtoFD, 2)
