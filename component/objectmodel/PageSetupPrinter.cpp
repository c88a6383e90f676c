// The page setup against its printer: paper sizes from the printer's
// settings, the fitting of the margins through the printer's page-layout
// object, the document's page frame that follows a change, and the
// printer's name kept in the document's file.
#include <algorithm>
#include <array>
#include <utility>

#include "objectmodel/PageSetup.h"
#include "objectmodel/SlideDocument.h"
#include "bwmisc32/MiscString.h"
#include "bwvda/VdaFileUse.h"
#include "ruzare/Paper.h"
#include "ruzare/Printer.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentUnit.h"

namespace {

constexpr int kLayoutBands = 9;
constexpr int kLayoutBandKind = 2;
constexpr int kPageNumberBand = 1;
constexpr int kTopOrnamentBand = 2;
constexpr int kBottomOrnamentBand = 3;
constexpr int kVdaObjectKind = 1;

// Page number positions: top left, top right, top centre on the top band;
// bottom left, bottom right, bottom centre on the bottom one.
int BandOfPosition(int16_t position) {
  switch (position) {
    case 5:
    case 6:
    case 10:
      return kPrnBandTop;
    case 7:
    case 8:
    case 11:
      return kPrnBandBottom;
    default:
      return 0;
  }
}

// The size is kept as a little-endian 32-bit number of 1/100 mm, so 12 points appear here as 423.
int32_t CharSizeOf(const CPageSetup::CharStyleRecord& style) {
  return shared::ReadI32LE(style.data() + CPageSetup::kStyleSizeAt);
}

// 1/100 mm as document units, truncated, in 64 bits.
int32_t ToDocumentUnits(int32_t hundredths) {
  constexpr int64_t kHundredthsPerMillimetre = 100;
  return static_cast<int32_t>(int64_t{hundredths} * shared::kUnitsPerMillimetre /
                              kHundredthsPerMillimetre);
}

// The page-layout object, destroyed whatever happens.
class PrinterLayout {
 public:
  explicit PrinterLayout(const PrinterInformation& paper)
      : layout_(PRN_CreateLayout(&paper, kLayoutBands, kLayoutBandKind)) {}
  // PRN_CreateLayout can give null, which get() passes on; users have to test it before the first
  // layout call.
  ~PrinterLayout() {
    if (layout_) PRN_DestroyLayout(layout_);
  }
  PrinterLayout(const PrinterLayout&) = delete;
  PrinterLayout& operator=(const PrinterLayout&) = delete;
  HPRNLAYOUT get() const { return layout_; }

 private:
  HPRNLAYOUT layout_;
};

}  // namespace

// Gives the paper as it lies on the page: the settings keep the upright sizes, so landscape swaps
// them, and a stored 21000 by 29700 comes out as 29700 by 21000. The whole-sheet flag decides
// which pair of fields is read. On failure it returns false before *out is touched.
bool ReadPrinterPaper(const PrinterInformation& paper, PrinterPaper* out) {
  std::array<uint8_t, kPrnSettingsBytes> settings{};
  if (PRN_GetPrinterSettings(&paper, settings.data()) != 0) return false;
  const uint8_t* s = settings.data();
  out->wholeSheet = shared::ReadI16LE(s + kPrnWholeSheetAt) == 1;
  out->landscape = shared::ReadI16LE(s + kPrnLandscapeAt) == 1;
  out->width = shared::ReadI32LE(s + (out->wholeSheet ? kPrnSheetWidthAt : kPrnPaperWidthAt));
  out->height = shared::ReadI32LE(s + (out->wholeSheet ? kPrnSheetHeightAt : kPrnPaperHeightAt));
  if (out->landscape) std::swap(out->width, out->height);
  return true;
}

void CPageSetup::GetEditPaperSize(int32_t* width, int32_t* height) const {
  PrinterPaper paper;
  // When the printer's settings cannot be read, the sizes are those of a default-made
  // PrinterPaper, so the caller gets defined values without an error.
  if (!ReadPrinterPaper(m_values.paper, &paper)) paper = PrinterPaper{};
  *width = paper.width;
  *height = paper.height;
}

