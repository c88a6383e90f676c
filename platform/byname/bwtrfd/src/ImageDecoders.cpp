/*
 * Turns the bytes of a PNG, JPEG or GIF file into one tightly packed, top-down RGB buffer, and
 * lays such a buffer out as a 24-bit picture behind a 60-byte head. DecodeImage chooses the reader
 * from the leading bytes, and each reader checks the size the file claims before it allocates
 * pixels. The readers share no state: each owns its library handle and releases it on the way out.
 * Any result but kDone leaves the image reset. StorePicture24 works on a decoded image and
 * reorders it into bottom-up BGR rows.
 */
#include "bwtrfd/ImageDecoders.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace bwtrfd {

namespace {

constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kJpegSignature[] = {0xFF, 0xD8, 0xFF};
// Both GIF87a and GIF89a begin with these four bytes, so one signature matches either version.
constexpr uint8_t kGifSignature[] = {'G', 'I', 'F', '8'};
constexpr int kRgbBytes = 3;
// StorePicture24 fills three fields of this head and leaves its other bytes zero.
constexpr int kPictureHeadBytes = 60;
constexpr int kHeadWidthAt = 16;
constexpr int kHeadHeightAt = 18;
constexpr int kHeadBitsAt = 22;
constexpr uint16_t kPictureBits = 24;
constexpr uint8_t kWhite = 0xFF;

// The length is tested first so that memcmp never reads past a file shorter than the signature.
bool StartsWith(std::span<const uint8_t> file, std::span<const uint8_t> signature) {
  return file.size() >= signature.size() &&
         std::memcmp(file.data(), signature.data(), signature.size()) == 0;
}

// Takes 64-bit sides so the product cannot wrap: 65536 x 65536 would become 0 in 32 bits and pass
// the pixel limit. A zero side is refused too, which callers report as kTooLarge.
bool SizeAllowed(uint64_t width, uint64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
         width * height <= kMaxPixels;
}

// Writes the low byte first whatever the byte order of the host.
void PutU16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

// Uses libpng's simplified interface in two steps: the first reads the header, the second converts
// the pixels to RGB.
DecodeResult DecodePng(std::span<const uint8_t> file, DecodedImage* image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) {
    return DecodeResult::kDamaged;
  }
  // Only the header has been read here, so an oversized picture is turned away before any pixel
  // memory is taken.
  if (!SizeAllowed(png.width, png.height)) {
    png_image_free(&png);
    return DecodeResult::kTooLarge;
  }
  png.format = PNG_FORMAT_RGB;
  // Transparent pixels show the white of the page.
  png_color white{kWhite, kWhite, kWhite};
  image->width = static_cast<int>(png.width);
  image->height = static_cast<int>(png.height);
  // PNG_IMAGE_SIZE depends on the format, which must therefore be set first. With PNG_FORMAT_RGB
  // it gives width x height x 3, matching the row stride of 0 below, which means rows without
  // padding.
  image->rgb.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, &white, image->rgb.data(), 0, nullptr)) {
    png_image_free(&png);
    return DecodeResult::kDamaged;
  }
  return DecodeResult::kDone;
}

// libjpeg reports a fatal error by calling error_exit, which must not
// return: it jumps back to the reader.
struct JpegError {
  // Must stay the first member: libjpeg knows only this part, and JpegFail casts its address back
  // to the whole JpegError.
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

void JpegFail(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1);
}

void JpegQuiet(j_common_ptr, int) {}

DecodeResult DecodeJpeg(std::span<const uint8_t> file, DecodedImage* image) {
  // Zeroed so that jpeg_destroy_decompress finds a null memory manager, and does nothing, if
  // creation itself fails.
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegFail;
  error.manager.emit_message = JpegQuiet;
  // Nothing with a destructor lives between here and the jump.
  volatile DecodeResult result = DecodeResult::kDamaged;
  // The jump target has to be set before the first libjpeg call that can fail. setjmp returns 0
  // when set and 1 when JpegFail jumps here.
  if (setjmp(error.back)) {
    jpeg_destroy_decompress(&info);
    return result;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&info, TRUE);
  if (!SizeAllowed(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    return DecodeResult::kTooLarge;
  }
  // Reading the header sets a default output colour space, so the choice of RGB must come after it
  // and before decompression starts.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  image->width = static_cast<int>(info.output_width);
  image->height = static_cast<int>(info.output_height);
  // The output size is known only once decompression has started. The buffer is sized once, so the
  // row pointers below stay valid.
  image->rgb.resize(static_cast<size_t>(image->width) * image->height * kRgbBytes);
  // The library advances output_scanline itself, so the row address is worked out anew on each
  // turn.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image->rgb.data() + static_cast<size_t>(info.output_scanline) *
                                           static_cast<size_t>(image->width) * kRgbBytes;
    jpeg_read_scanlines(&info, &row, 1);
  }
  // A file that ends early is filled by the library with grey and a
  // warning; it is refused as damaged.
  result = error.manager.num_warnings > 0 ? DecodeResult::kDamaged : DecodeResult::kDone;
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return result;
}

