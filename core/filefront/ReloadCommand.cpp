/*
 * Rereads the current document by gathering what it needs from the open one first, then handing
 * path, form flag, forced editing and load mode to OpenDocumentByPath. Refusals and the question
 * about unsaved changes come before the first write to the document, so an early return has
 * changed none of its members. After that the URL cache is switched off, the selection is cleared
 * and the open runs.
 */
#include "ReloadCommand.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "../app/CoreErrors.h"
#include "../app/GuardedMembers.h"
#include "../app/MacroCalls.h"
#include "../app/NameCompare.h"
#include "../commands/DocumentCommands.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "DocumentOpenPath.h"
#include "DocumentSaving.h"
#include "shared/CommandTableEntry.h"

namespace core {

namespace {

// The template styles a reload opens as a form when they are editable.
constexpr std::u16string_view kReloadFormStyles[] = {u"DravikV9.0Template", u"DravikV3.1Template",
                                                     u"DravikV3.0Template"};
constexpr int kReloadAnswer = 5;
constexpr int32_t kReloadButtons = 1;

// A member that gives no value counts as false: an unreadable refusal flag lets the reload go on,
// while an unreadable "Saved" brings up the question.
bool ReloadFlag(IScriptObject* object, const char16_t* name) {
  return TryReadBoolean(object, name).value_or(false);
}

// The message that refuses the reload, or 0.
uint32_t RefusalOf(IScriptObject* document) {
  // The first match wins, so an embedded document that is also new gets the embedded message.
  if (ReloadFlag(document, u"xbwBAM")) return kReloadToolDocumentMessage;
  if (ReloadFlag(document, u"xbwRunEmbedded")) return kReloadEmbeddedMessage;
  if (ReloadFlag(document, u"IsNew")) return kReloadNewDocumentMessage;
  return 0;
}

}  // namespace

int ReloadDocumentCommand(uint32_t) {
  if (OpenDocumentCount() == 0) return shared::kCommandDone;
  CScriptObjectProxy document(TryGetGlobalObject(u"Document"));
  IScriptObject* doc = document.Object();
  if (!doc) return shared::kCommandDone;
  if (const uint32_t refusal = RefusalOf(doc)) {
    ReportError(refusal, kReloadButtons, nullptr);
    return shared::kCommandDone;
  }
  shared::CScriptString fullName;
  shared::CScriptString style;
  // The file's path and style are the document's own members: its
  // information object offers neither.
  TryReadText(doc, u"FullName", fullName);
  TryReadText(doc, u"Type", style);
  // Read as the saves read it: a member the information object does not
  // offer leaves the document editable.
  bool editable = true;
  if (const uint32_t code = ReadInformationFlag(doc, u"Editable", &editable)) {
    ReportError(code, kReloadButtons, nullptr);
    return shared::kCommandDone;
  }
  const bool formStyle = std::any_of(
      std::begin(kReloadFormStyles), std::end(kReloadFormStyles),
      [&](std::u16string_view name) { return SameNameIgnoringCase(style.View(), name); });
  // Both are needed: a listed template style that is not editable passes 0 here and opens
  // read-only.
  const int32_t form = formStyle && editable ? 1 : 0;
  const int32_t forced = TryReadLong(doc, u"ForceEditing").value_or(0);
  // A saved document skips the question; an answer other than 5 ends the command with the changes
  // kept.
  if (!ReloadFlag(doc, u"Saved") &&
      ReportError(kReloadChangedQuestion, kReloadButtons, nullptr) != kReloadAnswer) {
    return shared::kCommandDone;
  }
  TryPutBoolean(doc, u"xbwProhibitURLCache", true);
  CScriptObjectProxy range(TryReadObject(doc, u"Range"));
  if (TryReadLong(range.Object(), u"Count").value_or(0) != 0)
    TryCallWith(range.Object(), u"ClearSelect", {});
  const uint32_t result =
      OpenDocumentByPath(std::u16string(fullName.View()), form, forced,
                         editable ? kLoadModeNormal : kLoadModeReadOnly, 0, 1, 1, 0, 0);
  // A failure is not reported here, since the open road does that; the command answers done either
  // way.
  if (result == 0) TryPutBoolean(doc, u"xbwProhibitURLCache", false);
  return shared::kCommandDone;
}

}  // namespace core
