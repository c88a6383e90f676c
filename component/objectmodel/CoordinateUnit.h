// CCoordinateUnit: the document's coordinate system as macros see it (unit, origin, axis
// directions). Each document makes its own on the first request.
//
// So far the object is bound to its document and no more; its members by
// name come with the object model.
#pragma once

#include "zidu/CmdTarget.h"

class CDravDoc;

class CCoordinateUnit : public CCmdTarget {
  DECLARE_DYNCREATE(CCoordinateUnit)

 public:
  CCoordinateUnit();
  ~CCoordinateUnit() override;

  CDravDoc* m_pDocument = nullptr;
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CCoordinateUnit* CreateCoordinateUnitObject(CDravDoc* document);
