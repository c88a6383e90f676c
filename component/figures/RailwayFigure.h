// The railway (special-figure kind 27): three copies of a path, a wide
// line (child 0), a white line 24 units (0.6 mm) narrower over it (child
// 1) and a dashed line of that narrower width over both (child 2), whose
// dash pattern the interval (1-5) chooses. Drawn as a straight line by the
// special-figure input, or laid out around any drawn path (LayoutRailway).
//
// Block: kind 27, the interval as first parameter, 40 + 8 x handles
// bytes; a straight railway has its two ends as handles.
#pragma once

#include <array>

#include "figures/LineSpecialFigure.h"

class CRailwayFigure : public CLineSpecialFigure {
  DECLARE_DYNAMIC(CRailwayFigure)

 public:
  static constexpr uint16_t kKind = 27;
  static constexpr int kGuidance = 41;
  // The inner lines are this much narrower than the outer one.
  static constexpr int32_t kInnerNarrowing = 24;
  static constexpr int32_t kMinWeight = 40;
  static constexpr uint32_t kWhite = 0xFFFFFF;
  static constexpr int kMinInterval = 1;
  static constexpr int kMaxInterval = 5;
  static constexpr double kMinWidthMm = 1.0;
  static constexpr double kMaxWidthMm = 100.0;

  // The user line style of the dashed line: u16 2 i, the first pattern
  // byte 0x80, 0xC0, 0xE0, 0xF0 or 0xF8 for i = 1-5, three zero bytes. An
  // interval outside 1-5 is held to that range.
  static std::array<uint8_t, 6> DashPattern(int interval);

  // Three lines of RailLineWidth (at least 40) at start, white; the input's
  // line attributes then colour the outer and the dashed line only.
  int BeginShape(FDMPOINT start) override;
  int FitToRect(FDMPOINT corner1, FDMPOINT corner2) override;
  int StoreParameters() override;
  // Moves an end of the straight railway.
  void MoveShapeHandle(FDMPOINT point, int index) override;
  // Writes the block again from the children (the interval kept).
  int SyncParameters() override;
  // Only the colour, and only to the outer and the dashed line.
  int ApplyLineAttributes(const CBorder& border) override;
  // Flag 0: not handled. Otherwise a colour goes to the outer and the
  // dashed line and a weight sets the width (1-100 mm).
  int ChangeBorder(const CBorder& border, int flag) override;
  void ConstrainProportional(FDMPOINT start, FDMPOINT* point) override;
  void SnapDrag(FDMPOINT start, FDMPOINT* point, int step) override;
  int GetOperationGuidance() override { return kGuidance; }
  int CanFinish() override { return 1; }

  uint8_t* GetRecordData() override { return PathAsRecordData(); }
  // The width becomes the added millimetres plus the outer line's width.
  void AddLineWeight(double millimetres) override;
  // The outer line's colour and width; the style counts as mixed.
  bool GetBorder(CBorder* border, int* present) override;
  // Lays the railway out again around its edited child 0.
  shared::DocumentErrorCode RebuildAfterEdit() override;

  // Lays a railway out around path (a record of kinds 0-9) on this
  // object's empty composite: the path takes widthMm (-1: its own width)
  // and colour (0x1000000 or more: its own), at least 40 units, and a
  // plain style. 0, or kLayoutFailed when a child cannot be appended or
  // the block not written.
  shared::DocumentErrorCode LayoutRailway(const uint8_t* path, int interval, double widthMm,
                                          uint32_t colour);
  // The macro builders' railway: a line from p1 to p2 on a plane laid out
  // as a railway.
  shared::DocumentErrorCode BuildRailway(FDMPOINT p1, FDMPOINT p2, double widthMm, int interval,
                                         uint32_t colour, uint8_t plane);
  // The railway laid out again around another path, keeping its interval
  // and the attached blocks other than the parameters.
  shared::DocumentErrorCode ReplaceRailwayPath(const uint8_t* path);

 private:
  static int ClampInterval(int interval);
  // Writes the block for an interval; kLayoutFailed when refused.
  shared::DocumentErrorCode StoreRailParameters(int interval);
  int ReadInterval();
  // Outer line trunc(mm x 40) with mm held to 1-100, the inner ones 24
  // less; a width that is no number changes nothing.
  void SetWidth(double millimetres);
};
