// The document's selection manager: four selection slots (0 the current
// selection, 2 the working one) of the figures picked on the document's
// pages, and the feedback that shows them.
//
// This holds what the document control relies on so far: binding to the
// document (initialisation fails without one), the figure count of each
// slot, adding a figure to the working slot and making it the current
// selection, emptying a slot, hiding the feedback and running a replace
// command on the working selection. The selections' items and drawing the
// handles come with the selection model.
#pragma once

#include <array>
#include <cstdint>

class CDravDoc;
class CEditCommand;

class CSelectionManager {
 public:
  static constexpr int kSlotCount = 4;
  static constexpr int kCurrentSlot = 0;
  static constexpr int kWorkingSlot = 2;

  explicit CSelectionManager(CDravDoc* document) : document_(document) {}

  // True when the manager is bound to a document.
  bool Init();
  CDravDoc* GetDocument() const { return document_; }

  // The number of figures of a slot; 0 for an empty slot or one outside
  // 0 to 3.
  uint16_t GetSelectionCount(int slot) const;
  void ClearSlot(int slot);
  // Adds a figure of a page to the working selection (slot 2).
  void AddToWorkingSelection(int page, int figureIndex);
  // The working selection becomes the current one (slot 0) and the working
  // slot is empty.
  void CommitWorkingSelection(int flag1, int flag2);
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
  std::array<uint16_t, kSlotCount> counts_{};
  bool feedbackShown_ = false;
};
