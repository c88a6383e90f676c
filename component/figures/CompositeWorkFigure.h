// CCompositeWorkFigure: arrowheads that are real figures. The line is the
// first child of a composite of subtype 3 and every head is a further
// child: an open head (a polyline of three points), a closed notched head
// (a closed polyline of five points, filled with the line's colour or
// white when asked) or a dot (a filled circle). The object builds heads for
// a line, recognises the heads a composite holds by their shape and
// position, and removes them. A single head can also be set at any point
// of an arc, polyline or curve the composite holds first.
#pragma once

#include <array>
#include <cstdint>

#include "figures/CompositeFigure.h"
#include "bwfdm/FdmTypes.h"

class CArrowStyle;

class CCompositeWorkFigure : public CCompositeFigure {
  DECLARE_DYNAMIC(CCompositeWorkFigure)

 public:
  // End types: where the heads stand.
  static constexpr int16_t kNoHead = 0;
  static constexpr int16_t kNoHeadToo = 1;
  static constexpr int16_t kHeadAtSecond = 2;
  static constexpr int16_t kHeadAtFirst = 3;
  static constexpr int16_t kHeadsAtBoth = 4;
  static constexpr int16_t kKeepEnds = -1;
  // Head styles (the arrow style's HeadStyle - 1).
  static constexpr int16_t kOpenHead = 0;
  static constexpr int16_t kClosedHead = 1;
  static constexpr int16_t kFilledHead = 2;
  static constexpr int16_t kWhiteHead = 3;
  static constexpr int16_t kDotHead = 4;
  // Head sides (the arrow style's HeadSide - 1).
  static constexpr int16_t kBothArms = 0;
  static constexpr int16_t kFirstArmOnly = 1;
  static constexpr int16_t kSecondArmOnly = 2;
  // FindHeadEnds of a composite that holds no arrow line.
  static constexpr uint16_t kNotAnArrowLine = 0xFFFF;

  // Where a head stands and the direction from its tip back along the line
  // (1/64 degree).
  struct HeadData {
    uint16_t direction = 0;
    FDMPOINT point{};
  };

  CCompositeWorkFigure();
  ~CCompositeWorkFigure() override;

  // The style fields from an arrow style object (its 1-based HeadStyle and
  // HeadSide become the 0-based fields).
  void SetArrowStyle(const CArrowStyle& style);
  void SetEndType(int16_t endType) { endType_ = endType; }
  int16_t EndType() const { return endType_; }

  // Builds the heads of the end type and style for a line record and
  // appends them; the composite becomes subtype 3. 1 on success, 0 when the
  // angles are out of range or an append fails.
  int AddHeadsToLine(const uint8_t* line);
  // Adds one head at point of the composite's first child (a line, arc,
  // polyline or Bezier curve, or a fill holding one), in the child's own
  // weight and colour; the composite must be of subtype 3. The direction
  // is the line's (first point to second), the arc's tangent at point, the
  // direction from `from` to `to` for a curve or, with usePoints, for a
  // polyline (else the polyline's side nearest to point). otherEnd turns
  // it by a half turn and makes the head the one of the first point (end
  // type 3); otherwise it is the second point's (end type 2). 1 on
  // success; 0 for another kind of child or when the head cannot be built.
  int AddHeadAtPoint(FDMPOINT point, FDMPOINT from, FDMPOINT to, int otherEnd, int usePoints);
  // On a composite of subtype 3 (or of one child) whose first child is a
  // line: removes the heads it has, takes the end type (kKeepEnds keeps
  // the ends found) and builds the heads anew; 0 for any other composite.
  int SetHeadsOfArrowLine(int16_t endType);
  // Removes every child after the first that is a head at either end of
  // the first child, a line: 0 none, 2 only at the second point, 3 only at
  // the first, 4 at both.
  int RemoveHeads();
  // Bit 0: a head at the second point, bit 1: at the first;
  // kNotAnArrowLine when the composite is not of subtype 3 with a line
  // first.
  uint16_t FindHeadEnds();
  // Whether a record is a head at the given place.
  static bool IsHeadAt(const uint8_t* record, const HeadData& head);

  // The tangent direction (1/64 degree) of an ellipse record at a point on
  // it, in the direction its angles grow.
  static int32_t ArcTangentDirection(const uint8_t* ellipse, FDMPOINT point);

  // The head data of the line's two ends.
  static HeadData HeadAtSecondPoint(const uint8_t* line);
  static HeadData HeadAtFirstPoint(const uint8_t* line);

 private:
  struct Scaled {
    int32_t size;       // head length in document units
    int32_t halfAngle;  // 1/64 degree
    int32_t notchAngle;
  };
  Scaled ScaledValues() const;
  bool BuildOpenHead(const uint8_t* line, const HeadData& head, uint8_t* record) const;
  bool BuildClosedHead(const uint8_t* line, const HeadData& head, uint8_t* record) const;
  // Appends the outline as a fill in the line's colour, or white.
  bool AppendFilled(const uint8_t* line, const uint8_t* outline, bool white);
  // Builds and appends the heads of the end type from the head data, in
  // the weight and colour of source.
  int BuildHeads(const uint8_t* source);
  bool AppendHead(const uint8_t* record);
  void MarkArrowLine();
  bool LineFirst();

  int16_t endType_ = kNoHead;
  int16_t headStyle_ = kOpenHead;
  double headLength_ = 0;
  double headAngle1_ = 0;
  double headAngle2_ = 0;
  int16_t dotSize_ = 0;
  int16_t headSide_ = kBothArms;
  HeadData second_;
  HeadData first_;
  // Scratch records the two heads are built in.
  static constexpr int kScratchBytes = 64;
  std::array<uint8_t, kScratchBytes> scratch1_{};
  std::array<uint8_t, kScratchBytes> scratch2_{};
};
