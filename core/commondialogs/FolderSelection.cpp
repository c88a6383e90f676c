#include "FolderSelection.h"

#include <utility>

#include "win/MessageBox.h"

namespace {

FolderSelectionStandIn& StandIn() {
  static FolderSelectionStandIn standIn;
  return standIn;
}

}  // namespace

INT_PTR RunFolderSelection(const FolderSelectionRequest& request, FolderSelection* chosen) {
  if (StandIn()) return StandIn()(request, chosen);
  // Not built yet: waits for the selection dialog class.
  return IDCANCEL;
}

void SetFolderSelectionStandIn(FolderSelectionStandIn standIn) { StandIn() = std::move(standIn); }
