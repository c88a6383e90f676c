// The printer library's printer: the settings record and capabilities of
// the printer a printer information block names, the print sequence
// (a document of sheets) and the page-layout object that fits margins to
// the printer.
//
// This system's printer is a virtual one that writes every job as a PDF
// file through cairo's PDF surface: one PDF page per sheet (per paper sheet
// of tack-seal cells), of the sheet's paper size as it lies. Its device draws at kPrnDotsPerInch;
// what cairo draws on a sheet's device context is kept in the PDF as shapes and text
// (win/CairoDraw.h, BwSetVectorTarget). A job goes to the print-to-file name
// when it prints to a file, else to the printer's output folder under the
// document's name with ".pdf"; a job that is ended as failed leaves no file.
//
// The virtual printer's set-up (how many copies it makes itself, its
// unprintable border, its tack-seal grid, whether its paper is a whole
// sheet, where files go, the print options of its device mode) is
// process-wide and changed through BwRuzareSetPrinter (the options alone
// through BwRuzareSetPrintOptions, which the printer setup calls); the
// probe (BwRuzareProbe) logs the print sequence and can plan a status for
// any of its entries by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ruzare/PrinterDialog.h"
#include "win/Geometry.h"
#include "win/Handles.h"
#include "win/StandInProbe.h"
#include "win/WinTypes.h"

// Statuses of the print sequence: the printer is off line or the user
// stopped it at the printer (1001), the library asks the caller whether to
// go on (1002, through the query procedure), the spooler failed (1003,
// 1004, 1006-1008), the disk is full (1005), the printer driver failed
// (2001); 4 is out of memory.
inline constexpr int kPrnStatusNoMemory = 4;
inline constexpr int kPrnStatusStopped = 1001;
inline constexpr int kPrnStatusAsk = 1002;
inline constexpr int kPrnStatusSpooler = 1003;
inline constexpr int kPrnStatusDiskFull = 1005;
inline constexpr int kPrnStatusDriver = 2001;

// Device units of a sheet's device context per inch.
inline constexpr int kPrnDotsPerInch = 96;

// The settings record (ordinal 42): 82 16-bit items. The printer's name
// starts it in the system code page with its NUL (at most kPrnSettingsNameBytes
// bytes); the items and values the library's callers read:
inline constexpr size_t kPrnSettingsBytes = 164;
inline constexpr size_t kPrnSettingsNameBytes = 100;
enum PrnSettingsOffset : size_t {
  kPrnWholeSheetAt = 104,   // item 52: 1 the paper is a whole sheet
  kPrnLandscapeAt = 106,    // item 53: 1 landscape
  kPrnPaperWidthAt = 112,   // i32: portrait paper width, 1/100 mm
  kPrnPaperHeightAt = 116,  // i32: portrait paper height
  kPrnTackColumnsAt = 136,  // i16: cells across a tack-seal sheet
  kPrnTackRowsAt = 138,     // i16: cells down
  kPrnSheetWidthAt = 140,   // i32: portrait size of a whole sheet
  kPrnSheetHeightAt = 144,
};

// The print options of the printer's device mode, which a job takes when
// it starts:
// - colorMode: 1 colour, 2 black and white: every sheet of the job is
//   turned to grey (each colour keeps its luminosity, so white stays white
//   and black black), shapes, text and pictures alike, still as shapes in
//   the PDF; any other value prints in colour.
// - postScriptMode (1 GDI output, 2 PostScript code, 3 output suited to
//   PDF) and gradationMode (1 vector, 2 image) are kept with the job only:
//   this printer writes PDF whatever the PostScript mode, and the figure
//   store draws its gradations as pictures whatever the gradation mode, so
//   neither changes the file.
inline constexpr int32_t kPrnColour = 1;
inline constexpr int32_t kPrnMonochrome = 2;
struct PrnPrintOptions {
  int32_t colorMode = kPrnColour;
  int16_t postScriptMode = 1;
  int16_t gradationMode = 1;
  bool operator==(const PrnPrintOptions&) const = default;
};

// The virtual printer's set-up.
struct PrnVirtualPrinter {
  std::u16string name = u"PDF";
  int maxCopies = 1;        // copies the printer makes itself
  int16_t wholeSheet = 0;   // settings item 52
  int16_t tackColumns = 1;  // the tack-seal grid
  int16_t tackRows = 1;
  int32_t unprintableBorder = 0;  // 1/100 mm on every side
  std::string outputFolder;       // empty: the temporary folder
  std::string printToFileName;    // the file a job printed to a file goes to
  PrnPrintOptions options;
};
void BwRuzareSetPrinter(const PrnVirtualPrinter& printer);
PrnVirtualPrinter BwRuzarePrinter();
// Changes the print options alone; jobs started later take them.
void BwRuzareSetPrintOptions(const PrnPrintOptions& options);
// The options the last job that ended printed with (the defaults before
// any job).
PrnPrintOptions BwRuzareLastJobOptions();
win::StandInProbe& BwRuzareProbe();
// The path of the PDF file the last job that ended wrote (empty: none).
std::string BwRuzareLastOutput();

