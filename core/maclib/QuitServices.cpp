/*
 * Signals a document's close to a waiting program through a named event, and asks the "ToolBars"
 * collection to save its layout.
 */
#include "QuitServices.h"

#include <algorithm>
#include <optional>
#include <string>

#include "../app/GuardedMembers.h"
#include "../proxies/ScriptObjectProxy.h"
#include "win/Events.h"
#include "win/Text.h"

namespace core {

void HyperlinkOnClose(const shared::CScriptString& fullName) {
  std::optional<std::string> name = win::WideToAnsi(fullName.View());
  if (!name) return;
  if (name->size() > kHyperlinkEventNameBytes) name->resize(kHyperlinkEventNameBytes);
  // Windows treats a backslash in an event name as a namespace separator, so a file path cannot be
  // used as it is.
  std::replace(name->begin(), name->end(), '\\', '/');
  HANDLE event = OpenEventA(EVENT_MODIFY_STATE, FALSE, name->c_str());
  if (!event) return;
  SetEvent(event);
  CloseHandle(event);
}

void SaveFontHistory() {}

void SaveToolbarLayout() {
  CScriptObjectProxy toolBars(u"ToolBars");
  shared::OwnedScriptValue ignored;
  // The outcome is dropped, so a failed save does not hold up quitting.
  TryCallMethodByName(toolBars.Object(), u"SaveLayout", &ignored, 0, nullptr);
}

}  // namespace core
