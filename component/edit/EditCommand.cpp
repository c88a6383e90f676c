#include "EditCommand.h"

int CEditCommand::SetTarget(CSelection* target) {
  if (!target) return 0;
  target_ = target;
  return 1;
}
