// The resize trackers: CResizeTracker (a resize handle of the selection)
// and CReferenceScaleTracker (the reference-point transform mode's scale
// about its centre).
//
// A resize handle fixes the opposite point of the selection's Region (L, T,
// R, B; midX, midY its middles) and moves its own:
//
// | handle | moving      | fixed       | constraint                        |
// |--------|-------------|-------------|-----------------------------------|
// | 0      | (R, B)      | (L, T)      | 1 with the proportional flag, else 4 |
// | 1      | (L, T)      | (R, B)      | as 0                              |
// | 2      | (R, T)      | (L, B)      | as 0                              |
// | 3      | (L, B)      | (R, T)      | as 0                              |
// | 4      | (R, midY)   | (L, midY)   | 2                                 |
// | 5      | (L, midY)   | (R, midY)   | 2                                 |
// | 6      | (midX, B)   | (midX, T)   | 3                                 |
// | 7      | (midX, T)   | (midX, B)   | 3                                 |
//
// The pointer is put onto the moving point (an edge handle keeps the press
// coordinate along its free axis) and a marker shows the fixed point. While
// Alt is down the Region's centre is the fixed point. After the resize the
// saved centre is the new Region's centre.
#pragma once

#include "interaction/MoveTracker.h"
#include "interaction/TransformTracker.h"

class CResizeTracker : public CTransformTracker {
 public:
  static constexpr int kHandleCount = 8;

  CResizeTracker(CDravDoc* document, CMouseMode* owner, int handle);

  // The cursor over a resize handle: 0-1 8, 2-3 7, 4-5 10, 6-7 9.
  static int HandleCursor(int handle);

  // 4 while armed; dragging: 5, 6, 7 for constraints 1, 2, 3, else 8.
  int GetState() override;
  int AllowsPageChange() override { return 0; }
  int WantsAltKey() override { return 1; }

  FDMPOINT GetFixedPoint() const { return fixed_; }

 protected:
  CResizeTracker(CDravDoc* document, CMouseMode* owner, FDMPOINT centre);
  bool Prepare(UINT keys, int page, FDMPOINT point) override;
  void OnAlt(bool down) override;
  Guidance GetStartGuidance() const override;
  int RecordsCentre() const override { return 1; }
  // The moving point, the fixed point and the constraint; the point the
  // pointer is put on.
  virtual void SetUpPoints(FDMPOINT press, FDMPOINT* moving, FDMPOINT* warp);
  virtual std::unique_ptr<CFigureTransformCommand> MakeCommand();
  int16_t CornerConstraint() const;

  FDMPOINT fixed_{};
  FDMPOINT handleFixed_{};
  int page_ = 0;

 private:
  int handle_;
};

class CReferenceScaleTracker : public CResizeTracker {
 public:
  CReferenceScaleTracker(CDravDoc* document, CMouseMode* owner, FDMPOINT centre,
                         const ReferenceTransformOptions& options)
      : CResizeTracker(document, owner, centre), options_(options) {}

  int WantsAltKey() override { return 0; }

 protected:
  void OnAlt(bool) override {}
  Guidance GetStartGuidance() const override { return {3, 26}; }
  // The press point moves, the mode's centre is fixed.
  void SetUpPoints(FDMPOINT press, FDMPOINT* moving, FDMPOINT* warp) override;
  std::unique_ptr<CFigureTransformCommand> MakeCommand() override;

 private:
  ReferenceTransformOptions options_;
};
