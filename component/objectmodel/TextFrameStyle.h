// CTextFrameStyle: the style of text frames (frame shape, spacing, direction) that new frames take
// or that a change applies to the selected frames. The application keeps two: the input one and the
// change one.
//
// So far the object is bound to its document and no more; its members by
// name come with the object model.
#pragma once

#include "zidu/CmdTarget.h"

class CDravDoc;

class CTextFrameStyle : public CCmdTarget {
  DECLARE_DYNCREATE(CTextFrameStyle)

 public:
  CTextFrameStyle();
  ~CTextFrameStyle() override;

  CDravDoc* m_pDocument = nullptr;
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CTextFrameStyle* CreateTextFrameStyleObject(CDravDoc* document);
