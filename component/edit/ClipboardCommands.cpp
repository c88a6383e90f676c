#include "edit/ClipboardCommands.h"

#include "win/Input.h"

int CPasteCommand::CheckTargets() {
  MessageBeep(MB_OK);
  return 0;
}
