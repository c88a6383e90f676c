// What paints the inside of a fill record: its pattern tile or its
// gradation (the rules are in bwfdm/FdmView.h).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "FdmCanvas.h"
#include "FdmShapes.h"

namespace fdm {

inline constexpr uint16_t kFillTransparent = 0x0001;
inline constexpr uint16_t kFillUnion = 0x0002;
inline constexpr uint16_t kFillGradation = 0x0004;

inline constexpr int kFillFlagsAt = 16;

inline uint16_t FillFlags(const uint8_t* fill) { return ReadU16LE(fill + kFillFlagsAt); }
COLORREF FillColour(const uint8_t* fill);
COLORREF FillSecondColour(const uint8_t* fill);
// The top-left corner of the fill's bounding rectangle (patterns and
// gradations start there).
DPoint FillCorner(const uint8_t* fill);

// The pattern of a fill that is not a gradation: a solid colour (pattern 1
// or 2, or a pattern number the store has no tile for), or a tile.
struct FillPattern {
  enum class Kind { kFillColour, kSecondColour, kTile } kind = Kind::kFillColour;
  PatternTile tile;
  int dotSize = 1;
};
// zoom: the view's zoom / resolution. None for user pattern blocks that
// do not lie within the record.
std::optional<FillPattern> ReadFillPattern(const uint8_t* fill, double zoom);

class Gradation {
 public:
  // The gradation of a fill: its block, or the old code without one. None
  // for a block that does not lie within the record.
  static std::optional<Gradation> Read(const uint8_t* fill);
  // The colour at a document point.
  COLORREF ColourAt(DPoint p) const;

 private:
  enum class Shape { kLinear, kRadial, kBox, kEllipse, kRectangle };
  struct Stop {
    double position;  // 0 to 100
    COLORREF colour;
  };
  double PositionAt(DPoint p) const;  // 0 at the start, 1 at the axis end

  Shape shape_ = Shape::kLinear;
  DPoint start_{};
  DPoint end_{};
  std::vector<Stop> stops_;
};

}  // namespace fdm
