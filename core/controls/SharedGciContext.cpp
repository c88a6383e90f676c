#include "SharedGciContext.h"

#include "bwgci/GciDraw.h"

void CBxSharedGciContext::Enter() {
  if (users_++ == 0) context_ = GciCreateContext(nullptr);
}

void CBxSharedGciContext::Leave() {
  if (users_ == 0 || --users_ > 0 || !context_) return;
  GciDestroyContext(context_);
  context_ = nullptr;
}

HGCI CBxSharedGciContext::For(HDC dc) const {
  if (!context_) return nullptr;
  HDC attached = nullptr;
  if (!GciGetDC(context_, &attached) || !attached) {
    return GciAttachDC(context_, dc) ? context_ : nullptr;
  }
  return attached == dc ? context_ : nullptr;
}
