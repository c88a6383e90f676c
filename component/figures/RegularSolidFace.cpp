#include "figures/RegularSolidFace.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "figures/FigureRecordTool.h"
#include "geometry/GeometryTypes.h"
#include "objectmodel/attributes/InputSetup.h"
#include "figures/SolidFigure.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/DocumentUnit.h"

namespace figures {

namespace {

constexpr double kRightAngleDegrees = 90.0;
constexpr double kTurnDegrees = 360.0;
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr double kUnitsPerDegree = 64.0;
constexpr int32_t kTrigOne = 16384;
// The plan ellipse's radii are at least this.
constexpr int32_t kLeastPlanRadius = 10;

int32_t Rounded(double v) { return geometry::SaturatedInt32(geometry::RoundHalfAway(v)); }

FDMPOINT Turned(FDMPOINT centre, FDMPOINT vector, double degrees) {
  const FDMPOINT t = CSpecialFigure::RotatePointRounded(vector, degrees * kRadiansPerDegree);
  return {geometry::SaturatedInt32(double(centre.x) + t.x),
          geometry::SaturatedInt32(double(centre.y) + t.y)};
}

// The regular polygon about centre whose vertex 0 is centre + first, the
// last point repeating the first.
FacePoints PolygonFrom(FDMPOINT centre, FDMPOINT first, double startDegrees, int sides) {
  FacePoints points;
  const double step = FaceStepDegrees(sides);
  for (int i = 0; i < sides; ++i) points.push_back(Turned(centre, first, startDegrees + i * step));
  points.push_back(points.front());
  return points;
}

struct Box {
  double left, top, right, bottom;
};
Box BoxOf(const FacePoints& points) {
  Box b{double(points[0].x), double(points[0].y), double(points[0].x), double(points[0].y)};
  for (const FDMPOINT& p : points) {
    b.left = std::min(b.left, double(p.x));
    b.right = std::max(b.right, double(p.x));
    b.top = std::min(b.top, double(p.y));
    b.bottom = std::max(b.bottom, double(p.y));
  }
  return b;
}

// x' = about.x + sx (x - about.x), y likewise, then moved; rounded half
// away from zero as the store rounds a transformed figure.
void ScaleAbout(FacePoints* points, FDMPOINT about, double sx, double sy, double dx = 0,
                double dy = 0) {
  for (FDMPOINT& p : *points) {
    p = {Rounded(about.x + sx * (double(p.x) - about.x) + dx),
         Rounded(about.y + sy * (double(p.y) - about.y) + dy)};
  }
}

// The point of the ellipse about centre of radii a and b in the direction
// of angle (the ellipse's polar point).
FDMPOINT PolarPoint(FDMPOINT centre, double a, double b, int angle) {
  const double t = FigureRecordTool::AngleToRadians(angle);
  const double c = std::cos(t);
  const double s = std::sin(t);
  const double r = a * b / std::sqrt(b * c * b * c + a * s * a * s);
  return {Rounded(centre.x + r * c), Rounded(centre.y + r * s)};
}

// Where a point of the face lies on the plan circle of radius a: the point
// of the plan ellipse in its direction gives its x offset e from the
// centre, and the circle's point above or below the centre at that offset
// is taken at the point's own x.
FDMPOINT PlanProjection(FDMPOINT centre, FDMPOINT p, double a, double b) {
  const int k = FdmVectorAngle(&centre, &p);
  const FDMPOINT onEllipse = PolarPoint(centre, a, b, k);
  const double distance = FdmVectorLength(onEllipse.x - centre.x, onEllipse.y - centre.y);
  const double e = distance * FdmCos(k) / kTrigOne;
  const double squared = a * a - e * e;
  const double rise = squared > 0 ? std::sqrt(squared) : 0;
  // Directions below the half turn lie on the lower half of the plan ellipse.
  return {p.x, Rounded(k > shared::kHalfTurn - 1 ? centre.y - rise : centre.y + rise)};
}

}  // namespace

double FaceAzimuthOf(double azimuthalAngle) {
  const double azimuth = azimuthalAngle + kRightAngleDegrees;
  return azimuth >= kTurnDegrees ? azimuth - kTurnDegrees : azimuth;
}

double FaceStepDegrees(int sides) {
  return sides > 0 ? (shared::kFullTurn / sides) / kUnitsPerDegree : 0;
}

FacePoints UnitPolygon(const FDMRECT& rect, int sides, double azimuthDegrees) {
  const FDMPOINT centre{static_cast<int32_t>((int64_t{rect.left} + rect.right) / 2),
                        static_cast<int32_t>((int64_t{rect.top} + rect.bottom) / 2)};
  return PolygonFrom(centre, {0, rect.top - centre.y}, azimuthDegrees, sides);
}

FaceFit FitFaceToDrag(FDMPOINT press, FDMPOINT current, double depression, bool centred) {
  const int sine = CSolidFigure::SinOfWholeDegrees(depression);
  const int64_t v = std::llabs((int64_t{current.x} - press.x) * sine / kTrigOne);
  FaceFit fit{};
  if (centred) {
    fit.rect = CSpecialFigure::NormalizeRect({geometry::SaturatedInt32(2.0 * press.x - current.x),
                                              geometry::SaturatedInt32(2.0 * press.y - current.y)},
                                             current);
    fit.rect.top = geometry::SaturatedInt32(double(press.y) - v);
    fit.rect.bottom = geometry::SaturatedInt32(double(press.y) + v);
    fit.centre = press;
  } else {
    fit.rect = CSpecialFigure::NormalizeRect(press, current);
    if (int64_t{current.y} - press.y < 1) {
      fit.rect.top = geometry::SaturatedInt32(double(fit.rect.bottom) - v);
    } else {
      fit.rect.bottom = geometry::SaturatedInt32(double(fit.rect.top) + v);
    }
    fit.centre = {static_cast<int32_t>((int64_t{press.x} + current.x) / 2),
                  static_cast<int32_t>((int64_t{press.y} + current.y) / 2)};
  }
  return fit;
}

bool MoveRegularFace(const FacePoints& face, FDMPOINT centre, int32_t width, int32_t faceHeight,
                     FDMPOINT handle, bool control, FaceMove* out) {
  const int sides = static_cast<int>(face.size()) - 1;
  if (sides < 2) return false;
  const double a = std::max(width / 2, kLeastPlanRadius);
  const double b = std::max(faceHeight / 2, kLeastPlanRadius);
  *out = {};
  if (control) {
    // Re-tilted: a regular polygon through vertex 0's plan position,
    // squeezed to the handle's height.
    const FDMPOINT plan = PlanProjection(centre, face[0], a, b);
    const int32_t g = FdmVectorLength(plan.x - centre.x, plan.y - centre.y);
    if (g == 0) return false;
    const double limited = std::clamp(double(handle.y), double(centre.y) - g, double(centre.y) + g);
    out->azimuth = FaceAzimuthOf(FdmVectorAngle(&centre, &plan) / kUnitsPerDegree);
    out->face = PolygonFrom(centre, {0, -g}, out->azimuth, sides);
    const Box box = BoxOf(out->face);
    const double sx = box.right > box.left ? width / (box.right - box.left) : 1;
    const double side = plan.y < centre.y ? -1 : 1;
    const double sy = (limited - centre.y) / g * side;
    out->turnedOver = sy < 0;
    ScaleAbout(&out->face, centre, sx, sy);
    return true;
  }
  // Turned: the regular polygon through the handle's plan position, given
  // the old face's size and place.
  const FDMPOINT plan = PlanProjection(centre, handle, a, b);
  out->face = PolygonFrom(centre, {plan.x - centre.x, plan.y - centre.y}, 0, sides);
  const Box was = BoxOf(face);
  const Box now = BoxOf(out->face);
  const double sx = now.right > now.left ? (was.right - was.left) / (now.right - now.left) : 1;
  const double sy = now.bottom > now.top ? (was.bottom - was.top) / (now.bottom - now.top) : 1;
  ScaleAbout(&out->face, centre, sx, sy);
  const Box scaled = BoxOf(out->face);
  ScaleAbout(&out->face, centre, 1, 1, was.left - scaled.left, was.top - scaled.top);
  return true;
}

int64_t FaceHeight(const FacePoints& face) {
  if (face.empty()) return 0;
  const Box b = BoxOf(face);
  return static_cast<int64_t>(b.bottom - b.top);
}

void RegularFaceSetup::Read(const CInputSetup& setup) {
  sides = setup.m_prismSide;
  azimuth = FaceAzimuthOf(setup.m_azimuthalAngle);
  depression = setup.m_depressionAngle;
  centred = setup.m_boxMode - 1;
}

void RegularFaceSetup::SetFromValues(double azimuthalAngle, double depressionDegrees,
                                     int32_t sideCount) {
  sides = sideCount;
  azimuth = FaceAzimuthOf(azimuthalAngle);
  depression = depressionDegrees;
  centred = 1;
}

bool RegularFaceSetup::MakeUnit() {
  if (!HasSides()) return false;
  unit = UnitPolygon({0, 0, CSpecialFigure::kRatioOne, CSpecialFigure::kRatioOne}, sides, azimuth);
  return true;
}

bool RegularFaceSetup::Fit(FDMPOINT press, FDMPOINT current, FaceFit* out) const {
  if (!HasSides() || unit.size() != static_cast<size_t>(sides) + 1) return false;
  *out = FitFaceToDrag(press, current, depression, centred != 0);
  return true;
}

}  // namespace figures
