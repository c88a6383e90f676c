// CArrowStyle: the macro object of a line's arrowheads: which ends carry a
// head (-1 not set, 0-4), the head's style (1-5), length, two angles in
// degrees, the size of a dot end (stored in tenths), the side (1-3) and the
// way the head is inserted (1-3). The application keeps the current arrow
// style and its change twin and lends them to the document that asks.
//
// Only a changed arrow side is recorded in the document's pending
// attribute-change word; the second head angle is checked against the
// head style and the first angle.
#pragma once

#include <cstdint>

#include "com/Guid.h"
#include "shared/Binding.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class IAttributeDocument;

inline constexpr IID IID_IArrowStyle = com::MakeGuid("205228D7-F42D-11D3-BBF9-00E0290F0CA4");

class CArrowStyle : public CCmdTarget {
  DECLARE_DYNCREATE(CArrowStyle)

 public:
  CArrowStyle();
  ~CArrowStyle() override;

  IAttributeDocument* m_pDocument = nullptr;
  int16_t m_arrowSide = 1;
  int16_t m_headStyle = 1;
  double m_headLength = 3.0;
  double m_headAngle1 = 45.0;
  double m_headAngle2 = 90.0;
  int16_t m_dotSize = 10;  // tenths
  int16_t m_headSide = 1;
  int16_t m_arrowInsWay = 1;

  // The arrow values of other; the document binding stays.
  void CopyFrom(const CArrowStyle& other) {
    m_arrowSide = other.m_arrowSide;
    m_headStyle = other.m_headStyle;
    m_headLength = other.m_headLength;
    m_headAngle1 = other.m_headAngle1;
    m_headAngle2 = other.m_headAngle2;
    m_dotSize = other.m_dotSize;
    m_headSide = other.m_headSide;
    m_arrowInsWay = other.m_arrowInsWay;
  }

  void SetHeadStyle(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetHeadAngle2(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetDotSize(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetDotSize(shared::ArgFrame* frame, shared::ScriptValue* result);

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CArrowStyle* CreateArrowStyleObject(IAttributeDocument* document);
