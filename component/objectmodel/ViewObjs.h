// CViewObjs: the document's collection of view objects (the named display settings of the
// view-object table). Each document makes its own on the first request.
//
// So far the object is bound to its document and no more; its members by
// name come with the object model.
#pragma once

#include "zidu/CmdTarget.h"

class CDravDoc;

class CViewObjs : public CCmdTarget {
  DECLARE_DYNCREATE(CViewObjs)

 public:
  CViewObjs();
  ~CViewObjs() override;

  CDravDoc* m_pDocument = nullptr;
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CViewObjs* CreateViewObjsObject(CDravDoc* document);
