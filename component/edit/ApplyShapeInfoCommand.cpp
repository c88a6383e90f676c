#include "edit/ApplyShapeInfoCommand.h"

#include <memory>

#include "shell/services/DocumentError.h"
#include "shell/DravDoc.h"
#include "figures/FigureObject.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "edit/ShapeInfoTool.h"

int CApplyShapeInfoCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CShapeInfo* info = document->GetShapeInfo();
  std::unique_ptr<CFigureObject> figure = ApplyShapeInfo(document, *info);
  if (!figure) ThrowDocumentError(shape_info_errors::kRefused);
  if (figure->ValidateEdit() != 0) ThrowDocumentError(edit_error::kCommandFailed);
  const bool sameLength = figure->GetRecordSize() == info->m_recordCopy.size();
  if (!WriteShapeInfoFigure(document, &GetTarget()->GetPageSet(), info->m_page,
                            info->m_figureNumber, figure->GetRecord(), sameLength)) {
    ThrowDocumentError(shape_info_errors::kWriteFailed);
  }
  RefillShapeInfo(info, *figure, CFigureObject::kInfoGeometry);
  return 1;
}
