// The modes that let the user place the two centre points the host asks
// for before it inserts parts (mode 88) or a reference figure (mode 89):
// the first point follows the clicks, a click on it again (or a double
// click, or Enter) confirms, and Esc, Backspace or the right button report
// the points as they started. Both report once through the view
// (DecideCenterParts, DecideCenterRefer) and return to the previous input
// mode. The points are kept relative to the top-left corner of the current
// selection's region.
#pragma once

#include <cstdint>
#include <vector>

#include "interaction/MouseMode.h"
#include "shared/PageSetRecord.h"

class CModeOverlay;

class CDecideCenterPartsMode : public CMouseMode {
 public:
  static constexpr int kCursor = 17;
  static constexpr LONG kGuidance = 3;
  static constexpr uint32_t kUpdateCode = 0x2020094;
  static constexpr uint16_t kPreviousModeCommand = 32780;
  static constexpr uint16_t kFireNoticeCommand = 32789;
  // The farthest a coordinate may lie.
  static constexpr int32_t kCoordinateLimit = 32767;
  // How far the second point steps aside when the first lands on it.
  static constexpr int32_t kStepAside = 100;

  // mouseCentre and affineCentre: where the edit setup keeps the offsets
  // of the two points (null reads 0).
  CDecideCenterPartsMode(CDravDoc* document, const POINT* mouseCentre, const POINT* affineCentre);
  ~CDecideCenterPartsMode() override;

  BOOL BeginMode() override;
  void Activate() override;
  void ShowGuidance() override;
  int OnMouseMove(UINT, int, int32_t, int32_t) override { return 1; }
  int OnLButtonDown(UINT, int page, int32_t x, int32_t y) override { return PlacePoint(page, x, y); }
  int OnLButtonUp(UINT, int, int32_t, int32_t) override { return 1; }
  int OnRButtonDown(UINT, int, int32_t, int32_t) override;
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 1; }
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return FinishOnce(); }
  int OnEnterKey(UINT, int, int32_t, int32_t) override { return FinishOnce(); }
  int OnEscapeKey(UINT, int, int32_t, int32_t) override { return RestorePoints(); }
  int OnSpaceKey(UINT, int page, int32_t x, int32_t y) override { return PlacePoint(page, x, y); }
  int OnBackspaceKey(UINT, int, int32_t, int32_t) override { return RestorePoints(); }
  int OnKeyDown(UINT, UINT, UINT, int, int32_t, int32_t) override { return 0; }
  int OnKeyUp(UINT, UINT, UINT, int, int32_t, int32_t) override { return 0; }
  int OnContextMenu(int, int, int) override { return 0; }
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override { return 0; }
  int GetState() override { return kStateIdle; }

  FDMPOINT GetFirstPoint() const { return first_; }
  FDMPOINT GetSecondPoint() const { return second_; }
  FDMPOINT GetRegionOrigin() const { return origin_; }

  // A click exactly on the first point confirms; elsewhere the first point
  // moves there, and should it land on the second, the second steps aside
  // diagonally (back on an axis where it would pass the limit).
  int PlacePoint(int page, int32_t x, int32_t y);
  // Puts both points back where they started and reports them.
  int RestorePoints();

 protected:
  // Where both points start, as offsets from the region's corner: the
  // parts mode takes the edit setup's.
  virtual void GetStartingOffsets(FDMPOINT* first, FDMPOINT* second);
  // Reports the points (once).
  virtual void Report();
  // Leaves the notice for the view and returns to the previous mode.
  void PostNotice(uint32_t code);

 private:
  int FinishOnce();
  void Lock(bool lock);

  const POINT* mouseCentre_;
  const POINT* affineCentre_;
  FDMPOINT origin_{kNoPoint, kNoPoint};
  FDMPOINT first_{kNoPoint, kNoPoint};
  FDMPOINT second_{kNoPoint, kNoPoint};
  FDMPOINT firstStart_{kNoPoint, kNoPoint};
  FDMPOINT secondStart_{kNoPoint, kNoPoint};
  CModeOverlay* marker_ = nullptr;
  bool busy_ = false;
  bool locked_ = false;
  bool finished_ = false;
};

// Mode 89: the two points come from and go back to figure 0 on the first
// page of the document's scratch page set (the reference figure being
// placed): its words at 36/40 (first point) and 44/48 (second point), as
// offsets from the selection region's corner.
class CDecideCenterReferMode : public CDecideCenterPartsMode {
 public:
  static constexpr int kScratchPage = 1;
  static constexpr int kFirstPointAt = 36;
  static constexpr int kSecondPointAt = 44;

  explicit CDecideCenterReferMode(CDravDoc* document)
      : CDecideCenterPartsMode(document, nullptr, nullptr) {}


 protected:
  void GetStartingOffsets(FDMPOINT* first, FDMPOINT* second) override;
  void Report() override;

 private:
  // Figure 0 of the scratch page set's first page, whole; false when it
  // cannot be read.
  bool ReadPlacedFigure(std::vector<uint8_t>* record, shared::PageSetRecord* scratch = nullptr);
};
