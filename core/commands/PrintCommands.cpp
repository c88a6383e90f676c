/*
 * Decides how the document is printed and passes the choices to the component's print methods.
 * RunPrintDialog leads the way: it probes the printer, fills and presets the dialog, shows it,
 * then lets ExecutePrint choose the print method, or puts the printer back after a cancel. A
 * region print takes two steps: ExecutePrint keeps copies and file choice in module variables and
 * starts the drag, and OnStartPartPrint prints later with them. The macro function skips the
 * dialog and goes straight to DocumentPrintOut.
 */
#include "PrintCommands.h"

#include <cmath>
#include <exception>
#include <optional>

#include "../app/ApplicationNatives.h"
#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/GuardedMembers.h"
#include "../app/OldMacroLibrary.h"
#include "../app/StatusElements.h"
#include "../app/StdFunctionWait.h"
#include "../dialogs/PrintDialog.h"
#include "../proxies/PageProxies.h"
#include "../proxies/PaneProxies.h"
#include "../proxies/PrintObjectProxies.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "CommandEvents.h"
#include "CommandLayer.h"
#include "DocumentCommands.h"
#include "HelpContext.h"
#include "bwpre/Errors.h"
#include "ruzare/Paper.h"
#include "shared/CommandTableEntry.h"

namespace core {

namespace printcommands {
namespace {

using shared::OwnedScriptValue;
using shared::ScriptArg;

constexpr uint32_t kPrintCommandNumber = 10;
constexpr int32_t kTackPaperType = 2;
// The edit page mode in which the pane numbers background pages, so PreparePrintDialog has to
// shift the page number.
constexpr int16_t kBackgroundPages = 2;
// The tabs of the sheet, from 0.
constexpr int16_t kSettingsTab = 0;
constexpr int16_t kSpecialTab = 2;
// ColorMode: 1 colour, 2 black and white.
constexpr int32_t kColourMode = 1;

// Written by ExecutePrint just before the drag starts and read by OnStartPartPrint, since the
// event brings only coordinates. The values stay until the next region print overwrites them;
// before the first one they mean one copy, not to a file.
int16_t partPrintCopies = 1;
int32_t partPrintToFile = 0;

// A member of the page setup's style record; empty when it has none.
void ReadStyleMember(const char16_t* key, OwnedScriptValue& member) {
  const CPageSetupProxy pageSetup;
  OwnedScriptValue style;
  pageSetup.GetTextDrawingStyle(style);
  const ScriptArg name = ScriptArg::InitWideString(key);
  const ScriptArg* keys[] = {&name};
  shared::TryGetRecordMember(style, &member, 1, keys);
}

std::u16string TextOf(const shared::ScriptValue& value) {
  shared::CScriptString text;
  SprToString(&value, &text);
  // The text is copied out because the view refers to the local script string, which ends with
  // this function.
  return std::u16string(text.View());
}

// The printer-setup object answers for its printers; else the message and
// false.
bool PrinterAnswers() {
  // The list of printers itself is thrown away; what counts is whether creating the proxy and
  // asking for the list throws.
  try {
    const CPrinterSetupProxy printerSetup;
    OwnedScriptValue printers;
    printerSetup.GetPrinters(printers);
    return true;
  } catch (...) {
    // The code found is not used: whatever was thrown, the user gets kNoPrinterMessage. The error
    // state is cleared afterwards, so the caller has only the false to deal with.
    ErrorCodeFromException(std::current_exception());
    ReportError(kNoPrinterMessage, 1, nullptr);
    SprClearErrorState();
    return false;
  }
}

// Gathers the three options in one record and hands it over in a single call. The colour mode is
// derived by addition: monochrome 0 gives 0 + 1 = 1, colour, and monochrome 1 gives 2, black and
// white.
void SetPrinterOptions(const CPrintDialog& dialog) {
  OwnedScriptValue options;
  options.InitRecord();
  const auto set = [&options](const char16_t* key, const ScriptArg& value) {
    const ScriptArg name = ScriptArg::InitWideString(key);
    const ScriptArg* keys[] = {&name};
    shared::TrySetRecordMember(&options, value, 1, keys);
  };
  set(u"PostScriptMode", ScriptArg::InitShort(dialog.postScriptMode));
  set(u"GradationMode", ScriptArg::InitShort(dialog.gradationMode));
  set(u"ColorMode", ScriptArg::InitLong(dialog.monochrome + kColourMode));
  const CPrinterSetupProxy printerSetup;
  printerSetup.SetPrintOptions(ScriptArg::InitRecord(&options));
}

// The region print: the user drags out the region in the view; the
// component's "StartPartPrint" event prints it.
void BeginPartPrint() {
  // Nothing is printed when this returns. The pending result tells the standard-function side that
  // the command goes on, while RunPrintDialog already counts it as done.
  ExecuteCommandNumber(kBeginPartPrintMethod);
  SuppressNextCommandRefresh();
  SetCurrentHelpId(static_cast<int32_t>(kPrintCommandNumber));
  ReportStdFunctionResult(kPartPrintPending);
}

// A value x 100 truncated toward zero; nothing when a 32-bit integer
// cannot hold it or it is not a number.
std::optional<int32_t> Hundredfold(double value) {
  // Truncating comes before the range test: 12.349 becomes 1234 and -1.239 becomes -123, so the
  // cast below has no fraction left to drop.
  const double scaled = std::trunc(value * 100);
  // Written as a negated range test on purpose: comparisons with a NaN are false, so a NaN ends
  // here too. Testing for below or above the limits instead would let it through to the cast,
  // which is undefined for it.
  if (!(scaled >= INT32_MIN && scaled <= INT32_MAX)) return std::nullopt;
  return static_cast<int32_t>(scaled);
}

}  // namespace
}  // namespace printcommands

bool IsDividedPrinting() {
  shared::OwnedScriptValue divided;
  printcommands::ReadStyleMember(u"IsDevide", divided);
  return divided.ToBoolean();
}

int16_t PartPrintCopies() { return printcommands::partPrintCopies; }
int32_t PartPrintToFile() { return printcommands::partPrintToFile; }

// The three presets are cleared first, so a case sets only the one it needs and nothing is left
// from an earlier call. The two layout kinds differ in layoutCommandPreset alone.
void SetPrintKind(CPrintDialog& dialog, int32_t kind) {
  using namespace printcommands;
  dialog.regionPreset = FALSE;
  dialog.layoutCommandPreset = FALSE;
  dialog.dividedPreset = FALSE;
  switch (kind) {
    case kRegionPrint:
      dialog.firstTab = kSettingsTab;
      dialog.specialKind = kSpecialNone;
      dialog.regionPreset = TRUE;
      break;
    case kEnlargedPrint:
      dialog.firstTab = kSpecialTab;
      dialog.specialKind = kSpecialScale;
      break;
    case kLayoutPrint:
      dialog.firstTab = kSpecialTab;
      dialog.specialKind = kSpecialLayout;
      break;
    case kLayoutCommandPrint:
      dialog.firstTab = kSpecialTab;
      dialog.specialKind = kSpecialLayout;
      dialog.layoutCommandPreset = TRUE;
      break;
    case kDividedPrint:
      dialog.firstTab = kSettingsTab;
      dialog.specialKind = kSpecialNone;
      dialog.dividedPreset = TRUE;
      break;
    default:
      dialog.firstTab = kSettingsTab;
      dialog.specialKind = kSpecialNone;
      break;
  }
}

bool PreparePrintDialog(CPrintDialog& dialog) {
  using namespace printcommands;
  OwnedScriptValue paperName;
  ReadStyleMember(u"PaperName", paperName);
  dialog.outputPaperName = TextOf(paperName);
  // Shortened before both uses below, so the printer and the paper collection are asked for the
  // same name.
  if (dialog.outputPaperName.size() > kOutputPaperNameUnits - 1) {
    dialog.outputPaperName.resize(kOutputPaperNameUnits - 1);
  }
  // Anything but 0 means the paper could not be selected. The remaining fields are then left
  // unfilled, and RunPrintDialog gives up without showing the dialog.
  if (PRN_SelectPaperByName(&dialog.printerInfo, dialog.outputPaperName.c_str()) != 0) {
    return false;
  }
  CPaperInformationsProxy papers;
  IScriptObject* item = papers.Object()
                            ? papers.Item(ScriptArg::InitWideString(dialog.outputPaperName.c_str()))
                            : nullptr;
  // A paper the collection does not hold prints as a normal paper.
  const CPaperInformationProxy paper(item, TRUE);
  // Without a paper object the type is not asked for and the flag is false, which sends
  // ExecutePrint down the normal paths.
  dialog.isTackPaper = paper.Object() && paper.GetPaperType() == kTackPaperType;
  OwnedScriptValue position;
  ReadStyleMember(u"PageNumberPosition", position);
  dialog.pageNumber = position.ToShortChecked() != 0;
  const CPaneProxy pane;
  shared::OwnedScriptValue viewPage;
  pane.GetViewPage(viewPage);
  const int16_t v = viewPage.ToShortChecked();
  dialog.editPageMode = pane.GetEditPageMode();
  const CDocumentProxy document;
  const int16_t background = document.GetBackGroundPageNumber();
  // Background pages are shifted by the document's number: view page 3 with a background number of
  // 10 gives 13, while in the other modes 3 stays 3.
  dialog.currentPage =
      dialog.editPageMode == kBackgroundPages ? static_cast<int16_t>(v + background) : v;
  // Seals on one sheet, for example 2 across and 5 down make 10; 0 when the paper is unknown.
  dialog.tackSealCount = paper.Object() ? paper.GetSealsAcross() * paper.GetSealsDown() : 0;
  return true;
}

// The order of the tests matters. The options are set first so that they are in place for
// whichever method follows; tack paper then wins over the range and the special kind, and a region
// print wins over the special kind.
void ExecutePrint(const CPrintDialog& dialog) {
  using namespace printcommands;
  SetPrinterOptions(dialog);
  const CDocumentProxy document;
  // The dialog has no starting page number to pass, so the calls get this as an omitted argument;
  // the plain print says the same with an empty optional.
  const ScriptArg initialPageNumber = shared::GetMissingArg();
  if (dialog.isTackPaper) {
    document.xbwTackPrintOut(dialog.targetPage, dialog.fromPage, dialog.toPage, dialog.copies,
                             dialog.pageNumber != FALSE, initialPageNumber,
                             dialog.reversePrint != FALSE, dialog.pageType,
                             dialog.printToFile != FALSE, dialog.tackSealStart);
    return;
  }
  if (dialog.printRange == kPrintPart) {
    // Both values must be stored before the drag begins, because the event handler reads them from
    // here and not from the dialog, which is gone by then.
    partPrintCopies = dialog.copies;
    partPrintToFile = dialog.printToFile;
    BeginPartPrint();
    return;
  }
  const shared::CScriptString paper(dialog.outputPaperName.c_str());
  switch (dialog.specialKind) {
    case kSpecialNone: {
      PrintOutArguments args;
      args.targetPage = dialog.targetPage;
      args.from = dialog.fromPage;
      args.to = dialog.toPage;
      args.copies = dialog.copies;
      args.pageNumber = dialog.pageNumber != FALSE;
      args.initialPageNumber.reset();
      args.reversePrint = dialog.reversePrint != FALSE;
      args.pageType = dialog.pageType;
      args.printToFile = dialog.printToFile != FALSE;
      DocumentPrintOut(args);
      return;
    }
    case kSpecialScale:
      // Fitting to the paper is expressed by leaving the ratio out; otherwise the dialog's ratio
      // is passed as a short.
      document.xbwExpandPrintOut(
          dialog.targetPage, dialog.fromPage, dialog.toPage, dialog.copies,
          dialog.pageNumber != FALSE, initialPageNumber, dialog.reversePrint != FALSE,
          dialog.pageType, dialog.printToFile != FALSE, ScriptArg::InitString(paper),
          dialog.scaleMode == kScaleToPaper ? shared::GetMissingArg()
                                            : ScriptArg::InitShort(dialog.scaleRatio));
      return;
    case kSpecialLayout:
      // The margins go in hundredths of a millimetre.
      document.xbwLayoutPrintOut(
          dialog.targetPage, dialog.fromPage, dialog.toPage, dialog.copies,
          dialog.pageNumber != FALSE, initialPageNumber, dialog.reversePrint != FALSE,
          dialog.pageType, dialog.printToFile != FALSE, ScriptArg::InitString(paper),
          dialog.hDivision, dialog.vDivision, dialog.layoutMargins[0] * 100.0,
          dialog.layoutMargins[1] * 100.0, dialog.layoutMargins[2] * 100.0,
          dialog.layoutMargins[3] * 100.0, dialog.layoutTarget, dialog.planeInfo != 0,
          dialog.paperFrame != 0, dialog.marginFrame != 0);
      return;
    default:
      return;
  }
}

bool RunPrintDialog(int32_t kind) {
  // Asked before the dialog exists, because preparing it already selects a paper on the printer.
  if (!printcommands::PrinterAnswers()) return false;
  CPrintDialog dialog;
  if (!PreparePrintDialog(dialog)) return false;
  SetPrintKind(dialog, kind);
  const INT_PTR result = RunDialogById(kPrintDialogId, &dialog, nullptr);
  // The user changed the printer or its settings: the fonts enumerated on
  // the former printer are dropped.
  if (!dialog.settingsUntouched) DropPrinterFontCaches();
  // The font caches of a changed printer are already dropped at this point, so printing does not
  // start with fonts listed for the former one.
  if (result == IDOK) {
    ExecutePrint(dialog);
    return true;
  }
  if (dialog.settingsUntouched) return false;
  // Closed through the focused "終了" after a change: the new printer and
  // its settings stay. Closed any other way: the former printer comes back,
  // and with it the fonts of the former printer.
  if (!dialog.printerUntouched) return true;
  // The printer is restored before the second drop; the other way round, a cache filled in between
  // would still belong to the printer being given up.
  dialog.RestorePrinter();
  DropPrinterFontCaches();
  return false;
}

// Divided printing takes precedence, and a macro's request is then not even read. A request
// outside 1 to 3 is ignored, so 0, 4 or 5 opens the plain dialog.
int PrintCommand(uint32_t) {
  int32_t kind = kPlainPrint;
  if (IsDividedPrinting()) {
    kind = kDividedPrint;
  } else {
    const int16_t requested = OldMacroKeptValue(kPrintKindRequestCode);
    if (requested >= kRegionPrint && requested <= kLayoutPrint) kind = requested;
  }
  // The destructor clears the request on leaving, also when the dialog throws or divided printing
  // passed the request over. One request thus serves one print command and does not preset the
  // next.
  struct ResetRequest {
    ~ResetRequest() { SetOldMacroKeptValue(kPrintKindRequestCode, 0); }
  } resetRequest;
  return RunPrintDialog(kind) ? shared::kCommandDone : shared::kCommandCancelled;
}

// The event's end of a region print: the first two points are opposite corners, the third is
// passed on as it comes. Answers 1 after the print call and 2 when the region is refused or a call
// fails.
int32_t OnStartPartPrint(double x1, double y1, double x2, double y2, double x3, double y3) {
  constexpr int32_t kPrinted = 1;
  constexpr int32_t kNotPrinted = 2;
  try {
    const CPaneProxy pane;
    shared::OwnedScriptValue viewPage;
    pane.GetViewPage(viewPage);
    const int16_t kind = pane.GetEditPageMode();
    const CDocumentProxy document;
    // Page mode 1 takes the pane's number as it is; otherwise the background number is added, as
    // for the dialog's current page.
    const int32_t page =
        kind == 1 ? viewPage.ToLong() : viewPage.ToLong() + document.GetBackGroundPageNumber();
    // An event of a damaged document may carry values no 32-bit integer
    // holds (or no number at all): nothing is printed.
    std::optional<int32_t> v[6];
    const double given[6] = {x1, y1, x2, y2, x3, y3};
    for (size_t i = 0; i < 6; ++i) {
      v[i] = printcommands::Hundredfold(given[i]);
      if (!v[i]) return kNotPrinted;
    }
    // Compared after scaling, so a region thinner than the resolution is refused: x from 1.001 to
    // 1.004 becomes 100 to 100. Corners given in reverse order are refused as well, not swapped.
    if (!(*v[0] < *v[2] && *v[1] < *v[3])) return kNotPrinted;
    // The component takes the y pair before the x pair: y1, y2, x1, x2, then x3 and y3. Keep this
    // order when touching the array.
    document.xbwPartPrintOut(kind, page, *v[1], *v[3], *v[0], *v[2], *v[4], *v[5],
                             printcommands::partPrintCopies, printcommands::partPrintToFile != 0);
    return kPrinted;
  } catch (...) {
    // Failures are reported here and turned into an answer, so no exception from the calls above
    // goes back into the component that raised the event.
    ReportError(static_cast<uint32_t>(ErrorCodeFromException(std::current_exception())), 1,
                nullptr);
    return kNotPrinted;
  }
}

void DravDocumentPrintOut(shared::ArgFrame* frame, shared::ScriptValue*) {
  SprClearErrorState();
  // Must be in place before the ReportError below, whose errors it holds back for the macro. The
  // arguments are converted outside the try block, so a bad argument leaves as an exception
  // instead.
  const ErrorDeferralScope deferred;
  PrintOutArguments args;
  args.targetPage = frame->GetArg(0).ToShortChecked();
  args.from = frame->GetArg(1).ToLong();
  args.to = frame->GetArg(2).ToLong();
  args.copies = frame->GetArg(3).ToLong();
  args.pageNumber = frame->GetArg(4).ToBoolean();
  {
    // An omitted starting number stays an empty optional, distinct from a given 0. The block
    // releases the script value before printing starts.
    shared::OwnedScriptValue initial;
    frame->GetArgChecked(initial, 5, 0x3C0000);
    if (initial.IsMissing()) {
      args.initialPageNumber.reset();
    } else {
      args.initialPageNumber = initial.ToLong();
    }
  }
  args.reversePrint = frame->GetArg(6).ToBoolean();
  args.pageType = frame->GetArg(7).ToShortChecked();
  args.printToFile = frame->GetArg(8).ToBoolean();
  try {
    DocumentPrintOut(args);
  } catch (...) {
    ReportError(static_cast<uint32_t>(ErrorCodeFromException(std::current_exception())), 1,
                nullptr);
  }
}

}  // namespace core