// Capabilities (ordinal 43).
struct PrnCapabilities {
  int32_t maxCopies;
};

// Bytes of a printer information block (ordinal 37).
extern "C" int PRN_GetSettingsSize();
// The settings record of the paper a block describes; 0.
extern "C" int PRN_GetPrinterSettings(const PrinterInformation* information, uint8_t* settings);
extern "C" int PRN_GetPrinterCapabilities(const PrinterInformation* information,
                                          PrnCapabilities* capabilities);

// The print sequence. The abort procedure is called with a status (0 while
// all is well) at the end of every sheet and whenever a call fails, and
// answers whether printing goes on; a job whose abort procedure said stop
// ends its sheets without printing more, and its end leaves no file. The
// query procedure is asked before a call answers kPrnStatusAsk: when it
// says go on, the call succeeds.
using PrnAbortProc = BOOL (*)(int status, void* data);
using PrnQueryProc = BOOL (*)(int code, void* data);
struct PrnDocument {
  const PrinterInformation* paper;
  const char* name;   // at most 32 bytes are kept
  int32_t firstCell;  // the tack-seal cell the first sheet takes, from 0
  PrnAbortProc abortProc;
  int32_t copies;
  BOOL printToFile;
  PrnQueryProc queryProc;
  void* data;
};
using HPRNJOB = struct PrnJob*;

// Ordinal 30: starts a job; *job and *dc (the sheets' device context, the
// library's) are set on success.
extern "C" int PRN_StartDocument(const PrnDocument* document, HPRNJOB* job, HDC* dc);
// Ordinal 50: starts a sheet of the paper; *origin (1/100 mm) is where the
// sheet's (0, 0) lies on the device. On a paper with a tack-seal grid of
// more than one cell each sheet is a cell: the sheets fill the cells across
// first, from the job's first cell (modulo the cells), the PDF page of the
// paper ending with its last cell or with the job; the origin is the
// cell's top-left corner (the paper divided evenly). Else it is (0, 0) and
// every sheet is a PDF page of its own.
extern "C" int PRN_StartPage(HPRNJOB job, const PrinterInformation* paper, POINT* origin);
// Ordinal 35.
extern "C" int PRN_EndPage(HPRNJOB job);
// Ordinal 33: ends the job (failed 1: the file is removed) and frees it.
extern "C" int PRN_EndDocument(HPRNJOB job, int failed);

// The page-layout object (ordinals 12, 15, 74, 95, 96, 117, 119): a paper
// with its margins and bands of text (page numbers, ornaments), fitted to
// the printer's printable area when recomputed: a margin or a band margin
// inside the unprintable border is moved out to it, and a margin is at most
// half its side of the paper.
using HPRNLAYOUT = struct PrnLayout*;
inline constexpr int kPrnBandTop = 17;
inline constexpr int kPrnBandBottom = 18;
extern "C" HPRNLAYOUT PRN_CreateLayout(const PrinterInformation* information, int bands, int kind);
extern "C" int PRN_DestroyLayout(HPRNLAYOUT layout);
// A band's position (0 none, kPrnBandTop, kPrnBandBottom), its margin and
// its text size (1/100 mm).
extern "C" int PRN_SetLayoutBand(HPRNLAYOUT layout, int band, int position, int32_t margin,
                                 int32_t size);
extern "C" int PRN_GetLayoutBand(HPRNLAYOUT layout, int band, int32_t* margin);
extern "C" int PRN_RecomputeLayout(HPRNLAYOUT layout);
// The paper's portrait width and height (1/100 mm), then the margins.
extern "C" int PRN_SetLayoutPaper(HPRNLAYOUT layout, int32_t width, int32_t height);
extern "C" int PRN_SetLayoutMargins(HPRNLAYOUT layout, int32_t top, int32_t bottom, int32_t left,
                                    int32_t right);
extern "C" int PRN_GetLayoutMargins(HPRNLAYOUT layout, int32_t* top, int32_t* bottom, int32_t* left,
                                    int32_t* right);

// A device context of the current printer for measuring, not printing
// (found by name, "PRN_CreateDC"): the virtual printer writes with the
// screen's fonts, so it answers a memory context of them. Null when none
// can be made (or the probe plans a failure for it). "PRN_DeleteDC" frees
// it: FALSE for a context that is not one.
extern "C" HDC PRN_CreateDC();
extern "C" BOOL PRN_DeleteDC(HDC dc);
