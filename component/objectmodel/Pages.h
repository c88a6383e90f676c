// CPages: the document's collection of pages. Each document makes its own on the first request.
//
// So far the object is bound to its document and no more; its members by
// name come with the object model.
#pragma once

#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class CDravDoc;

inline constexpr IID IID_IPages = com::MakeGuid("205228BB-F42D-11D3-BBF9-00E0290F0CA4");

class CPages : public CCmdTarget {
  DECLARE_DYNCREATE(CPages)

 public:
  CPages();
  ~CPages() override;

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
CPages* CreatePagesObject(CDravDoc* document);
