/*
 * Moves a document's settings, as opposed to its figures, between the document and the streams of
 * its information storage. WriteExtensionStreams and ReadExtensionStreams walk through the parts
 * that the mask wants, open one named stream for each and hand it to that part's writer or reader,
 * most of which pack their fields through a CRecordBuffer. Those functions answer a byte count,
 * and 0 means failure: it ends the walk and is passed up as 0. A writer and its reader must keep
 * the same field order, and a reader also allows for the shorter records of older generations.
 */
#include "files/DocumentInfoStreams.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "bwvda/VdaStorage.h"
#include "files/DocStreams.h"
#include "files/DocumentFileContext.h"
#include "files/PrintStyleElements.h"
#include "files/RecordBuffer.h"
#include "files/WindowLayout.h"
#include "objectmodel/PageSetup.h"
#include "objectmodel/SlideSetup.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"
#include "shell/DravDocMemberState.h"
#include "view/PagePlaneSettings.h"

namespace {

using namespace document_info;

// The 107 slots equal the 8 background and 99 normal records that a partial save writes.
constexpr int kFirstPageSlot = 1;
constexpr int kLastPageSlot = 107;
constexpr int kBackgroundSlots = 8;
constexpr int kNormalPages = 99;
constexpr size_t kPlaneNames = 14;
constexpr size_t kFurtherNames = 8;
constexpr uint32_t kNameUnits = 17;
constexpr uint32_t kUnitNameUnits = 9;
constexpr uint16_t kAxisNormal = 1;
constexpr uint16_t kAxisReversed = 0xFFFF;
// This generation also brought the further names (the back page names), and the one for margins
// also brought the draft mode; ReadControlInfo uses each constant for both.
constexpr int kFirstGenerationWithUnitLength = 3;
constexpr int kFirstGenerationWithMargins = 2;
constexpr int kInquireButtonsOk = 1;
constexpr uint32_t kLargestSlideRecord = 1u << 20;

// A record as a list of runs of equal-width fields: the in-memory records
// of the document's tables are in memory order, the file's big-endian.
struct FieldRun {
  uint32_t count;
  uint32_t width;
};
// The runs add up to 34 + 6 + 8 + 8 + 16 + 4 + 16 + 8 + 12 = 112 bytes. The copying loops go by
// this table and not by kAssistLineBytes, so the two must agree. The first run, 17 units, is the
// name that NameOf reads.
constexpr FieldRun kAssistLineLayout[] = {{17, 2}, {3, 2}, {2, 4}, {4, 2}, {4, 4},
                                          {2, 2},  {4, 4}, {4, 2}, {3, 4}};
// 8 × 4 + 32 × 2 = 96 bytes, which must agree with kViewObjectBytes in the same way.
constexpr FieldRun kViewObjectLayout[] = {{8, 4}, {32, 2}};

// Converts field by field, because swapping needs each field's width. A width other than 2 is
// handled as 4, so a layout may use just these two.
template <size_t N>
void PutTableRecord(CRecordBuffer& buffer, const uint8_t* record, const FieldRun (&layout)[N]) {
  const uint8_t* at = record;
  for (const FieldRun& run : layout) {
    for (uint32_t i = 0; i < run.count; ++i, at += run.width) {
      if (run.width == 2) {
        buffer.PutU16(shared::ReadU16LE(at));
      } else {
        buffer.PutU32(shared::ReadU32LE(at));
      }
    }
  }
}

// The reverse of PutTableRecord: a 2-byte field stored in the file as 12 34 ends up in memory as
// 34 12. The caller must have filled the buffer with one whole record first.
template <size_t N>
void GetTableRecord(CRecordBuffer& buffer, uint8_t* record, const FieldRun (&layout)[N]) {
  uint8_t* at = record;
  for (const FieldRun& run : layout) {
    for (uint32_t i = 0; i < run.count; ++i, at += run.width) {
      if (run.width == 2) {
        shared::PutU16LE(at, buffer.GetU16());
      } else {
        shared::PutU32LE(at, buffer.GetU32());
      }
    }
  }
}

// Writes one stream of DocumentInfo; 0 when the writer wrote nothing.
template <class Writer>
bool WriteStream(VdaHandle documentInfo, std::u16string_view name, int option, Writer write) {
  DocElement stream(DocElement::Kind::kStream);
  CreateDocStream(documentInfo, name, stream.Out(), option);
  return write(stream.get()) != 0;
}

// Reads one stream when the file has it: true when it is absent or read.
template <class Reader>
bool ReadStream(VdaHandle documentInfo, std::u16string_view name, Reader read) {
  DocElement stream(DocElement::Kind::kStream);
  // A part that the file lacks is no failure: the reader is not run, and the document keeps the
  // settings it has for that part.
  if (!TryOpenDocStream(documentInfo, name, &stream)) return true;
  return read(stream.get()) != 0;
}

// Stops at the first zero unit or after 17 units, so a name that fills its whole field without a
// terminator does not run into the fields behind it.
std::u16string NameOf(const uint8_t* record) {
  std::u16string name;
  for (uint32_t i = 0; i < kNameUnits; ++i) {
    const char16_t unit = shared::ReadU16LE(record + 2 * i);
    if (!unit) break;
    name.push_back(unit);
  }
  return name;
}

// The record of a page slot that the saved file leaves blank.
PagePlaneSettings BlankPage(bool background) {
  PagePlaneSettings blank;
  // 8192 is bit 13, the last of 14 plane bits counted from 0; 1 is bit 0.
  blank.inputPlanes = background ? 8192 : 1;
  blank.viewPlanes = PagePlaneSettings::kAllPlanes;
  blank.selectPlanes = PagePlaneSettings::kSelectablePlanes;
  blank.backPages = background ? 0 : PagePlaneSettings::kAllBackPages;
  blank.flagWord = background ? 1 : 0;
  return blank;
}

uint32_t WriteSlides(CSlideSetup& slides, VdaHandle stream) {
  const std::vector<uint8_t> record = slides.WriteSlideRecord();
  CRecordBuffer b;
  b.Reserve(static_cast<uint32_t>(record.size()));
  b.PutBytes(record.data(), static_cast<uint32_t>(record.size()));
  return b.WriteTo(stream);
}

// The record is read whole; a stream past kLargestSlideRecord is no slide
// record and is not read into memory.
uint32_t ReadSlides(CSlideSetup& slides, VdaHandle stream) {
  const uint32_t length = DocStreamLength(stream);
  if (length > kLargestSlideRecord) return 0;
  CRecordBuffer b;
  b.Reserve(length);
  // A stream that delivers less than its stated length is refused before the slide setup sees any
  // of it.
  if (b.ReadFrom(stream, length) != length) return 0;
  return slides.ReadSlideRecord(b.Data(), length);
}

}  // namespace

