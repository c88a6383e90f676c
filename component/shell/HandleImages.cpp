/*
 * Builds image lists from a module's bitmap resources and frees them again. Each handle mark is
 * loaded, read out as 4-bit pixels, masked by its key pixels and added to the plain list; its
 * recoloured pixels then go into the two form lists under the same mask. The further marks are
 * keyed by colour instead, and the single pictures stay plain bitmaps. One memory DC serves the
 * pixel conversions, and a failure stops the build with the finished part left in the caller's
 * struct.
 */
#include "shell/HandleImages.h"

#include <memory>
#include <vector>

namespace {

constexpr uint8_t kPlane0 = 0x1;
constexpr uint8_t kPlane1 = 0x2;
constexpr uint8_t kPlane2 = 0x4;
constexpr uint8_t kPlane3 = 0x8;
constexpr uint8_t kKeyColourIndex = 7;  // light grey in the standard 16 colours
constexpr WORD kBitsPerPixel = 4;
// Rows of 8 four-bit pixels: 4 bytes, already a multiple of 4.
constexpr int kRowBytes = kHandleImageSize * kBitsPerPixel / 8;
constexpr int kPixelBytes = kRowBytes * kHandleImageSize;
constexpr int kMaskRowBytes = 2;  // monochrome rows are padded to 16 bits
constexpr UINT kColourBits = 32;

struct BitmapDeleter {
  void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using BitmapPtr = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

struct DcReleaser {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
using DcPtr = std::unique_ptr<std::remove_pointer_t<HDC>, DcReleaser>;

// A 16-colour DIB description of one 8 x 8 handle mark, top-down.
struct FourBitInfo {
  BITMAPINFOHEADER header;
  // BITMAPINFO itself has room for one colour only; GetDIBits writes a table of 16 here.
  RGBQUAD colours[16];
};

FourBitInfo MakeFourBitInfo() {
  FourBitInfo info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = kHandleImageSize;
  info.header.biHeight = -kHandleImageSize;
  info.header.biPlanes = 1;
  info.header.biBitCount = kBitsPerPixel;
  info.header.biCompression = BI_RGB;
  return info;
}

uint8_t InvertedPlane3(uint8_t colourIndex) { return (colourIndex & kPlane3) ^ kPlane3; }

// Applies a per-pixel recolouring to both pixels of each byte.
std::vector<BYTE> Recoloured(const std::vector<BYTE>& pixels, uint8_t (*recolour)(uint8_t)) {
  std::vector<BYTE> out(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) {
    out[i] = static_cast<BYTE>((recolour(pixels[i] >> 4) << 4) | recolour(pixels[i] & 0xF));
  }
  return out;
}

// A monochrome mask of the key pixels (1 = transparent), 16-bit rows.
BitmapPtr KeyMask(const std::vector<BYTE>& pixels) {
  std::vector<BYTE> rows(kMaskRowBytes * kHandleImageSize, 0);
  for (int y = 0; y < kHandleImageSize; ++y) {
    for (int x = 0; x < kHandleImageSize; ++x) {
      // Two pixels share a byte, the left one in the high half. Pixel x = 3, y = 2 is the low half
      // of pixels[9] and, if it is a key pixel, sets bit 0x10 of rows[4]; the second byte of each
      // mask row stays zero as padding.
      const BYTE pair = pixels[y * kRowBytes + x / 2];
      const uint8_t index = (x % 2 == 0) ? pair >> 4 : pair & 0xF;
      if (index == kKeyColourIndex) rows[y * kMaskRowBytes] |= static_cast<BYTE>(0x80 >> x);
    }
  }
  return BitmapPtr(CreateBitmap(kHandleImageSize, kHandleImageSize, 1, 1, rows.data()));
}

// Adds bitmap kFirst + i of the twelve to the list; the recoloured lists get
// a copy of it in their form, with the loaded mark's transparent pixels.
bool AddHandleMark(HDC dc, HINSTANCE module, UINT id, HandleImages& images) {
  BitmapPtr bitmap(LoadBitmapW(module, MAKEINTRESOURCEW(id)));
  if (!bitmap) return false;
  FourBitInfo info = MakeFourBitInfo();
  std::vector<BYTE> pixels(kPixelBytes);
  // The same info serves both directions: GetDIBits fills its colour table, and SetDIBits looks
  // the recoloured indexes up in it.
  auto* bmi = reinterpret_cast<BITMAPINFO*>(&info);
  if (GetDIBits(dc, bitmap.get(), 0, kHandleImageSize, pixels.data(), bmi, DIB_RGB_COLORS) == 0) {
    return false;
  }
  BitmapPtr mask = KeyMask(pixels);
  // The list keeps its own copy of the bits, so the bitmaps can be freed on return.
  if (!mask || ImageList_Add(images.handles, bitmap.get(), mask.get()) < 0) return false;
  const std::pair<HIMAGELIST, uint8_t (*)(uint8_t)> forms[] = {
      {images.handlesFirstForm, RecolourFirstForm},
      {images.handlesSecondForm, RecolourSecondForm},
  };
  for (const auto& [list, recolour] : forms) {
    BitmapPtr copy(CreateBitmap(kHandleImageSize, kHandleImageSize, 1, kColourBits, nullptr));
    const std::vector<BYTE> recoloured = Recoloured(pixels, recolour);
    if (!copy ||
        SetDIBits(dc, copy.get(), 0, kHandleImageSize, recoloured.data(), bmi, DIB_RGB_COLORS) ==
            0 ||
        ImageList_Add(list, copy.get(), mask.get()) < 0) {
      return false;
    }
  }
  return true;
}

bool AddKeyedImage(HINSTANCE module, UINT id, HIMAGELIST list) {
  BitmapPtr bitmap(LoadBitmapW(module, MAKEINTRESOURCEW(id)));
  return bitmap && ImageList_AddMasked(list, bitmap.get(), kHandleImageKeyColour) >= 0;
}

HIMAGELIST NewHandleList() {
  return ImageList_Create(kHandleImageSize, kHandleImageSize, ILC_COLOR4 | ILC_MASK,
                          kHandleImageCount, 0);
}

}  // namespace

// Has just two results for a 4-bit index: 0 to 7 give 11, and 8 to 15 give 0. For 7, plane 3 is
// clear and inverts to 8, and 8 | 3 = 11; for 15 it inverts to 0, so nothing is copied.
uint8_t RecolourFirstForm(uint8_t colourIndex) {
  const uint8_t inverted = InvertedPlane3(colourIndex);
  const uint8_t copied = inverted ? (kPlane0 | kPlane1) : 0;
  return static_cast<uint8_t>(inverted | copied);
}

// Works like RecolourFirstForm with planes 1 and 2: 7 gives 8 | 6 = 14, and 8 to 15 give 0.
uint8_t RecolourSecondForm(uint8_t colourIndex) {
  const uint8_t inverted = InvertedPlane3(colourIndex);
  const uint8_t copied = inverted ? (kPlane1 | kPlane2) : 0;
  return static_cast<uint8_t>(inverted | copied);
}

// images must hold nothing yet, since its handles are overwritten without being freed.
bool BuildHandleImages(HINSTANCE module, HandleImages& images) {
  images.handles = NewHandleList();
  images.handlesFirstForm = NewHandleList();
  images.handlesSecondForm = NewHandleList();
  images.marks = NewHandleList();
  if (!images.handles || !images.handlesFirstForm || !images.handlesSecondForm || !images.marks) {
    return false;
  }
  DcPtr dc(CreateCompatibleDC(nullptr));
  if (!dc) return false;
  // Adding in ascending order puts bitmap kFirstHandleBitmap + i at image i in all three handle
  // lists.
  for (int i = 0; i < kHandleImageCount; ++i) {
    if (!AddHandleMark(dc.get(), module, kFirstHandleBitmap + i, images)) return false;
  }
  for (int i = 0; i < kHandleImageCount; ++i) {
    if (!AddKeyedImage(module, kFirstMarkBitmap + i, images.marks)) return false;
  }
  for (size_t i = 0; i < kSingleImageBitmaps.size(); ++i) {
    images.singles[i] = LoadBitmapW(module, MAKEINTRESOURCEW(kSingleImageBitmaps[i]));
    if (!images.singles[i]) return false;
  }
  return true;
}

// Copes with a partly built set by skipping null handles, and nulls what it frees, so a second
// call finds nothing to do.
void FreeHandleImages(HandleImages& images) {
  for (HIMAGELIST* list :
       {&images.handles, &images.handlesFirstForm, &images.handlesSecondForm, &images.marks}) {
    if (*list) ImageList_Destroy(*list);
    *list = nullptr;
  }
  for (HBITMAP& single : images.singles) {
    if (single) DeleteObject(single);
    single = nullptr;
  }
}
