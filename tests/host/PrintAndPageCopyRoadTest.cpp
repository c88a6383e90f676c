// Printing and copying pages through the host as a user does it: a host
// document whose first page holds one crimson rectangle. Command 10,
// reached by the macro request DRAV_STDFUNCTION, opens the print dialog
// (177) with the page the window's current pane shows; the user prints
// pages 1 to 1, one copy, to a file. The printer-setup and paper objects
// are the outside stand-ins the host's macro engine makes by ProgID. The
// virtual printer writes the file, which poppler renders as a person would
// see it. Command 1710 with the page-copy dialog (241) answered (page 1,
// overwriting, onto page 2) leaves page 2 holding the rectangle, which the
// pane shows when it turns to page 2.
//
// The window's panes are the component's own: the macro path
// Window.Panes.Current reads and writes the page and the special zoom of
// the view's pane, which the window then shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Deliverables.h"
#include "HostCore.h"
#include "HostRoad.h"
#include "PageCopyDialog.h"
#include "PdfPages.h"
#include "PrintDialog.h"
#include "ProcessStateGuard.h"
#include "StorePagePicture.h"
#include "TestSupport.h"
#include "bwfdm/FdmSample.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/AutomationObject.h"
#include "bwpre/Errors.h"
#include "com/AutomationErrors.h"
#include "outside/MacroHostObjects.h"
#include "ruzare/Printer.h"
#include "shared/ByNameCalls.h"
#include "win/ByteOrder.h"
#include "zidu/Dialog.h"

