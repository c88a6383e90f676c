// An off-screen image the editor draws a pane's pixels into: white at
// first, read back pixel by pixel or whole.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bwgci/GciDraw.h"
#include "win/Gdi.h"

// Gives a test a 24-bit bitmap with a device context on it, so that what is drawn through dc() can
// be checked by reading the pixel memory. Make comes before any drawing or reading, and a second
// Make frees the earlier bitmap. Pixel reads, snapshots and Restore share one stride, so a
// snapshot fits only a canvas of the size it was taken from.
class PaneCanvas {
 public:
  static constexpr COLORREF kWhite = 0xFFFFFF;

  PaneCanvas() = default;
  PaneCanvas(const PaneCanvas&) = delete;
  PaneCanvas& operator=(const PaneCanvas&) = delete;
  ~PaneCanvas() { Free(); }

  void Make(LONG width, LONG height) {
    Free();
    // The call fills in the pixel address and the row length, which are kept because d ends with
    // this method.
    GciBitmapDescription d{width, height, 24, kWhite, nullptr, 0};
    bitmap_ = GciCreateBitmap(nullptr, &d);
    ASSERT_NE(bitmap_, nullptr);
    bits_ = static_cast<uint8_t*>(d.bits);
    stride_ = d.stride;
    ASSERT_TRUE(GciGetDC(bitmap_, &dc_));
    width_ = width;
    height_ = height;
  }
  HDC dc() const { return dc_; }
  LONG width() const { return width_; }
  LONG height() const { return height_; }
  COLORREF Pixel(int x, int y) const {
    // CLR_INVALID is not kWhite, so Marked is true for a point outside the canvas.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    // Three bytes a pixel, blue first: with a stride of 12, pixel (2, 1) starts at byte 18.
    const uint8_t* p = bits_ + static_cast<size_t>(stride_) * y + 3 * x;
    return RGB(p[2], p[1], p[0]);
  }
  bool Marked(int x, int y) const { return Pixel(x, y) != kWhite; }
  // Pixels of colour in [left, right) x [top, bottom).
  int Count(COLORREF colour, int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) n += Pixel(x, y) == colour;
    }
    return n;
  }
  std::vector<uint8_t> Snapshot() const {
    return std::vector<uint8_t>(bits_, bits_ + static_cast<size_t>(stride_) * height_);
  }
  // A pixel of a snapshot taken of this canvas.
  COLORREF Pixel(const std::vector<uint8_t>& snapshot, int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    const uint8_t* p = snapshot.data() + static_cast<size_t>(stride_) * y + 3 * x;
    return RGB(p[2], p[1], p[0]);
  }
  void Restore(const std::vector<uint8_t>& snapshot) {
    ASSERT_EQ(snapshot.size(), static_cast<size_t>(stride_) * height_);
    std::memcpy(bits_, snapshot.data(), snapshot.size());
  }
  void Fill(COLORREF colour, int left, int top, int right, int bottom) {
    // FillRect leaves out the right and bottom edges, so Clear passes the full width and height.
    const RECT area{left, top, right, bottom};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc_, &area, brush);
    DeleteObject(brush);
  }
  void Clear() { Fill(kWhite, 0, 0, width_, height_); }

 private:
  void Free() {
    if (bitmap_) GciFreeBitmap(bitmap_);
    bitmap_ = nullptr;
  }
  HGCI bitmap_ = nullptr;
  HDC dc_ = nullptr;
  uint8_t* bits_ = nullptr;
  LONG stride_ = 0;
  LONG width_ = 0;
  LONG height_ = 0;
};
