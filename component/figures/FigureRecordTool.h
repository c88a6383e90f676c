// The record tool: small operations on raw figure records and on the
// store's matrix record, bound to the document's figure store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "win/GlobalMemory.h"

class CDravDoc;
struct IStorage;
namespace shared {
struct ArgFrame;
struct PageSetRecord;
}
struct IntersectionResult;
struct LineCoeffs;
struct TangentResult;

// Up to four intersection points of two ellipses.
struct EllipseIntersections {
  uint16_t count = 0;
  FDMPOINT points[4] = {};
};

// Coefficients of the line through a and b: a = ya - yb, b = xb - xa,
// c = -(b ya + a xa); nothing is written when an argument is null.
void LineCoefficients(const FDMPOINT* pa, const FDMPOINT* pb, double* a, double* b, double* c);

class FigureRecordTool {
 public:
  static constexpr int kMaxTransformPoints = 700;
  static constexpr int kBezierLengthPoints = 64;

  explicit FigureRecordTool(HFDM store) : store_(store) {}

  HFDM Store() const { return store_; }

  // 1 when angle lies strictly inside the span from start to end
  // (counter-clockwise, across 0 when start > end), -1 when it equals an
  // end, 0 outside.
  static int IsAngleBetween(uint16_t start, uint16_t end, uint16_t angle);
  // The 6-byte user line-style block of a line, ellipse, polyline, free curve
  // or Bezier record whose style word has bit 7; null otherwise.
  static uint8_t* GetLineStyleData(uint8_t* record);
  // The store matrix of a rotation by angle (1/64 degree) about centre:
  // linear part cos, -sin, sin, cos and offsets (sin cy + (1 - cos) cx,
  // (1 - cos) cy - sin cx); the rotation field holds angle / 64 degrees.
  static int MakeRotation(FDMMATRIX* matrix, int angle, FDMPOINT centre);
  // The direction of to from from, 0 to 23039 (the store's vector angle).
  static int GetAngle(FDMPOINT from, FDMPOINT to);
  // Radians = angle x pi / 11520; angle = radians x 11520 / pi, truncated.
  static double AngleToRadians(int angle);
  static int RadiansToAngle(double radians);
  // Moves point so that its vector from start has equal |dx| and |dy|: the
  // smaller is raised to the larger, keeping its side (0 counts as
  // positive); returns the absolute y difference.
  static int32_t SnapToDiagonal(FDMPOINT start, FDMPOINT* point);
  // Makes the drag from anchor to point a square along the falling
  // diagonal: when |dy| < |dx| y becomes anchor y + dx, otherwise x becomes
  // anchor x + dy (the signs of the larger difference decide both sides).
  static void ConstrainToDiagonal(FDMPOINT anchor, FDMPOINT* point);

  // Applies a matrix to at most 700 points through the store.
  int TransformPoints(FDMPOINT* points, int count, const FDMMATRIX* matrix) const;
  // The attached blocks of keys 1-6 of a composite as six u16 sizes followed
  // by their data (the buffer is replaced); returns the attached-area size, 0
  // for a record that is no composite or has no attached area.
  int ReadTextBlocks(const uint8_t* record, std::vector<uint8_t>* saved) const;
  // Writes the saved blocks of a composite back under keys 1-6 (a length of
  // 0 removes the key) and empties the buffer; 0 when the store refuses a
  // block. Without a buffer (empty) nothing is written and the answer is 1;
  // a record of another kind only has its buffer emptied.
  int WriteTextBlocks(uint8_t* record, std::vector<uint8_t>* saved) const;

