#include "files/PrintStyleElements.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "files/DocStreams.h"
#include "files/DravDocFile.h"
#include "files/RecordBuffer.h"
#include "objectmodel/PageSetup.h"
#include "ruzare/Paper.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"
#include "win/Text.h"

namespace {

constexpr size_t kPrinterBlockAt = 0;
constexpr size_t kDocumentMarginsAt = 1934;
constexpr size_t kTemplateFlagAt = 1950;
constexpr int32_t kLargestDocumentMargin = 48000;
constexpr int32_t kLargestRecordSide = 0xFFFF;

// Hundredths of a millimetre in document units (1/40 mm).
int32_t ToDocumentUnits(int32_t hundredths) {
  return static_cast<int32_t>(int64_t{hundredths} * 40 / 100);
}

std::vector<uint8_t> RecordOf(const CPageSetup& setup) {
  std::vector<uint8_t> record(kPrintStyleLongBytes);
  setup.WritePrintStyle(record.data());
  return record;
}

void PutBig32(uint8_t* at, int32_t value) { shared::PutU32BE(at, static_cast<uint32_t>(value)); }

void WriteElement(VdaHandle container, std::u16string_view name, const uint8_t* bytes,
                  uint32_t count) {
  DocElement element(DocElement::Kind::kStream);
  CreateDocStream(container, name, element.Out(), kDocStreamPlain);
  CRecordBuffer b;
  b.Reserve(count);
  b.PutBytes(bytes, count);
  b.WriteTo(element.get());
}

// A printer block of a file names a paper whose sides the page setup can
// compute with: more than nothing and at most kLargestReadPaperSide
// document units (25 m), far beyond any paper and far below where the
// conversions to 1/100 mm would overflow.
constexpr int32_t kLargestReadPaperSide = 1000000;
constexpr size_t kDividedPrinterBlockAt = 1658;

bool PaperBlockUsable(const uint8_t* block) {
  PrinterInformation paper;
  PRN_ReadBlock(block, &paper);
  return paper.width > 0 && paper.height > 0 && paper.width <= kLargestReadPaperSide &&
         paper.height <= kLargestReadPaperSide;
}

// A divided-printing block of no paper at all (both sides 0, as a file
// whose divided printing was never set up may keep it) names no paper to
// take: the page setup keeps its own.
bool IsPaperlessBlock(const uint8_t* block) {
  PrinterInformation paper;
  PRN_ReadBlock(block, &paper);
  return paper.width == 0 && paper.height == 0;
}

bool ReadExact(VdaHandle element, uint32_t count, std::vector<uint8_t>* bytes) {
  if (DocStreamLength(element) != count) return false;
  CRecordBuffer b;
  b.Reserve(count);
  if (b.ReadFrom(element, count) != count) return false;
  bytes->assign(b.Data(), b.Data() + count);
  return true;
}

// Older paper table A: portrait sides in document units, paper code and
// family, by type 0 to 10; type 11 is a custom paper of the block's sides.
struct OlderPaper {
  int32_t width;
  int32_t height;
  int16_t code;
  int16_t family;
};
constexpr OlderPaper kOlderPaperTableA[] = {
    {8400, 11880, 20, 0},    {11880, 16800, 19, 0},   {16800, 23760, 18, 0}, {23760, 33600, 17, 0},
    {7280, 10280, 37, 0},    {10280, 14560, 36, 0},   {14560, 20560, 35, 0}, {20560, 29120, 34, 0},
    {10160, 11176, 2571, 1}, {15240, 11176, 3851, 1}, {4000, 5920, 49, 2},
};
constexpr int16_t kOlderCustomPaper = 11;
constexpr int16_t kLandscape = 2;
constexpr int16_t kPortrait = 1;
constexpr int kOlderTextBytes = 51;
constexpr int kOlderDecorationBytes = 12;
constexpr int16_t kNoOrnamentSlot = 3;
constexpr size_t kBottomOrnamentFirstSlot = 3;
constexpr UINT kOlderTextCodePage = 932;
constexpr uint32_t kPrinterBlockBytes = 256;

int32_t FromDocumentUnits(int16_t value) { return static_cast<int32_t>(value) * 100 / 40; }

// The text of at most bytes bytes (up to its first NUL), cut to most
// units: a text that fills its field is cut, not lost.
std::u16string FromMultibyte(const uint8_t* text, int bytes, int most) {
  int length = 0;
  while (length < bytes && text[length]) ++length;
  if (!length) return {};
  // A multibyte text never gives more units than it has bytes.
  std::u16string out(static_cast<size_t>(length), u'\0');
  const int units = MultiByteToWideChar(kOlderTextCodePage, 0, reinterpret_cast<const char*>(text),
                                        length, out.data(), length);
  out.resize(static_cast<size_t>(std::clamp(units, 0, most)));
  return out;
}

}  // namespace

