/*
 * Keeps one graphics context alive while at least one user is counted and lends it out for
 * drawing. Enter creates it when the count leaves 0 and Leave destroys it when the count is back
 * at 0, so the two must be called in pairs. For ties it to a device context, and BxClipContextTo
 * narrows where it draws.
 */
#include "SharedGciContext.h"

#include <algorithm>

#include "bwgci/GciDraw.h"
#include "bwgci/GciFill.h"
#include "bwgci/GciMapping.h"

HGCI BxCreateControlContext() {
  HGCI context = GciCreateContext(nullptr);
  if (!context) return nullptr;
  static constexpr GciFontRecord kControlFont{{1, 1, 1, 1, 1, 0, 0, 0}};
  GciSetMapMode(context, GCI_MAP_PIXELS);
  GciSetFont(context, &kControlFont);
  return context;
}

void CBxSharedGciContext::Enter() {
  // The count rises even when creation fails, so context_ then stays null until the count has
  // returned to 0.
  if (users_++ == 0) context_ = BxCreateControlContext();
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

BOOL BxClipContextTo(HGCI context, const RECT& rect) {
  GciRegionDescription clip{GCI_REGION_CLIP,
                            std::max<LONG>(0, rect.right - rect.left),
                            std::max<LONG>(0, rect.bottom - rect.top),
                            0,
                            0,
                            0,
                            nullptr};
  clip.left = rect.left;
  clip.top = rect.top;
  HGCIOBJ region = nullptr;
  if (!GciCreateRegion(context, &clip, &region)) return FALSE;
  // The context keeps a copy: the region goes at once.
  GciSelectObject(context, region);
  GciReleaseObject(region);
  return TRUE;
}
