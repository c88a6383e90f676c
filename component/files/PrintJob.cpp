/*
 * Turns a script's print request into sheets sent to the printer. A static initialiser installs
 * PrintEntry as the runner; each call reads its arguments, as one record or by position, into
 * options laid over page setup defaults and hands them to a PrintJob. The job settles paper and
 * ratios, then copies, then the sheet list, and only then starts the printer document and draws
 * sheet by sheet. A step that fails returns false with the reason in state_, which PrintEntry
 * turns into a script error. The printer callbacks and the progress dialog share abort_ with the
 * loops, which stop once it is set.
 */
#include "files/PrintJob.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <memory>

#include "files/AutoBackup.h"
#include "files/DocFileInfo.h"
#include "files/DravDocFile.h"
#include "files/PrintHook.h"
#include "files/PrintOutput.h"
#include "files/PrintProgressDialog.h"
#include "objectmodel/NamedRecordReader.h"
#include "objectmodel/PageSetup.h"
#include "shell/DravDoc.h"
#include "files/FileProperties.h"
#include "bwgci/GciDraw.h"
#include "bwmisc32/MiscString.h"
#include "bwvda/VdaFileUse.h"
#include "ruzare/Paper.h"
#include "ruzare/Printer.h"
#include "shared/DocumentError.h"
#include "shared/ScriptString.h"
#include "win/Version.h"
#include "win/Window.h"

