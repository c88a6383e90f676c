#include "ToolboxItems.h"

#include "../maclib/ToolbarElements.h"
#include "GuardedMembers.h"

namespace core {

void SetItemsLong(int32_t command, int32_t value) {
  SetItemsValue(command, shared::ScriptArg::InitLong(value));
}

void SetItemsValue(int32_t command, const shared::ScriptArg& value) {
  SetElementsValue(command, value);
  if (command == kLineWidthBox) ClearItemsCaret(kLineWidthBox);
}

void SetItemsText(int32_t command, const char16_t* text) { SetElementsText(command, text); }

void ClearItemsCaret(int32_t command) {
  ForEachCommandElement(command,
                        [](IScriptObject* element) { TryPutLong(element, u"CaretPosition", 0); });
}

void RefreshToggleItem(int32_t) {}

}  // namespace core
