/*
 * Holds one 16-bit value in a function-local static, zero until the setter writes it.
 */
#include "interaction/SelectionModeState.h"

namespace {

uint16_t& TheSelectionModeState() {
  static uint16_t state = 0;
  return state;
}

}  // namespace

uint16_t GetSelectionModeState() { return TheSelectionModeState(); }

void SetSelectionModeState(uint16_t state) { TheSelectionModeState() = state; }
