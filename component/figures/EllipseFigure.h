// The circle, ellipse or arc (kind 4): centre, two radii, start and end
// angle (1/64 degree, clockwise from the slanted x axis) and slant. It
// answers the snap queries of a curve, is edited through its axis handles
// and converts itself into a trace polyline.
//
// Handle numbers are those of GetEditPoints: 0-3 the axis points at 0, 90,
// 180 and 270 degrees, 4 the start point, 5 the end point. Point lists
// handed out stay valid until the next point query.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "figures/FigureClasses.h"

class CEllipseFigure : public CInlineRecordFigure<kSimpleRecordCapacity> {
  DECLARE_DYNAMIC(CEllipseFigure)

 public:
  static constexpr int32_t kMaxRadius = 25400;
  static constexpr int32_t kMinRadius = 10;
  // A trace polyline of more points is refused with kTooManyPointsError.
  static constexpr int kMaxPolylinePoints = 700;
  static constexpr int kPolygonPointCapacity = 80;
  static constexpr int kTooManyPointsError = 0x2020DFD;
  // The snap kinds of the reference point: snapping on (bit 0) and end
  // points (kind 5, bit 5).
  static constexpr uint32_t kReferenceSnapKinds = 33;
  static constexpr int kReferenceCandidates = 3;

  CEllipseFigure();

  // An arc: its start and end point; a full ellipse (start 0, end 23040
  // exactly): its four axis points.
  bool GetHandlePoints(FDMPOINT** points, int16_t* count) override;
  bool GetEditPoints(FDMPOINT** points, int16_t* count) override;
  // An arc: its start and end point; a full ellipse: none.
  bool GetVertices(FDMPOINT** points, int16_t* count) override;
  // The start point, and the end point unless IsFullCircle; 1 or 2.
  int GetEndPoints(FDMPOINT* first, FDMPOINT* last) override;
  bool MovePointRanges(FDMPOINT delta, const PointRangeList* ranges) override;
  // The axis points at 0, 90 and 180 degrees are tried in turn through the
  // active pane's point snapping, with the pane's snap kinds set to end
  // points for the call: the first one the pane snaps, as snapped. 0
  // without a document, without an active pane or when none snaps.
  bool GetReferencePoint(FDMPOINT* out) override;
  // The trace polyline of the store's polygon of the arc; the Into form's
  // buffer holds 6500 bytes.
  std::unique_ptr<uint8_t[]> ToPolyline() override;
  // One cubic segment per quarter the arc covers; closed for a full turn.
  // The Into form's buffer holds 6500 bytes.
  std::unique_ptr<uint8_t[]> ToBezier(IFigureDocument* document) override;
  bool ToBezierInto(uint8_t* out, int* error) override;
  bool ToPolylineInto(uint8_t* out, int* error) override;
  bool GetNearestEndPoint(FDMPOINT* out, FDMPOINT near) override;
  // Only a circle that is not full has a midpoint.
  bool GetMidPoint(FDMPOINT* out, FDMPOINT near) override;
  bool GetCircleCenter(FDMPOINT* out, FDMPOINT near) override;
  // The nearest point of the ellipse; on an arc, a nearest point off the
  // arc gives way to the nearer end point.
  bool GetNearestPoint(FDMPOINT* out, FDMPOINT near) override;
  bool GetPerpendicularFoot(FDMPOINT* out, FDMPOINT near, FDMPOINT from,
                            int limitToSegment) override;
  bool GetTangentPoint(FDMPOINT* out, FDMPOINT near, FDMPOINT from) override;
  // CenterX, CenterY, the radii, SlantAngle and the arc as the user sees
  // it: StartAngle from the record's end angle, EndAngle from its start
  // angle, 360 higher unless it already lies above StartAngle.
  int FillInfo(CShapeInfo* info, int16_t part) override;
  // A changed box moves and scales the figure (0 when a radius leaves
  // 10..25400); otherwise each changed member is taken: radii outside
  // 10..25400 are ignored, and after an angle change an end below the
  // start is raised by a turn. Arc angles outside 0..23040 (user angles
  // beyond a turn either way) and every slant are reduced modulo a turn, so
  // that they fit the record's 16-bit fields and a slant of 0 stays 0.
  bool ApplyInfo(const CShapeInfo& snapshot) override;

  // The arcs between the figure's crossings with the area's border, into
  // the composite of their side.
  bool SplitInto(CCompositeFigure* inside, CCompositeFigure* outside, const FDMRECT* area,
                 int16_t mode) override;

  // The store-normalised start and end are the same angle.
  bool IsFullCircle() const;
  // The group commands' outline scan, which joins a composite's connected
  // children and answers how many outlines it made (the caller hands it
  // in: the figure classes do not depend on the edit commands).
  using OutlineScan = std::function<int(CCompositeFigure*)>;
  // Closes an arc into an outline in target: the arc's record, then the
  // chord (word 6 bit 9 of this ellipse set: one line between the arc's end
  // points) or the pie (two lines from this ellipse's centre to the end
  // points), then the scan. The scan's count, or 0 when it counts 1 while
  // target holds another number of children; 0 when target refuses a
  // child.
  int AppendClosedOutline(CCompositeFigure* target, CFigureObject* arc,
                          const OutlineScan& scan) const;
  // Copies the record into out as a full ellipse that starts (and ends) at
  // the direction of point from the centre, slant removed.
  bool CopyAsFullFromPoint(uint8_t* out, FDMPOINT point) const;
  // Writes out (holding a copy of this record) as a trace polyline through
  // points, with this record's user line style and attached data; more than
  // 700 points write kTooManyPointsError to error (when given) and answer 0.
  bool WriteTracePolyline(uint8_t* out, const std::vector<FDMPOINT>& points, int* error) const;

  // One closed outline of the arc whose Bezier form (kind 9) is given: the
  // arc closed by its chord when bit 9 of this record's style word is set,
  // else by the two radii through the centre. out holds 6500 bytes; 0 when
  // the curve is not a Bezier record or the outline would not fit.
  bool MakeClosedArcOutline(const uint8_t* arcBezier, uint8_t* out) const;

  FDMPOINT GetCentre() const;
  uint16_t GetStartAngle() const;
  uint16_t GetEndAngle() const;
  uint16_t GetSlant() const;

 private:
  bool IsWholeForHandles() const;
  bool PointAt(int angle, FDMPOINT* out) const;
  // The point at an angle, put exactly on the centre's horizontal or
  // vertical line at the quarter angles of an unslanted ellipse.
  bool ExactPointAt(int angle, FDMPOINT* out) const;
  bool AxisPoints(FDMPOINT* out) const;
  // The axis handle (0-3) whose move the named handles make, -1 when they
  // move the whole figure.
  int DecidingAxisHandle(const std::vector<int>& handles) const;
  void MoveAxisHandle(int handle, FDMPOINT delta);
  bool LiesOnFigure(FDMPOINT p) const;

  std::array<FDMPOINT, 6> cache_{};
};
