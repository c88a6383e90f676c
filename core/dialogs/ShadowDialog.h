// The shadow dialog (template 381 "影を付ける", run under the id 358): the
// position, colour and order of the shadow the selected figures get, set
// on the document's shadow-creation object it is handed. Its caller adds
// the shadow after OK.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then it changes nothing on the object and ends with what the class
// library's dialog responder answers.
#pragma once

#include "../framework/BxDialog.h"
#include "../proxies/SelectionProxies.h"

namespace core {

inline constexpr UINT kShadowDialogTemplate = 381;
inline constexpr UINT kShadowDialogId = 358;

class CShadowDialog : public CBxDialog {
 public:
  explicit CShadowDialog(CCreateShadowProxy& shadow)
      : CBxDialog(kShadowDialogTemplate), m_shadow(shadow) {}

  CCreateShadowProxy& m_shadow;
};

}  // namespace core
