// CTransitionColor: one intermediate colour of a gradation as macros see it:
// its own copies of the entry's position (1-99) and colour, and the entry's
// 0-based place in the gradation's list. A put changes the copy and then
// the entry at that place; after the list changed the place may name
// another entry, or none, when the put stores the copy and raises the
// invalid-value error. The element keeps its gradation alive.
#pragma once

#include <cstdint>

#include "objectmodel/attributes/TransitionColors.h"
#include "com/Guid.h"
#include "shared/Binding.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class IAttributeDocument;
class CGradation;

inline constexpr IID IID_ITransitionColor = com::MakeGuid("95D57320-9C57-11D1-AFE5-0060976E8297");

class CTransitionColor : public CCmdTarget {
  DECLARE_DYNCREATE(CTransitionColor)

 public:
  CTransitionColor();
  ~CTransitionColor() override;

  IAttributeDocument* m_pDocument = nullptr;
  CGradation* m_pGradation = nullptr;
  int16_t m_position = 0;
  uint32_t m_color = 0;
  int16_t m_index = 0;

  // Binds the element to the entry at place of gradation's list.
  void Bind(IAttributeDocument* document, CGradation* gradation, int16_t place);

  void GetParent(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetColor(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetPosition(shared::ArgFrame* frame, shared::ScriptValue* result);

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()

 private:
  // The list entry at the element's place; null when there is none.
  TransitionColorEntry* Entry();
};
