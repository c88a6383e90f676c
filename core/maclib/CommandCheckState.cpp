/*
 * Shows a command's check state on its bound elements, first clearing the rest of its exclusive
 * group when the state is non-zero.
 */
#include "CommandCheckState.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>

#include "../app/GuardedMembers.h"
#include "ToolbarElements.h"

namespace core {

namespace {

constexpr std::array<uint32_t, 8> kLineWeightGroup = {3728, 3729, 3730, 3731,
                                                      3732, 3748, 3749, 3794};
constexpr std::span<const uint32_t> kExclusiveGroups[] = {kLineWeightGroup};

std::span<const uint32_t> ExclusiveGroupOf(uint32_t command) {
  for (std::span<const uint32_t> group : kExclusiveGroups) {
    if (std::find(group.begin(), group.end(), command) != group.end()) return group;
  }
  // A command outside the groups gets an empty span, so the clearing loop does nothing.
  return {};
}

}  // namespace

int ApplyCommandCheckState(uint32_t command, int32_t state) {
  if (state != 0) {
    for (uint32_t other : ExclusiveGroupOf(command)) {
      // State 0 skips the group step, so the recursion ends one level down. Checking 3730 clears
      // the seven others.
      if (other != command) ApplyCommandCheckState(other, 0);
    }
  }
  ForEachCommandElement(static_cast<int32_t>(command), [state](IScriptObject* element) {
    TryPutBoolean(element, u"Value", state != 0);
  });
  return 1;
}

}  // namespace core
