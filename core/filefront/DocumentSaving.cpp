#include "DocumentSaving.h"

#include <exception>
#include <string>

#include "../app/CoreErrors.h"
#include "shared/ByNameCalls.h"

namespace core {

namespace {

constexpr std::u16string_view kUnsavedMark = u" *";

// The document's "Save": 0 when it ran, else the code of its error.
uint32_t CallSave(IScriptObject* document) {
  if (!document) return kSilentSaveRefused;
  try {
    shared::OwnedScriptValue ignored;
    if (!shared::CallMethodByName(document, u"Save", &ignored, 0, nullptr)) {
      return kSilentSaveRefused;
    }
  } catch (...) {
    const auto code = static_cast<uint32_t>(ErrorCodeFromException(std::current_exception()));
    return code != 0 ? code : kSilentSaveRefused;
  }
  return 0;
}

}  // namespace

int32_t SaveDocument(IScriptObject* document) { return CallSave(document) == 0 ? 1 : 0; }

uint32_t SaveDocumentSilently(IScriptObject* document) { return CallSave(document); }

void MakeDisplayName(const shared::CScriptString& caption, shared::CScriptString& name) {
  std::u16string text(caption.View());
  if (text.ends_with(kUnsavedMark)) text.resize(text.size() - kUnsavedMark.size());
  name.SetText(text.c_str());
}

int32_t& SaveRetryPending() {
  static int32_t pending = 0;
  return pending;
}

int32_t& SaveBlocked() {
  static int32_t blocked = 0;
  return blocked;
}

}  // namespace core
