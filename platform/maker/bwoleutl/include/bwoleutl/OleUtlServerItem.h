// COleUtlServerItem: the server item of the maker's OLE framework library:
// the part of a document that renders it for a container and answers the
// container's verbs and extent requests, as a whole document (an embedded
// item) or as a place inside it (a link item).
//
// This is the least form the documents built on COleUtlDoc need: an item
// joins its document's list of server items when it is made and leaves it
// when destroyed; data requests, extents and verbs go to the virtual
// operations below, whose defaults refuse all but the descriptors. The
// document makes its items through its item-creation hook
// (COleUtlDoc::CreateServerItem).
#pragma once

#include "com/DataObject.h"
#include "zidu/CmdTarget.h"
#include "zidu/ZString.h"

class COleUtlDoc;

class COleUtlServerItem : public CCmdTarget {
  DECLARE_DYNAMIC(COleUtlServerItem)

 public:
  explicit COleUtlServerItem(COleUtlDoc* document);
  ~COleUtlServerItem() override;

  COleUtlDoc* GetDocument() const { return m_pDocument; }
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

 private:
  friend class COleUtlDoc;
  COleUtlDoc* m_pDocument;
  BOOL m_bConnected = FALSE;
};

// The library's state test of a server item: whether its object has to be
// released before the item renders contents other than its document's own.
// It has while a container is connected to it, since the container would
// otherwise take the borrowed contents as the item's. Null answers FALSE.
BOOL OleUtlMustReleaseItem(const COleUtlServerItem* item);
// Releases the item's object: the container's connection to it is dropped.
// Null does nothing.
void OleUtlReleaseItem(COleUtlServerItem* item);
