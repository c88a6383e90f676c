/*
 * Prints to PDF files through cairo behind a handle-based printer interface. PRN_StartDocument
 * opens a PDF surface and a memory DC for a job, pairs of PRN_StartPage and PRN_EndPage place
 * pages in the cells of a paper sheet, and PRN_EndDocument finishes the file, then keeps or
 * deletes it. A sheet is opened by the first page that needs it and closed when its last cell is
 * used or the job ends. The configured printer and the outcome of the last job live in one
 * process-wide state behind a mutex, and a job works from copies taken at its start. The layout
 * functions stand apart from jobs and keep paper margins within bounds.
 */
#include "ruzare/Printer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "ruzare/Paper.h"
#include "win/ByteOrder.h"
#include "win/CairoDraw.h"
#include "win/Gdi.h"
#include "win/Text.h"

namespace {

// An inch is 72 points or 2540 hundredths of a millimetre, so an A4 width of 21000 becomes about
// 595.3 points.
constexpr double kPointsPerHundredth = 72.0 / 2540.0;
constexpr double kDotsPerHundredth = double(kPrnDotsPerInch) / 2540.0;
constexpr double kPointsPerDot = 72.0 / kPrnDotsPerInch;
constexpr int32_t kHundredthsPerTwoDots = 5;  // 1/40 mm = 2.5 x 1/100 mm
constexpr int16_t kLandscapeOrientation = 2;
// How many bytes of the document's name go into the file name.
constexpr size_t kKeptNameBytes = 32;

// The mutex guards the printer settings and the record of the last job.
struct PrinterState {
  std::mutex mutex;
  PrnVirtualPrinter printer;
  win::StandInProbe probe;
  std::string lastOutput;
  PrnPrintOptions lastOptions;
};

PrinterState& State() {
  // Allocated once and not deleted, so the state stays usable while other static objects are
  // destroyed at exit.
  static auto* state = new PrinterState;
  return *state;
}

// Returns a copy made under the lock, so callers work on one consistent set of settings without
// holding it.
PrnVirtualPrinter Printer() {
  PrinterState& s = State();
  std::lock_guard lock(s.mutex);
  return s.printer;
}

std::string Ansi(std::u16string_view text) {
  // WideCharToMultiByte fails for a length of 0, so empty text is answered here.
  if (text.empty()) return {};
  const int wide = static_cast<int>(text.size());
  const auto* units = reinterpret_cast<LPCWSTR>(text.data());
  // The first call measures and the second fills. The length is explicit, so no terminator is
  // counted or written.
  const int bytes = WideCharToMultiByte(CP_ACP, 0, units, wide, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(std::max(bytes, 0)), '\0');
  WideCharToMultiByte(CP_ACP, 0, units, wide, out.data(), bytes, nullptr, nullptr);
  return out;
}

// The portrait paper size of an information block in 1/100 mm.
void PortraitSize(const PrinterInformation& information, int32_t* width, int32_t* height) {
  *width = information.width * kHundredthsPerTwoDots / 2;
  *height = information.height * kHundredthsPerTwoDots / 2;
}

}  // namespace

// The state behind an HPRNJOB, owned by the caller from PRN_StartDocument until PRN_EndDocument
// deletes it. A sheet is open while sheet is set, and a page while inPage is true; a page needs an
// open sheet.
struct PrnJob {
  std::string path;
  cairo_surface_t* surface = nullptr;
  HDC dc = nullptr;
  HBITMAP sheet = nullptr;
  // The bitmap the DC held before the sheet's own, selected back before the sheet is deleted.
  HGDIOBJ before = nullptr;
  int saved = 0;
  bool inPage = false;
  PrnAbortProc abortProc = nullptr;
  PrnQueryProc queryProc = nullptr;
  void* data = nullptr;
  // Set when the abort procedure answers 0 and not cleared again: later pages are refused and the
  // file is removed at the end.
  bool stopped = false;
  // The tack-seal grid: the pages of a job fill its cells, across first,
  // from the document's first cell; a paper sheet ends with its last cell.
  int16_t columns = 1;
  int16_t rows = 1;
  // Counts on through the whole job without wrapping; users take it modulo the cell count. On a 2
  // x 2 grid cell 5 is place 1 of the second sheet.
  int cell = 0;
  // The printer's options when the job started.
  PrnPrintOptions options;
  bool Monochrome() const { return options.colorMode == kPrnMonochrome; }
};

