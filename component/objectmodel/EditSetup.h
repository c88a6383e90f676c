// CEditSetup: the program-wide settings of the edit commands and modes
// (transparent editing, spacing and alignment, joining, path copies,
// division, tracing by plane, the transformation presets, chamfers and
// fillets, paste options, point and measure modes, group names, texts and
// macros, text spacing, parts placement, reference figures, the edit region
// and point). The application keeps one and lends it to the document that
// asks; the core sets its members by name (97 members) before it starts an
// edit command, and the commands and modes read the fields.
//
// Lengths are kept as internal lengths (1/40 mm) and show in the unit of
// the document that asks. The transformation angle is kept as the records
// keep angles, 23040 minus the angle in 1/64 degree (0 for no turn).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "objectmodel/attributes/SetupDocument.h"
#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "shared/ScriptValue.h"
#include "win/Geometry.h"
#include "zidu/CmdTarget.h"

inline constexpr IID IID_IEditSetup = com::MakeGuid("C1299FB0-9C56-11D1-AFE5-0060976E8297");

class CEditSetup : public CCmdTarget {
  DECLARE_DYNCREATE(CEditSetup)

 public:
  CEditSetup();
  ~CEditSetup() override;

  // Lengths in document units (1/40 mm).
  static constexpr int32_t kFiveMillimetres = 200;
  // The edit region and point before one is set.
  static constexpr int32_t kUnplaced = -16384;

  ISetupDocument* m_pDocument = nullptr;

  // The longest reference-figure name, in bytes of the multibyte code page.
  static constexpr size_t kRefFigNameBytes = 17;
  static constexpr int kDegreeSteps = 64;
  static constexpr double kDegreesPerTurn = 360.0;

  // The reference-figure name: refused (0, nothing changes) beyond 17
  // bytes; else stored and 1.
  int SetRefFigName(size_t count, const char* bytes);
  // Copies the name to destination and answers its byte count; -1 without
  // a destination.
  int GetRefFigName(char* destination) const;
  // The edit region's page and rectangle (the edit-region mode).
  void SetEditArea(int16_t page, const RECT& region);

  // Reference-figure editing: the name of the reference figure in the
  // edit pane (up to 17 bytes), the number last registered and how it was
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

  // The transformation angle (see above), ratios in percent and the target
  // point of SetMove (the mirror point of SetMirror).
  uint16_t m_transAngle = 0;
  double m_affineRatioX = 100.0;
  double m_affineRatioY = 100.0;
  POINT m_move{};
  // Paste options.
  int32_t m_pasteFormat = 0;
  int32_t m_pasteLink = 0;
  int32_t m_pasteDisplayAsIcon = 0;
  std::u16string m_pasteIconFileName;
  std::u16string m_pasteIconLabel;
  int32_t m_pasteIconIndex = 0;
  int16_t m_pointMode = 1;
  int16_t m_pointCommand = 1;
  // The group macros last put, each with its pending flag (cleared when
  // the group command applies the text).
  std::string m_groupFigMacro;
  std::string m_groupEditMacro;
  int32_t m_groupFigMacroPending = 0;
  int32_t m_groupEditMacroPending = 0;
  // Text spacing: the line spacing in tenths, the even-spacing column count
  // and text, four indent positions and three superscript texts.
  int32_t m_lineSpace = 0;
  uint8_t m_textEvenSpaceColumn = 1;
  std::u16string m_textEvenSpaceString;
  std::array<uint8_t, 4> m_absIndentPosition{};
  std::array<std::u16string, 3> m_superScriptString;
  int32_t m_partsUngroup = 0;
  // The reference-figure list of SetRefFigList, 0-based.
  std::vector<int16_t> m_refFigList;
  // The page of the edit region and edit point, the region and the point.
  int16_t m_editPage = 9;
  RECT m_editRegion{kUnplaced, kUnplaced, kUnplaced, kUnplaced};
  int32_t m_editPointX = kUnplaced;
  int32_t m_editPointY = kUnplaced;
  // The plane choice of the trace-by-plane mode (input mode 64).
  int16_t m_tracePlane = 3;
  int32_t m_redrawReferPalette = 0;
  // The picture GetSelectImageFig handed out last: its size and the plane
  // of the first selected figure.
  int32_t m_tracedWidth = 0;
  int32_t m_tracedHeight = 0;
  int16_t m_tracedPlane = 1;

  // Handlers of the members that do more than store a field.
  void PutTracePlane(shared::ArgFrame* frame, shared::ScriptValue* result);
  void PutMeasureSetting(int16_t CEditSetup::*field, shared::ArgFrame* frame);
  void GetMacroMode(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetAffineAngle(shared::ArgFrame* frame, shared::ScriptValue* result);
  void PutAffineAngle(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetLineSpace(shared::ArgFrame* frame, shared::ScriptValue* result);
  void PutLineSpace(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetText(std::u16string CEditSetup::*text, shared::ScriptValue* result);
  void PutText(std::u16string CEditSetup::*text, shared::ArgFrame* frame);
  void GetByteText(std::string CEditSetup::*text, shared::ScriptValue* result);
  void PutByteText(std::string CEditSetup::*text, shared::ArgFrame* frame);
  void PutGroupMacro(std::string CEditSetup::*text, int32_t CEditSetup::*pending,
                     shared::ArgFrame* frame);
  void GetAbsIndentPosition(shared::ArgFrame* frame, shared::ScriptValue* result);
  void PutAbsIndentPosition(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetSuperScriptString(shared::ArgFrame* frame, shared::ScriptValue* result);
  void PutSuperScriptString(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetRefFigCount(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetRefFigNameMember(shared::ArgFrame* frame, shared::ScriptValue* result);
  void PutRefFigNameMember(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetRefFigList(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetRefOriginName(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetMove(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetExpand(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetRotate(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetSkew(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetMirror(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetEditRegion(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetSelectMode(shared::ArgFrame* frame, shared::ScriptValue* result);
  void PutSelectMode(shared::ArgFrame* frame, shared::ScriptValue* result);

 public:
  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CEditSetup* CreateEditSetupObject(ISetupDocument* document);
