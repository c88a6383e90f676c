/*
 * Paints button frames, captions and pictures with plain GDI calls for several kinds of button.
 * Frames are built from one-pixel rings drawn from the outside inward. Pictures are first placed
 * in their rectangle and then copied, combined with an AND mask, or reduced to a monochrome mask
 * through which a brush is painted. Objects created along the way are selected out of their device
 * context before they are deleted, and the functions that cannot create what they need return
 * without drawing the part that depends on it.
 */
#include "ButtonDrawing.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "../framework/PackedImage.h"
#include "win/Font.h"
#include "win/SystemInfo.h"
#include "win/Window.h"

namespace {

// Raster operations: where the monochrome source is black the pattern is
// painted (0xB8074A), or where it is white (0xE20746); elsewhere the
// destination stays.
constexpr DWORD kPatternWhereBlack = 0x00B8074A;
constexpr DWORD kPatternWhereWhite = 0x00E20746;

// Places a picture of width x height in the rectangle by the flags.
RECT Place(const RECT& rect, LONG width, LONG height, UINT flags) {
  // Stretching wins over centring when both flags are set, and the picture's own size then plays
  // no part.
  if (flags & kBitmapStretch) return rect;
  LONG left = rect.left, top = rect.top;
  if (flags & kBitmapCentre) {
    // A 16 x 16 picture in a 100 x 40 rectangle at the origin lands at (42, 12). A picture larger
    // than the rectangle gets a negative offset and overhangs both sides; nothing here clips it.
    left += (rect.right - rect.left - width) / 2;
    top += (rect.bottom - rect.top - height) / 2;
  }
  return RECT{left, top, left + width, top + height};
}

// A monochrome mask of the bitmap: white where it has the face colour
// (and, with the highlight too, the highlight colour), black elsewhere.
HBITMAP FaceMask(HDC dc, HDC source, LONG width, LONG height, bool highlightToo) {
  HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
  HDC maskDc = CreateCompatibleDC(dc);
  // Either object may be the one that failed, so whichever exists is released before giving up.
  if (!mask || !maskDc) {
    if (mask) DeleteObject(mask);
    if (maskDc) DeleteDC(maskDc);
    return nullptr;
  }
  HGDIOBJ kept = SelectObject(maskDc, mask);
  // When a colour bitmap is copied to a monochrome one, GDI turns the pixels equal to the source's
  // background colour white and the others black. Setting that colour is therefore what chooses
  // the pixels of the mask.
  const COLORREF back = SetBkColor(source, GetSysColor(COLOR_BTNFACE));
  BitBlt(maskDc, 0, 0, width, height, source, 0, 0, SRCCOPY);
  if (highlightToo) {
    SetBkColor(source, GetSysColor(COLOR_BTNHIGHLIGHT));
    // SRCPAINT ORs the second comparison into the first, so a pixel is white when it matches
    // either colour; SRCCOPY would lose the face pixels.
    BitBlt(maskDc, 0, 0, width, height, source, 0, 0, SRCPAINT);
  }
  SetBkColor(source, back);
  // A bitmap can be selected into one device context at a time, so the mask is released here for
  // the caller, who selects it into another and has to delete it.
  SelectObject(maskDc, kept);
  DeleteDC(maskDc);
  return mask;
}

// Paints the selected brush through the mask into place by the operation;
// the mask's black pixels come in as black, its white ones as white.
void BrushThroughMask(HDC dc, const RECT& place, HBITMAP mask, LONG width, LONG height,
                      HBRUSH brush, DWORD rop) {
  HDC maskDc = CreateCompatibleDC(dc);
  if (!maskDc) return;
  HGDIOBJ keptMask = SelectObject(maskDc, mask);
  HGDIOBJ keptBrush = SelectObject(dc, brush);
  // A monochrome source takes the destination's text colour for its 0 bits and the background
  // colour for its 1 bits. Black and white give the raster operation pure masks; other colours
  // would mix into the result.
  const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
  const COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
  StretchBlt(dc, place.left, place.top, place.right - place.left, place.bottom - place.top, maskDc,
             0, 0, width, height, rop);
  SetTextColor(dc, text);
  SetBkColor(dc, back);
  SelectObject(dc, keptBrush);
  SelectObject(maskDc, keptMask);
  DeleteDC(maskDc);
}

// The checkerboard's rows, bit 7 the leftmost pixel.
constexpr uint8_t kDitherRows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// The checkerboard as a colour brush: the first colour on its 0 bits, the
// second on its 1 bits. A colour brush keeps its colours whatever text and
// background colours a mask's conversion needs.
HBRUSH ColourDitherBrush(COLORREF first, COLORREF second) {
  uint32_t pixels[64];
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // Row 0 is 0xAA, whose top bit is set, so the pixel at (0, 0) takes the second colour and
      // its right neighbour the first; row 1 is 0x55 and reverses them.
      const COLORREF c = (kDitherRows[y] & (0x80 >> x)) ? second : first;
      // A COLORREF keeps red in its low byte, a 32-bit pixel keeps blue there. RGB(255, 0, 0),
      // stored as 0x000000FF, becomes 0x00FF0000.
      pixels[y * 8 + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  }
  HBITMAP tile = CreateBitmap(8, 8, 1, 32, pixels);
  if (!tile) return nullptr;
  HBRUSH brush = CreatePatternBrush(tile);
  // The brush keeps its own copy of the pattern, so the tile is no longer needed; the caller
  // deletes the brush.
  DeleteObject(tile);
  return brush;
}

}  // namespace