  // Record layout.
  // The per-point type bytes of a polyline (at 18 + 8 n) or Bezier (at
  // 24 n + 2) whose style word has bit 15; null otherwise.
  static uint8_t* GetPointTypeBytes(uint8_t* record);
  // Moves count bytes of buffer by shift (either sign); overlapping ranges
  // stay intact.
  static void ShiftBytes(uint8_t* buffer, int shift, int count);
  // An old spline (kind 8) as a Bezier record (kind 9) through the points of
  // its second list (2 to 40 of them; else 0), with handles of one sixth of
  // the neighbours' chord. The output's length is the store's record size.
  int SplineToBezier(const uint8_t* spline, uint8_t* bezier) const;
  // Copies the source's attached text data (from its text position, u16 at
  // 14, to its length) behind the target's own content (the store's size
  // with flag 0) when both records are of kinds below 10; the target's text
  // position and length follow. The caller sized the target buffer.
  int CopyTextData(const uint8_t* source, uint8_t* target) const;
  // Widens the rectangle of a figure-information header (left 6, right 10,
  // top 14, bottom 18) by another's.
  static void UnionBoundsHeader(uint8_t* target, const uint8_t* source);
  // Completes a record converted from source (a line turned polyline, an
  // ellipse turned Bezier ...): the source's user line style goes to the new
  // record's style place with bit 7, the length becomes the store's size of
  // the new record, and the source's attached data (from its attached offset
  // to its end) follows, with the attached offset pointing at it. False,
  // leaving the caller to drop the record, when the store cannot size it,
  // the result would pass 6500 bytes or the source's attached offset lies
  // inside its own fields.
  bool FinishConvertedRecord(uint8_t* newRecord, const uint8_t* source) const;

  // Joining records into one curve (FigureRecordToolJoin.cpp, with the join
  // engine in the edit folder): polyline and Bezier records only. JoinRecords
  // appends next, whose first point is taken to be record's last, into out
  // (6500 bytes); the result takes record's head, and plane 1 when the two
  // planes differ. 0 for other kinds, kinds that differ or a joined curve
  // past its point limit. CloseIfNear writes into out the record closed
  // when its ends lie within tolerance on both axes (a copy otherwise); 0
  // for other kinds.
  int JoinRecords(const uint8_t* record, const uint8_t* next, uint8_t* out) const;
  int CloseIfNear(const uint8_t* record, int32_t tolerance, uint8_t* out) const;