// Sizes and margins of a page layout. The size starts as portrait 1/100 mm taken from the
// information block, and callers number the bands from 1.
struct PrnLayout {
  struct Band {
    // At 0, PRN_RecomputeLayout leaves the band's margin alone.
    int position = 0;
    int32_t margin = 0;
    int32_t size = 0;
  };
  int32_t width = 0;
  int32_t height = 0;
  int32_t top = 0, bottom = 0, left = 0, right = 0;
  std::vector<Band> bands;
  // The smallest margin allowed, copied from the printer at creation, so later printer changes do
  // not reach an existing layout.
  int32_t border = 0;
};

namespace {

// The status planned for this call of entry, after logging it; a planned
// kPrnStatusAsk that the query procedure answers with "go on" is no
// failure. A failure is told to the abort procedure.
std::optional<int> Enter(std::string_view entry, std::vector<int64_t> args, PrnJob* job) {
  win::StandInProbe& probe = BwRuzareProbe();
  probe.Record(entry, std::move(args));
  const std::optional<int32_t> status = probe.TakeFailure(entry);
  if (!status) return std::nullopt;
  // Without a query procedure, or when it answers 0, the question counts as a failure like any
  // other status.
  if (job && *status == kPrnStatusAsk && job->queryProc && job->queryProc(*status, job->data)) {
    return std::nullopt;
  }
  // The abort procedure gets the low 16 bits of the status, and an answer of 0 stops the job; the
  // caller still receives the full status.
  if (job && job->abortProc && !job->abortProc(*status & 0xFFFF, job->data)) job->stopped = true;
  return *status;
}

std::string OutputPath(const PrnDocument& document, const PrnVirtualPrinter& printer) {
  // The configured file name is used as it stands, with neither folder nor extension added.
  if (document.printToFile) return printer.printToFileName;
  // The job's name is in the system code page; the file is named in the
  // file system's UTF-8. A double-byte character the kept bytes cut in
  // half is left out.
  const std::string kept =
      std::string(document.name ? document.name : "").substr(0, kKeptNameBytes);
  // Bytes up to the end of the last complete character. With 31 single bytes and then a
  // double-byte character, its second byte falls outside the 32 kept, so whole stays 31.
  size_t whole = 0;
  for (const char* at = kept.c_str(); *at; at = CharNextA(at)) {
    const char* next = CharNextA(at);
    // A cut character shows in one of two ways: the step runs past the kept bytes, or a lead byte
    // advances by less than 2 because the terminator follows it.
    if (static_cast<size_t>(next - kept.c_str()) > kept.size() ||
        (IsDBCSLeadByte(static_cast<BYTE>(*at)) && next - at < 2)) {
      break;
    }
    whole = static_cast<size_t>(next - kept.c_str());
  }
  const std::optional<std::u16string> wide = win::AnsiToWide(kept.substr(0, whole));
  // A failed conversion leaves the name empty, and it then falls back to "print" below.
  std::string name = wide ? win::WideToUtf8(*wide) : std::string();
  // A slash in a document name would otherwise be taken as a folder separator.
  std::replace(name.begin(), name.end(), '/', '_');
  if (name.empty()) name = "print";
  const std::filesystem::path folder = printer.outputFolder.empty()
                                           ? std::filesystem::temp_directory_path()
                                           : std::filesystem::path(printer.outputFolder);
  return (folder / (name + ".pdf")).string();
}

// At least 1, because PRN_StartDocument raises both factors to 1; the modulos and divisions by it
// rely on that.
int CellsOf(const PrnJob& job) { return job.columns * job.rows; }

// Paints the whole of the surface's current page with a grey of that
// level through op.
void PaintSheet(cairo_surface_t* surface, cairo_operator_t op, double level) {
  // A context of its own keeps this operator and colour from affecting other drawing on the
  // surface.
  cairo_t* cr = cairo_create(surface);
  cairo_set_operator(cr, op);
  cairo_set_source_rgb(cr, level, level, level);
  cairo_paint(cr);
  cairo_destroy(cr);
}

// Starts a paper sheet of the paper's size: its PDF page and the DC's own
// pixels, which hold what is drawn through GDI and bound its clip.
int BeginSheet(PrnJob& job, const PrinterInformation& paper) {
  int32_t width = 0;
  int32_t height = 0;
  PRN_GetPaperSize(&paper, &width, &height);
  // Cairo wants the page size set before anything is drawn on the page, so this comes ahead of the
  // white paint and the DC's output.
  cairo_pdf_surface_set_size(job.surface, width * kPointsPerHundredth,
                             height * kPointsPerHundredth);
  // Rounded up so that a part of a dot at the right or bottom edge still lies inside the bitmap.
  const int dotsWide = static_cast<int>(std::ceil(width * kDotsPerHundredth));
  const int dotsHigh = static_cast<int>(std::ceil(height * kDotsPerHundredth));
  job.sheet = CreateBitmap(std::max(dotsWide, 1), std::max(dotsHigh, 1), 1, 32, nullptr);
  // The sheet stays null, so a later PRN_StartPage tries again.
  if (!job.sheet) return kPrnStatusNoMemory;
  job.before = SelectObject(job.dc, job.sheet);
  // A black-and-white sheet starts as white paper: turning it grey at its
  // end blends every colour with what lies below it, which must be opaque.
  if (job.Monochrome()) PaintSheet(job.surface, CAIRO_OPERATOR_OVER, 1.0);
  BwSetVectorTarget(job.dc, job.surface, kPointsPerDot);
  return 0;
}

// Closes the open sheet, and with show emits it as a PDF page.
void EndSheet(PrnJob& job, bool show) {
  // Makes the call harmless when the last sheet is already closed, as when a job's pages filled it
  // exactly.
  if (!job.sheet) return;
  // A job may end in the middle of a page; its saved DC state is undone before the sheet is taken
  // apart.
  if (job.inPage) RestoreDC(job.dc, job.saved);
  job.inPage = false;
  BwSetVectorTarget(job.dc, nullptr, 1);
  // A bitmap cannot be deleted while a DC holds it, so the earlier one is selected back first.
  SelectObject(job.dc, job.before);
  DeleteObject(job.sheet);
  job.sheet = nullptr;
  if (!show) return;
  // Black and white: a grey of no saturation laid over the sheet with the
  // saturation blend keeps each colour's hue and luminosity and takes away
  // its saturation, which leaves its grey.
  if (job.Monochrome()) PaintSheet(job.surface, CAIRO_OPERATOR_HSL_SATURATION, 0.5);
  cairo_surface_show_page(job.surface);
}

}  // namespace

