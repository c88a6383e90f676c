// Moving a pane's view programmatically: the zoom that fits a rectangle.
#include <algorithm>
#include <limits>

#include "DravDoc.h"
#include "EditPane.h"

int CEditPane::FitZoom(int32_t width, int32_t height) {
  const int16_t base =
      static_cast<int16_t>(document_ ? document_->GetZoomBase() : CDravDoc::kZoomBase);
  SetTransform(0, 0, base);
  const RECT client = ClientRect();
  const double clientWidth = ClientToDocLengthX(client.right - client.left);
  const double clientHeight = ClientToDocLengthY(client.bottom - client.top);
  ApplyViewTransform();
  // A side of 0 could be shown at any zoom: its ratio counts as unbounded.
  constexpr double kUnbounded = std::numeric_limits<double>::infinity();
  const double widthRatio = width != 0 ? clientWidth / width : kUnbounded;
  const double heightRatio = height != 0 ? clientHeight / height : kUnbounded;
  const double zoom = base * (heightRatio > widthRatio ? widthRatio : heightRatio);
  if (!(zoom < kMaxZoom)) return kMaxZoom;
  return std::clamp(static_cast<int>(zoom), static_cast<int>(kMinZoom), static_cast<int>(kMaxZoom));
}
