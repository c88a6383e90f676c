/*
 * Undoes and redoes a change of plane numbers on one page. Attach lists the figures on each old
 * plane, Undo writes the old plane back into exactly those figures, and Redo runs the document's
 * renumbering again from the number lists. The lists hold figure numbers, so they fit only while
 * the page has the same figures in the same order.
 */
#include <vector>

#include "bwfdm/FdmStore.h"
#include "edit/PageOperationUndo.h"
#include "figures/FigureRecord.h"
#include "geometry/PlaneMasks.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"

namespace {

// A figure record of a page, whole; empty when it cannot be read.
std::vector<uint8_t> ReadWholeRecord(CDravDoc* document, int page, int index) {
  const FDMPAGESET set = ToStorePageSet(document->GetPageSet());
  int kind = 0, size = 0;
  if (!FdmGetFigureInfo(document->GetStore(), &set, page, index, &kind, &size) || size <= 0) {
    return {};
  }
  std::vector<uint8_t> record(static_cast<size_t>(size), 0);
  if (!document->ReadFigure(page, index, record.data(), size, FDM_PART_WHOLE)) return {};
  return record;
}

}  // namespace

// Must run before the renumbering, because it finds figures by their old plane. If plane 2 becomes
// 5 while other figures are already on 5, only these lists can later tell the two groups apart. An
// unreadable figure empties the lists and returns 0.
int CChangePlanesUndo::Attach(CDravDoc* document) {
  figures_.assign(oldNumbers.size(), {});
  const int count = document->GetFigureCount(page);
  for (int index = 0; index < count; ++index) {
    const std::vector<uint8_t> record = ReadWholeRecord(document, page, index);
    if (record.empty()) {
      figures_.clear();
      return 0;
    }
    for (size_t e = 0; e < oldNumbers.size(); ++e) {
      // The record keeps its plane in one byte, so only the low byte is compared. The first
      // matching entry takes the figure, which therefore appears in one list at most.
      if (record[figures::kPlaneAt] == (oldNumbers[e] & 0xFF)) {
        figures_[e].push_back(static_cast<int16_t>(index));
        break;
      }
    }
  }
  return 1;
}

int CChangePlanesUndo::Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  HFDM store = document->GetStore();
  const FDMPAGESET set = ToStorePageSet(document->GetPageSet());
  for (size_t e = figures_.size(); e-- > 0;) {
    for (auto n = figures_[e].rbegin(); n != figures_[e].rend(); ++n) {
      // The record is read afresh and only its plane byte changed, so the rest of the figure is
      // written back as it stands now.
      std::vector<uint8_t> record = ReadWholeRecord(document, page, *n);
      if (record.empty()) return 0;
      record[figures::kPlaneAt] = static_cast<uint8_t>(oldNumbers[e] & 0xFF);
      // Written through the store, as the renumbering does, so that the
      // figure keeps its own mark.
      if (!FdmSelectPage(store, &set, page) || !FdmSelectEditPage(store, &set, page) ||
          !FdmReplaceFigure(store, *n, record.data())) {
        return 0;
      }
      // The mark is set again after the replace when the record just read carried it.
      if ((shared::ReadU16LE(record.data()) & figures::kFlagStoreMark) &&
          !FdmSetFigureMark(store, *n, 1)) {
        return 0;
      }
    }
  }
  document->RedrawAllPanes();
  return 1;
}

int CChangePlanesUndo::Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  return document->RenumberPlanes(page, oldNumbers.data(), newNumbers.data(),
                                  static_cast<int>(oldNumbers.size()));
}
