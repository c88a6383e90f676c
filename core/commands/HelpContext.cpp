#include "HelpContext.h"

#include "../maclib/SystemServices.h"

namespace core {

namespace {

int32_t& CurrentHelpId() {
  static int32_t id = 0;
  return id;
}

}  // namespace

int32_t SetCurrentHelpId(int32_t id) { return CurrentHelpId() = id; }

int32_t GetCurrentHelpId() { return CurrentHelpId(); }

void NoteCommandHelpId(int32_t command) {
  if (command > 0 && CommandNameOf(static_cast<uint32_t>(command))) SetCurrentHelpId(command);
}

int32_t ShowCurrentHelpContext() {
  const int32_t id = GetCurrentHelpId();
  return id != 0 ? ShowHelpTopic(id) : 0;
}

}  // namespace core
