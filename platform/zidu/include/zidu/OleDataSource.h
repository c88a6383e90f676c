// COleDataSource: the offering side of data transfer, an IDataObject made of
// a list of offered formats. Each offer is either cached (the data source
// holds the medium and hands out copies: global memory, bitmaps and
// metafiles duplicated, streams and storages shared, see com::CopyStgMedium)
// or rendered on demand (delayed rendering: OnRenderData, whose default asks
// OnRenderGlobalData for global memory). A delayed offer is rendered the
// first time its data is asked for and the result is kept in the cache, so
// a format is rendered at most once.
//
// Offering a format again for the same aspect, index and an overlapping
// medium replaces the earlier offer (its cached medium is released).
// Without a FORMATETC an offer is for DVASPECT_CONTENT, index -1, and the
// medium given (CacheData), global memory (CacheGlobalData) or the format's
// own medium (DelayRenderData; see zidu/OleDataObject.h).
#pragma once

#include <vector>

#include "com/DragDrop.h"
#include "zidu/CmdTarget.h"

class COleDropSource;

class COleDataSource : public CCmdTarget {
  DECLARE_DYNAMIC(COleDataSource)

 public:
  COleDataSource();
  ~COleDataSource() override;

  // The data source takes the medium over.
  void CacheData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC formatEtc = nullptr);
  void CacheGlobalData(CLIPFORMAT format, HGLOBAL block, LPFORMATETC formatEtc = nullptr);
  void DelayRenderData(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);
  // Drops every offer, releasing the cached media.
  void Empty();

  // Puts the data source on the OLE clipboard, which takes over the
  // creator's reference (the object lives until the clipboard lets it go).
  // On failure the creator keeps its reference and gets the error.
  HRESULT SetClipboard();
  // The data source on the clipboard set by SetClipboard, or null.
  static COleDataSource* GetClipboardOwner();
  static void FlushClipboard();

  // Runs a drag of this data; the drop source defaults to a COleDropSource.
  // DROPEFFECT_NONE when the drag was cancelled, did not start or found no
  // target. The creator keeps its reference.
  DROPEFFECT DoDragDrop(DWORD effects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                        LPCRECT startRect = nullptr, COleDropSource* dropSource = nullptr);

  // Delayed rendering: fill the medium for the request (its tymed holds the
  // media the offer allows); TRUE when rendered. The default renders global
  // memory through OnRenderGlobalData.
  virtual BOOL OnRenderData(LPFORMATETC formatEtc, LPSTGMEDIUM medium);
  // Set *block to a new global block of the data; FALSE (the default) when
  // the format cannot be rendered.
  virtual BOOL OnRenderGlobalData(LPFORMATETC formatEtc, HGLOBAL* block);

  // A copy of the medium of a cached offer that serves the request (see
  // CacheData for what is copied and what shared); FALSE, the medium left
  // alone, when no offer serves it or the serving offer waits to be
  // rendered. Renderers use it to answer from what is already cached
  // without rendering anything.
  BOOL GetCachedData(LPFORMATETC formatEtc, LPSTGMEDIUM medium);

  BEGIN_INTERFACE_PART(DataObject, IDataObject)
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT QueryGetData(FORMATETC* format) override;
  HRESULT GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
  HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
  HRESULT DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
  HRESULT DUnadvise(DWORD connection) override;
  HRESULT EnumDAdvise(IEnumSTATDATA** advises) override;
  END_INTERFACE_PART(DataObject)
  DECLARE_INTERFACE_MAP()

 private:
  struct Offer {
    FORMATETC format;
    STGMEDIUM medium;  // TYMED_NULL while the offer waits to be rendered
  };

  void AddOffer(const FORMATETC& format, const STGMEDIUM& medium);
  Offer* FindOffer(const FORMATETC& request);
  HRESULT Render(const FORMATETC& request, LPSTGMEDIUM medium);

  std::vector<Offer> m_offers;
};
