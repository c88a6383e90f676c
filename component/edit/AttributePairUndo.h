// The records of a search and replace of attributes over whole pages: line
// (category 68), dot (69) and fill (70). The record keeps, per page that
// held figures when it was made, the numbers and copies of the figures the
// replacement changed; undo deletes those figures and puts the copies back
// (the copies stay held for the next undo), redo runs the replacement again
// on the same figures with the search and replace values the record kept.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "edit/AttributeUndo.h"
#include "edit/UndoRecord.h"

class CSelection;

// The figures of one page that a replacement changed.
struct PageFigures {
  int16_t count = 0;
  int16_t page = 0;
  std::vector<int16_t> numbers;
  std::vector<FigureCopy> copies;
};

class CAttributePairUndo : public CUndoRecord {
 public:
  // The selection code of the selections the record rebuilds.
  static constexpr uint32_t kEntrySelectionCode = 1024;

  ~CAttributePairUndo() override { FreeEntries(); }

  // One empty entry per page of the range that holds figures, ascending:
  // the selection's page, else page, else (page -1) every page from the
  // first background page to the last page. 1.
  int CollectPages(CDravDoc* document, const CSelection* selection, int page);
  // The selection's figures (numbers in list order and copies) into the
  // entry of its page; 0 when there is none or a copy cannot be taken (the
  // entries are then freed), 1 for an empty selection.
  int SaveSelectionFigures(CDravDoc* document, CSelection& selection);
  // The same with the whole records of some figures already read: known(n)
  // gives figure n's record as the store holds it, or an empty span when
  // it was not read. Frames are always read again (their copies keep their
  // text, item or image block).
  int SaveSelectionFigures(CDravDoc* document, CSelection& selection,
                           const std::function<std::span<const uint8_t>(int)>& known);

  int Undo(CDravDoc* document, short* firstPage, FDMRECT* firstArea, short* secondPage,
           FDMRECT* secondArea) override;
  int Redo(CDravDoc* document, short* firstPage, FDMRECT* firstArea, short* secondPage,
           FDMRECT* secondArea) override;
  // Runs the replacement again on the selection with the values kept.
  virtual int ApplyChange(CDravDoc* document, CSelection* selection) = 0;

  const std::vector<PageFigures>& GetEntries() const { return entries_; }

 protected:
  // The working selection of the entry's page with the entry's figures,
  // the last added first at the head; null (the selection emptied) when a
  // figure cannot be added.
  CSelection* BuildEntrySelection(CDravDoc* document, const PageFigures& entry);
  void FreeEntries();

 private:
  // Puts the entry's copies back in place of its figures; 0 on a failure.
  int RestoreEntry(CDravDoc* document, const PageFigures& entry);

  std::vector<PageFigures> entries_;
};

class CReplaceBorderUndo : public CAttributePairUndo {
 public:
  static constexpr int kCategory = 68;

  int GetCategory() override { return kCategory; }
  // The values of both sets, their user line styles included.
  void Capture(const CBorder& search, const CBorder& replace);
  int ApplyChange(CDravDoc* document, CSelection* selection) override;

 private:
  struct Values {
    uint32_t color = 0xFFFFFFFF;
    int16_t lineStyle = -1;
    double weight = -1.0;
    std::array<uint8_t, 6> userLineStyle{};
  };
  Values search_;
  Values replace_;
};

class CReplaceDotUndo : public CAttributePairUndo {
 public:
  static constexpr int kCategory = 69;

  int GetCategory() override { return kCategory; }
  void Capture(const CDotAppearance& search, const CDotAppearance& replace);
  int ApplyChange(CDravDoc* document, CSelection* selection) override;

 private:
  struct Values {
    uint32_t color = 0xFFFFFFFF;
    int16_t dotStyle = -1;
    int16_t weight = -1;
  };
  Values search_;
  Values replace_;
};

class CReplaceInteriorUndo : public CAttributePairUndo {
 public:
  static constexpr int kCategory = 70;

  int GetCategory() override { return kCategory; }
  void Capture(const CInterior& search, const CInterior& replace);
  int ApplyChange(CDravDoc* document, CSelection* selection) override;

 private:
  SavedInterior search_;
  SavedInterior replace_;
};
