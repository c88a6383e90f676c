/*
 * Draws a store page into an off-screen bitmap, copies the bitmap into a Picture with its top row
 * first, and compares two such pictures. The comparison counts every differing pixel and, apart
 * from these, the ones InsideAnArea finds away from an edge in both pictures, so a caller can tell
 * a shifted edge from a wrongly coloured area.
 */
#include "StorePagePicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "bwfdm/FdmView.h"
#include "bwgci/GciDraw.h"

namespace testsupport {

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
// The corner of a page in the store's coordinates.
constexpr int32_t kPageOrigin = -16384;

// Neighbours beyond the picture are skipped, so a pixel on its border can still count as inside.
bool InsideAnArea(const Picture& p, int x, int y) {
  const uint32_t colour = p.pixels[size_t(y) * p.width + x];
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height) continue;
      if (p.pixels[size_t(ny) * p.width + nx] != colour) return false;
    }
  }
  return true;
}

}  // namespace

// The printable edges are the sheet less its margins: 794 - 38 = 756 and 1123 - 76 = 1047.
PageOnSheet A4PageOnSheet() {
  // 210 x 297 mm at 96 dots per inch; 10 and 20 mm are 38 and 76 dots.
  return PageOnSheet{794, 1123, RECT{38, 76, 756, 1047}};
}

Picture StorePagePicture(HFDM store, const FDMPAGESET& set, int slot, const PageOnSheet& sheet) {
  GciBitmapDescription description{sheet.width, sheet.height, 32, kWhite, nullptr, 0};
  HGCI bitmap = GciCreateBitmap(nullptr, &description);
  if (!bitmap) {
    ADD_FAILURE() << "no bitmap of " << sheet.width << " x " << sheet.height;
    return {};
  }
  HANDLE previous = nullptr;
  bool drawn = FdmSetDC(store, reinterpret_cast<HANDLE>(bitmap), &previous) != 0;
  const int view = FdmOpenView(store, &set);
  POINT corner{kPageOrigin, kPageOrigin};
  const RECT& p = sheet.printable;
  // Each step runs only if those before it succeeded. The first transform has no offset, so that
  // FdmDocToDevicePoint tells where the page corner falls; the second moves it onto the printable
  // corner. A corner at (100, 50) with a printable corner of (38, 76) gives the offsets 62 and
  // -26.
  drawn = drawn && view && FdmOrd130(store, view, 1000, 1000) &&
          FdmSetViewTransform(store, view, slot, 0, 0, 1000, 1000) &&
          FdmDocToDevicePoint(store, view, &corner) &&
          FdmSetViewTransform(store, view, slot, corner.x - p.left, corner.y - p.top, 1000,
                              1000) &&
          FdmSetViewClip(store, view, p.left, p.top, p.right, p.bottom) &&
          FdmSetViewBackground(store, view, kWhite) && FdmDrawView(store, view);
  // The clean-up also runs after a failed step, and the device set before is put back.
  if (view) FdmCloseView(store, view);
  FdmReleaseDC(store);
  if (previous) FdmSetDC(store, previous);
  Picture picture{sheet.width, sheet.height, {}};
  // DIB rows are padded to a multiple of 4 bytes: 794 pixels take 2382 bytes, rounded up to 2384.
  const int rowBytes = (sheet.width * 3 + 3) / 4 * 4;
  std::vector<uint8_t> rows(size_t(rowBytes) * sheet.height);
  drawn = GciGetDibBits(bitmap, 24, rows.data(), rows.size()) && drawn;
  GciFreeBitmap(bitmap);
  if (!drawn) {
    ADD_FAILURE() << "the store's view does not draw slot " << slot;
    return {};
  }
  // The rows come bottom first, blue, green, red.
  for (int y = sheet.height - 1; y >= 0; --y) {
    const uint8_t* row = rows.data() + size_t(y) * rowBytes;
    for (int x = 0; x < sheet.width; ++x) {
      picture.pixels.push_back(uint32_t{row[3 * x + 2]} << 16 | uint32_t{row[3 * x + 1]} << 8 |
                               row[3 * x]);
    }
  }
  return picture;
}

PictureDifference DifferingInsideAreas(const Picture& a, const Picture& b, const RECT& area) {
  PictureDifference difference;
  if (a.width != b.width || a.height != b.height) {
    ADD_FAILURE() << "pictures of " << a.width << " x " << a.height << " and " << b.width
                  << " x " << b.height;
    return difference;
  }
  // The area is cut to the picture, its right and bottom edges being exclusive, so the indexes
  // below stay in range.
  const int right = std::min<int>(area.right, a.width);
  const int bottom = std::min<int>(area.bottom, a.height);
  for (int y = std::max<int>(area.top, 0); y < bottom; ++y) {
    for (int x = std::max<int>(area.left, 0); x < right; ++x) {
      const size_t i = size_t(y) * a.width + x;
      if (a.pixels[i] == b.pixels[i]) continue;
      ++difference.differing;
      // Where an edge lies one pixel further in b than in a, the pixel between touches another
      // colour, so it raises only differing.
      if (InsideAnArea(a, x, y) && InsideAnArea(b, x, y)) ++difference.inAreas;
    }
  }
  return difference;
}

}  // namespace testsupport