// Writes the record in its newest layout, whatever generation the document came from.
// ReadControlInfo takes the fields by position alone, so a field added, removed or widened here
// must change there too, along with the record sizes.
uint32_t WriteControlInfo(CDravDoc& document, VdaHandle stream) {
  const DocumentCoordinateState& c = document.Coordinates();
  const DravDocMemberState& members = document.MemberState();
  CRecordBuffer b;
  b.Reserve(CRecordBuffer::kDocumentCapacity);
  b.PutU32(static_cast<uint32_t>(document.GetPageCount()));
  b.PutU32(static_cast<uint32_t>(document.GetBackPageCount()));
  b.PutI32(c.originX);
  b.PutI32(c.originY);
  b.PutU16(c.xReversed ? kAxisReversed : kAxisNormal);
  b.PutU16(c.yReversed ? kAxisReversed : kAxisNormal);
  b.PutU16(static_cast<uint16_t>(c.unit));
  // Filler: the fields so far take 4 × 4 + 4 × 2 = 24 bytes, which puts the double at a multiple
  // of eight.
  b.PutU16(0);
  b.PutDouble(c.customScale);
  b.PutU16(c.secondScale);
  b.PutU16(c.unitSubMode);
  b.PutUnits(c.unitName, kUnitNameUnits);
  b.PutU16(0);
  b.PutU16(static_cast<uint16_t>(ViewSplitState(document.GetActiveView())));
  b.PutU16(static_cast<uint16_t>(document.GetPageRegist()));
  b.PutU16(members.usedPlanes);
  b.PutU16(0);
  std::u16string name;
  // Each name takes 17 units and a zero word, 17 × 2 + 2 = 36 bytes, so the next one starts on a
  // four-byte boundary again.
  for (size_t n = 1; n <= kPlaneNames; ++n) {
    document.GetPlaneName(static_cast<int>(n), &name);
    b.PutUnits(name, kNameUnits);
    b.PutU16(0);
  }
  for (size_t n = 1; n <= kFurtherNames; ++n) {
    // The string is reused from slot to slot; without the clear, a slot that has no name would be
    // saved under the name of the one before it.
    if (!document.GetBackPageName(static_cast<int>(n), &name)) name.clear();
    b.PutUnits(name, kNameUnits);
    b.PutU16(0);
  }
  b.PutU16(document.GetChangeMarks());
  b.PutU16(0);
  // Capped one by one, since the reader's document refuses all four lengths when a single one is
  // out of range.
  for (int32_t length : document.GetWorkSpaceLengths()) b.PutI32(std::min(length, kLargestMargin));
  b.PutU16(document.GetDraftMode());
  b.PutU16(0);
  return b.WriteTo(stream);
}

