// One undo history of a document: the undo groups, oldest first, each
// represented by its head record; the undo position (the newest done group)
// and the redo position (the group after it); the level limit; the nesting
// count of open operations and groups; and the transaction that protects the
// document's page data while a change is made.
//
// The outermost level entered (an operation, a group, an offered record)
// begins a transaction on the four blocks of the document's page set and on
// the image blocks registered in the list's log; the outermost level left
// commits it, and an abort rolls the page data back. Levels entered inside
// an open one open nothing: the outermost head stands for the whole change.
//
// The document's OLE items take part through three sweeps, run right after
// the transaction begins, commits and rolls back; after a rollback the
// items are tied to their frames again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "edit/UndoRecord.h"
#include "bwmisc32/MiscBlock.h"

class CDravDoc;

// The categories the list itself tells apart.
namespace undo_category {
// Drawing heads: appended figures, selected after redo, and the head a
// later request of category 51 may continue.
inline constexpr int kAppend = 1;
inline constexpr int kAppendSelect = 2;
inline constexpr int kAppendContinued = 3;
// Generic heads: the records before and after (requested as 0 or 49), and
// the request that continues the newest appended-figures group or opens a
// generic head.
inline constexpr int kGenericRequest = 0;
inline constexpr int kSavedBeforeAfter = 49;
inline constexpr int kContinue = 51;
// A paste: the generic head that also undoes the masters appended to the
// master list.
inline constexpr int kPaste = 52;
// Figure-list edits, always kept on the main list.
inline constexpr int kFigureList = 62;
}  // namespace undo_category

class CUndoList {
 public:
  static constexpr int kDefaultMaxLevels = 100;
  // Bits of the list's flags.
  static constexpr uint32_t kReplaying = 0x1;
  static constexpr uint32_t kGroupOpen = 0x2;
  // Kinds of the log's entries: a block to free when the transaction
  // commits; a block about to be changed under its own transaction; and a
  // block made for the change, which the store keeps once the transaction
  // commits and which goes when a rollback takes its figure away again.
  static constexpr int kFreeOnCommit = 1;
  static constexpr int kChangedBlock = 2;
  static constexpr int kFreeOnRollback = 3;
  // The update codes of the undo and redo commands and of the command that
  // needs figures in the document.
  static constexpr uint32_t kUndoCode = 0x2020045;
  static constexpr uint32_t kRedoCode = 0x2020070;
  static constexpr uint32_t kFiguresPresentCode = 0x202005A;

  explicit CUndoList(CDravDoc* document);
  // Deletes every head and frees the log.
  ~CUndoList();
  CUndoList(const CUndoList&) = delete;
  CUndoList& operator=(const CUndoList&) = delete;

  // 0 without a document; creates the log (a memory failure raises). 1.
  int Init();

  // Nesting: 0 when the level entered or left is the outermost one.
  int Enter();
  int Leave();
  void BeginOperation();
  // The outermost level commits and marks the document modified.
  void EndOperation();
  void BeginTransaction();
  // Commits the page-set blocks, then frees (kind 1) or commits (kind 2)
  // the logged blocks; the log is emptied also when an exception passes.
  void CommitTransaction();
  // The commit of the page data and the logged blocks alone.
  void CommitPageData();
  // Rolls the page-set blocks and the changed logged blocks back, frees the
  // blocks made for the change, and commits; an exception clears the
  // history and passes on.
  void Rollback();
  // Logs the image block of an image-frame record (kind 15) with one of
  // the three kinds; kind 2 begins the block's own transaction at once.
  // Other records and kinds do nothing.
  void RegisterImageBlock(int kind, const uint8_t* record);
  // The same for figure index of page of the document's page set; a failed
  // read raises the store's error.
  void RegisterImageBlockOf(int kind, int index, int page);
  void RegisterImageBlocksFrom(int kind, int first, int page);

  // Groups. BeginGroup answers the open group's head, or null when a level
  // was open already or no head could be made (the history is then
  // cleared).
  CUndoRecord* BeginGroup(int category, CUndoRecord* head);
  // The record heads a new group when no level is open and answers it;
  // otherwise it is deleted and null answered.
  CUndoRecord* AddRecord(std::unique_ptr<CUndoRecord> record);
  void EndGroup();
  void AbortGroup();
  // Drop history: the open (or reopened) group; the done groups from the
  // undo position back; the redo groups; all of them; all of them with the
  // transaction committed and the command states posted.
  void DiscardOpenGroup();
  void DiscardUndoFrom();
  void DiscardRedo();
  void DeleteAllGroups();
  void ClearHistory();

  // Trims redo groups from the newest, then done groups from the oldest,
  // until at most n are left.
  void SetMaxLevels(int n);
  int GetMaxLevels() const { return maxLevels_; }
  int GetGroupCount() const { return static_cast<int>(groups_.size()); }
  // Clears the save-point marks of every head; with flag 1 the heads at the
  // undo and redo positions mark the current state as the saved one.
  void MarkSavePoint(int flag);
  void UpdateCommandStates();
  void UndoGroup();
  void RedoGroup();
  // The head of a new group of the category (the categories whose heads
  // exist); null for any other category.
  std::unique_ptr<CUndoRecord> CreateGroupHead(int category);

  // The heads at the undo and redo positions; null for none.
  CUndoRecord* GetUndoHead() const;
  CUndoRecord* GetRedoHead() const;
  bool IsReplaying() const { return (flags_ & kReplaying) != 0; }
  int GetNesting() const { return nesting_; }

 private:
  // The head an open request continues: the given head when it is the
  // newest done group's, and for category 51 the newest done group's
  // appended-figures head of category 3 that was not continued yet; null
  // otherwise. The answer carries the reopened flag.
  CUndoRecord* FindContinuedHead(int category, CUndoRecord* head);
  // Opens the group of head: owned is the head when it is new, null when
  // the list holds it already (reopened). Null when the head refused.
  CUndoRecord* AttachGroup(CUndoRecord* head, std::unique_ptr<CUndoRecord> owned);
  void CloseGroup();
  void DeleteOldestGroup();
  void ReplayGroup(bool redo);
  // Ties the items of the paste frames on the pages an undo or redo
  // reports (-1 for none) to where their frames stand now.
  void RefreshFrameItems(short firstPage, short secondPage);
  // Invalidates the marked areas of an undo or redo.
  void RedrawAreas(int mode, short firstPage, const FDMRECT& firstArea, short secondPage,
                   const FDMRECT& secondArea);
  void ForEachPageSetBlock(int (*operation)(MISCBLOCK)) const;
  // Calls visit (kind, block) for every entry of the log, newest first.
  template <typename Visit>
  void ForEachLogEntry(Visit visit) const;
  void EmptyLog();

  CDravDoc* document_;
  int32_t maxLevels_ = kDefaultMaxLevels;
  int32_t nesting_ = 0;
  // Oldest first; the first done_ groups are done, the rest are redo
  // groups.
  std::vector<std::unique_ptr<CUndoRecord>> groups_;
  size_t done_ = 0;
  // Entries of two u32 {kind, block}, newest first.
  MISCBLOCK blockLog_ = 0;
  uint32_t flags_ = 0;
};
