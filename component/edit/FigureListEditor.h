// CFigureListEditor: the operations on the document's list of reference
// figures, the composites of page slot 0 that reference figures (kind 12)
// on the other pages show by number. A small object the caller makes for
// one document. Every change is one undo group of its own, and keeps the
// references on the pages pointing at the entries they showed: moving
// entries renumbers them, deleting an entry deletes the references to it.
// Each operation answers false on failure, and a failure leaves the list
// and the pages as they were (the undo group is aborted, which rolls the
// page data back).
//
// Names are byte strings of the multibyte code page, at most 16 bytes,
// kept in the entry's group-name block; a given length may count the
// terminating NUL.
//
// The groups' head records (categories 62, 63, 65 and 67) keep copies of
// the list and of the references on the pages as they were before and
// after the change; undo and redo put one or the other back whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bwfdm/FdmTypes.h"

class CDravDoc;

class CFigureListEditor {
 public:
  // The page slot that holds the list.
  static constexpr int kListPage = 0;
  // Add's modes.
  static constexpr int kNewEntry = 1;
  static constexpr int kReplaceEntry = 2;
  static constexpr int kAppend = -1;
  // The undo categories of the list's groups.
  static constexpr int kStoreCategory = 62;
  static constexpr int kMoveCategory = 63;
  static constexpr int kDeleteCategory = 65;
  static constexpr int kRenameCategory = 67;

  CFigureListEditor() = default;
  explicit CFigureListEditor(CDravDoc* document) { Init(document); }
  void Init(CDravDoc* document) { document_ = document; }

  int GetCount() const;
  // The entry's name; empty for an entry without one.
  std::string GetName(int index) const;
  // The index of the entry of that name, or -1.
  int FindReferenceByName(const char* name, int length) const;
  // A composite of the figures named by the name, its reference rectangle
  // from corner 1 to corner 2 (relative to the page's top-left corner):
  // a new entry at index (kAppend: at the end) or the replacement of entry
  // index.
  bool Add(const std::vector<std::vector<uint8_t>>& figures, const char* name, int length,
           FDMPOINT corner1, FDMPOINT corner2, int index, int mode);
  // Deletes the listed entries and every reference to them.
  bool DeleteList(const int16_t* indices, int count);
  // Deletes every entry that no reference on the pages shows.
  bool DeleteUnused();
  // The listed entries, in list order, go before entry destination when it
  // lies before them, else after it.
  bool Move(const int16_t* indices, int count, int destination);
  // Move for a run of consecutive entries.
  bool MoveRange(const int16_t* indices, int count, int destination);
  bool Rename(int index, const char* name, int length);

 private:
  // Runs the change in an undo group of the category: closed when the
  // change answers true, aborted (rolled back) when it answers false or
  // throws.
  template <typename Change>
  bool InUndoGroup(int category, Change change);
  // Rewrites the list in the order of old indices and renumbers the
  // references; entries left out are deleted with their references.
  bool Reorder(const std::vector<int>& order);
  // References to old entry i are renumbered to renumber[i], or deleted
  // where it is -1.
  bool RenumberReferences(const std::vector<int>& renumber);
  bool ValidIndices(const int16_t* indices, int count) const;

  CDravDoc* document_ = nullptr;
};
