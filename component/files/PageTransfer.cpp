#include "files/PageTransfer.h"

#include <vector>

#include "bwfdm/FdmStore.h"
#include "files/DocumentFileContext.h"
#include "geometry/PlaneMasks.h"
#include "shared/DocumentError.h"
#include "shell/DravDoc.h"

namespace {

constexpr int kSlotsPastNormal = 108;    // one past the last normal page
constexpr int kSlotsPastBackground = 9;  // one past the last background page
constexpr int kPageCopyBufferBytes = 28000;
constexpr LONG kAnswerCancel = 4;
constexpr LONG kAnswerNone = -1;
constexpr LONG kAnswerOk = 1;

bool IsBackground(int page) { return page >= 1 && page <= page_transfer::kBackgroundPages; }

int FigureCount(HFDM store, const FDMPAGESET& set, int slot) {
  return FdmGetFigureCount(store, &set, slot);
}

bool CopySlot(HFDM store, const FDMPAGESET& from, int fromSlot, const FDMPAGESET& to, int toSlot) {
  const int count = FigureCount(store, from, fromSlot);
  if (count <= 0) return true;
  std::vector<uint8_t> record(kPageCopyBufferBytes);
  for (int n = 0; n < count; ++n) {
    if (!FdmSelectPage(store, &from, fromSlot)) return false;
    const int bytes = FdmReadFigure(store, n, record.data(), kPageCopyBufferBytes, FDM_PART_WHOLE);
    if (bytes <= 0 || !FdmSelectEditPage(store, &to, toSlot) ||
        !FdmAppendFigure(store, record.data())) {
      return false;
    }
  }
  return true;
}

}  // namespace

UsedPages CountUsedPages(const DocumentFileContext& context, const shared::PageSetRecord& set) {
  HFDM store = context.document->FigureStore();
  const FDMPAGESET pages = ToStorePageSet(set);
  UsedPages used;
  for (int page = 1; page <= page_transfer::kLastSlot; ++page) {
    if (FigureCount(store, pages, page) <= 0) continue;
    if (IsBackground(page)) {
      used.background = page;
    } else {
      used.normal = page - page_transfer::kBackgroundPages;
    }
  }
  return used;
}

int CountAndRange(DocumentFileContext& context, const shared::PageSetRecord& loaded) {
  const UsedPages used = CountUsedPages(context, loaded);
  context.options->pageCount = used.normal;
  context.options->backgroundPageCount = used.background;
  DeriveRanges(context);
  return 1;
}

void DeriveRanges(DocumentFileContext& context) {
  DocumentTransferOptions& o = *context.options;
  if (o.pageSet) {
    const UsedPages target = CountUsedPages(context, *o.pageSet);
    o.usedPageCount = target.normal;
    o.usedBackgroundPageCount = target.background;
  }
  switch (o.transferKind) {
    case transfer_kind::kWholeDocument:
      o.firstPage = 1;
      o.lastPage = o.pageCount + page_transfer::kBackgroundPages;
      o.inputPage = 1;
      return;
    case transfer_kind::kArea:
    case transfer_kind::kPages:
    case transfer_kind::kOverlapInsert:
      break;
    default:
      return;
  }
  if (!o.firstPage || !o.lastPage) ThrowDocumentError(page_transfer::kErrNoRange);
  const bool background = IsBackground(o.firstPage);
  const int lastLoaded =
      background ? o.backgroundPageCount : o.pageCount + page_transfer::kBackgroundPages;
  if (o.firstPage > lastLoaded) ThrowDocumentError(page_transfer::kErrPageNotInFile);
  if (o.lastPage > lastLoaded) o.lastPage = lastLoaded;
  int room = 0;
  if (o.transferKind != transfer_kind::kPages) {
    room = (background ? kSlotsPastBackground : kSlotsPastNormal) - o.inputPage;
  } else {
    const int used = background ? o.usedBackgroundPageCount : o.usedPageCount;
    if (used >= (background ? page_transfer::kBackgroundPages : page_transfer::kNormalPages)) {
      ThrowDocumentError(page_transfer::kErrDocumentFull);
    }
    const int lastUsedSlot = background ? used : used + page_transfer::kBackgroundPages;
    const int free =
        (background ? page_transfer::kBackgroundPages : page_transfer::kNormalPages) - used;
    room = o.inputPage > lastUsedSlot
               ? (background ? kSlotsPastBackground : kSlotsPastNormal) - o.inputPage
               : free;
  }
  if (o.lastPage - o.firstPage + 1 <= room) return;
  const LONG answer = context.document->FireInquire(page_transfer::kAskRangeCut,
                                                    page_transfer::kButtonsRangeCut, kAnswerOk);
  if (answer == kAnswerCancel || answer == kAnswerNone)
    ThrowDocumentError(page_transfer::kErrCancelled);
  o.lastPage = o.firstPage + room - 1;
}

int MergeLoadedPages(DocumentFileContext& context, const shared::PageSetRecord& loaded,
                     const shared::PageSetRecord& target) {
  const DocumentTransferOptions& o = *context.options;
  HFDM store = context.document->FigureStore();
  const FDMPAGESET from = ToStorePageSet(loaded);
  const FDMPAGESET to = ToStorePageSet(target);
  if (o.transferKind == transfer_kind::kWholeDocument) {
    for (int slot = 1; slot <= o.backgroundPageCount; ++slot) {
      if (!CopySlot(store, from, slot, to, slot)) return 0;
    }
    for (int j = 0; j < o.pageCount; ++j) {
      const int slot = page_transfer::kBackgroundPages + 1 + j;
      if (!CopySlot(store, from, slot, to, slot)) return 0;
    }
    return 1;
  }
  int targetSlot = o.inputPage;
  for (int slot = o.firstPage; slot <= o.lastPage && targetSlot <= page_transfer::kLastSlot;
       ++slot) {
    if (FigureCount(store, from, slot) <= 0) continue;
    if (!CopySlot(store, from, slot, to, targetSlot++)) return 0;
  }
  return 1;
}
