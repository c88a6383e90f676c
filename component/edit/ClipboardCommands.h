// The edit commands of the clipboard: copy the selected figures, paste the
// clipboard's contents as new figures.
//
// Least forms: CCopyCommand is a CLeastEditCommand (putting figures on the
// clipboard comes with the component's data source); CPasteCommand keeps
// its flags, placement and point and finds nothing it can paste yet, which
// it answers as a paste that produces nothing does: it beeps and the run
// ends quietly, the document unchanged.
#pragma once

#include <cstdint>
#include <optional>

#include "edit/LeastEditCommand.h"
#include "win/Geometry.h"

class CCopyCommand : public CLeastEditCommand {
 public:
  using CLeastEditCommand::CLeastEditCommand;
};

class CPasteCommand : public CEditCommand {
 public:
  // Flag bit 0: the format the edit setup's PasteFormat chooses; clear: the
  // best format available.
  static constexpr int32_t kChosenFormat = 1;
  // Placements: none, after a figure number, at a figure number.
  static constexpr int32_t kNoPlacement = -1;
  static constexpr int32_t kPlaceAfter = 1;
  static constexpr int32_t kPlaceAt = 2;

  // No point: at the active pane's current point.
  CPasteCommand(CDravDoc* document, int32_t flags, int32_t placement, std::optional<POINT> point,
                int32_t figureNumber)
      : CEditCommand(document),
        flags_(flags),
        placement_(placement),
        point_(point),
        figureNumber_(figureNumber) {}

  int32_t GetFlags() const { return flags_; }
  int32_t GetPlacement() const { return placement_; }
  const std::optional<POINT>& GetPoint() const { return point_; }
  int32_t GetFigureNumber() const { return figureNumber_; }

  // Nothing to paste: beeps and ends the run quietly.
  int CheckTargets() override;
  int Execute(void*) override { return 0; }

 private:
  int32_t flags_;
  int32_t placement_;
  std::optional<POINT> point_;
  int32_t figureNumber_;
};
