// The page of 10,000 figures the drawing benchmarks share (BenchmarkPage.h
// of the store's tests), stored in a figure store with a view of it and a
// bitmap of the screen's kind to draw on.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "BenchmarkPage.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwfdm/FdmView.h"
#include "bwmisc32/MiscBlock.h"
#include "win/Gdi.h"
#include "win/Paint.h"

namespace benchpage {

inline constexpr int kStoredPageSlot = 1;

// The store with the page, a view of it and a bitmap to draw on.
class StoredPage {
 public:
  StoredPage() {
    store_ = FdmCreateStore();
    FdmCreatePageSet(store_, &set_, 2, 0);
    FdmSelectEditPage(store_, &set_, kStoredPageSlot);
    for (const Figure& f : MakeFigures()) {
      std::vector<uint8_t> record = RecordOf(store_, f);
      FdmAppendFigure(store_, record.data());
    }
    // A bitmap of the screen's kind, as a pane's off-screen bitmap is.
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, kPixelsWide, kPixelsHigh);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    view_ = FdmOpenView(store_, &set_);
    FdmOrd130(store_, view_, kPaneResolution, kPaneResolution);
    FdmSetDC(store_, dc_);
    FdmSetViewTransform(store_, view_, kStoredPageSlot, 0, 0, kPaneResolution, kPaneResolution);
    int x = FdmMapX(store_, view_, kPageLeft), y = FdmMapY(store_, view_, kPageTop);
    FdmSetViewTransform(store_, view_, kStoredPageSlot, x, y, kPaneResolution, kPaneResolution);
  }
  ~StoredPage() {
    FdmReleaseDC(store_);
    FdmCloseView(store_, view_);
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    FdmRefreshPageInfo(store_, &set_);
    for (uint32_t block : set_.blocks) MiscBlockFree(block);
    FdmDestroyStore(store_);
  }
  void Clear() {
    RECT all{0, 0, kPixelsWide, kPixelsHigh};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  bool Draw() { return FdmDrawView(store_, view_) == 1; }
  // Draws the page into another output of the same dots per inch (a
  // printer's sheet), then binds the bitmap again.
  bool DrawInto(HDC output) {
    FdmSetDC(store_, output);
    const bool drawn = Draw();
    FdmReleaseDC(store_);
    FdmSetDC(store_, dc_);
    return drawn;
  }
  bool WritePng(const std::string& path) const {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPixelsWide, kPixelsHigh);
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{
        sizeof(BITMAPINFOHEADER), kPixelsWide, -kPixelsHigh, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HGDIOBJ held = SelectObject(dc_, old_);  // GetDIBits reads a bitmap no DC holds
    cairo_surface_flush(s);
    bool ok = GetDIBits(dc_, bitmap_, 0, kPixelsHigh, cairo_image_surface_get_data(s), &info,
                        DIB_RGB_COLORS) == kPixelsHigh;
    SelectObject(dc_, held);
    cairo_surface_mark_dirty(s);
    ok = ok && cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
  }

 private:
  HFDM store_ = nullptr;
  FDMPAGESET set_{};
  int view_ = 0;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

}  // namespace benchpage
