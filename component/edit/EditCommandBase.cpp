/*
 * Calls Execute only when document, target and target check allow it.
 */
#include "EditCommandBase.h"

#include "SelectionManager.h"

int CEditCommand::Run(const uint8_t* argument) {
  // The null tests come first because CheckTargets dereferences target_.
  if (!document_ || !target_ || !CheckTargets()) return 0;
  return Execute(argument);
}

bool CEditCommand::CheckTargets() { return target_->GetCount() > 0; }
