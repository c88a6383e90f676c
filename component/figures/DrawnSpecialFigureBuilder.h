// The special figures built around a drawn figure (kinds 27 railway, 57
// road line, 58 private railway): made on the stack with the document, the
// builder turns the drawn figure object and three values into the special
// figure (kind 27: one input-setup value and -1, -1; kind 57: -1, -1, -1;
// kind 58: two input-setup values and the current line weight).
//
// The special figure is a composite of subtype 20 holding a copy of the
// drawn record as its one child, with its parameter block (attached key 5):
// u16 special-figure kind at 0, i32 rotation 0 at 4, and the three values
// as little-endian IEEE doubles at 8, 16 and 24. Rails and road lines are
// not laid out yet: the composite class holds the built figure until the
// special figures have classes of their own.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "FigureObject.h"
#include "shared/DocumentErrorCode.h"

class DrawnSpecialFigureBuilder {
 public:
  static constexpr int kRailway = 27;
  static constexpr int kRoadLine = 57;
  static constexpr int kPrivateRailway = 58;
  static constexpr int kParameterBytes = 32;
  // The drawn record does not fit into a composite.
  static constexpr shared::DocumentErrorCode kNotBuiltError = 0x2020B3D;

  explicit DrawnSpecialFigureBuilder(IFigureDocument* document) : document_(document) {}

  static bool IsDrawnSpecialKind(int kind) {
    return kind == kRailway || kind == kRoadLine || kind == kPrivateRailway;
  }
  // 0 with the built figure kept for TakeFigure, or a document error code
  // (kNotBuiltError for a record that cannot be wrapped, also for a
  // missing document, figure or an unknown kind).
  shared::DocumentErrorCode Build(int kind, CFigureObject* drawn,
                                  const std::array<double, 3>& values);
  std::unique_ptr<CFigureObject> TakeFigure() { return std::move(built_); }

 private:
  IFigureDocument* document_;
  std::unique_ptr<CFigureObject> built_;
};
