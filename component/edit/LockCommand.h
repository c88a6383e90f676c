// The edit commands that lock and unlock the selected figures: they set,
// respectively clear, the locked bit (0x200) of the first word of every
// target figure record. The lock works on the unlocked figures of the
// selection (every command drops locked figures from its targets); the
// unlock on its locked ones, and raises 0x2020B21 when it holds none.
// Neither redraws: a figure looks the same locked or not.
#pragma once

#include <cstdint>

#include "edit/EditCommand.h"

class CLockCommand : public CEditCommand {
 public:
  explicit CLockCommand(CDravDoc* document) : CEditCommand(document) {}
  int GetRedrawMode() override { return kNoRedraw; }
  // 0 when a figure cannot be read or written.
  int Execute(void* argument) override;
  // The group of the lock head (13).
  void BeginUndoGroup(void* argument) override;

  // A redraw mode outside those the base redraws.
  static constexpr int kNoRedraw = 4;
};

class CUnlockCommand : public CEditCommand {
 public:
  explicit CUnlockCommand(CDravDoc* document) : CEditCommand(document) {}
  // The selection may be empty of unlocked figures: the locked ones count.
  int CheckTargets() override { return 1; }
  // No locked figure left raises 0x2020B21.
  int CheckTargetsExist() override;
  int GetRedrawMode() override { return CLockCommand::kNoRedraw; }
  // Keeps the locked figures only.
  int PrepareTargets() override;
  int Execute(void* argument) override;
  // The group of the unlock head (14).
  void BeginUndoGroup(void* argument) override;
};
