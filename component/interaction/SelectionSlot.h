// CSelectionSlot: the holder of one selection inside the selection
// manager. It creates its selection on demand and runs the region
// selection: the one engine through which every pick of the modes goes.
//
// The selection code (u32) says what a pick tests. Low bits:
//   0x0001 point pick (a square of half-width h around the pick point; the
//          store's point test with tolerance h), 0x0002 touching rectangle,
//          0x0004 enclosing rectangle (0x0002 wins), 0x0008 single pick,
//          0x0010 locked figures do not take part, 0x0020 only simple text
//          frames take part and the kind restriction is off, 0x0040 keep
//          the current selection when one of its figures is hit, 0x0080
//          point mode (edit points are toggled), 0x0100 the kind
//          restriction only while the select-and-edit modes are idle,
//          0x0400 the pane's focus figure is ignored, 0x1000 point mode
//          toggles end points only and a figure without toggled points is
//          no hit.
// High byte: 1 cycle through stacked figures, 2 a point pick that never
// turns into point mode, 3 the outline of a one-outline fill or the first
// child of a composite, 4 children 1 and above of a sub-kind-3 composite,
// 5 and 6 fills outline by outline (6 also whole), 7 the text frames of a
// dimension figure, 8 to 10 point picks of road, railway and private
// railway composites.
//
// Rules of ours where the engine leaves them open:
// - Hit values: a rectangle hit is 1; a point hit is the store's segment
//   number for a segment, the vertex index + 1 for a vertex, 1 for a body.
// - A figure whose kind has no figure class (or takes no edit points) is
//   tested by its record alone and has no edit points, instead of failing
//   the whole pick.
// - The dimension-text pick names the picked text frame by its child
//   index, like every other child item.
// - The fill restriction follows bit 0x0100 like the kind restriction.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "interaction/Selection.h"

class CDravDoc;
class CFigureObject;
class CSelectionManager;

// Result codes of the tests.
inline constexpr int kPickAdded = 0;
inline constexpr int kPickKept = 1;
inline constexpr int kPickMissed = 2;
inline constexpr int kPickRemoved = 3;
inline constexpr int kPickPartly = 4;
inline constexpr int kPickFailed = 5;

// Selection codes the engine and its callers name.
namespace selection_code {
inline constexpr uint32_t kPoint = 0x0001;
inline constexpr uint32_t kTouching = 0x0002;
inline constexpr uint32_t kEnclosing = 0x0004;
inline constexpr uint32_t kSingle = 0x0008;
inline constexpr uint32_t kNoLocked = 0x0010;
inline constexpr uint32_t kTextFramesOnly = 0x0020;
inline constexpr uint32_t kKeepIfHit = 0x0040;
inline constexpr uint32_t kPointMode = 0x0080;
inline constexpr uint32_t kIdleRestriction = 0x0100;
inline constexpr uint32_t kIgnoreFocus = 0x0400;
inline constexpr uint32_t kEndPointsOnly = 0x1000;
inline constexpr uint32_t kPick = 9;
inline constexpr uint32_t kPointModePick = 137;
inline constexpr uint32_t kSpecialTargetPick = 257;
inline constexpr uint32_t kSpecialTargetPointPick = 0x4000001;
inline constexpr uint32_t kCycle = 0x1000009;
inline constexpr uint32_t kNeverPointMode = 0x2000009;
inline constexpr uint32_t kFirstChild = 0x3000009;
inline constexpr uint32_t kGroupChildren = 0x4000009;
inline constexpr uint32_t kFillOutlines = 0x5000009;
inline constexpr uint32_t kFillOutlinesOrWhole = 0x6000009;
inline constexpr uint32_t kDimensionTexts = 0x7000009;
inline constexpr uint32_t kRoadPoints = 0x8001099;
inline constexpr uint32_t kRailwayPoints = 0x9001099;
inline constexpr uint32_t kPrivateRailwayPoints = 0xA001099;
}  // namespace selection_code

// A figure under test: its record, and its figure object when its kind has
// a class.
struct PickedFigure {
  const uint8_t* record = nullptr;
  CFigureObject* object = nullptr;
};

