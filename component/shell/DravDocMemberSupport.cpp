#include "shell/DravDocMemberSupport.h"

#include <vector>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/services/HostCalls.h"
#include "bwpre/Errors.h"
#include "shared/DocumentError.h"
#include "shared/ScriptString.h"

namespace dravdoc_members {

void ClearErrorState() { SprClearErrorState(); }

void ReturnText(shared::ScriptValue* result, const std::u16string& text) {
  result->InitFromScriptString(shared::CScriptString(text.c_str()));
}

std::u16string TextArg(shared::ArgFrame* frame, uint32_t index) {
  shared::CScriptString holder;
  frame->GetStringArg(index, holder);
  const char16_t* text = holder.Text();
  return text ? std::u16string(text) : std::u16string();
}

void HandOffToCore(CDravDoc& doc, const char16_t* name, shared::ArgFrame* frame,
                   shared::ScriptValue* result, std::initializer_list<HandOffArg> kinds) {
  // Without the container's object or the core's command server there is
  // no one to do the file work: answering nothing would pass for success.
  shared::OwnedScriptValue container;
  if (!doc.GetHostObjectValue(&container)) ThrowDocumentError(kErrNotConnected);
  IScriptObject* core = doc.GetApp()->GetHostScriptObject();
  if (!core) ThrowDocumentError(kErrNotConnected);
  // The texts and copies must outlive the call's argument frame.
  std::vector<shared::CScriptString> texts(kinds.size());
  std::vector<shared::OwnedScriptValue> copies(kinds.size());
  std::vector<shared::ScriptArg> args;
  args.reserve(kinds.size() + 1);
  // Objects taken from the arguments, released after the call or when a
  // later argument raises.
  std::vector<IScriptObject*> held;
  struct Release {
    std::vector<IScriptObject*>& objects;
    ~Release() {
      for (IScriptObject* object : objects) {
        if (object) object->Release();
      }
    }
  } release{held};
  uint32_t i = 0;
  for (HandOffArg kind : kinds) {
    const shared::ScriptValue& given = frame->PeekArg(i);
    switch (kind) {
      case HandOffArg::kFileName:
        if (given.Type() == shared::ScriptType::Object) {
          held.push_back(given.GetObject());
          args.push_back(shared::ScriptArg::InitObject(held.back()));
          break;
        }
        [[fallthrough]];
      case HandOffArg::kText:
        frame->GetStringArg(i, texts[i]);
        args.push_back(shared::ScriptArg::InitString(texts[i]));
        break;
      case HandOffArg::kTextOrMissing:
        if (given.IsMissing()) {
          args.push_back(shared::ScriptArg::InitMissing());
        } else {
          frame->GetStringArg(i, texts[i]);
          args.push_back(shared::ScriptArg::InitString(texts[i]));
        }
        break;
      case HandOffArg::kBoolean:
        args.push_back(shared::ScriptArg::InitBool(frame->GetBooleanArg(i)));
        break;
      case HandOffArg::kLong:
        args.push_back(shared::ScriptArg::InitLong(frame->GetLongArg(i)));
        break;
      case HandOffArg::kAny:
        // A copy of its own: the call may grow the value stack the
        // argument lives on.
        if (given.IsMissing()) {
          args.push_back(shared::ScriptArg::InitMissing());
        } else {
          copies[i].Copy(given);
          args.push_back(shared::ScriptArg::InitByRef(&copies[i]));
        }
        break;
    }
    ++i;
  }
  held.push_back(container.GetObject());
  args.push_back(shared::ScriptArg::InitObject(held.back()));
  std::vector<const shared::ScriptArg*> pointers;
  for (const shared::ScriptArg& arg : args) pointers.push_back(&arg);
  CallMethodByName(core, name, result, static_cast<uint32_t>(pointers.size()), pointers.data());
}

}  // namespace dravdoc_members
