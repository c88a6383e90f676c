/*
 * Holds one page's plane, background page, assist-line and guide settings and moves them to and
 * from a stream. The plane and background setters store a changed value and then report it to the
 * document by page slot. The stream readers assign the fields directly, so loading reports nothing
 * to the panes. WriteRecord and ReadRecord depend on the same field order, with the guide count
 * last and the guides after it. The assist-line methods edit a 32-bit mask, bounded by the
 * document's line count, and redraw through the document.
 */
#include "view/PagePlaneSettings.h"

#include <utility>

#include "shell/DravDoc.h"
#include "files/RecordBuffer.h"

namespace {

// Version 2 of the document file added the assist-line group mask to the
// page record; version 3 dropped the page name.
constexpr int kFirstVersionWithGroupMask = 2;
constexpr int kFirstCurrentVersion = 3;

// The sizes differ by whole fields: the 18-unit name adds 36 bytes to the current 20, giving 56,
// and without the 4-byte group mask that is 52.
uint32_t RecordBytesForVersion(int fileVersion) {
  if (fileVersion < kFirstVersionWithGroupMask) return PagePlaneSettings::kOldRecordBytes;
  if (fileVersion == kFirstVersionWithGroupMask) return PagePlaneSettings::kVersion2RecordBytes;
  return PagePlaneSettings::kRecordBytes;
}

// A stored zero is read as all background pages. Only the readers apply this; SetBackPages keeps a
// zero as given.
uint16_t BackPagesOrAll(uint16_t pages) {
  return pages == 0 ? PagePlaneSettings::kAllBackPages : pages;
}

}  // namespace

// Called after the field is stored, so the document finds the new value in the object. An object
// that has no slot in the document is not reported.
void PagePlaneSettings::ReportChange(int what, uint16_t value) {
  if (!document || !document->HasPerPagePlaneSettings()) return;
  const int slot = document->GetPageObjectSlot(this);
  if (slot >= 0) document->PagePlanesChanged(slot, what, value);
}

void PagePlaneSettings::SetInputPlane(uint16_t mask) {
  if (mask == inputPlanes) return;
  inputPlanes = mask;
  ReportChange(CDravDoc::kPagePlaneInput, mask);
}

void PagePlaneSettings::SetViewPlanes(uint16_t mask) {
  if (mask == viewPlanes) return;
  viewPlanes = mask;
  ReportChange(CDravDoc::kPagePlaneView, mask);
}

void PagePlaneSettings::SetSelectPlanes(uint16_t mask) {
  if (mask == selectPlanes) return;
  selectPlanes = mask;
  ReportChange(CDravDoc::kPagePlaneSelect, mask);
}

void PagePlaneSettings::SetBackPages(uint16_t pages) {
  if (pages == backPages) return;
  backPages = pages;
  ReportChange(CDravDoc::kPagePlaneBackPages, pages);
}

// The fields add up to 4 + 4 × 2 + 4 + 4 = 20 bytes, and a change here needs the same change in
// ReadRecord. A result of 0 can come after part of the data has already gone to the stream.
uint32_t PagePlaneSettings::WriteRecord(VdaHandle stream) const {
  CRecordBuffer buffer;
  buffer.Reserve(CRecordBuffer::kDocumentCapacity);
  buffer.PutI32(flagWord);
  buffer.PutU16(inputPlanes);
  buffer.PutU16(viewPlanes);
  buffer.PutU16(selectPlanes);
  buffer.PutU16(backPages);
  buffer.PutU32(assistLineMask);
  buffer.PutI32(static_cast<int32_t>(scaleGuides.size()));
  if (buffer.WriteTo(stream) != kRecordBytes) return 0;
  for (const ScaleGuide& guide : scaleGuides) {
    buffer.PutU16(guide.orientation);
    // Fills the entry to 8 bytes; ReadRecord skips the same two bytes.
    buffer.PutU16(0);
    buffer.PutI32(guide.position);
    if (buffer.WriteTo(stream) != kScaleGuideBytes) return 0;
  }
  return kRecordBytes + kScaleGuideBytes * static_cast<uint32_t>(scaleGuides.size());
}

