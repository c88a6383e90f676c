// The undo records of the document's page operations: one record per
// operation, made with the operation's arguments and added to the undo
// manager before the operation changes anything, so that the operation is
// one undo group. Clearing all pages opens its group by category
// (kClearPages) and gets its head from the undo list.
//
// Page operations push pages out of a group or overwrite them, so the page
// records keep whole copies of the pages they will lose: the figures in a
// page set of their own, the page settings, the background-page names and
// the view objects on those pages. Undo runs the opposite page operation
// (or takes away what was added) and then puts the copies back; redo runs
// the operation again with the stored arguments. The plane records keep
// figure copies or figure numbers instead.
//
// Pages are named as the document's page operations name them: a group
// (CDravDoc::kPageGroup or kBackPageGroup) and a 1-based position in it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "edit/SelectionUndo.h"
#include "edit/UndoRecord.h"
#include "shared/PageSetRecord.h"
#include "view/PagePlaneSettings.h"

namespace undo_category {
inline constexpr int kPages = 53;
inline constexpr int kDeletePages = 56;
inline constexpr int kClearPages = 57;
inline constexpr int kChangePlanes = 58;
inline constexpr int kRemovePlaneFigures = 59;
}  // namespace undo_category

class COleUtlItem;

// The base of the page records: the saved copies of a run of page slots
// and the leading count taken when the group opened.
class CPageUndo : public CUndoRecord {
 public:
  CPageUndo() = default;
  ~CPageUndo() override { FreeAll(); }

  // The first saved slot and the number of slots saved (0 for none).
  int GetFirstSavedSlot() const { return firstSlot_; }
  int GetSavedSlotCount() const { return static_cast<int>(pages_.size()); }

 protected:
  // Saves the last count pages of the group, which the operation pushes
  // out of it. 1 when every step succeeds.
  int CopyLastPages(CDravDoc* document, int group, int count);
  // Saves count pages of the group from position first on.
  int CopyPageRange(CDravDoc* document, int group, int first, int count);
  // What CopyPages saves: the figures; the page settings, background-page
  // names and view objects.
  static constexpr int kFigures = 1;
  static constexpr int kSettings = 2;
  // Saves the parts of the slots first..last. A failed store call raises
  // the store's error; what was saved is then freed.
  int CopyPages(CDravDoc* document, int first, int last, int parts);
  // Puts the copies back into their slots, in this order: figures (a paste
  // frame's item counts as added again and is tied to its frame; an image
  // frame gets a block of its own, so that the copy keeps its block for a
  // later undo), page settings and names, view objects. 0 at the first
  // failure.
  int RestorePages(CDravDoc* document);
  // The count of marked figures at the start of the first page when the
  // group opened: the leading count the page moves hand on.
  void TakeLeadingCount(CDravDoc* document);
  void FreeAll();

  // One 96-byte view-object record and the table index it had.
  struct SavedViewObject {
    uint32_t index = 0;
    std::array<uint8_t, 96> record{};
  };
  // The view objects on the slots first..last, in table order.
  static int ReadViewObjectsOn(CDravDoc* document, int first, int last,
                               std::vector<SavedViewObject>* out);
  // Writes each saved record back over the entry at its index when that
  // entry stands on the same page.
  static int RewriteViewObjects(CDravDoc* document, const std::vector<SavedViewObject>& saved);

  int16_t leadingCount_ = 0;

 private:
  struct SavedPage {
    // The figures that are image frames, with the block each copy owns.
    std::vector<std::pair<int, uint32_t>> imageFrames;
    // The figures that are paste frames.
    std::vector<int> pasteFrames;
    bool hasSettings = false;
    PagePlaneSettings settings;
    std::u16string name;
  };

  int SaveFigures(CDravDoc* document, int first, int last);
  int RestoreFigures(CDravDoc* document);
  void RestoreSettings(CDravDoc* document);
  int RestoreViewObjects(CDravDoc* document);

  int16_t firstSlot_ = 0;
  int parts_ = 0;
  bool hasCopy_ = false;
  shared::PageSetRecord copy_{};
  CDravDoc* copyDocument_ = nullptr;
  std::vector<SavedPage> pages_;
  std::vector<SavedViewObject> viewObjects_;
  // The OLE items of the paste frames on the saved pages, one use each.
  std::vector<COleUtlItem*> heldItems_;
};

// Inserting count empty pages at position: undo deletes them and puts the
// pages the insertion pushed out of the group back at its end.
class CInsertPagesUndo : public CPageUndo {
 public:
  CInsertPagesUndo(int group, int position, int count)
      : group(group), position(position), count(count) {}
  int GetCategory() override { return undo_category::kPages; }
  int Attach(CDravDoc* document) override;
  int Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override;
  int Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override;

  const int16_t group, position, count;
};

