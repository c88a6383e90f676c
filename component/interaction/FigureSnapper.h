// CFigureSnapper: a pane's figure snapping. While the user points, the pane
// gives it the point in document units and the snap flags; it moves the
// point onto a characteristic point of a nearby figure: an end point, a
// centre, an intersection of two figures, and so on.
//
// Snap flags: bit 0 snapping on, bits 1 to 8 the kinds 1 to 8:
//
// | kind | point found                                             | snap text |
// |------|---------------------------------------------------------|-----------|
// | 1    | the tangent point from the mode's snap reference          | 109       |
// | 2    | the perpendicular foot from the mode's snap reference     | 110       |
// | 3    | the nearest intersection with another figure              | 106       |
// | 4    | the midpoint                                              | 105       |
// | 5    | the nearest end point                                     | 104       |
// | 6    | the nearest point of the outline (only while none found)  | 107       |
// | 7    | the centre of the figure's bounding box (once per figure) | 112       |
// | 8    | the centre of a circle or ellipse                         | 108       |
//
// The search: the candidate points (the point, and while a selection is
// dragged on its page with corner snapping on, the four corners of the
// working selection's Region moved with the pointer) each gather the
// figures near them in squares of half-size u, 2u, 4u ... u * 2^r (u the
// pane's pick unit, r the snap range setting less 1, at most 4), the
// smallest square that finds figures winning; every kind of every gathered
// figure (and of the children of fills and composites) is measured by its
// distance from the candidate, the largest half-size being the tolerance,
// and kinds 7 and 8 counting as at the tolerance. The nearest wins; of two
// at one distance the smaller kind is reported and the point found first
// kept. The point then moves by the winner's offset from its candidate, so
// that a dragged corner lands on the figure point and the selection follows.
// In forced mode (the snapper's own flags, given for one call) only the
// largest square is searched, every kind is measured by its real distance
// and no tolerance applies.
//
// Rules of ours: the two reference kinds are the figure's tangent-point
// query (kind 1) and its perpendicular-foot query (kind 2, told whether the
// snapper is in forced mode); of a pair of intersecting figures the hit
// figure is the front one when the selection priority is 1, else the back
// one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "view/PaneSnapFinder.h"
#include "bwfdm/FdmTypes.h"

class CDravDoc;
class CEditPane;
class CFigureObject;
class CSelectionSlot;

// The points a snap tries for point: the point itself and, while the
// document's mode drags a working selection with corner snapping on, the
// four corners of the selection's region moved with the pointer.
std::vector<FDMPOINT> SnapCandidatePoints(CDravDoc* document, FDMPOINT point);

// The number of the pane's snap text for a kind (0 outside 1 to 8).
int SnapKindText(int kind);

class CFigureSnapper : public IPaneSnapFinder {
 public:
  static constexpr uint32_t kSnapOn = 0x1;
  static constexpr int kKindCount = 8;
  // Mode flags.
  static constexpr uint32_t kForcedMode = 0x1;
  // The snap range without an application, and its largest doubling.
  static constexpr int kDefaultRange = 2;
  static constexpr int kMaxRange = 4;
  // Below this pane zoom (25 percent) the first intersection found counts.
  static constexpr int16_t kLowZoom = 250;

  CFigureSnapper(CEditPane* pane, CDravDoc* document);
  ~CFigureSnapper();
  CFigureSnapper(const CFigureSnapper&) = delete;
  CFigureSnapper& operator=(const CFigureSnapper&) = delete;

  // IPaneSnapFinder.
  bool ModeWantsPointSnap(CMouseMode* mode, uint32_t ownKindsOn) override;
  bool FindSnapPoint(int page, POINT* point, uint32_t kinds, bool forced) override;
  // The program-wide snap flags.
  uint32_t GetDefaultSnapKinds() const override;
  int GetLastSnapKind() const override { return bestKind_; }

  // The snap flags and mode flags of the next Snap.
  void SetSnapFlags(uint32_t flags) { flags_ = flags; }
  void SetModeFlags(uint32_t flags) { modeFlags_ = flags; }
  // 1 when snapped: the point moved by the offset, the figure point the
  // snapped point; 0, the point unchanged, when nothing was found.
  int Snap(int page, FDMPOINT* point, FDMPOINT* figurePoint);

  // What the last Snap found.
  int GetBestKind() const { return bestKind_; }
  int32_t GetTolerance() const { return tolerance_; }
  // The other figure of the crossing the point snapped to (-1 when the
  // point is no crossing).
  int16_t GetLastHitFigure() const { return lastHitFigure_; }
  FDMPOINT GetLastSnappedPoint() const { return lastSnapped_; }

 private:
  bool IsForced() const { return (modeFlags_ & kForcedMode) != 0; }
  bool KindOn(int kind) const { return (flags_ & (1u << kind)) != 0; }
  // The figures near the candidate into the candidate list; false when
  // none.
  bool Gather(FDMPOINT candidate);
  void Try(int figure, FDMPOINT candidate);
  // The kinds of one figure object; kind 3 takes the record of the figure
  // (or of the container) it stands for.
  void TryKinds(CFigureObject* object, const uint8_t* record, int figure, FDMPOINT candidate,
                bool container, bool* centreFound, bool* crossingsDone);
  bool FindKindPoint(int kind, CFigureObject* object, FDMPOINT candidate, FDMPOINT* out);
  // The nearest crossing (the first one at low zoom) and the figure of the
  // pair the selection priority names.
  bool FindCrossing(const uint8_t* record, int figure, FDMPOINT candidate, FDMPOINT* out,
                    int* hitFigure);
  // The distance rule: the found point of a kind, measured from the
  // candidate.
  // True when the point became the best one.
  bool Consider(int kind, FDMPOINT found, FDMPOINT candidate);

  CEditPane* pane_;
  CDravDoc* document_;
  std::unique_ptr<CSelectionSlot> candidates_;
  std::unique_ptr<CSelectionSlot> crossings_;
  int32_t tolerance_ = 0;
  int page_ = 0;
  uint32_t flags_ = 0;
  uint32_t modeFlags_ = 0;
  int bestKind_ = 0;
  int32_t bestDistance_ = 0;
  FDMPOINT bestPoint_{};
  FDMPOINT bestOffset_{};
  int16_t lastHitFigure_ = -1;
  int16_t lastHitChild_ = -1;
  FDMPOINT lastSnapped_{};
  FDMPOINT input_{};
};
