// COleUtlServerItem: the server item of the maker's OLE framework library:
// the part of a document that renders it for a container and answers the
// container's verbs and extent requests, as a whole document (an embedded
// item) or as a place inside it (a link item).
//
// An item joins its document's list of server items when it is made and
// leaves it when destroyed. Containers reach it through its IOleObject
// (verbs, extents, advise sinks) and IDataObject (data requests), which go
// to the virtual operations below, whose defaults refuse all but the
// descriptors. The document makes its embedded item through its
// item-creation hook (COleUtlDoc::CreateServerItem) and a link item for an
// item name through COleUtlDoc::OnGetLinkedItem. An item whose document has let it go
// answers its containers OLE_E_NOTRUNNING.
#pragma once

#include "com/AdviseSink.h"
#include "com/DataObject.h"
#include "com/OleControl.h"
#include "zidu/CmdTarget.h"
#include "zidu/ZString.h"

class COleUtlDoc;

// The object no longer runs: its document let the item go.
inline constexpr HRESULT OLE_E_NOTRUNNING = MakeHResult(0x80040005u);

class COleUtlServerItem : public CCmdTarget {
  DECLARE_DYNAMIC(COleUtlServerItem)

 public:
  explicit COleUtlServerItem(COleUtlDoc* document);
  ~COleUtlServerItem() override;

  COleUtlDoc* GetDocument() const { return m_pDocument; }
  // The name the item has in its document (the item of the item moniker
  // composed after the document's moniker); empty for the embedded item.
  const CString& GetItemName() const { return m_strItemName; }
  void SetItemName(const CString& name) { m_strItemName = name; }
  // A linked item: any item but its document's embedded item.
  BOOL IsLinkedItem() const;
  // Tells the containers advised on the item that its data and its
  // content view changed.
  void NotifyChanged();
  // Tells the containers advised on the item that its document was saved.
  void NotifySaved() { m_adviseHolder.SendOnSave(); }
  // The document updates its items (COleUtlDoc::UpdateAllItems): the
  // default tells the item's containers of the change.
  virtual void OnUpdate() { NotifyChanged(); }
  // Whether a container is connected to the item (set by whoever connects
  // it; a new item is not).
  BOOL IsConnected() const { return m_bConnected; }
  void SetConnected(BOOL connected) { m_bConnected = connected; }

  // S_OK when the item renders the format; DV_E_FORMATETC by default.
  virtual HRESULT QueryGetData(const FORMATETC* format);
  // Fills the medium. By default only the object and link source
  // descriptors of the whole object (index -1) in global memory: the
  // document's descriptor (COleUtlDoc::MakeItemDescriptor) with the item's
  // title as its source of copy, which is how a container learns the
  // item's name; E_OUTOFMEMORY when no block can be made; DV_E_FORMATETC
  // for anything else.
  virtual HRESULT RenderData(const FORMATETC* format, STGMEDIUM* medium);
  // The item's title; by default the title its document shows
  // (COleUtlDoc::GetTitleForContainer).
  virtual void GetItemTitle(CString& title);
  // Extents in HIMETRIC; E_NOTIMPL by default.
  virtual HRESULT SetExtent(DWORD aspect, SIZE* size);
  virtual HRESULT GetExtent(DWORD aspect, SIZE* size);
  // OLEOBJ_S_INVALIDVERB by default.
  virtual HRESULT DoVerb(LONG verb);

 protected:
  BEGIN_INTERFACE_PART(OleObject, IOleObject)
  HRESULT SetClientSite(IOleClientSite* site) override;
  HRESULT GetClientSite(IOleClientSite** site) override;
  HRESULT SetHostNames(LPCOLESTR app, LPCOLESTR object) override;
  HRESULT Close(DWORD saveOption) override;
  HRESULT DoVerb(LONG verb, MSG* msg, IOleClientSite* site, LONG index, HWND parent,
                 LPCRECT posRect) override;
  HRESULT GetUserClassID(CLSID* clsid) override;
  HRESULT SetExtent(DWORD aspect, SIZE* size) override;
  HRESULT GetExtent(DWORD aspect, SIZE* size) override;
  HRESULT GetMiscStatus(DWORD aspect, DWORD* status) override;
  HRESULT Advise(IAdviseSink* sink, DWORD* connection) override;
  HRESULT Unadvise(DWORD connection) override;
  END_INTERFACE_PART(OleObject)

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
  friend class COleUtlDoc;
  COleUtlDoc* m_pDocument;
  BOOL m_bConnected = FALSE;
  CString m_strItemName;
  IOleClientSite* m_pClientSite = nullptr;  // held
  com::OleAdviseHolder m_adviseHolder;
};

// The library's state test of a server item: whether its object has to be
// released before the item renders contents other than its document's own.
// It has while a container is connected to it, since the container would
// otherwise take the borrowed contents as the item's. Null answers FALSE.
BOOL OleUtlMustReleaseItem(const COleUtlServerItem* item);
// Releases the item's object: the container's connection to it is dropped.
// Null does nothing.
void OleUtlReleaseItem(COleUtlServerItem* item);
