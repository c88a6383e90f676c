// What a printed sheet holds: the page's figures (scaled, offset for
// divided printing, clipped to the printable area or a part region), the
// cells of layout printing with their frames and plane labels, the
// ornament lines with their placeholders, and the page number.
//
// Sheet coordinates are 1/100 mm on the sheet; a sheet point s lies on the
// printer's device at (s + origin) x kPrnDotsPerInch / 2540. Page lengths
// print at the drawing ratio (1/1000).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "files/PrintJob.h"
#include "bwgci/GciContext.h"
#include "win/Handles.h"

class CDravDoc;
class CPrintProgressDialog;
struct PrinterInformation;

struct SheetRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct PrintSheetContext {
  HDC dc = nullptr;
  HGCI gci = nullptr;
  const PrintSheetItem* item = nullptr;
  int32_t pageNumberOffset = 1;
  bool pageNumbers = false;
  int32_t ratio = 1000;
  int32_t fitRatio = 1000;
  // The page frame and the sheet frame (1/100 mm).
  int32_t pageWidth = 0;
  int32_t pageHeight = 0;
  int32_t sheetWidth = 0;
  int32_t sheetHeight = 0;
  // Where sheet (0, 0) lies on the device, 1/100 mm (the printer's origin
  // less the division offset).
  int32_t originX = 0;
  int32_t originY = 0;
  // The print paper as it lies and whether it is a whole sheet.
  int32_t paperWidth = 0;
  int32_t paperHeight = 0;
  bool wholeSheet = false;
  int divisionEdges = 0;
  const PartPrintArea* region = nullptr;
  const LayoutPrintOptions* layout = nullptr;
  CPrintProgressDialog* dialog = nullptr;
  std::tm printTime{};
  std::u16string name;
  std::u16string title;
};

// Draws the sheet; false with *state set when a step failed.
bool DrawSheet(CDravDoc& document, const PrintSheetContext& sheet, int* state);

// The rectangle of cell (row, column) on the sheet: the layout's grid with
// equal gaps between the cells, or the page at the fit ratio.
SheetRect CellRectangle(const PrintSheetContext& sheet, int row, int column);

// An ornament text with its placeholders: "%D" the date (yy/mm/dd), "%T"
// the time (hh:mm), "%P" the page number (a blank below 1), "%F" the
// document's name, "%M" its title; "%" and "％" and the letters in ASCII or
// full width, either case. Anything else after "%" stays. Cut at limit.
std::u16string ExpandOrnamentText(std::u16string_view text, int page, std::u16string_view name,
                                  std::u16string_view title, const std::tm& time, size_t limit);
// The decoration with every "?" replaced by the number; false when the
// result reaches limit.
bool ExpandPageNumberText(std::u16string_view decoration, int number, size_t limit,
                          std::u16string* text);
