// The document's assist-line table beyond adding and finding: the header,
// deleting and overwriting records.
#include <algorithm>
#include <cstring>

#include "shell/DocumentState.h"
#include "shell/DravDoc.h"
#include "view/errors/LibraryErrors.h"
#include "bwmisc32/MiscBlock.h"
#include "shared/DocumentError.h"
#include "shared/ByteOrder.h"

using namespace shared;

// Rewrites and removes fixed-size records in the assist-line memory block, whose header starts
// with the record count. Each change to a record marks the assist lines as changed, redraws the
// panes and notes the modification for undo. Deleting also shrinks the count and drops the
// matching slot from the plane settings, which follow the same index. Rectangles are stored with
// ordered corners, so left 30 and right 10 become 10 and 30.
void OrderRecordRectangle(uint8_t* r) {
  const int32_t left = ReadI32LE(r), top = ReadI32LE(r + 4);
  const int32_t right = ReadI32LE(r + 8), bottom = ReadI32LE(r + 12);
  PutI32LE(r, std::min(left, right));
  PutI32LE(r + 4, std::min(top, bottom));
  PutI32LE(r + 8, std::max(left, right));
  PutI32LE(r + 12, std::max(top, bottom));
}

void CDravDoc::ReadAssistLineHeader(uint8_t* header) const {
  if (MiscBlockRead(assistLineTable_, 0, GetAssistLineHeaderSize(), header) !=
      GetAssistLineHeaderSize()) {
    RaiseMemoryBlockError();
  }
}

void CDravDoc::WriteAssistLineHeader(const uint8_t* header) {
  if (MiscBlockOverwrite(assistLineTable_, 0, GetAssistLineHeaderSize(), header) !=
      GetAssistLineHeaderSize()) {
    RaiseMemoryBlockError();
  }
}

int CDravDoc::DeleteAssistLine(uint32_t index) {
  using namespace assistline;
  // The caller's header buffer must hold GetAssistLineHeaderSize() bytes, because the read fills
  // that many.
  uint8_t header[kHeaderBytes];
  ReadAssistLineHeader(header);
  const uint32_t count = ReadU32LE(header);
  if (index >= count) return 0;
  if (MiscBlockDelete(assistLineTable_, kHeaderBytes + index * kRecordBytes, kRecordBytes) !=
      kRecordBytes) {
    RaiseMemoryBlockError();
  }
  PutU32LE(header, count - 1);
  WriteAssistLineHeader(header);
  changeMarks_ |= kChangeMarkAssistLine;
  // Slots are addressed by record index, so they must go with the record or later lines would pair
  // with the wrong slots.
  for (PagePlaneSettings& page : planeSettings_) page.RemoveAssistLineSlot(static_cast<int>(index));
  extraPlaneSettings_.RemoveAssistLineSlot(static_cast<int>(index));
  RedrawAllPanes();
  SetModifiedAndNoteUndo();
  return 1;
}

int CDravDoc::WriteAssistLine(const uint8_t* record, uint32_t index) {
  using namespace assistline;
  // A record whose form flag is 0 needs both lengths nonzero. This is tested before the index, so
  // such a record raises even when the index is out of range.
  if (ReadU16LE(record + kFormFlagOffset) == 0 && (ReadI32LE(record + kFirstLengthOffset) == 0 ||
                                                   ReadI32LE(record + kSecondLengthOffset) == 0)) {
    ThrowDocumentError(kAssistLineRefusedError);
  }
  if (index >= GetAssistLineCount()) return 0;
  uint8_t copy[kRecordBytes];
  // The caller's record is const; ordering and axis flags are applied to a copy.
  std::memcpy(copy, record, kRecordBytes);
  if (ReadU16LE(copy + kRectFlagOffset) != 0) OrderRecordRectangle(copy + kRectOffset);
  PutU16LE(copy + kXReversedOffset, coordinates_.xReversed ? 1 : 0);
  PutU16LE(copy + kYReversedOffset, coordinates_.yReversed ? 1 : 0);
  if (MiscBlockOverwrite(assistLineTable_, kHeaderBytes + index * kRecordBytes, kRecordBytes,
                         copy) != kRecordBytes) {
    return 0;
  }
  changeMarks_ |= kChangeMarkAssistLine;
  RedrawAllPanes();
  SetModifiedAndNoteUndo();
  return 1;
}
