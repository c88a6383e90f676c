// Print jobs run by name as macros run them: the document's print members
// print through the printer library's virtual printer, whose PDF files are
// read back with poppler.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ContainerFixture.h"
#include "DocumentMemberCalls.h"
#include "PdfPages.h"
#include "ProcessStateGuard.h"
#include "RouteEventSink.h"
#include "StorePagePicture.h"
#include "TestSupport.h"
#include "bwfdm/FdmSample.h"
#include "bwfdm/FdmView.h"
#include "bwoleutl/OleUtlSinks.h"
#include "bwvda/VdaContainer.h"
#include "bwvda/VdaFileUse.h"
#include "files/AutoBackup.h"
#include "files/DocFileInfo.h"
#include "files/DravDocFile.h"
#include "files/PrintHook.h"
#include "files/PrintJob.h"
#include "files/PrintProgressDialog.h"
#include "geometry/PlaneMasks.h"
#include "objectmodel/PageSetup.h"
#include "ruzare/Paper.h"
#include "ruzare/Printer.h"
#include "win/Input.h"
#include "win/Paths.h"
#include "zidu/Dialog.h"
#include "zidu/Exceptions.h"

namespace {

namespace fs = std::filesystem;
using membercalls::B;
using membercalls::D;
using membercalls::L;
using membercalls::N;
using membercalls::S;
using membercalls::T;
using membercalls::Value;
using shared::OwnedScriptValue;

constexpr int16_t kBottomCentre = 11;

class PrintJobTest : public membercalls::MemberDocumentTest {
 protected:
  void SetUp() override {
    MemberDocumentTest::SetUp();
    folder_ = testsupport::TempRoot() + "/print-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    guard_.Reset([] { BwRuzareSetPrinter(PrnVirtualPrinter{}); })
        .Reset([] { BwRuzareProbe().Reset(); })
        .Reset([] { BwSetDialogResponder({}); });
    PrnVirtualPrinter printer;
    printer.outputFolder = folder_;
    BwRuzareSetPrinter(printer);
    setup = doc->GetPageSetup();
    ASSERT_EQ(PRN_SelectPaperByName(&setup->m_values.paper, u"A4"), 0);
    setup->Apply();
  }
  void TearDown() override {
    guard_.Release();
    fs::remove_all(folder_);
    MemberDocumentTest::TearDown();
  }

  // A short line near the top-left corner of each page.
  void FillPages(int count) {
    for (int page = 1; page <= count; ++page) {
      std::vector<uint8_t> line = ContainerLine(-16000, -16000, -15000, -15000);
      ASSERT_EQ(doc->AppendFigure(doc->GetFirstPageIndex() + page - 1, line.data()), 1);
    }
  }
  // The member's error (0 for none) and its answer.
  int32_t Print(const char16_t* member, std::vector<Value> args, bool* printed = nullptr) {
    OwnedScriptValue result;
    const int32_t error =
        membercalls::Call(doc.get(), member, kSprInvokeMethod, std::move(args), &result);
    EXPECT_EQ(result.Type(), shared::ScriptType::Boolean);
    if (printed) *printed = result.ToBoolean();
    return error;
  }
  std::string Output() const { return BwRuzareLastOutput(); }
  // The text of each page of the job's PDF file.
  std::vector<std::string> PageTexts() const {
    std::vector<std::string> texts;
    const int pages = testsupport::PdfPageCount(Output());
    for (int page = 1; page <= pages; ++page) {
      texts.push_back(testsupport::PdfText(Output(), page));
    }
    return texts;
  }
  void NumberPagesAtTheBottom() { setup->m_values.pageNumberPosition = kBottomCentre; }
  int CallsOf(const std::string& entry) const {
    int calls = 0;
    for (const win::StandInCall& call : BwRuzareProbe().Calls()) calls += call.entry == entry;
    return calls;
  }

  // A horizontal line of length mm at (x, y) mm from the corner of page n.
  void MarkAt(int page, double x, double y, double length) {
    std::vector<uint8_t> line = ContainerLine(Units(x), Units(y), Units(x + length), Units(y));
    ASSERT_EQ(doc->AppendFigure(doc->GetFirstPageIndex() + page - 1, line.data()), 1);
  }
  static int32_t Units(double mm) { return CDravDoc::kPageOrigin + static_cast<int32_t>(mm * 40); }
  testsupport::Picture Sheet(int n) const {
    testsupport::Picture page;
    EXPECT_TRUE(testsupport::RenderPdfPage(Output(), n, &page)) << n;
    return page;
  }

  CPageSetup* setup = nullptr;
  std::string folder_;
  testsupport::ProcessStateGuard guard_;
};

bool HasText(const std::string& page, const std::string& text) {
  return page.find(text) != std::string::npos;
}

// Whether pages hold no text at all (pdftotext ends each page with a form
// feed).
bool AllBlank(const std::vector<std::string>& pages) {
  for (const std::string& page : pages) {
    if (page.find_first_not_of(" \n\f") != std::string::npos) return false;
  }
  return true;
}

TEST_F(PrintJobTest, PageNumbersStartAtTheInitialNumber) {
  FillPages(4);
  NumberPagesAtTheBottom();
  bool printed = false;
  ASSERT_EQ(Print(u"PrintOut", {S(1), L(1), L(4)}, &printed), 0);
  ASSERT_TRUE(printed);
  std::vector<std::string> pages = PageTexts();
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_TRUE(HasText(pages[0], "- 1 -")) << pages[0];
  EXPECT_TRUE(HasText(pages[3], "- 4 -")) << pages[3];

  ASSERT_EQ(Print(u"PrintOut", {S(1), L(1), L(4), Value{}, B(true), L(-2)}, &printed), 0);
  ASSERT_TRUE(printed);
  pages = PageTexts();
  ASSERT_EQ(pages.size(), 4u);
  for (int page = 0; page < 3; ++page) {
    EXPECT_FALSE(HasText(pages[size_t(page)], "-")) << page << ": " << pages[size_t(page)];
  }
  EXPECT_TRUE(HasText(pages[3], "- 1 -")) << pages[3];
}

TEST_F(PrintJobTest, OrnamentPlaceholdersPrintThePageAndTheDocumentsName) {
  FillPages(3);
  setup->m_values.topOrnament = 1;
  setup->SetOrnamentText(0, u"%P-%F");
  setup->SetOrnamentText(2, u"%X");
  doc->GetFile()->SetFullName(u"C:\\docs\\a");
  ASSERT_EQ(doc->GetFileInfo().ReportedName(), u"a");
  bool printed = false;
  ASSERT_EQ(Print(u"PrintOut", {S(1), L(3), L(3)}, &printed), 0);
  ASSERT_TRUE(printed);
  const std::vector<std::string> pages = PageTexts();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(HasText(pages[0], "3-a")) << pages[0];
  EXPECT_TRUE(HasText(pages[0], "%X")) << pages[0];
}

TEST_F(PrintJobTest, OddSheetsPrintInOrderOrReversed) {
  FillPages(5);
  NumberPagesAtTheBottom();
  for (bool reverse : {false, true}) {
    ASSERT_EQ(Print(u"PrintOut", {N({u"PageType", u"ReversePrint"}, {S(2), B(reverse)})}), 0);
    const std::vector<std::string> pages = PageTexts();
    ASSERT_EQ(pages.size(), 3u);
    const char* order[] = {"- 1 -", "- 3 -", "- 5 -"};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_TRUE(HasText(pages[i], order[reverse ? 2 - i : i])) << reverse << i << pages[i];
    }
  }
}

