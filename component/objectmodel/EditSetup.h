// CEditSetup: the program-wide settings of the edit commands (spacing,
// adjusting, joining, path copies, division, chamfers, measuring, fillets).
// The application keeps one and lends it to the document that asks.
//
// This holds the settings the core's settings records exchange, with their
// defaults; the object's members and the affine-operation settings come with
// the object model. Lengths the records carry as doubles are kept as whole
// document units.
//
// The input-mode switch reads the zoom tool, the affine preset and the two
// centre points; the members that set the preset (SetMove, SetExpand,
// SetRotate, SetSkew, SetMirror) come with the object model, and until one
// runs the preset is all zeros.
#pragma once

#include <cstdint>
#include <string>

#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "win/Geometry.h"
#include "zidu/CmdTarget.h"

class CDravDoc;

inline constexpr IID IID_IEditSetup = com::MakeGuid("C1299FB0-9C56-11D1-AFE5-0060976E8297");

class CEditSetup : public CCmdTarget {
  DECLARE_DYNCREATE(CEditSetup)

 public:
  CEditSetup();
  ~CEditSetup() override;

  // Lengths in document units (1/40 mm).
  static constexpr int32_t kFiveMillimetres = 200;

  CDravDoc* m_pDocument = nullptr;

  // Reference-figure editing: the name of the reference figure in the
  // edit pane (up to 16 bytes), the number last registered and how it was
  // registered (2 from the edit pane).
  std::string m_refFigName;
  int32_t m_refFigNo = 0;
  int32_t m_refFigRegistMode = 0;

  int16_t m_transparent = 1;
  int16_t m_spaceMode = 0;
  int16_t m_spaceDirection = 0;
  int16_t m_spaceRegion = 0;
  int16_t m_adjustMode = 1;
  int16_t m_adjustRegion = 1;
  int16_t m_adjustHMode = 1;
  int16_t m_adjustHPos = 1;
  int16_t m_adjustVMode = 1;
  int16_t m_adjustVPos = 1;
  int16_t m_joinMode = 1;
  int16_t m_joinArea = 3;
  int16_t m_joinPrecise = 3;
  int16_t m_joinSmooth = 3;
  int16_t m_joinLength = 3;
  int16_t m_pathCopyCount = 2;
  int32_t m_pathCopySide = 1;
  int32_t m_pathCopyPickup = 0;
  int16_t m_divideMode = 1;
  int16_t m_divideCount = 2;
  int32_t m_divideSideMark = 0;
  int16_t m_divideMarkKind = 1;
  int16_t m_divideMarkSize = 1;
  uint32_t m_divideMarkColor = 0;
  int16_t m_chamferWay = 1;
  int32_t m_chamferSize = kFiveMillimetres;
  int16_t m_measureMode = 1;
  int16_t m_measureLengthMode = 1;
  int16_t m_measureAreaMode = 1;
  int16_t m_measureCalcMode = 1;
  int16_t m_changeCap = 1;
  int16_t m_changeJoin = 1;
  int16_t m_filletMode = 1;
  int32_t m_filletLen1 = kFiveMillimetres;
  int32_t m_filletLen2 = kFiveMillimetres;
  int32_t m_filletLen3 = kFiveMillimetres;
  int32_t m_tearContinue = 1;
  // The tool of the zoom mode (input mode 77): 0 frame, 1 zoom in, 2 zoom
  // out, 3 pan.
  int16_t m_zoomMode = 0;
  // The affine preset: way, remain, continue, count, centre by mouse and
  // transform by value, with its centre (internal coordinates).
  int16_t m_transWay = 0;
  int32_t m_transRemain = 0;
  int16_t m_transContinue = 0;
  int16_t m_transCount = 0;
  int32_t m_centerByMouse = 0;
  int32_t m_transByValue = 0;
  POINT m_partsAffineCenter{};
  // The mouse centre for placing parts (document coordinates).
  POINT m_partsMouseCenter{};
  // Tear keeps the torn figure; filter keeps the filtered figure.
  int32_t m_tearRemain = 0;
  int32_t m_filterRemain = 1;
  // The macro mode word (1 or 2 while a host macro drives editing); a host
  // notification clears it.
  int32_t m_macroMode = 0;
  // The name and text given to a group (byte strings in the multibyte code
  // page): a composite's information fills them from the selected group and
  // writes them back into the group it changes.
  std::string m_groupName;
  std::string m_groupText;

 public:
  // The object by name. Least form: its members come with the object's
  // own by-name work; until then it answers none.
  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CEditSetup* CreateEditSetupObject(CDravDoc* document);
