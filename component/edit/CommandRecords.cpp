/*
 * Reads figure records into byte vectors and brings them into the form the edit commands work on.
 * A record is read into a buffer of the largest composite size and cut to the size computed from
 * its own content, so the vector's size is the record's size afterwards. The other helpers rely on
 * that layout and take a record already read whole.
 */
#include "edit/CommandRecords.h"

#include "bwfdm/FdmStore.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "geometry/PlaneMasks.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "text/TextFrameArea.h"

namespace command_records {

bool ReadWholeFigure(CDravDoc* document, const shared::PageSetRecord& pageSet, int page, int n,
                     std::vector<uint8_t>* out) {
  out->assign(shared::kMaxCompositeBytes, 0);
  if (document->ReadFigureFrom(&pageSet, page, n, out->data(), static_cast<int>(out->size()),
                               FDM_PART_WHOLE) != 1) {
    return false;
  }
  out->resize(figures::RecordByteSize(document->GetStore(), out->data()));
  return true;
}

bool DropSpecialParameters(CDravDoc* document, std::vector<uint8_t>* record) {
  if (!figures::IsSpecialFigureWithParameters(record->data())) return true;
  CCompositeFigure special;
  special.SetDocument(document);
  if (!special.SetRecord(record->data()) || !special.DropSpecialFigureParameters(0, 1)) {
    return false;
  }
  const uint8_t* plain = special.GetRecord();
  // The size is worked out anew, because the record without its parameters need not be as long as
  // the one read.
  record->assign(plain, plain + figures::RecordByteSize(document->GetStore(), plain));
  return true;
}

bool IsFrameKind(int kind) {
  using shared::FigureKind;
  return kind == static_cast<int>(FigureKind::PasteFrame) ||
         kind == static_cast<int>(FigureKind::OleFrame) ||
         kind == static_cast<int>(FigureKind::ImageFrame);
}

bool HoldTexts(const shared::PageSetRecord& pageSet, std::vector<uint8_t>* record) {
  const FDMPAGESET set = ToStorePageSet(pageSet);
  return textarea::KeepTextInRecord(&set, record);
}

bool CarriesGroupInfo(const uint8_t* composite) {
  // A flag word of 0x10 gives false, while 0x11 leaves 0x01 after the mask and gives true.
  return (shared::ReadU16LE(composite + figures::kCompositeAttachedKeysAt) & ~kKeptBlockBit) != 0;
}

}  // namespace command_records