int16_t OlderPageNumberPosition(int16_t none, uint8_t top, uint8_t place) {
  static constexpr int16_t kTop[] = {5, 10, 6};
  static constexpr int16_t kBottom[] = {7, 11, 8};
  if (none || place > 2) return 0;
  return top ? kTop[place] : kBottom[place];
}

namespace {

// Where the fields of the two older blocks lie.
struct OlderLayout {
  uint32_t bytes;
  const OlderPaper* papers;
  int16_t customType;
  size_t familyAt;
  int textBytes;
  size_t decorationAt;
  bool placeCode;  // the page number's place as one code at 24
};

// Table B: A4, B5, B4, A3, A2, B3, B2, 10 x 11 in, 15 x 11 in, postcard;
// type 10 is custom.
constexpr OlderPaper kOlderPaperTableB[] = {
    {8400, 11880, 20, 0},    {7280, 10280, 37, 0},  {10280, 14560, 36, 0}, {11880, 16800, 19, 0},
    {16800, 23760, 18, 0},   {14560, 20560, 35, 0}, {20560, 29120, 34, 0}, {10160, 11176, 2571, 1},
    {15240, 11176, 3851, 1}, {4000, 5920, 49, 2},
};
constexpr OlderLayout kLayout302{
    kOlderPrintStyleBytes, kOlderPaperTableA, kOlderCustomPaper, 262, kOlderTextBytes, 250, false};
constexpr OlderLayout kLayout226{
    kOlderShortPrintStyleBytes, kOlderPaperTableB, 10, 28, 41, 210, true};

// The page number position of the shorter block's place code: bottom
// centre, left, right, then top centre, left, right. A code outside them
// gives no page number.
int16_t PlaceCodePosition(int16_t none, int16_t code) {
  static constexpr int16_t kPositions[] = {11, 7, 8, 10, 5, 6};
  if (none || code < 0 || code > 5) return 0;
  return kPositions[code];
}

void ApplyOlderBlock(CPageSetup& setup, const uint8_t* r, const OlderLayout& layout) {
  auto i16 = [r](size_t at) { return static_cast<int16_t>(shared::ReadU16LE(r + at)); };
  CPageSetup::Values& v = setup.m_values;
  const int16_t type = i16(0);
  const bool landscape = i16(2) != 0;
  PrinterInformation paper = v.paper;
  if (type >= 0 && type < layout.customType) {
    const OlderPaper& p = layout.papers[type];
    paper.paperSize = p.code;
    paper.paperClass = p.family;
    paper.width = p.width;
    paper.height = p.height;
  } else if (type == layout.customType) {
    paper.paperSize = 0;
    paper.paperClass = i16(layout.familyAt);
    paper.width = shared::ReadU16LE(r + 6);
    paper.height = shared::ReadU16LE(r + 4);
  }
  paper.orientation = landscape ? kLandscape : kPortrait;
  v.paper = paper;
  v.leftMargin = FromDocumentUnits(i16(14));
  v.rightMargin = FromDocumentUnits(i16(16));
  v.topMargin = FromDocumentUnits(i16(18));
  v.bottomMargin = FromDocumentUnits(i16(20));
  v.pageNumberPosition = layout.placeCode ? PlaceCodePosition(i16(22), i16(24))
                                          : OlderPageNumberPosition(i16(22), r[24], r[25]);
  v.initialPageNumber = i16(26);
  v.pageNumberMargin = FromDocumentUnits(i16(40));
  v.topOrnamentMargin = FromDocumentUnits(i16(42));
  v.bottomOrnamentMargin = FromDocumentUnits(i16(44));
  setup.SetDecoration(
      FromMultibyte(r + layout.decorationAt, kOlderDecorationBytes, CPageSetup::kDecorationUnits));
  if (!layout.placeCode) {
    v.linePatternStretch = i16(266) == 0 ? 1 : 0;
    v.paintPattern = i16(268) != 0 ? 2 : 1;
  }
  for (size_t slot = 0; slot < CPageSetup::kOrnamentCount; ++slot) setup.SetOrnamentText(slot, u"");
  const int16_t topSlots[] = {i16(30), i16(32)};
  const int16_t bottomSlots[] = {i16(34), i16(36)};
  v.topOrnament = topSlots[0] == kNoOrnamentSlot && topSlots[1] == kNoOrnamentSlot ? 0 : 1;
  v.bottomOrnament = bottomSlots[0] == kNoOrnamentSlot && bottomSlots[1] == kNoOrnamentSlot ? 0 : 1;
  auto place = [&](const int16_t(&slots)[2], size_t firstText, size_t base) {
    for (int i = 0; i < 2; ++i) {
      const int16_t slot = slots[i];
      if (slot < 0 || slot >= kNoOrnamentSlot || (i == 1 && slot == slots[0])) continue;
      const std::u16string text = FromMultibyte(r + 46 + layout.textBytes * (firstText + i),
                                                layout.textBytes, kOlderTextBytes - 1);
      if (!text.empty()) setup.SetOrnamentText(base + static_cast<size_t>(slot), text);
    }
  };
  place(topSlots, 0, 0);
  place(bottomSlots, 2, kBottomOrnamentFirstSlot);
  setup.UpdateDocumentPageAfterRead();
}

// A length in 1/100 mm as the older blocks keep it: document units in 16
// bits, saturated.
uint16_t OlderLength(int32_t value) {
  return static_cast<uint16_t>(
      static_cast<int16_t>(std::clamp<int32_t>(ToDocumentUnits(value), INT16_MIN, INT16_MAX)));
}

// Multibyte text of at most bytes - 1 characters' bytes, NUL-terminated;
// false when the text cannot be converted.
bool ToMultibyte(std::u16string_view text, uint8_t* out, int bytes) {
  if (text.empty()) return true;
  const int written =
      WideCharToMultiByte(kOlderTextCodePage, 0, text.data(), static_cast<int>(text.size()),
                          reinterpret_cast<char*>(out), bytes - 1, nullptr, nullptr);
  return written > 0;
}

constexpr int32_t kLargestOlderPaperSide = 33640;
constexpr int16_t kInchFamily = 1;
constexpr int16_t kPostcardFamily = 2;

// The older paper type of a paper: its table A type, or the custom type
// with its sides (at most 33640) and family.
void PutOlderPaper(const PrinterInformation& paper, uint8_t* r) {
  const bool landscape = paper.orientation == kLandscape;
  int16_t type = kOlderCustomPaper;
  for (int16_t t = 0; t < kOlderCustomPaper; ++t) {
    const OlderPaper& p = kOlderPaperTableA[t];
    // A landscape inch paper has no place in the older table.
    if (p.code == paper.paperSize && !(landscape && p.family == kInchFamily)) type = t;
  }
  shared::PutU16LE(r, static_cast<uint16_t>(type));
  shared::PutU16LE(r + 2, landscape ? 1 : 0);
  if (type != kOlderCustomPaper) return;
  shared::PutU16LE(r + 4,
                   static_cast<uint16_t>(std::clamp(paper.height, 0, kLargestOlderPaperSide)));
  shared::PutU16LE(r + 6,
                   static_cast<uint16_t>(std::clamp(paper.width, 0, kLargestOlderPaperSide)));
  if (paper.paperClass != kPostcardFamily) {
    shared::PutU16LE(r + 262, static_cast<uint16_t>(paper.paperClass));
  }
}

// The older block's three page number fields of a position.
void PutOlderPageNumber(int16_t position, uint8_t* r) {
  static constexpr int16_t kTop[] = {5, 10, 6};
  static constexpr int16_t kBottom[] = {7, 11, 8};
  for (uint8_t place = 0; place < 3; ++place) {
    if (position == kTop[place] || position == kBottom[place]) {
      r[24] = position == kTop[place] ? 1 : 0;
      r[25] = place;
      return;
    }
  }
  shared::PutU16LE(r + 22, 1);
  r[24] = 0;
  r[25] = 1;
}

// The first two non-empty ornament texts of three slots with their slot
// numbers (3 for a missing one; both 3 when the ornament is off); false
// when a text cannot be converted.
bool PutOlderOrnaments(const CPageSetup& setup, bool on, size_t firstSlot, size_t slotsAt,
                       size_t firstText, uint8_t* r) {
  int found = 0;
  for (size_t i = 0; on && i < 3 && found < 2; ++i) {
    const std::u16string text = setup.GetOrnamentText(firstSlot + i);
    if (text.empty()) continue;
    shared::PutU16LE(r + slotsAt + 2 * found, static_cast<uint16_t>(i));
    if (!ToMultibyte(text, r + 46 + kOlderTextBytes * (firstText + found), kOlderTextBytes)) {
      return false;
    }
    ++found;
  }
  for (; found < 2; ++found) shared::PutU16LE(r + slotsAt + 2 * found, kNoOrnamentSlot);
  return true;
}

}  // namespace

