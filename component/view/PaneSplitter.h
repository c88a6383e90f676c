// CPaneSplitter: one node of the view control's splitter tree. A node
// divides its rectangle (view client coordinates) into two children side
// by side (orientation 0, the width divided) or one above the other
// (orientation 1) at a percentage; a child is a pane or another node. A
// divided node owns a splitter bar window between its children.
//
// The document file keeps the tree as the element "Split": a 32-bit count,
// then one 36-byte record per node in the order of the view's node list,
// most significant byte first:
//   0 split flag, 2 orientation, 4 percent, 6 0 (16-bit each),
//   8 rectangle left, top, right, bottom (32-bit each),
//   24 parent node index (-1 for the root), 26 first and 28 second child
//   kind (0 none, 1 node, 2 pane), 30 first and 32 second child index
//   (-1 for none), 34 0 (16-bit each).
//
// The view control makes the nodes and panes and keeps them in its lists;
// a node tells the view, through the removal it was given, what a merge
// dropped (a pane, or a node with everything under it) and that the node
// itself, left with one child, gives its place to that child.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "bwvda/VdaContainer.h"
#include "win/Geometry.h"

class CDravView;
class CEditPane;
class CSplitterBar;

class CPaneSplitter {
 public:
  // The view's removal of what a merge drops (a pane or a node) and of
  // this node, now holding its kept child alone as its first child.
  using Unsplit =
      std::function<void(CPaneSplitter&, CEditPane* removedPane, CPaneSplitter* removedNode)>;
  static constexpr int16_t kChildNone = 0;
  static constexpr int16_t kChildNode = 1;
  static constexpr int16_t kChildPane = 2;
  static constexpr int16_t kOrientationUnset = -1;
  static constexpr int kWholePercent = 100;
  static constexpr int kMinPercent = 10;
  static constexpr int kMaxPercent = 90;
  static constexpr uint32_t kRecordBytes = 36;
  // Older documents give split positions in 1/80 percent.
  static constexpr int kOldSplitWhole = 8000;
  static constexpr int kOldSplitUnitsPerPercent = 80;

  CPaneSplitter(CDravView* view, CEditPane* first, CEditPane* second, Unsplit unsplit);
  virtual ~CPaneSplitter();
  CPaneSplitter(const CPaneSplitter&) = delete;
  CPaneSplitter& operator=(const CPaneSplitter&) = delete;

  CDravView* GetView() const { return view_; }
  CEditPane* GetFirstPane() const { return first_.pane; }
  CEditPane* GetSecondPane() const { return second_.pane; }
  CPaneSplitter* GetFirstNode() const { return first_.node; }
  CPaneSplitter* GetSecondNode() const { return second_.node; }
  int16_t GetFirstKind() const { return first_.kind; }
  int16_t GetSecondKind() const { return second_.kind; }
  CPaneSplitter* GetParent() const { return parent_; }
  int GetSplitPercent() const { return percent_; }
  int16_t GetOrientation() const { return orientation_; }
  void SetOrientation(int16_t orientation) { orientation_ = orientation; }
  // A node about to take its first percentage over rect: no share yet, so
  // that the percentage given next lays it out.
  void PrepareSplit(int16_t orientation, const RECT& rect) {
    orientation_ = orientation;
    rect_ = rect;
    percent_ = 0;
  }
  bool IsSplit() const { return split_ != 0; }
  RECT GetRect() const { return rect_; }
  void SetRect(const RECT& rect) { rect_ = rect; }
  bool IsEnabled() const { return enabled_; }
  void Enable(bool on) { enabled_ = on; }
  CSplitterBar* GetBar() const { return bar_.get(); }

  // The split rule: a percent strictly between 10 and 90 is held to
  // leave both panes at least SM_CYHSCROLL x 10 - 28 pixels (100 when the
  // node is too small for two); 1 when done or unchanged, 0 without a view.
  // The node is then laid out in its rectangle; 0 keeps the second child
  // alone, 100 the first. May destroy the node (through the removal).
  int SetSplitPercent(int percent);
  // Lays the children out in rect with the bar between them.
  void Layout(const RECT& rect);
  // Creates the splitter bar window as a child of the view; 1, or 0
  // without view or window.
  int CreateBar();
  // The view nests a new node where this node held pane (the node's
  // parent becomes this node); false when this node does not hold pane.
  bool ReplacePaneWithNode(CEditPane* pane, CPaneSplitter* node);
  // The two children change sides; the split stays where it is.
  void SwapSides();
  // The view lets go of node: links to it are cleared.
  void Forget(const CPaneSplitter* node);
  // Where this node held merged as a child, it now holds merged's first
  // child (a pane, or a node that takes this node as its parent).
  void TakeChildOf(const CPaneSplitter* merged);
  // The node becomes the root of the tree.
  void MakeRoot() { parent_ = nullptr; }

  // The node's record; the indexes come from the view's lists. ToRecord
  // answers 0 for a child or parent missing from them, FromRecord for an
  // index naming no pane or node (the node is then unchanged).
  int ToRecord(uint8_t (&record)[kRecordBytes]) const;
  int FromRecord(const uint8_t (&record)[kRecordBytes]);
  // Writes the node's record to the element; the bytes written.
  uint32_t Save(VdaHandle element) const;
  // Reads and decodes one record; 36, or 0 when it is short or names a
  // missing pane or node.
  uint32_t Load(VdaHandle element);
  // Reads one record's 36 bytes; false when the element holds fewer.
  static bool ReadRecord(VdaHandle element, uint8_t (&record)[kRecordBytes]);
  // Writes the record of an undivided root holding pane 0.
  static uint32_t SaveSingle(VdaHandle element);
  // The root from the split of older documents (positions in 1/80
  // percent): undivided at 8000 on the orientation's axis, else divided at
  // position / 80 between panes 0 and 1 (pane 1 is made when missing).
  int FromOldSplit(int orientation, int horizontal, int vertical);

 private:
  struct Child {
    int16_t kind = kChildNone;
    CEditPane* pane = nullptr;
    CPaneSplitter* node = nullptr;
    void SetPane(CEditPane* p) {
      kind = p ? kChildPane : kChildNone;
      pane = p;
      node = nullptr;
    }
  };
  // Keeps one child alone: the other pane goes through the removal.
  void Merge(int kept);
  // The node's rectangle split along its orientation.
  void ChildRects(const RECT& rect, RECT* first, RECT* second, RECT* bar) const;
  static void LayoutChild(const Child& child, const RECT& rect);
  int16_t ChildIndex(const Child& child) const;
  bool ChildFromIndex(int16_t kind, int16_t index, Child* child) const;

  CDravView* view_;
  Unsplit unsplit_;
  std::unique_ptr<CSplitterBar> bar_;
  int16_t split_ = 0;
  int16_t orientation_ = kOrientationUnset;
  int16_t percent_ = 0;
  RECT rect_{};
  CPaneSplitter* parent_ = nullptr;
  Child first_;
  Child second_;
  bool enabled_ = true;
};
