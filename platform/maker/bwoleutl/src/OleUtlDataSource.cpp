/*
 * Fills a format request from the data cached for it, and asks the base class to render only when
 * nothing is cached.
 */
#include "bwoleutl/OleUtlDataSource.h"

IMPLEMENT_DYNAMIC(COleUtlDataSource, COleDataSource)

BOOL COleUtlDataSource::RenderData(LPFORMATETC formatEtc, LPSTGMEDIUM medium) {
  if (!formatEtc || !medium) return FALSE;
  if (GetCachedData(formatEtc, medium)) return TRUE;
  return COleDataSource::OnRenderData(formatEtc, medium);
}

BOOL COleUtlDataSource::OnRenderData(LPFORMATETC formatEtc, LPSTGMEDIUM medium) {
  return RenderData(formatEtc, medium);
}
