// CCharStyle: the character style of text frames (fonts, size, decoration) that new text takes or
// that a change applies to the selection's text. The application keeps two: the input one and the
// change one.
//
// So far the object is bound to its document and no more; its members by
// name come with the object model.
#pragma once

#include <cstdint>

#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class CDravDoc;

inline constexpr IID IID_ICharStyle = com::MakeGuid("205228D9-F42D-11D3-BBF9-00E0290F0CA4");

class CCharStyle : public CCmdTarget {
  DECLARE_DYNCREATE(CCharStyle)

 public:
  CCharStyle();
  ~CCharStyle() override;

  CDravDoc* m_pDocument = nullptr;
  // The character size of text frames (their text-size unit); 0 until set.
  int32_t m_charSize = 0;
  // Decorations and their kinds (0 none), as the style's members give them.
  int16_t m_underLine = 0;
  int16_t m_upperLine = 0;
  int16_t m_charBorder = 0;
  int16_t m_strikeThrough = 0;
  int16_t m_pattern = 0;
  int16_t m_reverse = 0;
  int16_t m_openFace = 0;
  int16_t m_bold = 0;
  // Steps: italic slant 0-7, rotation 0-7 (of 45 degrees), horizontal and
  // vertical scaling 1-7 (25 x (step + 1) percent; 0 and 3 are 100 %).
  int16_t m_italic = 0;
  int16_t m_rotateAngle = 0;
  int16_t m_hScaling = 0;
  int16_t m_vScaling = 0;
  // Base shift in tenths of a point; spacing relative to the character
  // width (1) or absolute (0).
  int32_t m_baseShift = 0;
  int16_t m_relCharSpacing = 1;
  // 0x00BBGGRR.
  uint32_t m_charColor = 0;
  uint32_t m_decoColor = 0;

 public:
  // The object by name. Least form: its members come with the object's
  // own by-name work; until then it answers none.
  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CCharStyle* CreateCharStyleObject(CDravDoc* document);
