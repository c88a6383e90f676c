// CCharStyle: the character style of text frames (fonts, size, decoration) that new text takes or
// that a change applies to the selection's text. The application keeps two: the input one and the
// change one.
//
// So far the object is bound to its document and no more; its members by
// name come with the object model.
#pragma once

#include <cstdint>

#include "zidu/CmdTarget.h"

class CDravDoc;

class CCharStyle : public CCmdTarget {
  DECLARE_DYNCREATE(CCharStyle)

 public:
  CCharStyle();
  ~CCharStyle() override;

  CDravDoc* m_pDocument = nullptr;
  // The character size of text frames (their text-size unit); 0 until set.
  int32_t m_charSize = 0;
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CCharStyle* CreateCharStyleObject(CDravDoc* document);