void BwRuzareSetPrinter(const PrnVirtualPrinter& printer) {
  PrinterState& s = State();
  std::lock_guard lock(s.mutex);
  s.printer = printer;
}

PrnVirtualPrinter BwRuzarePrinter() { return Printer(); }

// Takes effect from the next PRN_StartDocument; a running job keeps the options it copied.
void BwRuzareSetPrintOptions(const PrnPrintOptions& options) {
  PrinterState& s = State();
  std::lock_guard lock(s.mutex);
  s.printer.options = options;
}

// The options of the job that ended last, also when its file was not kept.
PrnPrintOptions BwRuzareLastJobOptions() {
  PrinterState& s = State();
  std::lock_guard lock(s.mutex);
  return s.lastOptions;
}

win::StandInProbe& BwRuzareProbe() { return State().probe; }

// Empty when the last job failed or was stopped, since its file has been removed.
std::string BwRuzareLastOutput() {
  PrinterState& s = State();
  std::lock_guard lock(s.mutex);
  return s.lastOutput;
}

extern "C" int PRN_GetSettingsSize() { return static_cast<int>(kPrnBlockBytes); }

extern "C" int PRN_GetPrinterSettings(const PrinterInformation* information, uint8_t* settings) {
  // A planned status is answered before the arguments are looked at.
  if (auto failed = Enter("PRN_GetPrinterSettings", {}, nullptr)) return *failed;
  if (!information || !settings) return kPrnStatusSpooler;
  const PrnVirtualPrinter printer = Printer();
  std::fill_n(settings, kPrnSettingsBytes, 0);
  // Read up to its first zero, so the name in the block must be terminated. An empty one falls
  // back to the configured printer's name.
  const std::u16string_view own(information->printerName.data());
  std::string name = Ansi(own.empty() ? std::u16string_view(printer.name) : own);
  // The cut leaves the last byte of the name field zero from the fill above, as its terminator.
  name.resize(std::min(name.size(), kPrnSettingsNameBytes - 1));
  std::copy(name.begin(), name.end(), settings);
  int32_t width = 0;
  int32_t height = 0;
  // The size stays portrait even for landscape, which is told by its own flag. Paper and sheet get
  // the same size.
  PortraitSize(*information, &width, &height);
  win::PutI16LE(settings + kPrnWholeSheetAt, printer.wholeSheet);
  win::PutI16LE(settings + kPrnLandscapeAt,
                information->orientation == kLandscapeOrientation ? 1 : 0);
  win::PutI32LE(settings + kPrnPaperWidthAt, width);
  win::PutI32LE(settings + kPrnPaperHeightAt, height);
  win::PutI16LE(settings + kPrnTackColumnsAt, printer.tackColumns);
  win::PutI16LE(settings + kPrnTackRowsAt, printer.tackRows);
  win::PutI32LE(settings + kPrnSheetWidthAt, width);
  win::PutI32LE(settings + kPrnSheetHeightAt, height);
  return 0;
}

