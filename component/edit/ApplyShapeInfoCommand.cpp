/*
 * Turns the document's shape information into a rebuilt figure and writes that figure back.
 * ApplyShapeInfo makes the figure, the line, fill and dot changes are applied to a roomy copy of
 * its record, and the copy goes back into the figure for validation. The write comes only after
 * all of these steps have succeeded, and every refusal on the way is raised as an error instead of
 * returned.
 */
#include "edit/ApplyShapeInfoCommand.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "edit/AttributeCommands.h"
#include "edit/AttributeRecordWalk.h"
#include "edit/ShapeInfoTool.h"
#include "figures/FigureObject.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/services/DocumentError.h"

namespace {

// The change attributes onto the record (a buffer of a composite's largest
// size), each group on the kinds that take it; the groups that applied.
// A record an applier cannot rebuild raises 0x2020BC2.
uint16_t ApplyChangeAttributes(CDravDoc* document, uint8_t* record) {
  const CBorder* border = document->GetChangeBorder();
  const CInterior* interior = document->GetChangeInterior();
  const CDotAppearance* dot = document->GetChangeDotAppearance();
  if (!border || !interior || !dot) ThrowDocumentError(edit_error::kCommandFailed);
  // The initializer list runs its calls in order, so fill and dot work on the record as the line
  // change left it.
  const int results[] = {
      attribute_walk::ApplyLineChange(
          document, record,
          attribute_walk::BorderChange(*border, CApplyAttributesCommand::kDefaultValue)),
      attribute_walk::ApplyInteriorChange(document, record, *interior),
      attribute_walk::ApplyDotChange(document, record, *dot)};
  const uint16_t bits[] = {attribute_change::kLine, attribute_change::kFill,
                           attribute_change::kDot};
  uint16_t groups = 0;
  // An applier that neither failed nor changed anything adds no bit, so the word names just the
  // groups that really altered the record.
  for (int i = 0; i < 3; ++i) {
    if (results[i] == attribute_walk::kFailed) ThrowDocumentError(edit_error::kCommandFailed);
    if (results[i] == attribute_walk::kChanged) groups |= bits[i];
  }
  return groups;
}

}  // namespace

CApplyShapeInfoCommand::CApplyShapeInfoCommand(CDravDoc* document, int mode)
    : CEditCommand(document), mode_(mode) {
  if (document) document->ClearAttributeChangeWord();
}

int CApplyShapeInfoCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CShapeInfo* info = document->GetShapeInfo();
  std::unique_ptr<CFigureObject> figure = ApplyShapeInfo(document, *info);
  if (!figure) ThrowDocumentError(shape_info_errors::kRefused);
  // The appliers may lengthen the record in place, so they get a zeroed buffer of the largest
  // composite size instead of the figure's own record.
  std::vector<uint8_t> record(shared::kMaxCompositeBytes);
  std::copy_n(figure->GetRecord(), std::min<size_t>(figure->GetRecordSize(), record.size()),
              record.begin());
  const uint16_t groups = ApplyChangeAttributes(document, record.data());
  if (!figure->SetRecord(record.data())) ThrowDocumentError(edit_error::kCommandFailed);
  if (figure->ValidateEdit() != 0) ThrowDocumentError(edit_error::kCommandFailed);
  // Compared after the attributes went in, since they too can change the length.
  const bool sameLength = figure->GetRecordSize() == info->m_recordCopy.size();
  if (!WriteShapeInfoFigure(document, &GetTarget()->GetPageSet(), info->m_page,
                            info->m_figureNumber, figure->GetRecord(), sameLength)) {
    ThrowDocumentError(shape_info_errors::kWriteFailed);
  }
  document->AddAttributeChanges(groups);
  RefillShapeInfo(info, *figure, CFigureObject::kInfoGeometry);
  return 1;
}