namespace {

// The comma expression is there for its SetPrintRunner call, which runs during static
// initialisation; the constant itself is not read, hence maybe_unused.
[[maybe_unused]] const bool kPrintRunnerInstalled = (SetPrintRunner(&PrintEntry), true);

constexpr char16_t kSameAsEditPaper[] = u"編集用紙と同じ";
// The job's name the printer shows: "Dravik11-" and the document's name in
// the system code page, at most 32 bytes.
constexpr char kJobNamePrefix[] = "Dravik11-";
// The prefix takes 9 of these bytes, which leaves 23 for the document's name.
constexpr size_t kJobNameBytes = 32;
constexpr int32_t kAskToGoOnMessage = 0x2020AE8;
constexpr int32_t kAskButtons = 1;
constexpr int32_t kAnswerGoOn = 5;
constexpr int kLastPageOfBackPages = 8;
constexpr int kRangePages = 1;
constexpr int kRangeBackPages = 2;

// Arguments of the positional forms.
constexpr uint32_t kSharedOptions = 9;

using shared::ScriptType;
using shared::ScriptValue;

const ScriptValue& Resolved(const ScriptValue& value) {
  return *static_cast<const ScriptValue*>(SprValueResolve(&value));
}

// The count is tested first so that PeekArg is not asked for an argument past the end. Callers
// skip an argument that is not given, so the option keeps its earlier value.
bool Given(shared::ArgFrame* frame, uint32_t i) {
  return i < frame->count && !frame->PeekArg(i).IsMissing();
}

std::u16string TextArg(shared::ArgFrame* frame, uint32_t i) {
  shared::CScriptString holder;
  frame->GetStringArg(i, holder);
  return std::u16string(holder.View());
}

// Drops the fraction and scales nothing: 12.9 becomes 12 and -12.9 becomes -12.
int32_t Hundredths(double value) { return static_cast<int32_t>(value); }

// Fills the layout from arguments 10 to 19. The ++i inside each Given call moves on whether or not
// the argument is there, so an omitted one keeps its default and does not shift those after it.
void ReadLayoutPositional(shared::ArgFrame* frame, LayoutPrintOptions* l) {
  uint32_t i = kSharedOptions + 1;
  if (Given(frame, i)) l->hDivision = frame->GetShortArg(i);
  if (Given(frame, ++i)) l->vDivision = frame->GetShortArg(i);
  if (Given(frame, ++i)) l->topMargin = Hundredths(frame->GetRealArg(i));
  if (Given(frame, ++i)) l->bottomMargin = Hundredths(frame->GetRealArg(i));
  if (Given(frame, ++i)) l->leftMargin = Hundredths(frame->GetRealArg(i));
  if (Given(frame, ++i)) l->rightMargin = Hundredths(frame->GetRealArg(i));
  if (Given(frame, ++i)) l->target = frame->GetShortArg(i);
  // Stepped outside the condition, because && would skip an increment in Given when the target is
  // not 2. Argument 17 stays planeInfo's place and paperFrame is 18 either way.
  ++i;
  if (l->target == 2 && Given(frame, i)) l->planeInfo = frame->GetBooleanArg(i);
  if (Given(frame, ++i)) l->paperFrame = frame->GetBooleanArg(i);
  if (Given(frame, ++i)) l->marginFrame = frame->GetBooleanArg(i);
}

// Reads the arguments by position over the defaults already in o. Part printing has an argument
// order of its own and returns early; the other kinds share arguments 0 to 8, and what follows
// depends on the kind.
int ReadPositional(shared::ArgFrame* frame, int kind, PrintJobOptions* o) {
  if (kind == kPartPrintKind) {
    // A part print cannot fall back on defaults for its page, area and position, so the first
    // eight arguments must all be given.
    for (uint32_t i = 0; i < 8; ++i) {
      if (!Given(frame, i)) return kPrintStateBadArguments;
    }
    o->target = static_cast<int16_t>(frame->GetLongArg(0));
    o->from = o->to = frame->GetLongArg(1);
    PartPrintArea region;
    region.top = Hundredths(frame->GetRealArg(2));
    region.bottom = Hundredths(frame->GetRealArg(3));
    region.left = Hundredths(frame->GetRealArg(4));
    region.right = Hundredths(frame->GetRealArg(5));
    // The position is kept as a shift from the area's top left corner: a left edge of 1000 to be
    // placed at 1500 gives 500.
    region.offsetX = Hundredths(frame->GetRealArg(6)) - region.left;
    region.offsetY = Hundredths(frame->GetRealArg(7)) - region.top;
    o->region = region;
    if (Given(frame, 8)) o->copies = frame->GetLongArg(8);
    if (Given(frame, 9)) o->printToFile = frame->GetBooleanArg(9);
    o->pageNumbers = false;
    return kPrintStateNone;
  }
  if (Given(frame, 0)) o->target = static_cast<int16_t>(frame->GetLongArg(0));
  if (Given(frame, 1)) o->from = frame->GetLongArg(1);
  if (Given(frame, 2)) o->to = frame->GetLongArg(2);
  if (Given(frame, 3)) o->copies = frame->GetLongArg(3);
  if (Given(frame, 4)) o->pageNumbers = frame->GetBooleanArg(4);
  // Needs from to be settled first. Starting at page 3 with number 10 gives 10 - 3 + 1 = 8, and 3
  // + 8 - 1 is 10 again. Without this argument the page setup's initial number stays as the
  // offset.
  if (Given(frame, 5)) o->pageNumberOffset = frame->GetLongArg(5) - o->from + 1;
  if (Given(frame, 6)) o->reverse = frame->GetBooleanArg(6);
  if (Given(frame, 7)) o->pageType = frame->GetShortArg(7);
  if (Given(frame, 8)) o->printToFile = frame->GetBooleanArg(8);
  // Argument 9 is the paper name for expand and layout prints but the seal start for tack prints,
  // so the kind decides how it is read.
  if ((kind == kExpandPrintKind || kind == kLayoutPrintKind) && Given(frame, kSharedOptions)) {
    o->paperName = TextArg(frame, kSharedOptions);
  }
  if (kind == kExpandPrintKind && Given(frame, kSharedOptions + 1)) {
    o->ratio = frame->GetLongArg(kSharedOptions + 1);
  }
  if (kind == kLayoutPrintKind) {
    // Set even when no layout argument follows, so a layout print then works with the structure's
    // own defaults.
    o->layout = LayoutPrintOptions{};
    ReadLayoutPositional(frame, &*o->layout);
  }
  if (kind == kTackPrintKind && Given(frame, kSharedOptions)) {
    o->tackSealStart = frame->GetLongArg(kSharedOptions);
  }
  return kPrintStateNone;
}

// Reads the options by field name; an absent field leaves the default. Unlike the positional form
// it takes a paper name for every kind, while the ratio, layout and tack fields count only for
// their own kind.
int ReadRecord(const ScriptValue& record, int kind, PrintJobOptions* o) {
  const NamedRecordReader in(record);
  if (auto v = in.Long(u"TargetPage")) o->target = static_cast<int16_t>(*v);
  // Back pages end at 8 unless the record says otherwise, so this has to come before To is read.
  // The positional form sets no such end.
  if (o->target == 2) o->to = kLastPageOfBackPages;
  // A part print covers a single page, so From, To, InitialPageNumber, ReversePrint and PageType
  // are passed over for it.
  if (kind == kPartPrintKind) {
    const char16_t* required[] = {u"TargetPage", u"PageNo",    u"RegionLeft", u"RegionRight",
                                  u"RegionTop",  u"RegionBottom", u"PositionX", u"PositionY"};
    for (const char16_t* name : required) {
      if (!in.Has(name)) return kPrintStateBadArguments;
    }
    o->from = o->to = *in.Long(u"PageNo");
    PartPrintArea region;
    region.left = Hundredths(*in.Real(u"RegionLeft"));
    region.top = Hundredths(*in.Real(u"RegionTop"));
    region.right = Hundredths(*in.Real(u"RegionRight"));
    region.bottom = Hundredths(*in.Real(u"RegionBottom"));
    region.offsetX = Hundredths(*in.Real(u"PositionX")) - region.left;
    region.offsetY = Hundredths(*in.Real(u"PositionY")) - region.top;
    o->region = region;
    o->pageNumbers = false;
  } else {
    if (auto v = in.Long(u"From")) o->from = *v;
    if (auto v = in.Long(u"To")) o->to = *v;
    // From has to be read before this, since the offset is reckoned from it as in ReadPositional.
    if (auto v = in.Long(u"InitialPageNumber")) o->pageNumberOffset = *v - o->from + 1;
    if (auto v = in.Boolean(u"ReversePrint")) o->reverse = *v;
    if (auto v = in.Long(u"PageType")) o->pageType = static_cast<int16_t>(*v);
  }
  if (auto v = in.Long(u"Copies")) o->copies = *v;
  if (auto v = in.Boolean(u"PrintToFile")) o->printToFile = *v;
  if (auto v = in.Text(u"PaperName")) o->paperName = *v;
  if (auto v = in.Long(u"Ratio"); v && kind == kExpandPrintKind) o->ratio = *v;
  if (kind == kLayoutPrintKind) {
    LayoutPrintOptions l;
    if (auto v = in.Long(u"HDivision")) l.hDivision = static_cast<int16_t>(*v);
    if (auto v = in.Long(u"VDivision")) l.vDivision = static_cast<int16_t>(*v);
    if (auto v = in.Real(u"TopMargin")) l.topMargin = Hundredths(*v);
    if (auto v = in.Real(u"BottomMargin")) l.bottomMargin = Hundredths(*v);
    if (auto v = in.Real(u"LeftMargin")) l.leftMargin = Hundredths(*v);
    if (auto v = in.Real(u"RightMargin")) l.rightMargin = Hundredths(*v);
    if (auto v = in.Long(u"LayoutPrintTarget")) l.target = static_cast<int16_t>(*v);
    if (auto v = in.Boolean(u"PlaneInfo")) l.planeInfo = *v;
    if (auto v = in.Boolean(u"PaperFrame")) l.paperFrame = *v;
    if (auto v = in.Boolean(u"MarginFrame")) l.marginFrame = *v;
    o->layout = l;
  }
  if (auto v = in.Long(u"TackSealPosition"); v && kind == kTackPrintKind) o->tackSealStart = *v;
  return kPrintStateNone;
}

// The options' values the job cannot work with.
bool IsSound(const PrintJobOptions& o) {
  // The page range and the copies are not tested here: BuildSheets passes the range on as given,
  // and PlanCopies raises copies below 1 to 1.
  if (o.target != 1 && o.target != 2) return false;
  if (o.pageType < 1 || o.pageType > 3) return false;
  if (const auto& l = o.layout) {
    if (l->hDivision < 1 || l->vDivision < 1 || l->target < 1 || l->target > 2) return false;
  }
  // An area needs some extent both ways: left and right both at 500 is refused, as are swapped
  // edges.
  if (const auto& r = o.region) {
    if (r->right <= r->left || r->bottom <= r->top) return false;
  }
  return true;
}

}  // namespace

