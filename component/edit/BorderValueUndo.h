// The record of lightening or darkening the line colour of the selected
// figures (category 41). It keeps copies of the figures before the change;
// redo runs the command again with the percentage and with the direction
// the command was given, which its constructor does not take: without it a
// redo could lighten what the change darkened.
#pragma once

#include <cstdint>
#include <memory>

#include "edit/BorderValueCommand.h"
#include "edit/SavedFiguresUndo.h"

class CBorderValueUndo : public CSavedFiguresUndo {
 public:
  static constexpr int kCategory = 41;

  CBorderValueUndo(int32_t percentage, int direction)
      : percentage_(percentage), direction_(direction) {}
  int GetCategory() override { return kCategory; }
  int RedoChange(CDravDoc* document, CSelection* selection) override;
  // The command redo runs: the percentage and the direction of the change.
  std::unique_ptr<CApplyBorderValueCommand> MakeCommand(CDravDoc* document) const;

 private:
  int32_t percentage_;
  int direction_;
};
