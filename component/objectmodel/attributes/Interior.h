// CInterior: how a closed figure is filled: the interior type (1 a pattern
// fill, 2 a gradation fill), the fill style, whether the outline frame is
// shown, how arcs are closed for filling, and the pattern and gradation it
// holds. The application keeps one as the current interior and twins for
// changing, searching and replacing, and lends them to documents; figures
// read their own interior into one.
//
// A new interior has type 0, fill style 1, display frame 1, arc fill mode 1.
// -1 in any value means not set.
//
// Every changed fill value (here and in the pattern, user pattern,
// gradation and transition colours) sets the fill bit of the document's
// pending attribute-change word.
#pragma once

#include <cstdint>

#include "objectmodel/attributes/Gradation.h"
#include "objectmodel/attributes/HeldObject.h"
#include "objectmodel/attributes/Pattern.h"
#include "com/Guid.h"
#include "shared/Binding.h"
#include "shared/InterfacePart.h"

class IAttributeDocument;

inline constexpr IID IID_IInterior = com::MakeGuid("3D5322E0-9C57-11D1-AFE5-0060976E8297");

class CInterior : public CCmdTarget {
  DECLARE_DYNCREATE(CInterior)

 public:
  static constexpr int16_t kPatternInterior = 1;
  static constexpr int16_t kGradationInterior = 2;
  static constexpr int16_t kNotSet = -1;

  CInterior();
  ~CInterior() override;

  IAttributeDocument* m_pDocument = nullptr;
  int16_t m_interiorType = 0;
  int16_t m_fillStyle = 1;
  int16_t m_displayFrame = 1;
  int16_t m_arcFillMode = 1;
  int16_t m_ownerKind = 0;

  CPattern& Pattern() const { return *pattern_; }
  CGradation& Gradation() const { return *gradation_; }

  // Binds the interior, its pattern and user pattern, its gradation and the
  // gradation's collection to document.
  void SetDocument(IAttributeDocument* document);
  void CopyFrom(const CInterior& other);
  void AssignSetValues(const CInterior& other);
  // Differing values become -1 and the pattern and gradation are merged;
  // true while any of the four values is set or either merge answers true.
  bool MergeWith(const CInterior& other);
  bool Equals(const CInterior& other) const;
  // Each set criterion must equal; the pattern must match for a pattern
  // interior, the gradation for a gradation interior.
  bool Matches(const CInterior& criteria) const;

  void GetPattern(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetGradation(shared::ArgFrame* frame, shared::ScriptValue* result);

 private:
  HeldObject<CPattern> pattern_;
  HeldObject<CGradation> gradation_;

 public:
  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

// A new interior (with pattern, user pattern, gradation and collection)
// bound to document, holding the caller's reference; std::bad_alloc when
// it cannot be made.
CInterior* CreateInteriorObject(IAttributeDocument* document);
