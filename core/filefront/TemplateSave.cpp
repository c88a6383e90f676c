/*
 * Writes the current document to a template path, asking first when a file is already there. The
 * click template flag goes onto the document itself, while path, heading and style travel in the
 * save request. A save error is reported here, so callers just test for 1.
 */
#include "TemplateSave.h"

#include "../app/CoreErrors.h"
#include "../app/GuardedMembers.h"
#include "../maclib/DocumentHelper.h"
#include "../proxies/ScriptObjectProxy.h"
#include "DocumentSaving.h"

namespace core::filefront {

namespace {

constexpr int kAnswerReplace = 5;
constexpr int32_t kSaveAllPlanes = 1;
constexpr UINT kSaveErrorButtons = 1;

}  // namespace

int SaveAsTemplateFile(const std::u16string& path, const std::u16string& heading,
                       int clickTemplate) {
  // An answer other than 5 returns before the document is touched.
  if (IsExistingFile(path.c_str()) &&
      ReportError(kReplaceTemplateQuestion, 1, nullptr) != kAnswerReplace) {
    return 0;
  }
  CDocumentProxy document;
  TryPutBoolean(document.Object(), u"xbwSaveTemplate", clickTemplate != 0);
  SaveAsRequest request;
  request.fileName = path;
  request.comment = heading;
  // A template is written without the document's password.
  request.clearPassword = true;
  request.savePlane = kSaveAllPlanes;
  request.type = kTemplateStyle;
  const uint32_t error = SaveDocumentAs(document.Object(), request);
  if (error != 0) {
    ReportError(error, kSaveErrorButtons, nullptr);
    return 0;
  }
  return 1;
}

}  // namespace core::filefront
