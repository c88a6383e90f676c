// The special-figure factory's way to stored figures, through the
// document's figure access.
#include "figures/CompositeFigure.h"
#include "shell/DravDoc.h"
#include "figures/SpecialFigureFactory.h"
#include "bwfdm/FdmStore.h"

std::unique_ptr<CSpecialFigure> CSpecialFigureFactory::CreateFromStore(
    const shared::PageSetRecord* pageSet, int page, int index) const {
  auto* document = dynamic_cast<CDravDoc*>(document_);
  if (!document || !pageSet) return nullptr;
  // The figure is loaded whole as the object of its record; only a special
  // figure of a kind with a class is answered.
  std::unique_ptr<CFigureObject> loaded =
      document->LoadFigureObject(pageSet, page, index, FDM_PART_WHOLE);
  const auto* composite = dynamic_cast<const CCompositeFigure*>(loaded.get());
  if (!composite || !composite->IsSpecialFigure()) return nullptr;
  std::unique_ptr<CSpecialFigure> special = CreateSpecialFigure(composite->GetSpecialFigureKind());
  if (!special || !special->SetRecord(composite->GetRecord())) return nullptr;
  return special;
}
