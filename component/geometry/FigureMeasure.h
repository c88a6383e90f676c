// Measuring figures: the length and the area of a figure record, the texts
// the measure display shows them in, and the measure values every document
// shares (the current and the total length and area, kept by the
// application object).
//
// Lengths are in document units and areas in square document units; areas
// and the values on their way are computed in extended precision.
//
// Bezier curves and fills are measured by scanlines: every integer y of the
// figure's extent (the store's bounds widened by the line) crosses the
// outlines; the inside length of each scanline is added, and a piece of
// outline that lies on a scanline counts half its length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/GeometryTypes.h"
#include "bwfdm/FdmTypes.h"
#include "shared/DocumentErrorCode.h"

class CDravDoc;

// The unit the measure texts are written in.
struct MeasureUnit {
  int code = 0;             // 0 millimetres, 1 inches, 2 the document's custom unit
  int digits = 1;           // decimals shown (a negative count shows none)
  double customScale = 40;  // document units per custom unit
  int32_t scaleX = 40;      // document units per unit, negative on a reversed axis
  int32_t scaleY = 40;
  int exponent = 0;  // the power of ten shown with the custom unit
};

// One crossing of an outline with a scanline: its x, and flags that tell
// whether the outline runs upward there (toward smaller y) and, in the low
// byte, whether the crossing is one of a pair: a vertex or horizontal piece
// where the outline only touches the scanline, or the ends of a horizontal
// piece lying on it.
struct ScanlineCrossing {
  static constexpr uint16_t kUpward = 0x0400;
  static constexpr uint16_t kTypeMask = 0x00FF;
  static constexpr uint16_t kTouching = 1;
  static constexpr uint16_t kOnScanline = 2;

  int32_t x;
  uint16_t flags;
};

class CFigureMeasure {
 public:
  // The error of a measurement that fails.
  static constexpr shared::DocumentErrorCode kMeasureFailed = 0x2020BC2;
  // What GetFigureArea answers for a measuring error.
  static constexpr long double kAreaError = -1;
  // What GetFigureLength answers for a kind without a length or a store
  // failure.
  static constexpr int32_t kNoLength = -1;
  // The measure kinds of the display: MeasureMode 1 selects the lengths,
  // any other value the areas.
  static constexpr int kLengthKind = 1;
  static constexpr int kAreaKind = 2;
  // The two texts of a kind.
  static constexpr int kCurrentSlot = 1;
  static constexpr int kTotalSlot = 2;

  // Measuring the records of a store; the texts are written in unit.
  explicit CFigureMeasure(HFDM store, const MeasureUnit& unit = {}) : store_(store), unit_(unit) {}
  // Bound to a document: its store, its unit and digits for the texts, and
  // the measure display (FigureMeasureDocument.cpp, built with the
  // document).
  explicit CFigureMeasure(CDravDoc* document);

  // The measure display (bound to a document only). A length of 0 or less
  // (nothing to measure, or the store failed) changes nothing and answers
  // 0; otherwise the length becomes the current one, Measure is fired with
  // (1, 1, its text) and (1, 2, the total's text), and the answer is 1.
  int MeasureLength(const uint8_t* record);
  // The area becomes the current one and Measure is fired with (2, 1, its
  // text) and (2, 2, the total's text); 1. A measuring error or a negative
  // area makes the current area 0, fires both texts and raises
  // kMeasureFailed.
  int MeasureArea(const uint8_t* record);
  // On the pair of the edit setup's MeasureMode kind: total + current,
  // total - current, 0, or no change; then Measure (MeasureMode, 1, the
  // current text) and (MeasureMode, 2, the total's text). A total that
  // would leave the 32-bit range stays at its nearest end.
  void AddToTotal();
  void SubtractFromTotal();
  void ClearTotal();
  void ShowValues();

  // Line: the distance of its ends. Circle or circular arc: the radius
  // times the arc angle, truncated. Ellipse or elliptic arc: its polygon
  // pieces (0 when a radius passes 25400). Polyline or free curve: the
  // integer distances of consecutive points. Bezier curve: each segment
  // flattened to 64 points. Any other kind, or a store failure: kNoLength.
  int32_t GetFigureLength(const uint8_t* record) const;
  // Circle: the sector (pi r^2 for a whole turn). Ellipse: the area swept
  // by angles. Polyline or free curve: the closed outline's area (the record
  // is left as it is). Bezier curve and fill: by scanlines. Any other kind:
  // 0. kAreaError when the measurement fails: a scanline of more than 700
  // crossings, a fill whose outline table leaves the record, a store
  // failure or exhausted memory.
  long double GetFigureArea(const uint8_t* record) const;
  // Whether an ellipse record's start and end, each reduced modulo a full
  // turn, are equal.
  static bool IsFullEllipse(const uint8_t* record);

