/*
 * Draws one stored record at a time onto a canvas. DrawGiven applies the plane mask and resets the
 * state kept per record, then Draw picks the routine for the kind; composites and references come
 * back to Draw through DrawParts. The placement handed down maps document units to device pixels
 * and gathers the turn and scale of each reference on the way. Line widths, dots and arrowheads
 * are sized by the view's unit scale instead, so a scaled reference keeps them unchanged.
 */
#include "FdmFigureDrawer.h"

#include <algorithm>
#include <cmath>

#include "FdmDrawSizes.h"
#include "FdmFillPaint.h"
#include "FdmPages.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmGeometry.h"

namespace fdm {

namespace {

constexpr uint8_t kPartPlane = 255;
constexpr int kLastMaskPlane = 16;
constexpr uint8_t kGeneratedPartFlag = 0x10;  // display flag 0x1000, in byte 1
// Draw and MayCallBack share this limit, so the search for callbacks goes as deep as the drawing
// does.
constexpr int kMaxNesting = 16;

// Brightness weights of a monochrome view, in percent.
constexpr int kRedWeight = 30;
constexpr int kGreenWeight = 59;
constexpr int kBlueWeight = 11;

constexpr int kDotStyles = 9;
constexpr int kDotSizes = 4;
constexpr double kDotLineFraction = 1.0 / 8;
// A circle dot's outline: a point per pixel across, within these bounds.
constexpr int kMinCircleDotPoints = 24;
constexpr int kMaxCircleDotPoints = 256;
enum DotStyle {
  kPlainDot = 1,
  kDisk,
  kSquare,
  kTriangle,
  kPlus,
  kCircle,
  kOutlineSquare,
  kOutlineTriangle,
  kCross
};

// Arrowheads stand 20 degrees either side of the line.
constexpr double kArrowHalfAngle = 20 * kPi / 180;
enum ArrowType { kNoArrow = 0, kOpenArrow, kFilledArrow, kDotArrow };

// Reference figures.
constexpr int kReferenceNumberAt = 8;
constexpr int kReferenceScaleXAt = 18;
constexpr int kReferenceScaleYAt = 20;
constexpr int kReferenceAngleAt = 22;
constexpr double kReferenceUnitScale = 1024;
constexpr int kReferencePointXAt = 44;
constexpr int kReferencePointYAt = 48;
constexpr int kReferenceSourcePage = 0;
// Sources one record given to the view may draw: sources are composites
// that may hold references themselves, and a chain of them each drawing the
// next many times would multiply the drawing without bound.
constexpr int kMaxSourcesPerRecord = 4096;

bool IsLineOutline(int kind) {
  return kind == kEllipse || kind == kPolyline || kind == kFreeCurve || kind == kBezier;
}

}  // namespace

// The view, canvas and callback are held by reference and must outlive the drawer. Pattern tiles
// have a single zoom, the geometric mean of the two axes: ratios of 2 across and 0.5 down give
// sqrt(2 * 0.5) = 1, before the device scale is applied.
FigureDrawer::FigureDrawer(const View& view, const ViewMapping& mapping, Canvas& canvas,
                           const DrawCallback& callback)
    : view_(view),
      canvas_(canvas),
      callback_(callback),
      toDevice_{mapping.ScaleX(), 0, mapping.OffsetX(), 0, mapping.ScaleY(), mapping.OffsetY()},
      unit_(mapping.UnitScale()),
      zoom_((view.fixedPatterns ? 1.0
                                : std::sqrt(double(view.zoomX) / view.resolutionX * view.zoomY /
                                            view.resolutionY)) *
            mapping.DeviceScale()),
      deviceScale_(mapping.DeviceScale()) {}

FigureDrawer::~FigureDrawer() {
  if (text_) GciDestroyContext(text_);
}

void FigureDrawer::DrawGiven(const uint8_t* record, int page, int index) {
  int plane = record[kPlaneAt];
  // Plane 3 tests mask bit 2, value 4. Plane 0 and planes above 16 have no bit here and are drawn
  // whatever the mask. Only the given record is tested: parts and reference sources go through
  // Draw, which does not look at planes.
  if (plane >= 1 && plane <= kLastMaskPlane && !(view_.planeMask & (1u << (plane - 1)))) return;
  page_ = page;
  index_ = index;
  sourcesLeft_ = kMaxSourcesPerRecord;
  // Clearing the chain here also drops entries left behind if a failure cut an earlier record
  // short.
  sourcesDrawn_.clear();
  Draw(record, toDevice_, 0);
}

// Feedback takes precedence over monochrome. The weights add up to 100, so white stays 255, while
// pure red becomes 255 * 30 / 100 = 76.
COLORREF FigureDrawer::Ink(uint32_t colour) const {
  if (view_.feedback) return view_.feedbackColour & kColourMask;
  COLORREF c = colour & kColourMask;
  if (!view_.monochrome) return c;
  int grey =
      (GetRValue(c) * kRedWeight + GetGValue(c) * kGreenWeight + GetBValue(c) * kBlueWeight) / 100;
  return RGB(grey, grey, grey);
}

int FigureDrawer::LineWidth(int weight) const {
  if (view_.mode & FDM_VIEW_DRAFT) return 1;
  return WholePixels(weight * unit_);
}

std::optional<Pen> FigureDrawer::LinePen(const uint8_t* r) const {
  // The style is read even when the view wants solid lines, so a line whose style draws nothing
  // stays out there too.
  std::optional<std::vector<int>> cells = LineCells(r);
  if (!cells) return std::nullopt;
  Pen pen;
  pen.colour = Ink(ReadU32LE(r + kColourAt));
  pen.width = LineWidth(ReadU16LE(r + kWeightAt));
  if (!(view_.mode & FDM_VIEW_SOLID_LINES)) {
    // Runs are cells times a cell's pixels: cells of 3 and 1 with a pen 4 wide give 12 and 4.
    // Fixed dashes follow the output's scale rather than the line's width.
    int cellPixels = view_.fixedDashes ? WholePixels(deviceScale_) : pen.width;
    for (int cell : *cells) pen.runs.push_back(cell * cellPixels);
  }
  return pen;
}

void FigureDrawer::Draw(const uint8_t* r, const Affine& place, int depth) {
  // DrawParts adds one for each level and a reference passes its depth on to it, so composites and
  // references use up the same allowance.
  if (depth > kMaxNesting) return;
  switch (KindOf(r)) {
    case kPoint:
    case kPointSet:
      DrawDots(r, place);
      break;
    case kLine:
    case kEllipse:
    case kPolyline:
    case kFreeCurve:
    case kBezier:
      DrawLine(r, place, false);
      break;
    case kFill:
      DrawFill(r, place);
      break;
    case kComposite:
      DrawParts(r, place, depth);
      break;
    case kReference:
      DrawReference(r, place, depth);
      break;
    case kImageFrame:
    case kLargeImageFrame:
      DrawImageFrame(r, place);
      break;
    case kPasteFrame:
    case kPasteLink:
      DrawPasteFrame(r, place);
      break;
    case kTextFrame:
    case kOwnTextFrame:
      DrawText(r, place);
      break;
    default:
      break;
  }
}

// Follows the same paths as Draw. A kind that starts to call the callback has to be added here as
// well, or its records would still be read in place while the callback runs. Parts that DrawParts
// skips are not left out, so the answer may be true without a call following.
bool FigureDrawer::MayCallBack(const uint8_t* r, int depth) {
  if (depth > kMaxNesting) return false;
  switch (KindOf(r)) {
    case kPasteFrame:
    case kPasteLink:
    case kReference:
      return true;
    case kComposite:
      for (int i = 0; i < ChildCount(r); ++i) {
        if (MayCallBack(ChildAt(r, i), depth + 1)) return true;
      }
      return false;
    default:
      return false;
  }
}

void FigureDrawer::DrawDots(const uint8_t* r, const Affine& place) {
  uint16_t styleWord = ReadU16LE(r + kStyleAt);
  // The low seven bits count styles from 0 and the weight field counts sizes from 0: a stored
  // weight of 2 is size 3, 96 units across. Styles past the last become the plain dot, which
  // ignores the size.
  int style = (styleWord & 0x7F) + 1;
  if (style > kDotStyles) style = kPlainDot;
  int size = std::clamp(ReadU16LE(r + kWeightAt) + 1, 1, kDotSizes);
  double across = style == kPlainDot ? kPlainDotUnits : kDotSizeUnits[size - 1];
  int diameter = WholePixels(across * unit_);
  COLORREF colour = Ink(ReadU32LE(r + kColourAt));
  for (DPoint p : RecordPoints(r)) DrawDot(ToPixel(place.Apply(p)), style, diameter, colour);
}

void FigureDrawer::DrawDot(POINT centre, int style, int diameter, COLORREF colour) {
  double half = diameter / 2.0;
  Pen pen{colour, WholePixels(diameter * kDotLineFraction), {}};
  // Pulls outlines in by half the pen so that a circle's stroke ends at the dot's diameter: 16
  // pixels give a pen of 2 and a radius of 8 - 1 = 7. A one-pixel dot comes down to radius 0.
  double r = std::max(half - pen.width / 2.0, 0.0);
  DPoint c{double(centre.x), double(centre.y)};
  auto polygon = [&](std::initializer_list<DPoint> offsets, double scale) {
    std::vector<DPoint> points;
    for (DPoint o : offsets) points.push_back({c.x + o.x * scale, c.y + o.y * scale});
    return ToPixels(points);
  };
  const double sin60 = std::sqrt(3.0) / 2;
  auto triangle = [&](double scale) {
    return polygon({{0, -1}, {sin60, 0.5}, {-sin60, 0.5}}, scale);
  };
  auto square = [&](double scale) { return polygon({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, scale); };
  // Whole-pixel corners give the filled square a side of exactly the diameter: centre 10 and
  // diameter 5 span 8 to 13.
  int left = centre.x - diameter / 2, top = centre.y - diameter / 2;
  switch (style) {
    case kPlainDot:
    case kDisk:
      canvas_.FillDisk(centre, diameter, colour);
      break;
    case kSquare:
      canvas_.FillPolygon({{left, top},
                           {left + diameter, top},
                           {left + diameter, top + diameter},
                           {left, top + diameter}},
                          colour);
      break;
    case kTriangle:
      canvas_.FillPolygon(triangle(half), colour);
      break;
    case kPlus:
      canvas_.Stroke(polygon({{-1, 0}, {1, 0}}, half), false, pen);
      canvas_.Stroke(polygon({{0, -1}, {0, 1}}, half), false, pen);
      break;
    case kCircle: {
      std::vector<DPoint> ring;
      int count = std::clamp(diameter, kMinCircleDotPoints, kMaxCircleDotPoints);
      for (int i = 0; i < count; ++i) {
        double a = 2 * kPi * i / count;
        ring.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
      }
      canvas_.Stroke(ToPixels(ring), true, pen);
      break;
    }
    case kOutlineSquare:
      canvas_.Stroke(square(r), true, pen);
      break;
    case kOutlineTriangle:
      canvas_.Stroke(triangle(r), true, pen);
      break;
    case kCross:
      canvas_.Stroke(polygon({{-1, -1}, {1, 1}}, r), false, pen);
      canvas_.Stroke(polygon({{-1, 1}, {1, -1}}, r), false, pen);
      break;
    default:
      break;
  }
}

void FigureDrawer::DrawLine(const uint8_t* r, const Affine& place, bool asOutline) {
  std::optional<Pen> pen = LinePen(r);
  if (!pen) return;
  // The path and pixel buffers are shared by all lines of this drawer, so the path must stay
  // untouched until both arrowheads are drawn.
  DevicePath& path = linePath_;
  LinePath(r, place, asOutline, path);
  if (path.points.empty()) return;
  ToPixels(path.points, linePixels_);
  canvas_.Stroke(linePixels_, path.closed, *pen);
  if (asOutline || path.closed) return;
  EndTypes ends = ArrowTypes(r);
  Pen solid = *pen;
  // Arrowheads take the line's colour and width but not its dashes, which would break up their
  // short strokes.
  solid.runs.clear();
  int weight = ReadU16LE(r + kWeightAt);
  DrawArrowhead(path, true, ends.first, solid, weight);
  DrawArrowhead(path, false, ends.last, solid, weight);
}

void FigureDrawer::DrawArrowhead(const DevicePath& path, bool atStart, int type, const Pen& pen,
                                 int weight) {
  if (type == kNoArrow) return;
  const std::vector<DPoint>& points = path.points;
  DPoint tip = atStart ? points.front() : points.back();
  // The direction the line arrives at its end from, by the first point
  // that lies apart from the end.
  DPoint from = tip;
  for (size_t i = 1; i < points.size(); ++i) {
    from = atStart ? points[i] : points[points.size() - 1 - i];
    if (std::hypot(tip.x - from.x, tip.y - from.y) >= 0.5) break;
  }
  double dx = tip.x - from.x, dy = tip.y - from.y, length = std::hypot(dx, dy);
  // All points lie within half a pixel of the tip, so there is no direction to point the head in,
  // and dividing by the length could divide by zero.
  if (length < 0.5) return;
  dx /= length;
  dy /= length;
  double arrow =
      std::clamp((kArrowUnits + kArrowWeightFactor * weight) * unit_, kMinArrowPixels, kMaxPixels);
  // Steps back from the tip against the line's direction, turned by the given angle. For a line
  // running right to (100, 50) with an arrow of 10, the wings fall near (90.6, 46.6) and (90.6,
  // 53.4).
  auto wing = [&](double turn) {
    double c = std::cos(turn), s = std::sin(turn);
    return DPoint{tip.x - arrow * (dx * c - dy * s), tip.y - arrow * (dx * s + dy * c)};
  };
  std::vector<POINT> head = ToPixels({wing(kArrowHalfAngle), tip, wing(-kArrowHalfAngle)});
  switch (type) {
    case kOpenArrow:
      canvas_.Stroke(head, false, pen);
      break;
    case kFilledArrow:
      canvas_.FillPolygon(head, pen.colour);
      break;
    case kDotArrow:
      canvas_.FillDisk(ToPixel(tip), WholePixels(arrow / 2), pen.colour);
      break;
    default:
      break;
  }
}

void FigureDrawer::DrawFill(const uint8_t* r, const Affine& place) {
  std::vector<const uint8_t*> outlines;
  Area area;
  area.unite = FillFlags(r) & kFillUnion;
  for (int i = 0; i < ChildCount(r); ++i) {
    const uint8_t* outline = ChildAt(r, i);
    // Skipped children enter neither list, which keeps outlines and area.polygons in step: the
    // loop that draws the outlines uses one index for both.
    if (!IsLineOutline(KindOf(outline))) continue;
    outlines.push_back(outline);
    area.polygons.push_back(ToPixels(LinePath(outline, place, true).points));
  }
  bool insideLeftOut = view_.feedback || (view_.mode & FDM_VIEW_OUTLINES_ONLY);
  // The inside is painted first so that it does not cover the inner half of the outlines' strokes.
  if (!insideLeftOut) PaintFillInside(r, area, place);
  for (size_t i = 0; i < outlines.size(); ++i) {
    if (!insideLeftOut) {
      DrawLine(outlines[i], place, true);
    } else {
      // This pen does not ask for the line style, so an outline whose style draws nothing still
      // shows as a one-pixel line here.
      Pen thin{Ink(ReadU32LE(outlines[i] + kColourAt)), 1, {}};
      canvas_.Stroke(area.polygons[i], true, thin);
    }
  }
}

void FigureDrawer::PaintFillInside(const uint8_t* r, const Area& area, const Affine& place) {
  if (area.polygons.empty()) return;
  uint16_t flags = FillFlags(r);
  if (flags & kFillGradation) {
    std::optional<Gradation> gradation = Gradation::Read(r);
    // The gradation is worked out in document units, so each device pixel is mapped back through
    // the placement. A placement without an inverse, such as a reference scaled to zero, gets no
    // paint.
    std::optional<Affine> toDocument = place.Inverse();
    if (!gradation || !toDocument) return;
    canvas_.PaintPixels(area, [&](int x, int y) {
      return Ink(gradation->ColourAt(toDocument->Apply({double(x), double(y)})));
    });
    return;
  }
  std::optional<FillPattern> pattern = ReadFillPattern(r, zoom_);
  if (!pattern) return;
  bool transparent = flags & kFillTransparent;
  COLORREF set = Ink(FillColour(r)), clear = Ink(FillSecondColour(r));
  switch (pattern->kind) {
    case FillPattern::Kind::kFillColour:
      canvas_.PaintArea(area, set);
      break;
    case FillPattern::Kind::kSecondColour:
      // A transparent fill leaves the second colour out, here as a whole and in a tile through the
      // empty optional.
      if (!transparent) canvas_.PaintArea(area, clear);
      break;
    case FillPattern::Kind::kTile:
      canvas_.PaintPattern(area, pattern->tile, pattern->dotSize,
                           ToPixel(place.Apply(FillCorner(r))), set,
                           transparent ? std::nullopt : std::optional<COLORREF>(clear));
      break;
  }
}

void FigureDrawer::DrawParts(const uint8_t* r, const Affine& place, int depth) {
  for (int i = 0; i < ChildCount(r); ++i) {
    const uint8_t* part = ChildAt(r, i);
    if (part[1] & kGeneratedPartFlag) continue;
    Draw(part, place, depth + 1);
  }
}

void FigureDrawer::DrawReference(const uint8_t* r, const Affine& place, int depth) {
  // Each level of nesting keeps its source in its own vector, so the bytes last while the parts
  // are drawn, even if those read further sources or call the callback.
  std::vector<uint8_t> source;
  try {
    int number = ReadU16LE(r + kReferenceNumberAt);
    // A source on the way to itself is already being drawn.
    if (sourcesLeft_ <= 0 ||
        std::find(sourcesDrawn_.begin(), sourcesDrawn_.end(), number) != sourcesDrawn_.end()) {
      return;
    }
    if (number >= PageFigureCount(view_.pageSet, kReferenceSourcePage)) return;
    source = ReadPageRecord(view_.pageSet, kReferenceSourcePage, number);
    // The size test comes first because reading the kind and checking the layout need the header's
    // bytes to be there.
    if (source.size() < kCompositeTableAt || KindOf(source.data()) != kComposite) return;
    CheckLayout(source.data());
  } catch (const Failure&) {
    return;  // no source to draw
  }
  const uint8_t* s = source.data();
  // The source's reference point B goes to B + (dx, dy); the source turns
  // and scales about it.
  DPoint base{double(ReadI32LE(s + kContainerBoundsAt)) + ReadI32LE(s + kReferencePointXAt),
              double(ReadI32LE(s + kContainerBoundsAt + 4)) + ReadI32LE(s + kReferencePointYAt)};
  // The scales are signed with 1024 as full size: 512 halves the figure and -1024 mirrors it.
  double sx = ReadI16LE(r + kReferenceScaleXAt) / kReferenceUnitScale;
  double sy = ReadI16LE(r + kReferenceScaleYAt) / kReferenceUnitScale;
  int angle = ReadU16LE(r + kReferenceAngleAt);
  double c = double(FdmCos(angle)) / FDM_TRIG_ONE, sn = double(FdmSin(angle)) / FDM_TRIG_ONE;
  Affine turn{c * sx, -sn * sy, 0, sn * sx, c * sy, 0};
  DPoint moved = turn.Apply(base);
  // Chooses the shift that takes the base to its target after the turn. With base x 100, scale 2,
  // no turn and dx 10, moved is 200 and x0 is 100 + 10 - 200 = -90, so 100 lands on 2 * 100 - 90 =
  // 110.
  turn.x0 = base.x + ReadI32LE(r + kReferenceDxAt) - moved.x;
  turn.y0 = base.y + ReadI32LE(r + kReferenceDyAt) - moved.y;
  // The allowance is not given back after drawing, as it counts sources over the whole record. The
  // chain entry is removed again, so the same source may be drawn once more beside this one but
  // not inside itself.
  --sourcesLeft_;
  sourcesDrawn_.push_back(ReadU16LE(r + kReferenceNumberAt));
  // The source's turn applies first, in document units, and the outer placement after it.
  DrawParts(s, place.After(turn), depth);
  sourcesDrawn_.pop_back();
}

}  // namespace fdm
