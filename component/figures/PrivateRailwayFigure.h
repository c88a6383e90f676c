// The private railway (special-figure kind 58): a path drawn with a thin
// line (child 0) and short ticks across it (the further children), one
// every L x factor along the path, L the tick length. The ticks are
// rebuilt from the path whenever the figure changes, so a scaled or
// turned private railway keeps its tick length and spacing; the figure's
// line weight, as users see and change it, is the tick length.
//
// Block: kind 58, 56 bytes, L as first parameter, the factor as a double
// at offset 48; a straight path has its two ends as handles.
#pragma once

#include <optional>
#include <vector>

#include "figures/LineSpecialFigure.h"

class CPrivateRailwayFigure : public CLineSpecialFigure {
  DECLARE_DYNAMIC(CPrivateRailwayFigure)

 public:
  static constexpr uint16_t kKind = 58;
  static constexpr int kBlockBytes = 56;
  static constexpr int kFactorAt = 48;
  // The block an input leaves: ticks of 4 mm every 4 mm.
  static constexpr int32_t kDefaultTickLength = 160;
  static constexpr double kDefaultFactor = 1.0;
  static constexpr double kMinTickMm = 1.0;
  static constexpr double kMaxTickMm = 100.0;
  // A Bezier segment is walked as this many points.
  static constexpr int kCurveSamples = 64;

  int StoreParameters() override;
  // Writes the block again with its tick length and factor.
  int SyncParameters() override;
  // Transforms the path and lays the ticks out again along it; a layout
  // error is raised.
  int TransformParametric(const FDMMATRIX* matrix) override;
  // Moves an end of a straight path and lays the ticks out again.
  void MoveShapeHandle(FDMPOINT point, int index) override;
  // Flag 0: not handled. Otherwise a weight sets the tick length (1-100
  // mm) and a colour goes to every child.
  int ChangeBorder(const CBorder& border, int flag) override;

  uint8_t* GetRecordData() override { return PathAsRecordData(); }
  // The tick length becomes the added millimetres plus the current one.
  void AddLineWeight(double millimetres) override;
  // The path's colour, style 1 and the tick length as weight.
  bool GetBorder(CBorder* border, int* present) override;
  shared::DocumentErrorCode RebuildAfterEdit() override;

  // Lays a private railway out along path (a line, polyline, Bezier curve,
  // circle or ellipse) on this object's empty composite: the path, with
  // pathMm (-1 keeps) and colour (0x1000000 or more keeps) and a plain
  // style, then ticks of tickMm every tickMm x factor, each with the
  // path's weight and colour. 0 or an error code: kNoPathObject when an
  // ellipse cannot be turned into a curve, kLayoutFailed for a path of
  // another kind, kChildrenFull at 200 children, kRecordTooLong when a
  // tick does not fit.
  shared::DocumentErrorCode BuildTickLine(const uint8_t* path, double tickMm, double factor,
                                          double pathMm, uint32_t colour);
  // The ticks laid out again along another path with the block's tick
  // length and factor, keeping kind-word bits 8-9 and the attached blocks
  // other than the parameters.
  shared::DocumentErrorCode RebuildTickLine(const uint8_t* path);

 private:
  // A tick walk along the path's segments.
  class TickWalk;

  // Rebuilds along path: tickMm given, or the block's length; the old
  // kind-word bits 8-9 restored when asked.
  shared::DocumentErrorCode Relayout(const uint8_t* path, std::optional<double> tickMm,
                                     bool restoreKindBits);
  shared::DocumentErrorCode StoreTickParameters(int32_t length, double factor);
  shared::DocumentErrorCode WalkPath(const uint8_t* path, TickWalk* walk);
  shared::DocumentErrorCode WalkCurve(const uint8_t* curve, TickWalk* walk);
  // Sets the tick length and lays the ticks out again; errors are raised.
  // A length that is no number changes nothing.
  void SetTickLength(double millimetres);
};
