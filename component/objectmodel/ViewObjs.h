// CViewObjs: the document's collection of view objects (the named display settings of the
// view-object table). Each document makes its own on the first request.
//
// So far the object is bound to its document and no more; its members by
// name come with the object model.
#pragma once

#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class CDravDoc;

inline constexpr IID IID_IViewObjs = com::MakeGuid("205228F7-F42D-11D3-BBF9-00E0290F0CA4");

class CViewObjs : public CCmdTarget {
  DECLARE_DYNCREATE(CViewObjs)

 public:
  CViewObjs();
  ~CViewObjs() override;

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
CViewObjs* CreateViewObjsObject(CDravDoc* document);
