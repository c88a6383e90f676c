// The point input mode (type 20) adds one dot at every click; the point-set
// input mode (type 21) collects clicked points into one point set until
// the pending point is clicked again, a double click or Enter. Both take
// the current dot appearance and draw no rubber band.
#pragma once

#include <cstdint>
#include <memory>

#include "figures/PointFigures.h"
#include "interaction/FigureInputMode.h"

// What the two dot modes share: the idle guidance 3, 20, no drawing update
// code, the current dot appearance.
class CDotInputMode : public CFigureInputMode {
 public:
  static constexpr LONG kDotIdleGuidance = 3;

  explicit CDotInputMode(CDravDoc* document) : CFigureInputMode(document, 0) {}

 protected:
  void ShowIdleGuidance() override;
  bool PostsDrawingUpdateCode() const override { return false; }
  void ApplyDots(CFigureObject* figure) const;
};

class CPointInputMode : public CDotInputMode {
 public:
  static constexpr int16_t kPlaced = 2;

  explicit CPointInputMode(CDravDoc* document);
  ~CPointInputMode() override;

  BOOL BeginMode() override;
  int OnMouseMove(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  // Tells the host every time; the context menu is left to OnContextMenu.
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT, int, int32_t, int32_t) override { return 0; }
  int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT, int, int32_t, int32_t) override { return 0; }
  int OnKeyDown(UINT, UINT, UINT, int, int32_t, int32_t) override { return 0; }
  int OnKeyUp(UINT, UINT, UINT, int, int32_t, int32_t) override { return 0; }

 private:
  int PlacePoint(UINT keys, int page, FDMPOINT point);
  int CreatePoint(UINT keys, int page, FDMPOINT point);

  std::unique_ptr<CPointFigure> point_;
};

class CPointSetInputMode : public CDotInputMode {
 public:
  static constexpr int16_t kCollecting = 2;
  static constexpr int kMaxPoints = 700;
  static constexpr LONG kCollectingGuidance = 31;

  explicit CPointSetInputMode(CDravDoc* document);
  ~CPointSetInputMode() override;

  BOOL BeginMode() override;
  int OnMouseMove(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  // Cancels and tells the host, also when the mode is cancelled from
  // outside.
  int OnEscapeKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnKeyDown(UINT, UINT, UINT, int, int32_t, int32_t) override { return 0; }
  int OnKeyUp(UINT, UINT, UINT, int, int32_t, int32_t) override { return 0; }

  // Points stored so far (the pending point not counted).
  int GetStoredCount() const;

 private:
  enum OverlayIndex : size_t { kStartMarker, kSetOverlay, kPointOverlay };

  int BeginPointSet(UINT keys, int page, FDMPOINT point);
  int AddPoint(UINT keys, int page, FDMPOINT point);
  int FinishPointSet(UINT keys, int page, FDMPOINT point);
  int RemoveLastPoint();
  void Store(FDMPOINT point);

  bool freshPress_ = false;
  int16_t nextIndex_ = 0;
  std::unique_ptr<CPointSetFigure> set_;
  std::unique_ptr<CPointFigure> pending_;
};