TEST_F(PrintJobTest, RangesWithoutSheetsOrPagesRaiseTheirErrors) {
  bool printed = true;
  EXPECT_EQ(Print(u"PrintOut", {S(1)}, &printed), 0x2020C39) << "no figures at all";
  EXPECT_FALSE(printed);
  FillPages(9);
  EXPECT_EQ(Print(u"PrintOut", {S(1), L(5), L(3)}, &printed), 0x2020C39);
  EXPECT_EQ(
      Print(u"PrintOut", {S(1), L(1), L(1), Value{}, Value{}, Value{}, Value{}, S(3)}, &printed),
      0x2020C8B);
  EXPECT_FALSE(printed);
  EXPECT_EQ(CallsOf("PRN_StartDocument"), 0);
  ASSERT_EQ(Print(u"PrintOut", {S(1), L(8), L(99)}, &printed), 0);
  EXPECT_EQ(testsupport::PdfPageCount(Output()), 2) << "cut to the last page with figures";
}

// The cells of an A4 sheet of 2 x 5 labels (105 x 59.4 mm, across first)
// that hold anything on a rendered page, numbered from 1.
std::vector<int> InkedCells(const testsupport::Picture& page) {
  std::vector<int> inked;
  for (int cell = 0; cell < 10; ++cell) {
    const int left = page.width * (cell % 2) / 2, right = page.width * (cell % 2 + 1) / 2;
    const int top = page.height * (cell / 2) / 5, bottom = page.height * (cell / 2 + 1) / 5;
    bool any = false;
    for (int y = top; y < bottom && !any; ++y) {
      for (int x = left; x < right && !any; ++x) {
        any = page.pixels[size_t(y) * page.width + x] != 0xFFFFFF;
      }
    }
    if (any) inked.push_back(cell + 1);
  }
  return inked;
}

TEST_F(PrintJobTest, TackSealPagesFillTheCellsOfOneSheetFromTheStartPosition) {
  FillPages(3);
  setup->m_values.topOrnament = 1;
  setup->SetOrnamentText(0, u"%P");
  PrnVirtualPrinter printer = BwRuzarePrinter();
  printer.tackColumns = 2;
  printer.tackRows = 5;
  BwRuzareSetPrinter(printer);
  // Each page prints its number at its top left. Position 20 is cell 10
  // of the sheet of 10 cells: the pages take cell 10, then cells 1 and 2
  // of the next sheet.
  const struct {
    int32_t position;
    std::vector<int> first, second;
    const char* firstText;
  } cases[] = {{9, {9, 10}, {1}, "2"}, {20, {10}, {1, 2}, "1"}, {1, {1, 2, 3}, {}, "3"}};
  for (const auto& c : cases) {
    bool printed = false;
    ASSERT_EQ(
        Print(u"xbwTackPrintOut", {N({u"TackSealPosition"}, {S(int16_t(c.position))})}, &printed),
        0);
    ASSERT_TRUE(printed);
    const int sheets = c.second.empty() ? 1 : 2;
    ASSERT_EQ(testsupport::PdfPageCount(Output()), sheets) << c.position;
    testsupport::Picture page;
    ASSERT_TRUE(testsupport::RenderPdfPage(Output(), 1, &page));
    EXPECT_EQ(InkedCells(page), c.first) << c.position;
    EXPECT_TRUE(HasText(testsupport::PdfText(Output(), 1), c.firstText)) << c.position;
    if (sheets == 2) {
      ASSERT_TRUE(testsupport::RenderPdfPage(Output(), 2, &page));
      EXPECT_EQ(InkedCells(page), c.second) << c.position;
      EXPECT_TRUE(HasText(testsupport::PdfText(Output(), 2), "3")) << c.position;
      EXPECT_FALSE(HasText(testsupport::PdfText(Output(), 1), "3")) << c.position;
    }
  }
}

// A length on the sheet in pixels of the rendering (96 dots per inch).
double Pixels(double mm) { return mm * 96 / 25.4; }

// The box of a page's pixels that are not white (right and bottom
// exclusive), within area when one is given; left > right when none is.
RECT InkBox(const testsupport::Picture& page, RECT area = RECT{0, 0, 1 << 20, 1 << 20}) {
  RECT box{page.width, page.height, 0, 0};
  for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, page.height); ++y) {
    for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, page.width); ++x) {
      if (page.pixels[size_t(y) * page.width + x] == 0xFFFFFF) continue;
      box.left = std::min<LONG>(box.left, x);
      box.top = std::min<LONG>(box.top, y);
      box.right = std::max<LONG>(box.right, x + 1);
      box.bottom = std::max<LONG>(box.bottom, y + 1);
    }
  }
  return box;
}

