// CDotAppearance: the macro object of a point figure's appearance (colour,
// dot style 1-9, dot size 1-4). The application keeps the current dot
// appearance and its change, search and replace twins, and lends them to
// the document that asks; the selection merges the selected points into the
// change twin. -1 in any value means not set.
#pragma once

#include <cstdint>

#include "com/Guid.h"
#include "shared/Binding.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class IAttributeDocument;

inline constexpr IID IID_IDotAppearance = com::MakeGuid("9A4C51E0-9C56-11D1-AFE5-0060976E8297");

class CDotAppearance : public CCmdTarget {
  DECLARE_DYNCREATE(CDotAppearance)

 public:
  static constexpr uint32_t kDefaultColor = 0;
  static constexpr int16_t kDefaultDotStyle = 2;
  static constexpr int16_t kDefaultWeight = 1;
  static constexpr int16_t kNotSet = -1;
  // While the dot style is this one, the document keeps an update code
  // posted that tells the core of it.
  static constexpr int16_t kNoticedDotStyle = 1;
  static constexpr uint32_t kDotStyleUpdateCode = 0x2020097;

  CDotAppearance();
  ~CDotAppearance() override;

  IAttributeDocument* m_pDocument = nullptr;
  uint32_t m_color = kDefaultColor;
  int16_t m_dotStyle = kDefaultDotStyle;
  int16_t m_weight = kDefaultWeight;

  void SetDocument(IAttributeDocument* document) { m_pDocument = document; }
  // Takes colour, dot style and dot size of other.
  void CopyFrom(const CDotAppearance& other) {
    m_color = other.m_color;
    m_dotStyle = other.m_dotStyle;
    m_weight = other.m_weight;
  }
  // Takes each value of other that is set.
  void AssignSetValues(const CDotAppearance& other);
  // Each value that differs from other's becomes -1; false when none is
  // left set.
  bool MergeWith(const CDotAppearance& other);

  void GetDotStyle(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetDotStyle(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetWeight(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetWeight(shared::ArgFrame* frame, shared::ScriptValue* result);

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CDotAppearance* CreateDotAppearanceObject(IAttributeDocument* document);
