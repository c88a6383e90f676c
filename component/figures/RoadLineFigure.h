// The road line (special-figure kind 57): the path the road input drew,
// with the road input's line attributes, as the figure's one child.
//
// Block: kind 57, first parameter 0, 40 + 8 x handles bytes; a straight
// road has its two ends as handles.
#pragma once

#include "figures/LineSpecialFigure.h"

class CRoadLineFigure : public CLineSpecialFigure {
  DECLARE_DYNAMIC(CRoadLineFigure)

 public:
  static constexpr uint16_t kKind = 57;
  static constexpr int kKeepStyle = -1;
  static constexpr int kUserStyle = 0;
  static constexpr int kLastPlainStyle = 5;

  // Writes the block; a refused write raises the store's error.
  int StoreParameters() override;
  void MoveShapeHandle(FDMPOINT point, int index) override;
  int SyncParameters() override { return StoreParameters(); }

  // Lays the road out around path (a record of kinds 0-9) on this
  // object's empty composite. widthMm (-1 keeps) and colour (0x1000000 or
  // more keeps) as for the railway; style -1 keeps the path's style, 1-5
  // sets that plain style, 0 sets the user line style (6 bytes, or none).
  // A path that would pass 6500 bytes raises 0x2020BB0. StoreParameters'
  // result; 0 for a path that carries no line.
  int LayoutRoad(const uint8_t* path, double widthMm, uint32_t colour, int style,
                 const uint8_t* userStyle);
  // The road laid out again on another path, nothing else changed, with
  // the attached blocks other than the parameters carried over.
  int ReplaceRoadPath(const uint8_t* path);
};