  // Plane geometry (FigureRecordToolGeometry.cpp, over the geometry
  // routines). Points are DocumentUnit, angles 1/64 degree.
  static constexpr int32_t kSegmentTolerance = 4;
  static constexpr int32_t kSegmentAxisSpan = 20;
  static constexpr int32_t kArcTolerance = 41;
  static void LineThroughPoints(const FDMPOINT* p, const FDMPOINT* q, LineCoeffs* line);
  // The line through a point at a store angle: a = -sin, b = cos (from the
  // store's fixed point), c = -(a x + b y); nothing on a null line.
  static void LineThroughPointAtAngle(FDMPOINT point, int angle, LineCoeffs* line);
  // One point (rounded half away from zero) when |a1 b2 - a2 b1| > 0.0001 and
  // it lies within the 32-bit range; else found 0.
  static void IntersectLines(const LineCoeffs& l1, const LineCoeffs& l2, IntersectionResult* out);
  static void IntersectPointPairs(FDMPOINT p1, FDMPOINT p2, FDMPOINT q1, FDMPOINT q2,
                                  IntersectionResult* out);
  // 1 when the point lies in the segment's box widened by 4 and, for a
  // segment spanning more than 20 on both axes, at most 4 off its line
  // (vertically for lines closer to horizontal, else horizontally).
  static int IsPointOnSegment(FDMPOINT point, FDMPOINT a, FDMPOINT b);
  // The crossing of the lines through a1, a2 and through b1, b2; false for
  // parallel lines (IntersectLines' rule).
  static bool LineCrossing(FDMPOINT a1, FDMPOINT a2, FDMPOINT b1, FDMPOINT b2, FDMPOINT* out);
  // Two segments on one line joined end to end: the point where their
  // nearer ends meet (the midpoint of the two nearer ends); false when the
  // segments do not lie on one line.
  static bool JoinCollinear(FDMPOINT a1, FDMPOINT a2, FDMPOINT b1, FDMPOINT b2, FDMPOINT* out);
  static int IsPointInBox(FDMPOINT point, FDMPOINT a, FDMPOINT b);
  // The difference of two angles folded to 0..11520.
  static int AngleSpan(int a, int b);
  // Rotation about the origin with the store's 2.14 sine and cosine, each
  // coordinate rounded half away from zero; a negative 16-bit angle counts
  // + 23040.
  static void RotatePoint(FDMPOINT point, int angle, FDMPOINT* out);
  // 1 when the arc spans the point's direction (ends included; skipped for a
  // full circle) and the point's distance from the centre differs from the
  // radius by less than 41.
  static int IsPointOnArc(FDMPOINT point, const uint8_t* arc);
  // The point of an ellipse record nearest to a point: found 0 for the
  // ellipse's centre. The point is turned into the ellipse's frame, the
  // nearest point of the axis-aligned ellipse found by bisection over the
  // point's quadrant, and turned back (rounded half away from zero).
  static void NearestPointOnEllipse(const uint8_t* ellipse, FDMPOINT point,
                                    IntersectionResult* out);
  // Circles go to IsPointOnArc; otherwise 1 when the nearest point of the
  // ellipse lies within 40 units.
  static constexpr int32_t kEllipseTolerance = 40;
  static int IsPointOnEllipse(FDMPOINT point, const uint8_t* ellipse);
  // The union of the bounds in the information headers of a page's figures
  // (all zeros for an empty page); a failed read raises the store's error.
  void GetPageFiguresBounds(const FDMPAGESET& pageSet, int page, FDMRECT* out) const;
  // -(a x + c) / b and -(b y + c) / a, truncated; 0 for a null line.
  static int32_t LineYAt(int32_t x, const LineCoeffs* line);
  static int32_t LineXAt(int32_t y, const LineCoeffs* line);
  // The foot of the perpendicular from point on the line through start at
  // the store angle direction; 0 when no foot is found.
  static int FootOnLine(FDMPOINT point, FDMPOINT start, int direction, FDMPOINT* out);
  static int32_t Distance(FDMPOINT p, FDMPOINT q);
  // 1 when the two equations agree within 0.0001 once each is scaled to a
  // unit normal pointing to +x (or +y for a horizontal line).
  static int IsSameLine(const LineCoeffs& l1, const LineCoeffs& l2);
  // The points (0, 1 or 2, found then x1, y1, x2, y2, rounded) where the
  // line through two points crosses the whole ellipse of a record.
  static void IntersectEllipseLine(const uint8_t* ellipse, FDMPOINT p, FDMPOINT q,
                                   TangentResult* out);
  // The points where two ellipses cross, both taken as full ellipses (the
  // records are copied with start 0 and end 23040), in the order the first
  // ellipse meets them from its start angle.
  static void IntersectEllipses(const uint8_t* first, const uint8_t* second,
                                EllipseIntersections* out);
  // The second line (b1, b2) is turned round when its direction opposes
  // the first's (the directions lie more than 90 degrees apart); then the
  // midpoint (truncated) of the closer pair of corresponding ends.
  static void MidpointOfNearEnds(const FDMPOINT line1[2], const FDMPOINT line2[2], int direction1,
                                 int direction2, FDMPOINT* out);
  // Moves point to the nearest point of a figure: a line (the foot on the
  // line, or the nearer end when the foot lies off the segment), an ellipse
  // (with endMode the flag tells whether the arc's end, 1, or its start, 0,
  // is nearer), a polyline's or a Bezier curve's segment `details` (1-based:
  // from vertex details - 1 to details), a fill with a single outline (that
  // outline). 1 when moved; 0 for other kinds or a segment outside the
  // figure.
  static int NearestPointOnFigure(FDMPOINT* point, const uint8_t* figure, int details, int* flag,
                                  int endMode);
  // The two ends of a line, an arc (the store's points at its start and end
  // angles), a polyline's or Bezier curve's segment `details` (1-based; a
  // Bezier segment also gives its two absolute control points, leaving and
  // entering, when handles is not null) or a fill's single outline,
  // exchanged when swap is set. 0 for other kinds or a missing segment.
  int GetFigureEnds(FDMPOINT* first, FDMPOINT* second, const uint8_t* figure, int details, int swap,
                    FDMPOINT* handles = nullptr) const;
  // Where an arrowhead goes on a line, an arc, a polyline or a Bezier
  // curve: a point and the two ends of the segment it lies on.
  struct ArrowPlacement {
    FDMPOINT point{};
    FDMPOINT from{};
    FDMPOINT to{};
  };
  // Takes placement->point (the pick point) onto the record near it. With
  // mode 0 the point becomes the nearer end of the whole figure (its first
  // point, or the arc's start: end flag 0; its last point or the arc's end:
  // 1); with mode 1 it is the nearest point of the hit segment `hitValue`
  // (1-based, the pick's hit value; held to the figure's segments) and the
  // flag tells which end of the figure is the nearer. 1 when placed; 0 for
  // other kinds or a point that cannot be placed.
  int GetArrowPlacement(ArrowPlacement* placement, const uint8_t* record, int32_t hitValue,
                        int* endFlag, int mode) const;
  // The figure's first (endFlag 0) or last (1) point: a line's ends, an
  // arc's start and end, a polyline's or Bezier curve's first and last
  // anchor. 0 for other kinds.
  int GetArrowEnd(const uint8_t* record, int endFlag, FDMPOINT* point) const;
  // The ends of the segment a placement lies on (a line's ends, an arc's
  // start and end, the polyline's or Bezier curve's segment `hitValue`) in
  // the figure's own order into placement->from and ->to; second takes the
  // same placement. 0 when the segment cannot be found.
  int GetArrowSegmentEnds(ArrowPlacement* placement, ArrowPlacement* second, const uint8_t* record,
                          int32_t hitValue) const;
  // The segment lengths of a Bezier record, each flattened by the store to
  // 64 points, summed; with fill set values receives the running sums (one
  // per segment). A sum past the i32 range stays at INT32_MAX. -1 when the
  // store fails.
  int SumSegmentValues(const uint8_t* bezier, int32_t* values, int fill) const;
  // A two-point polyline becomes a line in place: the vertex types go to
  // bits 8-11 (else those bits clear), the count field and the type bytes
  // drop out, text data and a user line style move with it. 0 for any
  // other record.
  static int PolylineToLine(uint8_t* record);

