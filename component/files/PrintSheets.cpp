// The sheets of a print job: which pages (or planes, or tack-seal cells)
// each sheet prints, the ratios pages print at, and where the sheets of
// divided printing lie on the page.
#include <algorithm>

#include "files/PrintJob.h"
#include "objectmodel/PageSetup.h"

namespace {

constexpr int kPlaneCount = 14;  // planes A to N
constexpr int64_t kCellGap = 200;  // 2 mm between neighbouring cells, 1/100 mm
constexpr int64_t kLargestPrint = 12000000;  // 1.2 m in 1/100 mm, times 100 per cent
constexpr int kAllSheets = 1;
constexpr int kOddSheets = 2;

// The sheets of the list in the order they print: every one, the odd or
// the even ones, walked forwards or backwards; a group of cells (tack-seal
// sheets) keeps its order.
std::vector<PrintSheetItem> SelectSheets(std::vector<PrintSheetItem> items, size_t group,
                                         int pageType, bool reverse) {
  // Sheets are counted by whole groups, so group must not be 0, and items left over after the last
  // full group are dropped.
  const size_t count = items.size() / group;
  std::vector<size_t> chosen;
  for (size_t sheet = 1; sheet <= count; ++sheet) {
    // Odd and even go by a sheet's place in the list, not its page number: for pages 4 to 6 the
    // odd sheets are pages 4 and 6. Any type other than 1 and 2 takes the even ones.
    if (pageType == kAllSheets || (pageType == kOddSheets) == (sheet % 2 == 1)) {
      chosen.push_back(sheet);
    }
  }
  if (reverse) std::reverse(chosen.begin(), chosen.end());
  std::vector<PrintSheetItem> selected;
  for (size_t sheet : chosen) {
    for (size_t cell = 0; cell < group; ++cell) {
      selected.push_back(std::move(items[(sheet - 1) * group + cell]));
    }
  }
  return selected;
}

}  // namespace

// The list is emptied first, so an early return leaves no sheets from a former call. The range is
// cut to the pages that exist: 0 to 9 with last page 5 gives 1 to 5.
int BuildPrintSheets(const SheetListRequest& r, std::vector<PrintSheetItem>* sheets) {
  sheets->clear();
  if (r.first <= 0 || r.last <= 0 || r.last < r.from || r.to < 1) return kPrintStateNoPages;
  const int from = std::max<int>(r.from, 1);
  const int to = std::min<int>(r.to, r.last);
  if (to < from) return kPrintStateNoPages;
  const int n = to - from + 1;
  std::vector<PrintSheetItem> items;
  size_t group = 1;
  const auto item = [&r](int page) {
    PrintSheetItem made;
    made.target = r.target;
    made.page = static_cast<int16_t>(page);
    return made;
  };
  if (r.kind == kLayoutPrintKind && r.layout && r.layout->target == 1) {
    const int cells = r.layout->hDivision * r.layout->vDivision;
    int page = from;
    // Rounds up to whole sheets: 10 pages in 4 cells give 9 / 4 + 1 = 3 sheets, holding 4, 4 and 2
    // pages.
    for (int s = 0; s < (n - 1) / cells + 1; ++s) {
      PrintSheetItem sheet = item(page);
      for (int c = 0; c < cells && page <= to; ++c) sheet.entries.push_back(int16_t(page++));
      items.push_back(std::move(sheet));
    }
    // Every page must have found a cell; a negative cell count places none and ends here.
    if (page != to + 1) return kPrintStateBadArguments;
  } else if (r.kind == kLayoutPrintKind && r.layout) {
    const int cells = r.layout->hDivision * r.layout->vDivision;
    for (int page = from; page <= to; ++page) {
      // The inner loop advances plane, so a page's 14 planes in 4 cells take four sheets of 4, 4,
      // 4 and 2. Each entry is a single-bit mask, not a plane number.
      for (int plane = 0; plane < kPlaneCount;) {
        PrintSheetItem sheet = item(page);
        for (int c = 0; c < cells && plane < kPlaneCount; ++c) {
          sheet.entries.push_back(static_cast<int16_t>(1 << plane++));
        }
        items.push_back(std::move(sheet));
      }
    }
  } else if (r.kind == kTackPrintKind) {
    const int cells = std::max(r.tackCells, 1);
    // The start cell wraps into 1 to cells: with 8 cells, 10 becomes 2, and 8 gives remainder 0,
    // which stands for the last cell.
    int start = static_cast<int>(r.tackSealStart % cells);
    if (start == 0) start = cells;
    // Fills up the last sheet, since SelectSheets works in whole groups: 5 pages from cell 7 of 8
    // end in cell 11, so total is 16. Cells before and after the pages get page -1.
    const int total = ((n + start - 2) / cells + 1) * cells;
    for (int cell = 1; cell <= total; ++cell) {
      const int page = cell >= start && cell < start + n ? from + cell - start : -1;
      items.push_back(item(page));
    }
    group = static_cast<size_t>(cells);
  } else {
    for (int page = from; page <= to; ++page) items.push_back(item(page));
  }
  *sheets = SelectSheets(std::move(items), group, r.pageType, r.reverse);
  // The selection can leave nothing, as when the even sheets of a one-sheet job are asked for.
  return sheets->empty() ? kPrintStateNoSheet : kPrintStateNone;
}

