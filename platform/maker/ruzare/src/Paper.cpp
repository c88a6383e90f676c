/*
 * Turns printer information into the forms its callers exchange: a fixed little-endian byte block,
 * a paper record, sizes in 1/100 mm and readable names. The paper table supplies code, class, name
 * and size for the known papers, and a code outside it is named as custom. PrinterInformation
 * holds its size in portrait whatever the orientation, while a paper record holds the size as
 * turned, so conversions between the two swap width and height for landscape. The entries that
 * take a block first decode it with PRN_ReadBlock, and the two that take a record share
 * TakeRecord.
 */
#include "ruzare/Paper.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "win/ByteOrder.h"

namespace {

constexpr int16_t kRuzarePortrait = 1;
constexpr int16_t kRuzareLandscape = 2;
constexpr uint16_t kRuzareCustomCode = 0;
constexpr int32_t kHundredthsPerTwoUnits = 5;  // 1/40 mm = 2.5 x 1/100 mm

// Byte offsets inside the block. The name takes 64 units of 2 bytes, so the orientation starts at
// 128; the height, 4 bytes at 138, ends the fields at 142.
enum RuzareBlockOffset : size_t {
  kBlockName = 0,
  kBlockOrientation = 128,
  kBlockCode = 130,
  kBlockClass = 132,
  kBlockWidth = 134,
  kBlockHeight = 138,
};
static_assert(kBlockHeight + 4 <= kPrnBlockBytes);

// Width and height are portrait in 1/40 mm: A4 is 8400 / 40 = 210 mm wide.
struct RuzarePaper {
  uint16_t code;
  uint16_t paperClass;
  std::u16string_view name;
  int32_t width;
  int32_t height;
};

constexpr RuzarePaper kRuzarePapers[] = {
    {17, 0, u"A1", 23760, 33600},         {18, 0, u"A2", 16800, 23760},
    {19, 0, u"A3", 11880, 16800},         {20, 0, u"A4", 8400, 11880},
    {34, 0, u"B2", 20560, 28960},         {35, 0, u"B3", 14560, 20560},
    {36, 0, u"B4", 10280, 14560},         {37, 0, u"B5", 7280, 10280},
    {2571, 1, u"10x11in", 10160, 11176},  {3851, 1, u"15x11in", 15240, 11176},
    {49, 2, u"Postcard", 4000, 5920},
};
constexpr std::u16string_view kRuzareCustomName = u"Custom";
constexpr std::u16string_view kRuzareLandscapeSuffix = u" landscape";

// Answers null for a code without an entry, which includes the custom code 0.
const RuzarePaper* FindPaper(uint16_t code) {
  for (const RuzarePaper& paper : kRuzarePapers) {
    if (paper.code == code) return &paper;
  }
  return nullptr;
}

std::u16string_view NameOf(const PrinterInformation& information) {
  const RuzarePaper* paper = FindPaper(static_cast<uint16_t>(information.paperSize));
  return paper ? paper->name : kRuzareCustomName;
}

}  // namespace

extern "C" void PRN_WriteBlock(const PrinterInformation* information, uint8_t* block) {
  // The fields end before or at kPrnBlockBytes, so clearing first leaves no stale bytes in what
  // they do not cover.
  std::fill_n(block, kPrnBlockBytes, 0);
  for (size_t i = 0; i < information->printerName.size(); ++i) {
    win::PutU16LE(block + kBlockName + 2 * i, information->printerName[i]);
  }
  win::PutI16LE(block + kBlockOrientation, information->orientation);
  win::PutI16LE(block + kBlockCode, information->paperSize);
  win::PutI16LE(block + kBlockClass, information->paperClass);
  win::PutI32LE(block + kBlockWidth, information->width);
  win::PutI32LE(block + kBlockHeight, information->height);
}

extern "C" void PRN_ReadBlock(const uint8_t* block, PrinterInformation* information) {
  for (size_t i = 0; i < information->printerName.size(); ++i) {
    information->printerName[i] = win::ReadU16LE(block + kBlockName + 2 * i);
  }
  // A block may fill all 64 units with no terminator; the last unit is forced to zero so the name
  // can be read as a C string.
  information->printerName.back() = 0;
  information->orientation = win::ReadI16LE(block + kBlockOrientation);
  information->paperSize = win::ReadI16LE(block + kBlockCode);
  information->paperClass = win::ReadI16LE(block + kBlockClass);
  information->width = win::ReadI32LE(block + kBlockWidth);
  information->height = win::ReadI32LE(block + kBlockHeight);
}

extern "C" void PRN_GetPaperSize(const PrinterInformation* information, int32_t* width,
                                 int32_t* height) {
  // Multiplying before halving keeps the half in 2.5: A4 gives 8400 * 5 / 2 = 21000 and 11880 * 5
  // / 2 = 29700.
  int32_t w = information->width * kHundredthsPerTwoUnits / 2;
  int32_t h = information->height * kHundredthsPerTwoUnits / 2;
  // The stored size is portrait, so landscape A4 is answered as 29700 x 21000.
  if (information->orientation == kRuzareLandscape) std::swap(w, h);
  *width = w;
  *height = h;
}

