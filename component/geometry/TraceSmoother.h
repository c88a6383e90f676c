// Smoothing of a freehand trace (a polyline, kind 6) into a Bezier curve
// (kind 9): the points are thinned with the working tolerance, cut into
// spans that run one way, one cubic segment is fitted to each part of a span
// by least squares, and the joins are made smooth unless they turn sharper
// than the corner limit.
//
// The document's trace settings record gives the limits (each value stored
// as the setting less 1): tolerance T = (5 - 1.25 p) mm, working tolerance
// t = T / 2, corner limit 11520 - 960 m (1/64 degree), axis-run length
// 10 l mm. Unit mode 3 counts millimetres on paper (40 units each), any
// other mode millimetres on the screen at the active pane's zoom.
//
// Rules this system fixes where the description leaves them open:
// - A step component no larger than t counts as none when steps are
//   classed, so that a stroke kept within the tolerance band reads as
//   axis-parallel (the reduced points always differ by more than t on one
//   axis, so no reduced step is classed as none).
// - Axis runs are found among the reduced points: a run continues while its
//   steps keep the run's direction and its points stay within t of the
//   run's line. A run shorter than the axis-run length is treated as an
//   ordinary part of a curved span, and so is a run inside the first span
//   that does not reach back to the trace's first point.
// - A straight run ends at its last point; the previous anchor and the new
//   one take the average of their coordinates across the run, so the
//   segment is axis-parallel; both handles are zero.
// - A curved span is cut at the second-pass point whose turn first has the
//   opposite sign; each part is fitted through its first-pass points.
// - Fitted control points are truncated, but a value within 1e-9 (relative)
//   of an integer is taken as that integer, so that floating-point noise
//   does not pull an exact fit off by one unit.
// - A determinant that vanishes to rounding (below 1e-12 of C11 C22) counts
//   as zero, so that three evenly spaced points give a third of the chord.
// - The closing anchor of a closed trace and the ends keep the polyline's
//   own end marks; only inner anchors are joined.
// - At most 249 anchors: the 250th fails the fit with 0x2020DFE.
// - Results are written into a buffer of 6500 bytes (kRecordCapacity); a
//   curve that would pass it fails. 249 anchors always fit the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "shared/DocumentUnit.h"

// The document's trace settings, each stored as the setting less 1.
struct TraceSettingsRecord {
  int16_t unitMode = 0;
  int16_t secondMode = 0;
  int16_t precision = 0;
  int16_t smoothness = 0;
  int16_t length = 0;
};

// The settings as lengths in document units.
struct TraceLimits {
  int32_t tolerance = 0;  // the working tolerance t
  int cornerLimit = 0;    // a join at least this open is smooth
  int32_t axisRunLength = 0;
};

class TraceSmoother {
 public:
  static constexpr int kMaxAnchors = 250;
  static constexpr int kTooManyAnchors = 0x2020DFE;
  static constexpr int16_t kDocumentMillimetres = 3;
  static constexpr uint8_t kCornerJoin = 0x30;
  static constexpr uint8_t kSmoothJoin = 2;
  // The buffer of a record of kinds 0-9 while it is edited.
  static constexpr size_t kRecordCapacity = 6500;

  // Converts the settings; screenMmToDoc converts screen millimetres (false
  // without an active pane, which fails the conversion).
  template <typename ScreenConversion>
  static bool LimitsFrom(const TraceSettingsRecord& settings, ScreenConversion screenMmToDoc,
                         TraceLimits* out) {
    const double toleranceMm = 5.0 - 1.25 * settings.precision;
    const double runMm = 10.0 * settings.length;
    int32_t tolerance = 0, run = 0;
    if (settings.unitMode == kDocumentMillimetres) {
      tolerance = static_cast<int32_t>(toleranceMm * kUnitsPerMm);
      run = static_cast<int32_t>(runMm * kUnitsPerMm);
    } else if (!screenMmToDoc(toleranceMm, &tolerance) || !screenMmToDoc(runMm, &run)) {
      return false;
    }
    out->tolerance = tolerance / 2;
    out->cornerLimit = shared::kHalfTurn - kSmoothnessStep * settings.smoothness;
    out->axisRunLength = run;
    return true;
  }

  TraceSmoother(HFDM store, const TraceLimits& limits) : store_(store), limits_(limits) {}

  // Writes the curve into out (kRecordCapacity bytes); false on
  // failure, 0x2020DFE in error (when given) for too many anchors.
  bool SmoothInto(const uint8_t* polyline, uint8_t* out, int* error);
  // The curve in a new record, or null.
  std::unique_ptr<uint8_t[]> Smooth(const uint8_t* polyline);

  // Step classes: 0 none, 1 (+x,+y), 2 (-x,+y), 3 (-x,-y), 4 (+x,-y),
  // 5 (+x,0), 6 (0,+y), 7 (-x,0), 8 (0,-y); components within tolerance
  // count as 0.
  static int DirectionCode(int32_t dx, int32_t dy, int32_t tolerance);
  // Whether two classes agree in their signs, a missing sign matching any.
  static bool SameQuadrant(int a, int b);
  // The turn from step in to step out: 1, -1 or 0 (no turn) by the sign of
  // their cross product; steps whose quadrants (classes 1 to 4) are
  // neighbours turn by the order of the quadrants, 1 from a quadrant to
  // the next (1 to 2, ..., 4 to 1) and -1 back.
  static int TurnDirection(FDMPOINT in, FDMPOINT out);
  // Keeps the first point, each point differing from the last kept one by
  // more than threshold in x or y, and always the last point.
  static std::vector<FDMPOINT> ReducePoints(const std::vector<FDMPOINT>& points, int32_t threshold,
                                            std::vector<int>* indices);

 private:
  static constexpr double kUnitsPerMm = 40.0;
  static constexpr int kSmoothnessStep = 960;
  static constexpr int kFirstQuadrant = 1;
  static constexpr int kLastQuadrant = 4;
  static constexpr int kQuadrantCount = 4;

  struct Handles {
    FDMPOINT in{};
    FDMPOINT out{};
  };

  bool Fit(const uint8_t* polyline, uint8_t* out, int* error);
  bool AddAnchor(FDMPOINT anchor);
  // The end of the axis run from reduced point i, or i when none starts.
  size_t AxisRunEnd(size_t i) const;
  // The first reduced point the axis run starting at k reaches back to: the
  // earlier steps that keep its direction with their points within t of
  // its line.
  size_t AxisRunBackwards(size_t k) const;
  bool IsStraightRun(size_t i, size_t end) const;
  size_t SpanEnd(size_t i) const;
  bool FitAxisRun(size_t i, size_t end);
  bool FitSpan(size_t i, size_t end);
  bool FitPart(size_t a, size_t b);
  void SmoothJoin(size_t anchor);
  void StoreTypes(uint8_t* out, bool closed) const;

  HFDM store_;
  TraceLimits limits_;
  std::vector<FDMPOINT> reduced_;
  std::vector<FDMPOINT> anchors_;
  std::vector<Handles> handles_;
  std::vector<uint8_t> types_;
  bool tooMany_ = false;
};
