// The edit commands that lock and unlock the selected figures: they set,
// respectively clear, the locked bit (0x200) of the first word of every
// selected figure record. Locked figures are what the unlock works on, so
// neither command drops them from its target as the other commands do.
#pragma once

#include <cstdint>

#include "edit/EditCommand.h"

class CFigureLockCommand : public CEditCommand {
 public:
  CFigureLockCommand(CDravDoc* document, bool lock) : CEditCommand(document), lock_(lock) {}
  // An empty target raises 0x2020B21.
  int CheckTargets() override;
  int PrepareTargets() override { return kPrepared; }
  // 0 when a figure cannot be read or written.
  int Execute(void* argument) override;
  // The group of the lock (13) or unlock (14) head.
  void BeginUndoGroup(void* argument) override;

 private:
  bool lock_;
};

class CLockFiguresCommand : public CFigureLockCommand {
 public:
  explicit CLockFiguresCommand(CDravDoc* document) : CFigureLockCommand(document, true) {}
};

class CUnlockFiguresCommand : public CFigureLockCommand {
 public:
  explicit CUnlockFiguresCommand(CDravDoc* document) : CFigureLockCommand(document, false) {}
};