// Deleting count pages from position first: delete mode 1 removes them
// (undo inserts empty pages there first), any other value empties them.
class CDeletePagesUndo : public CPageUndo {
 public:
  CDeletePagesUndo(int group, int first, int count, int deleteMode)
      : group(group), first(first), count(count), deleteMode(deleteMode) {}
  int GetCategory() override { return undo_category::kDeletePages; }
  int Attach(CDravDoc* document) override;
  int Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override;
  int Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override;

  const int16_t group, first, count;
  const int32_t deleteMode;
};

// Moving the pages first..last of a group before position destination. A
// move into the other group pushes as many pages out of it, which the
// record saves; undo moves the pages back and puts those pages back.
class CMovePagesUndo : public CPageUndo {
 public:
  CMovePagesUndo(int sourceGroup, int first, int last, int destinationGroup, int destination)
      : sourceGroup(sourceGroup),
        first(first),
        last(last),
        destinationGroup(destinationGroup),
        destination(destination) {}
  int GetCategory() override { return undo_category::kPages; }
  int Attach(CDravDoc* document) override;
  int Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override;
  int Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override;

  const int16_t sourceGroup, first, last, destinationGroup, destination;

 private:
  // What a move into the other group changes on the moved pages and the
  // opposite move does not give back: the names of background pages, which
  // pages hold none, and the view objects' mark of a move to the pages
  // (which a move from the pages to the background pages sets on its way
  // back).
  std::vector<std::u16string> movedNames_;
  std::vector<SavedViewObject> movedViewObjects_;
};

// Copying the pages first..last repeat times to destination: insert mode 1
// inserts the copies as pages (undo deletes them and puts the pages pushed
// out back); any other mode adds their figures to the existing pages (undo
// deletes, from each target page's end, as many figures as its source page
// holds). The paste frames among the copies are linked at the first undo,
// so that redo binds them to the same items again.
class CCopyPagesUndo : public CPageUndo {
 public:
  CCopyPagesUndo(int sourceGroup, int first, int last, int destinationGroup, int destination,
                 int repeat, int insertMode)
      : sourceGroup(sourceGroup),
        first(first),
        last(last),
        destinationGroup(destinationGroup),
        destination(destination),
        repeat(repeat),
        insertMode(insertMode) {}
  ~CCopyPagesUndo() override;
  int GetCategory() override { return undo_category::kPages; }
  int Attach(CDravDoc* document) override;
  int Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override;
  int Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override;

  const int16_t sourceGroup, first, last, destinationGroup, destination, repeat, insertMode;

 private:
  // The target slot of source position i in repetition r.
  int TargetSlot(CDravDoc* document, int i, int r) const;
  int GatherLinks(CDravDoc* document);
  bool linksGathered_ = false;
  std::vector<OleFrameLink> links_;
};

// Clearing every page: the figures of every page up to the last one that
// held any are saved; undo puts them back.
class CClearPagesUndo : public CPageUndo {
 public:
  int GetCategory() override { return undo_category::kClearPages; }
  int Attach(CDravDoc* document) override;
  int Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override;
  int Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override;
};

// Deleting the figures of the planes in the mask (bit n-1 for plane n)
// from count slots from first. The record keeps a copy of each figure the
// operation deletes and notes the pages it removes (delete mode 1 removes
// a page left empty); undo inserts empty pages for those, gives them their
// settings, names and view objects back, then puts the figures back at
// their numbers.
class CRemovePlaneFiguresUndo : public CPageUndo {
 public:
  CRemovePlaneFiguresUndo(int first, int count, uint16_t planeMask, int deleteMode)
      : first(first), count(count), planeMask(planeMask), deleteMode(deleteMode) {}
  ~CRemovePlaneFiguresUndo() override;
  int GetCategory() override { return undo_category::kRemovePlaneFigures; }
  int Attach(CDravDoc* document) override;
  int Close(CDravDoc* document) override;
  int Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override;
  int Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override;

  const int16_t first, count;
  const uint16_t planeMask;
  const int16_t deleteMode;

 private:
  struct PageEntry {
    int16_t slot = 0;
    bool emptied = false;
    // Ascending figure numbers and the copies taken of them.
    std::vector<int16_t> numbers;
    std::vector<FigureCopy> copies;
  };
  void FreeEntries();
  std::vector<PageEntry> entries_;
};

// The figures of a page whose plane was one of the old numbers took the
// matching new number. The record lists, per old number, the figures that
// had it when the group opened; undo gives each its old number back, the
// last first, redo renumbers again.
class CChangePlanesUndo : public CUndoRecord {
 public:
  CChangePlanesUndo(int page, std::vector<int16_t> oldNumbers, std::vector<int16_t> newNumbers)
      : page(page), oldNumbers(std::move(oldNumbers)), newNumbers(std::move(newNumbers)) {}
  int GetCategory() override { return undo_category::kChangePlanes; }
  // Lists the figures of each old number; 0 when a figure cannot be read.
  int Attach(CDravDoc* document) override;
  int Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override;
  int Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override;

  const int16_t page;
  const std::vector<int16_t> oldNumbers, newNumbers;

 private:
  // Per old number, the figures that had it, ascending.
  std::vector<std::vector<int16_t>> figures_;
};
