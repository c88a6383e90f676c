// CArcEndTracker: drags the start or end angle of an arc (the ring handle
// of point editing, handle type 6). The arc follows the pointer's direction
// from its centre (with Shift in 45-degree steps); inside the pick area
// around the other end it closes into the full ellipse (0, 23040). The
// release writes the two angles into the figure as one undoable change.
//
// Rule of ours: an arc that is itself the figure, or a direct child of a
// fill or composite, is dragged; the ring handles the selection shows name
// exactly those.
#pragma once

#include <memory>
#include <vector>

#include "view/HandleList.h"
#include "interaction/PointTracker.h"
#include "bwfdm/FdmTypes.h"

class CFigureObject;
class CModeOverlay;

class CArcEndTracker : public CPointTracker {
 public:
  CArcEndTracker(CDravDoc* document, CMouseMode* owner, const HandleItem& handle);
  ~CArcEndTracker() override;

  // Ctrl going down or up moves again at once, as Shift does.
  int OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  int OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;

  // The angles the drag gives now (start, end).
  uint16_t GetStartAngle() const { return angles_[0]; }
  uint16_t GetEndAngle() const { return angles_[1]; }

 private:
  int Begin(UINT keys, int page, int32_t x, int32_t y) override;
  void Move(UINT keys, int page, int32_t x, int32_t y) override;
  int Release(UINT keys, int page, int32_t x, int32_t y) override;
  void RemoveOverlays() override;

  HandleItem handle_;
  std::unique_ptr<CFigureObject> work_;
  CModeOverlay* overlay_ = nullptr;
  FDMRECT fixedArea_{};
  uint16_t angles_[2] = {0, 0};
  uint16_t fixed_ = 0;
  int dragged_ = 0;
  int16_t page_ = 0;
};
