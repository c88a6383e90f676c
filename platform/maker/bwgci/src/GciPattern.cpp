/*
 * Renders a colour gradation once, when it is set, and later fills areas by looking up the stored
 * pixels. GciSetPattern checks the caller's record, copies it with its stops and has MakePixels
 * encode them for the gradation library. Only a finished pattern replaces the one in the context,
 * so a failed call keeps the old one. FillPatternArea then reads the stored pixels, placed by the
 * pattern's box in device coordinates.
 */
#include "bwgci/GciPattern.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "GciState.h"
#include "bwgci/GciDraw.h"
#include "bwmisc32/MiscGradation.h"

// The record's stops pointer leads into the stops vector beside it. Copying this struct or
// resizing that vector would leave the pointer on the wrong memory.
struct GciPatternFill {
  GciPatternRecord record{};
  // The count comes first, then a position and a colour for each stop, so two stops take five
  // values.
  std::vector<int32_t> stops;
  RECT box{};
  std::vector<COLORREF> pixels;
};

namespace {

constexpr double kDegreesPerRadian = 180 / 3.14159265358979323846;
constexpr int32_t kLastPosition = 100;

BOOL PatternFailed(HGCI context, int32_t code) {
  if (context) context->lastError = code;
  return FALSE;
}

// Writes the low byte first whatever the machine's own order. The caller makes sure that both
// bytes lie inside the vector.
void PutU16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  PutU16(bytes, at, value & 0xFFFF);
  PutU16(bytes, at + 2, value >> 16);
}

// The pixels of the pattern's box, coloured by the utility library's
// linear gradation along the record's direction (its angle counted
// counter-clockwise from the right, as the device's y grows downwards).
bool MakePixels(GciPatternFill* fill) {
  const GciPatternRecord& r = fill->record;
  const double dx = double(r.points[1].x) - r.points[0].x;
  const double dy = double(r.points[1].y) - r.points[0].y;
  // Negating dy turns the downward y axis into the usual upward one. A line from (0, 0) to (0, 10)
  // points down and gives -90, which the next step makes 270.
  int angle = static_cast<int>(std::lround(std::atan2(-dy, dx) * kDegreesPerRadian));
  angle = (angle % 360 + 360) % 360;
  // Stops in position order, equal positions in their given order.
  struct Stop {
    int32_t position;
    COLORREF colour;
  };
  std::vector<Stop> stops;
  // Starts at 1 to step over the count, then takes position and colour in pairs.
  for (size_t i = 1; i + 1 < fill->stops.size(); i += 2) {
    stops.push_back({fill->stops[i], static_cast<COLORREF>(fill->stops[i + 1])});
  }
  std::stable_sort(stops.begin(), stops.end(),
                   [](const Stop& a, const Stop& b) { return a.position < b.position; });
  // The vector starts zeroed, so the two bytes between a stop's 16-bit position and its colour
  // stay 0.
  std::vector<uint8_t> description(kMiscGradationHeaderBytes +
                                   stops.size() * kMiscGradationStopBytes);
  PutU16(description, 0, 0);  // linear
  PutU16(description, 2, static_cast<uint32_t>(angle));
  PutU32(description, 4, 50);  // centred in the box
  PutU32(description, 8, 50);
  PutU16(description, 12, static_cast<uint32_t>(stops.size()));
  for (size_t i = 0; i < stops.size(); ++i) {
    const size_t at = kMiscGradationHeaderBytes + i * kMiscGradationStopBytes;
    PutU16(description, at, static_cast<uint32_t>(stops[i].position));
    PutU32(description, at + 4, stops[i].colour);
  }
  MiscGradationPattern made{};
  if (!MiscMakeGradationPattern(&fill->box, description.data(), description.size(), &made)) {
    return false;
  }
  bool copied = false;
  if (const auto* pixels = static_cast<const COLORREF*>(GlobalLock(made.pixels))) {
    // FillPatternArea indexes this copy by the box's width, so it depends on the made image having
    // the size of the box.
    fill->pixels.assign(pixels, pixels + size_t(made.width) * size_t(made.height));
    GlobalUnlock(made.pixels);
    copied = true;
  }
  // Freed whether or not the lock worked, because the colours now live in the fill's own vector.
  GlobalFree(made.pixels);
  return copied;
}

}  // namespace

