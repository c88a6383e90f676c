// CFigureListEditor: the operations on the document's list of reference
// masters, the named composites of page slot 0 that reference figures
// (kind 12) on the other pages show by number (the u16 at byte 8 of the
// reference). A small object the caller makes for one document.
//
// References hold bare numbers, so every change of the list's order
// renumbers the references on all pages in the same step; deleting a
// master deletes the references to it. Each public operation is one undo
// group headed by a master record (MasterListUndo.h), answers 1 when done
// and raises a document error otherwise; a failure aborts the group, which
// rolls the page data back. Called while a group is open (the records'
// undo and redo), an operation works inside that group without a record.
//
// A master is a composite whose plane byte is 255, whose name is the
// 16-byte block of key 1 (read back into a 17-byte zero-filled buffer) and
// whose two points are the i32 pairs at bytes 44/48 (first) and 36/40
// (second).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "edit/UndoRecord.h"
#include "shared/PageSetRecord.h"

class CDravDoc;
class CUndoManager;
class CMasterDeleteUndo;
class CMasterRetargetUndo;

class CFigureListEditor {
 public:
  // The page slot that holds the list.
  static constexpr int kListPage = 0;
  // StoreEntry's modes.
  static constexpr int kInsertMode = 1;
  static constexpr int kReplaceMode = 2;
  // The most masters the list holds; a replacement in a full list happens
  // in place.
  static constexpr int kMaxMasters = 999;
  // The most children a registered composite holds.
  static constexpr int kMaxChildren = 200;
  static constexpr uint8_t kMasterPlane = 255;
  static constexpr int kNameBytes = 16;
  // The names as the records keep them, with room for the terminating NUL.
  static constexpr int kNameBufferBytes = 17;

  static constexpr int32_t kErrNameUsed = 0x2020D7F;
  static constexpr int32_t kErrAllUsed = 0x2020D80;
  static constexpr int32_t kErrPasteFrame = 0x2020D7A;
  static constexpr int32_t kErrImageFrame = 0x2020D79;
  static constexpr int32_t kErrTooManyFigures = 0x2020B3C;
  static constexpr int32_t kErrChildOrName = 0x2020B3D;
  static constexpr int32_t kErrBuiltName = 0x2020BAD;
  static constexpr int32_t kErrNoComposite = 0x20209BD;
  static constexpr int32_t kErrStore = 0x2020BC2;

  CFigureListEditor() = default;
  explicit CFigureListEditor(CDravDoc* document) { Init(document); }
  void Init(CDravDoc* document);

  int GetCount() const;
  // The master's name; empty for a master without one.
  std::string GetName(int number) const;
  // The number of the master of that name (compared up to length or a NUL
  // in the given name), -1 when none. A given name of more than 16 bytes
  // never matches.
  int16_t FindReferenceByName(const char* name, int length) const;

  // The figures on page 1 of the source page set become a master named
  // name: a single composite is taken as it is, other figures are gathered
  // into a new composite (at most 200, no paste or image frames). Mode 1
  // inserts it as number position, mode 2 replaces master position; a
  // position outside the list appends. The At form also sets the points.
  int RegisterMaster(const shared::PageSetRecord& source, const char* name, int length,
                     int position, int mode);
  int RegisterMasterAt(const shared::PageSetRecord& source, const char* name, int length,
                       FDMPOINT first, FDMPOINT second, int position, int mode);
  // Deletes the listed masters and every reference to them.
  int DeleteMasters(const int16_t* numbers, int count);
  // Deletes the masters no reference uses; raises 0x2020D80 when all are.
  int DeleteUnusedMasters();
  // The listed masters, in list order, go before master target (a number
  // of the list before the move; the count appends).
  int MoveMasters(const int16_t* numbers, int count, int target);
  int SwapMasters(int a, int b);
  // Every unlocked reference to a listed master shows master newNumber,
  // placed where its old master's top-left corner was.
  int RetargetReferences(const int16_t* numbers, int count, int newNumber);
  int RenameMaster(int number, const char* name, int length);

  // Stores a master record: mode 1 inserts it as number position, mode 2
  // replaces master position, any other mode stores nothing and answers
  // the mode; a position outside the list appends. Works in the caller's
  // group (the store records call it to undo and redo).
  int StoreEntry(FigureCopy record, int position, int mode);

 private:
  using Map = std::vector<int16_t>;

  // The common frame of an operation: busy section, record, work, group
  // closed or aborted.
  template <typename Work>
  int InGroup(std::unique_ptr<CUndoRecord> record, Work work);
  int RegisterEntry(const shared::PageSetRecord& source, const char* name, int length, int position,
                    int mode, const FDMPOINT* first, const FDMPOINT* second);
  int RegisterComposite(const shared::PageSetRecord& source, const char* name, int length,
                        int position, int mode, const FDMPOINT* first, const FDMPOINT* second);
  int RegisterFigures(const shared::PageSetRecord& source, int figures, const char* name,
                      int length, int position, int mode, const FDMPOINT* first,
                      const FDMPOINT* second);
  int InsertEntryAt(FigureCopy& record, int position);
  int ReplaceEntryAt(FigureCopy& record, int position);
  void DeleteEntriesAndReferences(const int16_t* numbers, int count, CMasterDeleteUndo* record);
  // false when the record cannot save a reference it is to change; other
  // failures raise 0x2020BC2.
  bool RetargetReferencesTo(const int16_t* numbers, int count, int target, bool reposition,
                            CMasterRetargetUndo* record);
  int RenumberReferences(const Map& map);
  void RenumberOrDeleteReferences(const Map& map, CMasterDeleteUndo* record);
  std::vector<int16_t> FindUnusedEntries();
  void MoveEntriesList(const int16_t* numbers, int count, int target);
  void SwapEntryRecords(int a, int b);
  // The whole master record; raises 0x2020BC2 when it cannot be read.
  FigureCopy ReadEntry(int number);
  // Takes entry from out of the list and puts record (read from it) in at
  // to, its texts kept.
  bool MoveEntry(int from, const FigureCopy& record, int to);
  // Clears the current selection, whose figure numbers the change moves.
  void ClearSelection();
  bool ValidNumbers(const int16_t* numbers, int count) const;

  CDravDoc* document_ = nullptr;
  CUndoManager* undoManager_ = nullptr;
};