// Works like GetEditPaperSize, but on the paper that PrintPaper() chooses, and also tells whether
// the whole sheet is used.
void CPageSetup::GetPrintPaperSize(int32_t* width, int32_t* height, bool* wholeSheet) const {
  PrinterPaper paper;
  if (!ReadPrinterPaper(PrintPaper(), &paper)) paper = PrinterPaper{};
  *width = paper.width;
  *height = paper.height;
  *wholeSheet = paper.wholeSheet;
}

// Hands paper, margins and bands to the layout object, lets it recompute, and reads the results
// back into m_values. The stored margins may therefore differ afterwards from those that were set.
// If no layout can be made, the margins stay as they are.
void CPageSetup::FitToPrinter() {
  RefreshPrinterArea(m_values.paper);
  PrinterLayout layout(m_values.paper);
  HPRNLAYOUT l = layout.get();
  if (!l) return;
  // Clears all nine bands first; only bands 1 to 3 are filled below, and only where the page
  // number or ornament is in use.
  for (int band = 1; band <= kLayoutBands; ++band) PRN_SetLayoutBand(l, band, 0, 0, 0);
  PRN_RecomputeLayout(l);
  PrinterPaper paper;
  if (ReadPrinterPaper(m_values.paper, &paper) && paper.landscape) {
    // Undoes the landscape swap of ReadPrinterPaper, because the layout object is given the sizes
    // as the settings hold them.
    std::swap(paper.width, paper.height);
  }
  PRN_SetLayoutPaper(l, paper.width, paper.height);
  Values& v = m_values;
  PRN_SetLayoutMargins(l, v.topMargin, v.bottomMargin, v.leftMargin, v.rightMargin);
  const int numberBand = BandOfPosition(v.pageNumberPosition);
  if (numberBand) {
    PRN_SetLayoutBand(l, kPageNumberBand, numberBand, v.pageNumberMargin,
                      CharSizeOf(v.pageNumberStyle));
  }
  if (v.topOrnament) {
    PRN_SetLayoutBand(l, kTopOrnamentBand, kPrnBandTop, v.topOrnamentMargin,
                      CharSizeOf(v.ornamentStyle));
  }
  if (v.bottomOrnament) {
    PRN_SetLayoutBand(l, kBottomOrnamentBand, kPrnBandBottom, v.bottomOrnamentMargin,
                      CharSizeOf(v.ornamentStyle));
  }
  // Has to stand between the set calls and the get calls, since the values read back are those of
  // this computation.
  PRN_RecomputeLayout(l);
  PRN_GetLayoutMargins(l, &v.topMargin, &v.bottomMargin, &v.leftMargin, &v.rightMargin);
  // Only bands that were filled above are read back, so the margin of an unused page number or
  // ornament keeps its value instead of that of an empty band.
  if (numberBand) PRN_GetLayoutBand(l, kPageNumberBand, &v.pageNumberMargin);
  if (v.topOrnament) PRN_GetLayoutBand(l, kTopOrnamentBand, &v.topOrnamentMargin);
  if (v.bottomOrnament) PRN_GetLayoutBand(l, kBottomOrnamentBand, &v.bottomOrnamentMargin);
}

void CPageSetup::Apply() {
  // The fit comes first because the page frame below is computed from the margins it leaves in
  // m_values. A setup without a document gets the fit and nothing more.
  FitToPrinter();
  if (!m_pDocument) return;
  IPageSetupDocument& document = PageSetupDocumentOf(m_pDocument);
  DocumentPageFrame frame = document.GetPageFrame();
  UpdateDocumentPage(&frame);
  document.SetPageFrame(frame);
  document.SetPageChanged();
  document.RefreshAfterPageChange();
}

// Differs from Apply in two points: the margins are used as they were read, without a fit to the
// printer, and the document is not refreshed.
void CPageSetup::UpdateDocumentPageAfterRead() {
  if (!m_pDocument) return;
  IPageSetupDocument& document = PageSetupDocumentOf(m_pDocument);
  DocumentPageFrame frame = document.GetPageFrame();
  UpdateDocumentPage(&frame);
  document.SetPageFrame(frame);
  document.SetPageChanged();
}

