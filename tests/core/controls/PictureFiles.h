// Picture files the image-list tests read, made in memory: bitmaps (Windows
// and OS/2), GIFs through giflib, JPEGs through libjpeg, plain and
// placeable Windows metafiles.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "win/SystemInfo.h"

namespace picturefiles {

using Bytes = std::vector<uint8_t>;
// The colour of each pixel, (0, 0) the top left.
using Pixels = std::function<COLORREF(int x, int y)>;

// A 24-bit Windows bitmap; gap bytes (0xEE) lie between the headers and
// the pixels, which the file header's offset points past.
Bytes Bitmap24(int width, int height, const Pixels& pixels, uint32_t gap = 0);
// A 4-bit bitmap with the given palette (up to 16 colours) and palette
// indices (rows top down): an OS/2 file (12-byte header, RGB triples) or a
// Windows one (colour count = palette size).
Bytes Bitmap4(int width, int height, const std::vector<COLORREF>& palette,
              const std::vector<uint8_t>& indices, bool os2);
// A GIF of palette indices (rows top down); transparent: the index that is
// transparent, or -1.
Bytes Gif(int width, int height, const std::vector<COLORREF>& palette,
          const std::vector<uint8_t>& indices, int transparent);
Bytes Jpeg(int width, int height, const Pixels& pixels, int quality = 95);
// A four-channel JPEG as Adobe's programs write one: each pixel's cyan,
// magenta, yellow and black inverted (255 no ink), with the Adobe marker,
// stored as CMYK or, with ycck, transformed to YCCK.
Bytes CmykJpeg(int width, int height, const Pixels& pixels, bool ycck);
// A Windows metafile of records (function, parameter words), with its
// header and end record; placeable: with the 22-byte placeable header
// whose bounding box is (0, 0, boxWidth, boxHeight).
using Records = std::vector<std::pair<uint16_t, std::vector<uint16_t>>>;
Bytes WindowsMetafile(const Records& records);
Bytes PlaceableMetafile(const Records& records, int16_t boxWidth, int16_t boxHeight);
// A window of width x height units: a solid brush of the colour, no
// outline, a rectangle over (left, top, right, bottom).
Records FilledRectangle(int16_t width, int16_t height, COLORREF colour, int16_t left, int16_t top,
                        int16_t right, int16_t bottom);

// Writes the bytes to the file (a Linux path); false when it cannot.
bool Write(const std::string& file, const Bytes& bytes);

}  // namespace picturefiles
