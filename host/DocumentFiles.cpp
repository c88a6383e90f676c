/*
 * Passes a file name to a control's member as a one-argument call on the run time's value stack
 * and turns a CSprException the member raises into a returned number.
 */
#include "DocumentFiles.h"

#include <algorithm>

#include "bwpre/Errors.h"
#include "bwpre/ScriptObject.h"
#include "bwpre/Stack.h"
#include "com/ComApi.h"
#include "com/OleControl.h"

namespace host {

namespace {

int32_t CallWithName(IOleObject* control, const char16_t* member, const std::u16string& name) {
  IScriptObject* script = nullptr;
  if (!control ||
      FAILED(control->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&script)))) {
    return -1;
  }
  int32_t error = -1;
  const LONG id = script->GetMemberId(member);
  if (id != kSprUnknownMember) {
    const uint32_t first = SprStackGrow(&SprValueStack, SprValueStack.top + 1);
    // One unit more than the name, for the closing zero: a name of 5 units takes 6.
    SprTextBlock* block = SprStringAlloc(static_cast<uint32_t>(name.size() + 1));
    std::copy(name.begin(), name.end(), block->units);
    block->units[name.size()] = 0;
    SprValue argument = SprEmptyValue;
    argument.tag = kSprOwnedStringTag;
    // The stack slot takes the block over in the assignment below, so argument is not released
    // separately.
    argument.payload.ptr = block;
    *SprStackAt(&SprValueStack, first) = argument;
    SprArgFrame frame{first, 1, 0, 0};
    SprValue result = SprEmptyValue;
    try {
      script->InvokeMember(id, member, kSprInvokeMethod, &frame, &result);
      error = 0;
    } catch (const CSprException& e) {
      error = e.Number();
      SprClearErrorState();
    }
    // Reached after a normal return and after a caught CSprException alike, so the argument's slot
    // and the result are let go either way.
    SprStackUnwind(&SprValueStack, first);
    SprValueRelease(&result);
  }
  script->Release();
  return error;
}

}  // namespace

int32_t LoadDocumentFile(IOleObject* control, const std::u16string& fullName) {
  return CallWithName(control, u"xbwLoad", fullName);
}

int32_t SaveDocumentFileAs(IOleObject* control, const std::u16string& fullName) {
  return CallWithName(control, u"xbwSaveAs", fullName);
}

}  // namespace host