class CSelectionSlot {
 public:
  CSelectionSlot(CDravDoc* document, CSelectionManager* manager);
  ~CSelectionSlot();
  CSelectionSlot(const CSelectionSlot&) = delete;
  CSelectionSlot& operator=(const CSelectionSlot&) = delete;

  // The slot's selection; null until an operation made it.
  CSelection* GetSelection() const { return selection_.get(); }
  CDravDoc* GetDocument() const { return document_; }
  CSelectionManager* GetManager() const { return manager_; }
  // Makes the selection from the context when the slot has none; else,
  // with update 1, gives the selection the context.
  CSelection* PrepareSelection(const SelectionContext& context, int update);
  // PrepareSelection with update, then the figure toggled at the head; on
  // failure the slot is emptied and 0 answered.
  int ToggleFigure(int n, const SelectionContext& context);
  // The same without a context: a selection made here has the document's
  // own page set and page 0.
  int ToggleFigureNoContext(int n, int position);
  int TogglePointByPath(const int16_t path[4], const SelectionContext& context);
  // Empties this slot, then deep-copies other's selection when it has one;
  // 0 (this slot empty) when the copy fails.
  int CopyFrom(const CSelectionSlot& other);
  // Empties the selection and keeps it.
  void Clear();

  // Region selection (SelectionHitTest.cpp).
  // 1 when a figure was selected or kept; 0 also on failure, which leaves
  // the slot empty.
  int SelectInRegion(const SelectionContext& context);
  // The next figure under the pick point behind current's first figure,
  // from the frontmost and round again; 1 when one was selected.
  int SelectNextUnderPoint(const SelectionContext& context, CSelection* current);
  int ApplyCodeToFigure(SelectionItemList& items, const PickedFigure& figure, int number,
                        const SelectionContext& context);
  int TestFigure(CSelectionItem* item, const PickedFigure& figure, const SelectionContext& context);
  int TestEllipse(CSelectionItem* item, const PickedFigure& figure,
                  const SelectionContext& context);
  int TestFill(CSelectionItem* item, const PickedFigure& figure, const SelectionContext& context);
  int TestChildren(CSelectionItem* item, const PickedFigure& figure,
                   const SelectionContext& context);
  int TestFirstChild(CSelectionItem* item, const PickedFigure& figure,
                     const SelectionContext& context);
  int TestGroupChildren(CSelectionItem* item, const PickedFigure& figure,
                        const SelectionContext& context);
  int TestDimensionTexts(CSelectionItem* item, const PickedFigure& figure,
                         const SelectionContext& context);

  // Filters. Edges count as meeting.
  static int ExtentOverlaps(const FDMRECT& pick, const FDMRECT& extent);
  int IsKindExcluded(int kind, uint32_t code) const;
  int IsFigureExcluded(const uint8_t* record, const SelectionContext& context) const;
  // The store's hit value of the record for the context's code; 0 for a
  // miss.
  int32_t HitTest(const uint8_t* record, const SelectionContext& context) const;
  static int IsEndPoint(const uint8_t* record, int index);
  // Lines, ellipses, polylines and Bezier curves.
  static int IsOutlineKind(int kind);

 private:
  // The filters of a scan for figure n: its stored extent must meet the
  // pick rectangle, its kind and then its record (read into record) must
  // not be excluded.
  enum class FigureFilter { kTakesPart, kSkipped, kUnreadable };
  FigureFilter FilterFigure(int n, const SelectionContext& context,
                            std::vector<uint8_t>* record) const;
  // Keeps the current selection when the pick hits one of its figures.
  int KeepSelectionIfHit(const SelectionContext& context);
  // Whether the kind and fill restrictions apply to a pick of code.
  bool RestrictionApplies(uint32_t code) const;
  // Tests child index of a container record as a child item of item: the
  // child's result folded as a container's.
  int TestOneChild(CSelectionItem* item, const uint8_t* record, int index,
                   const SelectionContext& context);

  CDravDoc* document_;
  CSelectionManager* manager_;
  std::unique_ptr<CSelection> selection_;
};