// The read position in the file, handed to giflib as UserData; it must outlive the GifFileType.
struct GifSource {
  std::span<const uint8_t> file;
  size_t at = 0;
};

// Copies at most what is left, so the position never passes the end. With 10 bytes left and 16
// asked for it returns 10, and giflib takes the short count as a read error.
int ReadGif(GifFileType* gif, GifByteType* out, int count) {
  auto* source = static_cast<GifSource*>(gif->UserData);
  const size_t n = std::min(static_cast<size_t>(count), source->file.size() - source->at);
  std::memcpy(out, source->file.data() + source->at, n);
  source->at += n;
  return static_cast<int>(n);
}

// The first image's indices, read line by line after its size was
// checked (a whole-file read would take whatever size the file claims).
bool ReadGifRaster(GifFileType* gif, std::vector<GifPixelType>* raster) {
  const GifImageDesc& desc = gif->Image;
  raster->assign(static_cast<size_t>(desc.Width) * desc.Height, 0);
  auto line = [&](int y) {
    return DGifGetLine(gif, raster->data() + static_cast<size_t>(y) * desc.Width, desc.Width) ==
           GIF_OK;
  };
  if (!desc.Interlace) {
    for (int y = 0; y < desc.Height; ++y) {
      if (!line(y)) return false;
    }
    return true;
  }
  // Interlaced lines arrive in four passes. For a height of 10 they are rows 0 and 8, then 4, then
  // 2 and 6, then 1, 3, 5, 7 and 9, so each row is filled once.
  constexpr int kStarts[] = {0, 4, 2, 1};
  constexpr int kSteps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = kStarts[pass]; y < desc.Height; y += kSteps[pass]) {
      if (!line(y)) return false;
    }
  }
  return true;
}

// Reads up to the first image: its size, indices, colours and transparent
// index.
DecodeResult ReadFirstGifImage(GifFileType* gif, std::vector<GifPixelType>* raster,
                               int* transparent) {
  GifRecordType type = UNDEFINED_RECORD_TYPE;
  // Extensions come before the image they apply to, so the loop gathers the transparent index on
  // its way to the first image descriptor and returns there. Later frames are not read.
  do {
    if (DGifGetRecordType(gif, &type) != GIF_OK) return DecodeResult::kDamaged;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) != GIF_OK) return DecodeResult::kDamaged;
      GraphicsControlBlock control;
      // An extension block carries its length in byte 0 and its data from byte 1.
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 &&
          DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
        *transparent = control.TransparentColor;
      }
      // The remaining sub-blocks must be consumed, or the next record type would be read from the
      // middle of the extension.
      while (block) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return DecodeResult::kDamaged;
      }
    } else if (type == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif) != GIF_OK) return DecodeResult::kDamaged;
      const GifImageDesc& desc = gif->Image;
      if (desc.Width < 1 || desc.Height < 1) return DecodeResult::kDamaged;
      // The image has a size of its own, separate from the logical screen, so it needs its own
      // check before the raster is allocated.
      if (!SizeAllowed(static_cast<uint64_t>(desc.Width), static_cast<uint64_t>(desc.Height))) {
        return DecodeResult::kTooLarge;
      }
      return ReadGifRaster(gif, raster) ? DecodeResult::kDone : DecodeResult::kDamaged;
    }
  } while (type != TERMINATE_RECORD_TYPE);
  // The terminator came before any image.
  return DecodeResult::kDamaged;
}

