// The group heads of the commands that reshape the selected figures in
// one step and are replayed for redo: turning special figures into plain
// ones (category 32), grouping (42), ungrouping (43) and breaking apart
// (44). Undo is that of the saved figures: the
// figures the command left are deleted and the copies taken before it put
// back. Redo takes the copies again and runs the command once more, the
// grouping commands without asking.
#pragma once

#include "edit/SavedFiguresUndo.h"

namespace undo_category {
inline constexpr int kDropSpecialParameters = 32;
inline constexpr int kTextEdit = 39;
inline constexpr int kGroupFigures = 42;
inline constexpr int kUngroupFigures = 43;
inline constexpr int kBreakApart = 44;
}  // namespace undo_category

class CReplayHeadUndo : public CSavedFiguresUndo {
 public:
  explicit CReplayHeadUndo(int category) : category_(category) {}
  int GetCategory() override { return category_; }
  int RedoChange(CDravDoc* document, CSelection* selection) override;

 private:
  int category_;
};

// The head of a change the text-frame editor makes to the selected text
// frames (category 39): undo is that of the saved figures.
// Not built yet: waits for the text-frame editor's run over the selected
// frames; until then redo fails and the undo list drops the redo history.
class CTextEditUndo : public CSavedFiguresUndo {
 public:
  int GetCategory() override { return undo_category::kTextEdit; }
  int RedoChange(CDravDoc*, CSelection*) override { return 0; }
};
