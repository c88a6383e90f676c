// CPages: the document's collection of pages. Each document makes its own on the first request.
//
// So far the object is bound to its document and no more; its members by
// name come with the object model.
#pragma once

#include "zidu/CmdTarget.h"

class CDravDoc;

class CPages : public CCmdTarget {
  DECLARE_DYNCREATE(CPages)

 public:
  CPages();
  ~CPages() override;

  CDravDoc* m_pDocument = nullptr;
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CPages* CreatePagesObject(CDravDoc* document);
