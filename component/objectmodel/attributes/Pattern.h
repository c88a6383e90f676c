// CPattern: the pattern fill of an interior: foreground and background
// colour, the pattern style (0 the user pattern, 1-90 the built-in
// hatchings) and transparency, with the user pattern it holds.
//
// A new pattern draws hatching 4 in black on white, opaque. -1 in any value
// (a colour reading as a negative 32-bit value) means not set.
#pragma once

#include <cstdint>

#include "objectmodel/attributes/HeldObject.h"
#include "objectmodel/attributes/UserPattern.h"
#include "com/Guid.h"
#include "shared/Binding.h"
#include "shared/InterfacePart.h"

class IAttributeDocument;
class CInterior;

inline constexpr IID IID_IPattern = com::MakeGuid("6B6C77F0-9C57-11D1-AFE5-0060976E8297");

class CPattern : public CCmdTarget {
  DECLARE_DYNCREATE(CPattern)

 public:
  static constexpr uint32_t kDefaultColor = 0;
  static constexpr uint32_t kDefaultBackgroundColor = 0xFFFFFF;
  static constexpr int16_t kDefaultPatternStyle = 4;
  static constexpr int16_t kUserPatternStyle = 0;
  static constexpr uint32_t kNotSetColor = 0xFFFFFFFF;
  static constexpr int16_t kNotSet = -1;

  CPattern();
  ~CPattern() override;

  IAttributeDocument* m_pDocument = nullptr;
  CInterior* m_pOwner = nullptr;
  uint32_t m_color = kDefaultColor;
  uint32_t m_backgroundColor = kDefaultBackgroundColor;
  int16_t m_patternStyle = kDefaultPatternStyle;
  int16_t m_transparent = 0;

  CUserPattern& UserPattern() const { return *userPattern_; }

  void SetDocument(IAttributeDocument* document);
  // The four values and the user pattern (flags and bitmaps).
  void CopyFrom(const CPattern& other);
  // Each value of other that is set; with other's style 0 also its user
  // pattern.
  void AssignSetValues(const CPattern& other);
  // Differing values become -1; style 0 on both sides becomes -1 when the
  // user patterns differ. True while any value is still set.
  bool MergeWith(const CPattern& other);
  // The four values equal and, for style 0, the user patterns.
  bool Equals(const CPattern& other) const;
  // Each set criterion must equal; a style criterion of 0 requires equal
  // user patterns.
  bool Matches(const CPattern& criteria) const;

  void GetUserPattern(shared::ArgFrame* frame, shared::ScriptValue* result);

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()

 private:
  HeldObject<CUserPattern> userPattern_;
};
