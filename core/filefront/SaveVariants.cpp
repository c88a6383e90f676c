/*
 * Runs the commands that save part of the current document and calls the document's matching save
 * member by name. A command first checks that it can work, may run a small pane, leaves the choice
 * in the one shared save range and opens the save dialog in its own mode. SavePage and SaveArea
 * read that range back later, so it must be set before they run. A check whose script call fails
 * counts as nothing to save, while a failed save call comes back as a code for the caller to
 * report.
 */
#include "SaveVariants.h"

#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/GuardedMembers.h"
#include "../app/MacroCalls.h"
#include "../app/StatusElements.h"
#include "../commands/DocumentCommands.h"
#include "../proxies/PaneProxies.h"
#include "../proxies/ScriptObjectProxy.h"
#include "DialupPrompt.h"
#include "DocumentOpenPath.h"
#include "DocumentSaving.h"
#include "SaveAsDialog.h"
#include "shared/ByNameCalls.h"
#include "shared/CommandTableEntry.h"

namespace core {

namespace {

using shared::ScriptArg;

// Background page n is view page n - 8.
constexpr int32_t kBackgroundViewOffset = 8;
// The option flag the commands add to the save dialog's: centred on the
// main window.
constexpr uint32_t kCommandDialogFlags = 8;
constexpr UINT kRefusalButtons = 1;
// These name the styles the save dialog is built with; the page save passes nullptr in their
// place.
constexpr char kSelectionSaveStyles[] = "DravikV11.0PartialSave";
constexpr char kTextSaveStyles[] = "DravikV11.0TextSave";
constexpr char kReferFigSaveStyles[] = "DravikV11.0ReferenceSave";

// An empty text becomes a missing argument, so the member sees an omitted password or keyword, not
// an empty one.
ScriptArg TextOrMissing(const std::u16string& text) {
  return text.empty() ? ScriptArg::InitMissing() : ScriptArg::InitWideString(text.c_str());
}

ScriptArg Text(const std::u16string& text) { return ScriptArg::InitWideString(text.c_str()); }

// Shows the busy state and puts the backup-on-save switch around the
// member's call: 0 or its error code (a member the document lacks is a
// save it refused).
uint32_t CallPartialSave(IScriptObject* document, const char16_t* member,
                         std::initializer_list<ScriptArg> args) {
  CBusyState busy;
  PutBackupOnSave(document);
  const int code = TryCallWith(document, member, args);
  if (code == shared::kCallNoMember) return kSilentSaveRefused;
  return static_cast<uint32_t>(code);
}

// The document's selection ("Range" with its argument omitted).
IScriptObject* SelectionOf(IScriptObject* document) {
  return TryCallForObject(document, u"Range", shared::GetMissingArg());
}

// A selection that cannot be read answers false, just like a count of 0.
bool HasSelection(IScriptObject* document) {
  CScriptObjectProxy range(SelectionOf(document));
  return TryReadLong(range.Object(), u"Count").value_or(0) != 0;
}

// The open text is asked for only when the first answer is 0 or unreadable; either one is enough.
bool HasTextFrame(IScriptObject* document) {
  CScriptObjectProxy range(SelectionOf(document));
  return TryCallForLong(range.Object(), u"IsSelectedTextFrame").value_or(0) != 0 ||
         TryCallForLong(range.Object(), u"IsThereOpenText").value_or(0) != 0;
}

bool HasReferenceFigures(IScriptObject* document) {
  CScriptObjectProxy setup(TryReadObject(document, u"EditSetup"));
  return TryReadLong(setup.Object(), u"RefFigCount").value_or(0) != 0;
}

// The save dialog in the command's mode on the current document: the
// command's result.
int RunPartialSaveDialog(uint32_t command, const char* styles) {
  CDocumentProxy document;
  CDocumentSaveDialog dialog(document.Object(), styles);
  // The command number itself is the start mode: 1745 opens the dialog for a text save.
  dialog.startMode = static_cast<int32_t>(command);
  dialog.flags |= kCommandDialogFlags;
  const int answer = RunDialogById(kSaveAsDialogId, &dialog, nullptr);
  const int result = answer == kSaveAsCancelled ? shared::kCommandCancelled : shared::kCommandDone;
  if (dialog.remote) DialupDisconnectPrompt(result, 1, 0);
  return result;
}

}  // namespace

// View page 0 is background page 8, and -7 is background page 1 (-7 + 8), the lowest value that
// still gives a page number of 1 or more.
PageReference PageOfViewPage(int32_t viewPage) {
  if (viewPage > 0) return PageReference{kNormalPageKind, viewPage};
  return PageReference{kBackgroundPageKind, viewPage + kBackgroundViewOffset};
}

// Any kind but the normal one gives "B". The digits are ASCII, so widening them one by one is
// exact: kind 2 and number 5 give "B5".
std::u16string PageText(int32_t kind, int32_t number) {
  const std::string digits = std::to_string(number);
  return (kind == kNormalPageKind ? u"P" : u"B") + std::u16string(digits.begin(), digits.end());
}

PageReference CurrentPanePage() {
  CPaneProxy pane;
  shared::OwnedScriptValue page;
  if (pane.Object() == nullptr ||
      shared::TryGetPropertyByName(pane.Object(), u"ViewPage", &page, 0, nullptr) !=
          shared::kCallDone) {
    return PageReference{};
  }
  return PageOfViewPage(page.ToLong());
}

// One instance, made on first use, lives until the program ends, so a range set by one command is
// still there for the next save. Callers change it in place through the reference.
SaveRangeSettings& CurrentSaveRange() {
  static SaveRangeSettings settings;
  return settings;
}

// areaMode holds the first page here, not a coordinate choice: normal pages 2 to 4 go out as "P2"
// and "P4". Both texts sit in named locals, so the pointers taken from them stay valid during the
// call.
uint32_t SavePage(IScriptObject* document, const SaveAsRequest& request) {
  const SaveRangeSettings& range = CurrentSaveRange();
  const std::u16string start = PageText(range.pageKind, range.areaMode);
  const std::u16string end = PageText(range.pageKind, range.endPage);
  return CallPartialSave(
      document, u"SavePage",
      {Text(request.fileName), Text(request.comment), TextOrMissing(request.password),
       TextOrMissing(request.keyword), Text(start), Text(end), ScriptArg::InitLong(request.savePlane),
       Text(request.type), ScriptArg::InitBool(request.readOnly != 0)});
}

// Here the same areaMode goes out as a number, the 0 or 1 that the coordinates pane left.
uint32_t SaveArea(IScriptObject* document, const SaveAsRequest& request) {
  return CallPartialSave(
      document, u"SaveArea",
      {Text(request.fileName), Text(request.comment), TextOrMissing(request.password),
       TextOrMissing(request.keyword), ScriptArg::InitLong(CurrentSaveRange().areaMode),
       Text(request.type), ScriptArg::InitBool(request.readOnly != 0)});
}

// Takes the text code set where the other workers take password and keyword, and does not depend
// on the shared range.
uint32_t SaveText(IScriptObject* document, const SaveAsRequest& request) {
  return CallPartialSave(document, u"SaveText",
                         {Text(request.fileName), Text(request.comment), Text(request.textCodeSet),
                          Text(request.type), ScriptArg::InitBool(request.readOnly != 0)});
}

uint32_t SaveReferFig(IScriptObject* document, const SaveAsRequest& request) {
  return CallPartialSave(
      document, u"SaveReferFig",
      {Text(request.fileName), Text(request.comment), TextOrMissing(request.password),
       TextOrMissing(request.keyword), Text(request.type),
       ScriptArg::InitBool(request.readOnly != 0)});
}

uint32_t SavePageRangeOf(IScriptObject* document, const SavePageRange& range,
                         const SaveAsRequest& request) {
  // The values follow the declaration order of the fields, so the first page lands in areaMode,
  // where SavePage looks for it. The shared range keeps these pages after the save.
  CurrentSaveRange() = SaveRangeSettings{range.firstPage, range.lastPage, range.pageKind};
  return SavePage(document, request);
}

// The test holds only while the command numbers stay consecutive, 1743 to 1746.
bool IsSaveVariantCommand(uint32_t command) {
  return command >= kSaveSelectionCommand && command <= kSaveReferFigCommand;
}

// Each case returns a result, or breaks when there is nothing to save; a break leads to the common
// refusal below the switch.
int RunSaveVariantCommand(uint32_t command) {
  // A text save keeps the input mode: the open text it saves belongs to it.
  if (command != kSaveTextCommand) ExecuteCommandNumber(kEndInputModeMethod);
  CDocumentProxy document;
  switch (command) {
    case kSaveSelectionCommand: {
      if (!HasSelection(document.Object())) break;
      PasswordPromptCancelled() = 1;
      CurrentSaveRange().areaMode = 0;
      CSaveFigureCoordinatesDialog coordinates;
      if (RunDialogById(kSaveFigureCoordinatesPaneId, &coordinates, nullptr) == IDCANCEL) {
        return shared::kCommandCancelled;
      }
      CurrentSaveRange().areaMode = coordinates.coordinates;
      return RunPartialSaveDialog(command, kSelectionSaveStyles);
    }
    case kSavePageCommand: {
      // Without a main window the command ends quietly, before the shared range is changed.
      if (!ApplicationWindow()) return shared::kCommandDone;
      PasswordPromptCancelled() = 1;
      CurrentSaveRange() = SaveRangeSettings{1, kLastNormalPageNumber, kNormalPageKind};
      // Not built yet: the main frame keeps no display state, so the page
      // is always the current pane's (display state 1); the layout's active
      // page of the other states waits for the frame's display states.
      const PageReference page = CurrentPanePage();
      // First and last page both start at the shown page: view page -3 is background page 5, so
      // the pane opens on kind 2, pages 5 to 5.
      SavePageRange range{page.kind, page.number, page.number};
      if (RunSavePageRangePane(static_cast<int32_t>(command), range) == IDCANCEL) return shared::kCommandCancelled;
      // The choice must be stored before the save dialog runs, because SavePage takes its pages
      // from here and not from the request.
      CurrentSaveRange() = SaveRangeSettings{range.firstPage, range.lastPage, range.pageKind};
      return RunPartialSaveDialog(command, nullptr);
    }
    case kSaveTextCommand:
      if (!HasTextFrame(document.Object())) break;
      return RunPartialSaveDialog(command, kTextSaveStyles);
    case kSaveReferFigCommand:
      if (!HasReferenceFigures(document.Object())) break;
      return RunPartialSaveDialog(command, kReferFigSaveStyles);
    default:
      return shared::kCommandCancelled;
  }
  // Indexed by the distance from 1743: a text save reads entry 1745 - 1743 = 2. The page save's 0
  // only fills its place, since that case returns on each path, and the default case keeps other
  // numbers away from the table.
  constexpr uint32_t kRefusals[] = {kNoSelectionMessage, 0, kNoTextFrameMessage, kNoReferFigMessage};
  ReportError(kRefusals[command - kSaveSelectionCommand], kRefusalButtons, nullptr);
  return shared::kCommandDone;
}

}  // namespace core
