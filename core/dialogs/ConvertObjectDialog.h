// The standard convert dialog for an embedded object: it shows the object's
// class and offers to convert it to another class or to activate it as
// another class, either of them shown as an icon or not. After OK the
// caller reads the action, the chosen class and the icon and applies them
// to the object.
//
// Not built yet: waits for the dialog's list of classes that can read the
// object. Until then the user's choice comes through the class library's
// dialog responder.
#pragma once

#include <cstdint>
#include <string>

#include "../framework/BxDialog.h"

namespace core {

// The dialog has no template of this application.
inline constexpr UINT kConvertObjectDialogId = 0;

enum class ConvertAction : int32_t {
  Convert = 1,
  ConvertAsIcon = 2,
  ActivateAs = 3,
  ActivateAsIcon = 4,
};

class CConvertObjectDialog : public CBxDialog {
 public:
  explicit CConvertObjectDialog(std::u16string progId)
      : CBxDialog(kConvertObjectDialogId), m_progId(std::move(progId)) {}

  ConvertAction m_action = ConvertAction::Convert;
  // The object's class when the dialog opens; the chosen class after OK.
  std::u16string m_progId;
  std::u16string m_iconFile;
  int32_t m_iconIndex = 0;
  std::u16string m_iconLabel;
};

}  // namespace core
