// The shear trackers: CShearTracker (a shear handle at the middle of an
// edge of the selection's Region) and CReferenceShearTracker (the
// reference-point transform mode's, about its centre).
//
// | handle | moving      | fixed       | constraint          |
// |--------|-------------|-------------|---------------------|
// | 0      | (midX, B)   | (midX, T)   | 1 horizontal shear  |
// | 1      | (midX, T)   | (midX, B)   | 1                   |
// | 2      | (R, midY)   | (L, midY)   | 2 vertical shear    |
// | 3      | (L, midY)   | (R, midY)   | 2                   |
//
// While Alt is down the saved centre is the fixed point. After the shear
// the saved centre is carried along: its offset along the sheared axis
// grows with its distance from the fixed line, in the ratio of the
// pointer's displacement to the handle's distance from the fixed point.
// A selection without height (handles 0, 1) or width (2, 3) puts the
// handle on the fixed line, where that ratio has no value: the saved
// centre then stays where it was.
#pragma once

#include "interaction/MoveTracker.h"
#include "interaction/TransformTracker.h"

class CShearTracker : public CTransformTracker {
 public:
  static constexpr int kHandleCount = 4;

  CShearTracker(CDravDoc* document, CMouseMode* owner, int handle);

  // The cursor over a shear handle: 0-1 10, 2-3 9.
  static int HandleCursor(int handle);

  // 10 while dragging, else 4.
  int GetState() override { return IsDragging() ? kShearingState : kArmedState; }
  int AllowsPageChange() override { return 0; }
  int WantsAltKey() override { return 1; }

 protected:
  static constexpr int kShearingState = 10;
  static constexpr int kArmedState = 4;

  CShearTracker(CDravDoc* document, CMouseMode* owner, FDMPOINT centre);
  bool Prepare(UINT keys, int page, FDMPOINT point) override;
  int Apply(UINT keys, int page, FDMPOINT point, TransformRunContext& context) override;
  void OnAlt(bool down) override;
  Guidance GetStartGuidance() const override { return {3, 28}; }
  // The moving point and the fixed point, and the constraint.
  virtual void SetUpPoints(FDMPOINT press, FDMPOINT* moving);
  virtual std::unique_ptr<CFigureTransformCommand> MakeCommand();

  FDMPOINT fixed_{};
  FDMPOINT handleFixed_{};

 private:
  int handle_;
  int page_ = 0;
};

class CReferenceShearTracker : public CShearTracker {
 public:
  CReferenceShearTracker(CDravDoc* document, CMouseMode* owner, FDMPOINT centre,
                         const ReferenceTransformOptions& options)
      : CShearTracker(document, owner, centre), options_(options) {}

  int WantsAltKey() override { return 0; }

 protected:
  void OnAlt(bool) override {}
  Guidance GetStartGuidance() const override { return {3, 62}; }
  // The press point moves, the mode's centre is fixed; constraint 3.
  void SetUpPoints(FDMPOINT press, FDMPOINT* moving) override;
  std::unique_ptr<CFigureTransformCommand> MakeCommand() override;

 private:
  ReferenceTransformOptions options_;
};
