// CArrowStyle: the macro object of a line's arrowheads (which ends, head
// style, length and angles, dot size). The application keeps two: the input
// arrow style and the change arrow style.
//
// This holds the values the core's settings records exchange, with their
// defaults; the object's members come with the object model.
#pragma once

#include <cstdint>

#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class CDravDoc;

inline constexpr IID IID_IArrowStyle = com::MakeGuid("205228D7-F42D-11D3-BBF9-00E0290F0CA4");

class CArrowStyle : public CCmdTarget {
  DECLARE_DYNCREATE(CArrowStyle)

 public:
  CArrowStyle();
  ~CArrowStyle() override;

  CDravDoc* m_pDocument = nullptr;

  int16_t m_arrowSide = 1;
  int16_t m_headStyle = 1;
  double m_headLength = 3.0;
  double m_headAngle1 = 45.0;
  double m_headAngle2 = 90.0;
  int16_t m_dotSize = 10;  // tenths
  int16_t m_headSide = 1;
  int16_t m_arrowInsWay = 1;

 public:
  // The object by name. Least form: its members come with the object's
  // own by-name work; until then it answers none.
  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CArrowStyle* CreateArrowStyleObject(CDravDoc* document);