// Gives the error code to raise for a state, or 0 where the script is to see no error. States not
// listed, kPrintStateBadArguments among them, share the general code that RunPrint also raises
// when no runner is installed.
int32_t PrintStateError(int state) {
  switch (state) {
    case kPrintStateNoSheet:
      return 0x2020C8B;
    case kPrintStateNoPages:
      return 0x2020C39;
    case kPrintStateSheetNotStarted:
      return 0x2020AED;
    case kPrintStateSheetNotEnded:
      return 0x2020AEE;
    case kPrintStateStopped:
      return 0x2020AEB;
    case kPrintStateNoMemory:
      return 0x20209BD;
    case kPrintStateSpooler:
      return 0x2020AE9;
    case kPrintStateDiskFull:
      return 0x2020AEA;
    case kPrintStateNone:
    case kPrintStateAnswered:
    case kPrintStateAsked:
      return 0;
    default:
      return 0x2020AEC;
  }
}

// Translates a printer library status into a job state. Statuses without a state of their own
// yield chosen, by which the caller says which step failed.
int PrintStateOfStatus(int status, int chosen) {
  switch (status) {
    case kPrnStatusNoMemory:
      return kPrintStateNoMemory;
    case kPrnStatusStopped:
      return kPrintStateStopped;
    case kPrnStatusAsk:
      return kPrintStateAsked;
    case kPrnStatusDiskFull:
      return kPrintStateDiskFull;
    case 1003:
    case 1004:
    case 1006:
    case 1007:
    case 1008:
    case kPrnStatusDriver:
      return kPrintStateSpooler;
    default:
      return chosen;
  }
}

