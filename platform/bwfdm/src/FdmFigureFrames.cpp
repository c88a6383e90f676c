// The frames of figure records: image, paste and text frames.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "FdmFigureDrawer.h"
#include "FdmPictures.h"
#include "FdmTextDrawer.h"
#include "bwfdm/FdmView.h"
#include "bwgci/GciContext.h"
#include "bwmisc32/MiscBlock.h"

namespace fdm {

namespace {

// Image frames.
constexpr int kImageFlagsAt = 22;
constexpr uint16_t kImageTransparent = 0x0001;
constexpr int kImageBlockAt = 26;
constexpr uint32_t kImageFrameDrawnBytes = 30;  // up to the block handle
constexpr int kLargeImageFlagsAt = 26;
constexpr int kLargeImageModeShift = 12;
constexpr int kLargeImageTransparentMode = 1;
constexpr uint32_t kLargeImagePictureAt = 48;

// Paste frames.
constexpr int kPasteFlagsAt = 50;
constexpr uint16_t kPasteTransparent = 0x0001;
constexpr int kPresentationAt = 56;
constexpr uint32_t kPasteFrameDrawnBytes = 60;  // the record holds at least its block handle

// Frames whose device rectangle lies within this many pixels either way
// give it to the canvas whole; farther ones only the part that shows, so
// that no length overflows 32 bits.
constexpr double kPictureReach = 1 << 28;

// The colour transparent pictures leave out.
constexpr uint32_t kTransparentPixel = 0xFFFFFF;

}  // namespace

FrameRect FigureDrawer::FrameBox(const uint8_t* at, const Affine& place) const {
  double l = ReadI32LE(at), t = ReadI32LE(at + 4), r = ReadI32LE(at + 8), b = ReadI32LE(at + 12);
  auto pixel = [](double v) { return std::floor(v + 0.5); };
  FrameRect box{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
  for (DPoint corner :
       {place.Apply({l, t}), place.Apply({r, t}), place.Apply({r, b}), place.Apply({l, b})}) {
    box.left = std::min(box.left, pixel(corner.x));
    box.top = std::min(box.top, pixel(corner.y));
    box.right = std::max(box.right, pixel(corner.x));
    box.bottom = std::max(box.bottom, pixel(corner.y));
  }
  // A frame thinner than a pixel keeps one.
  if (box.right == box.left) ++box.right;
  if (box.bottom == box.top) ++box.bottom;
  return box;
}

namespace {

// A picture stretched to a box whose sides reach beyond kPictureReach, cut
// to the part of the box inside the window: that part's pixels, each the
// picture's nearest pixel, and where it lies. None when the box misses the
// window.
std::optional<std::pair<Picture, RECT>> ShownPart(const Picture& picture, const FrameRect& box,
                                                  const RECT& window) {
  // The box is cut to the window in doubles, so that only values already held inside the window
  // are cast to LONG.
  double l = std::max<double>(box.left, window.left), t = std::max<double>(box.top, window.top);
  double r = std::min<double>(box.right, window.right);
  double b = std::min<double>(box.bottom, window.bottom);
  if (r <= l || b <= t) return std::nullopt;
  RECT shown{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r),
             static_cast<LONG>(b)};
  Picture cut{shown.right - shown.left, shown.bottom - shown.top, {}};
  // The copy is as large as the shown part, not the box, so a huge zoom costs no more than a
  // window of pixels.
  cut.pixels.reserve(static_cast<size_t>(cut.width) * cut.height);
  // Samples at the pixel's centre: with 4 picture columns over a box 8 pixels wide, pixel 5 gives
  // 5.5 * 4 / 8 = 2.75, so column 2. The clamp keeps rounding from reaching past the last row or
  // column.
  auto source = [](double at, double start, double length, int count) {
    double p = std::floor((at + 0.5 - start) * count / length);
    return static_cast<size_t>(std::clamp(p, 0.0, count - 1.0));
  };
  for (LONG y = shown.top; y < shown.bottom; ++y) {
    size_t row = source(y, box.top, box.bottom - box.top, picture.height) * picture.width;
    for (LONG x = shown.left; x < shown.right; ++x) {
      cut.pixels.push_back(
          picture.pixels[row + source(x, box.left, box.right - box.left, picture.width)]);
    }
  }
  return std::make_pair(std::move(cut), shown);
}

}  // namespace

void FigureDrawer::PaintFramePicture(const std::optional<Picture>& picture, const FrameRect& box,
                                     bool transparent) {
  // Feedback outlines the frame even without a picture, so this test must come before the one for
  // a missing picture. Right and bottom lose 1 because the box excludes them and the outline runs
  // on its last pixels.
  if (view_.feedback) {
    std::vector<POINT> outline = ToPixels({{box.left, box.top},
                                           {box.right - 1, box.top},
                                           {box.right - 1, box.bottom - 1},
                                           {box.left, box.bottom - 1}});
    canvas_.Stroke(outline, true, Pen{Ink(0), 1, {}});
    return;
  }
  if (!picture) return;
  bool inReach = std::max({std::abs(box.left), std::abs(box.top), std::abs(box.right),
                           std::abs(box.bottom)}) <= kPictureReach;
  std::optional<std::pair<Picture, RECT>> cut;
  if (!inReach) {
    RECT window;
    if (GetClipBox(canvas_.Dc(), &window) == NULLREGION) return;
    cut = ShownPart(*picture, box, window);
    if (!cut) return;
  }
  const Picture& shown = cut ? cut->first : *picture;
  RECT to = cut ? cut->second
                : RECT{static_cast<LONG>(box.left), static_cast<LONG>(box.top),
                       static_cast<LONG>(box.right), static_cast<LONG>(box.bottom)};
  if (!view_.monochrome) {
    canvas_.PaintPicture(shown, to,
                         transparent ? std::optional<uint32_t>(kTransparentPixel) : std::nullopt);
    return;
  }
  // A monochrome view shows the picture in greys; what transparency leaves
  // out is decided on the colours.
  Picture grey = shown;
  constexpr uint32_t kMarker = 0xFF000000;  // no colour has it
  for (uint32_t& p : grey.pixels) {
    // White cannot stay the left-out colour here: a colour that Ink turns white would vanish with
    // it.
    if (transparent && p == kTransparentPixel) {
      p = kMarker;
      continue;
    }
    // Pixels hold red in bits 16 to 23, a COLORREF holds it in the lowest byte: 0x102030 goes to
    // Ink as RGB(0x10, 0x20, 0x30).
    p = PixelOf(Ink(RGB(p >> 16, (p >> 8) & 0xFF, p & 0xFF)));
  }
  canvas_.PaintPicture(grey, to, transparent ? std::optional<uint32_t>(kMarker) : std::nullopt);
}

// Draws both image kinds, which differ in where the picture is: an image frame names a store
// block, a large one carries the picture in the record after its fixed fields. The size test comes
// first because the fields below may be read only from a record long enough to hold them.
void FigureDrawer::DrawImageFrame(const uint8_t* r, const Affine& place) {
  bool small = KindOf(r) == kImageFrame ? WholeSize(r) < kImageFrameDrawnBytes
                                        : WholeSize(r) < kLargeImagePictureAt;
  if (small) return;  // a record without its own fields
  FrameRect box = FrameBox(r + kFrameRectAt, place);
  if (KindOf(r) == kImageFrame) {
    bool transparent = ReadU16LE(r + kImageFlagsAt) & kImageTransparent;
    std::vector<uint8_t> block = ReadWholeBlock(ReadU32LE(r + kImageBlockAt));
    PaintFramePicture(ReadStorePicture(block), box, transparent);
    return;
  }
  // The mode is the top four bits of the word: 0x1000 >> 12 is 1, which means transparent.
  int mode = ReadU16LE(r + kLargeImageFlagsAt) >> kLargeImageModeShift;
  uint32_t whole = WholeSize(r);
  std::optional<Picture> picture;
  // A record of exactly 48 bytes carries no picture, but still gets its outline in feedback.
  if (whole > kLargeImagePictureAt) {
    picture = ReadStorePicture(
        std::span<const uint8_t>(r + kLargeImagePictureAt, whole - kLargeImagePictureAt));
  }
  PaintFramePicture(picture, box, mode == kLargeImageTransparentMode);
}

// Returns true only when the frame's block holds data. A filled block is used as it is; for an
// empty one the callback is asked to supply the data, and its success is checked by measuring the
// block again. A handle of 0 fails before the callback is asked.
bool FigureDrawer::FetchPresentationOf(const uint8_t* r, int page, int index,
                                       const DrawCallback& callback) {
  int kind = KindOf(r);
  if ((kind != kPasteFrame && kind != kPasteLink) || WholeSize(r) < kPasteFrameDrawnBytes)
    return false;
  uint32_t block = ReadU32LE(r + kPresentationAt);
  if (!block) return false;
  if (MiscBlockSize(block) != 0) return true;
  if (!callback.proc) return false;
  if (callback.proc(r, page, index, callback.context, FDM_REQUEST_PRESENTATION) !=
      FDM_CALLBACK_DONE) {
    return false;
  }
  return MiscBlockSize(block) != 0;
}

void FigureDrawer::DrawPasteFrame(const uint8_t* r, const Affine& place) {
  if (WholeSize(r) < kPasteFrameDrawnBytes) return;
  FrameRect box = FrameBox(r + kPasteFrameRectAt, place);
  bool transparent = ReadU16LE(r + kPasteFlagsAt) & kPasteTransparent;
  // Feedback needs only the box, so it returns before the fetch and does not set off the callback.
  if (view_.feedback) {
    PaintFramePicture(std::nullopt, box, transparent);
    return;
  }
  if (!FetchPresentationOf(r, page_, index_, callback_)) return;
  std::vector<uint8_t> presentation = ReadWholeBlock(ReadU32LE(r + kPresentationAt));
  PaintFramePicture(ReadPackedDib(presentation), box, transparent);
}

void FigureDrawer::DrawText(const uint8_t* r, const Affine& place) {
  // The text context is made at the first text and kept for later ones. If that fails, this text
  // is skipped and the next one tries again.
  if (!text_) text_ = GciCreateContext(nullptr);
  if (!text_) return;
  TextInk ink{[this](COLORREF c) { return Ink(c); }, view_.background & kColourMask, view_.feedback,
              Ink(0), deviceScale_};
  DrawTextFrame(r, view_.pageSet, place, canvas_, text_, ink);
}

}  // namespace fdm
