// CRange: the macro view of a document's current selection (46 members by
// name). It keeps nothing but its binding, the document and the document's
// selection manager: every member reads or changes the selection manager's
// current selection at the moment of the call. Page numbers are the macros'
// (the normal pages from 1, background pages from 1 - B up to 0), figure
// numbers count from 1, coordinates are in the document's user unit.
// Blend, EffectRoad, EffectRail, EffectPrivateRail, ChangePlane and
// SetLineWidth run their edit commands on the current selection.
#pragma once

#include <cstdint>

#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "shared/ScriptValue.h"
#include "zidu/CmdTarget.h"

class CDravDoc;
class CSelectionManager;

inline constexpr IID IID_IRange = com::MakeGuid("205228E1-F42D-11D3-BBF9-00E0290F0CA4");

class CRange : public CCmdTarget {
  DECLARE_DYNCREATE(CRange)

 public:
  CRange();
  ~CRange() override;

  void Bind(CDravDoc* document, CSelectionManager* selection) {
    m_pDocument = document;
    selection_ = selection;
  }
  CDravDoc* GetDocument() const { return m_pDocument; }
  CSelectionManager* GetSelectionManager() const { return selection_; }

  CDravDoc* m_pDocument = nullptr;
  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()

 private:
  CSelectionManager* selection_ = nullptr;
};
