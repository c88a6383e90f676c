/*
 * Holds the settings of a page setup and converts them between three forms: the fields of
 * m_values, the little-endian page-setup block and the big-endian print style record. WriteBlock
 * with ReadBlock and WritePrintStyle with ReadPrintStyle are mirrored pairs, so a field added to
 * one side needs the same offset and width on the other. Both writers clear their output first and
 * rely on those zeros for gaps, text terminators and missing texts. Character styles and ornament
 * texts stay in memory as raw little-endian bytes, so the block copies them whole while the print
 * style record converts them. The constructor runs ResetToDefaults, so a new object is complete
 * before a document is attached.
 */
#include "objectmodel/PageSetup.h"

#include <algorithm>

#include "objectmodel/PageSetupMembers.h"
#include "objectmodel/SlideDocument.h"
#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"
#include "ruzare/Paper.h"
#include "shared/Binding.h"
#include "shared/ByteOrder.h"

IMPLEMENT_DYNCREATE(CPageSetup, CCmdTarget)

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
  // The offsets are fixed by the block's layout, not by a C++ struct, so reordering m_values does
  // not affect them. The printer block fills bytes 0 to 255, which puts the first margin at 256.
  kPaper = 0,
  kTopMargin = 256,
  kBottomMargin = 260,
  kLeftMargin = 264,
  kRightMargin = 268,
  kPageNumberPosition = 272,
  kInitialPageNumber = 274,
  kPageNumberMargin = 276,
  kDecoration = 280,
  // The decoration before it takes 17 units of two bytes: 280 + 34 = 314.
  kUnnamed1 = 314,
  kPageNumberStyle = 316,
  kLinePatternStretch = 664,
  kPaintPattern = 668,
  // The paint pattern ends at 670, so bytes 670 and 671 belong to no field and keep the zeros of
  // the initial clearing. The print style record has no such gap, which is why its later offsets
  // are 2 lower.
  kTopOrnament = 672,
  kBottomOrnament = 676,
  kTopOrnamentMargin = 680,
  kBottomOrnamentMargin = 684,
  kOrnamentTexts = 688,
  // Six ornament texts of 102 bytes precede it: 688 + 612 = 1300.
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
  // The last field: two bytes from 1934 end the block at 1936, which is kBlockBytes.
  kUnnamed3 = 1934,
};

// The character style record.
constexpr size_t kStyleLatinFont = CPageSetup::kStyleLatinFontAt;
constexpr size_t kStyleSize = CPageSetup::kStyleSizeAt;
constexpr size_t kStyleSpacing = CPageSetup::kStyleSpacingAt;
constexpr size_t kStyleSpacingUnit = CPageSetup::kStyleSpacingUnitAt;
constexpr size_t kStyleFollow = CPageSetup::kStyleFollowAt;
// In 1/100 mm, so 3.7 mm, or about 10.5 points (3.7 / 25.4 * 72).
constexpr int32_t kDefaultCharSize = 370;
constexpr int16_t kDefaultSpacingUnit = 1;
constexpr char16_t kDefaultDecoration[] = u"- ? -";
constexpr char16_t kDefaultJapaneseFont[] = u"ＭＳ 明朝";
constexpr char16_t kDefaultLatinFont[] = u"Arial";

// Writes no terminator and leaves the rest of the field alone. The caller must have cleared the
// field and must pass a maxUnits that leaves room for a NUL, or know that the text is shorter than
// the field.
void PutUnits(uint8_t* out, std::u16string_view text, size_t maxUnits) {
  const size_t count = std::min(text.size(), maxUnits);
  for (size_t i = 0; i < count; ++i) shared::PutU16LE(out + 2 * i, text[i]);
}

// Reads N - 1 units and forces the last one to NUL, so an unterminated field still gives a
// terminated array. For the decoration N is 17: 16 units are taken and the 17th in the block is
// ignored.
template <size_t N>
void ReadUnits(const uint8_t* in, std::array<char16_t, N>& out) {
  for (size_t i = 0; i + 1 < N; ++i) out[i] = shared::ReadU16LE(in + 2 * i);
  out[N - 1] = 0;
}

// The printer information block is the printer library's.
void WritePrinter(uint8_t* out, const PrinterInformation& printer) { PRN_WriteBlock(&printer, out); }

PrinterInformation ReadPrinter(const uint8_t* in) {
  PrinterInformation printer;
  PRN_ReadBlock(in, &printer);
  return printer;
}

