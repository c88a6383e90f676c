#include "ApplyShapeInfoCommand.h"

#include <memory>

#include "DocumentError.h"
#include "DravDoc.h"
#include "FigureObject.h"
#include "ShapeInfo.h"
#include "ShapeInfoTool.h"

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