namespace {

namespace fs = std::filesystem;
using shared::OwnedScriptValue;
using shared::ScriptArg;

constexpr int32_t kPageOrigin = -16384;
// Document units are 1/40 mm.
constexpr int32_t kUnitsPerMm = 40;
// 20 mm from the page's corner, 20 mm wide and 10 mm high.
constexpr int32_t kBoxLeft = kPageOrigin + 20 * kUnitsPerMm;
constexpr int32_t kBoxTop = kPageOrigin + 20 * kUnitsPerMm;
constexpr int32_t kBoxWidth = 20 * kUnitsPerMm, kBoxHeight = 10 * kUnitsPerMm;
constexpr int kPrintCommand = 10;
constexpr int kCopyPagesCommand = 1710;
constexpr int32_t kCommandDone = 1;
// The print job's modeless progress dialog ("印刷").
constexpr UINT kPrintProgressDialogId = 271;
// The special zooms that fit the whole paper ("用紙全面"), and the whole
// print area ("印字全面"), into the pane.
constexpr int32_t kWholePaperZoom = 4;
constexpr int32_t kWholePrintAreaZoom = 5;

// A closed polyline of five points, 1 mm wide, crimson.
std::vector<uint8_t> CrimsonBox(int32_t l, int32_t t, int32_t r, int32_t b) {
  constexpr uint16_t kPolylineKind = 6, kKindFlags = 0x6000, kClosed = 0x0400, kWeight = 40;
  constexpr uint32_t kCrimson = 0x3C14DC;
  const int32_t points[][2] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
  std::vector<uint8_t> bytes(18 + 8 * 5, 0);
  bytes[0] = 1;  // plane A
  win::PutU16LE(&bytes[2], kKindFlags | kPolylineKind);
  win::PutU16LE(&bytes[4], static_cast<uint16_t>(bytes.size()));
  win::PutU16LE(&bytes[6], kClosed);
  win::PutU16LE(&bytes[8], kWeight);
  win::PutI32LE(&bytes[10], static_cast<int32_t>(kCrimson));
  win::PutU16LE(&bytes[16], 5);
  for (size_t i = 0; i < 5; ++i) {
    win::PutI32LE(&bytes[18 + 8 * i], points[i][0]);
    win::PutI32LE(&bytes[22 + 8 * i], points[i][1]);
  }
  return bytes;
}

std::vector<uint8_t> TheBox() {
  return CrimsonBox(kBoxLeft, kBoxTop, kBoxLeft + kBoxWidth, kBoxTop + kBoxHeight);
}

// The bounds of a set of pixels.
struct PixelBounds {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

PixelBounds BoundsOf(const std::vector<POINT>& pixels) {
  PixelBounds bounds;
  for (POINT p : pixels) {
    bounds.left = std::min(bounds.left, static_cast<int>(p.x));
    bounds.right = std::max(bounds.right, static_cast<int>(p.x));
    bounds.top = std::min(bounds.top, static_cast<int>(p.y));
    bounds.bottom = std::max(bounds.bottom, static_cast<int>(p.y));
  }
  return bounds;
}

bool SameBounds(const PixelBounds& a, const PixelBounds& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The page as a fresh store's view draws it on an A4 sheet: what the
// printed sheet must show.
testsupport::Picture BoxPagePicture() {
  HFDM store = FdmCreateStore();
  FDMPAGESET set{};
  EXPECT_TRUE(FdmCreatePageSet(store, &set, 1, 0));
  int slots = 0, backgroundPages = 0;
  EXPECT_TRUE(FdmGetPageCount(store, &set, &slots, &backgroundPages));
  BwFdmPutFiguresOnNextView({TheBox()});
  testsupport::Picture picture =
      testsupport::StorePagePicture(store, set, backgroundPages + 1, testsupport::A4PageOnSheet());
  FdmDestroyStore(store);
  return picture;
}

// Whether a program of that name is on the search path.
bool OnSearchPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  size_t start = 0;
  while (start <= folders.size()) {
    const size_t end = std::min(folders.find(':', start), folders.size());
    const fs::path candidate = fs::path(folders.substr(start, end - start)) / program;
    if (end > start && ::access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

int32_t PaneLong(host::HostCore& core, const char16_t* member) {
  IScriptObject* pane = hosttest::CurrentPane(core);
  if (!pane) return INT32_MIN;
  OwnedScriptValue value;
  EXPECT_TRUE(shared::GetPropertyByName(pane, member, &value));
  pane->Release();
  return value.ToLong();
}

double PaneDouble(host::HostCore& core, const char16_t* member) {
  IScriptObject* pane = hosttest::CurrentPane(core);
  if (!pane) return -1;
  OwnedScriptValue value;
  EXPECT_TRUE(shared::GetPropertyByName(pane, member, &value));
  pane->Release();
  return value.ToReal();
}

void PutPaneLong(host::HostCore& core, const char16_t* member, int32_t value) {
  IScriptObject* pane = hosttest::CurrentPane(core);
  if (!pane) return;
  const ScriptArg arg = ScriptArg::InitLong(value);
  const ScriptArg* args[] = {&arg};
  EXPECT_TRUE(shared::PutPropertyByName(pane, member, 1, args));
  pane->Release();
}

// Makes the host's document object of the current window (its "Parent")
// the macro root's "Document"; whether there was one.
bool UseHostDocument(host::HostCore& core) {
  OwnedScriptValue window;
  if (!shared::GetPropertyByName(&core.Root(), u"Window", &window) || !window.GetObject()) {
    return false;
  }
  IScriptObject* windowObject = window.GetObject();
  OwnedScriptValue document;
  const bool got = shared::GetPropertyByName(windowObject, u"Parent", &document);
  windowObject->Release();
  IScriptObject* documentObject = got ? document.GetObject() : nullptr;
  if (!documentObject) return false;
  core.Root().SetObject(u"Document", documentObject);
  documentObject->Release();
  return true;
}

// What the print dialog showed the user and what the user chose.
struct PrintChoice {
  int16_t from = 1;
  int16_t to = 1;
  // The print options, when the user changed them.
  std::optional<int16_t> monochrome, postScriptMode, gradationMode;
};
struct PrintDialogSeen {
  int shown = 0;
  int16_t currentPage = 0;
  int16_t editPageMode = 0;
  BOOL tackPaper = TRUE;
};

class PrintAndPageCopyRoad : public hosttest::RoadTest {
 protected:
  void SetUp() override {
    hosttest::RoadTest::SetUp();
    folder_ = testsupport::TempRoot() + "/print-copy-road";
    state_.Reset([this] { fs::remove_all(folder_); });
    fs::create_directories(folder_);
    state_.Reset([] {
      BwRuzareSetPrinter(PrnVirtualPrinter{});
      BwRuzareProbe().Reset();
    });
    PrnVirtualPrinter printer;
    printer.outputFolder = folder_;
    printer.printToFileName = folder_ + "/printed.pdf";
    BwRuzareSetPrinter(printer);
    // The outside objects of macro hosting, registered as an installed
    // system has them, and taken out of the class registry again at the end.
    ASSERT_TRUE(recorder_.Ready());
    state_.AtEnd(
        [] { hosttest::CallModuleEntry(outside::kMacroHostModule, "DllUnregisterServer"); });
    state_.AtEnd([] { BwSetDialogResponder(nullptr); });
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      if (dialog.GetTemplateId() == core::kPrintDialogId) {
        auto& print = static_cast<core::CPrintDialog&>(dialog);
        ++printSeen_.shown;
        printSeen_.currentPage = print.currentPage;
        printSeen_.editPageMode = print.editPageMode;
        printSeen_.tackPaper = print.isTackPaper;
        print.printRange = core::kPrintPageRange;
        print.targetPage = 1;
        print.fromPage = printChoice_.from;
        print.toPage = printChoice_.to;
        print.copies = 1;
        print.printToFile = TRUE;
        if (printChoice_.monochrome) print.monochrome = *printChoice_.monochrome;
        if (printChoice_.postScriptMode) print.postScriptMode = *printChoice_.postScriptMode;
        if (printChoice_.gradationMode) print.gradationMode = *printChoice_.gradationMode;
        return IDOK;
      }
      if (dialog.GetTemplateId() == core::kPageCopyDialogId) {
        auto& copy = static_cast<core::CPageCopyDialog&>(dialog);
        ++copyShown_;
        copyOffered_ = copy.m_firstPage;
        copy.m_sourceKind = 1;
        copy.m_firstPage = 1;
        copy.m_lastPage = 1;
        copy.m_targetKind = 1;
        copy.m_targetPage = 2;
        copy.m_method = core::kPageCopyOverwrite;
        copy.m_times = 1;
        return IDOK;
      }
      if (dialog.GetTemplateId() == kPrintProgressDialogId) {
        // The job's progress, shown once for each sheet; the user lets it
        // print.
        ++progressShown_;
        return IDOK;
      }
      ADD_FAILURE() << "dialog " << dialog.GetTemplateId() << " was not expected";
      return IDCANCEL;
    });
  }

  // Command 10 through DRAV_STDFUNCTION printing pages from..to to the
  // file; its answer.
  int32_t PrintPages(int16_t from, int16_t to, PrintChoice options = {}) {
    printChoice_ = options;
    printChoice_.from = from;
    printChoice_.to = to;
    BwRuzareProbe().Reset();
    return hosttest::StandardFunction(kPrintCommand);
  }

  // The calls of the printer library's entry since the last print.
  static std::vector<std::vector<int64_t>> PrinterCalls(const std::string& entry) {
    std::vector<std::vector<int64_t>> found;
    for (const win::StandInCall& call : BwRuzareProbe().Calls()) {
      if (call.entry == entry) found.push_back(call.args);
    }
    return found;
  }

  std::string PrintedFile() const { return folder_ + "/printed.pdf"; }

  std::string folder_;
  outside::MacroHostRecorder recorder_;
  PrintChoice printChoice_;
  PrintDialogSeen printSeen_;
  int copyShown_ = 0;
  int progressShown_ = 0;
  int32_t copyOffered_ = 0;
};

// The core puts its print options into the printer setup as a record of
// named values, which reaches the stand-in as an automation object; the
// paper collection answers the document's paper by name. Page 2 holds the
// rectangle too (copied there by command 1710), so the one sheet printed
// shows that the range 1 to 1 was kept.
TEST_F(PrintAndPageCopyRoad, CommandTenPrintsPageOneToAFileThatShowsTheRectangle) {
  if (!OnSearchPath("pdftoppm")) GTEST_SKIP() << "poppler-utils (pdftoppm) is not installed";
  BwFdmPutFiguresOnNextView({TheBox()});
  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartRoadDocument(core);
  ASSERT_NE(road.drawing, nullptr);
  SetFocus(GetWindow(road.window, GW_CHILD));
  hosttest::PumpMessages();
  // The print command prints through the document's "Control": the macro
  // root's document is the host's own document object, which answers the
  // drawing's members beside its control.
  ASSERT_TRUE(UseHostDocument(core));
  ASSERT_EQ(hosttest::StandardFunction(kCopyPagesCommand), kCommandDone);
  ASSERT_EQ(hosttest::PageFigures(1), hosttest::PageFigures());

  const int32_t printed = PrintPages(1, 1);
  ASSERT_EQ(printed, kCommandDone);
  // The dialog opened on the page the window's pane shows, a normal page,
  // on the document's paper (no tack seals).
  EXPECT_EQ(printSeen_.shown, 1);
  EXPECT_EQ(printSeen_.currentPage, 1);
  EXPECT_EQ(printSeen_.editPageMode, 1);
  EXPECT_FALSE(printSeen_.tackPaper);
  // The printer setup of the macro engine's objects answered for its
  // printers and took the options: colour, PostScript and gradation 1.
  const std::u16string log = recorder_.Log();
  EXPECT_NE(log.find(u"BW.PrinterSetup.1.Printers"), std::u16string::npos)
      << std::string(log.begin(), log.end());
  EXPECT_NE(log.find(u"BW.PrinterSetup.1.PrintOptions = {ColorMode: 1, PostScriptMode: 1, "
                     u"GradationMode: 1}\n"),
            std::u16string::npos)
      << std::string(log.begin(), log.end());
  // The paper collection answered the document's paper, a normal one.
  EXPECT_NE(log.find(u"BW.PaperInformations.1.Item(\"A4\")\n"), std::u16string::npos);

  // One job of one copy went to the file the user named: one sheet.
  EXPECT_EQ(PrinterCalls("PRN_StartDocument"), (std::vector<std::vector<int64_t>>{{1, 0}}));
  EXPECT_EQ(PrinterCalls("PRN_StartPage").size(), 1u);
  EXPECT_EQ(progressShown_, 1) << "the progress dialog showed the one sheet";
  EXPECT_EQ(BwRuzareLastOutput(), PrintedFile());
  ASSERT_EQ(testsupport::PdfPageCount(PrintedFile()), 1);

  testsupport::Picture sheet;
  ASSERT_TRUE(testsupport::RenderPdfPage(PrintedFile(), 1, &sheet));
  ASSERT_TRUE(testsupport::WritePng(testsupport::TempRoot() + "/print-copy-road-page1.png", sheet));
  const testsupport::Picture view = BoxPagePicture();
  ASSERT_EQ(sheet.width, view.width);
  ASSERT_EQ(sheet.height, view.height);
  // The rectangle: 20 mm by 10 mm with its 1 mm line, 20 mm into the
  // printable area (30 mm from the sheet's left edge, 40 mm from its top).
  const PixelBounds box = BoundsOf(hosttest::PixelsOf(sheet, hosttest::kSampleCrimson));
  const RECT printable = testsupport::A4PageOnSheet().printable;
  constexpr double kPixelsPerMm = 96 / 25.4;
  EXPECT_NEAR(box.left, printable.left + 19.5 * kPixelsPerMm, 2);
  EXPECT_NEAR(box.top, printable.top + 19.5 * kPixelsPerMm, 2);
  EXPECT_NEAR(box.Width(), 21 * kPixelsPerMm, 2);
  EXPECT_NEAR(box.Height(), 11 * kPixelsPerMm, 2);
  const testsupport::PictureDifference difference =
      testsupport::DifferingInsideAreas(view, sheet, printable);
  EXPECT_EQ(difference.inAreas, 0) << difference.differing << " pixels differ";

  hosttest::EndRoadDocument(core, road.drawing);
}

// The user checks "白黒2値で出力" and picks PostScript mode 3 and gradation
// mode 2: the printer setup hands them to the printer, whose job prints
// the crimson rectangle in the grey of its luminosity (0.30 x 220 + 0.59 x
// 20 + 0.11 x 60 = 84) where the colour job printed it in crimson; the
// next job, with the check box cleared, prints in colour again.
TEST_F(PrintAndPageCopyRoad, ABlackAndWhitePrintShowsTheRectangleInGrey) {
  if (!OnSearchPath("pdftoppm")) GTEST_SKIP() << "poppler-utils (pdftoppm) is not installed";
  BwFdmPutFiguresOnNextView({TheBox()});
  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartRoadDocument(core);
  ASSERT_NE(road.drawing, nullptr);
  SetFocus(GetWindow(road.window, GW_CHILD));
  hosttest::PumpMessages();
  ASSERT_TRUE(UseHostDocument(core));

  PrintChoice greyChoice;
  greyChoice.monochrome = 1;
  greyChoice.postScriptMode = 3;
  greyChoice.gradationMode = 2;
  ASSERT_EQ(PrintPages(1, 1, greyChoice), kCommandDone);
  EXPECT_NE(recorder_.Log().find(u"BW.PrinterSetup.1.PrintOptions = {ColorMode: 2, "
                                 u"PostScriptMode: 3, GradationMode: 2}\n"),
            std::u16string::npos);
  EXPECT_EQ(BwRuzareLastJobOptions(), (PrnPrintOptions{kPrnMonochrome, 3, 2}));
  ASSERT_EQ(BwRuzareLastOutput(), PrintedFile());
  testsupport::Picture grey;
  ASSERT_TRUE(testsupport::RenderPdfPage(PrintedFile(), 1, &grey));
  ASSERT_TRUE(testsupport::WritePng(testsupport::TempRoot() + "/print-copy-road-grey.png", grey));

  ASSERT_EQ(PrintPages(1, 1), kCommandDone);
  EXPECT_EQ(BwRuzareLastJobOptions(), (PrnPrintOptions{kPrnColour, 1, 1}));
  testsupport::Picture colour;
  ASSERT_TRUE(testsupport::RenderPdfPage(PrintedFile(), 1, &colour));

  const std::vector<POINT> crimson = hosttest::PixelsOf(colour, hosttest::kSampleCrimson);
  ASSERT_FALSE(crimson.empty());
  EXPECT_TRUE(hosttest::PixelsOf(grey, hosttest::kSampleCrimson).empty());
  ASSERT_EQ(grey.width, colour.width);
  ASSERT_EQ(grey.height, colour.height);
  // Every pixel is grey, and the rectangle's are the grey of crimson.
  size_t coloured = 0;
  for (uint32_t pixel : grey.pixels) {
    if ((pixel >> 16 & 0xFF) != (pixel & 0xFF) || (pixel >> 8 & 0xFF) != (pixel & 0xFF)) {
      ++coloured;
    }
  }
  EXPECT_EQ(coloured, 0u);
  size_t notItsGrey = 0;
  for (POINT p : crimson) {
    const int level = static_cast<int>(grey.pixels[size_t(p.y) * grey.width + p.x] & 0xFF);
    if (std::abs(level - 84) > 2) ++notItsGrey;
  }
  EXPECT_EQ(notItsGrey, 0u) << "of " << crimson.size() << " pixels of the rectangle";

  hosttest::EndRoadDocument(core, road.drawing);
}

TEST_F(PrintAndPageCopyRoad, CommandSeventeenTenCopiesPageOneOntoTwoWhichThePaneThenShows) {
  BwFdmPutFiguresOnNextView({TheBox()});
  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartRoadDocument(core);
  ASSERT_NE(road.drawing, nullptr);
  SetFocus(GetWindow(road.window, GW_CHILD));
  hosttest::PumpMessages();
  const std::vector<std::vector<uint8_t>> first = hosttest::PageFigures();
  ASSERT_EQ(first.size(), 1u);
  ASSERT_TRUE(hosttest::PageFigures(1).empty());

  EXPECT_EQ(hosttest::StandardFunction(kCopyPagesCommand), kCommandDone);
  EXPECT_EQ(copyShown_, 1);
  EXPECT_EQ(copyOffered_, 1) << "the dialog offers the page the pane shows";
  EXPECT_EQ(hosttest::PageFigures(1), first);
  EXPECT_EQ(hosttest::PageFigures(), first);
  // Overwriting leaves the shown page where it was.
  EXPECT_EQ(PaneLong(core, u"ViewPage"), 1);

  // The user turns to page 2, which shows the rectangle where page 1 has
  // it.
  const testsupport::Picture pageOne =
      hosttest::RedrawnWindowPicture(road.window, "print-copy-road-view1.png");
  PutPaneLong(core, u"ViewPage", 2);
  EXPECT_EQ(PaneLong(core, u"ViewPage"), 2);
  const testsupport::Picture pageTwo =
      hosttest::RedrawnWindowPicture(road.window, "print-copy-road-view2.png");
  const std::vector<POINT> boxOnOne = hosttest::PixelsOf(pageOne, hosttest::kSampleCrimson);
  ASSERT_FALSE(boxOnOne.empty());
  const std::vector<POINT> boxOnTwo = hosttest::PixelsOf(pageTwo, hosttest::kSampleCrimson);
  EXPECT_EQ(boxOnTwo.size(), boxOnOne.size());
  EXPECT_TRUE(SameBounds(BoundsOf(boxOnTwo), BoundsOf(boxOnOne)));

  hosttest::EndRoadDocument(core, road.drawing);
}

// The host's macro engine makes the outside objects by ProgID through the
// class registry: the core's answer to a changed printer reaches the
// printer-setup stand-in, and a ProgID nobody registered makes nothing.
TEST_F(PrintAndPageCopyRoad, TheMacroEngineMakesTheRegisteredOutsideObjectsByProgId) {
  host::HostCore core(u"/NOLOGO");
  ASSERT_TRUE(hosttest::StartHost(core));
  recorder_.Clear();
  const ScriptArg device = ScriptArg::InitWideString(u"Printer A");
  const ScriptArg* deviceArgs[] = {&device};
  OwnedScriptValue answer;
  ASSERT_EQ(shared::RunNamedFunction(u"DRAV_ONDEVICEMODECHANGED", &answer, 1, deviceArgs),
            shared::kCallDone);
  EXPECT_EQ(recorder_.Log(), u"BW.PrinterSetup.1.DeviceModeChanged(\"Printer A\")\n");

  OwnedScriptValue engine;
  ASSERT_TRUE(shared::GetPropertyByName(&core.Root(), u"MacroEngine", &engine));
  IScriptObject* engineObject = engine.GetObject();
  ASSERT_NE(engineObject, nullptr);
  const ScriptArg known = ScriptArg::InitWideString(outside::kDocumentUtilityProgId);
  const ScriptArg* knownArgs[] = {&known};
  OwnedScriptValue made;
  ASSERT_TRUE(shared::CallMethodByName(engineObject, u"CreateObject", &made, 1, knownArgs));
  IScriptObject* utility = made.GetObject();
  ASSERT_NE(utility, nullptr);
  const ScriptArg path = ScriptArg::InitWideString(u"Z:\\nowhere");
  const ScriptArg* pathArgs[] = {&path};
  OwnedScriptValue exists;
  EXPECT_TRUE(shared::CallMethodByName(utility, u"ExistFile", &exists, 1, pathArgs));
  utility->Release();
  EXPECT_NE(recorder_.Log().find(u"BW.DocumentUtility.1.ExistFile(\"Z:\\nowhere\")"),
            std::u16string::npos);

  const ScriptArg unknown = ScriptArg::InitWideString(u"BW.NoSuchThing.1");
  const ScriptArg* unknownArgs[] = {&unknown};
  OwnedScriptValue none;
  int32_t raised = 0;
  try {
    shared::CallMethodByName(engineObject, u"CreateObject", &none, 1, unknownArgs);
  } catch (const CSprException& e) {
    raised = e.Number();
  }
  SprClearErrorState();
  EXPECT_EQ(raised, SprErrCannotCreateObject);
  EXPECT_TRUE(none.IsMissing()) << "nothing was made";
  engineObject->Release();
}

using WindowPanesRoad = hosttest::RoadTest;

// Window.Panes.Current reads and writes the view's own pane: the page it
// shows and its special zoom, which the window then draws.
TEST_F(WindowPanesRoad, ThePanesPageAndSpecialZoomAreReadAndWrittenThroughTheWindow) {
  BwFdmPutFiguresOnNextView({TheBox()});
  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartRoadDocument(core);
  ASSERT_NE(road.drawing, nullptr);
  SetFocus(GetWindow(road.window, GW_CHILD));
  hosttest::PumpMessages();

  EXPECT_EQ(PaneLong(core, u"ViewPage"), 1);
  const testsupport::Picture pageOne =
      hosttest::RedrawnWindowPicture(road.window, "window-panes-page1.png");
  const std::vector<POINT> shownBox = hosttest::PixelsOf(pageOne, hosttest::kSampleCrimson);
  ASSERT_FALSE(shownBox.empty());

  PutPaneLong(core, u"ViewPage", 2);
  EXPECT_EQ(PaneLong(core, u"ViewPage"), 2);
  const testsupport::Picture pageTwo =
      hosttest::RedrawnWindowPicture(road.window, "window-panes-page2.png");
  EXPECT_TRUE(hosttest::PixelsOf(pageTwo, hosttest::kSampleCrimson).empty()) << "page 2 is empty";
  PutPaneLong(core, u"ViewPage", 1);
  hosttest::ExpectWindowShows(road.window, pageOne, "window-panes-page1-again.png");

  // A new window fits the whole paper into its pane. The print area
  // fitted instead: the zoom grows, the code stays and the rectangle is
  // drawn at the new zoom.
  EXPECT_EQ(PaneLong(core, u"ZoomSpecial"), kWholePaperZoom);
  const double zoomBefore = PaneDouble(core, u"Zoom");
  ASSERT_GT(zoomBefore, 0);
  PutPaneLong(core, u"ZoomSpecial", kWholePrintAreaZoom);
  EXPECT_EQ(PaneLong(core, u"ZoomSpecial"), kWholePrintAreaZoom);
  const double zoomAfter = PaneDouble(core, u"Zoom");
  EXPECT_GT(zoomAfter, zoomBefore);
  const testsupport::Picture fitted =
      hosttest::RedrawnWindowPicture(road.window, "window-panes-whole-paper.png");
  const PixelBounds before = BoundsOf(shownBox);
  const PixelBounds after = BoundsOf(hosttest::PixelsOf(fitted, hosttest::kSampleCrimson));
  ASSERT_GT(after.Width(), 0);
  EXPECT_NEAR(after.Width() * 1.0 / before.Width(), zoomAfter / zoomBefore, 0.1);

  hosttest::EndRoadDocument(core, road.drawing);
}

}  // namespace
