/*
 * Reads the first selected figure's whole record, lays it out again through a temporary measure
 * line object and puts the result back under the same number. Every step that can fail returns 0,
 * and the write comes after the last of the layout steps. Two facts about the stored record, its
 * size and its plane byte, are taken before the rebuild because the steps after it depend on them.
 */
#include "edit/MeasureLineRebuildCommand.h"

#include <algorithm>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "edit/CommandRecords.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/MeasureLineFigure.h"
#include "interaction/Selection.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"

namespace {

// A selection item whose number has bit 15 set names no figure of the page.
constexpr int kRebuildNoFigureBit = 0x8000;
// The draw-mode bits of the kind word, which a stored measure line has
// clear.
constexpr uint16_t kRebuildDrawModeBits = 0x0300;

}  // namespace

int CMeasureLineRebuildCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!document || !target || target->GetCount() == 0) return 0;
  const CSelectionItem* item = target->GetItemAt(0);
  if (!item || item->GetChildCount() == 0) return 0;
  const int number = item->GetNumber();
  if (number & kRebuildNoFigureBit) return 0;
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  std::vector<uint8_t> record(shared::kMaxCompositeBytes);
  if (document->ReadFigureFrom(&pageSet, page, number, record.data(),
                               static_cast<int>(record.size()), FDM_PART_WHOLE) != 1) {
    return 0;
  }
  // Taken before the rebuild, since this size later decides between replacing in place and
  // rewriting.
  const uint32_t oldSize = figures::RecordByteSize(document->GetStore(), record.data());
  const uint8_t plane = record[figures::kPlaneAt];

  CMeasureLineFigure figure;
  figure.SetDocument(document);
  if (!figure.SetRecord(record.data())) return 0;
  figure.LoadSettings(record.data());
  const CMLineSetup* change = document->GetChangeMLineSetup();
  // With any other AutoValue2 the picked part need not be a label, and the figure is only measured
  // again.
  if (change && change->m_autoValue2 == 1) {
    const int label = figure.SegmentOfLabelFrame(item->Children().front()->GetNumber());
    if (label < 0) return 0;
    char text[figures::kMeasureLabelBytes] = {};
    // At most one byte less than the buffer is copied, so a longer text is cut and the zero at the
    // end stays.
    std::copy_n(change->m_autoValueChar2.begin(),
                std::min<size_t>(change->m_autoValueChar2.size(), sizeof text - 1), text);
    figure.SetLabelText(label, text);
    // The label keeps the given text when the figure measures again.
    figure.SetCustomText(true);
  }
  if (!figure.Remeasure(false, true)) return 0;

  uint8_t* rebuilt = figure.GetRecord();
  // Only the two masked bits change: a kind word of 0x0312 would become 0x0012.
  shared::PutU16LE(rebuilt + figures::kKindWordAt,
                   static_cast<uint16_t>(shared::ReadU16LE(rebuilt + figures::kKindWordAt) &
                                         ~kRebuildDrawModeBits));
  rebuilt[figures::kCompositeSubtypeAt] = figures::kMeasureLine;
  rebuilt[figures::kPlaneAt] = plane;
  const bool written = figures::RecordByteSize(document->GetStore(), rebuilt) == oldSize
                           ? document->ReplaceFigureIn(&pageSet, page, number, rebuilt) == 1
                           : document->RewriteFigure(&pageSet, page, number, rebuilt);
  if (!written) return 0;
  FdmRefreshFigure(document->GetStore(), rebuilt, 1);
  // The bounds start with two little-endian 32-bit values, x and then y, so the last input point
  // becomes their first corner.
  const uint8_t* box = rebuilt + figures::kCompositeBoundsAt;
  document->SetLastPoint(FDMPOINT{shared::ReadI32LE(box), shared::ReadI32LE(box + 4)});
  target->InvalidateRegions();
  return 1;
}
