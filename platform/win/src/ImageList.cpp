/*
 * Keeps lists of equally sized images behind HIMAGELIST handles and draws them through a device
 * context. Bitmaps are cut into cells as they are added, and each cell gets its own copy of the
 * pixels plus a transparency flag per pixel. Both ways of adding share one cutter and differ only
 * in their test for a transparent pixel. Drawing settles background, blend and mask once, applies
 * them pixel by pixel inside the clip, then calls itself for an overlay.
 */
#include "win/ImageList.h"

#include <algorithm>

#include "GdiObjects.h"
#include "win/SystemInfo.h"

namespace win::detail {

namespace {

// cx and cy are above zero because ImageList_Create refuses anything else; AddImages relies on
// that when it divides by cx.
struct ImageListObject {
  int cx = 0;
  int cy = 0;
  bool masked = false;
  COLORREF background = CLR_NONE;
  struct Image {
    Pixmap colour;
    // Indexed y * cx + x, true where the image lets the background through. It stays all false in
    // a list made without ILC_MASK.
    std::vector<bool> transparent;
  };
  std::vector<Image> images;
  // The image of each overlay 1 to 15; -1 for none.
  int overlays[15] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

std::shared_ptr<ImageListObject> FindList(HIMAGELIST h) {
  return HandleTable::Instance().GetAs<ImageListObject>(BwHandleValue(h), HandleKind::kImageList);
}

// Cuts a bitmap into images; transparent(x, y) in bitmap coordinates.
template <typename Transparent>
int AddImages(ImageListObject& list, const Pixmap& source, Transparent transparent) {
  // The width must be an exact multiple of cx: with cx 16, a strip 48 wide gives three images and
  // one 50 wide is refused before anything is added. Rows below cy are ignored.
  if (source.width < list.cx || source.height < list.cy || source.width % list.cx != 0) return -1;
  int first = static_cast<int>(list.images.size());
  for (int left = 0; left + list.cx <= source.width; left += list.cx) {
    ImageListObject::Image image{Pixmap(list.cx, list.cy),
                                 std::vector<bool>(static_cast<size_t>(list.cx) * list.cy)};
    for (int y = 0; y < list.cy; ++y) {
      for (int x = 0; x < list.cx; ++x) {
        bool clear = list.masked && transparent(left + x, y);
        image.transparent[static_cast<size_t>(y) * list.cx + x] = clear;
        image.colour.Row(y)[x] = clear ? 0 : source.Row(y)[left + x];
      }
    }
    list.images.push_back(std::move(image));
  }
  // The index of the first new image: adding three to a list of four returns 4.
  return first;
}

std::shared_ptr<Pixmap> PixelsOf(HBITMAP h) {
  auto b = FindBitmap(h);
  if (!b) return nullptr;
  // A program can write straight into a DIB section's memory, so the pixmap is brought up to date
  // before it is read.
  if (b->dibSection) SyncFromDib(*b);
  return b->pixmap;
}

}  // namespace

}  // namespace win::detail

using namespace win::detail;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
  if (cx <= 0 || cy <= 0) return nullptr;
  auto list = std::make_shared<ImageListObject>();
  list->cx = cx;
  list->cy = cy;
  // The last two arguments have no effect, since the vector grows as needed.
  list->masked = (flags & ILC_MASK) != 0;
  return BwHandleFromValue<HIMAGELIST>(HandleTable::Instance().Add(HandleKind::kImageList, list));
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  return HandleTable::Instance().Remove(BwHandleValue(list)) ? TRUE : FALSE;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask) {
  auto list = FindList(handle);
  auto pixels = PixelsOf(image);
  if (!list || !pixels) return -1;
  std::shared_ptr<Pixmap> maskPixels = mask ? PixelsOf(mask) : nullptr;
  if (mask && !maskPixels) return -1;
  return AddImages(*list, *pixels, [&](int x, int y) {
    // A non-zero mask pixel means transparent. Pixels beyond the edge of a smaller mask count as
    // opaque.
    return maskPixels && x < maskPixels->width && y < maskPixels->height &&
           maskPixels->Row(y)[x] != 0;
  });
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF key) {
  auto list = FindList(handle);
  auto pixels = PixelsOf(image);
  if (!list || !pixels) return -1;
  // The key is converted once to the form the pixmap stores, so the match per pixel is an exact
  // integer comparison.
  uint32_t keyPixel = ToPixel(key);
  return AddImages(*list, *pixels, [&](int x, int y) { return pixels->Row(y)[x] == keyPixel; });
}

