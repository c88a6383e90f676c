// CStringSetup: the settings of searching and replacing text in text frames. The application keeps
// one.
//
// So far the object is bound to its document and no more; its members by
// name come with the object model.
#pragma once

#include "zidu/CmdTarget.h"

class CDravDoc;

class CStringSetup : public CCmdTarget {
  DECLARE_DYNCREATE(CStringSetup)

 public:
  CStringSetup();
  ~CStringSetup() override;

  CDravDoc* m_pDocument = nullptr;
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CStringSetup* CreateStringSetupObject(CDravDoc* document);