// Works in layers: clears the options, takes defaults from the page setup, reads the arguments
// over them and tests the outcome. On any state other than kPrintStateNone the options may be half
// filled and must not be used.
int ReadPrintJobOptions(CDravDoc& document, shared::ArgFrame* frame, int kind,
                        PrintJobOptions* o) {
  const CPageSetup* setup = document.GetPageSetup();
  // PrintJob's constructor dereferences the page setup without testing it, so a document without
  // one has to be turned away here.
  if (!setup) return kPrintStateNoPageSetup;
  if (!frame || frame->count == 0) return kPrintStateBadArguments;
  *o = PrintJobOptions{};
  o->kind = kind;
  o->pageNumberOffset = setup->m_values.initialPageNumber;
  o->pageNumbers = setup->m_values.pageNumberPosition != 0;
  // The first argument's type decides the form. When it is a record, the arguments after it are
  // not looked at. PeekArg(0) relies on the count test above.
  const ScriptValue& first = Resolved(frame->PeekArg(0));
  const int state = first.Type() == ScriptType::Record ? ReadRecord(first, kind, o)
                                                       : ReadPositional(frame, kind, o);
  if (state != kPrintStateNone) return state;
  return IsSound(*o) ? kPrintStateNone : kPrintStateBadArguments;
}

namespace {

// One print job from start to end. It owns the printer job, the drawing context and the progress
// dialog, all given up in EndDocument. It cannot be copied, as its address is handed to the
// printer library for the callbacks and the handles must be released once.
class PrintJob {
 public:
  PrintJob(CDravDoc& document, PrintJobOptions options)
      : document_(document), setup_(*document.GetPageSetup()), o_(std::move(options)) {}
  // After Run there is nothing left to end and this does nothing; it matters when an exception
  // leaves the job open, which is then ended as failed.
  ~PrintJob() { EndDocument(true); }
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // true when the job printed; else state() tells why (0: the user
  // cancelled it). The typed-data library is told that the document's file
  // is being printed, and at the end whether it printed.
  bool Run();
  int state() const { return state_; }