// A page of 1.2 m square without margins, wholly black, printed on 2 x 2
// portrait A4 sheets with margins of 10 mm: each sheet is inked up to the
// paper's edge on its outer sides and up to the margin on its inner ones.
TEST_F(PrintJobTest, DividedSheetsReachThePaperEdgeOutsideAndStopAtTheMarginsInside) {
  setup->SetDefaultPaper();
  CPageSetup::Values& v = setup->m_values;
  v.topMargin = v.bottomMargin = v.leftMargin = v.rightMargin = 0;
  setup->Apply();
  v.dividedPrinting = 1;
  ASSERT_EQ(PRN_SelectPaperByName(&v.dividedPaper, u"A4"), 0);
  v.sheetsAcross = 2;
  v.sheetsDown = 2;
  // A line 1.5 m wide across the middle of the page covers all of it.
  std::vector<uint8_t> band = ContainerLine(-17000, 7616, 32000, 7616);
  shared::PutU16LE(band.data() + 8, 60000);
  ASSERT_EQ(doc->AppendFigure(doc->GetFirstPageIndex(), band.data()), 1);
  bool printed = false;
  ASSERT_EQ(Print(u"PrintOut", {S(1), L(1), L(1)}, &printed), 0);
  ASSERT_TRUE(printed);
  ASSERT_EQ(testsupport::PdfPageCount(Output()), 4);
  // A4 is 794 x 1123 pixels at 96 dots per inch; 10 mm is 38 pixels from
  // the edge. Down first: top left, bottom left, top right, bottom right.
  const RECT expected[] = {
      {0, 0, 756, 1085}, {0, 38, 756, 1123}, {38, 0, 794, 1085}, {38, 38, 794, 1123}};
  for (int sheet = 1; sheet <= 4; ++sheet) {
    testsupport::Picture page;
    ASSERT_TRUE(testsupport::RenderPdfPage(Output(), sheet, &page));
    const RECT box = InkBox(page);
    const RECT& e = expected[sheet - 1];
    EXPECT_NEAR(box.left, e.left, 1) << sheet;
    EXPECT_NEAR(box.top, e.top, 1) << sheet;
    EXPECT_NEAR(box.right, e.right, 1) << sheet;
    EXPECT_NEAR(box.bottom, e.bottom, 1) << sheet;
  }
}

// Along a row of a rendered page from x to x + length: the dark pixels
// and the changes between dark and white.
struct RowInk {
  int dark = 0;
  int changes = 0;
};
RowInk InkAlong(const testsupport::Picture& page, int y, int x, int length) {
  RowInk ink;
  bool wasDark = false;
  for (int i = 0; i < length; ++i) {
    const bool dark = page.pixels[size_t(y) * page.width + x + i] != 0xFFFFFF;
    ink.dark += dark;
    ink.changes += i > 0 && dark != wasDark;
    wasDark = dark;
  }
  return ink;
}
// The row from top to bottom with the most dark pixels along it.
RowInk DarkestRow(const testsupport::Picture& page, int top, int bottom, int x, int length) {
  RowInk most;
  for (int y = top; y <= bottom; ++y) {
    const RowInk ink = InkAlong(page, y, x, length);
    if (ink.dark > most.dark) most = ink;
  }
  return most;
}

// Two pages side by side on A4 (2 x 2 cells, ratio 447): the first cell's
// paper frame runs along 10 mm from the top (38 pixels at 96 dots per
// inch) solid, its margin frame at 10 + 20 x 0.447 mm (72 pixels) dotted.
TEST_F(PrintJobTest, LayoutFramesPrintThePaperSolidAndTheMarginsDotted) {
  FillPages(2);
  bool printed = false;
  ASSERT_EQ(Print(u"xbwLayoutPrintOut", {N({u"PaperFrame", u"MarginFrame"}, {B(true), B(true)})},
                  &printed),
            0);
  ASSERT_TRUE(printed);
  testsupport::Picture page;
  ASSERT_TRUE(testsupport::RenderPdfPage(Output(), 1, &page));
  const RowInk paper = DarkestRow(page, 34, 42, 150, 200);
  EXPECT_EQ(paper.dark, 200) << "solid";
  const RowInk margin = DarkestRow(page, 68, 76, 150, 200);
  EXPECT_GT(margin.dark, 60) << "dotted";
  EXPECT_LT(margin.dark, 140);
  EXPECT_GT(margin.changes, 20);
}

// One-pixel lines of every slope print on the pixels the view gives them.
TEST_F(PrintJobTest, HairlinesPrintOnThePixelsTheViewDraws) {
  const int slot = doc->GetFirstPageIndex();
  // A fan of lines from one point, and a star whose sides cross.
  for (int i = 0; i < 24; ++i) {
    const double angle = i * 3.14159265358979 / 12;
    const int32_t x = -12000 + static_cast<int32_t>(3000 * std::cos(angle));
    const int32_t y = -10000 + static_cast<int32_t>(3000 * std::sin(angle));
    std::vector<uint8_t> line = ContainerLine(-12000, -10000, x, y, 0x800000);
    ASSERT_EQ(doc->AppendFigure(slot, line.data()), 1);
  }
  const POINT star[] = {
      {-6000, -12000}, {-4200, -6500}, {-8800, -9800}, {-3200, -9800}, {-7800, -6500}};
  for (int i = 0; i < 5; ++i) {
    const POINT a = star[i], b = star[(i + 1) % 5];
    std::vector<uint8_t> line = ContainerLine(a.x, a.y, b.x, b.y, 0x0000C0);
    ASSERT_EQ(doc->AppendFigure(slot, line.data()), 1);
  }
  ASSERT_EQ(Print(u"PrintOut", {S(1), L(1), L(1)}), 0);
  testsupport::Picture printed;
  ASSERT_TRUE(testsupport::RenderPdfPage(Output(), 1, &printed));
  const testsupport::Picture view = testsupport::StorePagePicture(
      doc->GetStore(), ToStorePageSet(doc->GetPageSet()), slot, testsupport::A4PageOnSheet());
  ASSERT_EQ(printed.width, view.width);
  ASSERT_EQ(printed.height, view.height);
  EXPECT_GT(std::count(view.pixels.begin(), view.pixels.end(), 0x000080u), 500);
  EXPECT_EQ(testsupport::DifferingInsideAreas(view, printed, RECT{0, 0, view.width, view.height})
                .differing,
            0);
}

TEST_F(PrintJobTest, CopiesThePrinterCannotMakeArePrintedWholeJobAfterWholeJob) {
  FillPages(2);
  NumberPagesAtTheBottom();
  ASSERT_EQ(Print(u"PrintOut", {S(1), L(1), L(2), L(3)}), 0);
  std::vector<std::string> pages = PageTexts();
  ASSERT_EQ(pages.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_TRUE(HasText(pages[i], i % 2 ? "- 2 -" : "- 1 -")) << i << pages[i];
  }
  PrnVirtualPrinter printer = BwRuzarePrinter();
  printer.maxCopies = 9;
  BwRuzareSetPrinter(printer);
  BwRuzareProbe().Reset();
  ASSERT_EQ(Print(u"PrintOut", {S(1), L(1), L(2), L(3)}), 0);
  EXPECT_EQ(testsupport::PdfPageCount(Output()), 2) << "the printer makes the copies";
  ASSERT_EQ(CallsOf("PRN_StartDocument"), 1);
  for (const win::StandInCall& call : BwRuzareProbe().Calls()) {
    if (call.entry == "PRN_StartDocument") EXPECT_EQ(call.args[0], 3);
  }
}