void DrawRing(HDC dc, const RECT& r, int topLeft, int bottomRight) {
  if (r.right - r.left < 1 || r.bottom - r.top < 1) return;
  HBRUSH light = GetSysColorBrush(topLeft);
  HBRUSH dark = GetSysColorBrush(bottomRight);
  // The top and left strips stop one pixel short, so the top-right and bottom-left corners belong
  // to the second colour. In a 10 x 10 ring at the origin the top strip covers x 0 to 8 and the
  // right strip takes x 9. System colour brushes belong to Windows and are not deleted.
  const RECT top{r.left, r.top, r.right - 1, r.top + 1};
  const RECT left{r.left, r.top, r.left + 1, r.bottom - 1};
  const RECT bottom{r.left, r.bottom - 1, r.right, r.bottom};
  const RECT right{r.right - 1, r.top, r.right, r.bottom};
  FillRect(dc, &top, light);
  FillRect(dc, &left, light);
  FillRect(dc, &bottom, dark);
  FillRect(dc, &right, dark);
}

void DrawButtonFrame(HDC dc, RECT* rect, UINT flags) {
  const COLORREF back = GetBkColor(dc);
  if (!(flags & kFrameNoFill)) FillRect(dc, rect, GetSysColorBrush(COLOR_BTNFACE));
  RECT r = *rect;
  if (flags & (kFramePushed | kFrameChecked)) {
    // Sunken is the raised frame with light and dark exchanged: the dark colours go to the top and
    // left, the light ones to the bottom and right.
    DrawRing(dc, r, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT);
    InflateRect(&r, -1, -1);
    DrawRing(dc, r, COLOR_BTNSHADOW, COLOR_3DLIGHT);
  } else {
    DrawRing(dc, r, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
    InflateRect(&r, -1, -1);
    DrawRing(dc, r, COLOR_3DLIGHT, COLOR_BTNSHADOW);
  }
  InflateRect(&r, -1, -1);
  // The interior is handed back only on request; otherwise the caller's rectangle keeps its outer
  // bounds.
  if (flags & kFrameShrink) *rect = r;
  SetBkColor(dc, back);
}

void DrawTextButtonFrame(HDC dc, RECT* rect, UINT flags) {
  const bool checked = (flags & kFrameChecked) != 0;
  const bool pushed = (flags & kFramePushed) != 0;
  const bool isDefault = (flags & kFrameDefault) != 0;
  if (!(flags & kFrameNoFill)) {
    FillRect(dc, rect, GetSysColorBrush(checked ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
  }
  RECT r = *rect;
  if (isDefault) {
    DrawRing(dc, r, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW);
    InflateRect(&r, -1, -1);
  }
  // A pushed default button has one ring inside the default ring, where its other states have two.
  // From {0, 0, 100, 30} the interior is {2, 2, 98, 28} when pushed and {3, 3, 97, 27} when not.
  // This test must come before the general pushed case.
  if (isDefault && pushed) {
    DrawRing(dc, r, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
    InflateRect(&r, -1, -1);
  } else if (checked || pushed) {
    DrawRing(dc, r, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT);
    InflateRect(&r, -1, -1);
    DrawRing(dc, r, COLOR_BTNSHADOW, COLOR_3DLIGHT);
    InflateRect(&r, -1, -1);
  } else {
    DrawRing(dc, r, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
    InflateRect(&r, -1, -1);
    DrawRing(dc, r, COLOR_3DLIGHT, COLOR_BTNSHADOW);
    InflateRect(&r, -1, -1);
  }
  if (flags & kFrameShrink) *rect = r;
}

void FillCheckedDither(HDC dc, const RECT& rect, COLORREF first, COLORREF second) {
  // The halftone brush's phase: the first colour at the origin.
  HBRUSH brush = ColourDitherBrush(second, first);
  if (!brush) return;
  HGDIOBJ kept = SelectObject(dc, brush);
  PatBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, PATCOPY);
  // The brush must be out of the device context before it is deleted, as GDI does not delete a
  // selected one.
  SelectObject(dc, kept);
  DeleteObject(brush);
}

void DrawButtonBitmap(HDC dc, const RECT& rect, HBITMAP bitmap, UINT flags) {
  BITMAP info{};
  if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return;
  const bool masked = (flags & kBitmapMasked) != 0;
  // A masked bitmap holds two pictures side by side, so a 32 x 16 bitmap is drawn as 16 x 16.
  const LONG width = masked ? info.bmWidth / 2 : info.bmWidth;
  const LONG height = info.bmHeight;
  if (width <= 0 || height <= 0) return;
  const RECT place = Place(rect, width, height, flags);
  const int w = place.right - place.left;
  const int h = place.bottom - place.top;
  HDC source = CreateCompatibleDC(dc);
  if (!source) return;
  HGDIOBJ kept = SelectObject(source, bitmap);
  const bool faceAware = (flags & kBitmapFaceAware) != 0;
  // Embossing and the checked face count only together with the face-aware flag, and embossing
  // wins when both are asked for.
  const bool embossed = faceAware && (flags & kBitmapEmbossed);
  const bool checkedFace = faceAware && !embossed && (flags & kBitmapCheckedFace);
  if (embossed || checkedFace) {
    if (HBITMAP mask = FaceMask(dc, source, width, height, embossed)) {
      if (embossed) {
        HBRUSH light = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
        HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
        RECT lower = place;
        OffsetRect(&lower, 1, 1);
        // The highlight copy goes down first, one pixel lower and to the right, so that the shadow
        // copy covers it where they overlap and leaves a light edge.
        BrushThroughMask(dc, lower, mask, width, height, light, kPatternWhereBlack);
        BrushThroughMask(dc, place, mask, width, height, shadow, kPatternWhereBlack);
        DeleteObject(light);
        DeleteObject(shadow);
      } else {
        if (HBRUSH dither =
                ColourDitherBrush(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNHIGHLIGHT))) {
          HGDIOBJ keptBrush = SelectObject(dc, dither);
          // The dither fills the whole rectangle, not just the picture's place, so the area around
          // a centred picture shows it too.
          PatBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, PATCOPY);
          SelectObject(dc, keptBrush);
          StretchBlt(dc, place.left, place.top, w, h, source, 0, 0, width, height, SRCCOPY);
          // The copy above also brought the face-coloured pixels; they are painted over with the
          // same brush, whose pattern continues the one around the picture.
          BrushThroughMask(dc, place, mask, width, height, dither, kPatternWhereWhite);
          DeleteObject(dither);
        }
      }
      DeleteObject(mask);
    }
  } else if (masked && !faceAware) {
    // The AND leaves the destination where the mask is white and blackens it where the mask is
    // black; the OR then adds the right half. The picture has to be black wherever the mask is
    // white, or it would tint the background.
    StretchBlt(dc, place.left, place.top, w, h, source, 0, 0, width, height, SRCAND);
    StretchBlt(dc, place.left, place.top, w, h, source, width, 0, width, height, SRCPAINT);
  } else {
    StretchBlt(dc, place.left, place.top, w, h, source, 0, 0, width, height, SRCCOPY);
  }
  SelectObject(source, kept);
  DeleteDC(source);
}

HPALETTE CreateDibPalette(const BITMAPINFO* packed, size_t size) {
  const std::optional<PackedImageLayout> layout = PackedImageLayoutOf(packed, size);
  if (!layout) return nullptr;
  return PaletteOfTable(
      reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(packed) + layout->tableOffset),
      layout->colours);
}

void DrawPackedDib(HDC dc, const RECT& rect, const BITMAPINFO* packed, size_t size,
                   HPALETTE palette, UINT flags) {
  const std::optional<PackedImageLayout> layout = PackedImageLayoutOf(packed, size);
  if (!layout) return;
  const BITMAPINFOHEADER& header = layout->header;
  const bool masked = (flags & kBitmapMasked) != 0;
  const LONG width = masked ? header.biWidth / 2 : header.biWidth;
  // A negative height marks a DIB stored from the top row down; its magnitude is the number of
  // rows.
  const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  if (width <= 0 || height <= 0) return;
  const BYTE* bits = reinterpret_cast<const BYTE*>(packed) + layout->bitsOffset;
  const RECT place = Place(rect, width, height, flags);
  const int w = place.right - place.left;
  const int h = place.bottom - place.top;
  HPALETTE keptPalette = nullptr;
  if (palette) {
    keptPalette = SelectPalette(dc, palette, (flags & kBitmapBackgroundPalette) ? TRUE : FALSE);
    // Realising maps the palette's colours to the device before the pixels are drawn with them.
    RealizePalette(dc);
  }
  if (masked) {
    StretchDIBits(dc, place.left, place.top, w, h, 0, 0, width, height, bits, packed,
                  DIB_RGB_COLORS, SRCAND);
    StretchDIBits(dc, place.left, place.top, w, h, width, 0, width, height, bits, packed,
                  DIB_RGB_COLORS, SRCPAINT);
  } else if (flags & kBitmapStretch) {
    StretchDIBits(dc, place.left, place.top, w, h, 0, 0, width, height, bits, packed,
                  DIB_RGB_COLORS, SRCCOPY);
  } else {
    SetDIBitsToDevice(dc, place.left, place.top, static_cast<DWORD>(width),
                      static_cast<DWORD>(height), 0, 0, 0, static_cast<UINT>(height), bits, packed,
                      DIB_RGB_COLORS);
  }
  if (palette && keptPalette) SelectPalette(dc, keptPalette, TRUE);
}

void DrawButtonCaption(HDC dc, HWND hwnd, const RECT& rect, bool enabled) {
  RECT inside = rect;
  const int length = ::GetWindowTextLengthW(hwnd);
  if (length > 0) {
    // The length leaves out the terminating null, which GetWindowTextW writes as well, hence one
    // more character.
    std::vector<char16_t> text(static_cast<size_t>(length) + 1);
    ::GetWindowTextW(hwnd, text.data(), length + 1);
    SetBkMode(dc, TRANSPARENT);
    auto font = reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0));
    // WM_GETFONT answers null for a window that uses the system font; the context then keeps its
    // current font. The font is put back at the end, while the background mode and text colour
    // stay changed for the caller.
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (!enabled) {
      RECT shifted = inside;
      OffsetRect(&shifted, 1, 1);
      SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
      DrawTextW(dc, text.data(), length, &shifted, kCentred);
      SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    } else {
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    }
    DrawTextW(dc, text.data(), length, &inside, kCentred);
    if (oldFont) SelectObject(dc, oldFont);
  }
}
