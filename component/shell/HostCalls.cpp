#include "HostCalls.h"

#include "bwpre/Stack.h"

namespace {

// Argument slots reserved on the value stack, released with the frame.
class HostCallFrame {
 public:
  explicit HostCallFrame(const std::vector<const SprValue*>& args)
      : first_(
            SprStackGrow(&SprValueStack, SprValueStack.top + static_cast<uint32_t>(args.size()))) {
    frame_.first = first_;
    frame_.count = static_cast<uint16_t>(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
      SprValueCopy(SprStackAt(&SprValueStack, first_ + static_cast<uint32_t>(i)), args[i]);
    }
  }
  ~HostCallFrame() {
    if (SprValueStack.top > first_) SprStackUnwind(&SprValueStack, first_);
  }
  HostCallFrame(const HostCallFrame&) = delete;
  HostCallFrame& operator=(const HostCallFrame&) = delete;

  SprArgFrame* Frame() { return &frame_; }

 private:
  uint32_t first_;
  SprArgFrame frame_{};
};

}  // namespace

bool CallMethodByName(IScriptObject* object, const char16_t* name, shared::ScriptValue* result,
                      const std::vector<const SprValue*>& args) {
  shared::OwnedScriptValue scratch;
  shared::ScriptValue* target = result ? result : &scratch;
  if (result) {
    result->Clear();
    result->SetEmpty();
  }
  HostCallFrame frame(args);
  const LONG id = object->GetMemberId(name);
  if (id == kSprUnknownMember) return false;
  object->InvokeMember(id, name, kSprInvokeMethod, frame.Frame(), target);
  return true;
}