TEST_F(PrintJobTest, CancellingTheProgressDialogStopsAtTheNextSheetWithoutAnError) {
  FillPages(4);
  std::vector<std::u16string> shown;
  BwSetDialogResponder([&shown](CDialog& dialog) -> INT_PTR {
    EXPECT_EQ(dialog.GetTemplateId(), 271u);
    shown.push_back(static_cast<CPrintProgressDialog&>(dialog).PageText());
    return shown.size() == 2 ? IDCANCEL : IDOK;
  });
  bool printed = true;
  EXPECT_EQ(Print(u"PrintOut", {S(1), L(1), L(4)}, &printed), 0);
  EXPECT_FALSE(printed);
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"1頁", u"2頁"}));
  EXPECT_EQ(CallsOf("PRN_EndPage"), 2);
  EXPECT_TRUE(fs::is_empty(folder_)) << "a cancelled job leaves no file";
}

// Esc pressed in the progress dialog while a sheet prints is the dialog's
// cancel: it reaches the dialog through the job's message pump.
TEST_F(PrintJobTest, EscInTheProgressDialogCancelsAtTheNextSheet) {
  FillPages(4);
  int shown = 0;
  BwSetDialogResponder([&shown](CDialog& dialog) -> INT_PTR {
    if (++shown == 2) PostMessageW(dialog.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    return IDOK;
  });
  bool printed = true;
  EXPECT_EQ(Print(u"PrintOut", {S(1), L(1), L(4)}, &printed), 0);
  EXPECT_FALSE(printed);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(CallsOf("PRN_EndPage"), 2);
  EXPECT_TRUE(fs::is_empty(folder_));
}

// The numbered commands start jobs without the members' preparation: the
// job itself holds off the automatic backup while it prints, and lets it
// go when it ends, printed or failed.
TEST_F(PrintJobTest, AutomaticBackupWaitsWhileAJobPrintsWhoeverStartedIt) {
  FillPages(2);
  const LONG before = GetAutoBackupBusyCount();
  std::vector<LONG> whilePrinting;
  BwSetDialogResponder([&whilePrinting](CDialog&) -> INT_PTR {
    whilePrinting.push_back(GetAutoBackupBusyCount());
    return IDOK;
  });
  const auto print = [this](std::vector<Value> args) {
    OwnedScriptValue answer;
    return membercalls::CallWithFrame(
        args, [&](shared::ArgFrame* frame) { RunPrint(*doc, frame, &answer, kPrintOutKind); });
  };
  EXPECT_EQ(print({S(1), L(1), L(2)}), 0);
  EXPECT_EQ(whilePrinting, (std::vector<LONG>{before + 1, before + 1}));
  EXPECT_EQ(GetAutoBackupBusyCount(), before);
  EXPECT_EQ(print({S(1), L(5), L(3)}), 0x2020C39);
  EXPECT_EQ(GetAutoBackupBusyCount(), before);
}

// A framework exception while a sheet is drawn ends the job as a failed
// drawing: false, 0x2020AEC, the document abandoned and no file left.
TEST_F(PrintJobTest, AFrameworkExceptionWhileDrawingEndsTheJobAsFailedDrawing) {
  FillPages(3);
  int shown = 0;
  BwSetDialogResponder([&shown](CDialog&) -> INT_PTR {
    if (++shown == 2) AfxThrowMemoryException();
    return IDOK;
  });
  bool printed = true;
  EXPECT_EQ(Print(u"PrintOut", {S(1), L(1), L(3)}, &printed), 0x2020AEC);
  EXPECT_FALSE(printed);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(CallsOf("PRN_EndPage"), 2) << "the sheet begun is ended";
  EXPECT_EQ(CallsOf("PRN_EndDocument"), 1);
  EXPECT_TRUE(fs::is_empty(folder_));
}

// The typed-data library hears of every job on the document's open file:
// its begin, and its end with whether it printed.
TEST_F(PrintJobTest, TheDocumentsFileIsToldOfEachPrintAndItsOutcome) {
  const std::string linuxPath = folder_ + "/printed.bdd";
  std::ofstream(linuxPath) << "document";
  VdaHandle use = kVdaNoHandle;
  ASSERT_EQ(VdaOpenFileUse(win::WindowsPathFromLinux(linuxPath).c_str(), kVdaAccessShared,
                           kVdaShareDenyWrite, &use),
            0);
  guard_.Reset([] { BwVdaProbe().Reset(); });
  doc->GetFile()->State().Attach(use, nullptr, nullptr);
  guard_.AtEnd([this] { doc->GetFile()->State().Detach(); });
  FillPages(2);
  // A job that prints, one that fails and one the user cancels.
  const struct {
    std::vector<Value> args;
    int32_t error;
    int64_t printed;
  } jobs[] = {
      {{S(1), L(1), L(2)}, 0, 1}, {{S(1), L(5), L(3)}, 0x2020C39, 0}, {{S(1), L(1), L(2)}, 0, 0}};
  for (size_t i = 0; i < std::size(jobs); ++i) {
    if (i == 2) BwSetDialogResponder([](CDialog&) -> INT_PTR { return IDCANCEL; });
    BwVdaProbe().Reset();
    EXPECT_EQ(Print(u"PrintOut", jobs[i].args), jobs[i].error) << i;
    std::vector<win::StandInCall> told;
    for (const win::StandInCall& call : BwVdaProbe().Calls()) {
      if (call.entry.find("FilePrint") != std::string::npos) told.push_back(call);
    }
    ASSERT_EQ(told.size(), 2u) << i;
    EXPECT_EQ(told[0].entry, "VdaBeginFilePrint");
    EXPECT_EQ(told[0].args, (std::vector<int64_t>{use}));
    EXPECT_EQ(told[1].entry, "VdaEndFilePrint");
    EXPECT_EQ(told[1].args, (std::vector<int64_t>{use, jobs[i].printed})) << i;
  }
}

TEST_F(PrintJobTest, PrinterStatusesRaiseTheirErrorsAndLeaveNoFile) {
  FillPages(2);
  const std::pair<int, int32_t> cases[] = {{1001, 0x2020AEB}, {1005, 0x2020AEA}, {2001, 0x2020AE9}};
  for (const auto& [status, error] : cases) {
    BwRuzareProbe().PlanFailure("PRN_EndPage", status);
    bool printed = true;
    EXPECT_EQ(Print(u"PrintOut", {S(1), L(1), L(2)}, &printed), error) << status;
    EXPECT_FALSE(printed);
    EXPECT_TRUE(fs::is_empty(folder_)) << status;
  }
}

// A printer that asks whether to go on (status 1002) asks the user through
// the container; without a container's answer the question's default (5)
// goes on and the job prints every sheet.
TEST_F(PrintJobTest, APrinterQuestionAnsweredGoOnKeepsPrinting) {
  FillPages(2);
  BwRuzareProbe().PlanFailure("PRN_EndPage", kPrnStatusAsk);
  bool printed = false;
  EXPECT_EQ(Print(u"PrintOut", {S(1), L(1), L(2)}, &printed), 0);
  EXPECT_TRUE(printed);
  EXPECT_EQ(testsupport::PdfPageCount(Output()), 2);
}

TEST_F(PrintJobTest, BadArgumentsPrintNothing) {
  FillPages(1);
  const auto part = [](bool withPositionX) {
    std::vector<std::u16string> names = {u"TargetPage",  u"PageNo",    u"RegionLeft",
                                         u"RegionRight", u"RegionTop", u"RegionBottom",
                                         u"PositionY"};
    std::vector<Value> values = {S(1), L(1), D(0), D(5000), D(0), D(5000), D(0)};
    if (withPositionX) {
      names.push_back(u"PositionX");
      values.push_back(D(0));
    }
    return N(names, values);
  };
  // The members' descriptors give every missing argument its default; a
  // request without any argument comes from the numbered commands.
  shared::ArgFrame none{};
  OwnedScriptValue result;
  try {
    PrintEntry(*doc, &none, &result, kPrintOutKind);
    ADD_FAILURE() << "no error raised";
  } catch (const CSprException& e) {
    SprClearErrorState();
    EXPECT_EQ(e.Number(), 0x2020AEC);
  }
  EXPECT_EQ(result.Type(), shared::ScriptType::Boolean);
  EXPECT_FALSE(result.ToBoolean());
  bool printed = true;
  EXPECT_EQ(Print(u"xbwPartPrintOut", {part(false)}, &printed), 0x2020AEC);
  EXPECT_FALSE(printed);
  EXPECT_EQ(CallsOf("PRN_StartDocument"), 0);
  EXPECT_TRUE(fs::is_empty(folder_));
  ASSERT_EQ(Print(u"xbwPartPrintOut", {part(true)}, &printed), 0);
  EXPECT_TRUE(printed);
  EXPECT_EQ(testsupport::PdfPageCount(Output()), 1);
}

// A layout whose margins leave the cells no room gives a fit ratio of 0 or
// below, which every sheet would divide by.
TEST_F(PrintJobTest, LayoutWithoutRoomForItsCellsEndsAsBadArguments) {
  FillPages(2);
  bool printed = true;
  EXPECT_EQ(Print(u"xbwLayoutPrintOut", {N({u"LeftMargin", u"RightMargin"}, {D(10500), D(10500)})},
                  &printed),
            0x2020AEC);
  EXPECT_FALSE(printed);
  EXPECT_EQ(CallsOf("PRN_StartDocument"), 0);
  EXPECT_TRUE(fs::is_empty(folder_));
}

// An expand ratio of 0 per cent or below would be divided by on every
// sheet just the same.
TEST_F(PrintJobTest, ExpandRatioOfNoneOrBelowEndsAsBadArguments) {
  FillPages(1);
  for (const int32_t percent : {0, -50}) {
    bool printed = true;
    EXPECT_EQ(Print(u"xbwExpandPrintOut", {N({u"Ratio"}, {L(percent)})}, &printed), 0x2020AEC)
        << percent;
    EXPECT_FALSE(printed);
  }
  EXPECT_EQ(CallsOf("PRN_StartDocument"), 0);
  EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(PrintJobTest, ExpandRatioAboveTheLargestPrintIsCut) {
  FillPages(1);
  NumberPagesAtTheBottom();
  // An A4 page (210 x 297 mm) prints at most 404 per cent; asked for 1000
  // per cent on A4 it is drawn at 404 per cent, the page number stays.
  bool printed = false;
  ASSERT_EQ(Print(u"xbwExpandPrintOut", {N({u"Ratio"}, {L(1000)})}, &printed), 0);
  EXPECT_TRUE(printed);
  EXPECT_EQ(testsupport::PdfPageCount(Output()), 1);
}

// Asked for more than the largest print (404 per cent of an A4 page), the
// page prints exactly as at 404 per cent; below it the ratio asked counts.
TEST_F(PrintJobTest, ExpandRatioAboveTheLargestPrintsAsTheLargest) {
  FillPages(1);
  const auto printAt = [this](int32_t percent) {
    testsupport::Picture sheet;
    EXPECT_EQ(Print(u"xbwExpandPrintOut", {N({u"Ratio"}, {L(percent)})}), 0) << percent;
    EXPECT_TRUE(testsupport::RenderPdfPage(Output(), 1, &sheet)) << percent;
    return sheet;
  };
  const testsupport::Picture largest = printAt(404);
  const testsupport::Picture asked = printAt(1000);
  const testsupport::Picture smaller = printAt(300);
  EXPECT_GT(std::count_if(largest.pixels.begin(), largest.pixels.end(),
                          [](uint32_t p) { return p != 0xFFFFFF; }),
            100)
      << "the line shows";
  EXPECT_TRUE(asked.pixels == largest.pixels);
  EXPECT_FALSE(smaller.pixels == largest.pixels);
}

// Layout printing through the job: seven pages four to a sheet make two
// sheets; the fourteen planes of one page four to a sheet make four.
TEST_F(PrintJobTest, LayoutPrintingPutsItsCellsOnAsManySheetsAsTheyFill) {
  FillPages(7);
  ASSERT_EQ(Print(u"xbwLayoutPrintOut", {N({u"HDivision", u"VDivision"}, {S(2), S(2)})}), 0);
  EXPECT_EQ(testsupport::PdfPageCount(Output()), 2);
  ASSERT_EQ(
      Print(u"xbwLayoutPrintOut", {N({u"From", u"To", u"LayoutPrintTarget"}, {L(1), L(1), S(2)})}),
      0);
  EXPECT_EQ(testsupport::PdfPageCount(Output()), 4);
}

TEST_F(PrintJobTest, PrintedSamplePageIsThePageTheViewDrawsSaveAlongEdges) {
  BwFdmPutSampleOnNextView();
  ASSERT_EQ(doc->OpenRenderingView(), 1);
  ASSERT_GT(doc->GetFigureCount(doc->GetFirstPageIndex()), 0);
  ASSERT_EQ(Print(u"PrintOut", {S(1), L(1), L(1)}), 0);
  testsupport::Picture printed;
  ASSERT_TRUE(testsupport::RenderPdfPage(Output(), 1, &printed));
  // The view draws the page at 1:1, its corner on the printable corner.
  const testsupport::PageOnSheet a4 = testsupport::A4PageOnSheet();
  const testsupport::Picture view = testsupport::StorePagePicture(
      doc->GetStore(), ToStorePageSet(doc->GetPageSet()), doc->GetFirstPageIndex(), a4);
  ASSERT_EQ(printed.width, view.width);
  ASSERT_EQ(printed.height, view.height);
  const auto coloured = static_cast<int>(std::count_if(view.pixels.begin(), view.pixels.end(),
                                                       [](uint32_t p) { return p != 0xFFFFFF; }));
  const testsupport::PictureDifference difference =
      testsupport::DifferingInsideAreas(view, printed, RECT{0, 0, view.width, view.height});
  EXPECT_GT(coloured, 10000) << "the sample page shows";
  EXPECT_EQ(difference.inAreas, 0) << difference.differing << " pixels differ";
  EXPECT_LT(difference.differing, coloured / 10);
}

// Divided printing of a 480 mm page on 2 x 2 portrait A4 sheets with
// margins of 10 mm: sheet (column c, row r) starts at (190 (c - 1),
// 277 (r - 1)) mm of the page, the paper less the margins of the sheets
// before it. Each quarter holds a mark at a place of its own on its sheet:
// every sheet shows its own quarter's mark there and nothing else.
TEST_F(PrintJobTest, DividedSheetsEachShowTheirOwnQuarterOfThePage) {
  setup->SetDefaultPaper();
  CPageSetup::Values& v = setup->m_values;
  v.topMargin = v.bottomMargin = v.leftMargin = v.rightMargin = 0;
  setup->Apply();
  v.dividedPrinting = 1;
  ASSERT_EQ(PRN_SelectPaperByName(&v.dividedPaper, u"A4"), 0);
  v.sheetsAcross = 2;
  v.sheetsDown = 2;
  ASSERT_EQ(v.dividedTopMargin, 1000);
  ASSERT_EQ(v.dividedLeftMargin, 1000);
  // In print order (down first): top left, bottom left, top right, bottom
  // right; where the mark lies on its sheet, mm.
  const struct {
    int column, row;
    double x, y;
  } quarters[] = {{1, 1, 40, 60}, {1, 2, 80, 120}, {2, 1, 120, 180}, {2, 2, 160, 240}};
  for (const auto& q : quarters) {
    MarkAt(1, 190.0 * (q.column - 1) + q.x, 277.0 * (q.row - 1) + q.y, 10);
  }
  ASSERT_EQ(Print(u"PrintOut", {S(1), L(1), L(1)}), 0);
  ASSERT_EQ(testsupport::PdfPageCount(Output()), 4);
  for (int sheet = 1; sheet <= 4; ++sheet) {
    const auto& q = quarters[sheet - 1];
    const RECT box = InkBox(Sheet(sheet));
    EXPECT_NEAR(box.left, Pixels(q.x), 2) << sheet;
    EXPECT_NEAR(box.right, Pixels(q.x + 10), 2) << sheet;
    EXPECT_NEAR(box.top, Pixels(q.y), 2) << sheet;
    EXPECT_LE(box.bottom - box.top, 3) << sheet << ": one mark only";
  }
}

// The x of the first pixel of every dark run along row y of a page.
std::vector<int> DarkRunsAlong(const testsupport::Picture& page, int y) {
  std::vector<int> starts;
  bool wasDark = false;
  for (int x = 0; x < page.width; ++x) {
    const bool dark = page.pixels[size_t(y) * page.width + x] != 0xFFFFFF;
    if (dark && !wasDark) starts.push_back(x);
    wasDark = dark;
  }
  return starts;
}

// The paper frames of layout printing on A4 (margins 10 mm) drawn where the
// cells lie, along a row through the cells. One column (HDivision 1, two
// rows, ratio 462): its cell starts at the left margin, 9702 wide. Three
// columns in one row (ratio 295): cells 6195 wide with gaps of
// (21000 - 3 x 6195 - 2000) / 2 = 207 between them, the first at the margin.
TEST_F(PrintJobTest, LayoutCellsStandAtTheMarginWithEqualGapsBetweenColumns) {
  FillPages(3);
  const auto px = [](int32_t hundredths) {
    return static_cast<int>(Pixels(hundredths / 100.0) + 0.5);
  };
  const struct {
    int16_t h, v;
    std::vector<int> frames;  // left and right side of each cell, 1/100 mm
  } cases[] = {{1, 2, {1000, 10702}}, {3, 1, {1000, 7195, 7402, 13597, 13804, 19999}}};
  for (const auto& c : cases) {
    ASSERT_EQ(Print(u"xbwLayoutPrintOut",
                    {N({u"HDivision", u"VDivision", u"PaperFrame"}, {S(c.h), S(c.v), B(true)})}),
              0)
        << c.h;
    const std::vector<int> runs = DarkRunsAlong(Sheet(1), 300);
    ASSERT_EQ(runs.size(), c.frames.size()) << c.h;
    for (size_t i = 0; i < runs.size(); ++i) EXPECT_NEAR(runs[i], px(c.frames[i]), 1) << c.h << i;
    if (c.h == 3) {
      EXPECT_GT(runs[2] - runs[1], 4) << "a gap of 2 mm";
      EXPECT_NEAR(runs[2] - runs[1], runs[4] - runs[3], 1) << "equal gaps";
    }
  }
}

// The planes of one page four to a sheet (2 x 2 on A4, ratio 447) with
// their labels: each cell's plane letter, at the cell's top-left corner.
TEST_F(PrintJobTest, PlaneLayoutLabelsEveryCellWithItsPlaneAtItsCorner) {
  FillPages(1);
  const auto print = [this](bool labels) {
    EXPECT_EQ(Print(u"xbwLayoutPrintOut", {N({u"From", u"To", u"LayoutPrintTarget", u"PlaneInfo"},
                                             {L(1), L(1), S(2), B(labels)})}),
              0);
    EXPECT_EQ(testsupport::PdfPageCount(Output()), 4);
  };
  print(false);
  const testsupport::Picture plain = Sheet(1);
  EXPECT_TRUE(AllBlank(PageTexts()));
  print(true);
  const std::vector<std::string> texts = PageTexts();
  const char* letters[] = {"A B C D", "E F G H", "I J K L", "M N"};
  ASSERT_EQ(texts.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    std::string words;
    for (char c : texts[i]) {
      if (c >= 'A' && c <= 'Z') words += words.empty() ? std::string(1, c) : std::string(" ") + c;
    }
    EXPECT_EQ(words, letters[i]) << i;
  }
  // The labels are what the labelled sheet adds, each just inside its
  // cell's corner: cells at x 1000 and 10613, y 1000 and 15425 (1/100 mm).
  const testsupport::Picture labelled = Sheet(1);
  ASSERT_EQ(labelled.pixels.size(), plain.pixels.size());
  testsupport::Picture added = labelled;
  for (size_t i = 0; i < added.pixels.size(); ++i) {
    if (labelled.pixels[i] == plain.pixels[i]) added.pixels[i] = 0xFFFFFF;
  }
  const POINT corners[] = {{1000, 1000}, {10613, 1000}, {1000, 15425}, {10613, 15425}};
  int inCorners = 0;
  for (const POINT& c : corners) {
    const int x = static_cast<int>(Pixels(c.x / 100.0)), y = static_cast<int>(Pixels(c.y / 100.0));
    const RECT box = InkBox(added, RECT{x - 2, y - 2, x + 30, y + 30});
    EXPECT_LT(box.left, box.right) << c.x << "," << c.y << ": a label";
    EXPECT_NEAR(box.left, x, 3) << c.x;
    EXPECT_NEAR(box.top, y, 4) << c.y;
    EXPECT_LE(box.bottom - box.top, 14) << "about 2.9 mm high";
    inCorners += box.left < box.right;
  }
  EXPECT_EQ(inCorners, 4);
  const RECT all = InkBox(added);
  EXPECT_GE(all.left, static_cast<int>(Pixels(10)) - 2);
  EXPECT_LE(all.bottom, static_cast<int>(Pixels(154.25)) + 30) << "nothing but the labels";
}

// Part printing prints the region of the page where PositionX and PositionY
// put it (from the printable corner, 10 mm and 20 mm on A4) and nothing
// outside the region, in the record form and the positional one.
TEST_F(PrintJobTest, PartPrintingPrintsTheRegionAtItsPosition) {
  MarkAt(1, 30, 30, 10);    // inside the region 20-60 mm
  MarkAt(1, 5, 30, 10);     // left of it
  MarkAt(1, 100, 100, 10);  // below and right of it
  // Region 20-60 mm square, placed at (100, 30) mm: the mark inside moves by
  // (80, 10) mm.
  const std::vector<Value> forms[] = {
      {N({u"TargetPage", u"PageNo", u"RegionLeft", u"RegionTop", u"RegionRight", u"RegionBottom",
          u"PositionX", u"PositionY"},
         {S(1), L(1), D(2000), D(2000), D(6000), D(6000), D(10000), D(3000)})},
      {S(1), L(1), D(2000), D(6000), D(2000), D(6000), D(10000), D(3000)}};
  for (const std::vector<Value>& args : forms) {
    bool printed = false;
    ASSERT_EQ(Print(u"xbwPartPrintOut", args, &printed), 0);
    EXPECT_TRUE(printed);
    ASSERT_EQ(testsupport::PdfPageCount(Output()), 1);
    const RECT box = InkBox(Sheet(1));
    EXPECT_NEAR(box.left, Pixels(10 + 110), 2);
    EXPECT_NEAR(box.right, Pixels(10 + 120), 2);
    EXPECT_NEAR(box.top, Pixels(20 + 40), 2);
    EXPECT_LE(box.bottom - box.top, 3) << "the marks outside the region do not print";
  }
}

// An A4 page expanded onto A3: without "Ratio" at the fit ratio
// min(29700 x 1000 / 21000, 42000 x 1000 / 29700) = 1414, with it at the
// ratio asked, cut to the largest (404 per cent). The printable corner
// lies at the margins (10 mm, 20 mm) x 1.414; a mark 10 mm long at
// (30, 30) mm of the page prints from the corner at the drawing ratio.
TEST_F(PrintJobTest, ExpandedPagesPrintAtTheFitRatioUnlessAskedForAnother) {
  MarkAt(1, 30, 30, 10);
  const struct {
    std::optional<int32_t> percent;
    double ratio;
  } cases[] = {{std::nullopt, 1.414}, {100, 1.0}, {250, 2.5}, {1000, 4.04}};
  for (const auto& c : cases) {
    std::vector<std::u16string> names = {u"PaperName"};
    std::vector<Value> values = {T(u"A3")};
    if (c.percent) {
      names.push_back(u"Ratio");
      values.push_back(L(*c.percent));
    }
    ASSERT_EQ(Print(u"xbwExpandPrintOut", {N(names, values)}), 0) << c.ratio;
    const testsupport::Picture sheet = Sheet(1);
    EXPECT_EQ(sheet.width, 1123) << "A3";
    const RECT box = InkBox(sheet);
    EXPECT_NEAR(box.left, Pixels(10 * 1.414 + 30 * c.ratio), 2) << c.ratio;
    EXPECT_NEAR(box.right, Pixels(10 * 1.414 + 40 * c.ratio), 2) << c.ratio;
    EXPECT_NEAR(box.top, Pixels(20 * 1.414 + 30 * c.ratio), 2) << c.ratio;
  }
}

// Page numbers and ornaments stand on the A4 sheet where their position
// says (margins 10 mm left and right, page number margin 10 mm, ornament
// margins 15 mm): left ones start at the left margin, right ones end at
// the right margin, centre ones are centred between them; top ones hang
// below their margin from the top, bottom ones stand on theirs from the
// bottom. The texts lie outside the printable area (20 mm from top and
// bottom), where nothing else prints.
TEST_F(PrintJobTest, PageNumbersAndOrnamentsStandWhereTheirPositionSays) {
  FillPages(1);
  enum Align { kLeft, kCentre, kRight };
  const struct {
    int16_t pageNumberAt;  // 0: an ornament
    int slot;              // the ornament's slot, 0-5
    Align align;
    bool top;
  } cases[] = {{5, 0, kLeft, true},  {10, 0, kCentre, true},  {6, 0, kRight, true},
               {7, 0, kLeft, false}, {11, 0, kCentre, false}, {8, 0, kRight, false},
               {0, 0, kLeft, true},  {0, 1, kCentre, true},   {0, 2, kRight, true},
               {0, 3, kLeft, false}, {0, 4, kCentre, false},  {0, 5, kRight, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pageNumberAt << " " << c.slot);
    setup->ResetToDefaults();
    ASSERT_EQ(PRN_SelectPaperByName(&setup->m_values.paper, u"A4"), 0);
    setup->Apply();
    double y = 0;
    if (c.pageNumberAt) {
      setup->m_values.pageNumberPosition = c.pageNumberAt;
      y = c.top ? 10 : 297 - 10;
    } else {
      (c.top ? setup->m_values.topOrnament : setup->m_values.bottomOrnament) = 1;
      setup->SetOrnamentText(size_t(c.slot), u"-%P-");
      y = c.top ? 15 : 297 - 15;
    }
    ASSERT_EQ(Print(u"PrintOut", {S(1), L(1), L(1)}), 0);
    const testsupport::Picture sheet = Sheet(1);
    const RECT band = c.top ? RECT{0, 0, sheet.width, static_cast<int>(Pixels(20))}
                            : RECT{0, static_cast<int>(Pixels(277)) + 1, sheet.width, sheet.height};
    const RECT box = InkBox(sheet, band);
    ASSERT_LT(box.left, box.right) << "printed";
    if (c.align == kLeft) EXPECT_NEAR(box.left, Pixels(10), 2);
    if (c.align == kRight) EXPECT_NEAR(box.right, Pixels(200), 2);
    if (c.align == kCentre) EXPECT_NEAR((box.left + box.right) / 2.0, Pixels(105), 2);
    if (c.top) {
      EXPECT_GE(box.top, Pixels(y) - 1);
      EXPECT_LE(box.top, Pixels(y) + 5);
    } else {
      EXPECT_LE(box.bottom, Pixels(y) + 1);
      EXPECT_GE(box.bottom, Pixels(y) - 5);
    }
    EXPECT_LE(box.bottom - box.top, Pixels(3.7) + 1) << "one line of 10.5 points";
  }
}

// The container's answer to the printer's question (xbwInquire 0x2020AE8,
// buttons 1, default 5 go on): anything else stops the job. Asked at the
// start, the job ends as printed without a sheet; asked after a sheet, it
// stops there and answers false; neither raises an error, and no file is
// left.
TEST_F(PrintJobTest, APrinterQuestionAnsweredStopEndsTheJobWithoutAnError) {
  FillPages(3);
  IOleObject* object = nullptr;
  doc->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object));
  ASSERT_NE(object, nullptr);
  auto* sink = new RouteEventSink;
  DWORD cookie = 0;
  ASSERT_EQ(OleUtlConnectSink(object, IID_DDravDocEvents, sink, &cookie), S_OK);
  guard_.AtEnd([object, sink, cookie] {
    OleUtlDisconnectSink(object, IID_DDravDocEvents, cookie);
    sink->Release();
    object->Release();
  });
  const struct {
    const char* asks;
    bool printed;
    int sheets;
  } cases[] = {{"PRN_StartDocument", true, 0}, {"PRN_EndPage", false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asks);
    BwRuzareProbe().Reset();
    sink->Clear();
    sink->answer = 7;
    BwRuzareProbe().PlanFailure(c.asks, kPrnStatusAsk);
    bool printed = !c.printed;
    EXPECT_EQ(Print(u"PrintOut", {S(1), L(1), L(3)}, &printed), 0);
    EXPECT_EQ(printed, c.printed);
    ASSERT_EQ(sink->CountOf(kEventXbwInquire), 1u);
    const RouteEvent& asked = sink->events.front();
    EXPECT_EQ(asked.args.at(0).lVal, 0x2020AE8);
    EXPECT_EQ(asked.args.at(1).lVal, 1);
    EXPECT_EQ(CallsOf("PRN_StartPage"), c.sheets);
    EXPECT_TRUE(fs::is_empty(folder_)) << "no file";
  }
  // Answered go on, the same question at the start lets all three print.
  BwRuzareProbe().Reset();
  sink->answer = 5;
  BwRuzareProbe().PlanFailure("PRN_StartDocument", kPrnStatusAsk);
  bool printed = false;
  EXPECT_EQ(Print(u"PrintOut", {S(1), L(1), L(3)}, &printed), 0);
  EXPECT_TRUE(printed);
  EXPECT_EQ(testsupport::PdfPageCount(Output()), 3);
}

