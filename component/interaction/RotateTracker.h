// The rotation trackers: CRotateTracker (a rotation handle at a corner of
// the selection's Region) and CReferenceRotateTracker (the reference-point
// transform mode's, about its centre).
//
// The handle's corner moves (0 (R, B), 1 (L, T), 2 (R, T), 3 (L, B)) about
// the selection manager's saved centre, or while Alt is down about the
// opposite corner. A guide arc shows the swept angle: centred on the
// command's centre, as wide as the distance from the command's start point
// to it, from the command's start angle to its end angle. After the
// rotation the command's centre is the saved centre.
#pragma once

#include <memory>

#include "interaction/MoveTracker.h"
#include "interaction/TransformTracker.h"

class CFigureObject;

class CRotateTracker : public CTransformTracker {
 public:
  static constexpr int kHandleCursor = 11;

  CRotateTracker(CDravDoc* document, CMouseMode* owner, int handle);
  ~CRotateTracker() override;

  // 9 while dragging, else 4.
  int GetState() override { return IsDragging() ? kRotatingState : kArmedState; }
  int AllowsPageChange() override { return 0; }
  int WantsAltKey() override { return 1; }

  // The guide arc's work figure (null before the drag).
  CFigureObject* GetGuide() const { return guide_.get(); }

 protected:
  static constexpr int kRotatingState = 9;
  static constexpr int kArmedState = 4;

  CRotateTracker(CDravDoc* document, CMouseMode* owner, FDMPOINT centre);
  bool Prepare(UINT keys, int page, FDMPOINT point) override;
  void Update(UINT keys, int page, FDMPOINT point) override;
  int Apply(UINT keys, int page, FDMPOINT point, TransformRunContext& context) override;
  void EraseExtra() override;
  void OnAlt(bool down) override;
  Guidance GetStartGuidance() const override { return {3, 29}; }
  // The moving point and the centre.
  virtual void SetUpPoints(FDMPOINT press, FDMPOINT* moving, FDMPOINT* centre);
  virtual std::unique_ptr<CFigureTransformCommand> MakeCommand();

 private:
  // The guide arc follows the command.
  void RefreshGuide();

  int handle_;
  int page_ = 0;
  int updates_ = 0;
  std::unique_ptr<CFigureObject> guide_;
  CModeOverlay* guideOverlay_ = nullptr;
};

class CReferenceRotateTracker : public CRotateTracker {
 public:
  CReferenceRotateTracker(CDravDoc* document, CMouseMode* owner, FDMPOINT centre,
                          const ReferenceTransformOptions& options)
      : CRotateTracker(document, owner, centre), options_(options) {}

  int WantsAltKey() override { return 0; }

 protected:
  void OnAlt(bool) override {}
  Guidance GetStartGuidance() const override { return {3, 21}; }
  // The press point moves about the mode's centre.
  void SetUpPoints(FDMPOINT press, FDMPOINT* moving, FDMPOINT* centre) override;
  std::unique_ptr<CFigureTransformCommand> MakeCommand() override;

 private:
  ReferenceTransformOptions options_;
};
