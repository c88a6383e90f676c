// The image list's items and the loading of their pictures: a picture file
// (a Windows or OS/2 bitmap, a GIF, a JPEG, an enhanced, plain or
// placeable metafile) becomes an image of the requested size, loaded when
// the item is first drawn. GIF and JPEG files go through the converter
// libraries "BWGIF.DLL" and "BWJPEG.DLL", loaded by name for each picture
// and released at once.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "ListItem.h"
#include "PictureBytes.h"
#include "win/Gdi.h"
#include "zidu/Object.h"

// The flags of a new image-list item: enabled, not yet loaded.
inline constexpr DWORD kBxImageItemNewFlags = 0x3FC01;
inline constexpr DWORD kBxImageItemEnabled = 0x1;
inline constexpr DWORD kBxImageItemOpaque = 0x2;

// What LoadPicture answers.
inline constexpr int kBxPictureLoaded = 0;
inline constexpr int kBxPictureNotAPicture = 1;
inline constexpr int kBxPictureNoImage = 2;
inline constexpr int kBxPictureTooSmall = 3;
inline constexpr int kBxPictureFileError = -1;

// A list item of the class library, so that the class library knows its
// class by name; the image list makes its items itself.
class CBxImageListItem : public CbxListItem {
  DECLARE_DYNAMIC(CBxImageListItem)

 public:
  CBxImageListItem() = default;
  ~CBxImageListItem() override;
  CBxImageListItem(const CBxImageListItem&) = delete;
  CBxImageListItem& operator=(const CBxImageListItem&) = delete;

  // The picture file; after a load, its full Windows path.
  std::u16string path;
  std::u16string caption;
  // The image made from the picture (a device bitmap), owned.
  HBITMAP image = nullptr;
  // Bit 0 enabled, bit 1 opaque, bits 2-9 where the file name starts in
  // the path, bits 10-17 the picture format (bxpicture::kBitmap and so on,
  // bxpicture::kUnloaded before the first load).
  DWORD flags = kBxImageItemNewFlags;

  int Format() const { return static_cast<int>((flags >> 10) & 0xFF); }
  bool Enabled() const { return flags & kBxImageItemEnabled; }
  bool Opaque() const { return flags & kBxImageItemOpaque; }
  int FileNameAt() const { return static_cast<int>((flags >> 2) & 0xFF); }

  // Frees the current picture and loads the file at width x height (fitted
  // to the picture with keepAspect) over the background colour. Answers
  // one of kBxPicture...: not a picture leaves format 0; a file that cannot
  // be opened, or a reader that made no image, answers kBxPictureNoImage;
  // a side below 4 answers kBxPictureTooSmall after the detection (the
  // format goes back to not loaded); a read error answers
  // kBxPictureFileError with format 0.
  int LoadPicture(int width, int height, COLORREF background, bool keepAspect);
  // The image at that size: loaded on first use, loaded again when the
  // fitted size changed. A failed load other than "not a picture" leaves
  // the item to be tried again. Null for a side below 1.
  HBITMAP GetPicture(int width, int height, COLORREF background, bool keepAspect);
  void PictureSize(int* width, int* height) const;
  // Frees the image and marks the picture as not loaded.
  void FreePicture();
  // FreePicture, and the flags back to enabled and not loaded.
  void ResetPicture();

 private:
  void SetFormat(int format);
};

// An image of the packed bitmap's pixels, stretched to the target size:
// (width, height) when both are positive (fitted to the bitmap with
// keepAspect), else the bitmap's own size. Null for a target side of 1 or
// less, or a block that disagrees with its header.
HBITMAP BxCreateImageFromDib(std::span<const uint8_t> dib, int width, int height, bool keepAspect);

// Frees the blocks a converter handed in its two lists from the given
// frame on, each block once however many slots name it, and clears those
// slots.
namespace bwgif {
struct ConverterRecord;
}
void BxFreeConverterBlocks(bwgif::ConverterRecord* record, int firstFrame);

// While a session is open on the thread, the converter libraries that
// loads take by name stay loaded, with the entries found in them, until the
// outermost session ends; a paint of many pictures opens one so that each
// picture does not load and release the libraries again. Outside a session
// every load loads and releases them itself.
class BxConverterSession {
 public:
  BxConverterSession();
  ~BxConverterSession();
  BxConverterSession(const BxConverterSession&) = delete;
  BxConverterSession& operator=(const BxConverterSession&) = delete;
};

// The image's size (0 x 0 for null).
SIZE BxImageSize(HBITMAP image);
