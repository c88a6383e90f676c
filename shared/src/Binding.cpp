#include "shared/Binding.h"

#include <string>

#include "bwpre/Errors.h"
#include "shared/DocumentErrorCode.h"

namespace shared {

namespace {

constexpr DocumentErrorCode kNotConnected = 0x20209B9;
// Flags the component's errors carry.
constexpr uint32_t kComponentErrorFlags = 0x60000;

[[noreturn]] void ThrowNotConnected() {
  std::u16string helpPath = SprMakeHelpPath(nullptr, kDocumentErrorHelpFile);
  SprSetErrorInfo(SprCurrentContext.errorSource, u"", E_UNEXPECTED, 0, kNotConnected,
                  helpPath.c_str(), DocumentErrorHelpContext(kNotConnected), kComponentErrorFlags);
  SprThrowPendingError();
}

}  // namespace

void DeziHandlerPrologue(const void* document) {
  if (!document) ThrowNotConnected();
  SprClearErrorState();
}

void ReturnNewEnumerator(ScriptValue* result, CSprEnumBase* enumerator) {
  if (!enumerator) throw std::bad_alloc();
  result->SetEmpty();
  result->tag = kScriptOwnedInterfaceTag;
  result->payload.unknown = enumerator->GetEnumInterface();
}

}  // namespace shared