// A paper that is a whole sheet (settings item 52 is 1) takes no page
// numbers or ornaments, and its copies are the job's own even on a
// printer that makes copies itself.
TEST_F(PrintJobTest, AWholeSheetPaperPrintsThePageAloneAndMakesItsOwnCopies) {
  FillPages(1);
  NumberPagesAtTheBottom();
  setup->m_values.topOrnament = 1;
  setup->SetOrnamentText(0, u"%P-%F");
  PrnVirtualPrinter printer = BwRuzarePrinter();
  printer.maxCopies = 9;
  printer.wholeSheet = 1;
  BwRuzareSetPrinter(printer);
  bool printed = false;
  ASSERT_EQ(Print(u"PrintOut", {S(1), L(1), L(1), L(2)}, &printed), 0);
  EXPECT_TRUE(printed);
  EXPECT_EQ(PageTexts().size(), 2u) << "the job's two copies";
  EXPECT_TRUE(AllBlank(PageTexts()));
  const RECT box = InkBox(Sheet(1));
  EXPECT_LT(box.left, box.right) << "the page prints";
  for (const win::StandInCall& call : BwRuzareProbe().Calls()) {
    if (call.entry == "PRN_StartDocument") EXPECT_EQ(call.args[0], 1) << "the printer makes one";
  }
}

}  // namespace
