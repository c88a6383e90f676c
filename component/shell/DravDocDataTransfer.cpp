// The document's part of data transfer: temporary storages and the formats
// it offers for the figures of a data source.
#include "shell/ContainerStreams.h"
#include "shell/DravDoc.h"
#include "com/Storage.h"
#include "zidu/OleDataSource.h"
#include "files/DocFileInfo.h"

namespace {

constexpr DWORD kTempStorageMode =
    STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE;

}  // namespace

int CDravDoc::CreateTempStorage(IStorage** storage) {
  if (!storage) return 1;
  *storage = nullptr;
  return FAILED(StgCreateDocfile(nullptr, kTempStorageMode, 0, storage)) || !*storage ? 1 : 0;
}

int CDravDoc::OfferSelectionData(COleDataSource* source, const FDMRECT& region, int link) {
  if (!source) return 0;
  const CLIPFORMAT delayed[] = {CF_DIB, CF_METAFILEPICT, m_cfEmbedSource, m_cfEmbeddedObject};
  for (CLIPFORMAT format : delayed) source->DelayRenderData(format);
  const RECT rect{region.left, region.top, region.right, region.bottom};
  int cached = 0;
  // The descriptors name the region's page (and, for a link, the region
  // itself) so that a receiver can tell what it got.
  auto cacheDescriptor = [&](CLIPFORMAT format, const std::string& itemName) {
    HGLOBAL descriptor = MakeItemDescriptor(WideOfAnsi(itemName.c_str()).c_str());
    cached = descriptor ? 1 : 0;
    if (descriptor) source->CacheGlobalData(format, descriptor);
  };
  cacheDescriptor(m_cfObjectDescriptor, FormatPageItemName(rect));
  if (link && figureEditExecution_ == 0 && !GetFileInfo().AreLinksForbidden()) {
    source->DelayRenderData(m_cfLinkSource);
    linkItemName_ = FormatRegionItemName(rect);
    cacheDescriptor(m_cfLinkSourceDescriptor, linkItemName_);
  }
  return cached;
}
