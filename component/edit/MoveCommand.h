// The edit command that moves the selected figures by the vector from one
// point to another, as the component's move methods give it: the move of a
// drag in its parameter form, with the remain flag, the multiple mode and
// copy count, and a target plane (0: each figure keeps its plane).
#pragma once

#include <cstdint>

#include "edit/DragTransformCommand.h"

struct MoveCommandValues {
  FDMPOINT from{};
  FDMPOINT to{};
  int32_t remain = 0;
  int16_t multipleMode = 0;
  int16_t copyCount = 1;
  int16_t targetPlane = 0;
};

class CMoveCommand : public CDragTransformCommand {
 public:
  // The flag word the component's moves run with.
  static constexpr int32_t kMoveFlag = 1;
  CMoveCommand(CDravDoc* document, const MoveCommandValues& values);
};