// Replaces the caller's frame with one computed from the paper and margins. The caller has to pass
// the document's present frame, since its size decides whether the paper counts as changed, and
// has to set the result itself.
void CPageSetup::UpdateDocumentPage(DocumentPageFrame* frame) {
  int32_t width = 0;
  int32_t height = 0;
  GetEditPaperSize(&width, &height);
  DocumentPageFrame next;
  next.width = ToDocumentUnits(width);
  next.height = ToDocumentUnits(height);
  next.left = ToDocumentUnits(m_values.leftMargin);
  next.right = ToDocumentUnits(m_values.rightMargin);
  next.top = ToDocumentUnits(m_values.topMargin);
  next.bottom = ToDocumentUnits(m_values.bottomMargin);
  // Subtracts converted values rather than converting a difference, so left, printable width and
  // right add up exactly to the width despite the truncation.
  next.printableWidth = next.width - next.left - next.right;
  next.printableHeight = next.height - next.top - next.bottom;
  // Compared before the frame is overwritten. Only the sheet's size counts here; a change of
  // margins alone does not report a paper change.
  const bool paperChanged = next.width != frame->width || next.height != frame->height;
  *frame = next;
  if (paperChanged && m_pDocument) PageSetupDocumentOf(m_pDocument).SetPaperChanged();
  // The result is dropped: a setup without an open document file still gets its page frame.
  StorePrinterName();
}

// Writes an attribute object of a 4-byte tag followed by the name in 16-bit units, both
// little-endian. The name is the text at the start of the printer's settings. Every failure is
// told by false and raises nothing.
bool CPageSetup::StorePrinterName() {
  if (!m_pDocument) return false;
  const VdaHandle file = PageSetupDocumentOf(m_pDocument).GetOpenDocumentFile();
  if (file == kVdaNoHandle) return false;
  std::array<uint8_t, kPrnSettingsBytes> settings{};
  if (PRN_GetPrinterSettings(&m_values.paper, settings.data()) != 0) return false;
  VdaObject object = nullptr;
  constexpr uint32_t kObjectBytes = sizeof(uint32_t) + kPrinterNameUnits * sizeof(char16_t);
  // Created only after the other conditions hold, so the returns above have nothing to free.
  if (VdaCreateObject(kVdaObjectKind, kVdaTagAttribute, kObjectBytes, &object) != 0) return false;
  auto* bytes = static_cast<uint8_t*>(object);
  shared::PutU32LE(bytes, kPrinterNameAttribute);
  std::array<char16_t, kPrinterNameUnits> name{};
  const auto* text = reinterpret_cast<LPCSTR>(settings.data());
  const int units = MiscMultiByteToWide(text, -1, reinterpret_cast<LPWSTR>(name.data()),
                                        static_cast<int>(name.size()));
  // Unit 0 goes to byte 4 and unit 1 to byte 6, right behind the tag.
  for (int i = 0; i < units; ++i) shared::PutU16LE(bytes + 4 + 2 * i, name[size_t(i)]);
  const bool written = VdaWriteObject(file, object, kVdaWriteReplace) == 0;
  // Freed whether or not the write succeeded, which is why the result is kept in a variable first.
  VdaFreeObject(object);
  return written;
}

// Sets a square paper of kDefaultPaperSide and turns divided printing off, also without a
// document. A document gets the new frame, but neither the fit nor the refresh that Apply would
// bring.
void CPageSetup::SetDefaultPaper() {
  const PaperRecord square{0, 0, 0, static_cast<uint16_t>(kDefaultPaperSide),
                           static_cast<uint16_t>(kDefaultPaperSide)};
  PRN_SetPaperRecord(&m_values.paper, &square);
  m_values.dividedPrinting = 0;
  if (!m_pDocument) return;
  IPageSetupDocument& document = PageSetupDocumentOf(m_pDocument);
  DocumentPageFrame frame = document.GetPageFrame();
  UpdateDocumentPage(&frame);
  document.SetPageFrame(frame);
}
