/*
 * Moves values between one stored figure and the document's shape information object. Fill notes
 * the figure's page, number and raw record bytes beside its values; Apply later rebuilds a figure
 * from those bytes, lets it take the changed values and writes it back under the same page and
 * number. The byte copy is the shared baseline: it decides what counts as a change, how long the
 * stored record was and what to restore after a failed write. Fill therefore has to come first;
 * without a copy, Apply and SetNaturalSize simply return.
 */
#include "edit/ShapeInfoTool.h"

#include <vector>

#include "shell/services/DocumentError.h"
#include "shell/DocumentState.h"
#include "shell/DravDoc.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/ImageFrameFigure.h"
#include "figures/PasteFrameFigure.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "objectmodel/EditSetup.h"
#include "shared/FigureKind.h"

using shared::FigureKind;

// Figure numbers are positions on the page, so an insertion pushes the old figure up by one. With
// number 5 the new record becomes 5 and the old one 6, hence the removal at number + 1; if that is
// refused, removing 5 lets the old figure fall back to 5.
bool WriteShapeInfoFigure(CDravDoc* document, const shared::PageSetRecord* set, int page,
                          int number, uint8_t* record, bool sameLength) {
  if (sameLength) return document->ReplaceFigureIn(set, page, number, record) != 0;
  // The changed figure goes in before the old one is taken out, so that a
  // refused insertion loses nothing; a refused removal takes the new one
  // out again.
  if (!document->InsertFigureTo(set, page, number, record)) return false;
  if (document->DeleteFigureFrom(set, page, number + 1)) return true;
  document->DeleteFigureFrom(set, page, number);
  return false;
}

std::unique_ptr<CFigureObject> ApplyShapeInfo(CDravDoc* document, const CShapeInfo& info) {
  if (info.m_recordCopy.empty()) return nullptr;
  std::unique_ptr<CFigureObject> figure =
      CreateFigureObjectFromRecord(document, info.m_recordCopy.data());
  if (!figure) return nullptr;
  // The fresh fill is the "before" against which the object's values count
  // as changes.
  CShapeInfo fresh;
  figure->FillInfo(&fresh, CFigureObject::kInfoGeometry);
  if (!figure->ApplyInfo(fresh)) return nullptr;
  return figure;
}

// Values and record copy must come from the same figure, because the next ApplyShapeInfo measures
// changes against this copy.
void RefillShapeInfo(CShapeInfo* info, CFigureObject& figure, int16_t part) {
  figure.FillInfo(info, part);
  info->SetRecordCopy(figure.GetRecord(), figure.GetRecordSize());
}

void ShapeInfoTool::Fill() {
  CSelectionManager* selection = document_->GetSelectionManager();
  if (!selection || selection->GetSelectionCount(CSelectionManager::kCurrentSlot) != 1) return;
  // Has to precede the load below, so that the record read from the store already holds the text
  // being typed.
  document_->CommitTextEditingOnDeactivate();
  const CSelection* current = selection->GetSelection(CSelectionManager::kCurrentSlot);
  const CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kCurrentSlot);
  if (!current || !item) return;
  const int16_t page = current->GetPage();
  const int number = item->GetNumber();
  std::unique_ptr<CFigureObject> figure =
      document_->LoadFigureObject(&current->GetPageSet(), page, number, FDM_PART_WHOLE);
  if (!figure) return;
  CShapeInfo* info = document_->GetShapeInfo();
  RefillShapeInfo(info, *figure, CFigureObject::kInfoAll);
  // Apply addresses the figure by this number and page, so they must match the copy just taken.
  info->m_figureNumber = number;
  info->m_page = page;
  // A composite's name and text are read afresh by the group information.
  if (figures::RecordKindOf(figure->GetRecord()) == FigureKind::Composite) {
    CEditSetup* setup = document_->GetEditSetup();
    setup->m_groupName.clear();
    setup->m_groupText.clear();
  }
}

bool ShapeInfoTool::OffWorkArea(const uint8_t* record) const {
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  // Bounds that cannot be read count as off the area too.
  return !FdmGetFigureBounds(document_->GetStore(), record, bounds, 0) ||
         document_->ClassifyBoundsInWorkArea(bounds) == kRectOutsideWorkArea;
}

void ShapeInfoTool::Apply() {
  CShapeInfo* info = document_->GetShapeInfo();
  if (info->m_recordCopy.empty() ||
      figures::RecordKindOf(info->m_recordCopy.data()) == FigureKind::Composite) {
    return;
  }
  // Kept apart from the object, since every refill overwrites its copy while the rollback below
  // still needs the old bytes.
  std::vector<uint8_t> before = info->m_recordCopy;
  const auto beforeSize = static_cast<uint32_t>(before.size());
  std::unique_ptr<CFigureObject> figure = ApplyShapeInfo(document_, *info);
  const auto refillFromStore = [&] {
    std::unique_ptr<CFigureObject> stored = document_->LoadFigureObject(
        &document_->GetPageSet(), info->m_page, info->m_figureNumber, FDM_PART_WHOLE);
    if (stored) RefillShapeInfo(info, *stored, CFigureObject::kInfoAll);
  };
  // The refill comes before the throw, so the caller catches the error with the object already
  // showing the stored figure again.
  if (!figure) {
    refillFromStore();
    ThrowDocumentError(shape_info_errors::kRefused);
  }
  // A figure that no longer touches the work area is no valid result.
  if (!OffWorkArea(before.data()) && OffWorkArea(figure->GetRecord())) {
    // A figure that already lay outside beforehand does not get here and can still be edited.
    refillFromStore();
    ThrowDocumentError(shape_info_errors::kWriteFailed);
  }
  const shared::PageSetRecord* set = &document_->GetPageSet();
  // A 240-byte record that stays 240 bytes is replaced in place; one that grows to 260 is inserted
  // and the old one removed.
  const bool sameLength = figure->GetRecordSize() == beforeSize;
  if (!WriteShapeInfoFigure(document_, set, info->m_page, info->m_figureNumber, figure->GetRecord(),
                            sameLength)) {
    // Whatever the failed write left is replaced by the figure as filled.
    WriteShapeInfoFigure(document_, set, info->m_page, info->m_figureNumber, before.data(),
                         sameLength);
    // Rebuilt from the saved bytes, not the store, so the object gets its old values even if the
    // second write is refused as well.
    if (std::unique_ptr<CFigureObject> restored =
            CreateFigureObjectFromRecord(document_, before.data())) {
      RefillShapeInfo(info, *restored, CFigureObject::kInfoGeometry);
    }
    ThrowDocumentError(shape_info_errors::kWriteFailed);
  }
  RefillShapeInfo(info, *figure, CFigureObject::kInfoGeometry);
}

void ShapeInfoTool::SetNaturalSize() {
  CShapeInfo* info = document_->GetShapeInfo();
  if (info->m_recordCopy.empty()) return;
  std::unique_ptr<CFigureObject> figure =
      CreateFigureObjectFromRecord(document_, info->m_recordCopy.data());
  // A null figure fails all three casts and nothing happens. The rebuilt figure is dropped on
  // return, so the size reaches the stored figure only through a later Apply.
  if (auto* image = dynamic_cast<CImageFrameFigure*>(figure.get())) {
    image->SetInfoSizeToDotSize();
  } else if (auto* large = dynamic_cast<CLargeImageFrameFigure*>(figure.get())) {
    large->SetInfoSizeToDotSize();
  } else if (auto* paste = dynamic_cast<CPasteFrameFigure*>(figure.get())) {
    paste->SetNaturalSize();
  }
}
