// The document's part of data transfer: temporary storages and the formats
// it offers for the figures of a data source.
#include "DravDoc.h"
#include "com/Storage.h"
#include "zidu/OleDataSource.h"

namespace {

constexpr DWORD kTempStorageMode =
    STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE;

}  // namespace

int CDravDoc::CreateTempStorage(IStorage** storage) {
  if (!storage) return 1;
  *storage = nullptr;
  return FAILED(StgCreateDocfile(nullptr, kTempStorageMode, 0, storage)) || !*storage ? 1 : 0;
}

int CDravDoc::OfferSelectionData(COleDataSource* source, const FDMRECT&, int link) {
  if (!source) return 0;
  const CLIPFORMAT offered[] = {CF_DIB, CF_METAFILEPICT, m_cfEmbedSource, m_cfEmbeddedObject};
  for (CLIPFORMAT format : offered) {
    if (format) source->DelayRenderData(format);
  }
  if (link && m_cfLinkSource) source->DelayRenderData(m_cfLinkSource);
  return 1;
}
