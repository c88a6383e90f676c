// CDotAppearance: the macro object of a point figure's appearance (colour,
// dot style 1-9, dot size). The application keeps one as the input dot
// appearance and lends it to the document that asks.
//
// This holds the values the core's settings records exchange and copies
// them; merging and the object's members come with the object model.
#pragma once

#include <cstdint>

#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class CDravDoc;

inline constexpr IID IID_IDotAppearance = com::MakeGuid("9A4C51E0-9C56-11D1-AFE5-0060976E8297");

class CDotAppearance : public CCmdTarget {
  DECLARE_DYNCREATE(CDotAppearance)

 public:
  CDotAppearance();
  ~CDotAppearance() override;

  CDravDoc* m_pDocument = nullptr;

  static constexpr uint32_t kDefaultColor = 0;
  static constexpr int16_t kDefaultDotStyle = 2;
  static constexpr int16_t kDefaultWeight = 1;

  uint32_t m_color = kDefaultColor;
  int16_t m_dotStyle = kDefaultDotStyle;
  int16_t m_weight = kDefaultWeight;

  // Takes colour, dot style and dot size of other.
  void CopyFrom(const CDotAppearance& other) {
    m_color = other.m_color;
    m_dotStyle = other.m_dotStyle;
    m_weight = other.m_weight;
  }

 public:
  // The object by name. Least form: its members come with the object's
  // own by-name work; until then it answers none.
  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CDotAppearance* CreateDotAppearanceObject(CDravDoc* document);
