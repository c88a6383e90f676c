// CGradation: the gradation of a fill: the colours at its centre and at its
// border, the centre in percent of the figure's box, its type and slant,
// and the intermediate colours (shown through CTransitionColors). An
// interior holds one; the slide setup holds one without an owner.
//
// A new gradation runs from yellow (65535) at the centre to white at the
// border, type 1, centre 0 %/0 %, slant 0, no intermediate colours. -1 in
// any value means not set: differing between figures, matching anything,
// or left unchanged when applied.
#pragma once

#include <cstdint>

#include "objectmodel/attributes/HeldObject.h"
#include "objectmodel/attributes/TransitionColors.h"
#include "com/Guid.h"
#include "shared/Binding.h"
#include "shared/InterfacePart.h"

class IAttributeDocument;
class CInterior;

inline constexpr IID IID_IGradation = com::MakeGuid("02C32E50-9C57-11D1-AFE5-0060976E8297");

class CGradation : public CCmdTarget {
  DECLARE_DYNCREATE(CGradation)

 public:
  static constexpr uint32_t kDefaultBorderColor = 0xFFFFFF;
  static constexpr uint32_t kDefaultCenterColor = 0x00FFFF;
  static constexpr uint32_t kNotSetColor = 0xFFFFFFFF;
  static constexpr int16_t kNotSet = -1;

  CGradation();
  ~CGradation() override;

  IAttributeDocument* m_pDocument = nullptr;
  CInterior* m_pOwner = nullptr;
  uint32_t m_borderColor = kDefaultBorderColor;
  uint32_t m_centerColor = kDefaultCenterColor;
  int16_t m_centerX = 0;
  int16_t m_centerY = 0;
  int16_t m_gradationType = 1;
  int16_t m_slantAngle = 0;
  TransitionColorList m_colorList;

  CTransitionColors& TransitionColors() const { return *transitionColors_; }
  int GetTransitionCount() const { return static_cast<int>(m_colorList.size()); }

  void SetDocument(IAttributeDocument* document);
  // Both colours, the shape values and the list (without entries at 0 and
  // 100); nothing for a null source.
  void CopyFrom(const CGradation* other);
  // Each of the six values of other that is set (not negative), and
  // other's list.
  void AssignSetValues(const CGradation& other);
  // Two groups: the shape (centre, type, slant) and the colours (both
  // colours and the list). A group that differs from other's is set to -1
  // (the list emptied). True when at least one group was equal.
  bool MergeWith(const CGradation& other);
  bool Equals(const CGradation& other) const;
  // Each set criterion must equal; the lists must be equal unless one of
  // this gradation's colours is not set.
  bool Matches(const CGradation& criteria) const;

  void GetTransitionColors(shared::ArgFrame* frame, shared::ScriptValue* result);

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()

 private:
  bool ShapeEquals(const CGradation& other) const;
  bool ColoursEqual(const CGradation& other) const;

  HeldObject<CTransitionColors> transitionColors_;
};

// A new gradation with its defaults bound to document, holding the caller's
// reference; std::bad_alloc when it cannot be made.
CGradation* CreateGradationObject(IAttributeDocument* document);
