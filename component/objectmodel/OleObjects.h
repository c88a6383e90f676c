// COLEObjects: the document's collection of its OLE objects (embedded and linked items, controls).
// Each document makes its own on the first request.
//
// So far the object is bound to its document and no more; its members by
// name come with the object model.
#pragma once

#include "zidu/CmdTarget.h"

class CDravDoc;

class COLEObjects : public CCmdTarget {
  DECLARE_DYNCREATE(COLEObjects)

 public:
  COLEObjects();
  ~COLEObjects() override;

  CDravDoc* m_pDocument = nullptr;
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
COLEObjects* CreateOLEObjectsObject(CDravDoc* document);
