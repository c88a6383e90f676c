// The edit commands that draw a road or a rail along the selected figures.
//
// Not built yet: waits for the road and rail drawing of the edit commands.
// Until then each is a CNotAvailableEditCommand that keeps its values.
#pragma once

#include <cstdint>

#include "edit/NotAvailableEditCommand.h"

// The user line pattern a road drawn with line style 0 takes: the 6-byte
// value {u16 size, u32 pattern bits}.
struct RoadPattern {
  uint16_t size = 0;
  uint32_t bits = 0;
};

// Width in millimetres, colour, line style (0 takes the user pattern).
class CRoadEffectCommand : public CNotAvailableEditCommand {
 public:
  CRoadEffectCommand(CDravDoc* document, double width, int32_t colour, int16_t lineStyle,
                     RoadPattern pattern = {})
      : CNotAvailableEditCommand(document),
        width_(width),
        colour_(colour),
        lineStyle_(lineStyle),
        pattern_(pattern) {}
  double GetWidth() const { return width_; }
  int32_t GetColour() const { return colour_; }
  int16_t GetLineStyle() const { return lineStyle_; }
  RoadPattern GetPattern() const { return pattern_; }

 private:
  double width_;
  int32_t colour_;
  int16_t lineStyle_;
  RoadPattern pattern_;
};

class CRailEffectCommand : public CNotAvailableEditCommand {
 public:
  CRailEffectCommand(CDravDoc* document, double width, int32_t colour, int16_t tieRatio)
      : CNotAvailableEditCommand(document), width_(width), colour_(colour), tieRatio_(tieRatio) {}
  double GetWidth() const { return width_; }
  int32_t GetColour() const { return colour_; }
  int16_t GetTieRatio() const { return tieRatio_; }

 private:
  double width_;
  int32_t colour_;
  int16_t tieRatio_;
};

class CPrivateRailEffectCommand : public CNotAvailableEditCommand {
 public:
  CPrivateRailEffectCommand(CDravDoc* document, double width, double railWidth, int32_t colour,
                            double tieRatio)
      : CNotAvailableEditCommand(document),
        width_(width),
        railWidth_(railWidth),
        colour_(colour),
        tieRatio_(tieRatio) {}
  double GetWidth() const { return width_; }
  double GetRailWidth() const { return railWidth_; }
  int32_t GetColour() const { return colour_; }
  double GetTieRatio() const { return tieRatio_; }

 private:
  double width_;
  double railWidth_;
  int32_t colour_;
  double tieRatio_;
};
