/*
 * Turns a drawn path into a railway, road line or private railway figure. Each build call drops
 * the previous result, makes a fresh figure on the document, lets that figure lay itself out along
 * the path, and keeps it in built_ only if the layout succeeds. The caller checks for 0 and then
 * collects the figure with TakeFigure, before the next build call discards it.
 */
#include "figures/DrawnSpecialFigureBuilder.h"

#include <cmath>

#include "figures/PrivateRailwayFigure.h"
#include "figures/RailwayFigure.h"
#include "figures/RoadLineFigure.h"

namespace {

constexpr uint32_t kOwnColour = CLineSpecialFigure::kFirstUnsetColour;
constexpr double kOwnWidth = -1;

// Prepares an empty figure in the order document first, record second, ready for its layout call.
// The caller owns it, so a failed layout frees it on return.
template <typename Figure>
std::unique_ptr<Figure> NewFigure(IFigureDocument* document) {
  auto figure = std::make_unique<Figure>();
  figure->SetDocument(document);
  figure->ResetRecord();
  return figure;
}

}  // namespace

shared::DocumentErrorCode DrawnSpecialFigureBuilder::Build(int kind, CFigureObject* drawn,
                                                           const std::array<double, 3>& values) {
  // Cleared before the checks, so a refused call can't leave an older figure for TakeFigure.
  built_.reset();
  if (!document_ || !drawn) return kNotBuiltError;
  const uint8_t* path = drawn->GetRecord();
  switch (kind) {
    case kRailway: {
      auto railway = NewFigure<CRailwayFigure>(document_);
      // The interval arrives as a double and loses its fraction: 3.9 becomes 3.
      const shared::DocumentErrorCode code = railway->LayoutRailway(
          path, static_cast<int>(std::trunc(values[0])), kOwnWidth, kOwnColour);
      if (code == 0) built_ = std::move(railway);
      return code;
    }
    case kRoadLine: {
      auto road = NewFigure<CRoadLineFigure>(document_);
      // LayoutRoad reports only success or failure, so a failure becomes the general error here,
      // while the two rail layouts pass on their own codes.
      if (!road->LayoutRoad(path, kOwnWidth, kOwnColour, CRoadLineFigure::kKeepStyle, nullptr)) {
        return kNotBuiltError;
      }
      built_ = std::move(road);
      return 0;
    }
    case kPrivateRailway: {
      auto ticks = NewFigure<CPrivateRailwayFigure>(document_);
      const shared::DocumentErrorCode code =
          ticks->BuildTickLine(path, values[2], values[1], values[0], kOwnColour);
      if (code == 0) built_ = std::move(ticks);
      return code;
    }
    default:
      return kNotBuiltError;
  }
}

// Works from a leaf record instead of a figure, and takes the width, colour and style from the
// caller where Build uses its fixed ones.
shared::DocumentErrorCode DrawnSpecialFigureBuilder::BuildRoad(const uint8_t* leaf, double widthMm,
                                                               uint32_t colour, int style,
                                                               const uint8_t* userStyle) {
  built_.reset();
  if (!document_ || !leaf) return kNotBuiltError;
  auto road = NewFigure<CRoadLineFigure>(document_);
  if (!road->LayoutRoad(leaf, widthMm, colour, style, userStyle)) return kNotBuiltError;
  built_ = std::move(road);
  return 0;
}

shared::DocumentErrorCode DrawnSpecialFigureBuilder::BuildRail(const uint8_t* leaf, int interval,
                                                               double widthMm, uint32_t colour) {
  built_.reset();
  if (!document_ || !leaf) return kNotBuiltError;
  auto railway = NewFigure<CRailwayFigure>(document_);
  const shared::DocumentErrorCode code = railway->LayoutRailway(leaf, interval, widthMm, colour);
  if (code == 0) built_ = std::move(railway);
  return code;
}

// The arguments are already in BuildTickLine's order, tick length first, unlike the value array
// given to Build.
shared::DocumentErrorCode DrawnSpecialFigureBuilder::BuildPrivateRail(const uint8_t* leaf,
                                                                      double tickMm, double factor,
                                                                      double pathMm,
                                                                      uint32_t colour) {
  built_.reset();
  if (!document_ || !leaf) return kNotBuiltError;
  auto ticks = NewFigure<CPrivateRailwayFigure>(document_);
  const shared::DocumentErrorCode code =
      ticks->BuildTickLine(leaf, tickMm, factor, pathMm, colour);
  if (code == 0) built_ = std::move(ticks);
  return code;
}
