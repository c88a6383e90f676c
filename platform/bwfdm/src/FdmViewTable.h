// The views a store handle keeps, and its output.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "bwfdm/FdmView.h"

namespace fdm {

struct View {
  FDMPAGESET pageSet{};
  int page = FDM_NO_PAGE;
  int originX = 0;
  int originY = 0;
  int zoomX = FDM_DEFAULT_RESOLUTION;
  int zoomY = FDM_DEFAULT_RESOLUTION;
  int resolutionX = FDM_DEFAULT_RESOLUTION;
  int resolutionY = FDM_DEFAULT_RESOLUTION;
  uint16_t planeMask = 0xFFFF;
  uint16_t mode = 0;
  bool monochrome = false;
  COLORREF background = 0xFFFFFF;
  bool feedback = false;
  COLORREF feedbackColour = 0;
  std::optional<RECT> clip;
  uint16_t backPages = 0;      // background pages shown (FdmSetViewPattern)
  bool fixedDashes = false;    // FdmOrd50 1: line patterns keep their base cells
  bool fixedPatterns = false;  // FdmOrd76 1: pattern tiles keep their 1:1 size
};

// The drawing callback FdmEnumPages installed.
struct DrawCallback {
  FDMDRAWPROC proc = nullptr;
  void* context = nullptr;
};

// What FdmSetDC bound: a device context, or a graphics context whose
// attached device context is looked up at each use.
struct Output {
  HANDLE handle = nullptr;
  bool graphicsContext = false;
  // The device context to draw into now; null when none.
  HDC Dc() const;
};

struct ViewTable {
  std::map<int, View> views;
  int next = 1;
  Output output;
  DrawCallback callback;

  // The view, or a failure with FDM_ERROR_NO_VIEW.
  View& Get(int id);
};

}  // namespace fdm