 private:
  bool PrintSheets();
  bool ChoosePaperAndRatios();
  bool PlanCopies();
  bool BuildSheets();
  bool StartDocument();
  bool PrintSheet(const PrintSheetItem& item, int division);
  void EndDocument(bool failed);
  // Records a printer library failure; chosen is the state for a status that PrintStateOfStatus
  // does not map.
  void Fail(int status, int chosen) {
    status_ = status;
    state_ = PrintStateOfStatus(status, chosen);
  }
  void PumpMessages();
  static BOOL AbortProc(int status, void* data);
  static BOOL QueryProc(int code, void* data);

  CDravDoc& document_;
  const CPageSetup& setup_;
  PrintJobOptions o_;
  PrinterInformation paper_;
  PrinterPaper printPaper_;
  // Both ratios are in thousandths, so 1000 is full size. Only expand and layout prints change
  // them.
  int32_t ratio_ = 1000;
  int32_t fitRatio_ = 1000;
  int32_t pageWidth_ = 0;
  int32_t pageHeight_ = 0;
  int32_t sheetWidth_ = 0;
  int32_t sheetHeight_ = 0;
  // Copies are made either by repeating the sheets or by the printer, so at least one of these two
  // is 1.
  int passes_ = 1;
  int printerCopies_ = 1;
  int tackCells_ = 1;
  std::vector<PrintSheetItem> sheets_;
  std::tm printTime_{};
  HPRNJOB job_ = nullptr;
  HDC dc_ = nullptr;
  HGCI gci_ = nullptr;
  bool windowsNt_ = true;
  // Once true it is not reset: it ends message pumping, makes AbortProc answer FALSE and stops the
  // loops in PrintSheets.
  bool abort_ = false;
  bool answeredStop_ = false;
  HWND disabled_ = nullptr;
  std::unique_ptr<CPrintProgressDialog> dialog_;
  int state_ = kPrintStateNone;
  int status_ = 0;
};

// Without a paper name the setup's print paper is used, with the name meaning the edit paper the
// setup's own paper, and with any other name the paper found by it. Must run before PlanCopies,
// which asks the printer about the paper chosen here.
bool PrintJob::ChoosePaperAndRatios() {
  const CPageSetup::Values& v = setup_.m_values;
  paper_ = setup_.PrintPaper();
  if (o_.paperName && *o_.paperName != kSameAsEditPaper) {
    if (const int status = PRN_SelectPaperByName(&paper_, o_.paperName->c_str())) {
      Fail(status, kPrintStateBadArguments);
      return false;
    }
  } else if (o_.paperName) {
    paper_ = v.paper;
  }
  if (!ReadPrinterPaper(paper_, &printPaper_)) {
    state_ = kPrintStateNoSettings;
    return false;
  }
  // Multiplying before dividing keeps the precision of the factor 2.5: 8401 gives 21002, where
  // dividing first would give 21000.
  pageWidth_ = document_.GetPageWidth() * 100 / 40;
  pageHeight_ = document_.GetPageHeight() * 100 / 40;
  sheetWidth_ = pageWidth_;
  sheetHeight_ = pageHeight_;
  // The other kinds print at full size on a sheet as large as the page, so they need no fitting.
  if (o_.kind != kExpandPrintKind && o_.kind != kLayoutPrintKind) return true;
  sheetWidth_ = printPaper_.width;
  sheetHeight_ = printPaper_.height;
  PrinterPaper edit;
  if (!ReadPrinterPaper(v.paper, &edit)) {
    state_ = kPrintStateBadArguments;
    return false;
  }
  fitRatio_ = PrintFitRatio(edit, printPaper_, o_.kind, o_.layout ? &*o_.layout : nullptr);
  ratio_ = fitRatio_;
  if (o_.kind == kExpandPrintKind && o_.ratio) {
    // The ratio asked for is in per cent and is capped before it is turned into thousandths: 150
    // with a maximum of 120 gives 1200.
    ratio_ = std::min(*o_.ratio, PrintMaxRatio(pageWidth_, pageHeight_)) * 1000 / 100;
  }
  // Every sheet divides by the ratios: one that came out 0 or below (a
  // paper smaller than its margins, a ratio of 0 per cent) prints nothing.
  if (fitRatio_ <= 0 || ratio_ <= 0) {
    state_ = kPrintStateBadArguments;
    return false;
  }
  return true;
}

bool PrintJob::PlanCopies() {
  PrnCapabilities capabilities{};
  if (const int status = PRN_GetPrinterCapabilities(&paper_, &capabilities)) {
    Fail(status, kPrintStateNoCapabilities);
    return false;
  }
  std::array<uint8_t, kPrnSettingsBytes> settings{};
  if (const int status = PRN_GetPrinterSettings(&paper_, settings.data())) {
    Fail(status, kPrintStateNoSettings);
    return false;
  }
  const int32_t copies = std::max(o_.copies, 1);
  // The printer makes the copies if it can. Three copies with maxCopies 99 give one pass and three
  // printer copies; with maxCopies 1, or on whole-sheet paper, three passes of one copy. Past the
  // printer's maximum the count is cut to it.
  if (capabilities.maxCopies < 2 || printPaper_.wholeSheet) {
    passes_ = copies;
    printerCopies_ = 1;
  } else {
    passes_ = 1;
    printerCopies_ = std::min(copies, capabilities.maxCopies);
  }
  // The number of tack cells on a sheet, columns times rows: 2 by 4 gives 8. Settings of 0 still
  // count as one cell.
  tackCells_ = std::max(1, shared::ReadI16LE(settings.data() + kPrnTackColumnsAt) *
                               shared::ReadI16LE(settings.data() + kPrnTackRowsAt));
  return true;
}

// Turns the document's page indexes into numbers counted from 1 within the chosen range: with base
// 2, index 4 becomes 3. A negative index, when no page is found, becomes 0.
bool PrintJob::BuildSheets() {
  const int range = o_.target == 1 ? kRangePages : kRangeBackPages;
  const int base = o_.target == 1 ? document_.GetFirstPageIndex()
                                  : document_.GetFirstBackPageIndex();
  const int first = document_.FindFirstNonEmptyPage(range);
  const int last = document_.FindLastNonEmptyPage(range);
  SheetListRequest request;
  request.kind = o_.kind;
  request.target = o_.target;
  request.first = first < 0 ? 0 : first - base + 1;
  request.last = last < 0 ? 0 : last - base + 1;
  request.from = o_.from;
  request.to = o_.to;
  request.pageType = o_.pageType;
  request.reverse = o_.reverse;
  request.layout = o_.layout ? &*o_.layout : nullptr;
  request.tackCells = tackCells_;
  request.tackSealStart = o_.tackSealStart;
  state_ = BuildPrintSheets(request, &sheets_);
  return state_ == kPrintStateNone;
}

// Called by the printer library with the job as data. A nonzero low word marks the job as aborted,
// and FALSE is the answer from then on.
BOOL PrintJob::AbortProc(int status, void* data) {
  auto* job = static_cast<PrintJob*>(data);
  if ((status & 0xFFFF) != 0) job->abort_ = true;
  // Messages are handled here only off the NT platform; on NT, PrintSheet does it after drawing
  // each sheet.
  if (!job->windowsNt_) job->PumpMessages();
  return job->abort_ ? FALSE : TRUE;
}

// Answers the library's question by asking through the document. Anything but a go-on answer, any
// other code included, counts as a stop, which PrintSheets looks at when StartDocument fails.
BOOL PrintJob::QueryProc(int code, void* data) {
  auto* job = static_cast<PrintJob*>(data);
  if (code == kPrnStatusAsk &&
      job->document_.FireInquire(kAskToGoOnMessage, kAskButtons, kAnswerGoOn) == kAnswerGoOn) {
    return TRUE;
  }
  job->answeredStop_ = true;
  return FALSE;
}

void PrintJob::PumpMessages() {
  MSG message;
  // abort_ is tested before each message, since the one just dispatched may have set it. The null
  // window takes in messages for every window of this thread, not just the dialog.
  while (!abort_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // The dialog's own keys (Esc cancels) are the dialog's.
    if (dialog_ && IsDialogMessageW(dialog_->GetSafeHwnd(), &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool PrintJob::StartDocument() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
  // Has to be known before PRN_StartDocument, because AbortProc reads it. A failed version query
  // counts as not NT.
  windowsNt_ = GetVersionExW(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
  const std::u16string name = document_.GetFileInfo().ReportedName();
  std::string title(kJobNamePrefix);
  std::array<char, kJobNameBytes * 2> bytes{};
  MiscWideToMultiByte(reinterpret_cast<LPCWSTR>(name.c_str()), -1, bytes.data(),
                      static_cast<int>(bytes.size()));
  title += bytes.data();
  title.resize(std::min(title.size(), kJobNameBytes));
  // The seal start counts from 1 in the options and from 0 here. The last member, this, is what
  // both callbacks cast back to the job.
  const PrnDocument record{&paper_,   title.c_str(), o_.tackSealStart - 1, &PrintJob::AbortProc,
                           printerCopies_, o_.printToFile ? TRUE : FALSE, &PrintJob::QueryProc,
                           this};
  if (const int status = PRN_StartDocument(&record, &job_, &dc_)) {
    Fail(status, kPrintStateBadArguments);
    return false;
  }
  gci_ = GciCreateContext(nullptr);
  // The printer job is already open at this point; returning false leaves it to EndDocument in
  // Run, which ends it as failed.
  if (!gci_ || !GciAttachDC(gci_, dc_)) {
    state_ = kPrintStateNoMemory;
    return false;
  }
  disabled_ = GetActiveWindow();
  dialog_ = std::make_unique<CPrintProgressDialog>(disabled_, &abort_);
  // Printing goes on without a progress dialog if it cannot be opened.
  if (!dialog_->Open(name)) dialog_.reset();
  return true;
}

// Prints one division of one item on a sheet of paper. Once PRN_StartPage succeeds, PRN_EndPage
// follows even if drawing failed, and a failure to end the page is reported ahead of the
// drawing's.
bool PrintJob::PrintSheet(const PrintSheetItem& item, int division) {
  const CPageSetup::Values& v = setup_.m_values;
  DivisionSheet offset;
  if (v.dividedPrinting) {
    offset = DivisionSheetOf(division, v.sheetsAcross, v.sheetsDown, printPaper_,
                             v.dividedTopMargin, v.dividedBottomMargin, v.dividedLeftMargin,
                             v.dividedRightMargin);
  }
  POINT origin{};
  if (const int status = PRN_StartPage(job_, &paper_, &origin)) {
    Fail(status, kPrintStateSheetNotStarted);
    return false;
  }
  PrintSheetContext sheet;
  sheet.dc = dc_;
  sheet.gci = gci_;
  sheet.item = &item;
  sheet.pageNumberOffset = o_.pageNumberOffset;
  sheet.pageNumbers = o_.pageNumbers;
  sheet.ratio = ratio_;
  sheet.fitRatio = fitRatio_;
  sheet.pageWidth = pageWidth_;
  sheet.pageHeight = pageHeight_;
  sheet.sheetWidth = sheetWidth_;
  sheet.sheetHeight = sheetHeight_;
  // Moves the drawing back by the division's offset: an origin of 50 and an offset of 19000 give
  // -18950. Without divided printing the offset keeps its default.
  sheet.originX = origin.x - offset.offsetX;
  sheet.originY = origin.y - offset.offsetY;
  sheet.paperWidth = printPaper_.width;
  sheet.paperHeight = printPaper_.height;
  sheet.wholeSheet = printPaper_.wholeSheet;
  sheet.divisionEdges = offset.edges;
  // These point into the job's own options, so the context must not outlive the job.
  sheet.region = o_.region ? &*o_.region : nullptr;
  sheet.layout = o_.layout ? &*o_.layout : nullptr;
  sheet.dialog = dialog_ && dialog_->GetSafeHwnd() ? dialog_.get() : nullptr;
  sheet.printTime = printTime_;
  sheet.name = document_.GetFileInfo().ReportedName();
  if (CDravDocFile* file = document_.GetFile()) {
    if (HDOCPROP properties = file->GetDocumentProperties()) {
      DocPropGetText(properties, file_properties::kTitleItem, &sheet.title);
    }
  }
  int drawState = kPrintStateNone;
  const bool drawn = DrawSheet(document_, sheet, &drawState);
  if (windowsNt_) PumpMessages();
  if (const int status = PRN_EndPage(job_)) {
    Fail(status, kPrintStateSheetNotEnded);
    return false;
  }
  if (!drawn) {
    state_ = drawState;
    return false;
  }
  return true;
}

// Can be called repeatedly: each handle is cleared once released, so later calls from Run and the
// destructor find nothing to do. The drawing context goes first because it is attached to the
// printer job's device context.
void PrintJob::EndDocument(bool failed) {
  if (dialog_) dialog_->Close();
  dialog_.reset();
  if (gci_) GciDestroyContext(gci_);
  gci_ = nullptr;
  if (!job_) return;
  const int status = PRN_EndDocument(job_, failed ? 1 : 0);
  job_ = nullptr;
  // A failure to end the job is recorded only if no earlier step failed, so that the first cause
  // is the one reported.
  if (status && state_ == kPrintStateNone) Fail(status, kPrintStateBadArguments);
}

// Brackets the job with the begin and end calls of the typed-data library, also when printing
// fails. The EndDocument call covers the early returns of PrintSheets.
bool PrintJob::Run() {
  CDravDocFile* file = document_.GetFile();
  const VdaHandle use = file ? file->State().GetOpenFile() : kVdaNoHandle;
  VdaBeginFilePrint(use);
  const bool printed = PrintSheets();
  EndDocument(!printed);
  VdaEndFilePrint(use, printed ? 1 : 0);
  return printed;
}

bool PrintJob::PrintSheets() {
  // Taken once, so that all sheets carry the same print time.
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &printTime_);
  // The order matters: PlanCopies needs the chosen paper and BuildSheets needs the tack cells.
  // None of the three opens a printer job, so a failure here leaves nothing to end.
  if (!ChoosePaperAndRatios() || !PlanCopies() || !BuildSheets()) return false;
  if (!StartDocument()) {
    // Asked whether to go on, the user said stop: nothing to report.
    if (answeredStop_) state_ = kPrintStateNone;
    // A stop answer counts as printed, so PrintEntry answers true and raises nothing; any other
    // failed start returns false.
    return answeredStop_;
  }
  const CPageSetup::Values& v = setup_.m_values;
  // Divided printing spreads each item over several sheets: 2 across and 3 down make 6.
  const int divisions = v.dividedPrinting ? v.sheetsAcross * v.sheetsDown : 1;
  // Passes are the outer loop, so copies come out in sets: two passes over sheets A and B print A,
  // B, A, B.
  for (int pass = 0; pass < passes_ && !abort_ && state_ == kPrintStateNone; ++pass) {
    for (const PrintSheetItem& item : sheets_) {
      if (item.page == -1) continue;
      for (int division = 1; division <= divisions; ++division) {
        if (!PrintSheet(item, division) || abort_) break;
      }
      // The break above leaves only the division loop; this one leaves the item loop, and the
      // outer condition then ends the passes.
      if (abort_ || state_ != kPrintStateNone) break;
    }
  }
  const bool failed = abort_ || state_ != kPrintStateNone;
  EndDocument(failed);
  // state_ is tested again because EndDocument may just have set it. A cancelled job returns false
  // with state_ still kPrintStateNone.
  return !failed && state_ == kPrintStateNone;
}

}  // namespace

void PrintEntry(CDravDoc& document, shared::ArgFrame* frame, shared::ScriptValue* result,
                int kind) {
  // No automatic backup while the job runs, whichever road started it and
  // however it ends.
  struct BackupHold {
    BackupHold() { ProhibitAutoBackup(); }
    ~BackupHold() { ReleaseAutoBackup(); }
  } hold;
  // Set before anything can raise, so the answer is already false if an error leaves this function
  // early.
  result->SetBoolean(false);
  if (!document.GetStore()) ThrowDocumentError(PrintStateError(kPrintStateBadArguments));
  PrintJobOptions options;
  int state = ReadPrintJobOptions(document, frame, kind, &options);
  bool printed = false;
  if (state == kPrintStateNone) {
    PrintJob job(document, std::move(options));
    printed = job.Run();
    state = job.state();
  }
  result->SetBoolean(printed);
  // A cancelled job has no error code, so the script just gets false. The job was destroyed with
  // its block above, before any error is raised.
  if (!printed && PrintStateError(state) != 0) ThrowDocumentError(PrintStateError(state));
}
