/*
 * Writes a decoded RGB image as PNG, JPEG, GIF, BMP, EPS, WMF or EMF bytes, with the kind chosen
 * from a file name's extension. EncodePicture is the gate: it clears the output and checks that
 * the pixel buffer matches the sides, and the encoders rely on that check. PNG, JPEG and EPS go
 * through their libraries from the top-down RGB rows. The other kinds start from PackedDib24, a
 * bottom-up BGR bitmap with its header, which is wrapped in file or metafile records here or
 * handed to the caller's GIF converter.
 */
#include "bwtrfd/PictureEncoders.h"

#include <cairo-ps.h>
#include <cairo.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

namespace bwtrfd {

namespace {

// Size of the header PackedDib24 writes; the BMP and EMF offsets to the pixels are built on it.
constexpr uint32_t kDibHeaderBytes = 40;
constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint16_t kBitmapMark = 0x4D42;  // "BM"
constexpr uint16_t kTrueColourBits = 24;
constexpr int kJpegQuality = 90;
// The screen the metafiles are drawn for: 96 pixels per inch.
constexpr int32_t kPixelsPerInch = 96;
constexpr int32_t kHundredthsMmPerInch = 2540;
constexpr uint32_t kSourceCopy = 0x00CC0020;

// Appends the low byte first, so the files come out little-endian on any host. PutU32 and PutI32
// build on it.
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, static_cast<uint16_t>(v));
  PutU16(out, static_cast<uint16_t>(v >> 16));
}
void PutI32(std::vector<uint8_t>& out, int32_t v) { PutU32(out, static_cast<uint32_t>(v)); }
void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Rounds a row up to a multiple of 4 bytes: for a width of 5, 15 + 3 = 18, and clearing the two
// low bits gives 16.
uint32_t RowBytes24(int width) { return (static_cast<uint32_t>(width) * 3 + 3) & ~3u; }

// Streams the file into out as libpng produces it. After a failure out may hold the beginning of a
// file, so the return value decides whether it can be used.
bool EncodePng(const DecodedImage& image, std::vector<uint8_t>* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping here, so the calls below need no checks of their own. The
  // setjmp has to come before them.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_set_write_fn(
      png, out,
      [](png_structp p, png_bytep data, size_t length) {
        // The pointer given to png_set_write_fn comes back through png_get_io_ptr. Bytes are
        // appended, so out must be empty at the start.
        auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + length);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png, image.rgb.data() + static_cast<size_t>(y) * image.width * 3);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

