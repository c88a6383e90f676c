#include "PageSetup.h"

#include <algorithm>

#include "shared/Binding.h"
#include "shared/ByteOrder.h"
#include "shared/DeziClass.h"

IMPLEMENT_DYNCREATE(CPageSetup, CCmdTarget)

using PageSetupTables = shared::DeziObjectClass<IID_IPageSetup>;

BEGIN_INTERFACE_MAP(CPageSetup, CCmdTarget)
INTERFACE_PART(CPageSetup, IID_IScriptObject, Script)
END_INTERFACE_MAP()

namespace {

using shared::PutI16LE;
using shared::PutI32LE;
using shared::ReadI16LE;
using shared::ReadI32LE;

// Offsets of the page-setup block.
enum PageSetupBlockOffset : size_t {
  kPaper = 0,
  kTopMargin = 256,
  kBottomMargin = 260,
  kLeftMargin = 264,
  kRightMargin = 268,
  kPageNumberPosition = 272,
  kInitialPageNumber = 274,
  kPageNumberMargin = 276,
  kDecoration = 280,
  kUnnamed1 = 314,
  kPageNumberStyle = 316,
  kLinePatternStretch = 664,
  kPaintPattern = 668,
  kTopOrnament = 672,
  kBottomOrnament = 676,
  kTopOrnamentMargin = 680,
  kBottomOrnamentMargin = 684,
  kOrnamentTexts = 688,
  kOrnamentStyle = 1300,
  kDialogMarginUnit = 1648,
  kDialogCharSizeUnit = 1650,
  kDialogSpacingUnit = 1652,
  kUnnamed2 = 1654,
  kDividedPrinting = 1656,
  kDividedPaper = 1660,
  kDividedTopMargin = 1916,
  kDividedBottomMargin = 1920,
  kDividedLeftMargin = 1924,
  kDividedRightMargin = 1928,
  kSheetsAcross = 1932,
  kSheetsDown = 1933,
  kUnnamed3 = 1934,
};

// The printer information block and the character style record.
constexpr size_t kPrinterBlockBytes = 256;
constexpr size_t kPrinterOrientation = 128;
constexpr size_t kPrinterPaperSize = 130;
static_assert(kPrinterPaperSize + 2 <= kPrinterBlockBytes);
constexpr size_t kFontRecordBytes = 168;
constexpr size_t kStyleLatinFont = 168;
constexpr size_t kStyleSize = 336;
constexpr size_t kStyleSpacing = 340;
constexpr size_t kStyleSpacingUnit = 344;
constexpr int32_t kDefaultCharSize = 370;
constexpr int16_t kDefaultSpacingUnit = 1;
constexpr char16_t kDefaultDecoration[] = u"- ? -";
constexpr char16_t kDefaultJapaneseFont[] = u"ＭＳ 明朝";
constexpr char16_t kDefaultLatinFont[] = u"Arial";

constexpr int16_t kLandscape = 2;

// Sheet sizes by paper size code, in 1/100 mm; an unknown code is A4.
struct PaperSheet {
  int16_t code;
  int32_t width;
  int32_t height;
};
constexpr PaperSheet kA4Sheet{9, 21000, 29700};
constexpr PaperSheet kPaperSheets[] = {
    {1, 21590, 27940},                       // Letter
    {8, 29700, 42000},                       // A3
    kA4Sheet,           {11, 14800, 21000},  // A5
    {12, 25700, 36400},                      // B4
    {13, 18200, 25700},                      // B5
};

void PutUnits(uint8_t* out, std::u16string_view text, size_t maxUnits) {
  const size_t count = std::min(text.size(), maxUnits);
  for (size_t i = 0; i < count; ++i) shared::PutU16LE(out + 2 * i, text[i]);
}

template <size_t N>
void ReadUnits(const uint8_t* in, std::array<char16_t, N>& out) {
  for (size_t i = 0; i + 1 < N; ++i) out[i] = shared::ReadU16LE(in + 2 * i);
  out[N - 1] = 0;
}

void WritePrinter(uint8_t* out, const PrinterInformation& printer) {
  for (size_t i = 0; i < printer.printerName.size(); ++i) {
    shared::PutU16LE(out + 2 * i, printer.printerName[i]);
  }
  PutI16LE(out + kPrinterOrientation, printer.orientation);
  PutI16LE(out + kPrinterPaperSize, printer.paperSize);
}

PrinterInformation ReadPrinter(const uint8_t* in) {
  PrinterInformation printer;
  for (size_t i = 0; i < printer.printerName.size(); ++i) {
    printer.printerName[i] = shared::ReadU16LE(in + 2 * i);
  }
  printer.printerName.back() = 0;
  printer.orientation = ReadI16LE(in + kPrinterOrientation);
  printer.paperSize = ReadI16LE(in + kPrinterPaperSize);
  return printer;
}

}  // namespace

