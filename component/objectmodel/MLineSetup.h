// CMLineSetup: the program-wide settings that measure lines (dimension
// figures) are drawn with: distances between their parts, arrows and dots,
// the line, the label's characters, fonts and texts, and the same for the
// guide post. The application keeps one current setup and lends it to the
// document that asks.
//
// This holds the settings in their stored form (lengths in document units,
// sizes in tenths, 0-based choices, texts as bytes), as the core's settings
// records exchange them, starting at 0 and empty until the object's
// members, defaults and conversions come with the object model.
#pragma once

#include <array>
#include <cstdint>

#include "shared/ScriptString.h"
#include "zidu/CmdTarget.h"

class CDravDoc;

class CMLineSetup : public CCmdTarget {
  DECLARE_DYNCREATE(CMLineSetup)

 public:
  // The built-type value no measure-line type has: the next switch to the
  // measure-line input mode builds a fresh mode.
  static constexpr uint8_t kNoBuiltType = 255;

  CMLineSetup();
  ~CMLineSetup() override;

  CDravDoc* m_pDocument = nullptr;
  // The measure-line type the current measure-line input mode was built
  // for.
  uint8_t m_builtMeasureLineType = kNoBuiltType;

  int32_t m_additionalLineSpace = 0;
  int32_t m_measureLineHeight = 0;
  int32_t m_measureLineSpace = 0;
  int32_t m_charSpace = 0;
  int32_t m_extendAdditionalLine = 0;
  int32_t m_outerLine = 0;
  int32_t m_dragLine = 0;
  int32_t m_charLinesSpace = 0;
  int32_t m_permissibleCharSize = 0;
  uint8_t m_charPosition = 0;
  uint8_t m_charDirection = 0;
  uint8_t m_valid = 0;
  uint8_t m_arrowMode = 0;
  uint8_t m_arrowType = 0;
  int32_t m_arrowLength = 0;
  int32_t m_dotSize = 0;
  int32_t m_arrowAngle1 = 0;
  int32_t m_arrowAngle2 = 0;
  uint8_t m_lineKind = 0;
  uint8_t m_lineSize = 0;
  int32_t m_lineSizeValue = 0;
  int32_t m_lineColor = 0;
  int32_t m_charSize = 0;
  uint8_t m_charPermeate = 0;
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
  std::array<uint8_t, 26> m_autoValueChar{};
  uint8_t m_additionalLinePresence = 0;
  uint8_t m_dragLinePresence = 0;
  uint8_t m_permissible = 0;
  std::array<uint8_t, 12> m_permissibleChar{};
  std::array<uint8_t, 12> m_permissibleChar1{};
  std::array<uint8_t, 12> m_permissibleChar2{};
  uint8_t m_unit = 0;
  std::array<uint8_t, 16> m_unitChar{};
  uint8_t m_angleUnit = 0;
  uint8_t m_symbolLength = 0;
  std::array<uint8_t, 6> m_symbolLengthChar{};
  uint8_t m_symbolDiameter = 0;
  std::array<uint8_t, 6> m_symbolDiameterChar{};
  uint8_t m_symbolRadius = 0;
  std::array<uint8_t, 6> m_symbolRadiusChar{};
  uint8_t m_symbolChamfering = 0;
  std::array<uint8_t, 6> m_symbolChamferingChar{};
  shared::CScriptString m_kanjiFont;
  shared::CScriptString m_kanaFont;
  shared::CScriptString m_alphabetFont;
  shared::CScriptString m_numericFont;
  uint8_t m_valueAutoChange = 0;
  uint8_t m_arrowModeSP = 0;
  uint8_t m_arrowTypeSP = 0;
  int32_t m_arrowLengthSP = 0;
  int32_t m_dotSizeSP = 0;
  int32_t m_arrowAngle1SP = 0;
  int32_t m_arrowAngle2SP = 0;
  uint8_t m_lineKindSP = 0;
  uint8_t m_lineSizeSP = 0;
  int32_t m_lineSizeValueSP = 0;
  int32_t m_lineColorSP = 0;
  int32_t m_charSizeSP = 0;
  uint8_t m_charPermeateSP = 0;
  uint8_t m_charHDoubleSP = 0;
  uint8_t m_charVDoubleSP = 0;
  uint8_t m_charItalicSP = 0;
  uint8_t m_charBoldSP = 0;
  uint8_t m_charUnderLineSP = 0;
  uint8_t m_charStrikeThroughSP = 0;
  uint8_t m_charBorderSP = 0;
  int32_t m_charColorSP = 0;
  int32_t m_charDecoColorSP = 0;
  shared::CScriptString m_kanjiFontSP;
  shared::CScriptString m_alphabetFontSP;
};

// A new measure-line setup bound to document, holding the caller's
// reference; std::bad_alloc (the framework's memory exception) when it
// cannot be made.
CMLineSetup* CreateMLineSetupObject(CDravDoc* document);
