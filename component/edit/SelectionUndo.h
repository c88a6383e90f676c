// The base of the records that keep two snapshots of the working selection
// (slot 2 of the selection manager): state 0 taken when the group opens,
// the figures the change works on, and state 1 taken when it closes, the
// figures it left. Undo rebuilds state 1 as the working selection and hands
// it to UndoChange, which restores the change and refills the selection
// with state 0; redo does the opposite with RedoChange. A state keeps the
// figure numbers in ascending order, or deep copies of the items when the
// captured selection had selection code bit 0x80 (items with child items
// and points) or holds selected points or child items.
//
// A record whose replayed command makes paste frames keeps frame links for
// them: each names a frame's page and number and the OLE item it shows,
// and holds one use of the item until the record goes, so that redo can
// bind the frames it makes again to the same items.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "interaction/items/SelectionItem.h"
#include "edit/UndoRecord.h"

class CSelection;
class COleUtlItem;

// A paste frame and the OLE item it shows.
struct OleFrameLink {
  uint16_t page = 0;
  uint16_t number = 0;
  COleUtlItem* item = nullptr;
};

class CSelectionUndo : public CUndoRecord {
 public:
  // The states.
  static constexpr int kBefore = 0;
  static constexpr int kAfter = 1;
  // The selection code bit whose selections are kept as item copies.
  static constexpr uint32_t kItemCopiesCode = 0x80;

  // Undo and redo rebuild the selections on the states' pages.
  int Attach(CDravDoc* document) override;
  int Close(CDravDoc* document) override;
  int Undo(CDravDoc* document, short* firstPage, FDMRECT* firstArea, short* secondPage,
           FDMRECT* secondArea) override;
  int Redo(CDravDoc* document, short* firstPage, FDMRECT* firstArea, short* secondPage,
           FDMRECT* secondArea) override;
  int RestoresPage() override { return 1; }
  // The page of the state when it has figures, else the other state's when
  // that has, else 9.
  short GetPageToShow(int state) override;

  // Restore (undo) or re-apply (redo) the change on the selection of one
  // state; each leaves the other state in the selection. The base does
  // nothing.
  virtual int UndoChange(CDravDoc* document, CSelection* selection) { return 1; }
  virtual int RedoChange(CDravDoc* document, CSelection* selection) { return 1; }
  // Fills the selection (emptied first), or without one the working
  // selection, with the state's figures; with kSingleState always state 0.
  // Null when the working slot cannot be prepared or a figure cannot be
  // added.
  virtual CSelection* BuildSelection(CDravDoc* document, int state, CSelection* selection);

  int16_t GetStatePage(int state) const { return states_[state].page; }
  int GetStateCount(int state) const { return states_[state].count; }
  // Figure number i of the state.
  int GetFigureNumber(int state, int i) const;

 public:
  ~CSelectionUndo() override { FreeAll(); }

  // The frame links the record holds.
  const std::vector<OleFrameLink>& GetOleFrameLinks() const { return links_; }

  // Binds every linked frame to its item again after a replayed command
  // made the frames anew: the item is flagged added, its number written at
  // byte 84 of the frame and the frame's rectangle given to the item. 0 at
  // the first failed read or write.
  static int RelinkOleFrames(CDravDoc* document, const std::vector<OleFrameLink>& links);

 protected:
  // Takes the working selection, sorted by figure number, as the state; 0
  // without document or selection manager or when memory runs out (both
  // states are then freed), 1 when there is no working selection. With
  // frames 1 it then links the paste frames of the selection
  // (SaveOleFrameLinks) and answers that result.
  int CaptureSelection(CDravDoc* document, int state, int withFrames = 0);
  // Adds one link, holding one use of the item, per paste frame of the
  // selection; 0 when a figure cannot be read or names no item.
  int SaveOleFrameLinks(CDravDoc* document, const CSelection& selection);
  // Gives back the uses of the links and drops them.
  void FreeOleFrameLinks();
  // Deletes the state's figures, now given by the selection, through the
  // delete command's own step (no undo group, no redraw); 1 when the state
  // holds none.
  int DeleteStateFigures(CDravDoc* document, int state, CSelection* selection, int flag);
  void FreeState(int state);
  void FreeAll();

 private:
  struct State {
    int16_t page = 0;
    int16_t count = 0;
    std::vector<int16_t> numbers;
    std::vector<std::unique_ptr<CSelectionItem>> items;
  };

  // Undo (from state 1) or redo (from state 0).
  int Replay(CDravDoc* document, bool redo, short* firstPage, FDMRECT* firstArea, short* secondPage,
             FDMRECT* secondArea);
  void SaveNumbers(int state, CSelection& selection);
  void SaveItems(int state, const CSelection& selection);

  std::array<State, 2> states_;
  std::vector<OleFrameLink> links_;
};
