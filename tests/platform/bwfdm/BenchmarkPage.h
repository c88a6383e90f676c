// The page the drawing benchmarks and the clipped-drawing tests share:
// 10,000 figures made from a fixed seed (lines, polylines, Bezier curves,
// ellipses, fills and text frames in equal shares) on A4 at 96 dots per
// inch (794 x 1123 pixels), and their records for the figure store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bwfdm/FdmTypes.h"

namespace benchpage {

// The page: A4 in document units (1/40 mm) from the page's top-left corner,
// shown at 1:1 on 96 dots per inch.
inline constexpr int kFigures = 10000;
inline constexpr int kPageLeft = -16384;
inline constexpr int kPageTop = -16384;
inline constexpr int kPageWidth = 8400;
inline constexpr int kPageHeight = 11880;
inline constexpr int kPixelsWide = 794;
inline constexpr int kPixelsHigh = 1123;
inline constexpr double kPixelsPerUnit = 96.0 / 1016.0;
inline constexpr int kPaneResolution = 1000;
// The faces of the text frames, and what they resolve to.
inline constexpr char16_t kJapaneseFace[] = u"ＭＳ ゴシック";
inline constexpr char16_t kLatinFace[] = u"Arial";
inline constexpr char kJapaneseFamily[] = "IPAGothic";
inline constexpr char kLatinFamily[] = "DejaVu Sans";

enum class Kind { kLine, kPolyline, kBezier, kEllipse, kFill, kText };

struct Point {
  int x;
  int y;
};

struct Figure {
  Kind kind;
  std::vector<Point> points;  // Bezier curves: anchor, out, in, anchor (absolute)
  int weight = 0;             // document units; 0 is one pixel
  uint32_t colour = 0;        // 0x00BBGGRR
  int rx = 0, ry = 0;         // ellipses, about points[0]
  std::u16string text;        // text frames, in the frame points[0]-points[1]
  int size = 0;               // document units
};

// The page's figures, from a fixed seed.
std::vector<Figure> MakeFigures();
// The store's record of a figure (the store refreshes a fill's bounds).
std::vector<uint8_t> RecordOf(HFDM store, const Figure& figure);

}  // namespace benchpage