CPageSetup::CharStyleRecord DefaultPageSetupCharStyle() {
  CPageSetup::CharStyleRecord record{};
  constexpr size_t kFontNameUnits = kFontRecordBytes / 2 - 1;
  PutUnits(record.data(), kDefaultJapaneseFont, kFontNameUnits);
  PutUnits(record.data() + kStyleLatinFont, kDefaultLatinFont, kFontNameUnits);
  PutI32LE(record.data() + kStyleSize, kDefaultCharSize);
  PutI32LE(record.data() + kStyleSpacing, 0);
  PutI16LE(record.data() + kStyleSpacingUnit, kDefaultSpacingUnit);
  return record;
}

CPageSetup::CPageSetup() : m_xScript(this, &PageSetupTables::descriptor) { ResetToDefaults(); }
CPageSetup::~CPageSetup() = default;

void CPageSetup::ResetToDefaults() {
  m_values = Values{};
  SetDecoration(kDefaultDecoration);
  m_values.pageNumberStyle = DefaultPageSetupCharStyle();
  m_values.ornamentStyle = DefaultPageSetupCharStyle();
  m_printerArea = Area{};
}

void CPageSetup::SetDecoration(std::u16string_view text) {
  m_values.decoration.fill(0);
  std::copy_n(text.begin(), std::min(text.size(), kDecorationUnits - 1),
              m_values.decoration.begin());
}

std::u16string_view CPageSetup::Decoration() const {
  return std::u16string_view(m_values.decoration.data());
}

void CPageSetup::WriteBlock(Block& block) const {
  block.fill(0);
  uint8_t* b = block.data();
  WritePrinter(b + kPaper, m_values.paper);
  PutI32LE(b + kTopMargin, m_values.topMargin);
  PutI32LE(b + kBottomMargin, m_values.bottomMargin);
  PutI32LE(b + kLeftMargin, m_values.leftMargin);
  PutI32LE(b + kRightMargin, m_values.rightMargin);
  PutI16LE(b + kPageNumberPosition, m_values.pageNumberPosition);
  PutI16LE(b + kInitialPageNumber, m_values.initialPageNumber);
  PutI32LE(b + kPageNumberMargin, m_values.pageNumberMargin);
  PutUnits(b + kDecoration, Decoration(), kDecorationUnits);
  PutI16LE(b + kUnnamed1, m_values.unnamed1);
  std::copy(m_values.pageNumberStyle.begin(), m_values.pageNumberStyle.end(), b + kPageNumberStyle);
  PutI32LE(b + kLinePatternStretch, m_values.linePatternStretch);
  PutI16LE(b + kPaintPattern, m_values.paintPattern);
  PutI32LE(b + kTopOrnament, m_values.topOrnament);
  PutI32LE(b + kBottomOrnament, m_values.bottomOrnament);
  PutI32LE(b + kTopOrnamentMargin, m_values.topOrnamentMargin);
  PutI32LE(b + kBottomOrnamentMargin, m_values.bottomOrnamentMargin);
  for (size_t i = 0; i < kOrnamentCount; ++i) {
    if (m_values.ornaments[i]) {
      std::copy(m_values.ornaments[i]->begin(), m_values.ornaments[i]->end(),
                b + kOrnamentTexts + i * kOrnamentTextBytes);
    }
  }
  std::copy(m_values.ornamentStyle.begin(), m_values.ornamentStyle.end(), b + kOrnamentStyle);
  PutI16LE(b + kDialogMarginUnit, m_values.dialogMarginUnit);
  PutI16LE(b + kDialogCharSizeUnit, m_values.dialogCharSizeUnit);
  PutI16LE(b + kDialogSpacingUnit, m_values.dialogSpacingUnit);
  PutI16LE(b + kUnnamed2, m_values.unnamed2);
  PutI32LE(b + kDividedPrinting, m_values.dividedPrinting);
  WritePrinter(b + kDividedPaper, m_values.dividedPaper);
  PutI32LE(b + kDividedTopMargin, m_values.dividedTopMargin);
  PutI32LE(b + kDividedBottomMargin, m_values.dividedBottomMargin);
  PutI32LE(b + kDividedLeftMargin, m_values.dividedLeftMargin);
  PutI32LE(b + kDividedRightMargin, m_values.dividedRightMargin);
  b[kSheetsAcross] = m_values.sheetsAcross;
  b[kSheetsDown] = m_values.sheetsDown;
  PutI16LE(b + kUnnamed3, m_values.unnamed3);
}