uint32_t ReadOlder302(CPageSetup& setup, VdaHandle element) {
  CRecordBuffer b;
  b.Reserve(kOlderPrintStyleBytes);
  if (b.ReadFrom(element, kOlderPrintStyleBytes) != kOlderPrintStyleBytes) return 0;
  ApplyOlderBlock(setup, b.Data(), kLayout302);
  return kOlderPrintStyleBytes;
}

uint32_t ReadOlder226(CPageSetup& setup, VdaHandle element, uint32_t flags) {
  CRecordBuffer b;
  b.Reserve(kOlderShortPrintStyleBytes);
  if (b.ReadFrom(element, kOlderShortPrintStyleBytes) != kOlderShortPrintStyleBytes) return 0;
  if (flags & kOlderPrintSettingsFlag) ApplyOlderBlock(setup, b.Data(), kLayout226);
  return kOlderShortPrintStyleBytes;
}

uint32_t WriteOlder308(const CPageSetup& setup, VdaHandle element) {
  const CPageSetup::Values& v = setup.m_values;
  std::vector<uint8_t> block(kOlderPrintStyleBytes, 0);
  uint8_t* r = block.data();
  PutOlderPaper(v.paper, r);
  shared::PutU16LE(r + 8, 1);
  shared::PutU16LE(r + 10, 1);
  shared::PutU16LE(r + 12, 99);
  shared::PutU16LE(r + 14, OlderLength(v.leftMargin));
  shared::PutU16LE(r + 16, OlderLength(v.rightMargin));
  shared::PutU16LE(r + 18, OlderLength(v.topMargin));
  shared::PutU16LE(r + 20, OlderLength(v.bottomMargin));
  PutOlderPageNumber(static_cast<int16_t>(v.pageNumberPosition), r);
  shared::PutU16LE(r + 26, static_cast<uint16_t>(v.initialPageNumber));
  shared::PutU16LE(r + 40, OlderLength(v.pageNumberMargin));
  shared::PutU16LE(r + 42, OlderLength(v.topOrnamentMargin));
  shared::PutU16LE(r + 44, OlderLength(v.bottomOrnamentMargin));
  if (!ToMultibyte(setup.Decoration(), r + 250, kOlderDecorationBytes) ||
      !PutOlderOrnaments(setup, v.topOrnament != 0, 0, 30, 0, r) ||
      !PutOlderOrnaments(setup, v.bottomOrnament != 0, kBottomOrnamentFirstSlot, 34, 2, r)) {
    return 0;
  }
  if (v.linePatternStretch != 1) shared::PutU16LE(r + 266, 1);
  if (v.paintPattern == 2) shared::PutU16LE(r + 268, 1);
  CRecordBuffer b;
  b.Reserve(kOlderPrintStyleHeadBytes + kOlderPrintStyleBytes);
  b.PutU16LE(0);
  b.PutU32LE(kOlderPrintStyleHeadBytes + kOlderPrintStyleBytes);
  b.PutBytes(block.data(), kOlderPrintStyleBytes);
  const uint32_t written = b.WriteTo(element);
  return written == kOlderPrintStyleHeadBytes + kOlderPrintStyleBytes ? written : 0;
}