struct JpegFailure {
  // Must stay first, because error_exit casts the address of this member back to the whole
  // JpegFailure.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Compresses into a buffer that libjpeg allocates and this function frees, then copies the result
// to out. Nothing is put in out unless the whole file was written.
bool EncodeJpeg(const DecodedImage& image, std::vector<uint8_t>* out) {
  jpeg_compress_struct cinfo{};
  JpegFailure failure{};
  cinfo.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = [](j_common_ptr c) {
    std::longjmp(reinterpret_cast<JpegFailure*>(c->err)->jump, 1);
  };
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  if (setjmp(failure.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(image.width);
  cinfo.image_height = static_cast<JDIMENSION>(image.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults are derived from in_color_space, so that must be set before. They also choose a
  // quality, so kJpegQuality has to be applied after.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(image.rgb.data() +
                                        static_cast<size_t>(cinfo.next_scanline) * image.width * 3);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  // Finishing flushes the last bytes and sets the final buffer and size, so the copy below must
  // follow it. The buffer does not belong to cinfo and survives its destruction.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  out->assign(buffer, buffer + size);
  std::free(buffer);
  return true;
}

// Puts the 14-byte file header in front of a packed DIB. A 2 x 1 picture has a 48-byte DIB, so the
// stated file size is 62.
std::vector<uint8_t> BitmapFile(const std::vector<uint8_t>& dib) {
  std::vector<uint8_t> out;
  PutU16(out, kBitmapMark);
  PutU32(out, static_cast<uint32_t>(kFileHeaderBytes + dib.size()));
  PutU32(out, 0);
  // Offset of the pixels from the start of the file, 14 + 40 = 54; it holds because a 24-bit DIB
  // has no colour table.
  PutU32(out, kFileHeaderBytes + kDibHeaderBytes);
  Append(out, dib);
  return out;
}

// Copies the pixels to a cairo image surface, then paints that onto an EPS surface which streams
// its text into out.
bool EncodeEps(const DecodedImage& image, std::vector<uint8_t>* out) {
  cairo_surface_t* pixels =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
  if (cairo_surface_status(pixels) != CAIRO_STATUS_SUCCESS) {
    // Cairo returns an error surface rather than null, so it can still be destroyed.
    cairo_surface_destroy(pixels);
    return false;
  }
  cairo_surface_flush(pixels);
  unsigned char* data = cairo_image_surface_get_data(pixels);
  // Cairo chooses the stride, so rows are addressed by it and not by width x 4.
  const int stride = cairo_image_surface_get_stride(pixels);
  for (int y = 0; y < image.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    const uint8_t* from = image.rgb.data() + static_cast<size_t>(y) * image.width * 3;
    for (int x = 0; x < image.width; ++x) {
      // CAIRO_FORMAT_RGB24 keeps a pixel in one native 32-bit word as 0x00RRGGBB, so the shifts
      // hold in either byte order.
      row[x] = uint32_t{from[3 * x]} << 16 | uint32_t{from[3 * x + 1]} << 8 | from[3 * x + 2];
    }
  }
  // Tells cairo that the pixels were changed behind its back; it pairs with the flush before the
  // direct writes.
  cairo_surface_mark_dirty(pixels);
  // The page is the picture at 72 points per inch for its 96 pixels.
  const double scale = 72.0 / kPixelsPerInch;
  cairo_surface_t* eps = cairo_ps_surface_create_for_stream(
      [](void* closure, const unsigned char* bytes, unsigned int length) {
        auto* to = static_cast<std::vector<uint8_t>*>(closure);
        to->insert(to->end(), bytes, bytes + length);
        return CAIRO_STATUS_SUCCESS;
      },
      out, image.width * scale, image.height * scale);
  // Has to be set before anything is drawn on the page.
  cairo_ps_surface_set_eps(eps, 1);
  cairo_t* cr = cairo_create(eps);
  // One user unit becomes one pixel: a picture 192 pixels wide covers 192 x 0.75 = 144 points, the
  // width of the page.
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, pixels, 0, 0);
  cairo_paint(cr);
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  // Finishing writes out what remains of the file, so the status is read after it, and out must
  // stay alive until then.
  cairo_surface_finish(eps);
  const bool written = cairo_surface_status(eps) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(eps);
  cairo_surface_destroy(pixels);
  return drawn && written;
}

// An enhanced metafile: its header, one EMR_STRETCHDIBITS record that
// draws the DIB 1:1, and the end record.
std::vector<uint8_t> EnhancedMetafile(const DecodedImage& image, const std::vector<uint8_t>& dib) {
  constexpr uint32_t kHeaderType = 1;
  constexpr uint32_t kHeaderBytes = 88;
  constexpr uint32_t kStretchType = 81;
  constexpr uint32_t kStretchHeadBytes = 80;
  constexpr uint32_t kEndType = 14;
  constexpr uint32_t kEndBytes = 20;
  constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
  constexpr uint32_t kVersion = 0x10000;
  // Both sizes are stated before the data they count. For a 2 x 1 picture the DIB has 48 bytes,
  // the record 128, and the file 88 + 128 + 20 = 236. The DIB's length is a multiple of 4, which
  // keeps the records aligned.
  const uint32_t stretchBytes = kStretchHeadBytes + static_cast<uint32_t>(dib.size());
  const uint32_t total = kHeaderBytes + stretchBytes + kEndBytes;
  const int32_t w = image.width;
  const int32_t h = image.height;
  std::vector<uint8_t> out;
  PutU32(out, kHeaderType);
  PutU32(out, kHeaderBytes);
  // The bounds are in pixels and include their last row and column, hence the minus 1.
  for (int32_t v : {0, 0, w - 1, h - 1}) PutI32(out, v);
  // The frame is the same area in hundredths of a millimetre: 96 pixels give 2540, one inch.
  for (int32_t v : {0, 0, (w * kHundredthsMmPerInch) / kPixelsPerInch,
                    (h * kHundredthsMmPerInch) / kPixelsPerInch}) {
    PutI32(out, v);
  }
  PutU32(out, kSignature);
  PutU32(out, kVersion);
  PutU32(out, total);
  PutU32(out, 3);  // records
  PutU16(out, 1);  // handles
  PutU16(out, 0);
  PutU32(out, 0);  // no description
  PutU32(out, 0);
  PutU32(out, 0);  // no palette
  // The reference device: a 96-pixel-per-inch screen of 1024 x 768.
  for (int32_t v : {1024, 768, 271, 203}) PutI32(out, v);

  PutU32(out, kStretchType);
  PutU32(out, stretchBytes);
  for (int32_t v : {0, 0, w - 1, h - 1}) PutI32(out, v);
  // Destination corner, source corner and source size. The destination size follows after the
  // raster operation, and being equal it makes the drawing 1:1.
  for (int32_t v : {0, 0, 0, 0, w, h}) PutI32(out, v);
  // Offsets count from the start of this record: the DIB header lies at 80 and its pixels at 80 +
  // 40 = 120, each followed by its length.
  PutU32(out, kStretchHeadBytes);
  PutU32(out, kDibHeaderBytes);
  PutU32(out, kStretchHeadBytes + kDibHeaderBytes);
  PutU32(out, static_cast<uint32_t>(dib.size()) - kDibHeaderBytes);
  PutU32(out, 0);  // DIB_RGB_COLORS
  PutU32(out, kSourceCopy);
  PutI32(out, w);
  PutI32(out, h);
  Append(out, dib);

  PutU32(out, kEndType);
  PutU32(out, kEndBytes);
  // No palette entries; the end record closes by repeating its own size.
  PutU32(out, 0);
  PutU32(out, 16);
  PutU32(out, kEndBytes);
  return out;
}

// A placeable Windows metafile: the placeable header, the metafile header,
// the window's origin and extent, one META_STRETCHDIB record and the end
// record. Its sides are 16-bit: a larger picture is refused.
bool WindowsMetafile(const DecodedImage& image, const std::vector<uint8_t>& dib,
                     std::vector<uint8_t>* out) {
  constexpr int32_t kMostSide = 0x7FFF;
  constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
  constexpr uint16_t kSetWindowOrg = 0x020B;
  constexpr uint16_t kSetWindowExt = 0x020C;
  constexpr uint16_t kStretchDib = 0x0F43;
  constexpr uint32_t kStretchHeadWords = 14;
  // An odd length could not be counted in 16-bit words. PackedDib24 gives an even one, as its
  // header is 40 bytes and its rows are multiples of 4.
  if (image.width > kMostSide || image.height > kMostSide || dib.size() % 2) return false;
  const auto w = static_cast<uint16_t>(image.width);
  const auto h = static_cast<uint16_t>(image.height);
  std::vector<uint8_t> placeable;
  PutU32(placeable, kPlaceableKey);
  // A zero handle, the box as left, top, right and bottom, then the units per inch.
  for (uint16_t v : {uint16_t{0}, uint16_t{0}, uint16_t{0}, w, h, uint16_t{kPixelsPerInch}}) {
    PutU16(placeable, v);
  }
  PutU32(placeable, 0);
  uint16_t checksum = 0;
  // The checksum is the XOR of the ten 16-bit words before it, so it can be worked out only once
  // those 20 bytes are complete.
  for (size_t i = 0; i < placeable.size(); i += 2) {
    checksum ^= static_cast<uint16_t>(placeable[i] | placeable[i + 1] << 8);
  }
  PutU16(placeable, checksum);

  const uint32_t stretchWords = kStretchHeadWords + static_cast<uint32_t>(dib.size() / 2);
  // Metafile sizes count 16-bit words: header 9, origin 5, extent 5, the picture, end 3. For a 2 x
  // 1 picture the record is 14 + 24 = 38 words and the total 60.
  const uint32_t totalWords = 9 + 5 + 5 + stretchWords + 3;
  std::vector<uint8_t> body;
  for (uint16_t v : {uint16_t{1}, uint16_t{9}, uint16_t{0x0300}}) PutU16(body, v);
  PutU32(body, totalWords);
  PutU16(body, 0);
  // The header also states the largest record, which is the picture's.
  PutU32(body, stretchWords);
  PutU16(body, 0);
  PutU32(body, 5);
  PutU16(body, kSetWindowOrg);
  PutU16(body, 0);
  PutU16(body, 0);
  PutU32(body, 5);
  PutU16(body, kSetWindowExt);
  // Metafile parameters are stored last to first, so the height comes before the width.
  PutU16(body, h);
  PutU16(body, w);
  PutU32(body, stretchWords);
  PutU16(body, kStretchDib);
  PutU32(body, kSourceCopy);
  // Also in reverse: colour usage, source height and width, source y and x, destination height and
  // width, destination y and x.
  for (uint16_t v : {uint16_t{0}, h, w, uint16_t{0}, uint16_t{0}, h, w, uint16_t{0}, uint16_t{0}}) {
    PutU16(body, v);
  }
  Append(body, dib);
  PutU32(body, 3);
  PutU16(body, 0);
  *out = std::move(placeable);
  Append(*out, body);
  return true;
}

// Folds only ASCII letters, so the result does not depend on the locale.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

}  // namespace

// Takes the text after the last dot of the last path part, ignoring case: "a.b/photo.JPEG" gives
// kJpeg, while "a.png/photo" gives kNone because its dot lies before the slash.
PictureKind PictureKindOfName(std::u16string_view fileName) {
  const size_t dot = fileName.find_last_of(u'.');
  const size_t slash = fileName.find_last_of(u"\\/");
  if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash)) {
    return PictureKind::kNone;
  }
  std::u16string extension;
  for (char16_t c : fileName.substr(dot + 1)) extension.push_back(Lower(c));
  struct Named {
    const char16_t* extension;
    PictureKind kind;
  };
  static constexpr Named kKinds[] = {
      {u"png", PictureKind::kPng}, {u"jpg", PictureKind::kJpeg}, {u"jpeg", PictureKind::kJpeg},
      {u"gif", PictureKind::kGif}, {u"bmp", PictureKind::kBmp},  {u"eps", PictureKind::kEps},
      {u"wmf", PictureKind::kWmf}, {u"emf", PictureKind::kEmf},
  };
  for (const Named& named : kKinds) {
    if (extension == named.extension) return named.kind;
  }
  return PictureKind::kNone;
}