uint32_t PagePlaneSettings::ReadRecord(VdaHandle stream, int fileVersion) {
  // The record is read into a fresh object and taken over only once it and
  // all its guides were read: a short or bad record leaves the page as it
  // was.
  const uint32_t recordBytes = RecordBytesForVersion(fileVersion);
  CRecordBuffer buffer;
  buffer.Reserve(CRecordBuffer::kDocumentCapacity);
  if (buffer.ReadFrom(stream, recordBytes) != recordBytes) return 0;
  PagePlaneSettings read;
  // The word takes 4 bytes in the stream but only its low 16 bits are kept; writing extends their
  // sign.
  read.flagWord = static_cast<int16_t>(buffer.GetI32());
  read.inputPlanes = buffer.GetU16();
  read.viewPlanes = buffer.GetU16();
  read.selectPlanes = buffer.GetU16();
  read.backPages = BackPagesOrAll(buffer.GetU16());
  if (fileVersion < kFirstCurrentVersion) {
    // The name sits between the background pages and the mask or count, so it must be consumed
    // even if it is empty, or the later fields would be read from the wrong place. It is cut at
    // its first null unit.
    std::u16string units = buffer.GetUnits(kNameUnits);
    units.resize(units.find(u'\0') == std::u16string::npos ? units.size() : units.find(u'\0'));
    if (!units.empty()) read.SetName(units);
  }
  const bool hasGroupMask = fileVersion >= kFirstVersionWithGroupMask;
  if (hasGroupMask) read.assistLineMask = buffer.GetU32();
  const int32_t count = buffer.GetI32();
  if (count < 0) return 0;
  // The result counts the guides too: a current record with two guides gives 20 + 16 = 36.
  uint32_t total = recordBytes;
  for (int32_t i = 0; i < count; ++i) {
    if (buffer.ReadFrom(stream, kScaleGuideBytes) != kScaleGuideBytes) return 0;
    ScaleGuide guide;
    guide.orientation = buffer.GetU16();
    buffer.GetU16();
    guide.position = buffer.GetI32();
    read.scaleGuides.push_back(guide);
    total += kScaleGuideBytes;
  }

  // No failure can be reported from here on, so the page takes the values over. Records without a
  // name or group mask leave the page's own in place, and the guides are added behind those it
  // already has.
  flagWord = read.flagWord;
  inputPlanes = read.inputPlanes;
  viewPlanes = read.viewPlanes;
  selectPlanes = read.selectPlanes;
  backPages = read.backPages;
  if (read.name) name = std::move(read.name);
  if (hasGroupMask) assistLineMask = read.assistLineMask;
  scaleGuides.insert(scaleGuides.end(), read.scaleGuides.begin(), read.scaleGuides.end());
  return total;
}

uint32_t PagePlaneSettings::ReadOldPlanes(VdaHandle stream) {
  CRecordBuffer buffer;
  buffer.Reserve(CRecordBuffer::kDocumentCapacity);
  if (buffer.ReadFrom(stream, kOldPlanesBytes) != kOldPlanesBytes) return 0;
  inputPlanes = buffer.GetU16LE();
  viewPlanes = buffer.GetU16LE();
  selectPlanes = buffer.GetU16LE();
  backPages = BackPagesOrAll(buffer.GetU16LE());
  return kOldPlanesBytes;
}

uint32_t PagePlaneSettings::WriteOldPlanes(VdaHandle stream) const {
  CRecordBuffer buffer;
  buffer.Reserve(CRecordBuffer::kDocumentCapacity);
  buffer.PutU16LE(inputPlanes);
  // The bits are set only in the record, not in the object: view planes 0x0005 are written as
  // 0xC005.
  buffer.PutU16LE(static_cast<uint16_t>(viewPlanes | kOldViewWordBits));
  buffer.PutU16LE(selectPlanes);
  buffer.PutU16LE(backPages);
  return buffer.WriteTo(stream);
}

int PagePlaneSettings::SetName(std::u16string_view text) {
  name = std::u16string(text);
  return 1;
}

uint32_t PagePlaneSettings::AssistLineCount() const {
  return document ? document->GetAssistLineCount() : 0;
}

int PagePlaneSettings::SetAssistLineGroupMask(uint32_t mask) {
  const uint32_t count = AssistLineCount();
  // Three lines leave bits 0 to 2. With 32 or more the mask is kept whole, because shifting a
  // 32-bit value by 32 is undefined. Without a document the count is 0 and every bit is cleared.
  if (count < kMaxAssistLines) mask &= (1u << count) - 1;
  if (mask == assistLineMask) return 0;
  assistLineMask = mask;
  if (document) document->RedrawAllPanes();
  return 1;
}

int PagePlaneSettings::AddAssistLineGroup(int n, int redraw) {
  if (!document || n < 0 || static_cast<uint32_t>(n) >= AssistLineCount() ||
      static_cast<uint32_t>(n) >= kMaxAssistLines || IsAssistLineShown(static_cast<uint32_t>(n))) {
    return 0;
  }
  assistLineMask |= 1u << n;
  // Only the value 1 redraws, so a caller adding several lines can leave the redraw to the last.
  if (redraw == 1) document->RedrawAllPanes();
  return 1;
}

int PagePlaneSettings::RemoveAssistLineGroup(int n) {
  if (!document || n < 0 || static_cast<uint32_t>(n) >= AssistLineCount() ||
      static_cast<uint32_t>(n) >= kMaxAssistLines || !IsAssistLineShown(static_cast<uint32_t>(n))) {
    return 0;
  }
  assistLineMask &= ~(1u << n);
  document->RedrawAllPanes();
  return 1;
}

int PagePlaneSettings::RemoveAssistLineSlot(int n) {
  // Unlike in the other methods, n may equal the line count: after the last line was deleted, the
  // count is already one lower.
  if (!document || n < 0 || static_cast<uint32_t>(n) > AssistLineCount() ||
      static_cast<uint32_t>(n) >= kMaxAssistLines) {
    return 0;
  }
  const uint32_t below = assistLineMask & ((1u << n) - 1);
  const uint64_t above = static_cast<uint64_t>(assistLineMask) >> (n + 1);
  assistLineMask = below | static_cast<uint32_t>(above << n);
  document->RedrawAllPanes();
  return 1;
}

bool PagePlaneSettings::IsAssistLineInGroup(int n) const {
  return document && n >= 0 && static_cast<uint32_t>(n) < AssistLineCount() &&
         IsAssistLineShown(static_cast<uint32_t>(n));
}
