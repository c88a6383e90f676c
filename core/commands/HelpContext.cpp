#include "HelpContext.h"

namespace core {

namespace {

int32_t& CurrentHelpId() {
  static int32_t id = 0;
  return id;
}

}  // namespace

int32_t SetCurrentHelpId(int32_t id) { return CurrentHelpId() = id; }

int32_t GetCurrentHelpId() { return CurrentHelpId(); }

}  // namespace core
