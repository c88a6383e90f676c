// The sheets a print job prints, the ratios and the division sheets of
// divided printing, and the texts and cells of a sheet.
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "files/PrintJob.h"
#include "files/PrintOutput.h"
#include "objectmodel/PageSetup.h"

namespace {

// Keeps list order, so one comparison checks both which pages were chosen and their sequence.
std::vector<int> Pages(const std::vector<PrintSheetItem>& sheets) {
  std::vector<int> pages;
  for (const PrintSheetItem& s : sheets) pages.push_back(s.page);
  return pages;
}

std::vector<size_t> CellCounts(const std::vector<PrintSheetItem>& sheets) {
  std::vector<size_t> counts;
  for (const PrintSheetItem& s : sheets) counts.push_back(s.entries.size());
  return counts;
}

// Sets just the page bounds; from, to, kind and the rest keep their defaults until a test changes
// them.
SheetListRequest Pages1To(int last) {
  SheetListRequest r;
  r.first = 1;
  r.last = last;
  return r;
}

TEST(PrintSheetsTest, SelectionAndOrderOfWholePages) {
  struct Case {
    // 1 takes the whole range, 2 the odd pages and 3 the even ones.
    int16_t pageType;
    bool reverse;
    std::vector<int> pages;
  };
  const Case cases[] = {
      {1, false, {1, 2, 3, 4, 5}}, {2, false, {1, 3, 5}}, {2, true, {5, 3, 1}},
      {3, false, {2, 4}},          {1, true, {5, 4, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    SheetListRequest r = Pages1To(5);
    r.pageType = c.pageType;
    r.reverse = c.reverse;
    std::vector<PrintSheetItem> sheets;
    ASSERT_EQ(BuildPrintSheets(r, &sheets), kPrintStateNone);
    EXPECT_EQ(Pages(sheets), c.pages) << c.pageType << c.reverse;
  }
}

TEST(PrintSheetsTest, RangesWithoutPagesOrSheetsEndTheJob) {
  std::vector<PrintSheetItem> sheets;
  // Page 1 is in range but odd, so the even selection leaves nothing. That gives the no-sheet
  // state, distinct from the no-pages state of a range that is itself empty.
  SheetListRequest evenOfOne = Pages1To(1);
  evenOfOne.pageType = 3;
  EXPECT_EQ(BuildPrintSheets(evenOfOne, &sheets), kPrintStateNoSheet);
  EXPECT_EQ(PrintStateError(kPrintStateNoSheet), 0x2020C8B);

  SheetListRequest backwards = Pages1To(9);
  backwards.from = 5;
  backwards.to = 3;
  EXPECT_EQ(BuildPrintSheets(backwards, &sheets), kPrintStateNoPages);
  SheetListRequest noFigures;  // no page holds figures
  EXPECT_EQ(BuildPrintSheets(noFigures, &sheets), kPrintStateNoPages);
  SheetListRequest pastLast = Pages1To(9);
  pastLast.from = 10;
  EXPECT_EQ(BuildPrintSheets(pastLast, &sheets), kPrintStateNoPages);
  EXPECT_EQ(PrintStateError(kPrintStateNoPages), 0x2020C39);

  // A to beyond the last page is no error: 99 is cut to 4, leaving pages 3 and 4.
  SheetListRequest cut = Pages1To(4);
  cut.from = 3;
  cut.to = 99;
  ASSERT_EQ(BuildPrintSheets(cut, &sheets), kPrintStateNone);
  EXPECT_EQ(Pages(sheets), (std::vector<int>{3, 4}));
}

TEST(PrintSheetsTest, LayoutPrintingPutsPagesOrPlanesIntoTheCells) {
  LayoutPrintOptions layout;  // 2 x 2
  SheetListRequest r = Pages1To(7);
  r.kind = kLayoutPrintKind;
  // The request holds a pointer, so layout must outlive it, and the later change of target reaches
  // the second build without being set again.
  r.layout = &layout;
  std::vector<PrintSheetItem> sheets;
  ASSERT_EQ(BuildPrintSheets(r, &sheets), kPrintStateNone);
  // Seven pages over four cells give 4 and 3; the last sheet is not padded with empty cells.
  EXPECT_EQ(CellCounts(sheets), (std::vector<size_t>{4, 3}));
  EXPECT_EQ(sheets[1].entries, (std::vector<int16_t>{5, 6, 7}));

  // With this target the cells hold plane bits instead of page numbers. One page gives 14 entries,
  // 0x1 up to 0x2000, split 4, 4, 4, 2. The reused vector holds just these four sheets, so a build
  // replaces earlier contents.
  layout.target = 2;
  r.last = 1;
  ASSERT_EQ(BuildPrintSheets(r, &sheets), kPrintStateNone);
  EXPECT_EQ(CellCounts(sheets), (std::vector<size_t>{4, 4, 4, 2}));
  EXPECT_EQ(sheets[0].entries, (std::vector<int16_t>{0x1, 0x2, 0x4, 0x8}));
  EXPECT_EQ(sheets[3].entries, (std::vector<int16_t>{0x1000, 0x2000}));
}

TEST(PrintSheetsTest, TackSealCellsStartAtThePositionModuloTheGrid) {
  struct Case {
    // Counts from 1: start 9 puts page 1 at index 8, and start 20 gives (20 - 1) % 10 = 9.
    int32_t start;
    std::vector<int> cells;  // the pages of the cells, -1 empty
  };
  // Pages at indexes 8, 9 and 10 run into a second sheet of ten cells, and its unused cells are
  // filled up too, hence 20 items.
  std::vector<int> fromNine(20, -1);
  fromNine[8] = 1, fromNine[9] = 2, fromNine[10] = 3;
  std::vector<int> fromOne(10, -1);
  fromOne[0] = 1, fromOne[1] = 2, fromOne[2] = 3;
  // An empty list marks the starts whose expectation is built inside the loop.
  const Case cases[] = {{9, fromNine}, {10, {}}, {20, {}}, {1, fromOne}};
  for (const Case& c : cases) {
    SheetListRequest r = Pages1To(3);
    r.kind = kTackPrintKind;
    r.tackCells = 10;  // 2 x 5
    r.tackSealStart = c.start;
    std::vector<PrintSheetItem> sheets;
    ASSERT_EQ(BuildPrintSheets(r, &sheets), kPrintStateNone);
    if (c.cells.empty()) {  // 10 and 20 both start in the tenth cell
      std::vector<int> fromTen(20, -1);
      fromTen[9] = 1, fromTen[10] = 2, fromTen[11] = 3;
      EXPECT_EQ(Pages(sheets), fromTen) << c.start;
    } else {
      EXPECT_EQ(Pages(sheets), c.cells) << c.start;
    }
  }
}

TEST(PrintSheetsTest, ReversedTackSealSheetsKeepTheirCellsInOrder) {
  SheetListRequest r = Pages1To(3);
  r.kind = kTackPrintKind;
  r.tackCells = 2;
  r.reverse = true;
  std::vector<PrintSheetItem> sheets;
  ASSERT_EQ(BuildPrintSheets(r, &sheets), kPrintStateNone);
  // The sheets are {1, 2} and {3, empty}. Reversal swaps whole sheets, so the empty cell stays
  // behind page 3.
  EXPECT_EQ(Pages(sheets), (std::vector<int>{3, -1, 1, 2}));
}

TEST(PrintSheetsTest, RatiosFitThePaperAndNeverPassOnePointTwoMetres) {
  const PrinterPaper a4{21000, 29700, false, false};
  const PrinterPaper a3{29700, 42000, false, false};
  // The ratio is in thousandths, from the tighter side: 29700 / 21000 and 42000 / 29700 both cut
  // to 1414.
  EXPECT_EQ(PrintFitRatio(a4, a3, kExpandPrintKind, nullptr), 1414);
  LayoutPrintOptions layout;  // 2 x 2, margins 10 mm
  // (29700000 - 2 x 1000000 - 400000 + 200000) / (2 x 21000) = 654.
  EXPECT_EQ(PrintFitRatio(a4, a3, kLayoutPrintKind, &layout), 654);
  // Margins of 40000 together exceed the sheet width of 29700, so the numerator turns negative and
  // so does the ratio; callers must expect values below zero.
  layout.leftMargin = 20000;
  layout.rightMargin = 20000;
  EXPECT_LT(PrintFitRatio(a4, a3, kLayoutPrintKind, &layout), 0);
  EXPECT_EQ(PrintFitRatio(PrinterPaper{}, a3, kExpandPrintKind, nullptr), -1);
  // min(12000000 / 21000, 12000000 / 29700) per cent.
  EXPECT_EQ(PrintMaxRatio(21000, 29700), 404);
}

TEST(PrintSheetsTest, DividedPortraitSheetsGoDownFirstWithTheirInnerEdges) {
  const PrinterPaper paper{21000, 29700, false, false};
  struct Expected {
    int32_t x, y;
    // Bits for the sides that meet a neighbouring sheet: 1 top, 2 bottom, 4 left, 8 right. Sheet
    // 1, at the upper left, therefore has 2 | 8.
    int edges;
  };
  // A step is the paper side less its two margins: 21000 - 2000 = 19000 across and 29700 - 2000 =
  // 27700 down.
  const Expected expected[] = {
      {0, 0, 2 | 8}, {0, 27700, 1 | 8}, {19000, 0, 2 | 4}, {19000, 27700, 1 | 4}};
  for (int sheet = 1; sheet <= 4; ++sheet) {
    const DivisionSheet d = DivisionSheetOf(sheet, 2, 2, paper, 1000, 1000, 1000, 1000);
    EXPECT_EQ(d.offsetX, expected[sheet - 1].x) << sheet;
    EXPECT_EQ(d.offsetY, expected[sheet - 1].y) << sheet;
    EXPECT_EQ(d.edges, expected[sheet - 1].edges) << sheet;
  }
  // Landscape goes across first, so sheet 2 already moves sideways where the portrait one moved
  // down.
  PrinterPaper landscape = paper;
  landscape.landscape = true;
  EXPECT_EQ(DivisionSheetOf(2, 2, 2, landscape, 1000, 1000, 1000, 1000).offsetX, 19000);
  landscape.wholeSheet = true;
  EXPECT_EQ(DivisionSheetOf(4, 2, 2, landscape, 1000, 1000, 1000, 1000).edges, 0);
}

TEST(PrintSheetsTest, StatusesOfThePrinterGiveTheirStatesAndErrors) {
  struct Case {
    int status;
    int state;
    int32_t error;
  };
  const Case cases[] = {{1001, kPrintStateStopped, 0x2020AEB},
                        {1005, kPrintStateDiskFull, 0x2020AEA},
                        {2001, kPrintStateSpooler, 0x2020AE9},
                        {1003, kPrintStateSpooler, 0x2020AE9},
                        {4, kPrintStateNoMemory, 0x20209BD},
                        {1002, kPrintStateAsked, 0},
                        {77, kPrintStateSheetNotEnded, 0x2020AEE}};
  for (const Case& c : cases) {
    // The second argument is the fallback: 77 comes back as that state, while the other statuses
    // override it.
    const int state = PrintStateOfStatus(c.status, kPrintStateSheetNotEnded);
    EXPECT_EQ(state, c.state) << c.status;
    EXPECT_EQ(PrintStateError(state), c.error) << c.status;
  }
}

TEST(PrintSheetsTest, LayoutCellsHaveEqualGapsAndOneColumnNone) {
  LayoutPrintOptions layout;
  layout.hDivision = 3;
  layout.vDivision = 1;
  PrintSheetContext sheet;
  sheet.layout = &layout;
  sheet.pageWidth = 21000;
  sheet.pageHeight = 29700;
  sheet.sheetWidth = 42000;
  sheet.sheetHeight = 29700;
  sheet.ratio = 500;
  // Cells 10500 wide: (42000 - 31500 - 2000) / 2 = 4250 between them.
  const SheetRect a = CellRectangle(sheet, 0, 0);
  const SheetRect b = CellRectangle(sheet, 0, 1);
  // The third cell runs from 30500 to 41000, which leaves the 1000 margin at the right of the
  // 42000 sheet.
  const SheetRect c = CellRectangle(sheet, 0, 2);
  EXPECT_EQ(a.left, 1000);
  EXPECT_EQ(a.right, 11500);
  EXPECT_EQ(b.left - a.right, 4250);
  EXPECT_EQ(c.left - b.right, 4250);
  EXPECT_EQ(a.bottom - a.top, 14850);
  // A single column has no gap to share the spare width over, since the divisor is columns minus
  // one; the cell stays at the left margin.
  layout.hDivision = 1;
  EXPECT_EQ(CellRectangle(sheet, 0, 0).left, 1000);
  // Without a layout the page is scaled by fitRatio, where 1000 means full size; the ratio of 500
  // has no effect here.
  sheet.layout = nullptr;
  sheet.fitRatio = 1000;
  const SheetRect whole = CellRectangle(sheet, 0, 0);
  EXPECT_EQ(whole.right, 21000);
  EXPECT_EQ(whole.bottom, 29700);
}

TEST(PrintSheetsTest, OrnamentPlaceholdersAndPageNumbers) {
  std::tm time{};
  time.tm_year = 126;  // 2026
  // Months count from 0, so 11 prints as 12; the year is printed by its last two digits.
  time.tm_mon = 11;
  time.tm_mday = 6;
  time.tm_hour = 9;
  time.tm_min = 5;
  struct Case {
    const char16_t* text;
    int page;
    const char16_t* expected;
  };
  // Full-width and lower-case codes work like the plain ones, unknown codes and a lone per cent
  // sign stay as typed, and page 0 prints as a space.
  const Case cases[] = {
      {u"%P-%F", 3, u"3-a"},       {u"%X", 3, u"%X"},          {u"％ｐ/%p", 12, u"12/12"},
      {u"%D %T", 1, u"26/12/06 09:05"}, {u"[%P]", 0, u"[ ]"}, {u"%m%", 1, u"T%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandOrnamentText(c.text, c.page, u"a", u"T", time, 255), c.expected);
  }
  // The limit can cut inside a replacement: abcabc becomes abca.
  EXPECT_EQ(ExpandOrnamentText(u"%F%F", 1, u"abc", u"", time, 4), u"abca");
  std::u16string text;
  EXPECT_TRUE(ExpandPageNumberText(u"- ? -", 1, 255, &text));
  EXPECT_EQ(text, u"- 1 -");
  EXPECT_TRUE(ExpandPageNumberText(u"?/?", 12, 255, &text));
  EXPECT_EQ(text, u"12/12");
  // The result p123 has four characters and fails at a limit of 4, whereas ExpandOrnamentText
  // fills its limit completely and cuts the rest.
  EXPECT_FALSE(ExpandPageNumberText(u"p?", 123, 4, &text));
}

}  // namespace