// A font record of the text library for a face; a face the library cannot
// resolve keeps at least its name.
void BuildPageSetupFont(uint8_t* record, const char16_t* face) {
  // On success the library has filled the record. Otherwise only the face name goes in, one unit
  // short of the name field, and its terminator comes from the zeros the record started with.
  if (TexAnalyzeText(0, face, record)) return;
  PutUnits(record + kTexFontFaceAt, face, kTexFontNameUnits - 1);
}

}  // namespace

// The record starts all zero, so the follow flag at 346, which is not set below, is 0. The second
// font record begins at byte 168, right behind the first.
CPageSetup::CharStyleRecord DefaultPageSetupCharStyle() {
  CPageSetup::CharStyleRecord record{};
  BuildPageSetupFont(record.data(), kDefaultJapaneseFont);
  BuildPageSetupFont(record.data() + kStyleLatinFont, kDefaultLatinFont);
  PutI32LE(record.data() + kStyleSize, kDefaultCharSize);
  PutI32LE(record.data() + kStyleSpacing, 0);
  PutI16LE(record.data() + kStyleSpacingUnit, kDefaultSpacingUnit);
  return record;
}

// The initial values in Values leave the decoration and both character styles empty, so the
// constructor needs ResetToDefaults to fill them in.
CPageSetup::CPageSetup() : m_xScript(this, &PageSetupMemberTable()) { ResetToDefaults(); }
CPageSetup::~CPageSetup() = default;

// Resets the settings and the printable area only; the name, the document and the collection stay
// as they are.
void CPageSetup::ResetToDefaults() {
  // Moving a fresh Values in releases the ornament texts held so far. It also empties the
  // decoration and the styles, so it has to come before the three assignments that follow.
  m_values = Values{};
  SetDecoration(kDefaultDecoration);
  m_values.pageNumberStyle = DefaultPageSetupCharStyle();
  m_values.ornamentStyle = DefaultPageSetupCharStyle();
  // The area is 0 x 0 from here until RefreshPrinterArea is called.
  m_printerArea = Area{};
}

// The old text is cleared before the new one is copied, so text must not be a view of this setup's
// own decoration, such as the result of Decoration(). At most 16 units are copied, which keeps the
// 17th as a terminator.
void CPageSetup::SetDecoration(std::u16string_view text) {
  m_values.decoration.fill(0);
  std::copy_n(text.begin(), std::min(text.size(), kDecorationUnits - 1),
              m_values.decoration.begin());
}

// The view ends at the first NUL and points into m_values, so it shows later changes and must not
// outlive the setup. The NUL that SetDecoration and ReadUnits keep in the last unit bounds the
// search.
std::u16string_view CPageSetup::Decoration() const {
  return std::u16string_view(m_values.decoration.data());
}

