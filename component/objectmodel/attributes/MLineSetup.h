// CMLineSetup: the program-wide settings that measure lines (dimension
// figures) are drawn with: distances between their parts, arrows and dots,
// the line, the label's characters, fonts and texts, and the same for the
// guide post. The application keeps one current setup and lends it to the
// document that asks.
//
// This holds the settings in their stored form (lengths in document units,
// sizes in tenths, 0-based choices, internal measure-line type codes, texts
// as code page 932 bytes), as the core's settings records exchange them,
// with the defaults of the current setup. Its 88 members by name convert
// (MLineSetupMembers.cpp): lengths in millimetres, sizes as decimals,
// choices 1-based, measure-line types by their member numbers; -1 reads and
// writes "not set" throughout. No put sets a pending attribute change.
#pragma once

#include <array>
#include <cstdint>

#include "com/Guid.h"
#include "shared/Binding.h"
#include "shared/InterfacePart.h"
#include "shared/ScriptString.h"
#include "zidu/CmdTarget.h"

class IAttributeDocument;

inline constexpr IID IID_IMLineSetup = com::MakeGuid("205228E5-F42D-11D3-BBF9-00E0290F0CA4");

class CMLineSetup : public CCmdTarget {
  DECLARE_DYNCREATE(CMLineSetup)

 public:
  // The built-type value no measure-line type has: the next switch to the
  // measure-line input mode builds a fresh mode.
  static constexpr uint8_t kNoBuiltType = 255;
  static constexpr char16_t kDefaultFont[] = u"ＭＳ ゴシック";

  CMLineSetup();
  ~CMLineSetup() override;

  // The unset state of the selection twin (no value in common yet):
  // switches, symbol kinds, units, character flags and colours read -1,
  // lengths -40 (-1 mm), sizes -10, angles -1; the choices stored one
  // lower (-2) so that they read -1 once shown 1-based. The measure-line
  // type, the guide post, the texts and the fonts are left as they are.
  void ResetToUnset();

  // The text members that can be marked as not set, in the order of the
  // setup's unset flags. A marked text is not taken by a measure line;
  // a measure line that writes a text into the setup clears its mark.
  enum UnsetText : int {
    kUnsetPermissibleChar,
    kUnsetPermissibleChar1,
    kUnsetPermissibleChar2,
    kUnsetUnitChar,
    kUnsetSymbolLengthChar,
    kUnsetSymbolDiameterChar,
    kUnsetSymbolRadiusChar,
    kUnsetSymbolChamferingChar,
    kUnsetKanjiFont,
    kUnsetKanaFont,
    kUnsetAlphabetFont,
    kUnsetNumericFont,
    kUnsetKanjiFontSP,
    kUnsetAlphabetFontSP,
    kUnsetTextCount
  };
  bool IsTextUnset(UnsetText text) const { return m_unsetFlags[text] != 0; }
  void SetTextUnset(UnsetText text, bool unset) { m_unsetFlags[text] = unset ? 1 : 0; }

  // 1 when the measure-line type is the one the running measure-line input
  // mode was built for; otherwise the type is recorded and the answer is 0,
  // so that the switch builds the mode afresh.
  int IsMeasureLineTypeUnchanged();

  IAttributeDocument* m_pDocument = nullptr;
  // The measure-line type the current measure-line input mode was built
  // for.
  uint8_t m_builtMeasureLineType = kNoBuiltType;

