// CAsLines: the document's collection of assist lines (the records of the assist-line table). Each
// document makes its own on the first request.
//
// So far the object is bound to its document and no more; its members by
// name come with the object model.
#pragma once

#include "zidu/CmdTarget.h"

class CDravDoc;

class CAsLines : public CCmdTarget {
  DECLARE_DYNCREATE(CAsLines)

 public:
  CAsLines();
  ~CAsLines() override;

  CDravDoc* m_pDocument = nullptr;
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CAsLines* CreateAsLinesObject(CDravDoc* document);