// A null record removes the pattern, and fills go back to the brush, hatch or fill colour.
BOOL GciSetPattern(HGCI context, const GciPatternRecord* record) {
  if (!gci::IsLive(context)) return FALSE;
  if (!record) {
    context->pattern.reset();
    return TRUE;
  }
  const POINT* p = record->points;
  const int64_t width = int64_t{p[3].x} - p[2].x;
  const int64_t height = int64_t{p[3].y} - p[2].y;
  // Points 0 and 1 give the direction and must differ, or there would be no angle. Points 2 and 3
  // are the box's corners and must enclose at least one pixel. The count is checked before it is
  // used to read the stops.
  if (record->kind != GCI_PATTERN_GRADATION || record->value != GCI_PATTERN_COLOUR_BITS ||
      !record->stops || record->stops[0] < 1 || record->stops[0] > kGciMaxPatternStops ||
      (p[0].x == p[1].x && p[0].y == p[1].y) || width < 1 || height < 1 ||
      uint64_t(width) * uint64_t(height) * 4 > kGciMaxBitmapBytes) {
    return PatternFailed(context, GCI_ERROR_BAD_ARGUMENT);
  }
  const int32_t count = record->stops[0];
  for (int32_t i = 0; i < count; ++i) {
    const int32_t position = record->stops[1 + 2 * i];
    if (position < 0 || position > kLastPosition) {
      return PatternFailed(context, GCI_ERROR_BAD_ARGUMENT);
    }
  }
  auto fill = std::shared_ptr<GciPatternFill>(new (std::nothrow) GciPatternFill);
  if (!fill) return PatternFailed(context, GCI_ERROR_NO_MEMORY);
  // Copies the count with its pairs: three stops give 1 + 2 * 3 = 7 values.
  fill->stops.assign(record->stops, record->stops + 1 + 2 * count);
  fill->record = *record;
  // Points the record at the copy, so the caller's array may go away after the call.
  fill->record.stops = fill->stops.data();
  fill->box = RECT{p[2].x, p[2].y, p[3].x, p[3].y};
  if (!MakePixels(fill.get())) return PatternFailed(context, GCI_ERROR_NO_MEMORY);
  context->pattern = std::move(fill);
  return TRUE;
}

BOOL GciGetPattern(HGCI context, GciPatternRecord* record) {
  if (record) *record = GciPatternRecord{};
  if (!gci::IsLive(context) || !record || !context->pattern) return FALSE;
  *record = context->pattern->record;
  return TRUE;
}

namespace gci {

BOOL FillPatternArea(HGCI context, LONG left, LONG top, LONG right, LONG bottom) {
  // The caller must have seen that a pattern is set, as FillShapeArea does.
  const GciPatternFill& fill = *context->pattern;
  HDC dc = context->dc;
  RECT visible{};
  // Only the visible part is walked, pixel by pixel. The colours do not shift, since they are
  // looked up from the box's corner and not from the area's.
  if (GetClipBox(dc, &visible) != ERROR) {
    left = std::max(left, visible.left);
    top = std::max(top, visible.top);
    right = std::min(right, visible.right);
    bottom = std::min(bottom, visible.bottom);
  }
  const RECT& box = fill.box;
  const LONG boxWidth = box.right - box.left;
  for (LONG y = top; y < bottom; ++y) {
    for (LONG x = left; x < right; ++x) {
      const bool inBox = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
      // Pixels outside the box take the plain fill colour; the gradation is neither repeated nor
      // stretched.
      const COLORREF colour =
          inBox ? fill.pixels[size_t(y - box.top) * size_t(boxWidth) + size_t(x - box.left)]
                : context->fillColor;
      SetPixel(dc, x, y, context->rop == GCI_ROP_XOR ? GetPixel(dc, x, y) ^ colour : colour);
    }
  }
  return TRUE;
}

}  // namespace gci