bool ReadOlderPageArea(VdaHandle element, FDMRECT* area) {
  CRecordBuffer b;
  b.Reserve(kOlderPageAreaBytes);
  if (b.ReadFrom(element, kOlderPageAreaBytes) != kOlderPageAreaBytes) return false;
  uint8_t block[kPrinterBlockBytes];
  b.GetBytes(block, kPrinterBlockBytes);
  const int32_t top = b.GetI32(), bottom = b.GetI32(), left = b.GetI32(), right = b.GetI32();
  PrinterInformation paper;
  PRN_ReadBlock(block, &paper);
  int32_t width = 0;
  int32_t height = 0;
  PRN_GetPaperSize(&paper, &width, &height);
  constexpr int32_t kPageOrigin = -16384;
  *area = {kPageOrigin, kPageOrigin,
           static_cast<int32_t>((int64_t{width} - left - right) * 40 / 100) + kPageOrigin,
           static_cast<int32_t>((int64_t{height} - top - bottom) * 40 / 100) + kPageOrigin};
  return true;
}

int WriteDocumentElements(const CPageSetup& setup, CDravDoc& document, VdaHandle container) {
  int32_t width = 0;
  int32_t height = 0;
  setup.GetEditPaperSize(&width, &height);
  const bool largePaper = width > kLargestPaperSide || height > kLargestPaperSide;
  const auto& margins = document.GetWorkSpaceLengths();
  const bool largeMargin = std::any_of(margins.begin(), margins.end(),
                                       [](int32_t m) { return m > kLargestDocumentMargin; });
  const int32_t saveTemplate = document.GetFile() ? document.GetFile()->State().xbwSaveTemplate : 0;
  const bool needLong = saveTemplate || setup.m_values.dividedPrinting || largeMargin || largePaper;

  std::vector<uint8_t> record = RecordOf(setup);
  if (needLong) {
    std::vector<uint8_t> full = record;
    for (size_t i = 0; i < margins.size(); ++i) {
      PutBig32(full.data() + kDocumentMarginsAt + 4 * i, margins[i]);
    }
    PutBig32(full.data() + kTemplateFlagAt, saveTemplate);
    WriteElement(container, u"PrintStyle10", full.data(), kPrintStyleLongBytes);
  }
  if (largePaper) {
    PrinterInformation substitute = setup.m_values.paper;
    substitute.paperSize = 0;
    substitute.paperClass = 0;
    substitute.width = std::min(ToDocumentUnits(width), kLargestRecordSide);
    substitute.height = std::min(ToDocumentUnits(height), kLargestRecordSide);
    substitute.orientation = 1;
    PRN_WriteBlock(&substitute, record.data() + kPrinterBlockAt);
  }
  WriteElement(container, u"PrintStyle", record.data(), kPrintStyleShortBytes);
  return 1;
}

