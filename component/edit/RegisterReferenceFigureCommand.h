// The command that registers the figures of its target as reference figure
// c: a composite of the targets (in figure order) named by the name given,
// written over reference figure c of the reference-figure page (page slot
// 0) or appended as a new one when c is the page's figure count.
//
// The composite holds plain copies of the targets.
// Not built yet: waits for the edit commands of reference figures, which
// bring the registration's own undo (the base's generic group serves until
// then) and the redraw of the reference figures that refer to c.
#pragma once

#include <cstdint>
#include <string>

#include "edit/EditCommand.h"

class CRegisterReferenceFigureCommand : public CEditCommand {
 public:
  // The page that keeps the reference figures.
  static constexpr int kReferencePage = 0;

  CRegisterReferenceFigureCommand(CDravDoc* document, int number, int modified, std::string name)
      : CEditCommand(document), number_(number), modified_(modified), name_(std::move(name)) {}

  int Execute(void* argument) override;
  int GetRedrawMode() override { return -1; }
  int AffectsReferenceFigures() override { return 1; }
  int RefreshesReferencePalette() override { return 1; }
  int GetNumber() const { return number_; }
  int WasModified() const { return modified_; }

 private:
  int number_;
  int modified_;
  std::string name_;
};
