#include "PageDrawingPass.h"

#include "DravDoc.h"
#include "PlaneMasks.h"
#include "bwfdm/FdmStore.h"

int RunPageDrawingPass(CDravDoc* document, const shared::PageSetRecord& pageSet, int page, HDC) {
  if (!document) return 0;
  FDMPAGESET set = ToStorePageSet(pageSet);
  return FdmSelectPage(document->GetStore(), &set, page) ? 1 : 0;
}
