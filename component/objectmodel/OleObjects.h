// COLEObjects: the document's collection of its OLE objects (embedded and linked items, controls).
// Each document makes its own on the first request.
//
// So far the object is bound to its document and no more; its members by
// name come with the object model.
#pragma once

#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class CDravDoc;

inline constexpr IID IID_IOLEObjects = com::MakeGuid("205228DD-F42D-11D3-BBF9-00E0290F0CA4");

class COLEObjects : public CCmdTarget {
  DECLARE_DYNCREATE(COLEObjects)

 public:
  COLEObjects();
  ~COLEObjects() override;

  CDravDoc* m_pDocument = nullptr;

 public:
  // The object by name. Least form: its members come with the object's
  // own by-name work; until then it answers none.
  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
COLEObjects* CreateOLEObjectsObject(CDravDoc* document);