  int32_t m_additionalLineSpace = 40;
  int32_t m_measureLineHeight = 600;
  int32_t m_measureLineSpace = 240;
  int32_t m_charSpace = 20;
  int32_t m_extendAdditionalLine = 80;
  int32_t m_outerLine = 240;
  int32_t m_dragLine = 120;
  int32_t m_charLinesSpace = 0;
  int32_t m_permissibleCharSize = 100;
  uint8_t m_charPosition = 0;
  uint8_t m_charDirection = 0;
  uint8_t m_valid = 0;
  uint8_t m_arrowMode = 0;
  uint8_t m_arrowType = 0;
  int32_t m_arrowLength = 20;
  int32_t m_dotSize = 10;
  int32_t m_arrowAngle1 = 30;
  int32_t m_arrowAngle2 = 90;
  uint8_t m_lineKind = 0;
  uint8_t m_lineSize = 0;
  int32_t m_lineSizeValue = 10;
  int32_t m_lineColor = 0;
  int32_t m_charSize = 100;
  uint8_t m_charPermeate = 1;
  uint8_t m_charHDouble = 0;
  uint8_t m_charVDouble = 0;
  uint8_t m_charItalic = 0;
  uint8_t m_charBold = 0;
  uint8_t m_charUnderLine = 0;
  uint8_t m_charStrikeThrough = 0;
  uint8_t m_charBorder = 0;
  int32_t m_charColor = 0;
  int32_t m_charDecoColor = 0;
  uint8_t m_measureLineType = 0;
  uint8_t m_style = 0;
  uint8_t m_autoValue = 0;
  uint8_t m_autoValue2 = 0;
  std::array<uint8_t, 26> m_autoValueChar{};
  std::array<uint8_t, 26> m_autoValueChar2{};
  int32_t m_returnChgMValue = 0;
  uint8_t m_additionalLinePresence = 0;
  uint8_t m_dragLinePresence = 1;
  uint8_t m_permissible = 0;
  // "±0.5", "+0.5" and "-0.5".
  std::array<uint8_t, 12> m_permissibleChar{0x81, 0x7D, 0x30, 0x2E, 0x35};
  std::array<uint8_t, 12> m_permissibleChar1{0x2B, 0x30, 0x2E, 0x35};
  std::array<uint8_t, 12> m_permissibleChar2{0x2D, 0x30, 0x2E, 0x35};
  uint8_t m_unit = 0;
  std::array<uint8_t, 16> m_unitChar{0x6D, 0x6D};
  uint8_t m_angleUnit = 1;
  uint8_t m_symbolLength = 0;
  // "φ", "φ", "R" and "C", each with its 8-bit switch.
  std::array<uint8_t, 6> m_symbolLengthChar{0x83, 0xD3};
  uint8_t m_symbolDiameter = 0;
  std::array<uint8_t, 6> m_symbolDiameterChar{0x83, 0xD3};
  uint8_t m_symbolRadius = 0;
  std::array<uint8_t, 6> m_symbolRadiusChar{0x52};
  uint8_t m_symbolChamfering = 1;
  std::array<uint8_t, 6> m_symbolChamferingChar{0x43};
  shared::CScriptString m_kanjiFont{kDefaultFont};
  shared::CScriptString m_kanaFont{kDefaultFont};
  shared::CScriptString m_alphabetFont{kDefaultFont};
  shared::CScriptString m_numericFont{kDefaultFont};
  uint8_t m_valueAutoChange = 1;
  // Two character flags without a property of their own, carried into the
  // measure line's settings; 255 leaves the figure's flags as they are.
  std::array<uint8_t, 2> m_furtherCharFlags{255, 255};
  uint8_t m_arrowModeSP = 0;
  uint8_t m_arrowTypeSP = 2;
  int32_t m_arrowLengthSP = 20;
  int32_t m_dotSizeSP = 10;
  int32_t m_arrowAngle1SP = 30;
  int32_t m_arrowAngle2SP = 90;
  uint8_t m_lineKindSP = 0;
  uint8_t m_lineSizeSP = 0;
  int32_t m_lineSizeValueSP = 10;
  int32_t m_lineColorSP = 0;
  int32_t m_charSizeSP = 100;
  uint8_t m_charPermeateSP = 1;
  uint8_t m_charHDoubleSP = 0;
  uint8_t m_charVDoubleSP = 0;
  uint8_t m_charItalicSP = 0;
  uint8_t m_charBoldSP = 0;
  uint8_t m_charUnderLineSP = 0;
  uint8_t m_charStrikeThroughSP = 0;
  uint8_t m_charBorderSP = 0;
  int32_t m_charColorSP = 0;
  int32_t m_charDecoColorSP = 0;
  shared::CScriptString m_kanjiFontSP{kDefaultFont};
  shared::CScriptString m_alphabetFontSP{kDefaultFont};
  // 1 marks the text of its UnsetText index as not set.
  std::array<int32_t, kUnsetTextCount> m_unsetFlags{};

  // The member number of the stored measure-line type (1-17), and the code
  // of a member number; -1 for a number without a code.
  static int16_t MeasureLineTypeMember(uint8_t code);
  static int MeasureLineTypeCode(int16_t member);

  void SetArrowAngle2(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetArrowAngle2SP(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetMeasureLineType(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetMeasureLineType(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetSignPostChar(shared::ArgFrame* frame, shared::ScriptValue* result);

 public:
  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

// A new measure-line setup bound to document, holding the caller's
// reference; std::bad_alloc (the framework's memory exception) when it
// cannot be made.
CMLineSetup* CreateMLineSetupObject(IAttributeDocument* document);
