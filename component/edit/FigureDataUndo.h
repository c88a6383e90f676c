// The record of writing group names, texts and macros into the selected
// figures (category 8, offered by CGroupInfoCommand). It keeps one
// snapshot, the values written and, for every value given, each figure's
// former text (a reference figure's is that of the figure it refers to;
// an empty text where the figure had none). Undo writes each figure's
// former texts back, one figure at a time; redo writes the values again.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "edit/GroupInfoCommand.h"
#include "edit/SelectionUndo.h"

class CFigureDataUndo : public CSelectionUndo {
 public:
  static constexpr int kCategory = 8;

  explicit CFigureDataUndo(GroupInfoValues values) : values_(std::move(values)) {
    SetFlags(kSingleState);
  }
  int GetCategory() override { return kCategory; }
  // State 0 and the former texts of the values given.
  int Attach(CDravDoc* document) override;
  int UndoChange(CDravDoc* document, CSelection* selection) override;
  int RedoChange(CDravDoc* document, CSelection* selection) override;

  // The former values of figure i of state 0: the keys not written stay
  // unset.
  const GroupInfoValues& GetFormerValues(int i) const { return former_[static_cast<size_t>(i)]; }

 private:
  GroupInfoValues values_;
  std::vector<GroupInfoValues> former_;
};
