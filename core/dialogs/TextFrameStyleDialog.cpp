/*
 * Writes a fixed mode text to one named status element, keeping no state.
 */
#include "TextFrameStyleDialog.h"

#include "../app/StatusElements.h"

namespace core {

void ShowTextFrameInputGuidance() { ShowStatusText(u"InputMode", u"文字"); }

}  // namespace core
