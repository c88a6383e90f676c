/*
 * Builds one composite record from copies of the target's figures and writes it to the
 * reference-figure page only once it is complete, so a figure that cannot be read or appended
 * leaves that page as it was.
 */
#include "edit/RegisterReferenceFigureCommand.h"

#include <vector>

#include "figures/CompositeRecord.h"
#include "shell/DravDoc.h"
#include "edit/engines/GroupNameWriter.h"
#include "bwfdm/FdmStore.h"
#include "shared/FigureKind.h"

int CRegisterReferenceFigureCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  const int page = target->GetPage();
  const int count = document->GetFigureCount(kReferencePage);
  if (number_ < 0 || number_ > count) return 0;
  // AppendCompositeChild is given no buffer size, so the buffer has the full composite size from
  // the start.
  std::vector<uint8_t> composite(shared::kMaxCompositeBytes, 0);
  figures::InitCompositeRecord(composite.data());
  composite[0] = 1;  // plane A
  std::vector<uint8_t> figure(shared::kMaxCompositeBytes);
  for (const auto& item : target->Items()) {
    if (document->ReadFigure(page, item->GetNumber(), figure.data(),
                             static_cast<int>(figure.size()), FDM_PART_WHOLE) <= 0 ||
        !figures::AppendCompositeChild(document->FigureStore(), composite.data(), figure.data())) {
      return 0;
    }
  }
  GroupNameWriter(document->FigureStore(), name_, std::string()).Write(composite.data());
  // With 5 reference figures, numbers 0 to 4 overwrite and 5 appends.
  if (number_ < count) return document->ReplaceFigure(kReferencePage, number_, composite.data());
  return document->AppendFigure(kReferencePage, composite.data());
}
