// The document's selection manager: four selection slots (0 the current
// selection, 1 the previous one, 2 the working one an edit works on, 3 the
// target of special picks) of the figures picked on the document's pages,
// and the feedback that shows them.
//
// This holds what the document control and its figure access rely on so
// far: binding to the document (initialisation fails without one), the
// figures of each slot as (page, figure index) in figure order, toggling a
// figure into the working slot, exchanging slots, making the working slot
// the current one, emptying a slot, hiding the feedback and running an
// edit command on the working selection. Picking figures on a pane, cached
// regions and drawing the handles come with the selection model.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "Selection.h"

class CDravDoc;
class CEditCommand;

class CSelectionManager {
 public:
  static constexpr int kSlotCount = 4;
  static constexpr int kCurrentSlot = 0;
  static constexpr int kPreviousSlot = 1;
  static constexpr int kWorkingSlot = 2;
  static constexpr int kSpecialTargetSlot = 3;

  explicit CSelectionManager(CDravDoc* document) : document_(document) {}

  // True when the manager is bound to a document.
  bool Init();
  CDravDoc* GetDocument() const { return document_; }
  // What runs when the current selection changes with notice: the
  // document's selection notice, given the new current count.
  void SetSelectionNotice(std::function<int(int)> notice) { notice_ = std::move(notice); }

  // The number of figures of a slot; 0 for an empty slot or one outside
  // 0 to 3.
  uint16_t GetSelectionCount(int slot) const;
  // The slot's selection; null for a slot outside 0 to 3.
  CSelection* GetSelection(int slot);
  // Empties a slot; for slot 0 the notice runs with 0.
  void ClearSlot(int slot);
  // Toggles the figure in the working slot: a figure of another page than
  // the slot's empties the slot first and moves it to that page. 1.
  int AddToWorkingSelection(int page, int figure);
  // Exchanges two slots' selections.
  void SwapSlots(int a, int b);
  // Rotates the slots: previous <- current, current <- slot (2 or 3), slot
  // <- the old previous. With notify 1 the notice runs with the new current
  // count and its answer is returned; otherwise 0. (The saved centre that
  // recordCentre asks for comes with the selection regions.)
  int MakeSlotCurrent(int slot, int recordCentre, int notify);
  int CommitWorkingSelection(int recordCentre, int notify) {
    return MakeSlotCurrent(kWorkingSlot, recordCentre, notify);
  }
  // Hides the handles and the selection overlay.
  void HideSelection() { feedbackShown_ = false; }
  // Shows the current selection's overlay and handles again.
  void UpdateSelectionDisplay() { feedbackShown_ = true; }
  bool IsFeedbackShown() const { return feedbackShown_; }
  // Runs command on the working selection with the argument record (or
  // null); false for an empty current selection or when the command
  // refuses or fails.
  bool ExecuteCommand(CEditCommand& command, void* record);

 private:
  CDravDoc* document_;
  std::array<CSelection, kSlotCount> slots_{};
  std::function<int(int)> notice_;
  bool feedbackShown_ = false;
};
