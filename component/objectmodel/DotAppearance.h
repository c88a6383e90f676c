// CDotAppearance: the macro object of a point figure's appearance (colour,
// dot style 1-9, dot size). The application keeps one as the input dot
// appearance and lends it to the document that asks.
//
// This holds the values the core's settings records exchange and copies
// them; merging and the object's members come with the object model.
#pragma once

#include <cstdint>

#include "zidu/CmdTarget.h"

class CDravDoc;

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
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CDotAppearance* CreateDotAppearanceObject(CDravDoc* document);
