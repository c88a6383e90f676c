// CEditSetup: the program-wide settings of the edit commands (spacing,
// adjusting, joining, path copies, division, chamfers, measuring, fillets).
// The application keeps one and lends it to the document that asks.
//
// This holds the settings the core's settings records exchange (its values
// start at 0 until the object's members, defaults and affine-operation
// settings come with the object model). Lengths the records carry as
// doubles are kept as whole document units.
#pragma once

#include <cstdint>

#include "zidu/CmdTarget.h"

class CDravDoc;

class CEditSetup : public CCmdTarget {
  DECLARE_DYNCREATE(CEditSetup)

 public:
  CEditSetup();
  ~CEditSetup() override;

  CDravDoc* m_pDocument = nullptr;

  int16_t m_transparent = 0;
  int16_t m_spaceMode = 0;
  int16_t m_spaceDirection = 0;
  int16_t m_spaceRegion = 0;
  int16_t m_adjustMode = 0;
  int16_t m_adjustRegion = 0;
  int16_t m_adjustHMode = 0;
  int16_t m_adjustHPos = 0;
  int16_t m_adjustVMode = 0;
  int16_t m_adjustVPos = 0;
  int16_t m_joinMode = 0;
  int16_t m_joinArea = 0;
  int16_t m_joinPrecise = 0;
  int16_t m_joinSmooth = 0;
  int16_t m_joinLength = 0;
  int16_t m_pathCopyCount = 0;
  int32_t m_pathCopySide = 0;
  int32_t m_pathCopyPickup = 0;
  int16_t m_divideMode = 0;
  int16_t m_divideCount = 0;
  int32_t m_divideSideMark = 0;
  int16_t m_divideMarkKind = 0;
  int16_t m_divideMarkSize = 0;
  uint32_t m_divideMarkColor = 0;
  int16_t m_chamferWay = 0;
  int32_t m_chamferSize = 0;
  int16_t m_measureMode = 0;
  int16_t m_measureLengthMode = 0;
  int16_t m_measureAreaMode = 0;
  int16_t m_measureCalcMode = 0;
  int16_t m_changeCap = 0;
  int16_t m_changeJoin = 0;
  int16_t m_filletMode = 0;
  int32_t m_filletLen1 = 0;
  int32_t m_filletLen2 = 0;
  int32_t m_filletLen3 = 0;
  int32_t m_tearContinue = 0;
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CEditSetup* CreateEditSetupObject(CDravDoc* document);
