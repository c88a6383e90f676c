// The picture writers of the conversion library: plain pixels written as
// PNG (libpng), JPEG (libjpeg), bitmap, GIF (through the GIF converter),
// EPS (cairo's PostScript surface in EPS mode), and placeable WMF and EMF
// files that hold the pixels as one stretched DIB record.
//
// The kind of a file follows its name's extension, without regard to case.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "bwtrfd/ImageDecoders.h"

namespace bwtrfd {

enum class PictureKind { kNone, kPng, kJpeg, kGif, kBmp, kEps, kWmf, kEmf };

PictureKind PictureKindOfName(std::u16string_view fileName);
// The vector kinds are drawn at any size; the raster kinds hold every pixel.
bool IsVectorKind(PictureKind kind);

// The image as a packed DIB: a 40-byte header, no palette, 24-bit rows
// bottom first, each padded to 4 bytes.
std::vector<uint8_t> PackedDib24(const DecodedImage& image);

// Turns a packed DIB into GIF bytes; false when it cannot.
using GifConverter = std::function<bool(const std::vector<uint8_t>& dib, std::vector<uint8_t>*)>;

// The file's bytes; false when the kind is none or the writer failed.
bool EncodePicture(PictureKind kind, const DecodedImage& image, const GifConverter& toGif,
                   std::vector<uint8_t>* out);

}  // namespace bwtrfd
