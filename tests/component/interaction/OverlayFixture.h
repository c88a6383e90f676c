// A document shown in a view whose active pane is painted and still, for the
// overlay tests: the pane's pixels read as one picture, and the page's
// document points placed on them.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "view/EditPane.h"
#include "interaction/ModeOverlayManager.h"
#include "PaneProbe.h"
#include "SelectionFixture.h"
#include "win/Gdi.h"
#include "win/Paint.h"

namespace overlaytest {

// The pane's client area, pixel by pixel (0x00BBGGRR), row by row.
struct PanePicture {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;

  COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
  bool operator==(const PanePicture& other) const {
    return width == other.width && height == other.height && pixels == other.pixels;
  }
  // The pixels that differ from other's.
  int CountDifferences(const PanePicture& other) const {
    int count = 0;
    for (size_t i = 0; i < pixels.size(); ++i) count += pixels[i] != other.pixels[i] ? 1 : 0;
    return count;
  }
  // The smallest rectangle holding every pixel that differs from other's
  // (right and bottom inclusive); all -1 when none differs.
  RECT DifferenceBox(const PanePicture& other) const {
    RECT box{-1, -1, -1, -1};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (At(x, y) == other.At(x, y)) continue;
        if (box.left < 0 || x < box.left) box.left = x;
        if (box.right < 0 || x > box.right) box.right = x;
        if (box.top < 0) box.top = y;
        box.bottom = y;
      }
    }
    return box;
  }
};

inline void PrintTo(const PanePicture& picture, std::ostream* out) {
  *out << picture.width << " x " << picture.height << " pixels";
}

inline PanePicture TakePicture(CEditPane* pane) {
  PanePicture picture;
  RECT client{};
  GetClientRect(pane->m_hWnd, &client);
  picture.width = client.right;
  picture.height = client.bottom;
  HDC dc = GetDC(pane->m_hWnd);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, picture.width, picture.height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, picture.width, picture.height, dc, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> bits(static_cast<size_t>(picture.width * picture.height));
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(picture.height), bits.data(), &info,
            DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(pane->m_hWnd, dc);
  picture.pixels.reserve(bits.size());
  // DIB pixels are 0x00RRGGBB; pictures compare as COLORREF.
  for (uint32_t bgr : bits)
    picture.pixels.push_back(RGB(bgr >> 16 & 0xFF, bgr >> 8 & 0xFF, bgr & 0xFF));
  return picture;
}

// A document in an activated view with the overlay manager at hand; the
// active pane shows white paper all over and is painted before each test,
// so that nothing repaints under the overlays.
class OverlayTest : public seltest::SelectionViewTest {
 protected:
  void SetUp() override {
    SelectionViewTest::SetUp();
    overlays = doc->GetOverlayManager();
    pane = activePane;
    // 100 %, the paper's top-left corner at client (0, 0): the whole client
    // area shows white paper.
    ASSERT_EQ(panetest::ShowPageCorner(pane, CEditPane::kSpecialZoomActualSize), 1);
    // The select mode makes its handle and transform overlays when it
    // starts; the tests show one overlay at a time.
    selection->DestroyFeedbackOverlays(CSelectionManager::kHandleFeedback);
    selection->DestroyFeedbackOverlays(CSelectionManager::kTransformFeedback);
    Repaint();
  }

  // Paints the pane afresh (page and desk), as a pane's paint does.
  void Repaint() {
    UpdateWindow(view->m_hWnd);
    InvalidateRect(pane->m_hWnd, nullptr, TRUE);
    UpdateWindow(pane->m_hWnd);
  }
  PanePicture Picture() const { return TakePicture(pane); }
  // The pane shows zoom from the same top-left corner.
  void Zoom(int16_t zoom) {
    pane->SetZoom(zoom);
    pane->ApplyViewTransform();
  }
  // The client pixel of a document point of the pane.
  POINT Client(FDMPOINT p) const { return POINT{pane->DocToClientX(p.x), pane->DocToClientY(p.y)}; }
  // A document point that shows at the client pixel.
  FDMPOINT DocAt(int x, int y) const {
    return FDMPOINT{pane->ClientToDocX(x), pane->ClientToDocY(y)};
  }

  CModeOverlayManager* overlays = nullptr;
  CEditPane* pane = nullptr;
};

}  // namespace overlaytest
