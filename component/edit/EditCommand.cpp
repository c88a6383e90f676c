#include "EditCommand.h"

int CEditCommand::SetTarget(CSelection* target) {
  if (!target) return 0;
  target_ = target;
  return 1;
}

int CEditCommand::Run(void* argument) {
  if (!target_ || !CheckTargets()) return 0;
  SetResult(Execute(argument));
  return GetResult();
}
