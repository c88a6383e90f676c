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

bool ReadExact(VdaHandle element, uint32_t count, std::vector<uint8_t>* bytes) {
  if (DocStreamLength(element) != count) return false;
  CRecordBuffer b;
  b.Reserve(count);
  if (b.ReadFrom(element, count) != count) return false;
  bytes->assign(b.Data(), b.Data() + count);
  return true;
}

}  // namespace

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
  std::vector<uint8_t> record = RecordOf(setup);
  std::copy(shortRecord.begin(), shortRecord.end(), record.begin());
  setup.ReadPrintStyle(record.data());
  if (setup.m_pDocument) setup.Apply();
  return kPrintStyleShortBytes;
}
