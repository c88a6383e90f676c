/*
 * Replaces the selected figures with one image frame. Execute copies their records to a scratch
 * page, has that page rasterized, reads the frame back as its figure 0 and shifts it to the
 * selection's region. Only then are the originals deleted and the frame inserted in the real page.
 * Page, region, count and highest number are taken before the deletion, because the insertion
 * still needs them.
 */
#include "edit/ConvertToPictureCommand.h"

#include <algorithm>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "edit/AttributeRecordWalk.h"
#include "edit/DeleteFiguresCommand.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "figures/FrameRecord.h"
#include "interaction/Selection.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/services/DocumentError.h"

namespace {

constexpr int kScratchPage = 1;
constexpr size_t kFrameBytes = 42;

// A one-page page set freed with the object, whatever happens.
class ScratchPageSet {
 public:
  explicit ScratchPageSet(CDravDoc* document) : document_(document) {
    document_->CreatePageSet(&set_, 1, 0);
  }
  ~ScratchPageSet() { document_->FreePageSet(&set_); }
  // A copy would free the same page set a second time.
  ScratchPageSet(const ScratchPageSet&) = delete;
  ScratchPageSet& operator=(const ScratchPageSet&) = delete;
  const shared::PageSetRecord& Get() const { return set_; }

 private:
  CDravDoc* document_;
  shared::PageSetRecord set_{};
};

}  // namespace

int CConvertToPictureCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!target || target->GetCount() == 0) ThrowDocumentError(kNoSelectionError);
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  FDMRECT region{};
  if (!target->GetRegion(&region)) ThrowDocumentError(kPictureFailedError);
  const int count = target->GetCount();
  int last = -1;
  uint8_t plane = 1;
  ScratchPageSet scratch(document);
  std::vector<uint8_t> record;
  for (const auto& item : target->Items()) {
    if (!attribute_walk::ReadWhole(document, pageSet, page, item->GetNumber(), &record) ||
        !document->AppendFigureTo(&scratch.Get(), kScratchPage, record.data())) {
      ThrowDocumentError(kPictureFailedError);
    }
    // Each pass overwrites the plane, so the last item in selection order decides, whatever its
    // number.
    plane = record[figures::kPlaneAt];
    last = std::max(last, static_cast<int>(item->GetNumber()));
  }
  FigureRecordTool tool(document->FigureStore());
  tool.Bind(document);
  tool.RasterizePage(scratch.Get(), kScratchPage);
  std::vector<uint8_t> frame(kFrameBytes);
  if (document->ReadFigureFrom(&scratch.Get(), kScratchPage, 0, frame.data(),
                               static_cast<int>(frame.size()), FDM_PART_WHOLE) != 1) {
    ThrowDocumentError(kPictureFailedError);
  }
  // The frame moves so that its left and top are the region's.
  const int32_t dx = region.left - shared::ReadI32LE(frame.data() + figures::kFrameRectAt);
  const int32_t dy = region.top - shared::ReadI32LE(frame.data() + figures::kFrameRectAt + 4);
  // Even indexes are left and right, odd ones top and bottom, so the size stays. A frame 0, 0,
  // 100, 50 for a region starting at 30, 20 becomes 30, 20, 130, 70.
  for (int i = 0; i < 4; ++i) {
    uint8_t* at = frame.data() + figures::kFrameRectAt + 4 * i;
    shared::PutI32LE(at, shared::ReadI32LE(at) + (i % 2 == 0 ? dx : dy));
  }
  frame[figures::kPlaneAt] = plane;
  CDeleteFiguresCommand remove(document, 0);
  remove.SetTarget(target);
  if (!remove.Execute(nullptr)) ThrowDocumentError(edit_error::kCommandFailed);
  // This is the count of unselected figures below the highest selected one. For 3, 4 and 5 it is 5
  // - 3 + 1 = 3.
  const int number = last - count + 1;
  if (!document->InsertFigureTo(&pageSet, page, number, frame.data())) {
    ThrowDocumentError(kPictureFailedError);
  }
  target->RemoveAll();
  target->AddFigure(number, kItemAtTail, 1);
  target->InvalidateCaches();
  return 1;
}