extern "C" int PRN_GetPaperName(const PrinterInformation* information, char16_t* name,
                                size_t capacity) {
  const std::u16string_view text = NameOf(*information);
  // The capacity counts the terminator: with room for 4 units "Custom" is cut to "Cus" and 3 is
  // answered.
  const size_t count = std::min(text.size(), capacity - 1);
  std::copy_n(text.begin(), count, name);
  name[count] = 0;
  return static_cast<int>(count);
}

extern "C" int PRN_SelectPaperByName(PrinterInformation* information, const char16_t* name) {
  // A null name becomes an empty view, which equals no table name and so ends in kPrnUnknownPaper.
  const std::u16string_view wanted = name ? std::u16string_view(name) : std::u16string_view();
  for (const RuzarePaper& paper : kRuzarePapers) {
    // The match is exact, case included. Orientation and printer name stay as they were, and on no
    // match nothing is written.
    if (paper.name != wanted) continue;
    information->paperSize = static_cast<int16_t>(paper.code);
    information->paperClass = static_cast<int16_t>(paper.paperClass);
    information->width = paper.width;
    information->height = paper.height;
    return 0;
  }
  return kPrnUnknownPaper;
}

// Fills a paper record from the block; no printer name is copied. Landscape A4 gives code 20 with
// the landscape bit set, orientation 1, width 11880 and height 8400.
extern "C" int PRN_GetPrinterName(const uint8_t* block, PaperRecord* record) {
  PrinterInformation information;
  PRN_ReadBlock(block, &information);
  const bool landscape = information.orientation == kRuzareLandscape;
  record->code = static_cast<uint16_t>(information.paperSize) |
                 (landscape ? kPrnLandscapeCodeBit : uint16_t{0});
  record->paperClass = static_cast<uint16_t>(information.paperClass);
  record->orientation = landscape ? 1 : 0;
  record->width = static_cast<uint16_t>(landscape ? information.height : information.width);
  record->height = static_cast<uint16_t>(landscape ? information.width : information.height);
  return 0;
}

namespace {

// The printer information of a paper record, the printer's name kept.
int TakeRecord(const PaperRecord& record, PrinterInformation* information) {
  // The record's orientation field decides. The landscape bit in the code is merely stripped so
  // that the table lookup can match.
  const bool landscape = record.orientation == 1;
  const auto code = static_cast<uint16_t>(record.code & ~kPrnLandscapeCodeBit);
  // The changes are made on a copy, so a refused record leaves the caller's information untouched.
  PrinterInformation taken = *information;
  taken.orientation = landscape ? kRuzareLandscape : kRuzarePortrait;
  taken.paperSize = static_cast<int16_t>(code);
  if (code == kRuzareCustomCode) {
    if (record.width == 0 || record.height == 0) return kPrnUnknownPaper;
    taken.paperClass = static_cast<int16_t>(record.paperClass);
    // The record's size is as turned and goes back to portrait here: a landscape 6000 x 4000 is
    // stored as 4000 x 6000.
    taken.width = landscape ? record.height : record.width;
    taken.height = landscape ? record.width : record.height;
  } else {
    // For a known code the table's class and size win; those in the record are ignored.
    const RuzarePaper* paper = FindPaper(code);
    if (!paper) return kPrnUnknownPaper;
    taken.paperClass = static_cast<int16_t>(paper->paperClass);
    taken.width = paper->width;
    taken.height = paper->height;
  }
  *information = taken;
  return 0;
}

}  // namespace

extern "C" int PRN_GetPaperArea(const PaperRecord* record, uint8_t* block) {
  PrinterInformation information;
  // The information starts from its defaults, so the block carries an empty printer name. A
  // refused record returns before the block is touched.
  if (const int code = TakeRecord(*record, &information)) return code;
  std::fill_n(block, kPrnPaperAreaBytes, 0);
  PRN_WriteBlock(&information, block);
  return 0;
}

extern "C" int PRN_SetPaperRecord(PrinterInformation* information, const PaperRecord* record) {
  return TakeRecord(*record, information);
}

// Describes the paper, not the printer: landscape A4 gives "A4 landscape".
extern "C" int PRN_GetPrinterDescription(const uint8_t* block, char16_t* description) {
  PrinterInformation information;
  PRN_ReadBlock(block, &information);
  std::u16string text(NameOf(information));
  if (information.orientation == kRuzareLandscape) text += kRuzareLandscapeSuffix;
  const size_t count = std::min(text.size(), kPrnDescriptionUnits - 1);
  std::copy_n(text.begin(), count, description);
  // Clears the rest of the fixed-size buffer. The count stops one short of its end, so at least
  // one terminator is written.
  std::fill(description + count, description + kPrnDescriptionUnits, u'\0');
  return 0;
}