uint32_t ReadFull(CPageSetup& setup, CDravDoc* document, VdaHandle element) {
  std::vector<uint8_t> record;
  if (!ReadExact(element, kPrintStyleLongBytes, &record)) return 0;
  uint8_t* divided = record.data() + kDividedPrinterBlockAt;
  if (IsPaperlessBlock(divided)) PRN_WriteBlock(&setup.m_values.dividedPaper, divided);
  if (!PaperBlockUsable(record.data() + kPrinterBlockAt) || !PaperBlockUsable(divided)) {
    return 0;
  }
  setup.ReadPrintStyle(record.data());
  if (document) {
    std::array<int32_t, 4> margins{};
    for (size_t i = 0; i < margins.size(); ++i) {
      margins[i] =
          static_cast<int32_t>(shared::ReadU32BE(record.data() + kDocumentMarginsAt + 4 * i));
    }
    document->TakeWorkSpaceLengths(margins);
    if (CDravDocFile* file = document->GetFile()) {
      file->State().xbwSaveTemplate =
          static_cast<int32_t>(shared::ReadU32BE(record.data() + kTemplateFlagAt));
    }
    setup.UpdateDocumentPageAfterRead();
  }
  return kPrintStyleLongBytes;
}

uint32_t ReadShort(CPageSetup& setup, VdaHandle element) {
  std::vector<uint8_t> shortRecord;
  if (!ReadExact(element, kPrintStyleShortBytes, &shortRecord)) return 0;
  if (!PaperBlockUsable(shortRecord.data() + kPrinterBlockAt)) return 0;
  std::vector<uint8_t> record = RecordOf(setup);
  std::copy(shortRecord.begin(), shortRecord.end(), record.begin());
  setup.ReadPrintStyle(record.data());
  setup.UpdateDocumentPageAfterRead();
  return kPrintStyleShortBytes;
}
