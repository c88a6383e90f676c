// The document's single entry point to undo. The manager holds two undo
// histories: the main list, and a second list used instead of it while the
// document's active view shows layout 3, so that changes made there have a
// history of their own. It chooses the list and forwards; the lists hold the
// groups, the nesting and the transaction on the page data.
//
// A figure-list record (category 62) always goes to the main list. Any
// other group goes to the list that is active when it opens and stays on it
// until it is closed or aborted, even when the layout changes meanwhile:
// the list of a group, undo or redo in progress is the current list.
#pragma once

#include <cstdint>
#include <memory>

#include "edit/UndoList.h"
#include "edit/UndoRecord.h"

class CDravDoc;

class CUndoManager {
 public:
  // Bound to the document, without lists until CreateLists.
  explicit CUndoManager(CDravDoc* document) : document_(document) {}
  ~CUndoManager() { DeleteLists(); }
  CUndoManager(const CUndoManager&) = delete;
  CUndoManager& operator=(const CUndoManager&) = delete;

  // Creates and initialises the second list, then the main list; 1 only
  // when both exist and initialise (0 without a document).
  int CreateLists();
  void DeleteLists();

  // The current list when set, else the second list while the active view
  // shows layout 3, else the main list.
  CUndoList* GetActiveList() const;
  // The main list for figure-list records, else the active list.
  CUndoList* GetListForCategory(int category) const;
  CUndoList* GetMainList() const { return mainList_.get(); }
  CUndoList* GetSecondList() const { return secondList_.get(); }

  // One nesting level on the active list; leaving the outermost commits the
  // transaction and marks the document modified. 1.
  int BeginOperation();
  int EndOperation();
  // Opens a group on the list for the category; the head, or null when a
  // level was open already (the open group covers this change) or no head
  // could be made.
  CUndoRecord* BeginGroup(int category, CUndoRecord* head);
  // Offers a record to the list for its category: with no level open it
  // heads a new group, which is then open, and is answered; otherwise it is
  // deleted and null answered.
  CUndoRecord* AddRecord(std::unique_ptr<CUndoRecord> record);
  // Closes the active list's level; the current list is forgotten, also
  // when an exception passes.
  void EndGroup();
  // The same closing in the shape of a callback, keeping the current list.
  int EndGroupCallback();
  // Leaves the active list's level; the outermost rolls the page data back
  // and removes the open group.
  void AbortGroup();
  // Undoes the active list's newest done group, respectively redoes its
  // next group, and fires the scroll-palette redraw of the active pane.
  void Undo(int unused);
  void Redo();
  int CanUndo() const;
  int CanRedo() const;
  // All bits set while the active list undoes or redoes a group.
  int IsReplaying() const;
  int GetNesting() const;
  // Both lists take the limit.
  void SetMaxLevels(int n);
  // The larger of the two lists' group counts.
  int GetHistoryCount() const;
  void ClearAll();
  void ClearActive();
  void ClearSecond();
  void MarkSavePoint(int flag);
  void UpdateCommandStates();
  // Keeps a later category-51 request from continuing the active list's
  // newest appended-figures group (category 3).
  void SealAppendGroup();
  void RegisterImageBlock(int kind, const uint8_t* record);
  void RegisterImageBlockOf(int kind, int index, int page);
  void RegisterImageBlocksFrom(int kind, int first, int page);

 private:
  // Makes list the current one for the call's duration.
  class CurrentListScope;

  // Runs a list step; when it entered the list's outermost level that list
  // becomes the current one.
  template <typename Step>
  auto OpenOn(CUndoList* list, Step step);

  CDravDoc* document_;
  std::unique_ptr<CUndoList> mainList_;
  std::unique_ptr<CUndoList> secondList_;
  CUndoList* currentList_ = nullptr;
};
