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

int32_t FromDocumentUnits(int16_t value) { return static_cast<int32_t>(value) * 100 / 40; }

std::u16string FromMultibyte(const uint8_t* text, int bytes, int most) {
  int length = 0;
  while (length < bytes && text[length]) ++length;
  if (!length) return {};
  std::u16string out(static_cast<size_t>(most), u'\0');
  const int units = MultiByteToWideChar(kOlderTextCodePage, 0, reinterpret_cast<const char*>(text),
                                        length, out.data(), most);
  out.resize(static_cast<size_t>(std::max(units, 0)));
  return out;
}

}  // namespace

int16_t OlderPageNumberPosition(int16_t none, uint8_t top, uint8_t place) {
  static constexpr int16_t kTop[] = {5, 10, 6};
  static constexpr int16_t kBottom[] = {7, 11, 8};
  if (none || place > 2) return 0;
  return top ? kTop[place] : kBottom[place];
}

uint32_t ReadOlder302(CPageSetup& setup, VdaHandle element) {
  CRecordBuffer b;
  b.Reserve(kOlderPrintStyleBytes);
  if (b.ReadFrom(element, kOlderPrintStyleBytes) != kOlderPrintStyleBytes) return 0;
  const uint8_t* r = b.Data();
  auto i16 = [r](size_t at) { return static_cast<int16_t>(shared::ReadU16LE(r + at)); };
  CPageSetup::Values& v = setup.m_values;
  const int16_t type = i16(0);
  const bool landscape = i16(2) != 0;
  PrinterInformation paper = v.paper;
  if (type >= 0 && type < kOlderCustomPaper) {
    const OlderPaper& p = kOlderPaperTableA[type];
    paper.paperSize = p.code;
    paper.paperClass = p.family;
    paper.width = p.width;
    paper.height = p.height;
  } else if (type == kOlderCustomPaper) {
    paper.paperSize = 0;
    paper.paperClass = i16(262);
    paper.width = shared::ReadU16LE(r + 6);
    paper.height = shared::ReadU16LE(r + 4);
  }
  paper.orientation = landscape ? kLandscape : kPortrait;
  v.paper = paper;
  v.leftMargin = FromDocumentUnits(i16(14));
  v.rightMargin = FromDocumentUnits(i16(16));
  v.topMargin = FromDocumentUnits(i16(18));
  v.bottomMargin = FromDocumentUnits(i16(20));
  v.pageNumberPosition = OlderPageNumberPosition(i16(22), r[24], r[25]);
  v.initialPageNumber = i16(26);
  v.pageNumberMargin = FromDocumentUnits(i16(40));
  v.topOrnamentMargin = FromDocumentUnits(i16(42));
  v.bottomOrnamentMargin = FromDocumentUnits(i16(44));
  setup.SetDecoration(FromMultibyte(r + 250, kOlderDecorationBytes, CPageSetup::kDecorationUnits));
  v.linePatternStretch = i16(266) == 0 ? 1 : 0;
  v.paintPattern = i16(268) != 0 ? 2 : 1;
  for (size_t slot = 0; slot < CPageSetup::kOrnamentCount; ++slot) setup.SetOrnamentText(slot, u"");
  const int16_t topSlots[] = {i16(30), i16(32)};
  const int16_t bottomSlots[] = {i16(34), i16(36)};
  v.topOrnament = topSlots[0] == kNoOrnamentSlot && topSlots[1] == kNoOrnamentSlot ? 0 : 1;
  v.bottomOrnament = bottomSlots[0] == kNoOrnamentSlot && bottomSlots[1] == kNoOrnamentSlot ? 0 : 1;
  auto place = [&](const int16_t(&slots)[2], size_t firstText, size_t base) {
    for (int i = 0; i < 2; ++i) {
      const int16_t slot = slots[i];
      if (slot < 0 || slot >= kNoOrnamentSlot || (i == 1 && slot == slots[0])) continue;
      const std::u16string text =
          FromMultibyte(r + 46 + kOlderTextBytes * (firstText + i), kOlderTextBytes, 50);
      if (!text.empty()) setup.SetOrnamentText(base + static_cast<size_t>(slot), text);
    }
  };
  place(topSlots, 0, 0);
  place(bottomSlots, 2, kBottomOrnamentFirstSlot);
  if (setup.m_pDocument) setup.Apply();
  return kOlderPrintStyleBytes;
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
  if (!PaperBlockUsable(record.data() + kPrinterBlockAt) ||
      !PaperBlockUsable(record.data() + kDividedPrinterBlockAt)) {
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
    if (setup.m_pDocument) setup.Apply();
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
  if (setup.m_pDocument) setup.Apply();
  return kPrintStyleShortBytes;
}