BOOL ImageList_DrawEx(HIMAGELIST handle, int index, HDC hdc, int x, int y, int dx, int dy,
                      COLORREF background, COLORREF foreground, UINT style) {
  auto list = FindList(handle);
  auto dc = FindDc(hdc);
  if (!list || !dc || index < 0 || index >= static_cast<int>(list->images.size())) return FALSE;
  const auto& image = list->images[index];
  DrawTarget target(*dc);
  if (!target.Valid()) return TRUE;
  // Only the corner is mapped to device coordinates, so the image itself is never scaled.
  POINT at = ToDevice(dc->state, POINT{x, y});
  at.x += target.origin().x;
  at.y += target.origin().y;
  // Zero or negative means the full size, and larger values are cut to it: with cx 16, dx 8 draws
  // the left 8 columns and dx 40 draws 16.
  const int width = dx > 0 ? std::min(dx, list->cx) : list->cx;
  const int height = dy > 0 ? std::min(dy, list->cy) : list->cy;
  if (background == CLR_DEFAULT) background = list->background;
  // CLR_DEFAULT has to be resolved before this test, because the list's own background may be
  // CLR_NONE.
  const bool fillBackground = !(style & ILD_TRANSPARENT) && background != CLR_NONE;
  // A blend mixes every drawn pixel half and half with the foreground
  // colour (the highlight colour by default).
  const bool blend = (style & ILD_BLEND50) && foreground != CLR_NONE && !(style & ILD_MASK);
  const uint32_t mix =
      ToPixel(foreground == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : foreground);
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      int px = at.x + i, py = at.y + j;
      if (!target.clip().Contains(px, py)) continue;
      bool clear = image.transparent[static_cast<size_t>(j) * list->cx + i];
      uint32_t v;
      if (style & ILD_MASK) {
        v = clear ? 0xFFFFFF : 0;
      } else if (clear) {
        if (!fillBackground) continue;
        v = ToPixel(background);
      } else {
        v = image.colour.Row(j)[i];
      }
      if (blend) {
        uint32_t mixed = 0;
        // Each 8-bit channel is averaged by itself, rounding down: 0xFF8000 mixed with 0x0000FF
        // gives 0x7F407F.
        for (int shift = 0; shift <= 16; shift += 8)
          mixed |= ((((v >> shift) & 0xFF) + ((mix >> shift) & 0xFF)) / 2) << shift;
        v = mixed;
      }
      target.pixmap().Row(py)[px] = target.Mono() ? ToMonoPixel(v) : v;
    }
  }
  // The overlay goes over the image drawn, transparent where it is clear.
  const UINT overlay = (style & ILD_OVERLAYMASK) >> 8;
  if (overlay >= 1 && overlay <= 15) {
    const int over = list->overlays[overlay - 1];
    // The nested call has its overlay bits cleared, so it goes one level deep and no further.
    if (over >= 0 && over < static_cast<int>(list->images.size()))
      ImageList_DrawEx(handle, over, hdc, x, y, dx, dy, CLR_NONE, foreground,
                       (style & ~ILD_OVERLAYMASK) | ILD_TRANSPARENT);
  }
  return TRUE;
}

BOOL ImageList_SetOverlayImage(HIMAGELIST handle, int image, int overlay) {
  auto list = FindList(handle);
  if (!list || overlay < 1 || overlay > 15 || image < 0 ||
      image >= static_cast<int>(list->images.size()))
    return FALSE;
  // Overlay numbers start at 1, so overlay 1 lives in slot 0.
  list->overlays[overlay - 1] = image;
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC hdc, int x, int y, UINT style) {
  // A blend mixes with the highlight colour.
  return ImageList_DrawEx(handle, index, hdc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

int ImageList_GetImageCount(HIMAGELIST handle) {
  auto list = FindList(handle);
  return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy) {
  auto list = FindList(handle);
  if (!list || !cx || !cy) return FALSE;
  *cx = list->cx;
  *cy = list->cy;
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF colour) {
  auto list = FindList(handle);
  if (!list) return CLR_NONE;
  COLORREF old = list->background;
  list->background = colour;
  return old;
}

BOOL ImageList_Remove(HIMAGELIST handle, int index) {
  auto list = FindList(handle);
  if (!list) return FALSE;
  if (index == -1) {
    list->images.clear();
    return TRUE;
  }
  if (index < 0 || index >= static_cast<int>(list->images.size())) return FALSE;
  // Later images move down by one: after removing index 1, the image that was at 2 is found at 1.
  list->images.erase(list->images.begin() + index);
  return TRUE;
}
