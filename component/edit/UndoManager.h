// The document's undo manager: the undo lists of the document's edits and
// the mark of the state that was last saved.
//
// This holds what the document control and its figure access rely on so
// far: binding to the document (initialisation fails without one), the
// change note that forgets (0) or sets (1) the saved point, and undo groups.
// A group is opened with a category (2 insert, 3 placing a new frame, 49
// replacing and link changes, 57 clearing all pages) and brackets one
// undoable action: opening it begins a transaction on the four blocks of the
// bound page data, closing it commits them and keeps the group, aborting it
// rolls the blocks back byte for byte and discards the group. Undo records
// and replaying closed groups come with the edit commands.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "shared/PageSetRecord.h"

class CDravDoc;

// A closed or open undo group: the head a caller may pass again to continue
// the same group.
struct CUndoGroup {
  int category = 0;
  // How many times the group was opened (1, plus one per continuation).
  int openings = 0;
};

class CUndoManager {
 public:
  explicit CUndoManager(CDravDoc* document) : document_(document) {}

  bool Init();
  // 0: no undo or redo position counts as saved; 1: the current position is
  // the saved one.
  void NoteChange(int saved);
  bool IsAtSavedPoint() const { return atSavedPoint_; }

  // The page data a group's transaction covers: the store and the page set
  // (kept by pointer, so a page set the document takes over later is
  // covered too).
  void BindPageData(HFDM store, const shared::PageSetRecord* pageSet);

  // Opens a group of the category and answers its head. A head of a kept
  // group continues that group; while a group is open the open one is
  // answered and nothing new begins.
  CUndoGroup* BeginGroup(int category, CUndoGroup* head);
  // Closes the open group and keeps it; nothing without an open group.
  void EndGroup();
  // Rolls the page data back to the group's opening and discards the
  // group (a continued group loses only its continuation); nothing without
  // an open group.
  void AbortGroup();
  bool IsGroupOpen() const { return open_ != nullptr; }
  const std::vector<std::unique_ptr<CUndoGroup>>& GetGroups() const { return groups_; }

 private:
  void ForEachBlock(int (*operation)(uint32_t)) const;

  CDravDoc* document_;
  bool atSavedPoint_ = false;
  HFDM store_ = nullptr;
  const shared::PageSetRecord* pageSet_ = nullptr;
  std::vector<std::unique_ptr<CUndoGroup>> groups_;
  CUndoGroup* open_ = nullptr;
  // The open group is new (not a continuation of a kept one).
  bool openIsNew_ = false;
};