void CPageSetup::WriteBlock(Block& block) const {
  // Needed for more than tidiness: the gap at 670, the decoration's terminator and the texts of
  // empty ornament slots are not written below and would otherwise keep what the caller's block
  // held.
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
  // The full 17 units are allowed here, but Decoration() gives at most 16, so the terminator
  // survives.
  PutUnits(b + kDecoration, Decoration(), kDecorationUnits);
  PutI16LE(b + kUnnamed1, m_values.unnamed1);
  // The style record is already held in the block's byte order, so it is copied without converting
  // its numbers.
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

// Replaces every field of m_values with the block's value as it stands, without range checks. The
// printable area is not recalculated and the document is not told.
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
    // A slot gets its buffer even when its text in the block is empty. GetOrnamentText answers the
    // empty text for such a slot just as for one without a buffer.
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

// Width and height start at 0, so the area stays empty if the printer library sets neither. The
// area starts at the paper's corner, so right and bottom equal the width and height.
void CPageSetup::RefreshPrinterArea(const PrinterInformation& printer) {
  int32_t width = 0;
  int32_t height = 0;
  PRN_GetPaperSize(&printer, &width, &height);
  m_printerArea = Area{0, 0, width, height};
}

// Gives code outside this file access to the local ReadPrinter; block must point to a whole
// 256-byte printer block.
PrinterInformation CPageSetup::PrinterFromBlock(const uint8_t* block) { return ReadPrinter(block); }

// As in SetDecoration, the old name is cleared first, so name must not be a view of this setup's
// own name. The 21st unit stays NUL.
void CPageSetup::SetName(std::u16string_view name) {
  m_name.fill(0);
  std::copy_n(name.begin(), std::min(name.size(), kNameUnits - 1), m_name.begin());
}

std::u16string CPageSetup::GetOrnamentText(size_t slot) const {
  std::u16string text;
  // at() throws std::out_of_range for a slot of 6 or more.
  const std::unique_ptr<OrnamentText>& held = m_values.ornaments.at(slot);
  if (!held) return text;
  // Visits byte offsets 0 to 100, which is 51 units, so the loop ends inside the buffer even when
  // a block brought a text without a NUL.
  for (size_t i = 0; i + 1 < kOrnamentTextBytes; i += 2) {
    const char16_t unit = shared::ReadU16LE(held->data() + i);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

void CPageSetup::SetOrnamentText(size_t slot, std::u16string_view text) {
  std::unique_ptr<OrnamentText>& held = m_values.ornaments.at(slot);
  if (text.empty()) {
    held.reset();
    return;
  }
  if (!held) held = std::make_unique<OrnamentText>();
  // Clears the rest of a longer earlier text and supplies the terminator, since PutUnits writes
  // none. With 102 bytes the limit below is 102 / 2 - 1 = 50 units.
  held->fill(0);
  PutUnits(held->data(), text, kOrnamentTextBytes / 2 - 1);
}

CPageSetup* CreatePageSetupObject(CDravDoc* document) {
  CPageSetup* object = shared::CreateBoundObject<CPageSetup>();
  // Kept as a plain pointer, with no reference taken here. The collection pointer stays null.
  object->m_pDocument = document;
  return object;
}

namespace {

// Offsets of the print style record of page-setup files.
enum PrintStyleOffset : size_t {
  kStylePaper = 0,
  kStyleTopMargin = 256,
  kStyleBottomMargin = 260,
  kStyleLeftMargin = 264,
  kStyleRightMargin = 268,
  kStylePageNumberPosition = 272,
  kStyleInitialPageNumber = 274,
  kStylePageNumberMargin = 276,
  kStyleDecoration = 280,
  kStyleUnnamed1 = 314,
  kStylePageNumberStyle = 316,
  kStyleLinePatternStretch = 664,
  kStylePaintPattern = 668,
  // From here on each offset is 2 below its counterpart in the page-setup block, because this
  // record has no gap after the paint pattern: 668 + 2 = 670. The two sets of offsets cannot be
  // interchanged.
  kStyleTopOrnament = 670,
  kStyleBottomOrnament = 674,
  kStyleTopOrnamentMargin = 678,
  kStyleBottomOrnamentMargin = 682,
  kStyleOrnamentTexts = 686,
  kStyleOrnamentStyle = 1298,
  kStyleDialogMarginUnit = 1646,
  kStyleDialogCharSizeUnit = 1648,
  kStyleDialogSpacingUnit = 1650,
  kStyleUnnamed2 = 1652,
  kStyleDividedPrinting = 1654,
  kStyleDividedPaper = 1658,
  kStyleDividedTopMargin = 1914,
  kStyleDividedBottomMargin = 1918,
  kStyleDividedLeftMargin = 1922,
  kStyleDividedRightMargin = 1926,
  kStyleSheetsAcross = 1930,
  kStyleSheetsDown = 1931,
  // Ends at 1934; the 20 bytes up to kPrintStyleBytes have no offset here.
  kStyleUnnamed3 = 1932,
};
constexpr size_t kStyleOrnamentUnits = 51;
// Both font records together, 336 bytes, which is also where the size field starts.
constexpr size_t kStyleFontsBytes = 2 * 168;
constexpr int32_t kDividedMarginDefault = 1000;

// The cast to unsigned keeps the bit pattern, so negative values survive the round trip through
// StyleI32. A margin of 2000 (0x7D0) is stored as 00 00 07 D0.
void PutStyleI32(uint8_t* at, int32_t value) { shared::PutU32BE(at, static_cast<uint32_t>(value)); }
void PutStyleI16(uint8_t* at, int16_t value) { shared::PutU16BE(at, static_cast<uint16_t>(value)); }
int32_t StyleI32(const uint8_t* at) { return static_cast<int32_t>(shared::ReadU32BE(at)); }
int16_t StyleI16(const uint8_t* at) { return static_cast<int16_t>(shared::ReadU16BE(at)); }

void PutStyleUnits(uint8_t* out, std::u16string_view text, size_t maxUnits) {
  const size_t count = std::min(text.size(), maxUnits);
  for (size_t i = 0; i < count; ++i) shared::PutU16BE(out + 2 * i, text[i]);
}

// Stops at the first NUL or after the given number of units, so a field without a terminator is
// cut rather than read past.
std::u16string StyleUnits(const uint8_t* in, size_t units) {
  std::u16string text;
  for (size_t i = 0; i < units; ++i) {
    const char16_t unit = shared::ReadU16BE(in + 2 * i);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

// The character style in the record's byte order; the font records are
// the text library's and go as they are.
void WriteStyleCharStyle(uint8_t* out, const CPageSetup::CharStyleRecord& style) {
  std::copy_n(style.begin(), kStyleFontsBytes, out);
  // The numbers change byte order but keep their offsets. A size of 370 (0x172) is held as 72 01
  // 00 00 and written as 00 00 01 72.
  PutStyleI32(out + kStyleSize, ReadI32LE(style.data() + kStyleSize));
  PutStyleI32(out + kStyleSpacing, ReadI32LE(style.data() + kStyleSpacing));
  PutStyleI16(out + kStyleSpacingUnit, ReadI16LE(style.data() + kStyleSpacingUnit));
  PutStyleI16(out + kStyleFollow, ReadI16LE(style.data() + kStyleFollow));
}

// Together the fonts and the four numbers cover all 348 bytes (336 + 4 + 4 + 2 + 2), so nothing of
// the former style remains.
void ReadStyleCharStyle(const uint8_t* in, CPageSetup::CharStyleRecord& style) {
  std::copy_n(in, kStyleFontsBytes, style.begin());
  PutI32LE(style.data() + kStyleSize, StyleI32(in + kStyleSize));
  PutI32LE(style.data() + kStyleSpacing, StyleI32(in + kStyleSpacing));
  PutI16LE(style.data() + kStyleSpacingUnit, StyleI16(in + kStyleSpacingUnit));
  PutI16LE(style.data() + kStyleFollow, StyleI16(in + kStyleFollow));
}

}  // namespace

void CPageSetup::WritePrintStyle(uint8_t* r) const {
  // The record must have room for all 1954 bytes. The zeros end the texts and are the final
  // content of the last 20 bytes.
  std::fill_n(r, kPrintStyleBytes, 0);
  const Values& v = m_values;
  WritePrinter(r + kStylePaper, v.paper);
  PutStyleI32(r + kStyleTopMargin, v.topMargin);
  PutStyleI32(r + kStyleBottomMargin, v.bottomMargin);
  PutStyleI32(r + kStyleLeftMargin, v.leftMargin);
  PutStyleI32(r + kStyleRightMargin, v.rightMargin);
  PutStyleI16(r + kStylePageNumberPosition, v.pageNumberPosition);
  PutStyleI16(r + kStyleInitialPageNumber, v.initialPageNumber);
  PutStyleI32(r + kStylePageNumberMargin, v.pageNumberMargin);
  PutStyleUnits(r + kStyleDecoration, Decoration(), kDecorationUnits - 1);
  PutStyleI16(r + kStyleUnnamed1, v.unnamed1);
  WriteStyleCharStyle(r + kStylePageNumberStyle, v.pageNumberStyle);
  PutStyleI32(r + kStyleLinePatternStretch, v.linePatternStretch);
  PutStyleI16(r + kStylePaintPattern, v.paintPattern);
  PutStyleI32(r + kStyleTopOrnament, v.topOrnament);
  PutStyleI32(r + kStyleBottomOrnament, v.bottomOrnament);
  PutStyleI32(r + kStyleTopOrnamentMargin, v.topOrnamentMargin);
  PutStyleI32(r + kStyleBottomOrnamentMargin, v.bottomOrnamentMargin);
  for (size_t i = 0; i < kOrnamentCount; ++i) {
    // Each slot takes 102 bytes, so slot 2 starts at 686 + 204 = 890. An empty slot gives an empty
    // text and its bytes stay zero.
    PutStyleUnits(r + kStyleOrnamentTexts + 2 * kStyleOrnamentUnits * i, GetOrnamentText(i),
                  kStyleOrnamentUnits - 1);
  }
  WriteStyleCharStyle(r + kStyleOrnamentStyle, v.ornamentStyle);
  PutStyleI16(r + kStyleDialogMarginUnit, v.dialogMarginUnit);
  PutStyleI16(r + kStyleDialogCharSizeUnit, v.dialogCharSizeUnit);
  PutStyleI16(r + kStyleDialogSpacingUnit, v.dialogSpacingUnit);
  PutStyleI16(r + kStyleUnnamed2, v.unnamed2);
  PutStyleI32(r + kStyleDividedPrinting, v.dividedPrinting);
  WritePrinter(r + kStyleDividedPaper, v.dividedPaper);
  PutStyleI32(r + kStyleDividedTopMargin, v.dividedTopMargin);
  PutStyleI32(r + kStyleDividedBottomMargin, v.dividedBottomMargin);
  PutStyleI32(r + kStyleDividedLeftMargin, v.dividedLeftMargin);
  PutStyleI32(r + kStyleDividedRightMargin, v.dividedRightMargin);
  r[kStyleSheetsAcross] = v.sheetsAcross;
  r[kStyleSheetsDown] = v.sheetsDown;
  PutStyleI16(r + kStyleUnnamed3, v.unnamed3);
}

// Changes m_values only; the printable area, the name and the document are left for the caller to
// bring up to date.
void CPageSetup::ReadPrintStyle(const uint8_t* r) {
  Values& v = m_values;
  v.paper = ReadPrinter(r + kStylePaper);
  v.topMargin = StyleI32(r + kStyleTopMargin);
  v.bottomMargin = StyleI32(r + kStyleBottomMargin);
  v.leftMargin = StyleI32(r + kStyleLeftMargin);
  v.rightMargin = StyleI32(r + kStyleRightMargin);
  v.pageNumberPosition = StyleI16(r + kStylePageNumberPosition);
  v.initialPageNumber = StyleI16(r + kStyleInitialPageNumber);
  v.pageNumberMargin = StyleI32(r + kStylePageNumberMargin);
  SetDecoration(StyleUnits(r + kStyleDecoration, kDecorationUnits - 1));
  v.unnamed1 = StyleI16(r + kStyleUnnamed1);
  ReadStyleCharStyle(r + kStylePageNumberStyle, v.pageNumberStyle);
  v.linePatternStretch = StyleI32(r + kStyleLinePatternStretch);
  v.paintPattern = StyleI16(r + kStylePaintPattern);
  v.topOrnament = StyleI32(r + kStyleTopOrnament);
  v.bottomOrnament = StyleI32(r + kStyleBottomOrnament);
  v.topOrnamentMargin = StyleI32(r + kStyleTopOrnamentMargin);
  v.bottomOrnamentMargin = StyleI32(r + kStyleBottomOrnamentMargin);
  for (size_t i = 0; i < kOrnamentCount; ++i) {
    const std::u16string text =
        StyleUnits(r + kStyleOrnamentTexts + 2 * kStyleOrnamentUnits * i, kStyleOrnamentUnits - 1);
    // SetOrnamentText would free the slot on an empty text, and this check prevents that. After
    // ResetToDefaults such a slot is simply empty; otherwise the earlier text remains.
    if (!text.empty()) SetOrnamentText(i, text);
  }
  ReadStyleCharStyle(r + kStyleOrnamentStyle, v.ornamentStyle);
  v.dialogMarginUnit = StyleI16(r + kStyleDialogMarginUnit);
  v.dialogCharSizeUnit = StyleI16(r + kStyleDialogCharSizeUnit);
  v.dialogSpacingUnit = StyleI16(r + kStyleDialogSpacingUnit);
  v.unnamed2 = StyleI16(r + kStyleUnnamed2);
  v.dividedPrinting = StyleI32(r + kStyleDividedPrinting);
  v.dividedPaper = ReadPrinter(r + kStyleDividedPaper);
  v.dividedTopMargin = StyleI32(r + kStyleDividedTopMargin);
  v.dividedBottomMargin = StyleI32(r + kStyleDividedBottomMargin);
  v.dividedLeftMargin = StyleI32(r + kStyleDividedLeftMargin);
  v.dividedRightMargin = StyleI32(r + kStyleDividedRightMargin);
  v.sheetsAcross = r[kStyleSheetsAcross];
  v.sheetsDown = r[kStyleSheetsDown];
  v.unnamed3 = StyleI16(r + kStyleUnnamed3);
  // The count is judged as a signed byte: 0 and 128 to 255 count as 0 or below (255 is -1), while
  // 1 to 127 are kept. The reset gives one sheet and the default margins, but the divided-printing
  // switch and its paper stay as read.
  if (static_cast<int8_t>(v.sheetsAcross) <= 0) {
    v.sheetsAcross = 1;
    v.sheetsDown = 1;
    v.dividedTopMargin = kDividedMarginDefault;
    v.dividedBottomMargin = kDividedMarginDefault;
    v.dividedLeftMargin = kDividedMarginDefault;
    v.dividedRightMargin = kDividedMarginDefault;
  }
}
