// CPlaceReferenceCommand: places a new reference figure (kind 12) that
// shows reference figure `referred` of the document's list (page slot 0)
// with its own scales and angle: its placed extent's top-left corner, or
// its centre, at a point. It is a creating command: it needs no selection,
// and the new figure is added to its target, which the caller makes the
// current selection.
#pragma once

#include <cstdint>

#include "edit/EditCommand.h"
#include "bwfdm/FdmTypes.h"

class CPlaceReferenceCommand : public CEditCommand {
 public:
  // The most figures a page may hold before one more is placed on it.
  static constexpr int kMaxPageFigures = 29999;
  static constexpr shared::DocumentErrorCode kPageFullError = 0x2020CAA;
  static constexpr shared::DocumentErrorCode kOutsideWorkAreaError = 0x2020BAE;
  // The page the working selection has.
  static constexpr int kSelectionPage = -1;

  // page: the target page, or kSelectionPage; scales in percent, angle as
  // the record keeps it (1/64 degree, 23040 minus the turn). The extent's
  // top-left corner goes to (x, y).
  CPlaceReferenceCommand(CDravDoc* document, int page, int32_t x, int32_t y, int referred,
                         double scaleX, double scaleY, int16_t angle)
      : CEditCommand(document),
        page_(page),
        point_{x, y},
        referred_(referred),
        scaleX_(scaleX),
        scaleY_(scaleY),
        angle_(angle) {}
  // Component method 2056: on the working selection's page, the extent's
  // centre on the centre of the active pane's visible area.
  CPlaceReferenceCommand(CDravDoc* document, int referred, double scaleX, double scaleY,
                         int16_t angle);

  int EndsTextEditFirst() override { return 1; }
  // No selection is needed; a given page becomes the target's page.
  int CheckTargets() override;
  // The target page holds at most kMaxPageFigures figures (0x2020CAA).
  int CheckTargetsExist() override;
  int GetRedrawMode() override { return kRedrawAfterToo; }
  // Builds the reference record and appends it; 0 when the referred
  // figure cannot be read; 0x2020BAE when the figure would lie wholly
  // outside the work area. Each scale is stored capped at 3000 %. The
  // point becomes the last input point.
  int Execute(void* argument) override;

 private:
  int page_;
  FDMPOINT point_;
  int referred_;
  double scaleX_;
  double scaleY_;
  int16_t angle_;
  int centred_ = 0;
};
