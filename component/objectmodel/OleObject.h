// COLEObject: one OLE item of the document as macros see it (41 members by
// name): its frame rectangle in the user unit, icon, link, verbs, stacking
// order, selection and conversion. Made per request; it does not own the
// item.
//
// The object holds its collection rather than the document, and the item
// together with the number its container gave it: once the document is
// gone every member raises 0x20209B9, and once the item has left the
// document's container the object acts as one without item.
//
// Not built yet: waits for the picture conversion of the document's OLE
// support. Until then ConvertToFigure's three conversions raise 0x2020BC2.
#pragma once

#include <cstdint>

#include "objectmodel/attributes/HeldObject.h"
#include "objectmodel/OleObjects.h"
#include "com/Dispatch.h"
#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class CDravDoc;
class COleUtlItem;

inline constexpr IID IID_IOLEObject = com::MakeGuid("205228DF-F42D-11D3-BBF9-00E0290F0CA4");

class COLEObject : public CCmdTarget {
  DECLARE_DYNCREATE(COLEObject)

 public:
  COLEObject();
  ~COLEObject() override;

  // The collection's document; null once the document is gone.
  CDravDoc* GetDocument() const;
  COLEObjects* GetCollection() const { return parent_.get(); }
  // The item while the document's container still holds it; else null.
  COleUtlItem* GetItem() const;

  // Passes an event of the item's running object on to macros: the
  // document's Delegate event with this object, the event's name, its
  // argument count and a collection of its arguments in declaration order
  // (by-reference ones as their values). Nothing without a document. What a
  // macro raises meanwhile passes on to the caller; std::bad_alloc when the
  // collection cannot be made.
  void FireEvent(const char16_t* name, const DISPPARAMS& params);

  // A value the component may set.
  int32_t m_value = 0;

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()

 private:
  friend COLEObject* CreateOLEObjectObject(COLEObjects* parent, COleUtlItem* item);
  HeldObject<COLEObjects> parent_;
  COleUtlItem* item_ = nullptr;
  int32_t itemNumber_ = 0;
};

// A new object bound to the collection and the item, holding the caller's
// reference and a reference on the collection; std::bad_alloc (the
// framework's memory exception) when it cannot be made.
COLEObject* CreateOLEObjectObject(COLEObjects* parent, COleUtlItem* item);
