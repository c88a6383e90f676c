/*
 * Runs print jobs against a virtual printer that writes PDF files, then reads those files back:
 * page sizes from the PDF text, drawn content from rendered pixels. A job goes from
 * PRN_StartDocument through PRN_StartPage, cairo drawing on the job's device context and
 * PRN_EndPage for each sheet to PRN_EndDocument, which keeps or drops the file. The printer and
 * the probe belong to the whole process, so the fixture sets them up and has them reset. Planned
 * failures in the probe show what a job tells its abort and query procedures. Settings, layouts
 * and measuring contexts are checked without a job.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "PdfPages.h"
#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "ruzare/Paper.h"
#include "ruzare/Printer.h"
#include "win/ByteOrder.h"
#include "win/CairoDraw.h"
#include "win/Font.h"
#include "win/Text.h"

namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string, so PageSizes then finds no pages and the size checks
// fail cleanly.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The page sizes (points) of a PDF file as cairo writes them.
std::vector<std::pair<double, double>> PageSizes(const std::string& path) {
  // Kept in a named variable because the regex matches point into this string while the loop runs.
  const std::string pdf = ReadFile(path);
  // Finds only boxes that start at 0 0 and stand uncompressed in the file.
  const std::regex box(R"(/MediaBox \[ 0 0 ([0-9.]+) ([0-9.]+) \])");
  std::vector<std::pair<double, double>> sizes;
  for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), box); it != std::sregex_iterator();
       ++it) {
    sizes.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
  }
  return sizes;
}

// What a job's two callbacks share with the test: the calls they received, and the answers they
// are to give. Set goOn or queryAnswer before the call that should meet them.
struct AbortLog {
  std::vector<int> statuses;
  bool goOn = true;
  int queries = 0;
  bool queryAnswer = true;
};

// Answering FALSE stops the job, after which PRN_EndDocument leaves no file even when told that
// all went well.
BOOL LogAbort(int status, void* data) {
  auto* log = static_cast<AbortLog*>(data);
  log->statuses.push_back(status);
  return log->goOn;
}

// Called only for a status that asks a question; the answer decides whether the call goes on or
// returns that status.
BOOL AnswerQuery(int code, void* data) {
  auto* log = static_cast<AbortLog*>(data);
  EXPECT_EQ(code, kPrnStatusAsk);
  ++log->queries;
  return log->queryAnswer;
}

// Gives each test an output folder of its own and two papers ready for use: a4_ upright and a3_
// lying.
class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testsupport::TempRoot() + "/printer-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(folder_);
    PrnVirtualPrinter printer;
    printer.outputFolder = folder_;
    // The steps that put back a default printer and reset the probe are handed to the guard before
    // the printer is changed below.
    guard_.Reset([] { BwRuzareSetPrinter(PrnVirtualPrinter{}); }).Reset([] {
      BwRuzareProbe().Reset();
    });
    BwRuzareSetPrinter(printer);
    EXPECT_EQ(PRN_SelectPaperByName(&a4_, u"A4"), 0);
    EXPECT_EQ(PRN_SelectPaperByName(&a3_, u"A3"), 0);
    a3_.orientation = 2;
  }
  void TearDown() override {
    guard_.Release();
    fs::remove_all(folder_);
  }

  // Both callbacks get log as their data, so it must outlive the job.
  PrnDocument Document(const char* name, AbortLog* log) {
    return PrnDocument{&a4_, name, 0, LogAbort, 1, FALSE, AnswerQuery, log};
  }

  testsupport::ProcessStateGuard guard_;
  std::string folder_;
  PrinterInformation a4_;
  PrinterInformation a3_;
};

TEST_F(PrinterTest, SettingsRecordTellsPaperSizeGridAndName) {
  // Changes start from the current printer rather than a new one, otherwise the output folder from
  // SetUp would be lost.
  PrnVirtualPrinter printer = BwRuzarePrinter();
  printer.tackColumns = 2;
  printer.tackRows = 5;
  printer.wholeSheet = 1;
  BwRuzareSetPrinter(printer);
  std::array<uint8_t, kPrnSettingsBytes> settings{};
  // a3_ lies on its side, yet the record tells the upright size and a separate landscape flag. A
  // reader has to swap the sides itself.
  ASSERT_EQ(PRN_GetPrinterSettings(&a3_, settings.data()), 0);
  // The block names no printer, so the record falls back to "PDF".
  EXPECT_STREQ(reinterpret_cast<const char*>(settings.data()), "PDF");
  EXPECT_EQ(win::ReadI16LE(settings.data() + kPrnWholeSheetAt), 1);
  EXPECT_EQ(win::ReadI16LE(settings.data() + kPrnLandscapeAt), 1);
  // A3 is 297 x 420 mm upright.
  EXPECT_EQ(win::ReadI32LE(settings.data() + kPrnPaperWidthAt), 29700);
  EXPECT_EQ(win::ReadI32LE(settings.data() + kPrnPaperHeightAt), 42000);
  EXPECT_EQ(win::ReadI16LE(settings.data() + kPrnTackColumnsAt), 2);
  EXPECT_EQ(win::ReadI16LE(settings.data() + kPrnTackRowsAt), 5);

  a4_.printerName[0] = u'L';
  a4_.printerName[1] = u'P';
  // The same buffer still holds "PDF", so the shorter name shows that a terminator is written:
  // without it the text would read "LPF".
  ASSERT_EQ(PRN_GetPrinterSettings(&a4_, settings.data()), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(settings.data()), "LP");
  EXPECT_EQ(win::ReadI16LE(settings.data() + kPrnLandscapeAt), 0);
}

TEST_F(PrinterTest, CapabilitiesTellTheCopiesThePrinterMakes) {
  PrnVirtualPrinter printer = BwRuzarePrinter();
  printer.maxCopies = 9;
  BwRuzareSetPrinter(printer);
  PrnCapabilities capabilities{};
  ASSERT_EQ(PRN_GetPrinterCapabilities(&a4_, &capabilities), 0);
  EXPECT_EQ(capabilities.maxCopies, 9);
  // A planned failure answers the next call of that entry in place of the real result.
  BwRuzareProbe().PlanFailure("PRN_GetPrinterCapabilities", kPrnStatusDriver);
  EXPECT_EQ(PRN_GetPrinterCapabilities(&a4_, &capabilities), kPrnStatusDriver);
}

TEST_F(PrinterTest, JobWritesOnePdfPageOfItsPaperPerSheetWithWhatCairoDrew) {
  AbortLog log;
  const PrnDocument document = Document("Dravik11-sheets", &log);
  HPRNJOB job = nullptr;
  HDC dc = nullptr;
  ASSERT_EQ(PRN_StartDocument(&document, &job, &dc), 0);
  // The paper given to PRN_StartPage decides the sheet, not the one in the document, which is A4
  // for both.
  for (const PrinterInformation* paper : {&a4_, &a3_}) {
    // Starts at -1 so that an origin left unwritten cannot pass for 0, 0.
    POINT origin{-1, -1};
    ASSERT_EQ(PRN_StartPage(job, paper, &origin), 0);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    cairo_t* cr = BwBeginCairoDraw(dc);
    ASSERT_NE(cr, nullptr);
    cairo_rectangle(cr, 10, 10, 50, 50);
    cairo_fill(cr);
    BwEndCairoDraw(cr);
    ASSERT_EQ(PRN_EndPage(job), 0);
  }
  ASSERT_EQ(PRN_EndDocument(job, 0), 0);
  const std::string path = folder_ + "/Dravik11-sheets.pdf";
  EXPECT_EQ(BwRuzareLastOutput(), path);
  const auto sizes = PageSizes(path);
  ASSERT_EQ(sizes.size(), 2u);
  // 210 x 297 mm, then A3 lying: 420 x 297 mm, in points.
  EXPECT_NEAR(sizes[0].first, 595.28, 0.01);
  EXPECT_NEAR(sizes[0].second, 841.89, 0.01);
  EXPECT_NEAR(sizes[1].first, 1190.55, 0.01);
  EXPECT_NEAR(sizes[1].second, 841.89, 0.01);
  // The abort procedure was asked twice in this job of two sheets, both times with status 0,
  // meaning no trouble.
  EXPECT_EQ(log.statuses, (std::vector<int>{0, 0}));
  // The square cairo drew on the sheet's device (96 dots per inch) is black
  // on the rendered page, one device unit one pixel at 96 dots per inch.
  testsupport::Picture page;
  ASSERT_TRUE(testsupport::RenderPdfPage(path, 2, &page));
  EXPECT_EQ(page.width, 1588);  // 420 mm at 96 dots per inch, rounded up
  // 297 mm is 1122.5 dots, rounded up like the width.
  EXPECT_EQ(page.height, 1123);
  const auto at = [&](int x, int y) { return page.pixels[size_t(y) * page.width + x]; };
  // The square starts at 10 and is 50 dots wide, so 59 is its last inked dot, while 60 and 9 are
  // already paper.
  EXPECT_EQ(at(10, 10), 0u);
  EXPECT_EQ(at(59, 59), 0u);
  EXPECT_EQ(at(60, 60), 0xFFFFFFu);
  EXPECT_EQ(at(9, 30), 0xFFFFFFu);
}

// The job takes the printer's options when it starts. In black and white
// every colour of a sheet, drawn shapes and pictures alike, prints as the
// grey of its luminosity (0.30 red, 0.59 green, 0.11 blue), white paper
// staying white; in colour the same sheet keeps its colours. A change of
// the options while a job runs waits for the next job.
TEST_F(PrinterTest, ABlackAndWhiteJobPrintsEveryColourAsItsGrey) {
  struct Case {
    int32_t colorMode;
    bool grey;
  };
  // 7 is neither of the two known modes and must print in colour.
  for (const Case& c : {Case{kPrnColour, false}, Case{kPrnMonochrome, true}, Case{7, false}}) {
    SCOPED_TRACE(c.colorMode);
    const PrnPrintOptions options{c.colorMode, 3, 2};
    BwRuzareSetPrintOptions(options);
    EXPECT_EQ(BwRuzarePrinter().options, options);
    AbortLog log;
    const PrnDocument document = Document("colours", &log);
    HPRNJOB job = nullptr;
    HDC dc = nullptr;
    ASSERT_EQ(PRN_StartDocument(&document, &job, &dc), 0);
    // The options go back to their defaults while the job runs. The job must still print with
    // those it started with, and BwRuzareLastJobOptions must tell them below.
    BwRuzareSetPrintOptions(PrnPrintOptions{});
    POINT origin{};
    ASSERT_EQ(PRN_StartPage(job, &a4_, &origin), 0);
    cairo_t* cr = BwBeginCairoDraw(dc);
    ASSERT_NE(cr, nullptr);
    // Pure red and blue shapes, and a green picture of 20 x 20 dots.
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 10, 10, 40, 40);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 60, 10, 40, 40);
    cairo_fill(cr);
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 20, 20);
    cairo_t* paint = cairo_create(picture);
    cairo_set_source_rgb(paint, 0, 1, 0);
    cairo_paint(paint);
    cairo_destroy(paint);
    cairo_set_source_surface(cr, picture, 110, 10);
    cairo_paint(cr);
    // The drawing context holds its own reference to the picture as its source, so giving up this
    // one here is fine.
    cairo_surface_destroy(picture);
    BwEndCairoDraw(cr);
    ASSERT_EQ(PRN_EndPage(job), 0);
    ASSERT_EQ(PRN_EndDocument(job, 0), 0);
    EXPECT_EQ(BwRuzareLastJobOptions(), options);

    testsupport::Picture page;
    ASSERT_TRUE(testsupport::RenderPdfPage(folder_ + "/colours.pdf", 1, &page));
    const auto at = [&](int x, int y) { return page.pixels[size_t(y) * page.width + x]; };
    const auto grey = [](uint32_t level) { return level << 16 | level << 8 | level; };
    // Compares channel by channel and allows a difference of 2, which leaves room for rounding in
    // the conversion and the rendering.
    const auto near = [](uint32_t actual, uint32_t expected) {
      for (int shift : {0, 8, 16}) {
        const int a = int(actual >> shift & 0xFF), e = int(expected >> shift & 0xFF);
        if (std::abs(a - e) > 2) return false;
      }
      return true;
    };
    // Each point lies well inside its shape: red covers 10 to 49, blue 60 to 99 across, and the
    // picture 110 to 129 across and 10 to 29 down.
    const uint32_t red = at(30, 30), blue = at(80, 30), green = at(120, 20);
    // The greys are the weights times 255: red 0.30 gives 76.5, taken as 77, blue 0.11 gives 28
    // and green 0.59 gives 150.
    EXPECT_TRUE(near(red, c.grey ? grey(77) : 0xFF0000u)) << std::hex << red;
    EXPECT_TRUE(near(blue, c.grey ? grey(28) : 0x0000FFu)) << std::hex << blue;
    EXPECT_TRUE(near(green, c.grey ? grey(150) : 0x00FF00u)) << std::hex << green;
    EXPECT_EQ(at(300, 500), 0xFFFFFFu) << "the paper stays white";
  }
}

// On a 2 x 2 tack-seal grid of A4 (cells 105 x 148.5 mm) a job from cell
// 5, that is cell 1 of the grid from 0, fills cells 1, 2 and 3 of the first
// paper sheet, then cell 0 of the second, which ends with the job.
TEST_F(PrinterTest, TackSealSheetsFillTheCellsOfOnePaperSheet) {
  PrnVirtualPrinter printer = BwRuzarePrinter();
  printer.tackColumns = 2;
  printer.tackRows = 2;
  BwRuzareSetPrinter(printer);
  AbortLog log;
  PrnDocument document = Document("Dravik11-cells", &log);
  // The grid has four cells, so 5 wraps round to 5 mod 4 = 1, the right cell of the upper row.
  document.firstCell = 5;
  HPRNJOB job = nullptr;
  HDC dc = nullptr;
  ASSERT_EQ(PRN_StartDocument(&document, &job, &dc), 0);
  // Origins in hundredths of a millimetre, filled row by row. The last one is back at 0, 0 because
  // it opens the second paper sheet.
  const POINT cells[] = {{10500, 0}, {0, 14850}, {10500, 14850}, {0, 0}};
  for (const POINT& cell : cells) {
    POINT origin{-1, -1};
    ASSERT_EQ(PRN_StartPage(job, &a4_, &origin), 0);
    EXPECT_EQ(origin.x, cell.x);
    EXPECT_EQ(origin.y, cell.y);
    // A 20-dot square at the cell's corner.
    cairo_t* cr = BwBeginCairoDraw(dc);
    ASSERT_NE(cr, nullptr);
    // 2540 hundredths of a millimetre make an inch. Integer division drops the rest: 10500 * 96 /
    // 2540 is 396 and 14850 * 96 / 2540 is 561.
    cairo_rectangle(cr, origin.x * 96 / 2540, origin.y * 96 / 2540, 20, 20);
    cairo_fill(cr);
    BwEndCairoDraw(cr);
    ASSERT_EQ(PRN_EndPage(job), 0);
  }
  ASSERT_EQ(PRN_EndDocument(job, 0), 0);
  const std::string path = folder_ + "/Dravik11-cells.pdf";
  // Four sheets of the job share two pages of paper.
  ASSERT_EQ(PageSizes(path).size(), 2u);
  // Cell corners at 96 dots per inch: 105 mm is 396 dots, 148.5 mm 561.
  const struct {
    int page;
    int x, y;
    bool inked;
  } corners[] = {{1, 0, 0, false}, {1, 396, 0, true},  {1, 0, 561, true},  {1, 396, 561, true},
                 {2, 0, 0, true},  {2, 396, 0, false}, {2, 0, 561, false}, {2, 396, 561, false}};
  testsupport::Picture pages[2];
  for (int page = 1; page <= 2; ++page) {
    ASSERT_TRUE(testsupport::RenderPdfPage(path, page, &pages[page - 1]));
    // 210 mm is 793.7 dots, rounded up. The pixel index below depends on this width.
    ASSERT_EQ(pages[page - 1].width, 794);
  }
  for (const auto& c : corners) {
    const testsupport::Picture& page = pages[c.page - 1];
    // Looks 5 dots inside the corner, within the 20-dot square but clear of edges that may fall
    // between two pixels.
    const uint32_t pixel = page.pixels[size_t(c.y + 5) * page.width + c.x + 5];
    EXPECT_EQ(pixel, c.inked ? 0u : 0xFFFFFFu) << c.page << ": " << c.x << ", " << c.y;
  }
}

// A job's name comes in the system code page; its file in the output folder
// is named in the file system's UTF-8, a character the 32 kept bytes cut
// in half left out.
TEST_F(PrinterTest, AJobsFileIsNamedInUtf8FromTheSystemCodePage) {
  const std::u16string wide = u"Dravik11-図面一二三四五六七八九十あいう";
  // The source length is given, so the conversion adds no terminator and its answer is the exact
  // byte count to cut the buffer to.
  std::string name(64, '\0');
  name.resize(static_cast<size_t>(WideCharToMultiByte(
      CP_ACP, 0, reinterpret_cast<LPCWSTR>(wide.data()), static_cast<int>(wide.size()), name.data(),
      static_cast<int>(name.size()), nullptr, nullptr)));
  // The name must be longer than the 32 bytes kept, or nothing would be cut and the test would
  // show nothing. In a two-byte code page it has 9 + 15 * 2 = 39.
  ASSERT_GT(name.size(), 32u);
  // These are the first two bytes of 図 in UTF-8. Were the system code page UTF-8 itself, the
  // conversion under test would change nothing.
  ASSERT_NE(name.substr(9, 2), "\xE5\x9B") << "not UTF-8 already";
  AbortLog log;
  const PrnDocument document = Document(name.c_str(), &log);
  HPRNJOB job = nullptr;
  HDC dc = nullptr;
  ASSERT_EQ(PRN_StartDocument(&document, &job, &dc), 0);
  POINT origin{};
  ASSERT_EQ(PRN_StartPage(job, &a4_, &origin), 0);
  ASSERT_EQ(PRN_EndPage(job), 0);
  ASSERT_EQ(PRN_EndDocument(job, 0), 0);
  // 9 bytes and 11 characters of two bytes fit; the twelfth is cut.
  const std::string expected = folder_ + "/Dravik11-図面一二三四五六七八九.pdf";
  EXPECT_EQ(BwRuzareLastOutput(), expected);
  EXPECT_TRUE(fs::exists(expected));
}

TEST_F(PrinterTest, JobThatEndsFailedOrStoppedLeavesNoFile) {
  // Two ways to lose a job: the caller ends it with a failure code, or the abort procedure answers
  // FALSE while the caller reports success. PRN_EndDocument answers 0 in both cases.
  for (bool stopAtPrinter : {false, true}) {
    AbortLog log;
    log.goOn = !stopAtPrinter;
    const PrnDocument document = Document("Dravik11-gone", &log);
    HPRNJOB job = nullptr;
    HDC dc = nullptr;
    ASSERT_EQ(PRN_StartDocument(&document, &job, &dc), 0);
    POINT origin{};
    ASSERT_EQ(PRN_StartPage(job, &a4_, &origin), 0);
    ASSERT_EQ(PRN_EndPage(job), 0);
    EXPECT_EQ(PRN_EndDocument(job, stopAtPrinter ? 0 : 1), 0);
    EXPECT_FALSE(fs::exists(folder_ + "/Dravik11-gone.pdf")) << stopAtPrinter;
    // Looks at the whole folder, so a leftover under another name would be noticed too.
    EXPECT_TRUE(fs::is_empty(folder_));
    EXPECT_EQ(BwRuzareLastOutput(), "");
  }
}

TEST_F(PrinterTest, PlannedStatusTellsTheAbortProcedureAndAskGoesToTheQuery) {
  AbortLog log;
  const PrnDocument document = Document("Dravik11-ask", &log);
  HPRNJOB job = nullptr;
  HDC dc = nullptr;
  ASSERT_EQ(PRN_StartDocument(&document, &job, &dc), 0);
  POINT origin{};
  // The query procedure answers go on, so the page starts as if nothing had happened and the abort
  // procedure hears nothing.
  BwRuzareProbe().PlanFailure("PRN_StartPage", kPrnStatusAsk);
  EXPECT_EQ(PRN_StartPage(job, &a4_, &origin), 0);
  EXPECT_EQ(log.queries, 1);
  // A status that is no question skips the query, goes to the abort procedure and is returned to
  // the caller.
  BwRuzareProbe().PlanFailure("PRN_EndPage", kPrnStatusDiskFull);
  EXPECT_EQ(PRN_EndPage(job), kPrnStatusDiskFull);
  EXPECT_EQ(log.statuses, (std::vector<int>{kPrnStatusDiskFull}));
  // With the answer now stop, the question's status itself comes back from PRN_EndPage.
  log.queryAnswer = false;
  BwRuzareProbe().PlanFailure("PRN_EndPage", kPrnStatusAsk);
  EXPECT_EQ(PRN_EndPage(job), kPrnStatusAsk);
  // The page stayed open through both failures, and with no failure planned it can still be ended.
  EXPECT_EQ(PRN_EndPage(job), 0);
  EXPECT_EQ(PRN_EndDocument(job, 1), 0);
}

// The start of a job asks its question through the document's query
// procedure too: go on starts the job, stop answers the status, tells the
// abort procedure and starts nothing.
TEST_F(PrinterTest, AQuestionAtTheStartGoesToTheDocumentsQueryProcedure) {
  for (const bool goOn : {true, false}) {
    AbortLog log;
    log.queryAnswer = goOn;
    const PrnDocument document = Document("Dravik11-start", &log);
    BwRuzareProbe().PlanFailure("PRN_StartDocument", kPrnStatusAsk);
    HPRNJOB job = nullptr;
    HDC dc = nullptr;
    // The planned question meets the start before any page exists, so the document's own callbacks
    // must already be in use at that point.
    EXPECT_EQ(PRN_StartDocument(&document, &job, &dc), goOn ? 0 : kPrnStatusAsk) << goOn;
    EXPECT_EQ(log.queries, 1) << goOn;
    EXPECT_EQ(log.statuses, goOn ? std::vector<int>{} : std::vector<int>{kPrnStatusAsk});
    // A stopped start leaves the job handle null, so there is nothing to end.
    EXPECT_EQ(job != nullptr, goOn);
    // Ended as failed on purpose, so that the folder must be empty in both rounds.
    if (job) EXPECT_EQ(PRN_EndDocument(job, 1), 0);
    EXPECT_TRUE(fs::is_empty(folder_)) << goOn;
  }
}

TEST_F(PrinterTest, PrintToFileGoesToTheNamedFile) {
  PrnVirtualPrinter printer = BwRuzarePrinter();
  // The full path takes the place of both the output folder and the document's name, but only
  // because printToFile is set below.
  printer.printToFileName = folder_ + "/chosen.pdf";
  BwRuzareSetPrinter(printer);
  AbortLog log;
  PrnDocument document = Document("Dravik11-file", &log);
  document.printToFile = TRUE;
  HPRNJOB job = nullptr;
  HDC dc = nullptr;
  ASSERT_EQ(PRN_StartDocument(&document, &job, &dc), 0);
  POINT origin{};
  ASSERT_EQ(PRN_StartPage(job, &a4_, &origin), 0);
  ASSERT_EQ(PRN_EndPage(job), 0);
  ASSERT_EQ(PRN_EndDocument(job, 0), 0);
  EXPECT_EQ(PageSizes(folder_ + "/chosen.pdf").size(), 1u);
  EXPECT_FALSE(fs::exists(folder_ + "/Dravik11-file.pdf"));
}

TEST_F(PrinterTest, LayoutMovesMarginsOutOfTheUnprintableBorder) {
  PrnVirtualPrinter printer = BwRuzarePrinter();
  // Hundredths of a millimetre, as for the paper: a border of 5 mm that the printer cannot reach.
  printer.unprintableBorder = 500;
  BwRuzareSetPrinter(printer);
  HPRNLAYOUT layout = PRN_CreateLayout(&a4_, 9, 2);
  ASSERT_NE(layout, nullptr);
  ASSERT_EQ(PRN_SetLayoutPaper(layout, 21000, 29700), 0);
  // The order is top, bottom, left, right. The top of 300 lies within the border and is raised to
  // 500, bottom and left already fit, and the right is far too wide.
  ASSERT_EQ(PRN_SetLayoutMargins(layout, 300, 2000, 500, 20000), 0);
  ASSERT_EQ(PRN_SetLayoutBand(layout, 1, kPrnBandTop, 200, 370), 0);
  // The same size as band 1 but with no position flag, to show that only placed bands are moved.
  ASSERT_EQ(PRN_SetLayoutBand(layout, 2, 0, 200, 370), 0);
  // The fitted values are read after this call, so keep it between the setters and the getters.
  ASSERT_EQ(PRN_RecomputeLayout(layout), 0);
  int32_t top = 0, bottom = 0, left = 0, right = 0, band = 0;
  ASSERT_EQ(PRN_GetLayoutMargins(layout, &top, &bottom, &left, &right), 0);
  EXPECT_EQ(top, 500);
  EXPECT_EQ(bottom, 2000);
  EXPECT_EQ(left, 500);
  EXPECT_EQ(right, 10500);  // at most half the width
  ASSERT_EQ(PRN_GetLayoutBand(layout, 1, &band), 0);
  EXPECT_EQ(band, 500);
  ASSERT_EQ(PRN_GetLayoutBand(layout, 2, &band), 0);
  EXPECT_EQ(band, 200);  // a band without a position is not fitted
  // The layout was made for 9 bands, so number 10 is out of range.
  EXPECT_EQ(PRN_GetLayoutBand(layout, 10, &band), -1);
  EXPECT_EQ(PRN_DestroyLayout(layout), 0);
}

TEST_F(PrinterTest, PaperRecordSelectsCustomPaperKeepingThePrinter) {
  a4_.printerName[0] = u'P';
  // Records count in fortieths of a millimetre: 48000 is 1200 mm, which PRN_GetPaperSize tells as
  // 120000 hundredths.
  const PaperRecord square{0, 0, 0, 48000, 48000};
  ASSERT_EQ(PRN_SetPaperRecord(&a4_, &square), 0);
  int32_t width = 0, height = 0;
  PRN_GetPaperSize(&a4_, &width, &height);
  EXPECT_EQ(width, 120000);
  EXPECT_EQ(height, 120000);
  EXPECT_EQ(a4_.printerName[0], u'P');
  const PaperRecord empty{0, 0, 0, 0, 0};
  // Custom paper without a size is refused, and the square chosen before stays selected.
  EXPECT_EQ(PRN_SetPaperRecord(&a4_, &empty), kPrnUnknownPaper);
  PRN_GetPaperSize(&a4_, &width, &height);
  EXPECT_EQ(width, 120000);
}

}  // namespace

namespace {

TEST_F(PrinterTest, MeasuringContextTakesFontsAndIsLoggedAndFreed) {
  HDC dc = PRN_CreateDC();
  ASSERT_NE(dc, nullptr);
  // A negative height asks for the em size itself, here 20 units, without the font's internal
  // leading. That is why the full-width character below measures 20.
  HFONT font =
      CreateFontW(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, u"ＭＳ 明朝");
  // The previous font is kept so that it can be selected again before the new one is deleted; a
  // font should not be deleted while a context still uses it.
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  EXPECT_TRUE(GetTextExtentPoint32W(dc, u"図", 1, &size));
  EXPECT_EQ(size.cx, 20) << "a full-width character is one em";
  SelectObject(dc, old);
  DeleteObject(font);
  EXPECT_TRUE(PRN_DeleteDC(dc));
  EXPECT_FALSE(PRN_DeleteDC(dc)) << "already freed";
  const auto calls = BwRuzareProbe().Calls();
  ASSERT_GE(calls.size(), 2u);
  // The log begins with this test's own call: choosing the papers in SetUp leaves no entry in it.
  EXPECT_EQ(calls[0].entry, "PRN_CreateDC");
  EXPECT_EQ(calls[1].entry, "PRN_DeleteDC");
  // The handle is compared as a number only, since the context behind it is already gone.
  EXPECT_EQ(calls[1].args.at(0), static_cast<int64_t>(BwHandleValue(dc)));

  // With a failure planned, the caller gets a null context rather than a status.
  BwRuzareProbe().PlanFailure("PRN_CreateDC", kPrnStatusDriver);
  EXPECT_EQ(PRN_CreateDC(), nullptr);
}

}  // namespace
