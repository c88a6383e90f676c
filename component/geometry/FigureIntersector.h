// The crossing points of two figure records (lines, circles, ellipses and
// arcs, polylines and free curves, Bezier curves, and every child of a
// composite or fill against another figure), and the Bezier operations the
// cutting code needs around a crossing: the segment and parameter nearest a
// point, splitting a curve at a parameter, reversing it and packing its
// vertex types.
//
// Every search answers the number of points now in its list; limit + 1 says
// that more points exist than the limit allows (the list then holds limit
// points); 0 means none. The searches built on polylines (polyline pair,
// polyline and ellipse, the Bezier searches) make room in a full list by
// dropping exact repeats (the earlier copy goes) before they give up; the
// ellipse pair stops at the first point past the limit. A search lowers the
// limit while it runs and puts it back on every exit, exceptions included.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/BezierSegments.h"
#include "geometry/FigureSplitter.h"
#include "bwfdm/FdmTypes.h"

// The result and working list of the searches: points in DocumentUnit.
using PointList = std::vector<FDMPOINT>;

// a + (b - a) t / 65536, the division truncating toward zero (t in 0 to
// 65536). The product is taken in 64 bits, so coordinates far apart do not
// overflow.
int32_t LerpFixed(int32_t a, int32_t b, int32_t t);

// A segment divided at a parameter: the new node and the handle offsets of
// the two halves, each relative to its own node (first: out of the
// segment's start, into the node; second: out of the node, into the
// segment's end).
struct SegmentHalves {
  FDMPOINT node{};
  BezierCurve::Handles first;
  BezierCurve::Handles second;
};

// A position on a Bezier curve: the segment (from 1) and the parameter in
// 1/65536 of it.
struct CurvePosition {
  int segment = 0;
  int parameter = 0;
};
inline bool operator<(const CurvePosition& a, const CurvePosition& b) {
  return a.segment != b.segment ? a.segment < b.segment : a.parameter < b.parameter;
}
inline bool operator==(const CurvePosition& a, const CurvePosition& b) {
  return a.segment == b.segment && a.parameter == b.parameter;
}

class FigureIntersector {
 public:
  static constexpr int16_t kDefaultLimit = 20;
  static constexpr int16_t kNoSkippedChild = 99;
  // Search modes: every crossing, or the first one.
  static constexpr int kAllCrossings = 0;
  static constexpr int kFirstCrossing = 1;
  // Points a Bezier segment is flattened to for a search, and the polyline
  // record that holds them.
  static constexpr int kFlattenedPoints = 300;
  static constexpr int kScratchRecordBytes = 18 + 8 * kFlattenedPoints;

  explicit FigureIntersector(HFDM store, int16_t limit = kDefaultLimit,
                             int16_t skipChild = kNoSkippedChild)
      : store_(store), limit_(limit), skipChild_(skipChild) {}

  int16_t Limit() const { return limit_; }
  void SetLimit(int16_t limit) { limit_ = limit; }
  // The composite or fill child IntersectWithChildren leaves out; 99 none.
  void SetSkipChild(int16_t child) { skipChild_ = child; }
  // The point whose eccentric angle starts the nearest-crossing search of
  // two whole unrotated ellipses; (0, 0) unless set.
  void SetReferencePoint(FDMPOINT point) { referencePoint_ = point; }

  // The crossings of two records in a mode (kAllCrossings or
  // kFirstCrossing); clip, when given, limits the polyline and Bezier
  // searches to pieces whose boxes meet it. The list is emptied first.
  // Unsupported kind pairs give 0.
  int Intersect(const uint8_t* a, const uint8_t* b, PointList* out, int mode,
                const FDMRECT* clip = nullptr);
  // Every child of a composite or outline of a fill but child skipChild
  // against b, with the limit lowered by the points already found; the
  // results follow in child order. limit + 1 when the points reach the
  // limit while a further child remains, or a child reports more than the
  // room left.
  int IntersectWithChildren(const uint8_t* parent, const uint8_t* b, PointList* out, int mode);
  // Appends the crossing of a and b nearest point to list, then keeps only
  // the point of list nearest point. On a Bezier curve a the candidates are
  // the first crossing on each side of point along the curve (a side with
  // no curve left gives none); otherwise every crossing. 1; 0 when the
  // store cannot flatten the curve.
  int FindIntersectionNear(const uint8_t* a, const uint8_t* b, FDMPOINT point, PointList* list,
                           const FDMRECT* clip = nullptr);

