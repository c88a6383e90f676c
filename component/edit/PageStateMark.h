// The state bits (page flags 1-3) a page carries while an edit takes figures
// from it or moves them about on it: set when the mark is made, cleared on
// every way out, an exception included.
#pragma once

#include <cstdint>

#include "bwfdm/FdmStore.h"
#include "geometry/PlaneMasks.h"
#include "shared/PageSetRecord.h"
#include "shell/DravDoc.h"

class PageStateMark {
 public:
  static constexpr int kStateBits = 7;

  PageStateMark(CDravDoc* document, const shared::PageSetRecord& pageSet, int16_t page)
      : store_(document->GetStore()), pageSet_(ToStorePageSet(pageSet)), page_(page) {
    FdmSetPageFlags(store_, &pageSet_, page_, 1, kStateBits);
  }
  ~PageStateMark() { FdmSetPageFlags(store_, &pageSet_, page_, 0, kStateBits); }
  PageStateMark(const PageStateMark&) = delete;
  PageStateMark& operator=(const PageStateMark&) = delete;

 private:
  HFDM store_;
  FDMPAGESET pageSet_;
  int16_t page_;
};
