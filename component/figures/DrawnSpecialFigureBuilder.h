// The special figures built around a drawn figure (kinds 27 railway, 57
// road line, 58 private railway): made on the stack with the document, the
// builder lays the drawn path out as the kind's special figure with three
// values of the input (kind 27: the interval, -1, -1; kind 57: -1, -1, -1;
// kind 58: the path's width in mm, the tick spacing factor and the tick
// length in mm, the current line weight).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "figures/FigureObject.h"
#include "shared/DocumentErrorCode.h"

class DrawnSpecialFigureBuilder {
 public:
  static constexpr int kRailway = 27;
  static constexpr int kRoadLine = 57;
  static constexpr int kPrivateRailway = 58;
  // No figure could be built (no document or drawn figure, another kind).
  static constexpr shared::DocumentErrorCode kNotBuiltError = 0x20209B9;

  explicit DrawnSpecialFigureBuilder(IFigureDocument* document) : document_(document) {}

  static bool IsDrawnSpecialKind(int kind) {
    return kind == kRailway || kind == kRoadLine || kind == kPrivateRailway;
  }
  // 0 with the built figure kept for TakeFigure, or the layout's error
  // code.
  shared::DocumentErrorCode Build(int kind, CFigureObject* drawn,
                                  const std::array<double, 3>& values);
  std::unique_ptr<CFigureObject> TakeFigure() { return std::move(built_); }

  // The builders of the road and rail edit commands: a leaf record (a
  // line, ellipse, polyline or Bezier curve) laid out with the command's
  // values. Road: width in mm and colour for the path, a plain style 1-5
  // or 0 for the 6-byte user style. Railway: the interval (1-5), width in
  // mm and colour. Private railway: the tick length in mm, the tick
  // spacing factor, the path's width in mm and colour. 0 with the figure
  // kept for TakeFigure, or the layout's error code (kNotBuiltError for a
  // road that could not be laid out).
  shared::DocumentErrorCode BuildRoad(const uint8_t* leaf, double widthMm, uint32_t colour,
                                      int style, const uint8_t* userStyle);
  shared::DocumentErrorCode BuildRail(const uint8_t* leaf, int interval, double widthMm,
                                      uint32_t colour);
  shared::DocumentErrorCode BuildPrivateRail(const uint8_t* leaf, double tickMm, double factor,
                                             double pathMm, uint32_t colour);

 private:
  IFigureDocument* document_;
  std::unique_ptr<CFigureObject> built_;
};
