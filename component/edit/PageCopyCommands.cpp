/*
 * Checks for room, then appends copies of the selected figures to other pages, either all of them
 * to each page of a range or one to each page in turn. The targets' numbers are listed first; each
 * figure is then loaded whole, its record marked and appended. CheckTargetsExist has to come
 * before Execute, which does not test the page limit itself. Execute returns 0 at the first
 * failure and leaves what it had already appended in place.
 */
#include "edit/PageCopyCommands.h"

#include <memory>
#include <vector>

#include "edit/CopiedFrameItems.h"
#include "edit/PageCopyUndo.h"
#include "edit/UndoManager.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "interaction/items/SelectionItem.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/OleItems.h"
#include "shell/services/DocumentError.h"

namespace {

// A page holds at most this many figures (its numbers are 16-bit).
constexpr int kMaxPageFigures = 30000;
// Raises 0x2020CAA when the page cannot take added more figures.
void CheckRoom(CDravDoc* document, int page, int added) {
  // A page may end at exactly the limit: with 29998 figures it takes 2 more, but not 3.
  if (document->GetFigureCount(page) + added > kMaxPageFigures) {
    ThrowDocumentError(CCopyToPagesCommand::kPageFullError);
  }
}

// Lists the numbers up front, so that the loops do not walk the selection while pages change.
std::vector<int> TargetNumbers(const CSelection& target) {
  std::vector<int> numbers;
  for (const auto& item : target.Items()) numbers.push_back(item->GetNumber());
  return numbers;
}

}  // namespace

int CCopyToPagesCommand::CheckTargetsExist() {
  if (!CEditCommand::CheckTargetsExist()) return 0;
  const int own = GetTarget()->GetPage();
  for (int page = first_; page <= last_; ++page) {
    if (page != own) CheckRoom(GetDocument(), page, GetTarget()->GetCount());
  }
  return 1;
}

int CCopyToPagesCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  const shared::PageSetRecord& pageSet = target->GetPageSet();
  for (int n : TargetNumbers(*target)) {
    std::unique_ptr<CFigureObject> figure =
        document->LoadFigureObject(&pageSet, target->GetPage(), n, FDM_PART_WHOLE);
    if (!figure) return 0;
    // Marked before the copies are taken from the record, so that each of them carries the mark.
    MarkCopiedPasteFrame(figure->GetRecord());
    const uint8_t* source = figure->GetRecord();
    const uint32_t size = figures::RecordByteSize(document->GetStore(), source);
    if (size == 0) return 0;
    std::vector<uint8_t> record;
    for (int page = first_; page <= last_; ++page) {
      if (page == target->GetPage()) continue;
      // Each copy of a paste frame gets an item of its own.
      record.assign(source, source + size);
      // With flag 0 no item is made here; redo runs this way and then relinks the copies.
      COleUtlItem* item = flag_ == 1 ? DuplicateFrameItem(document, record.data()) : nullptr;
      DuplicateCopiedImageBlock(document, &record);
      if (!document->AppendFigureTo(&pageSet, page, record.data())) return 0;
      // The frame's number is known only after the append: it is the last one on the page.
      if (item) SetOleItemFrameLocation(item, page, document->GetFigureCount(page) - 1);
    }
  }
  document->RedrawAllPanes();
  return 1;
}

void CCopyToPagesCommand::BeginUndoGroup(void*) {
  if (CUndoManager* undo = GetUndoManager()) {
    undo->AddRecord(std::make_unique<CCopyToPagesUndo>(first_, last_));
  }
}

int CDistributeToPagesCommand::CheckTargetsExist() {
  if (!CEditCommand::CheckTargetsExist()) return 0;
  // A figure moved within its own page leaves room for itself.
  const int own = GetTarget()->GetPage();
  // Target k needs one place on page first_ + k: three targets from page 4 check pages 4, 5 and 6.
  for (int k = 0; k < GetTarget()->GetCount(); ++k) {
    const int page = first_ + k;
    if (move_ != 1 || page != own) CheckRoom(GetDocument(), page, 1);
  }
  return 1;
}

int CDistributeToPagesCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  const shared::PageSetRecord& pageSet = target->GetPageSet();
  const std::vector<int> numbers = TargetNumbers(*target);
  // From the last target down, so that the sources still to delete keep
  // their numbers.
  for (int k = static_cast<int>(numbers.size()) - 1; k >= 0; --k) {
    const int n = numbers[static_cast<size_t>(k)];
    if (n < 0) continue;
    std::unique_ptr<CFigureObject> figure =
        document->LoadFigureObject(&pageSet, target->GetPage(), n, FDM_PART_WHOLE);
    if (!figure) return 0;
    MarkCopiedPasteFrame(figure->GetRecord());
    // Appending first keeps the source if the append fails; the new figure lands at the end, so n
    // still names the source even on its own page.
    if (!document->AppendFigureTo(&pageSet, first_ + k, figure->GetRecord())) return 0;
    if (move_ == 1 && !document->DeleteFigureFrom(&pageSet, target->GetPage(), n)) return 0;
  }
  // After a move these numbers name figures that are gone or renumbered.
  target->RemoveAll();
  document->RedrawAllPanes();
  return 1;
}

void CDistributeToPagesCommand::BeginUndoGroup(void*) {
  if (CUndoManager* undo = GetUndoManager()) {
    undo->AddRecord(std::make_unique<CDistributeToPagesUndo>(first_, move_));
  }
}
