// CChangePlaneCommand: moves the selected figures onto another plane.
// Locked figures keep their plane. The plane bytes before the change are
// kept by the record of category 11, whose undo puts them back.
#pragma once

#include <cstdint>

#include "edit/EditCommand.h"

class CChangePlaneCommand : public CEditCommand {
 public:
  CChangePlaneCommand(CDravDoc* document, int16_t plane) : CEditCommand(document), plane_(plane) {}
  int16_t GetPlane() const { return plane_; }

  int Execute(void* argument) override;
  void BeginUndoGroup(void* argument) override;

 private:
  int16_t plane_;
};