extern "C" int PRN_GetPrinterCapabilities(const PrinterInformation* information,
                                          PrnCapabilities* capabilities) {
  if (auto failed = Enter("PRN_GetPrinterCapabilities", {}, nullptr)) return *failed;
  if (!information || !capabilities) return kPrnStatusSpooler;
  capabilities->maxCopies = Printer().maxCopies;
  return 0;
}

extern "C" int PRN_StartDocument(const PrnDocument* document, HPRNJOB* job, HDC* dc) {
  // A status planned for the start goes to the document's procedures as
  // any call's does: a question (kPrnStatusAsk) to its query procedure.
  PrnJob asking;
  if (document) {
    asking.abortProc = document->abortProc;
    asking.queryProc = document->queryProc;
    asking.data = document->data;
  }
  if (auto failed =
          Enter("PRN_StartDocument",
                {document ? document->copies : 0, document ? document->firstCell : 0}, &asking)) {
    return *failed;
  }
  if (!document || !document->paper || !job || !dc) return kPrnStatusSpooler;
  // Until release hands the job to the caller, an early return frees it.
  auto made = std::make_unique<PrnJob>();
  made->abortProc = document->abortProc;
  made->queryProc = document->queryProc;
  made->data = document->data;
  const PrnVirtualPrinter printer = Printer();
  made->path = OutputPath(*document, printer);
  // A grid side of 0 or less counts as 1, which keeps the cell count from being zero.
  made->columns = std::max<int16_t>(printer.tackColumns, 1);
  made->rows = std::max<int16_t>(printer.tackRows, 1);
  // Negative cells start at 0 and large ones wrap: cell 5 on a 2 x 2 grid starts at place 1.
  made->cell = std::max(document->firstCell, 0) % CellsOf(*made);
  made->options = printer.options;
  if (made->path.empty()) return kPrnStatusSpooler;
  int32_t width = 0;
  int32_t height = 0;
  PRN_GetPaperSize(document->paper, &width, &height);
  made->surface = cairo_pdf_surface_create(made->path.c_str(), width * kPointsPerHundredth,
                                           height * kPointsPerHundredth);
  // Cairo reports failure through an error surface rather than a null one, so it is destroyed here
  // too, and a partly made file is removed.
  if (cairo_surface_status(made->surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(made->surface);
    std::filesystem::remove(made->path);
    return kPrnStatusDiskFull;
  }
  made->dc = CreateCompatibleDC(nullptr);
  *dc = made->dc;
  *job = made.release();
  return 0;
}

extern "C" int PRN_StartPage(HPRNJOB job, const PrinterInformation* paper, POINT* origin) {
  if (auto failed = Enter("PRN_StartPage", {}, job)) return *failed;
  // Pages do not nest: a second start before PRN_EndPage is refused.
  if (!job || !paper || !origin || job->inPage) return kPrnStatusSpooler;
  if (job->stopped) return kPrnStatusStopped;
  // Pages that share a sheet use the one already open, so the paper given for its first page sets
  // the sheet's size.
  if (!job->sheet) {
    if (const int status = BeginSheet(*job, *paper)) return status;
  }
  // Saved for this page, so that what it changes in the DC is undone at its end and does not carry
  // into the next cell.
  job->saved = SaveDC(job->dc);
  job->inPage = true;
  // The page's cell on the paper sheet, its top-left corner in 1/100 mm.
  int32_t width = 0;
  int32_t height = 0;
  PRN_GetPaperSize(paper, &width, &height);
  // Cells run across, then down. On a 2 x 2 grid of portrait A4, 21000 x 29700, place 3 is column
  // 1, row 1, with its origin at 10500, 14850.
  const int place = job->cell % CellsOf(*job);
  *origin = POINT{width / job->columns * (place % job->columns),
                  height / job->rows * (place / job->columns)};
  return 0;
}

extern "C" int PRN_EndPage(HPRNJOB job) {
  if (auto failed = Enter("PRN_EndPage", {}, job)) return *failed;
  if (!job || !job->inPage) return kPrnStatusSpooler;
  RestoreDC(job->dc, job->saved);
  job->inPage = false;
  ++job->cell;
  // Once the count reaches a multiple of the grid, the next page belongs to a new sheet: on a 2 x
  // 2 grid, going from 3 to 4 closes this one.
  if (job->cell % CellsOf(*job) == 0) EndSheet(*job, true);
  // The abort procedure is asked after a completed page, with code 0. A stop does not fail this
  // call; the next PRN_StartPage reports it.
  if (job->abortProc && !job->abortProc(0, job->data)) job->stopped = true;
  return 0;
}

extern "C" int PRN_EndDocument(HPRNJOB job, int failed) {
  std::optional<int> status = Enter("PRN_EndDocument", {failed}, job);
  if (!job) return kPrnStatusSpooler;
  // Takes the job back, so the handle is invalid once this returns, whatever the outcome.
  std::unique_ptr<PrnJob> owned(job);
  // A paper sheet whose cells were not all used ends with the job.
  EndSheet(*job, true);
  DeleteDC(job->dc);
  // Finishing writes the rest of the PDF, so it must come before the file is removed or its path
  // is published.
  cairo_surface_finish(job->surface);
  cairo_surface_destroy(job->surface);
  // The file stays only if the caller reports no failure, no procedure stopped the job and no
  // status was planned for this call.
  const bool kept = !failed && !job->stopped && !status;
  std::error_code ignored;
  // The error code form keeps a file that cannot be removed from throwing.
  if (!kept) std::filesystem::remove(job->path, ignored);
  PrinterState& s = State();
  std::lock_guard lock(s.mutex);
  s.lastOutput = kept ? job->path : std::string();
  s.lastOptions = job->options;
  // Answers a planned status or 0; the caller's own failure and a stop do not show here.
  return status.value_or(0);
}

// Bands and margins start at zero and rise to the border at the first PRN_RecomputeLayout. The
// caller frees the layout with PRN_DestroyLayout.
extern "C" HPRNLAYOUT PRN_CreateLayout(const PrinterInformation* information, int bands,
                                       int /*kind*/) {
  if (!information || bands < 0) return nullptr;
  auto layout = new PrnLayout;
  PortraitSize(*information, &layout->width, &layout->height);
  layout->bands.resize(static_cast<size_t>(bands));
  layout->border = Printer().unprintableBorder;
  return layout;
}

extern "C" int PRN_DestroyLayout(HPRNLAYOUT layout) {
  delete layout;
  return 0;
}

extern "C" int PRN_SetLayoutBand(HPRNLAYOUT layout, int band, int position, int32_t margin,
                                 int32_t size) {
  // Bands are numbered from 1, so band 1 is element 0, and a number past the count is refused.
  if (!layout || band < 1 || static_cast<size_t>(band) > layout->bands.size()) return -1;
  layout->bands[static_cast<size_t>(band - 1)] = PrnLayout::Band{position, margin, size};
  return 0;
}

extern "C" int PRN_GetLayoutBand(HPRNLAYOUT layout, int band, int32_t* margin) {
  if (!layout || !margin || band < 1 || static_cast<size_t>(band) > layout->bands.size()) {
    return -1;
  }
  *margin = layout->bands[static_cast<size_t>(band - 1)].margin;
  return 0;
}

// The setters store values as given; this call brings them within bounds, so it belongs after them
// and before margins are read back.
extern "C" int PRN_RecomputeLayout(HPRNLAYOUT layout) {
  if (!layout) return -1;
  // A margin stays between the border and half its side of the paper.
  const int32_t halfWidth = std::max(layout->width / 2, layout->border);
  const int32_t halfHeight = std::max(layout->height / 2, layout->border);
  layout->top = std::clamp(layout->top, layout->border, halfHeight);
  layout->bottom = std::clamp(layout->bottom, layout->border, halfHeight);
  layout->left = std::clamp(layout->left, layout->border, halfWidth);
  layout->right = std::clamp(layout->right, layout->border, halfWidth);
  for (PrnLayout::Band& band : layout->bands) {
    // Bands get a lower limit but no upper one.
    if (band.position != 0) band.margin = std::max(band.margin, layout->border);
  }
  return 0;
}

// Margins are not adjusted to the new size until PRN_RecomputeLayout runs.
extern "C" int PRN_SetLayoutPaper(HPRNLAYOUT layout, int32_t width, int32_t height) {
  if (!layout) return -1;
  layout->width = width;
  layout->height = height;
  return 0;
}

extern "C" int PRN_SetLayoutMargins(HPRNLAYOUT layout, int32_t top, int32_t bottom, int32_t left,
                                    int32_t right) {
  if (!layout) return -1;
  layout->top = top;
  layout->bottom = bottom;
  layout->left = left;
  layout->right = right;
  return 0;
}

extern "C" int PRN_GetLayoutMargins(HPRNLAYOUT layout, int32_t* top, int32_t* bottom, int32_t* left,
                                    int32_t* right) {
  // Nothing is written unless all four outputs are given.
  if (!layout || !top || !bottom || !left || !right) return -1;
  *top = layout->top;
  *bottom = layout->bottom;
  *left = layout->left;
  *right = layout->right;
  return 0;
}

extern "C" HDC PRN_CreateDC() {
  // A planned status shows as a null DC, since this entry has no other way to report it.
  if (Enter("PRN_CreateDC", {}, nullptr)) return nullptr;
  return CreateCompatibleDC(nullptr);
}

extern "C" BOOL PRN_DeleteDC(HDC dc) {
  // A planned status is used up but does not keep the DC from being deleted.
  Enter("PRN_DeleteDC", {static_cast<int64_t>(BwHandleValue(dc))}, nullptr);
  return DeleteDC(dc);
}