// Takes the fields in the order WriteControlInfo puts them, leaving out what older records lack.
// Before generation 3 there is no unit length and no further names, 8 + 8 × 36 = 296 bytes less;
// before generation 2 the margins and the draft mode are missing too. The document keeps its own
// values for whatever is left out.
uint32_t ReadControlInfo(CDravDoc& document, DocumentTransferOptions& options, VdaHandle stream,
                         int generation) {
  const uint32_t size = generation <= 1   ? kControlRecordBytesGeneration1
                        : generation == 2 ? kControlRecordBytesGeneration2
                                          : kControlRecordBytes;
  CRecordBuffer b;
  b.Reserve(CRecordBuffer::kDocumentCapacity);
  // The whole record is in the buffer before the first field is stored, so a stream that is too
  // short leaves the document unchanged.
  if (b.ReadFrom(stream, size) != size) return 0;
  DocumentCoordinateState& c = document.Coordinates();
  b.Skip(8);  // the page counts are the loaded data's
  c.originX = b.GetI32();
  c.originY = b.GetI32();
  // Everything but 1 counts as reversed, so a 0 in the file reverses the axis just as 0xFFFF does.
  c.xReversed = b.GetU16() != kAxisNormal;
  c.yReversed = b.GetU16() != kAxisNormal;
  const uint16_t unit = b.GetU16();
  // A number past the last known unit is ignored and the document's unit stays; the cast would
  // otherwise make a value outside the enumeration.
  if (unit <= static_cast<uint16_t>(DocumentUserUnit::kCustom)) {
    c.unit = static_cast<DocumentUserUnit>(unit);
  }
  b.Skip(2);
  if (generation >= kFirstGenerationWithUnitLength) {
    const double length = b.GetDouble();
    // A length that is not a positive number would divide every user-unit
    // conversion by nothing: the document keeps its own.
    if (length > 0) c.customScale = length;
  }
  c.secondScale = b.GetU16();
  c.unitSubMode = b.GetU16();
  c.unitName = b.GetUnits(kUnitNameUnits);
  b.Skip(2);
  // Goes into the transfer options and not into the document, so applying it is left to whoever
  // holds the options.
  options.splitState = b.GetU16();
  document.SetPageRegist(b.GetU16() != 0 ? 1 : 0);
  // Added to the planes in use, not put in their place, because a document being inserted into has
  // planes of its own: 0x0003 with 0x0004 from the file gives 0x0007.
  document.MemberState().usedPlanes |= b.GetU16();
  b.Skip(2);
  for (size_t n = 1; n <= kPlaneNames; ++n) {
    document.SetPlaneName(static_cast<int>(n), b.GetUnits(kNameUnits));
    b.Skip(2);
  }
  if (generation >= kFirstGenerationWithUnitLength) {
    for (size_t n = 1; n <= kFurtherNames; ++n) {
      document.SetBackPageName(static_cast<int>(n), b.GetUnits(kNameUnits));
      b.Skip(2);
    }
  }
  document.SetChangeMarks(b.GetU16());
  b.Skip(2);
  if (generation >= kFirstGenerationWithMargins) {
    std::array<int32_t, 4> margins{};
    for (int32_t& m : margins) m = b.GetI32();
    // The document refuses the whole rectangle when any value lies outside
    // 0 to 48000; the read goes on.
    document.TakeWorkSpaceLengths(margins);
    document.SetDraftMode(b.GetU16());
  }
  return size;
}

