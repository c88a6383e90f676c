// The print job: the five print members of the document (kinds 1 PrintOut,
// 2 expanded onto another paper, 3 several pages or the planes of a page
// laid out on one sheet, 4 pages on the cells of a tack-seal sheet, 5 a
// region of one page) read their options, positionally or as one record of
// named values, build the list of sheets and send the sheets to the printer
// library, each drawn by the sheet output (PrintOutput.h).
//
// A job that fails answers false and raises the error of its state; a job
// the user cancelled answers false and raises nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/ScriptValue.h"

class CDravDoc;
struct PrinterPaper;

inline constexpr int kPrintOutKind = 1;
inline constexpr int kExpandPrintKind = 2;
inline constexpr int kLayoutPrintKind = 3;
inline constexpr int kTackPrintKind = 4;
inline constexpr int kPartPrintKind = 5;

// States of a job (0: no error).
enum PrintJobState : int {
  kPrintStateNone = 0,
  kPrintStateNoSheet = 2,
  kPrintStateNoPages = 3,
  kPrintStateNoCapabilities = 4,
  kPrintStateNoSettings = 5,
  kPrintStateNoPageSetup = 6,
  kPrintStateAnswered = 7,
  kPrintStateBadArguments = 8,
  kPrintStateSheetNotStarted = 11,
  kPrintStateSheetNotEnded = 12,
  kPrintStateStopped = 13,
  kPrintStateNoMemory = 14,
  kPrintStateDrawing = 15,
  kPrintStatePageDrawing = 16,
  kPrintStateAsked = 17,
  kPrintStateSpooler = 18,
  kPrintStateDiskFull = 19,
};

// The error a failed job raises for its state; 0 for the states that raise
// nothing.
int32_t PrintStateError(int state);
// The state a printer-library status gives; chosen for any other status.
int PrintStateOfStatus(int status, int chosen);

struct LayoutPrintOptions {
  int16_t hDivision = 2;
  int16_t vDivision = 2;
  // Margins in 1/100 mm.
  int32_t leftMargin = 1000;
  int32_t topMargin = 1000;
  int32_t rightMargin = 1000;
  int32_t bottomMargin = 1000;
  int16_t target = 1;  // 1 pages, 2 planes
  bool planeInfo = false;
  bool paperFrame = true;
  bool marginFrame = false;
};

// A region of a page in 1/100 mm, and where it lands (PositionX -
// RegionLeft, PositionY - RegionTop).
struct PartPrintArea {
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct PrintJobOptions {
  int kind = kPrintOutKind;
  int16_t target = 1;
  int32_t from = 1;
  int32_t to = 99;
  int32_t copies = 1;
  bool pageNumbers = false;
  // Added to a page's number minus 1 to give the printed number.
  int32_t pageNumberOffset = 1;
  bool reverse = false;
  int16_t pageType = 1;  // 1 all, 2 odd, 3 even sheets
  bool printToFile = false;
  // Absent: the page setup's edit paper ("編集用紙と同じ").
  std::optional<std::u16string> paperName;
  std::optional<int32_t> ratio;  // percent
  std::optional<LayoutPrintOptions> layout;
  int32_t tackSealStart = 1;
  std::optional<PartPrintArea> region;
};

// The options of a print request of kind; kPrintStateNone when they were
// read, else the state that ends the request.
int ReadPrintJobOptions(CDravDoc& document, shared::ArgFrame* frame, int kind,
                        PrintJobOptions* options);

// One sheet: the page it prints (-1: an empty tack-seal cell) and, in
// layout printing, the pages or plane bits of its cells.
struct PrintSheetItem {
  int16_t target = 1;
  int16_t page = 0;
  std::vector<int16_t> entries;
};

// What the sheet list is built from: the first and last page of the
// target that hold figures (0: none), the range, the cells of a tack-seal
// sheet.
struct SheetListRequest {
  int kind = kPrintOutKind;
  int16_t target = 1;
  int first = 0;
  int last = 0;
  int32_t from = 1;
  int32_t to = 99;
  int16_t pageType = 1;
  bool reverse = false;
  const LayoutPrintOptions* layout = nullptr;
  int tackCells = 1;
  int32_t tackSealStart = 1;
};
// kPrintStateNone and the sheets, or the state that ends the job.
int BuildPrintSheets(const SheetListRequest& request, std::vector<PrintSheetItem>* sheets);

// Ratios in 1/1000: how large the edit paper prints onto the print paper
// (kind 2), or each page in its cell (kind 3); -1 when a paper's size
// cannot be read.
int32_t PrintFitRatio(const PrinterPaper& edit, const PrinterPaper& print, int kind,
                      const LayoutPrintOptions* layout);
// The largest drawing ratio in percent for a page of width x height
// (1/100 mm): no page prints larger than 1.2 m.
int32_t PrintMaxRatio(int32_t width, int32_t height);

// Where division sheet a (from 1) of divided printing starts on the page,
// and which of its edges are inner ones (1 top, 2 bottom, 4 left, 8 right).
struct DivisionSheet {
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  int edges = 0;
};
// The margins are divided printing's (1/100 mm).
DivisionSheet DivisionSheetOf(int sheet, int across, int down, const PrinterPaper& paper,
                              int32_t top, int32_t bottom, int32_t left, int32_t right);

// Reads the options and runs the job; the result becomes a boolean, true
// when the job printed. A failure raises the error of its state.
void PrintEntry(CDravDoc& document, shared::ArgFrame* frame, shared::ScriptValue* result,
                int kind);
