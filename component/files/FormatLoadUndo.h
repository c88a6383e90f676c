// The undo group head of LoadFormat: the settings the document had before
// the formats were loaded, and those it had after, so that undo puts the
// earlier formats back and redo the loaded ones. LoadFormat changes no
// figures; the group holds nothing else.
#pragma once

#include <optional>
#include <utility>

#include "edit/UndoRecord.h"
#include "files/DocumentSettingsCopy.h"

class CFormatLoadUndo : public CUndoRecord {
 public:
  // A category no other group head uses (62-67 are the master list's
  // records, 68-71 the attribute pairs').
  static constexpr int kCategory = 72;

  // before: the settings as they were when the group opened.
  explicit CFormatLoadUndo(CDocumentSettingsCopy before) : before_(std::move(before)) {}

  int GetCategory() override { return kCategory; }
  // The loaded settings, taken when the group closes.
  int Close(CDravDoc* document) override;
  int Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override;
  int Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override;

 private:
  CDocumentSettingsCopy before_;
  std::optional<CDocumentSettingsCopy> after_;
};