// The result has the size of the logical screen, with the first image placed on it at its offset.
DecodeResult DecodeGif(std::span<const uint8_t> file, DecodedImage* image) {
  GifSource source{file};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, ReadGif, &error);
  if (!gif) return DecodeResult::kDamaged;
  const int width = gif->SWidth;
  const int height = gif->SHeight;
  std::vector<GifPixelType> raster;
  int transparent = NO_TRANSPARENT_COLOR;
  DecodeResult result = DecodeResult::kTooLarge;
  if (SizeAllowed(static_cast<uint64_t>(std::max(width, 0)),
                  static_cast<uint64_t>(std::max(height, 0)))) {
    result = ReadFirstGifImage(gif, &raster, &transparent);
  }
  // An image's own colour table takes precedence over the one shared by the file; with neither,
  // the indices have no colours.
  const ColorMapObject* colours = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
  if (result == DecodeResult::kDone && !colours) result = DecodeResult::kDamaged;
  if (result != DecodeResult::kDone) {
    DGifCloseFile(gif, &error);
    return result;
  }
  // The first image on the logical screen; what it leaves uncovered, and
  // its transparent pixels, are white.
  const GifImageDesc& desc = gif->Image;
  image->width = width;
  image->height = height;
  image->rgb.assign(static_cast<size_t>(width) * height * kRgbBytes, kWhite);
  for (int y = 0; y < desc.Height; ++y) {
    for (int x = 0; x < desc.Width; ++x) {
      const int sx = desc.Left + x;
      const int sy = desc.Top + y;
      // The image may reach beyond the screen. On a screen 10 wide, an image at Left 8 and 5 wide
      // keeps only columns 8 and 9.
      if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
      const int index = raster[static_cast<size_t>(y) * desc.Width + x];
      // A skipped pixel stays white. The count is tested because an index can exceed a short
      // colour table.
      if (index == transparent || index >= colours->ColorCount) continue;
      uint8_t* pixel = image->rgb.data() + (static_cast<size_t>(sy) * width + sx) * kRgbBytes;
      pixel[0] = colours->Colors[index].Red;
      pixel[1] = colours->Colors[index].Green;
      pixel[2] = colours->Colors[index].Blue;
    }
  }
  // Closing frees the colour tables, so it has to wait until the pixels are copied.
  DGifCloseFile(gif, &error);
  return DecodeResult::kDone;
}

}  // namespace

// The image is reset on entry and again after a failure, because a reader may have set its size or
// part of its pixels before giving up. A file matching no signature gives kNotAnImage.
DecodeResult DecodeImage(std::span<const uint8_t> file, DecodedImage* image) {
  *image = DecodedImage{};
  DecodeResult result = DecodeResult::kNotAnImage;
  if (StartsWith(file, kPngSignature)) {
    result = DecodePng(file, image);
  } else if (StartsWith(file, kJpegSignature)) {
    result = DecodeJpeg(file, image);
  } else if (StartsWith(file, kGifSignature)) {
    result = DecodeGif(file, image);
  }
  if (result != DecodeResult::kDone) *image = DecodedImage{};
  return result;
}

// Needs sides that fit in 16 bits, since the head stores only the low 16 bits of each.
std::vector<uint8_t> StorePicture24(const DecodedImage& image) {
  // Rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, stored as 16.
  const size_t row = (static_cast<size_t>(image.width) * kRgbBytes + 3) / 4 * 4;
  std::vector<uint8_t> picture(kPictureHeadBytes + row * image.height, 0);
  PutU16(picture.data() + kHeadWidthAt, static_cast<uint16_t>(image.width));
  PutU16(picture.data() + kHeadHeightAt, static_cast<uint16_t>(image.height));
  PutU16(picture.data() + kHeadBitsAt, kPictureBits);
  for (int y = 0; y < image.height; ++y) {
    // The top row goes last. With 16-byte rows and a height of 2, row 0 starts at 60 + 16 = 76 and
    // row 1 at 60.
    uint8_t* out = picture.data() + kPictureHeadBytes + row * (image.height - 1 - y);
    const uint8_t* in = image.rgb.data() + static_cast<size_t>(y) * image.width * kRgbBytes;
    for (int x = 0; x < image.width; ++x) {
      // Swaps red and blue, as the stored order is blue, green, red.
      out[x * kRgbBytes + 0] = in[x * kRgbBytes + 2];
      out[x * kRgbBytes + 1] = in[x * kRgbBytes + 1];
      out[x * kRgbBytes + 2] = in[x * kRgbBytes + 0];
    }
  }
  return picture;
}

}  // namespace bwtrfd
