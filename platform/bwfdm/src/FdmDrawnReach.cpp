/*
 * Decides whether a stored figure can mark a device window, from its index bounds and the most
 * that pens, dots or arrowheads add around them. MayTouch asks Reach for that margin, and Reach
 * goes down through composites and fills to LineReach. The sizes have to match those FigureDrawer
 * draws with: a margin too small would leave pieces missing from a repaint.
 */
#include "FdmDrawnReach.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "FdmBounds.h"
#include "FdmDrawSizes.h"
#include "FdmPageIndex.h"
#include "FdmRecord.h"
#include "FdmViewMapping.h"

namespace fdm {

namespace {

constexpr double kUnbounded = -1;
// Frames reach a pixel beyond their rectangle either way; text stays
// inside its frame.
constexpr double kFramePixels = 1;
// Rounding of the device points and of the clip box.
constexpr double kRoundingPixels = 2;

bool IsFrameKind(int kind) { return IsFrame(kind) || IsTextFrame(kind); }

}  // namespace

DrawnReach::DrawnReach(const ViewMapping& mapping, bool draft)
    : scaleX_(mapping.ScaleX()),
      scaleY_(mapping.ScaleY()),
      offsetX_(mapping.OffsetX()),
      offsetY_(mapping.OffsetY()),
      unit_(mapping.UnitScale()),
      draft_(draft) {}

double DrawnReach::LineReach(const uint8_t* r, bool withArrowheads) const {
  int weight = ReadU16LE(r + kWeightAt);
  double width = draft_ ? 1 : WholePixels(weight * unit_);
  double reach = kMitreReach * width;
  // With weight 10 and a unit scale of 0.1 the width is 1 and the arrow (120 + 20) * 0.1 = 14
  // pixels, so the reach is 14 + 5 = 19.
  if (withArrowheads) {
    double arrow = std::clamp((kArrowUnits + kArrowWeightFactor * weight) * unit_, kMinArrowPixels,
                              kMaxPixels);
    // An open arrowhead is stroked with the line's pen.
    reach = std::max(reach, arrow + kMitreReach * width);
  }
  return reach;
}

double DrawnReach::Reach(const uint8_t* r) const {
  int kind = KindOf(r);
  switch (kind) {
    case kPoint:
    case kPointSet:
      // The largest dot, with its outline's pen, reaches less than its size.
      return WholePixels(kDotSizeUnits[std::size(kDotSizeUnits) - 1] * unit_);
    case kLine:
    case kEllipse:
    case kPolyline:
    case kBezier:
      return LineReach(r, true);
    case kFill: {
      double reach = 0;
      for (int i = 0; i < ChildCount(r); ++i) {
        const uint8_t* outline = ChildAt(r, i);
        int outlineKind = KindOf(outline);
        if (outlineKind == kEllipse || outlineKind == kFreeCurve) return kUnbounded;
        // Outlines of a fill are drawn without arrowheads, so only the mitred corners count.
        if (IsLineKind(outlineKind)) reach = std::max(reach, LineReach(outline, false));
      }
      return reach;
    }
    case kComposite: {
      double reach = 0;
      for (int i = 0; i < ChildCount(r); ++i) {
        double part = Reach(ChildAt(r, i));
        // One part without a bound leaves the whole composite without one; the negative value
        // would be lost in the maximum below.
        if (part < 0) return kUnbounded;
        reach = std::max(reach, part);
      }
      return reach;
    }
    default:
      return IsFrameKind(kind) ? kFramePixels : kUnbounded;
  }
}

bool DrawnReach::MayTouch(const FDMRECT& bounds, const uint8_t* record, const RECT& window) const {
  if (!HasBounds(bounds) || IsEmptyBounds(bounds)) return true;
  double reach = Reach(record);
  if (reach < 0) return true;
  reach += kRoundingPixels;
  // The ends may swap under the mapping, which is why the test takes the lesser and the greater of
  // each pair.
  double x1 = scaleX_ * bounds.left + offsetX_, x2 = scaleX_ * bounds.right + offsetX_;
  double y1 = scaleY_ * bounds.top + offsetY_, y2 = scaleY_ * bounds.bottom + offsetY_;
  // The window's right and bottom are exclusive, hence the strict comparison on those sides only.
  return std::min(x1, x2) - reach < window.right && std::max(x1, x2) + reach >= window.left &&
         std::min(y1, y2) - reach < window.bottom && std::max(y1, y2) + reach >= window.top;
}

}  // namespace fdm
