// The edit commands of parts and reference figures that the component's
// methods run: read the parts values, store the selection as parts, insert
// the scratch page set's figures and place a reference figure.
//
// Not built yet: waits for the parts and reference-figure changes of the
// edit commands. Until then each is a CNotAvailableEditCommand that keeps
// its values.
#pragma once

#include <cstdint>
#include <optional>

#include "edit/NotAvailableEditCommand.h"
#include "shared/PageSetRecord.h"
#include "win/Geometry.h"

// Sets the edit setup's reference-figure name and parts centres from the
// selection; changes no figure.
class CReadPartsValuesCommand : public CNotAvailableEditCommand {
 public:
  using CNotAvailableEditCommand::CNotAvailableEditCommand;
};

// Copies the selected figures as one composite onto page 1 of the scratch
// page set.
class CStorePartsCommand : public CNotAvailableEditCommand {
 public:
  using CNotAvailableEditCommand::CNotAvailableEditCommand;
};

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

// A reference figure of number at the active pane's current point, scaled
// by the two ratios and rotated by angle (1/64 degree).
class CPlaceReferenceFigureCommand : public CNotAvailableEditCommand {
 public:
  CPlaceReferenceFigureCommand(CDravDoc* document, int32_t number, double ratioX, double ratioY,
                               int32_t angle)
      : CNotAvailableEditCommand(document),
        number_(number),
        ratioX_(ratioX),
        ratioY_(ratioY),
        angle_(angle) {}
  int32_t GetNumber() const { return number_; }
  double GetRatioX() const { return ratioX_; }
  double GetRatioY() const { return ratioY_; }
  int32_t GetAngle() const { return angle_; }

 private:
  int32_t number_;
  double ratioX_;
  double ratioY_;
  int32_t angle_;
};
