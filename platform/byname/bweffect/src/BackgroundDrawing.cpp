// Drawing a background record: a plain colour, a gradation (linear for
// gradation type 1 along its slant, radial otherwise, from the centre
// colour at the centre point to the border colour, through the transition
// colours), or a PNG picture, tiled or stretched over the drawing
// rectangle.
#include <cairo.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "EffectInternals.h"
#include "bweffect/BwEffect.h"
#include "win/ByteOrder.h"
#include "win/CairoDraw.h"
#include "win/Paths.h"

namespace bweffect {

namespace {

using namespace record;

constexpr double kChannel = 255.0;
constexpr double kPercent = 100.0;
constexpr double kDegreesPerHalfTurn = 180.0;

// The match is exact: a record claiming spare bytes past its kind's size is refused just like a
// short one.
bool HasLength(const uint8_t* r, uint32_t length) { return win::ReadU32LE(r) == length; }

// The lowest byte is red, then green, then blue, and the top byte is ignored: 0x000080FF gives red
// 1.0, green about 0.5 and blue 0.
void SetSource(cairo_t* cr, uint32_t colour) {
  cairo_set_source_rgb(cr, (colour & 0xFF) / kChannel, ((colour >> 8) & 0xFF) / kChannel,
                       ((colour >> 16) & 0xFF) / kChannel);
}

// Takes the position in percent, while cairo wants 0 to 1: 25 becomes 0.25.
void AddStop(cairo_pattern_t* pattern, double position, uint32_t colour) {
  cairo_pattern_add_color_stop_rgb(pattern, position / kPercent, (colour & 0xFF) / kChannel,
                                   ((colour >> 8) & 0xFF) / kChannel,
                                   ((colour >> 16) & 0xFF) / kChannel);
}

struct Box {
  double left, top, width, height;
};

// The rectangle is stored as left, top, right, bottom and becomes an origin with a size: 10, 20,
// 110, 70 gives a box 100 wide and 50 high.
Box DrawingBox(const uint8_t* r) {
  const int32_t left = win::ReadI32LE(r + kDrawRect);
  const int32_t top = win::ReadI32LE(r + kDrawRect + 4);
  return {static_cast<double>(left), static_cast<double>(top),
          static_cast<double>(win::ReadI32LE(r + kDrawRect + 8) - left),
          static_cast<double>(win::ReadI32LE(r + kDrawRect + 12) - top)};
}

void FillGradation(cairo_t* cr, const uint8_t* r, const Box& box) {
  // The centre lies CenterX and CenterY percent of the half size away from
  // the middle of the box.
  const double cx = box.left + box.width / 2 * (1 + win::ReadI32LE(r + kCenterX) / kPercent);
  // An offset of 0 is the middle and -100 or 100 an edge: with top 10, height 200 and offset 50,
  // cy is 10 + 100 * 1.5 = 160.
  const double cy = box.top + box.height / 2 * (1 + win::ReadI32LE(r + kCenterY) / kPercent);
  // Distance from the centre to the farthest corner, so no point of the box lies beyond the border
  // colour's position. A centred point in a 200 by 100 box gives hypot(100, 50), about 111.8.
  const double reach = std::hypot(std::max(cx - box.left, box.left + box.width - cx),
                                  std::max(cy - box.top, box.top + box.height - cy));
  cairo_pattern_t* pattern = nullptr;
  if (win::ReadU16LE(r + kGradationType) == 0) {
    const double angle = win::ReadI16LE(r + kSlantAngle) * std::numbers::pi / kDegreesPerHalfTurn;
    // Sine drives x and cosine y, so angle 0 runs towards growing y and 90 degrees towards growing
    // x.
    pattern = cairo_pattern_create_linear(cx, cy, cx + reach * std::sin(angle),
                                          cy + reach * std::cos(angle));
    // The ramp covers one side of the centre only; reflecting mirrors it onto the other side,
    // which would otherwise stay plain centre colour.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REFLECT);
  } else {
    pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, reach);
  }
  AddStop(pattern, 0, win::ReadU32LE(r + kCenterColor));
  const uint32_t stops = win::ReadU16LE(r + kStopCount);
  // The stored count includes the centre and border colours, so 5 means 3 transitions; testing for
  // more than 2 first keeps the unsigned subtraction from wrapping. The cap keeps the last entry
  // inside the record: 116 + 102 * 8 = 932.
  const uint32_t transitions = stops > 2 ? std::min(stops - 2, kMaxTransitions) : 0;
  for (uint32_t i = 0; i < transitions; ++i) {
    const uint8_t* entry = r + kTransitions + i * kTransitionBytes;
    AddStop(pattern, win::ReadI16LE(entry), win::ReadU32LE(entry + 4));
  }
  AddStop(pattern, kPercent, win::ReadU32LE(r + kBorderColor));
  cairo_set_source(cr, pattern);
  cairo_rectangle(cr, box.left, box.top, box.width, box.height);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}

std::optional<std::string> PicturePath(const uint8_t* r) {
  const uint32_t units = win::ReadU32LE(r + kFirstValue);
  // The count is used unchecked here because IsWellFormedRecord has already matched it to the
  // record's length.
  std::u16string path(units, u'\0');
  for (uint32_t i = 0; i < units; ++i) path[i] = win::ReadU16LE(r + kPath + 2 * i);
  return win::LinuxPathFromWindows(path);
}

bool FillPicture(cairo_t* cr, const uint8_t* r, const Box& box) {
  const std::optional<std::string> path = PicturePath(r);
  if (!path) return false;
  cairo_surface_t* picture = cairo_image_surface_create_from_png(path->c_str());
  // For a file it cannot read cairo returns an error surface, not null, so the status decides and
  // the destroy below suits both cases.
  const bool read = cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS;
  const int width = read ? cairo_image_surface_get_width(picture) : 0;
  const int height = read ? cairo_image_surface_get_height(picture) : 0;
  if (width > 0 && height > 0) {
    cairo_save(cr);
    // The clip is set while the box is still in the context's own coordinates; without it
    // cairo_paint would spread a repeated picture past the box.
    cairo_rectangle(cr, box.left, box.top, box.width, box.height);
    cairo_clip(cr);
    const bool tiled = win::ReadU32LE(r + kArrangement) == 1;
    cairo_translate(cr, box.left, box.top);
    // Must precede setting the source, which cairo ties to the coordinates in force at that
    // moment. A 50 wide picture in a 200 wide box is scaled by 4.
    if (!tiled) cairo_scale(cr, box.width / width, box.height / height);
    cairo_set_source_surface(cr, picture, 0, 0);
    if (tiled) cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  cairo_surface_destroy(picture);
  return width > 0 && height > 0;
}

}  // namespace

bool IsWellFormedRecord(const uint8_t* r) {
  const uint32_t length = win::ReadU32LE(r);
  // The length test comes first, so a record claiming fewer than 80 bytes has no further field
  // read.
  if (length < kColourBytes || win::ReadU32LE(r + kHeaderLength) != kHeaderBytes ||
      win::ReadU32LE(r + kDataLength) != length - kHeaderBytes) {
    return false;
  }
  switch (win::ReadU32LE(r + kKind)) {
    case kColourKind:
      return HasLength(r, kColourBytes);
    case kGradationKind:
      return HasLength(r, kGradationBytes);
    case kBitmapKind: {
      const uint32_t units = win::ReadU32LE(r + kFirstValue);
      // Comparing by division first keeps 2 * units from wrapping: 0x80000000 units would double
      // to 0 and pass for an 80-byte record. The exact match then refuses an odd byte left over.
      return units <= (length - kBitmapFixedBytes) / 2 &&
             HasLength(r, kBitmapFixedBytes + 2 * units);
    }
    default:
      return false;
  }
}

bool DisplayBackground(const Background& background, HDC dc) {
  const uint8_t* r = background.record.data();
  cairo_t* cr = BwBeginCairoDraw(dc);
  if (!cr) return false;
  const Box box = DrawingBox(r);
  bool drawn = true;
  switch (win::ReadU32LE(r + kKind)) {
    case kColourKind:
      SetSource(cr, win::ReadU32LE(r + kFirstValue));
      cairo_rectangle(cr, box.left, box.top, box.width, box.height);
      cairo_fill(cr);
      break;
    case kGradationKind:
      FillGradation(cr, r, box);
      break;
    default:
      drawn = FillPicture(cr, r, box);
      break;
  }
  // Reached after a failed picture too, so a begun drawing is ended on either outcome.
  BwEndCairoDraw(cr);
  return drawn;
}

}  // namespace bweffect