// A whole document is written slot by slot up to the first missing page. Other transfers write 8
// blank background records, then the chosen pages, then blanks up to 99 normal ones. Slots 9 to 11
// thus give 8 + 3 + 96 = 107 records, as many as a full document has.
uint32_t WritePageStream(CDravDoc& document, const DocumentTransferOptions& options,
                         VdaHandle stream) {
  uint32_t total = 0;
  auto write = [&](const PagePlaneSettings& page) {
    const uint32_t bytes = page.WriteRecord(stream);
    total += bytes;
    return bytes != 0;
  };
  if (options.transferKind == transfer_kind::kWholeDocument) {
    for (int slot = kFirstPageSlot; slot <= kLastPageSlot; ++slot) {
      const PagePlaneSettings* page = document.GetPageObject(slot);
      if (!page) break;
      if (!write(*page)) return 0;
    }
    return total;
  }
  const PagePlaneSettings background = BlankPage(true);
  for (int i = 0; i < kBackgroundSlots; ++i) {
    if (!write(background)) return 0;
  }
  int normal = 0;
  // The limits are clamped to real slots: the initial options, 0 and 108, become 1 and 107.
  for (int slot = std::max(options.firstPage, kFirstPageSlot);
       slot <= std::min(options.lastPage, kLastPageSlot); ++slot) {
    const PagePlaneSettings* page = document.GetPageObject(slot);
    if (!page) break;
    if (!write(*page)) return 0;
    ++normal;
  }
  const PagePlaneSettings blank = BlankPage(false);
  for (; normal < kNormalPages; ++normal) {
    if (!write(blank)) return 0;
  }
  return total;
}

// For a whole document, record n goes to slot n. Otherwise the file's slots firstPage to lastPage
// go to the document's slots from inputPage on: with 9, 11 and 20, eight records are read past and
// the next three land in slots 20 to 22.
uint32_t ReadPageStream(CDravDoc& document, const DocumentTransferOptions& options,
                        VdaHandle stream, int generation) {
  uint32_t total = 0;
  auto read = [&](int slot) {
    PagePlaneSettings* page = document.GetPageObject(slot);
    if (!page) return false;
    const uint32_t bytes = page->ReadRecord(stream, generation);
    total += bytes;
    return bytes != 0;
  };
  if (options.transferKind == transfer_kind::kWholeDocument) {
    for (int slot = kFirstPageSlot; slot <= kLastPageSlot; ++slot) {
      if (!document.GetPageObject(slot)) break;
      if (!read(slot)) return 0;
    }
    return total;
  }
  // A record is followed by its page's scale guides: the records before
  // the first page are read past whole, guides and all, so that the first
  // page is read from where its record begins.
  const int first = std::max(options.firstPage, kFirstPageSlot);
  for (int slot = kFirstPageSlot; slot < first; ++slot) {
    PagePlaneSettings skipped;
    if (!skipped.ReadRecord(stream, generation)) return 0;
  }
  int target = options.inputPage;
  for (int slot = first; slot <= std::min(options.lastPage, kLastPageSlot); ++slot, ++target) {
    // Running out of pages in the document ends the read without an error; the file's remaining
    // records are left unread.
    if (!document.GetPageObject(target)) break;
    if (!read(target)) return 0;
  }
  // ReadStream takes 0 for a failure, but a document with no page at the target slot has merely
  // read nothing, so at least 1 is answered.
  return std::max<uint32_t>(total, 1);
}

