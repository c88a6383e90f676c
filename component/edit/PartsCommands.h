// The parts command that the component's methods run: insert the scratch
// page set's figures.
//
// Not built yet: waits for the parts insertion of the edit commands. Until
// then it is a CNotAvailableEditCommand that keeps its values.
#pragma once

#include <cstdint>
#include <optional>

#include "edit/NotAvailableEditCommand.h"
#include "shared/PageSetRecord.h"
#include "win/Geometry.h"

// Inserts page 1 of pageSet into the current page (editPage -1) or into
// editPage; with a point the extent's top-left corner goes there, else the
// extent's centre goes on the active pane's current point.
class CInsertPageSetCommand : public CNotAvailableEditCommand {
 public:
  static constexpr int16_t kCurrentPage = -1;
  CInsertPageSetCommand(CDravDoc* document, const shared::PageSetRecord& pageSet, int16_t editPage,
                        std::optional<POINT> point)
      : CNotAvailableEditCommand(document), pageSet_(pageSet), editPage_(editPage), point_(point) {}
  int16_t GetEditPage() const { return editPage_; }
  const std::optional<POINT>& GetPoint() const { return point_; }

 private:
  shared::PageSetRecord pageSet_;
  int16_t editPage_;
  std::optional<POINT> point_;
};