  // The Bezier operations. Segments count from 1 (from anchor s - 1 to
  // anchor s), parameters in 1/65536 of a segment.
  //
  // The segment whose flattened chords (20 points through the store) come
  // nearest point: the foot of the perpendicular where it lies on the chord
  // within 40 units, else the chord's ends; the first on ties. 0 for a
  // curve without segments or one the store cannot flatten.
  int NearestBezierSegment(const uint8_t* bezier, FDMPOINT point) const;
  // 17 samples, then steps of 1/256 between the best sample's neighbours;
  // the best step times 256 (0 to 65536), the first on ties.
  static int NearestBezierParameter(const uint8_t* bezier, int segment, FDMPOINT point);
  // The four absolute control points of a segment.
  static CubicSegment GetSegmentControlPoints(const uint8_t* bezier, int segment);
  // The curve points at parameters i / n for i = first to last, each
  // coordinate truncated, into out[0 ...].
  static void EvaluateSegment(const CubicSegment& segment, FDMPOINT* out, int first, int last,
                              int n);
  // De Casteljau at t by LerpFixed: the control points of the two halves
  // and the curve point (absolute).
  static CubicSplit SubdivideSegment(const CubicSegment& segment, int t);
  // The segment divided at t, the node being the curve point or, when
  // given, *givenPoint. A straight segment with zero handles keeps zero
  // handles on both halves.
  static SegmentHalves SplitSegment(const CubicSegment& segment, int t,
                                    const FDMPOINT* givenPoint = nullptr);
  // Cuts the curve in place at (segment, t), keeping the part before it or,
  // with keepSecond, the part after it; the new end node is the curve point
  // or, with useGivenPoint, point. The new end gets vertex type 0, the
  // curve is open afterwards, its line style and attached data are kept.
  // 1 on success, also (unchanged) when the kept part is the whole curve;
  // 0 when the kept part would be empty, for a segment outside the curve,
  // or when the store refuses the result.
  int SplitBezierAt(std::vector<uint8_t>* bezier, FDMPOINT point, int segment, int t,
                    bool keepSecond, bool useGivenPoint) const;
  // Reverses the node order in place: anchors, the handle offsets as one
  // sequence, and the vertex-type bytes when the record keeps them (a closed
  // curve's first byte then gives style bits 8-9 and the first and last
  // bytes change places, the moved one keeping only its low two bits).
  static void ReverseBezier(uint8_t* bezier);
  // Stores one type byte per anchor: folded into the style word when the
  // inner bytes (from the first on a closed curve) are all below 16 and
  // equal (bits 8-9 the first byte, or the last on a closed curve; 10-11 the
  // last; 12-13 the inner value, 2 with fewer than 3 anchors), else as a
  // byte array behind the handles (padded to even) with bit 15. The user
  // line style and the attached data move behind; the length follows the
  // store. 1; 0 when the store refuses the record or it would pass 6500
  // bytes (the record is then unchanged).
  int PackPointTypes(std::vector<uint8_t>* bezier, const uint8_t* types) const;

  // Small tests. Rectangles are closed: touching edges meet.
  // Byte equality over the second record's whole size (both must have it).
  bool IsSameRecord(const uint8_t* a, const uint8_t* b) const;
  static bool BoxesOverlap(const FDMRECT& a, const FDMRECT& b);
  static bool BoxMeetsClip(const FDMRECT& box, const FDMRECT* clip);
  static bool SegmentMeetsClip(FDMPOINT p, FDMPOINT q, const FDMRECT* clip);
  // Whether the box of segment p-q (in the ellipse's frame) meets
  // [-rx, rx] x [-ry, ry].
  static bool SegmentBoxMeetsEllipseBox(double px, double py, double qx, double qy, double rx,
                                        double ry);

 private:
  // Puts the limit back on every exit of a search, exceptions included.
  class LimitScope {
   public:
    explicit LimitScope(int16_t* limit) : limit_(limit), saved_(*limit) {}
    ~LimitScope() { *limit_ = saved_; }
    LimitScope(const LimitScope&) = delete;
    LimitScope& operator=(const LimitScope&) = delete;
    int16_t saved() const { return saved_; }

   private:
    int16_t* limit_;
    int16_t saved_;
  };

  // Appends to a list kept within the limit by the polyline searches' rule;
  // false when the list is full.
  bool Append(PointList* list, FDMPOINT point) const;
  int Overflow() const { return limit_ + 1; }

  int IntersectPolylines(const PointList& a, const PointList& b, PointList* out,
                         const FDMRECT* clip);
  int IntersectPolylineEllipse(const PointList& list, const uint8_t* ellipse, PointList* out);
  int IntersectEllipses(const uint8_t* first, const uint8_t* second, PointList* out, int mode);
  int FindNearestEllipseCrossing(const uint8_t* first, const uint8_t* second, PointList* out);
  int SampleEllipseCrossings(const uint8_t* first, const uint8_t* second, PointList* out);
  int IntersectBeziers(const uint8_t* a, const uint8_t* b, PointList* out, int mode,
                       const FDMRECT* clip);
  int IntersectBezierPolyline(const uint8_t* bezier, const PointList& list, PointList* out,
                              int mode, const FDMRECT* clip);
  int IntersectBezierEllipse(const uint8_t* bezier, const uint8_t* ellipse, PointList* out,
                             int mode, const FDMRECT* clip);
  // The points of one segment flattened by the store (at most count); empty
  // when the store refuses.
  PointList FlattenSegment(const uint8_t* bezier, int segment, int count) const;

  HFDM store_;
  int16_t limit_;
  int16_t skipChild_;
  FDMPOINT referencePoint_{0, 0};
};