// Writes a head of four 32-bit words and then one record for each line. One buffer serves them
// all, which relies on WriteTo leaving it empty for the next record.
uint32_t WriteAssistLines(CDravDoc& document, VdaHandle stream) {
  uint8_t head[kTableHeadBytes];
  document.ReadAssistLineHeader(head);
  const uint32_t count = document.GetAssistLineCount();
  CRecordBuffer b;
  b.Reserve(CRecordBuffer::kDocumentCapacity);
  b.PutU32(count);
  // Starts at 1 because word 0 of the head is the count, put above from the live table; words 1 to
  // 3 are copied from offsets 4, 8 and 12.
  for (int i = 1; i < 4; ++i) b.PutU32(shared::ReadU32LE(head + 4 * i));
  uint32_t total = b.WriteTo(stream);
  uint8_t record[kAssistLineBytes];
  for (uint32_t i = 0; i < count; ++i) {
    if (!document.ReadAssistLine(record, i)) return 0;
    PutTableRecord(b, record, kAssistLineLayout);
    total += b.WriteTo(stream);
  }
  return total;
}

// Merges the file's lines into those the document already has. A line whose name is taken is
// dropped and the document's own is kept, and this also applies to a name that occurs twice in the
// file.
uint32_t ReadAssistLines(CDravDoc& document, VdaHandle stream) {
  CRecordBuffer b;
  b.Reserve(CRecordBuffer::kDocumentCapacity);
  if (b.ReadFrom(stream, kTableHeadBytes) != kTableHeadBytes) return 0;
  const uint32_t count = b.GetU32();
  bool asked = false;
  for (uint32_t i = 0; i < count; ++i) {
    if (b.ReadFrom(stream, kAssistLineBytes) != kAssistLineBytes) return 0;
    // With the table full, the remaining records are still read, so a truncated stream is noticed
    // here as well.
    if (document.GetAssistLineCount() >= kMostAssistLines) continue;
    uint8_t record[kAssistLineBytes];
    GetTableRecord(b, record, kAssistLineLayout);
    uint8_t found[kAssistLineBytes];
    int32_t index = 0;
    if (document.FindAssistLineByName(found, &index, NameOf(record).c_str())) {
      // Raised for the first taken name only, so that many clashes do not bring up the same
      // message again and again.
      if (!asked) document.FireInquire(kAssistLineNameTaken, kInquireButtonsOk, 1);
      asked = true;
      continue;
    }
    document.AddAssistLine(record, 0);
  }
  // This is the size of the table in the file, not of the lines added. The head is counted in, so
  // an empty table does not look like a failure.
  return kTableHeadBytes + kAssistLineBytes * count;
}

// Same form as WriteAssistLines: the live count replaces word 0 of the head, and a record that
// cannot be fetched fails the whole stream.
uint32_t WriteViewObjects(CDravDoc& document, VdaHandle stream) {
  uint8_t head[kTableHeadBytes];
  document.ReadViewObjectHeader(head);
  const uint32_t count = document.GetViewObjectCount();
  CRecordBuffer b;
  b.Reserve(CRecordBuffer::kDocumentCapacity);
  b.PutU32(count);
  for (int i = 1; i < 4; ++i) b.PutU32(shared::ReadU32LE(head + 4 * i));
  uint32_t total = b.WriteTo(stream);
  uint8_t record[kViewObjectBytes];
  for (uint32_t i = 0; i < count; ++i) {
    if (!document.ReadViewObject(record, i)) return 0;
    PutTableRecord(b, record, kViewObjectLayout);
    total += b.WriteTo(stream);
  }
  return total;
}