  // The measure texts: at most 63 characters. A length shows the unit's
  // decimals in a field of 10 characters, an area twice as many decimals
  // (a custom unit without decimals: 10 digits, no point); the value is
  // rounded half away from zero. A value whose field value would pass
  // 99999999 (or that no field of its decimals holds) is written by
  // MiscFormatReal with 3 decimals. An exponent is written behind as " E"
  // and its value, the custom unit's exponent added (twice for an area).
  // Areas carry the sign of the two axis scales.
  std::string FormatLength(int32_t value) const;
  std::string FormatArea(double value) const;

 private:
  static constexpr uint16_t kLineRecordBytes = 32;
  static constexpr uint16_t kEllipseRecordBytes = 34;
  // Anchors and two control vectors per point of a Bezier record.
  static constexpr int kBezierPointBytes = 24;
  static constexpr int kBezierFixedBytes = 2;

  // Whether the record's length covers its u16 count and that many points
  // of bytesPerPoint each behind fixedBytes.
  static bool PointListFits(const uint8_t* record, int bytesPerPoint, int fixedBytes);

  // A part of a scanline measurement: a closed polyline, or an ellipse
  // with the segments that close its arc.
  struct EllipseTableEntry {
    double cx, cy;
    double rx, ry;
    double a, b, c;  // a x^2 + 2 b x dy + c dy^2 = rx^2 ry^2 about the centre
    int start, end, rotation;
    GeoPoint startPoint;
    bool full;
    std::vector<GeoPoint> closing;  // arc end, [centre,] arc start
  };
  struct ScanOutline {
    bool isEllipse = false;
    std::vector<GeoPoint> points;  // closed: the first point repeats at the end
    EllipseTableEntry ellipse{};
    int32_t top = 0;
    int32_t bottom = 0;
  };
  struct ScanSums {
    int64_t inside = 0;
    int64_t half = 0;
  };
  struct Span {
    int64_t from;
    int64_t to;
  };

  int32_t GetEllipseArcLength(const uint8_t* record) const;
  long double GetEllipseArcArea(const uint8_t* record) const;
  long double GetBezierArea(const uint8_t* record) const;
  long double GetFillArea(const uint8_t* record) const;
  bool FlattenBezier(const uint8_t* record, int capacity, ScanOutline* out) const;
  bool BuildEllipseTable(const uint8_t* record, ScanOutline* out) const;
  long double ScanArea(const uint8_t* record, const std::vector<ScanOutline>& outlines,
                       bool unionMethod) const;
  static std::string FormatMeasure(long double value, int decimals, int field,
                                   long double perDocumentUnit, int exponentOffset);

  static ScanOutline PolylineOutline(std::vector<GeoPoint> points);
  static bool AddCrossings(const ScanOutline& outline, int32_t y,
                           std::vector<ScanlineCrossing>* list);
  static bool AddPolylineCrossings(const std::vector<GeoPoint>& outline, int32_t y,
                                   std::vector<ScanlineCrossing>* list);
  static bool AddEllipseCrossings(const EllipseTableEntry& ellipse, int32_t y,
                                  std::vector<ScanlineCrossing>* list);
  static bool AddClosingCrossings(const std::vector<GeoPoint>& path, int32_t y,
                                  std::vector<ScanlineCrossing>* list);
  static void SortCrossings(std::vector<ScanlineCrossing>* list);
  static void SumScanline(std::vector<ScanlineCrossing>* list, ScanSums* sums);
  static void ScanUnion(std::vector<ScanlineCrossing>* list, std::vector<Span>* spans,
                        ScanSums* sums);
  static int64_t MergeChildSpans(std::vector<Span>* spans);

  // The display (FigureMeasureDocument.cpp).
  int MeasureModeKind() const;
  void FireValues(int kind);

  HFDM store_;
  MeasureUnit unit_;
  CDravDoc* document_ = nullptr;
};
