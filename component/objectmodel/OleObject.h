// COLEObject: one OLE item of the document as macros see it. Made per
// request; it holds plain pointers to its document, the document's view at
// creation (may be null), the item (null for a dead object) and the
// collection it came from, and does not own the item.
//
// Least form: the object is bound to its item and no more; its members by
// name come with the object model's own by-name work, and until then it
// answers none.
#pragma once

#include <cstdint>

#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class CDravDoc;
class CDravView;
class COLEObjects;
class COleUtlItem;

inline constexpr IID IID_IOLEObject = com::MakeGuid("205228DF-F42D-11D3-BBF9-00E0290F0CA4");

class COLEObject : public CCmdTarget {
  DECLARE_DYNCREATE(COLEObject)

 public:
  COLEObject();
  ~COLEObject() override;

  CDravDoc* m_pDocument = nullptr;
  CDravView* m_pView = nullptr;
  COleUtlItem* m_pItem = nullptr;
  COLEObjects* m_pParent = nullptr;
  // A value the component may set.
  int32_t m_value = 0;

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

// A new object bound to the document, view, item and collection, holding
// the caller's reference; std::bad_alloc (the framework's memory
// exception) when it cannot be made.
COLEObject* CreateOLEObjectObject(CDravDoc* document, CDravView* view, COleUtlItem* item,
                                  COLEObjects* parent);
