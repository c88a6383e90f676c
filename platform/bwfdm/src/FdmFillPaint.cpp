/*
 * Turns a fill record into the paint for its inside: a solid colour, a repeating tile, or a
 * gradation that gives a colour for a document point. Both readers use a code in the record when
 * it has no extra block, and otherwise go through ExtraBlock, which checks offsets against the
 * record's size. Gradation::Read reduces block and code alike to a shape, an axis in document
 * coordinates and a list of stops. ColourAt places a point on that axis with PositionAt and mixes
 * the two stops around it, relying on Read to put the first stop at 0 and the last at 100.
 */
#include "FdmFillPaint.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "FdmPatterns.h"
#include "bwfdm/FdmGradation.h"

namespace fdm {

namespace {

constexpr int kOutlineCountAt = 6;
constexpr int kPatternIndexAt = 12;
constexpr int kExtraCountAt = 13;
constexpr int kGradationCodeAt = 18;
constexpr int kFillColourAt = 36;
constexpr int kFillSecondColourAt = 40;

// User pattern blocks: {u8 width, u8 height, width x width / 8 bytes}.
constexpr int kUserBlockHead = 2;
constexpr int kUserWidths[] = {8, 16, 24, 32};

// Gradation blocks.
constexpr int kGradationFormAt = 0;
constexpr int kGradationLengthAt = 2;
constexpr int kGradationStartAt = 4;
constexpr int kGradationEndAt = 12;
constexpr int kGradationCountAt = 32;
constexpr int kGradationStopsAt = 34;
constexpr int kGradationStopBytes = 6;
constexpr int kGradationAxisBytes = 20;
constexpr int kTransitionForm = 2;
constexpr int kTransitionsBesideEnds = 2;

constexpr int kLinearType = 1;
constexpr int kEllipseType = 4;
constexpr int kHalfPercent = 50;
constexpr int kRightAngle = 90;
constexpr int kHalfTurn = 180;
constexpr int kTurnDegrees = 360;

// A pattern dot in pixels: at least 1, at most what keeps a tile small.
constexpr double kMaxPatternDot = 64;
int DotPixels(double v) {
  return static_cast<int>(std::lround(std::clamp(v, 1.0, kMaxPatternDot)));
}

// The extra block k of a fill (after its outlines), its bytes up to the
// record's end; null when the table or the block lies outside the record.
const uint8_t* ExtraBlock(const uint8_t* fill, int k, uint32_t* room) {
  uint32_t whole = WholeSize(fill);
  int outlines = ReadU16LE(fill + kOutlineCountAt);
  // The table lists outlines first, then extra blocks: with 3 outlines and 2 extras it has 5
  // entries, and extra block 1 is entry 4. Offsets count from the record's start, so one below the
  // table's end would point into the header or the table itself.
  uint32_t tableEnd = kFillTableAt + 2u * (outlines + fill[kExtraCountAt]);
  if (tableEnd > whole) return nullptr;
  uint32_t offset = ReadU16LE(fill + kFillTableAt + 2u * (outlines + k));
  if (offset < tableEnd || offset >= whole) return nullptr;
  *room = whole - offset;
  return fill + offset;
}

// Fields 0 to 3 are left, top, right and bottom.
int32_t BoxField(const uint8_t* fill, int i) {
  return ReadI32LE(fill + kContainerBoundsAt + 4 * i);
}

double Dot(DPoint a, DPoint b) { return a.x * b.x + a.y * b.y; }

}  // namespace

COLORREF FillColour(const uint8_t* fill) { return ReadU32LE(fill + kFillColourAt) & kColourMask; }
COLORREF FillSecondColour(const uint8_t* fill) {
  return ReadU32LE(fill + kFillSecondColourAt) & kColourMask;
}
DPoint FillCorner(const uint8_t* fill) {
  return {double(BoxField(fill, 0)), double(BoxField(fill, 1))};
}

std::optional<FillPattern> ReadFillPattern(const uint8_t* fill, double zoom) {
  FillPattern pattern;
  int blocks = fill[kExtraCountAt];
  if (blocks == 0) {
    int number = fill[kPatternIndexAt] + 1;
    const uint8_t* rows = StockPatternRows(number);
    // This kind lasts only when the number has no stock tile, since a tile replaces it below.
    if (number == kSolidSecondPattern) pattern.kind = FillPattern::Kind::kSecondColour;
    if (!rows) return pattern;
    pattern.kind = FillPattern::Kind::kTile;
    pattern.tile = {kStockTileSize, kStockTileSize,
                    std::vector<uint8_t>(rows, rows + kStockTileSize)};
    pattern.dotSize = DotPixels(zoom);
    return pattern;
  }
  // The largest block not wider than eight dots at the zoom, else the
  // smallest.
  double span = kStockTileSize * zoom;
  const uint8_t* chosen = nullptr;
  for (int k = 0; k < blocks; ++k) {
    uint32_t room = 0;
    const uint8_t* block = ExtraBlock(fill, k, &room);
    // Each block is checked, not just the chosen one, so one bad block rejects the whole fill. The
    // two head bytes must be there before width and height are read.
    if (!block || room < kUserBlockHead) return std::nullopt;
    int width = block[0];
    if (std::find(std::begin(kUserWidths), std::end(kUserWidths), width) == std::end(kUserWidths) ||
        block[1] != width || room < uint32_t(kUserBlockHead + width * width / 8)) {
      return std::nullopt;
    }
    // At zoom 2 the span is 16 pixels: of blocks 8, 16 and 32 wide, 16 wins with dots of 16 / 16 =
    // 1 pixel. At zoom 0.5 the span is 4, nothing fits, and 8 wins with dots raised from 0.5 to 1.
    // The first block is taken whatever its width, so chosen is set after the loop.
    bool fits = width <= span, chosenFits = chosen && chosen[0] <= span;
    if (!chosen || (fits && (!chosenFits || width > chosen[0])) ||
        (!fits && !chosenFits && width < chosen[0])) {
      chosen = block;
    }
  }
  int width = chosen[0];
  pattern.kind = FillPattern::Kind::kTile;
  pattern.tile = {
      width, width,
      std::vector<uint8_t>(chosen + kUserBlockHead, chosen + kUserBlockHead + width * width / 8)};
  pattern.dotSize = DotPixels(span / width);
  return pattern;
}

std::optional<Gradation> Gradation::Read(const uint8_t* fill) {
  Gradation g;
  DPoint corner = FillCorner(fill);
  COLORREF first = FillColour(fill), second = FillSecondColour(fill);
  g.stops_.push_back({0, first});
  uint8_t code = fill[kGradationCodeAt];
  if (fill[kExtraCountAt] > 0) {
    uint32_t room = 0;
    const uint8_t* block = ExtraBlock(fill, 0, &room);
    if (!block || room < kGradationStartAt + kGradationAxisBytes) return std::nullopt;
    g.start_ = {corner.x + ReadI32LE(block + kGradationStartAt),
                corner.y + ReadI32LE(block + kGradationStartAt + 4)};
    g.end_ = {corner.x + ReadI32LE(block + kGradationEndAt),
              corner.y + ReadI32LE(block + kGradationEndAt + 4)};
    switch (code) {
      case FDM_GRADATION_ROUND: {
        bool diagonal = g.end_.x - g.start_.x == g.end_.y - g.start_.y;
        g.shape_ = diagonal ? Shape::kRadial : Shape::kEllipse;
        break;
      }
      case FDM_GRADATION_BOX:
        g.shape_ = Shape::kBox;
        break;
      case FDM_GRADATION_RECTANGLE:
        g.shape_ = Shape::kRectangle;
        break;
      default:
        g.shape_ = Shape::kLinear;
        break;
    }
    // The stored length is capped by what the record holds, which keeps the stop reads below
    // inside the record.
    uint32_t length = std::min<uint32_t>(ReadU16LE(block + kGradationLengthAt), room);
    if (ReadU16LE(block + kGradationFormAt) == kTransitionForm && length >= kGradationStopsAt) {
      // The count includes the two end colours, so a count of 5 means 3 stops here. With a length
      // of 46 only two fit (34 + 2 * 6) and the loop breaks. A count below 2 gives none.
      int transitions = ReadU16LE(block + kGradationCountAt) - kTransitionsBesideEnds;
      for (int k = 0; k < transitions; ++k) {
        uint32_t at = kGradationStopsAt + kGradationStopBytes * k;
        if (at + kGradationStopBytes > length) break;
        // Kept off 0 and 100, which belong to the end colours.
        int position = std::clamp<int>(ReadU16LE(block + at), 1, 99);
        g.stops_.push_back({double(position), ReadU32LE(block + at + 2) & kColourMask});
      }
    }
  } else {
    const FDMOLDGRADATION old = FdmOldGradationOfCode(code);
    // Widened to 64 bits because the difference of two 32-bit sides can overflow.
    int64_t width = std::llabs(int64_t{BoxField(fill, 2)} - BoxField(fill, 0));
    int64_t height = std::llabs(int64_t{BoxField(fill, 3)} - BoxField(fill, 1));
    // Percentages round to the nearest unit: 25 percent of 250 is (6250 + 50) / 100 = 63.
    DPoint centre{double((width * old.centerX + kHalfPercent) / 100),
                  double((height * old.centerY + kHalfPercent) / 100)};
    DPoint far{old.centerX > kHalfPercent ? 0.0 : double(width),
               old.centerY > kHalfPercent ? 0.0 : double(height)};
    DPoint end = far;
    g.shape_ = old.type == kEllipseType  ? Shape::kEllipse
               : old.type == kLinearType ? Shape::kLinear
                                         : Shape::kRectangle;
    if (old.type == kLinearType) {
      if (old.angle % kHalfTurn == 0) {
        end = {far.x, centre.y};
      } else if (old.angle % kHalfTurn == kRightAngle) {
        end = {centre.x, far.y};
      } else {
        // Along the angle (counter-clockwise on the page) to the farthest
        // corner's reach.
        double m = (kTurnDegrees - old.angle % kTurnDegrees) * kPi / kHalfTurn;
        // Page y grows downwards, so the angle is negated: 45 degrees in a 100 x 100 box about its
        // middle points along (0.71, -0.71), reaches 70.7 and ends at the top right corner.
        DPoint direction{std::cos(m), std::sin(m)};
        double reach = 0;
        for (DPoint c : {DPoint{0, 0}, DPoint{double(width), 0}, DPoint{0, double(height)},
                         DPoint{double(width), double(height)}}) {
          reach = std::max(reach, std::abs(Dot({c.x - centre.x, c.y - centre.y}, direction)));
        }
        end = {centre.x + reach * direction.x, centre.y + reach * direction.y};
      }
    }
    g.start_ = {corner.x + centre.x, corner.y + centre.y};
    g.end_ = {corner.x + end.x, corner.y + end.y};
  }
  // Stable, so stops at the same position keep their stored order. The first colour stays outside
  // the sort and the last is added after it.
  std::stable_sort(g.stops_.begin() + 1, g.stops_.end(),
                   [](const Stop& a, const Stop& b) { return a.position < b.position; });
  g.stops_.push_back({100, second});
  return g;
}

// The result has no upper limit; ColourAt caps it at 1. An axis without length gives 0, hence the
// first colour, and avoids a division by zero.
double Gradation::PositionAt(DPoint p) const {
  DPoint axis{end_.x - start_.x, end_.y - start_.y};
  DPoint v{p.x - start_.x, p.y - start_.y};
  double length = std::hypot(axis.x, axis.y);
  if (length == 0) return 0;
  switch (shape_) {
    case Shape::kLinear:
      // The absolute value mirrors the gradation about the start: on an axis of (200, 0), points
      // 50 to the left and 50 to the right both give 0.25.
      return std::abs(Dot(v, axis)) / (length * length);
    case Shape::kRadial:
      return std::hypot(v.x, v.y) / length;
    case Shape::kBox: {
      // The square's sides lie 45 degrees either side of the axis, which
      // ends at its corner.
      DPoint u{axis.x / length, axis.y / length};
      double half = std::sqrt(0.5);
      DPoint side1{half * (u.x + u.y), half * (u.y - u.x)};
      DPoint side2{half * (u.x - u.y), half * (u.x + u.y)};
      return std::max(std::abs(Dot(v, side1)), std::abs(Dot(v, side2))) / (length * half);
    }
    case Shape::kEllipse:
    case Shape::kRectangle: {
      double ax = std::abs(axis.x), ay = std::abs(axis.y);
      double tx = ax > 0 ? std::abs(v.x) / ax : 0, ty = ay > 0 ? std::abs(v.y) / ay : 0;
      if (shape_ == Shape::kRectangle) return std::max(tx, ty);
      if (ax == 0 || ay == 0) return std::max(tx, ty);
      // The factor puts the axis end at 1: there tx and ty are both 1 and hypot gives the square
      // root of 2.
      return std::hypot(tx, ty) * std::sqrt(0.5);
    }
  }
  return 0;
}

COLORREF Gradation::ColourAt(DPoint p) const {
  double position = std::min(PositionAt(p), 1.0) * 100;
  // Looks for the first stop at or after the position. With stops at 0, 40 and 100, position 70
  // ends at i = 2 and x = 30 / 60 = 0.5. Starting at 1 keeps stops_[i - 1] valid.
  size_t i = 1;
  while (i + 1 < stops_.size() && stops_[i].position < position) ++i;
  const Stop& a = stops_[i - 1];
  const Stop& b = stops_[i];
  double span = b.position - a.position;
  double x = span > 0 ? std::clamp((position - a.position) / span, 0.0, 1.0) : 1.0;
  auto mix = [&](int shift) {
    double from = (a.colour >> shift) & 0xFF, to = (b.colour >> shift) & 0xFF;
    return static_cast<COLORREF>((1 - x) * from + x * to) << shift;
  };
  return mix(0) | mix(8) | mix(16);
}

}  // namespace fdm