void CPageSetup::ReadBlock(const Block& block) {
  const uint8_t* b = block.data();
  m_values.paper = ReadPrinter(b + kPaper);
  m_values.topMargin = ReadI32LE(b + kTopMargin);
  m_values.bottomMargin = ReadI32LE(b + kBottomMargin);
  m_values.leftMargin = ReadI32LE(b + kLeftMargin);
  m_values.rightMargin = ReadI32LE(b + kRightMargin);
  m_values.pageNumberPosition = ReadI16LE(b + kPageNumberPosition);
  m_values.initialPageNumber = ReadI16LE(b + kInitialPageNumber);
  m_values.pageNumberMargin = ReadI32LE(b + kPageNumberMargin);
  ReadUnits(b + kDecoration, m_values.decoration);
  m_values.unnamed1 = ReadI16LE(b + kUnnamed1);
  std::copy_n(b + kPageNumberStyle, kCharStyleBytes, m_values.pageNumberStyle.begin());
  m_values.linePatternStretch = ReadI32LE(b + kLinePatternStretch);
  m_values.paintPattern = ReadI16LE(b + kPaintPattern);
  m_values.topOrnament = ReadI32LE(b + kTopOrnament);
  m_values.bottomOrnament = ReadI32LE(b + kBottomOrnament);
  m_values.topOrnamentMargin = ReadI32LE(b + kTopOrnamentMargin);
  m_values.bottomOrnamentMargin = ReadI32LE(b + kBottomOrnamentMargin);
  for (size_t i = 0; i < kOrnamentCount; ++i) {
    if (!m_values.ornaments[i]) m_values.ornaments[i] = std::make_unique<OrnamentText>();
    std::copy_n(b + kOrnamentTexts + i * kOrnamentTextBytes, kOrnamentTextBytes,
                m_values.ornaments[i]->begin());
  }
  std::copy_n(b + kOrnamentStyle, kCharStyleBytes, m_values.ornamentStyle.begin());
  m_values.dialogMarginUnit = ReadI16LE(b + kDialogMarginUnit);
  m_values.dialogCharSizeUnit = ReadI16LE(b + kDialogCharSizeUnit);
  m_values.dialogSpacingUnit = ReadI16LE(b + kDialogSpacingUnit);
  m_values.unnamed2 = ReadI16LE(b + kUnnamed2);
  m_values.dividedPrinting = ReadI32LE(b + kDividedPrinting);
  m_values.dividedPaper = ReadPrinter(b + kDividedPaper);
  m_values.dividedTopMargin = ReadI32LE(b + kDividedTopMargin);
  m_values.dividedBottomMargin = ReadI32LE(b + kDividedBottomMargin);
  m_values.dividedLeftMargin = ReadI32LE(b + kDividedLeftMargin);
  m_values.dividedRightMargin = ReadI32LE(b + kDividedRightMargin);
  m_values.sheetsAcross = b[kSheetsAcross];
  m_values.sheetsDown = b[kSheetsDown];
  m_values.unnamed3 = ReadI16LE(b + kUnnamed3);
}

void CPageSetup::RefreshPrinterArea(const PrinterInformation& printer) {
  PaperSheet sheet = kA4Sheet;
  for (const PaperSheet& known : kPaperSheets) {
    if (known.code == printer.paperSize) sheet = known;
  }
  if (printer.orientation == kLandscape) std::swap(sheet.width, sheet.height);
  m_printerArea = Area{0, 0, sheet.width, sheet.height};
}

CPageSetup* CreatePageSetupObject(CDravDoc* document) {
  CPageSetup* object = shared::CreateBoundObject<CPageSetup>();
  object->m_pDocument = document;
  return object;
}