  // Conversion of old figures (FigureRecordToolConversion.cpp, in the
  // geometry folder). Blocks are movable byte blocks holding records back to
  // back. One record of the source block becomes records appended to the
  // target block: an old spline (kind 8) its Bezier curve; a fill (10) with
  // its old outlines normalised (an outline whose word 0 is 0 gets plane
  // 255, the solid user line style 1, 0, 0, 0, 0, 0 and bit 7 with style
  // number 0) and its old-spline outlines made Bezier curves, as one fill
  // when it stays within 6500 bytes, else one fill per outline; a composite
  // (11) with its children converted the same way (nested composites too),
  // as one composite when they fit, else as its separate children; any
  // other kind but the old text frame (20) copied as it is. count receives
  // the records written; 0 (nothing written) when the conversion fails or
  // for an old text frame, which needs the store's text-frame conversion.
  static constexpr int kMaxSimpleRecordBytes = 6500;
  int ConvertFigureSet(uint32_t source, uint32_t target, int* count) const;
  // Replaces every figure of kinds 8, 10 and 11 of a page by its converted
  // records, inserted in order at its index. A failed read or insert raises
  // the store's error, a failed conversion 0x2020BC2.
  void ConvertPageFigures(const FDMPAGESET& pageSet, int page) const;

  // Native transfer (FigureRecordToolTransfer.cpp, in the geometry folder,
  // over the typed-data library BWVDA). A native transfer block is a movable
  // global block: a u32 byte count, then that many bytes of a 'VFK' element
  // holding a page set's figures in the library's "DravikV3.1" form (whole
  // records, parts 15). The library's version must be 1, else 0x2020CF1 is
  // raised. Writing raises 0x2020CDF when the element gives fewer bytes
  // than its size; reading raises 0x20209BD for a block that cannot be
  // locked, 0x2020CF8 for one shorter than its count + 4 and 0x2020CE0 when
  // the element takes fewer bytes than asked. Every library handle and the
  // block's lock are given back on every path. The figures are appended to
  // the page set's slots of the same numbers.
  static void CheckTransferLibrary();
  // 1 with *out the new block (the caller owns it); 0, *out null, when the
  // library cannot write the page set's figures or the block cannot be had.
  int WriteFiguresToGlobal(const FDMPAGESET& pageSet, HGLOBAL* out) const;
  // 1, or 0 when the library refuses the element's content (see
  // bwvda/VdaFigures.h).
  int ReadFiguresFromGlobal(HGLOBAL block, const FDMPAGESET& pageSet) const;
  // The figures a storage holds in the "DravikV9.0" form; 1, or 0 when the
  // storage holds none the library can read.
  int ReadFiguresFromStorage(IStorage* storage, const FDMPAGESET& pageSet) const;
  // Native figures dropped from another program, in a storage or a native
  // transfer block, read into a drop's own scratch page set. The data is
  // the other program's: every record's length, counts, child offsets and
  // kind limits are checked against the data (by the library and the
  // store) and every composite, nested ones too, must hold at most 200
  // children. A drop that fails any check is refused whole: 0, with every
  // slot of the scratch set emptied. Malformed data never raises.
  int ReadStorageFigures(IStorage* storage, const FDMPAGESET& pageSet) const;
  int ReadGlobalFigures(HGLOBAL block, const FDMPAGESET& pageSet) const;

