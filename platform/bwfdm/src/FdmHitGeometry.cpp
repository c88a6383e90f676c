#include "FdmHitGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fdm {

bool Inside(DPoint p, const FDMRECT& rc) {
  return p.x >= rc.left && p.x <= rc.right && p.y >= rc.top && p.y <= rc.bottom;
}

// Liang-Barsky clipping, edges included.
bool SegmentMeetsRect(DPoint a, DPoint b, const FDMRECT& rc) {
  double t0 = 0, t1 = 1;
  double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - rc.left, rc.right - a.x, a.y - rc.top, rc.bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

bool RunMeetsRect(const std::vector<DPoint>& run, const FDMRECT& rc) {
  if (run.size() == 1) return Inside(run[0], rc);
  for (size_t i = 0; i + 1 < run.size(); ++i) {
    if (SegmentMeetsRect(run[i], run[i + 1], rc)) return true;
  }
  return false;
}

double SegmentDistance(DPoint p, DPoint a, DPoint b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double len2 = dx * dx + dy * dy;
  double t = len2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

namespace {

constexpr double kTurnRadians = 2 * kPi;
// Coefficients this small beside the largest count as zero.
constexpr double kNegligibleCoefficient = 1e-12;
// A parameter this close outside an arc's range still counts as on it (its
// ends are tested on their own).
constexpr double kParameterSlack = 1e-12;
// How far an edge's parameter may pass its ends, for rounding.
constexpr double kEdgeSlack = 1e-9;
constexpr int kMaxBisections = 200;
constexpr int kMaxDegree = 4;

double Evaluate(const double* c, int degree, double x) {
  double v = c[degree];
  for (int i = degree - 1; i >= 0; --i) v = v * x + c[i];
  return v;
}

// The root of a polynomial between a and b, where its values have opposite
// signs (or one is 0), by bisection to the precision of a double.
double Bisect(const double* c, int degree, double a, double b) {
  double fa = Evaluate(c, degree, a);
  if (fa == 0) return a;
  for (int i = 0; i < kMaxBisections; ++i) {
    double m = 0.5 * (a + b);
    if (m <= a || m >= b) break;
    double fm = Evaluate(c, degree, m);
    if (fm == 0) return m;
    if ((fm < 0) == (fa < 0)) {
      a = m;
      fa = fm;
    } else {
      b = m;
    }
  }
  return 0.5 * (a + b);
}

// Appends the real roots of c[0] + c[1] x + ... + c[degree] x^degree, and
// those of its derivatives: between two roots of the derivative the
// polynomial is monotone, so each such stretch holds at most one root, found
// where the sign changes; a double root, which touches zero without a change
// of sign, is a root of the derivative.
void RealRoots(const double* c, int degree, std::vector<double>& out) {
  double scale = 0;
  for (int i = 0; i <= degree; ++i) scale = std::max(scale, std::fabs(c[i]));
  if (scale == 0) return;
  while (degree > 0 && std::fabs(c[degree]) <= kNegligibleCoefficient * scale) --degree;
  if (degree == 0) return;
  if (degree == 1) {
    out.push_back(-c[0] / c[1]);
    return;
  }
  std::array<double, kMaxDegree> derivative{};
  for (int i = 1; i <= degree; ++i) derivative[i - 1] = i * c[i];
  std::vector<double> turns;
  RealRoots(derivative.data(), degree - 1, turns);
  // Every real root lies within the Cauchy bound.
  double bound = 0;
  for (int i = 0; i < degree; ++i) bound = std::max(bound, std::fabs(c[i] / c[degree]));
  bound += 1;
  std::vector<double> stops{-bound};
  for (double t : turns) stops.push_back(std::clamp(t, -bound, bound));
  stops.push_back(bound);
  std::sort(stops.begin(), stops.end());
  for (size_t i = 0; i + 1 < stops.size(); ++i) {
    double fa = Evaluate(c, degree, stops[i]);
    double fb = Evaluate(c, degree, stops[i + 1]);
    if (fa == 0 || (fa < 0) != (fb < 0)) out.push_back(Bisect(c, degree, stops[i], stops[i + 1]));
  }
  if (Evaluate(c, degree, stops.back()) == 0) out.push_back(stops.back());
  out.insert(out.end(), turns.begin(), turns.end());
}

// An ellipse record in its own frame: the centre at the origin, the slanted
// x axis along x. Its points are (rx cos q, ry sin q) for a parameter q.
struct EllipseFrame {
  explicit EllipseFrame(const Ellipse& e)
      : centre(e.centre),
        c(std::cos(e.slant * kRadiansPerUnit)),
        s(std::sin(e.slant * kRadiansPerUnit)),
        rx(e.rx),
        ry(e.ry) {}

  DPoint ToFrame(DPoint p) const {
    double dx = p.x - centre.x, dy = p.y - centre.y;
    return {dx * c + dy * s, -dx * s + dy * c};
  }
  DPoint FromFrame(DPoint p) const {
    return {centre.x + p.x * c - p.y * s, centre.y + p.x * s + p.y * c};
  }
  DPoint At(double q) const { return {rx * std::cos(q), ry * std::sin(q)}; }
  // The parameter of the point in polar direction a (store units): the
  // point (rx cos q, ry sin q) lies along (cos a, sin a) when (cos q, sin q)
  // lies along (ry cos a, rx sin a).
  double ParameterAt(double a) const {
    double radians = a * kRadiansPerUnit;
    return std::atan2(rx * std::sin(radians), ry * std::cos(radians));
  }

  DPoint centre;
  double c, s;
  double rx, ry;
};

// The arc of an ellipse whose radii are both non-zero as a range of its
// parameter: from `from` over `travel` in `direction` (the parameter runs
// backwards against the polar angle when one radius is negative).
struct ParameterArc {
  double from;
  double travel;
  int direction;
  bool whole;

  bool Holds(double q) const {
    if (whole) return true;
    double d = std::fmod(direction * (q - from), kTurnRadians);
    if (d < 0) d += kTurnRadians;
    return d <= travel + kParameterSlack;
  }
  double To() const { return from + direction * travel; }
};

ParameterArc ParameterArcOf(const EllipseFrame& f, const PolarArc& arc) {
  ParameterArc range{f.ParameterAt(arc.first), kTurnRadians, f.rx * f.ry > 0 ? 1 : -1, arc.whole};
  if (arc.whole) return range;
  double width = arc.width * kRadiansPerUnit;
  double travel = std::fmod(range.direction * (f.ParameterAt(arc.first + arc.width) - range.from),
                            kTurnRadians);
  if (travel < 0) travel += kTurnRadians;
  // A parameter lies in the quadrant of its polar angle, so the two sweeps
  // differ by less than a half turn; rounding may not wrap one of them.
  if (travel - width > kPi) travel -= kTurnRadians;
  if (width - travel > kPi) travel += kTurnRadians;
  range.travel = std::clamp(travel, 0.0, kTurnRadians);
  return range;
}

// The parameters where the distance from p (in the frame) to the ellipse
// stops growing or shrinking: the roots of
//   (ry² - rx²) sin q cos q + rx x sin q - ry y cos q = 0,
// with u = tan(q / 2) a quartic in u, and q = π (u without bound).
std::vector<double> TurningParameters(const EllipseFrame& f, DPoint p) {
  double a = f.rx, b = f.ry;
  const double quartic[kMaxDegree + 1] = {-b * p.y, 2 * (a * p.x + b * b - a * a), 0,
                                          2 * (a * p.x + a * a - b * b), b * p.y};
  std::vector<double> roots;
  RealRoots(quartic, kMaxDegree, roots);
  std::vector<double> parameters{kPi};
  for (double u : roots) parameters.push_back(2 * std::atan(u));
  return parameters;
}

// An ellipse with a radius 0 is a segment along its other axis (or its
// centre): its arc, as the limit of arcs of ever flatter ellipses, runs
// through the centre out to each end of the segment whose direction the arc
// passes. The run is in the plane.
std::vector<DPoint> FlatArcRun(const Ellipse& e, const PolarArc& arc) {
  EllipseFrame f(e);
  struct End {
    int angle;
    DPoint at;
  };
  std::vector<End> ends;
  if (e.rx != 0) {
    ends = {{0, {std::fabs(e.rx), 0}}, {FDM_FULL_TURN / 2, {-std::fabs(e.rx), 0}}};
  } else if (e.ry != 0) {
    ends = {{FDM_FULL_TURN / 4, {0, std::fabs(e.ry)}},
            {3 * FDM_FULL_TURN / 4, {0, -std::fabs(e.ry)}}};
  }
  auto pointAt = [&](double angle) {
    double turn = std::fmod(angle, double(FDM_FULL_TURN));
    if (turn < 0) turn += FDM_FULL_TURN;
    for (const End& end : ends) {
      if (turn == end.angle) return f.FromFrame(end.at);
    }
    return e.centre;
  };
  std::vector<DPoint> run{pointAt(arc.first)};
  if (arc.width == 0) return run;
  double last = arc.first + arc.width;
  std::vector<std::pair<double, DPoint>> passed;
  for (const End& end : ends) {
    for (double angle = end.angle; angle < last; angle += FDM_FULL_TURN) {
      if (angle > arc.first) passed.push_back({angle, f.FromFrame(end.at)});
    }
  }
  std::sort(passed.begin(), passed.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  for (const auto& [angle, at] : passed) {
    run.push_back(e.centre);
    run.push_back(at);
  }
  run.push_back(e.centre);
  run.push_back(pointAt(last));
  return run;
}

bool IsFlat(const Ellipse& e) { return e.rx == 0 || e.ry == 0; }

}  // namespace

bool ArcNear(const Ellipse& e, DPoint p, double tolerance) {
  PolarArc arc = PolarArcOf(e);
  if (IsFlat(e)) {
    std::vector<DPoint> run = FlatArcRun(e, arc);
    for (size_t i = 0; i < run.size(); ++i) {
      DPoint next = run[std::min(i + 1, run.size() - 1)];
      if (SegmentDistance(p, run[i], next) <= tolerance) return true;
    }
    return false;
  }
  EllipseFrame f(e);
  DPoint local = f.ToFrame(p);
  // No point of the ellipse lies farther from the centre than its larger
  // radius.
  double reach = std::max(std::fabs(e.rx), std::fabs(e.ry));
  if (std::hypot(local.x, local.y) - reach > tolerance) return false;
  ParameterArc range = ParameterArcOf(f, arc);
  auto near = [&](double q) {
    DPoint on = f.At(q);
    return std::hypot(on.x - local.x, on.y - local.y) <= tolerance;
  };
  // The nearest point of the arc is one of its ends or a point where the
  // distance turns.
  if (near(range.from) || near(range.To())) return true;
  for (double q : TurningParameters(f, local)) {
    if (range.Holds(q) && near(q)) return true;
  }
  return false;
}

bool ArcMeetsRect(const Ellipse& e, const FDMRECT& rc) {
  if (rc.left > rc.right || rc.top > rc.bottom) return false;
  PolarArc arc = PolarArcOf(e);
  if (IsFlat(e)) return RunMeetsRect(FlatArcRun(e, arc), rc);
  EllipseFrame f(e);
  ParameterArc range = ParameterArcOf(f, arc);
  // An arc that starts outside the rectangle and meets it crosses an edge.
  if (Inside(f.FromFrame(f.At(range.from)), rc)) return true;
  const DPoint corners[4] = {{double(rc.left), double(rc.top)},
                             {double(rc.right), double(rc.top)},
                             {double(rc.right), double(rc.bottom)},
                             {double(rc.left), double(rc.bottom)}};
  for (int i = 0; i < 4; ++i) {
    DPoint a = f.ToFrame(corners[i]);
    DPoint b = f.ToFrame(corners[(i + 1) % 4]);
    // a + s (b - a) on (x / rx)² + (y / ry)² = 1.
    double ax = a.x / f.rx, ay = a.y / f.ry;
    double dx = (b.x - a.x) / f.rx, dy = (b.y - a.y) / f.ry;
    double qa = dx * dx + dy * dy;
    if (qa == 0) continue;
    double qb = 2 * (ax * dx + ay * dy);
    double qc = ax * ax + ay * ay - 1;
    double discriminant = qb * qb - 4 * qa * qc;
    if (discriminant < 0) {
      // A tangent edge may come out a little short of touching.
      if (discriminant < -kNegligibleCoefficient * qb * qb) continue;
      discriminant = 0;
    }
    double root = std::sqrt(discriminant);
    for (double s : {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)}) {
      if (s < -kEdgeSlack || s > 1 + kEdgeSlack) continue;
      if (range.Holds(std::atan2(ay + s * dy, ax + s * dx))) return true;
    }
  }
  return false;
}

}  // namespace fdm