// True for the kinds that can carry drawing commands, though the encoders here put a pixel image
// inside them.
bool IsVectorKind(PictureKind kind) {
  return kind == PictureKind::kEps || kind == PictureKind::kWmf || kind == PictureKind::kEmf;
}

// Gives the 40-byte header followed directly by the pixels, with no file header.
std::vector<uint8_t> PackedDib24(const DecodedImage& image) {
  const uint32_t rowBytes = RowBytes24(image.width);
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(image.height);
  std::vector<uint8_t> dib;
  dib.reserve(kDibHeaderBytes + imageBytes);
  PutU32(dib, kDibHeaderBytes);
  PutI32(dib, image.width);
  // A positive height marks the rows as bottom-up, which the loop below must match.
  PutI32(dib, image.height);
  PutU16(dib, 1);
  PutU16(dib, kTrueColourBits);
  PutU32(dib, 0);  // no compression
  PutU32(dib, imageBytes);
  PutI32(dib, 0);
  PutI32(dib, 0);
  PutU32(dib, 0);
  PutU32(dib, 0);
  for (int y = image.height - 1; y >= 0; --y) {
    const uint8_t* from = image.rgb.data() + static_cast<size_t>(y) * image.width * 3;
    for (int x = 0; x < image.width; ++x) {
      dib.push_back(from[3 * x + 2]);
      dib.push_back(from[3 * x + 1]);
      dib.push_back(from[3 * x]);
    }
    // Pads the row with zeros to the length RowBytes24 gave, one byte for a width of 5.
    dib.resize(dib.size() + rowBytes - static_cast<uint32_t>(image.width) * 3, 0);
  }
  return dib;
}

// Returns false for kNone, for an image whose buffer does not fit its sides, and for kGif when no
// converter was supplied.
bool EncodePicture(PictureKind kind, const DecodedImage& image, const GifConverter& toGif,
                   std::vector<uint8_t>* out) {
  // Cleared first because the PNG and EPS writers append to it.
  out->clear();
  if (image.width < 1 || image.height < 1 ||
      image.rgb.size() != static_cast<size_t>(image.width) * image.height * 3) {
    return false;
  }
  switch (kind) {
    case PictureKind::kPng:
      return EncodePng(image, out);
    case PictureKind::kJpeg:
      return EncodeJpeg(image, out);
    case PictureKind::kGif:
      return toGif && toGif(PackedDib24(image), out);
    case PictureKind::kBmp:
      *out = BitmapFile(PackedDib24(image));
      return true;
    case PictureKind::kEps:
      return EncodeEps(image, out);
    case PictureKind::kWmf:
      return WindowsMetafile(image, PackedDib24(image), out);
    case PictureKind::kEmf:
      *out = EnhancedMetafile(image, PackedDib24(image));
      return true;
    case PictureKind::kNone:
      break;
  }
  return false;
}

}  // namespace bwtrfd
