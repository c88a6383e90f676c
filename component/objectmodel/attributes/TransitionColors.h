// CTransitionColors: the collection that shows a gradation's intermediate
// colours. The list itself belongs to the gradation (CGradation); this
// object adds, deletes, copies and compares its entries.
//
// An entry is a position between the gradation's two ends (1-99 percent;
// lists read from files may also hold 0 and 100) and a 24-bit colour; the
// list keeps the order of insertion.
#pragma once

#include <cstdint>
#include <vector>

#include "com/Guid.h"
#include "shared/Binding.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class IAttributeDocument;
class CGradation;

struct TransitionColorEntry {
  int16_t position = 0;
  uint32_t color = 0;
  bool operator==(const TransitionColorEntry&) const = default;
};
using TransitionColorList = std::vector<TransitionColorEntry>;

inline constexpr IID IID_ITransitionColors = com::MakeGuid("B70A2330-9C57-11D1-AFE5-0060976E8297");

class CTransitionColor;

class CTransitionColors : public CCmdTarget {
  DECLARE_DYNCREATE(CTransitionColors)

 public:
  // Add takes at most this many entries.
  static constexpr size_t kMaxEntries = 99;
  // The two ends of a gradation; copies leave entries at them out.
  static constexpr int16_t kStartPosition = 0;
  static constexpr int16_t kEndPosition = 100;

  CTransitionColors();
  ~CTransitionColors() override;

  IAttributeDocument* m_pDocument = nullptr;
  CGradation* m_pGradation = nullptr;
  // The list's count after the latest Add or Delete.
  int16_t m_lastCount = 0;

  // The gradation's list (empty without a gradation).
  const TransitionColorList& List() const;
  // Appends {position, colour} unless an entry has that position already
  // (its colour stays). The 0-based place of the entry with that position;
  // -1, nothing changed, when the list is full or there is no gradation.
  int Add(int16_t position, uint32_t color);
  // Removes the entry at a 1-based index; false for an index outside the
  // list.
  bool Delete(int index);
  void ClearList();
  // Empties the list, then takes a copy of each of other's entries whose
  // position is neither 0 nor 100.
  void CopyListFrom(const CTransitionColors& other);
  // Same count and, in order, the same positions and colours.
  bool ListEquals(const CTransitionColors& other) const;

  // A new element for the entry at a 0-based place; null past the list.
  CTransitionColor* NewElement(int place);
  TransitionColorList* MutableList();

  void NewEnum(shared::ArgFrame* frame, shared::ScriptValue* result);
  void Item(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetParent(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetCount(shared::ArgFrame* frame, shared::ScriptValue* result);
  void AddMember(shared::ArgFrame* frame, shared::ScriptValue* result);
  void DeleteMember(shared::ArgFrame* frame, shared::ScriptValue* result);

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};