uint32_t ReadViewObjects(CDravDoc& document, VdaHandle stream) {
  CRecordBuffer b;
  b.Reserve(CRecordBuffer::kDocumentCapacity);
  if (b.ReadFrom(stream, kTableHeadBytes) != kTableHeadBytes) return 0;
  const uint32_t count = b.GetU32();
  for (uint32_t i = 0; i < count; ++i) {
    if (b.ReadFrom(stream, kViewObjectBytes) != kViewObjectBytes) return 0;
    uint8_t record[kViewObjectBytes];
    GetTableRecord(b, record, kViewObjectLayout);
    // Unlike an assist line, an object that the document does not take ends the read as a failure.
    // The objects added before it stay in the document.
    if (!document.AddViewObject(record)) return 0;
  }
  return kTableHeadBytes + kViewObjectBytes * count;
}

// Five 2-byte and three 4-byte fields make 22 bytes, and four zero words bring the stream to 30.
// ReadAnimationInfo unpacks just those 22 bytes, in this order.
uint32_t WriteAnimationInfo(CDravDoc& document, VdaHandle stream) {
  const AnimatedGifSettings& gif = document.MemberState().gif;
  CRecordBuffer b;
  b.Reserve(CRecordBuffer::kDocumentCapacity);
  for (int16_t v : {gif.startPage, gif.endPage, gif.width, gif.height, gif.delay}) b.PutI16(v);
  for (int32_t v : {gif.minimumRect, gif.transparent, gif.keepRatio}) b.PutI32(v);
  for (int i = 0; i < 4; ++i) b.PutU16(0);
  return b.WriteTo(stream);
}

uint32_t ReadAnimationInfo(CDravDoc& document, VdaHandle stream) {
  AnimatedGifSettings& gif = document.MemberState().gif;
  // Reset before the read, so a stream that is too short leaves the initial settings and not a
  // mixture. When the stream is absent this function is not called, and the old settings stay.
  gif = AnimatedGifSettings{};
  CRecordBuffer b;
  b.Reserve(CRecordBuffer::kDocumentCapacity);
  if (b.ReadFrom(stream, kAnimationBytesRead) != kAnimationBytesRead) return 0;
  for (int16_t* v : {&gif.startPage, &gif.endPage, &gif.width, &gif.height, &gif.delay}) {
    *v = b.GetI16();
  }
  for (int32_t* v : {&gif.minimumRect, &gif.transparent, &gif.keepRatio}) *v = b.GetI32();
  return kAnimationBytesRead;
}

// Stops at the first part that fails; the streams written before it are not removed here, so the
// caller has to treat the storage as incomplete when 0 comes back.
int WriteExtensionStreams(CDravDoc& document, const DocumentTransferOptions& options,
                          VdaHandle documentInfo) {
  if (options.Wants(transfer_parts::kControlRecord) &&
      !WriteStream(documentInfo, kControlInfo, kDocStreamTable,
                   [&](VdaHandle s) { return WriteControlInfo(document, s); })) {
    return 0;
  }
  if (options.Wants(transfer_parts::kPagePlaneSettings) &&
      !WriteStream(documentInfo, kPage, kDocStreamTable,
                   [&](VdaHandle s) { return WritePageStream(document, options, s); })) {
    return 0;
  }
  if (options.Wants(transfer_parts::kPrintSettings)) {
    // A document without a page setup simply gets no print stream; the slide setup below is
    // handled the same way.
    if (CPageSetup* setup = document.GetPageSetup();
        setup && !WriteDocumentElements(*setup, document, documentInfo)) {
      return 0;
    }
  }
  // An empty table gets no stream at all, which ReadStream accepts as an absent part.
  if (options.Wants(transfer_parts::kAssistLines) && document.GetAssistLineCount() > 0 &&
      !WriteStream(documentInfo, kAssistLine, kDocStreamTable,
                   [&](VdaHandle s) { return WriteAssistLines(document, s); })) {
    return 0;
  }
  if (options.Wants(transfer_parts::kViewObjects) && document.GetViewObjectCount() > 0 &&
      !WriteStream(documentInfo, kViewObjects, kDocStreamTable,
                   [&](VdaHandle s) { return WriteViewObjects(document, s); })) {
    return 0;
  }
  if (options.Wants(transfer_parts::kSlideSettings)) {
    if (CSlideSetup* slides = document.GetSlideSetup();
        slides && !WriteStream(documentInfo, kSlide, kDocStreamPlain,
                               [&](VdaHandle s) { return WriteSlides(*slides, s); })) {
      return 0;
    }
  }
  // Animation settings are written for a whole document only, even if a partial save has their bit
  // in its mask.
  if (options.Wants(transfer_parts::kAnimationSettings) &&
      options.transferKind == transfer_kind::kWholeDocument &&
      !WriteStream(documentInfo, kAnimationInf, kDocStreamPlain,
                   [&](VdaHandle s) { return WriteAnimationInfo(document, s); })) {
    return 0;
  }
  return 1;
}

