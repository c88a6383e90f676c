// CRecordEditCommand: the base of the edit commands that change the
// selected figures record by record. It walks the target from the highest
// figure number down and reaches into composites and fills down to the
// children their selection items name; the concrete command changes one
// plain record at a time (EditRecord) and checks the changed figure
// (AcceptFigure). A composite or fill takes its changed children back in
// place, moving the bytes after each child and the later offsets by the
// size change; the figure is written back in place, or deleted and
// inserted at the same number when its length changed, so that the figure
// order stays.
//
// A change that would make a composite longer than 28000 bytes raises
// 0x2020B3D, one that would make a fill longer than its 6500 (or an outline
// the fill cannot take) 0x2020CAB; the run then aborts the group, so that
// no figure is left half changed.
#pragma once

#include <cstdint>

#include "edit/EditCommand.h"
#include "interaction/items/SelectionItem.h"
#include "shared/DocumentErrorCode.h"

class CFillFigure;

class CRecordEditCommand : public CEditCommand {
 public:
  // EditRecord's and the walk's answers: done, a composite or a fill out of
  // room (each raised with its own code), or stop the whole command.
  static constexpr int kEdited = 0;
  static constexpr int kCompositeFull = 3;
  static constexpr int kFillFull = 4;
  static constexpr int kStop = 5;
  static constexpr shared::DocumentErrorCode kCompositeFullError = 0x2020B3D;
  static constexpr shared::DocumentErrorCode kFillFullError = 0x2020CAB;
  // The longest composite record.
  static constexpr uint32_t kMaxGroupBytes = 28000;

  explicit CRecordEditCommand(CDravDoc* document) : CEditCommand(document) {}

  // Changes one plain figure record in place; it may change the record's
  // length (within a simple record's 6500 bytes, or a composite's 28000
  // for one the command takes whole). kEdited or kStop.
  virtual int EditRecord(uint8_t* record, const PointRangeList& ranges) = 0;
  // The last check of a changed figure; 0 stops the command.
  virtual int AcceptFigure(CFigureObject* figure) = 0;
  // The concrete commands' refusal.
  virtual void RejectEdit() = 0;

  // 1 when every target was changed and written; 0 when a figure cannot be
  // loaded or written, a change stopped or a figure was not accepted. A
  // figure's own validation code is raised as a document error.
  int Execute(void* argument) override;

 protected:
  // Writes the changed figure back at its number; the item may follow the
  // changed record.
  virtual int WriteBack(CSelectionItem& item, CFigureObject* figure, uint16_t oldLength);
  // Whether a composite record goes to EditRecord whole instead of through
  // its selected children: none does here.
  virtual bool EditsCompositeWhole(const uint8_t*) const { return false; }

 private:
  int ApplyToRecord(CFigureObject* figure, const CSelectionItem& item);
  // The children named by item's child items, each changed and put back in
  // place, the bytes after it and the later offsets moved by its change.
  int ApplyToComposite(uint8_t* record, const CSelectionItem& item);
  int ApplyToFill(CFillFigure* fill, const CSelectionItem& item);
};