// The result is in thousandths, rounded down, and the tighter side decides: 21000 x 29700 onto
// 29700 x 42000 gives 1414. An edit paper without size gives -1.
int32_t PrintFitRatio(const PrinterPaper& edit, const PrinterPaper& print, int kind,
                      const LayoutPrintOptions* layout) {
  const int64_t w1 = edit.width, h1 = edit.height, w2 = print.width, h2 = print.height;
  if (w1 <= 0 || h1 <= 0) return -1;
  if (kind == kLayoutPrintKind && layout) {
    const int64_t across = layout->hDivision, down = layout->vDivision;
    // Cells have one gap fewer than their number, so one gap is added back. Two cells across 29700
    // with margins of 500 and pages 21000 wide give 28500000 / 42000 = 678.
    const int64_t byWidth = (w2 * 1000 - int64_t{layout->leftMargin} * 1000 -
                             int64_t{layout->rightMargin} * 1000 - across * kCellGap * 1000 +
                             kCellGap * 1000) /
                            (across * w1);
    const int64_t byHeight = (h2 * 1000 - int64_t{layout->topMargin} * 1000 -
                              int64_t{layout->bottomMargin} * 1000 - down * kCellGap * 1000 +
                              kCellGap * 1000) /
                             (down * h1);
    return static_cast<int32_t>(std::min(byWidth, byHeight));
  }
  return static_cast<int32_t>(std::min(w2 * 1000 / w1, h2 * 1000 / h1));
}

// Unlike PrintFitRatio this counts in per cent: 21000 x 29700 allows min(571, 404) = 404.
int32_t PrintMaxRatio(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<int32_t>(std::min(kLargestPrint / width, kLargestPrint / height));
}

DivisionSheet DivisionSheetOf(int sheet, int across, int down, const PrinterPaper& paper,
                              int32_t top, int32_t bottom, int32_t left, int32_t right) {
  DivisionSheet division;
  if (paper.wholeSheet) return division;
  // Sheets count from 1, along the rows on landscape paper and down the columns otherwise. With 3
  // across and 2 down, sheet 4 is column 1, row 2 in landscape, but column 2, row 2 in portrait.
  const int column = paper.landscape ? (sheet - 1) % across + 1 : (sheet - 1) / down + 1;
  const int row = paper.landscape ? (sheet - 1) / across + 1 : (sheet - 1) % down + 1;
  // The step is the paper less its margins, so the printed areas of neighbouring sheets meet
  // without gap or overlap.
  division.offsetX = (paper.width - left - right) * (column - 1);
  division.offsetY = (paper.height - top - bottom) * (row - 1);
  // A bit is set for each side where another sheet adjoins: 4 and 8 for the previous and next
  // column, 1 and 2 for the previous and next row.
  if (column != 1) division.edges |= 4;
  if (row != 1) division.edges |= 1;
  if (column != across) division.edges |= 8;
  if (row != down) division.edges |= 2;
  return division;
}
