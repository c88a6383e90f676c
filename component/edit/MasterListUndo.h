// The heads of the undo groups of the reference master list's edits
// (FigureListEditor.h). Each keeps what its operation needs to run again
// and what its inverse needs, and both undo and redo call the editor
// again; after every undo and redo the reference-figure palette is told to
// redisplay. The records redraw through the operations they run.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "edit/UndoRecord.h"

class CFigureListEditor;

// What every master record shares: the editor call and the palette's
// redisplay around it.
class CMasterListUndo : public CUndoRecord {
 public:
  int Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) final;
  int Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) final;

 protected:
  virtual int UndoWith(CDravDoc* document, CFigureListEditor& editor) = 0;
  virtual int RedoWith(CDravDoc* document, CFigureListEditor& editor) = 0;
  // A copy of the figure for the record to keep; empty when the store
  // cannot read it (its raise is taken here: the editor answers 0 then).
  FigureCopy SavedCopy(CDravDoc* document, int16_t page, int16_t index);
};

// A master stored: inserted (mode 1, also an append) or replaced (mode 2).
class CMasterStoreUndo : public CMasterListUndo {
 public:
  static constexpr int kCategory = 62;
  // An index outside the list records an append: mode 1 at the count.
  CMasterStoreUndo(CDravDoc* document, int mode, int index);
  int GetCategory() override { return kCategory; }
  // Mode 2 keeps a copy of the master about to be replaced.
  int Attach(CDravDoc* document) override;
  int16_t GetMode() const { return mode_; }
  int16_t GetIndex() const { return index_; }

 protected:
  int UndoWith(CDravDoc* document, CFigureListEditor& editor) override;
  int RedoWith(CDravDoc* document, CFigureListEditor& editor) override;

 private:
  int16_t mode_;
  int16_t index_;
  FigureCopy former_;
  FigureCopy new_;
};

class CMasterMoveUndo : public CMasterListUndo {
 public:
  static constexpr int kCategory = 63;
  CMasterMoveUndo(const int16_t* numbers, int count, int position);
  int GetCategory() override { return kCategory; }

 protected:
  // Each moved master goes back to its own number, also when the moved
  // masters were not neighbours.
  int UndoWith(CDravDoc* document, CFigureListEditor& editor) override;
  int RedoWith(CDravDoc* document, CFigureListEditor& editor) override;

 private:
  std::vector<int16_t> numbers_;  // ascending
  int16_t position_;
};

class CMasterSwapUndo : public CMasterListUndo {
 public:
  static constexpr int kCategory = 64;
  CMasterSwapUndo(int first, int second)
      : first_(static_cast<int16_t>(first)), second_(static_cast<int16_t>(second)) {}
  int GetCategory() override { return kCategory; }

 protected:
  int UndoWith(CDravDoc* document, CFigureListEditor& editor) override;
  int RedoWith(CDravDoc* document, CFigureListEditor& editor) override;

 private:
  int16_t first_;
  int16_t second_;
};

// Masters deleted with the references that showed them.
class CMasterDeleteUndo : public CMasterListUndo {
 public:
  static constexpr int kCategory = 65;
  int GetCategory() override { return kCategory; }
  // Copies of the listed masters before they go; 0 when one cannot be read.
  int SaveMasters(CDravDoc* document, const int16_t* numbers, int count);
  // A copy of the reference about to be deleted; 0 when it cannot be read.
  int AddDeletedReference(CDravDoc* document, int16_t page, int16_t index);

 protected:
  // The masters go back at their numbers, then the references at theirs,
  // each page's lowest number first so that every one lands where it stood.
  int UndoWith(CDravDoc* document, CFigureListEditor& editor) override;
  int RedoWith(CDravDoc* document, CFigureListEditor& editor) override;

 private:
  struct Reference {
    int16_t index;
    int16_t page;
    FigureCopy copy;
  };
  std::vector<int16_t> numbers_;  // ascending
  std::vector<FigureCopy> copies_;
  std::vector<Reference> references_;
};

// References pointed at another master.
class CMasterRetargetUndo : public CMasterListUndo {
 public:
  static constexpr int kCategory = 66;
  CMasterRetargetUndo(const int16_t* numbers, int count, int newMaster);
  int GetCategory() override { return kCategory; }
  // The reference's record before the change; 0 when it cannot be read.
  int AddChangedReference(CDravDoc* document, int16_t page, int16_t index);

 protected:
  // Puts every changed reference back as it was: master number and
  // placement offsets.
  int UndoWith(CDravDoc* document, CFigureListEditor& editor) override;
  int RedoWith(CDravDoc* document, CFigureListEditor& editor) override;

 private:
  struct Reference {
    int16_t page;
    int16_t index;
    FigureCopy former;
  };
  std::vector<int16_t> numbers_;
  int16_t newMaster_;
  std::vector<Reference> references_;
};

class CMasterRenameUndo : public CMasterListUndo {
 public:
  static constexpr int kCategory = 67;
  static constexpr size_t kNameBytes = 17;
  using Name = std::array<char, kNameBytes>;
  // Keeps at most 17 bytes of the new name and reads the former one.
  CMasterRenameUndo(CDravDoc* document, int number, int length, const char* newName);
  int GetCategory() override { return kCategory; }
  const Name& GetFormerName() const { return former_; }
  const Name& GetNewName() const { return new_; }

 protected:
  int UndoWith(CDravDoc* document, CFigureListEditor& editor) override;
  int RedoWith(CDravDoc* document, CFigureListEditor& editor) override;

 private:
  int16_t number_;
  Name former_{};
  Name new_{};
};
