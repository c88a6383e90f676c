// CAsLines: the document's collection of assist lines (the records of the assist-line table). Each
// document makes its own on the first request.
//
// So far the object is bound to its document and no more; its members by
// name come with the object model.
#pragma once

#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class CDravDoc;

inline constexpr IID IID_IAsLines = com::MakeGuid("305988E0-3B37-11CF-AD20-0020AF9AAFFE");

class CAsLines : public CCmdTarget {
  DECLARE_DYNCREATE(CAsLines)

 public:
  CAsLines();
  ~CAsLines() override;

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
CAsLines* CreateAsLinesObject(CDravDoc* document);
