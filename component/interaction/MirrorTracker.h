// CMirrorTracker: mirrors the current selection about an axis the pointer
// places, for the reference-point transform mode.
//
// Axis kinds: 1 a vertical axis through the pointer's x over the height of
// the current selection's data region, 2 a horizontal axis through its y
// over the data region's width, 3 the axis from the mode's fixed point to
// the pointer. A guide line shows the axis and follows every update. After
// the mirror the saved centre is the centre of the mirrored selection's
// Region.
#pragma once

#include <memory>

#include "interaction/MoveTracker.h"
#include "interaction/TransformTracker.h"

class CFigureObject;

class CMirrorTracker : public CTransformTracker {
 public:
  CMirrorTracker(CDravDoc* document, CMouseMode* owner, int axisKind, FDMPOINT fixed,
                 const ReferenceTransformOptions& options)
      : CTransformTracker(document, owner, fixed), axisKind_(axisKind), options_(options) {}
  ~CMirrorTracker() override;

  // 11 while dragging, else 4.
  int GetState() override { return IsDragging() ? kMirroringState : kArmedState; }
  int AllowsPageChange() override { return 0; }

  CFigureObject* GetGuide() const { return guide_.get(); }

 protected:
  static constexpr int kMirroringState = 11;
  static constexpr int kArmedState = 4;

  bool Prepare(UINT keys, int page, FDMPOINT point) override;
  void Update(UINT keys, int page, FDMPOINT point) override;
  int Apply(UINT keys, int page, FDMPOINT point, TransformRunContext& context) override;
  void EraseExtra() override;
  Guidance GetStartGuidance() const override { return {3, 21}; }

 private:
  void RefreshGuide();

  int axisKind_;
  ReferenceTransformOptions options_;
  std::unique_ptr<CFigureObject> guide_;
  CModeOverlay* guideOverlay_ = nullptr;
};
