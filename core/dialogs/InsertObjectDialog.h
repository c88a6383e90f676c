// The standard insert-object dialog, run modally with the document's
// embedded-object collection and this application's own document ProgID
// (which the dialog does not offer). The dialog inserts the chosen object
// into the collection itself; its caller only hears the end code.
//
// Not built yet: waits for the dialog's list of insertable classes and the
// insertion it makes itself. Until then the user's answer comes through
// the class library's dialog responder and nothing is inserted.
#pragma once

#include <string>

#include "../framework/BxDialog.h"
#include "bwpre/ScriptObject.h"

namespace core {

// The dialog has no template of this application.
inline constexpr UINT kInsertObjectDialogId = 0;

class CInsertObjectDialog : public CBxDialog {
 public:
  CInsertObjectDialog(IScriptObject* oleObjects, std::u16string ownProgId)
      : CBxDialog(kInsertObjectDialogId),
        m_oleObjects(oleObjects),
        m_ownProgId(std::move(ownProgId)) {}

  // The collection the chosen object goes into (not held).
  IScriptObject* m_oleObjects;
  std::u16string m_ownProgId;
};

}  // namespace core
