#include "SelectionSummary.h"

bool CSelectionSummary::Init() {
  initialised_ = document_ != nullptr && selection_ != nullptr;
  return initialised_;
}

int CSelectionSummary::Run() { return initialised_ ? 1 : 0; }
