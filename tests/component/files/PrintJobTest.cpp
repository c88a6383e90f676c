// Print jobs run by name as macros run them: the document's print members
// print through the printer library's virtual printer, whose PDF files are
// read back with poppler.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ContainerFixture.h"
#include "DocumentMemberCalls.h"
#include "PdfPages.h"
#include "ProcessStateGuard.h"
#include "StorePagePicture.h"
#include "TestSupport.h"
#include "files/AutoBackup.h"
#include "files/DocFileInfo.h"
#include "files/DravDocFile.h"
#include "files/PrintHook.h"
#include "files/PrintJob.h"
#include "files/PrintProgressDialog.h"
#include "objectmodel/PageSetup.h"
#include "ruzare/Paper.h"
#include "ruzare/Printer.h"
#include "bwfdm/FdmSample.h"
#include "bwvda/VdaContainer.h"
#include "bwvda/VdaFileUse.h"
#include "win/Input.h"
#include "win/Paths.h"
#include "bwfdm/FdmView.h"
#include "geometry/PlaneMasks.h"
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
  void NumberPagesAtTheBottom() {
    setup->m_values.pageNumberPosition = kBottomCentre;
  }
  int CallsOf(const std::string& entry) const {
    int calls = 0;
    for (const win::StandInCall& call : BwRuzareProbe().Calls()) calls += call.entry == entry;
    return calls;
  }

  CPageSetup* setup = nullptr;
  std::string folder_;
  testsupport::ProcessStateGuard guard_;
};

bool HasText(const std::string& page, const std::string& text) {
  return page.find(text) != std::string::npos;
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
  EXPECT_EQ(Print(u"PrintOut", {S(1), L(1), L(1), Value{}, Value{}, Value{}, Value{}, S(3)},
                  &printed),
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
    ASSERT_EQ(Print(u"xbwTackPrintOut", {N({u"TackSealPosition"}, {S(int16_t(c.position))})},
                    &printed),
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

// The box of a page's pixels that are not white (right and bottom
// exclusive).
RECT InkBox(const testsupport::Picture& page) {
  RECT box{page.width, page.height, 0, 0};
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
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
  const POINT star[] = {{-6000, -12000}, {-4200, -6500}, {-8800, -9800}, {-3200, -9800},
                        {-7800, -6500}};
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
  } jobs[] = {{{S(1), L(1), L(2)}, 0, 1},
              {{S(1), L(5), L(3)}, 0x2020C39, 0},
              {{S(1), L(1), L(2)}, 0, 0}};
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
  const std::pair<int, int32_t> cases[] = {
      {1001, 0x2020AEB}, {1005, 0x2020AEA}, {2001, 0x2020AE9}};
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
    std::vector<std::u16string> names = {u"TargetPage", u"PageNo",       u"RegionLeft",
                                         u"RegionRight", u"RegionTop",  u"RegionBottom",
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
  EXPECT_EQ(Print(u"xbwLayoutPrintOut",
                  {N({u"LeftMargin", u"RightMargin"}, {D(10500), D(10500)})}, &printed),
            0x2020AEC);
  EXPECT_FALSE(printed);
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
  ASSERT_EQ(Print(u"xbwLayoutPrintOut",
                  {N({u"From", u"To", u"LayoutPrintTarget"}, {L(1), L(1), S(2)})}),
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
  const auto coloured = static_cast<int>(
      std::count_if(view.pixels.begin(), view.pixels.end(), [](uint32_t p) { return p != 0xFFFFFF; }));
  const testsupport::PictureDifference difference =
      testsupport::DifferingInsideAreas(view, printed, RECT{0, 0, view.width, view.height});
  EXPECT_GT(coloured, 10000) << "the sample page shows";
  EXPECT_EQ(difference.inAreas, 0) << difference.differing << " pixels differ";
  EXPECT_LT(difference.differing, coloured / 10);
}

}  // namespace
