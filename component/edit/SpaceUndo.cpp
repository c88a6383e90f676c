/*
 * Replays a space shift in both directions from data kept when the shift was first made. An insert
 * record holds copies of the figures that the shift deletes, and ownership of those copies passes
 * back and forth between record and store with each undo and redo. A remove record needs only
 * figure numbers and an offset, and replays the move as a drag command. SaveFigures must run
 * before the first undo, while the collected numbers still name the right figures.
 */
#include "edit/SpaceUndo.h"

#include <cstdlib>

#include "edit/DragTransformCommand.h"
#include "interaction/Selection.h"
#include "interaction/SpaceEditor.h"
#include "shell/DravDoc.h"

namespace {

// A figure number with bit 15 set names no figure of a page.
constexpr int kBadNumberBit = 0x8000;

}  // namespace

// Insert.

CSpaceInsertRecord::CSpaceInsertRecord(int16_t page, FDMPOINT start, FDMPOINT end, int direction,
                                       int region, uint16_t planeMask, int flag)
    : CSpaceRecord(page),
      start_(start),
      end_(end),
      direction_(static_cast<int16_t>(direction)),
      region_(static_cast<int16_t>(region)),
      planeMask_(planeMask),
      flag_(flag) {}

// Copies still held here belong to the record, so they are released together with their contents;
// Undo passes 0 instead, once the store has taken them over.
CSpaceInsertRecord::~CSpaceInsertRecord() {
  for (Saved& saved : saved_) ReleaseFigureCopy(saved.copy, 1);
}

int CSpaceInsertRecord::SaveFigures(CDravDoc* document, CSelection* selection) {
  saved_.clear();
  for (CSelection::Position node = selection->Head(); node != selection->End();) {
    const int number = selection->NextFigureNumber(node);
    if (number < 0 || (number & kBadNumberBit)) break;
    FigureCopy copy = ReadFigureCopy(document, page_, static_cast<int16_t>(number), 1);
    if (copy.empty()) break;
    saved_.push_back({static_cast<int16_t>(number), std::move(copy)});
  }
  // All or nothing: the loop stops at the first figure that cannot be kept, which leaves the count
  // short, and the partial set is released. An empty selection compares 0 with 0 and succeeds.
  if (saved_.size() == static_cast<size_t>(selection->GetCount())) return 1;
  for (Saved& saved : saved_) ReleaseFigureCopy(saved.copy, 1);
  saved_.clear();
  return 0;
}

// The space is closed first, and only then do the figures return at their old numbers, in the
// order they were saved.
int CSpaceInsertRecord::Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  if (!CSpaceEditor(document).ShiftSpaceWith(page_, start_, end_, CSpaceEditor::kRemove, direction_,
                                             region_, planeMask_, flag_)) {
    return 0;
  }
  for (Saved& saved : saved_) {
    if (!InsertFigureCopy(document, page_, saved.number, saved.copy)) return 0;
    // The store owns what the copy held now; redo takes a new copy.
    ReleaseFigureCopy(saved.copy, 0);
  }
  return 1;
}

int CSpaceInsertRecord::Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  // Every copy is read before the shift, because the shift deletes these figures and the next undo
  // could not bring them back.
  for (Saved& saved : saved_) {
    if (saved.copy.empty()) saved.copy = ReadFigureCopy(document, page_, saved.number, 1);
    if (saved.copy.empty()) return 0;
  }
  return CSpaceEditor(document).ShiftSpaceWith(page_, start_, end_, CSpaceEditor::kInsert,
                                               direction_, region_, planeMask_, flag_);
}

// Remove.

CSpaceRemoveRecord::CSpaceRemoveRecord(int16_t page, FDMPOINT start, FDMPOINT end, int direction)
    : CSpaceRecord(page),
      offset_(direction == CSpaceEditor::kHorizontal ? FDMPOINT{-std::abs(end.x - start.x), 0}
                                                     : FDMPOINT{0, -std::abs(end.y - start.y)}) {}

int CSpaceRemoveRecord::SaveFigures(CDravDoc*, CSelection* selection) {
  numbers_.clear();
  for (CSelection::Position node = selection->Head(); node != selection->End();) {
    numbers_.push_back(static_cast<int16_t>(selection->NextFigureNumber(node)));
  }
  return 1;
}

int CSpaceRemoveRecord::MoveBy(CDravDoc* document, FDMPOINT offset) {
  // With nothing to move, success is reported without running a command.
  if (numbers_.empty()) return 1;
  DragTransformParams params;
  params.offset = offset;
  params.flag = 1;
  CDragTransformCommand command(document, params);
  // The command works on this local selection through a pointer, so it has to stay alive until Run
  // returns.
  CSelection target(document);
  target.InitForPage(page_);
  for (auto it = numbers_.rbegin(); it != numbers_.rend(); ++it) {
    if (!target.ToggleFigure(*it, 1)) return 0;
  }
  command.SetTarget(&target);
  return command.Run(nullptr, 1);
}

// The stored offset is the removal's own, zero or negative. A horizontal band from x 100 to 350
// stores (-250, 0), so undo moves the figures by +250 and redo by -250.
int CSpaceRemoveRecord::Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  return MoveBy(document, {-offset_.x, -offset_.y});
}

int CSpaceRemoveRecord::Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  return MoveBy(document, offset_);
}