// Parts are found by stream name, so this order need not follow the writer's, and here the assist
// lines come before the pages. A failure stops the walk, but what earlier parts have put into the
// document remains.
int ReadExtensionStreams(CDravDoc& document, DocumentTransferOptions& options,
                         VdaHandle documentInfo, int generation) {
  if (options.Wants(transfer_parts::kControlRecord) &&
      !ReadStream(documentInfo, kControlInfo,
                  [&](VdaHandle s) { return ReadControlInfo(document, options, s, generation); })) {
    return 0;
  }
  if (options.Wants(transfer_parts::kAssistLines) &&
      !ReadStream(documentInfo, kAssistLine,
                  [&](VdaHandle s) { return ReadAssistLines(document, s); })) {
    return 0;
  }
  if (options.Wants(transfer_parts::kPagePlaneSettings) &&
      !ReadStream(documentInfo, kPage,
                  [&](VdaHandle s) { return ReadPageStream(document, options, s, generation); })) {
    return 0;
  }
  if (options.Wants(transfer_parts::kPrintSettings)) {
    if (CPageSetup* setup = document.GetPageSetup()) {
      DocElement stream(DocElement::Kind::kStream);
      // The fuller stream is preferred, and the short one is tried only when that is absent. If
      // the fuller one is there but cannot be read, the load fails without falling back. With
      // neither, the page setup stays as it is.
      if (TryOpenDocStream(documentInfo, kPrintStyle10, &stream)) {
        if (!ReadFull(*setup, &document, stream.get())) return 0;
      } else if (TryOpenDocStream(documentInfo, kPrintStyle, &stream)) {
        if (!ReadShort(*setup, stream.get())) return 0;
      }
    }
  }
  // The stream's name depends on the generation: 4 and later use kViewObjects, earlier files
  // kViewInfo. The records are read alike in both.
  if (options.Wants(transfer_parts::kViewObjects) &&
      !ReadStream(documentInfo, generation >= kFirstCurrentGeneration ? kViewObjects : kViewInfo,
                  [&](VdaHandle s) { return ReadViewObjects(document, s); })) {
    return 0;
  }
  if (options.Wants(transfer_parts::kSlideSettings)) {
    if (CSlideSetup* slides = document.GetSlideSetup();
        slides &&
        !ReadStream(documentInfo, kSlide, [&](VdaHandle s) { return ReadSlides(*slides, s); })) {
      return 0;
    }
  }
  // Here the mask alone decides; the transfer kind, which the writer checks, is not looked at.
  if (options.Wants(transfer_parts::kAnimationSettings) &&
      !ReadStream(documentInfo, kAnimationInf,
                  [&](VdaHandle s) { return ReadAnimationInfo(document, s); })) {
    return 0;
  }
  return 1;
}