  // Bound to a document (FigureRecordToolDocument.cpp, built with the
  // document): the group data and macros of the document's current
  // selection. Parts of a figure: 1 the group item (17 bytes), 2 the group
  // block (up to 28000 bytes), 3 the figure macro and 4 the edit macro (at
  // most 63 bytes of ANSI text each). A composite takes part when its group
  // flag (u16 at 18) is non-zero; a reference figure through its source
  // figure (u16 at 8) on page 0 of the document's page set; other kinds
  // never.
  static constexpr int kGroupItemPart = 1;
  static constexpr int kGroupBlockPart = 2;
  static constexpr int kFigureMacroPart = 3;
  static constexpr int kEditMacroPart = 4;
  static constexpr int kGroupItemBytes = 17;
  static constexpr int kMacroNameBytes = 63;
  // The event modes of the two macro parts.
  static constexpr int kFigureMacroMode = 1;
  static constexpr int kEditMacroMode = 2;
  void Bind(CDravDoc* document);
  CDravDoc* Document() const { return document_; }
  // The part of the only selected figure (the selection must hold exactly
  // one); 1 when the store reports a non-empty part.
  int GetGroupItem(std::string* out) const;
  int GetGroupBlock(std::string* out) const;
  // The macro name every selected figure carries (part 4 with edit set,
  // else part 3): 1 only when every one takes part, has a non-empty name
  // and all names are equal.
  int GetCommonGroupMacroName(std::string* out, int edit) const;
  // 1 when any selected figure that takes part has a non-empty name.
  int HasGroupMacro(int edit) const;
  // Asks the host to run the macro of a part of a figure: with the
  // document's current macro figure set to the figure while the event
  // xbwRequireFigMacro (mode 1 for part 3, 2 for part 4) runs.
  void RunGroupMacro(int page, int figure, int part) const;
  // The figure macro (part 3) of a figure of a page: 1 with its name when
  // it carries one. Running it is RunGroupMacro of that part.
  int GetFigureMacro(int page, int figure, std::string* out) const;
  void RunFigureMacro(int page, int figure) const { RunGroupMacro(page, figure, kFigureMacroPart); }
  // RunGroupMacro for every figure of the current selection, in selection
  // order (the indexes are collected first).
  void RunSelectedGroupMacros(int part) const;
  void RunSelectedFigureMacros() const { RunSelectedGroupMacros(kFigureMacroPart); }
  // Argument index of a macro call as a point: the run time marks its point
  // objects by their value type (17); their members "IsRelative", "X" and
  // "Y" (user units) are read by name. An absolute point is converted to
  // internal coordinates; a relative one's X and Y are converted as
  // offsets and added to the document's last point. 1 with out set; 0 for
  // another value or a point without those members.
  int ReadPointArgument(const shared::ArgFrame* frame, int index, FDMPOINT* out) const;
  // The picture of the current selection as a packed DIB (the document
  // access object's picture of the selection). 1 with dib empty for an
  // empty selection. Locked figures are left out: 0 when a selected
  // figure cannot be read, 0x2020D4D raised when nothing is left and
  // 0x2021231 when the selection's region is a single point. A single
  // image frame gives its own picture at 24 bits per pixel; anything else
  // is copied into a temporary page set (0x20209B9 when a figure cannot be
  // copied) and drawn at 1:1 on white (0x202122D when it cannot be drawn).
  // On success the working copy of the selection becomes the current one.
  int RenderSelectionPicture(std::vector<uint8_t>* dib) const;
  // The figures of a page drawn at 1:1 on white into one image frame over
  // their common extent, which then is the page's only figure (plane 1,
  // the picture at 24 bits in a block of its own). Raises 0x20209B9 for a
  // page without figures or a figure that cannot be read, 0x202122D when
  // the page cannot be drawn, and the store's error when it refuses the
  // change.
  void RasterizePage(const shared::PageSetRecord& pageSet, int page) const;

 private:
  // The part of a figure of a page (through a reference figure's source);
  // false when the figure does not take part or the part is empty.
  bool ReadGroupPart(int page, int figure, int part, size_t capacity, std::string* out) const;

  HFDM store_;
  CDravDoc* document_ = nullptr;
};
