// The answer of a macro input mode (mode types 90 to 94) on its way to the
// host: a 24-byte movable block {u32 mode type, u32 result, i32 x1, y1, x2,
// y2} in document units, posted to the active view with the registered
// message BW_WM_RETURN_INPUTMACRO (lParam the block). The view fires the
// mode type's event (InputPoint, InputRegion, InputBoxPoint, Region or
// WaitMouseButton) and frees the block.
#pragma once

#include <array>
#include <cstdint>

#include "win/Windows.h"

class CDravDoc;

struct InputMacroResult {
  static constexpr size_t kBytes = 24;
  static constexpr uint32_t kPoint = 90;
  static constexpr uint32_t kRegion = 91;
  static constexpr uint32_t kBoxPoint = 92;
  static constexpr uint32_t kRegionOnly = 93;
  static constexpr uint32_t kWaitButton = 94;

  uint32_t type = 0;
  uint32_t result = 0;
  std::array<int32_t, 4> coords{};
};

// Fires the event of the result's mode type, the points in the user's
// unit; 0 for a type without one.
int FireInputMacroResult(CDravDoc& document, const InputMacroResult& answer);

// Hands the answer to the active view as a posted block. A macro waits for
// exactly one answer: when no block can be had, or there is no view to
// post to, the cancelled answer (result 0, no points) of the same type is
// fired at once instead, so the macro is never left waiting.
void PostInputMacroResult(CDravDoc& document, const InputMacroResult& answer);
