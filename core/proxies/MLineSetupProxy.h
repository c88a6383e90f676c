// The dimension-line setups of the document: the setup for new dimension
// lines, the one of the selected dimension lines and the one picked from a
// figure, bound by a kind number as the attribute sets are (an unusable
// setup leaves the proxy empty with autoRelease clear); and the core's
// handler of the component's event that asks the user for a changed
// dimension value.
#pragma once

#include <cstdint>

#include "AttributeProxies.h"
#include "shared/ScriptString.h"

namespace core {

// Kind 10 is the setup picked from a figure; kinds 1, 11 and every other
// kind without a setup of its own the setup for new dimension lines.
inline constexpr AttributeSetMembers kMLineSetupSets{u"GetAtrMLineSetup", u"MLineSetup",
                                                     u"ChangeMLineSetup", u"MLineSetup"};

// Lengths, angles and sizes are doubles in the component's units; the
// character entries, the fonts and "GetSignPostChar" are exchanged as any
// values; the members whose names end in "SP" are the second set. The
// value the user typed goes back through "AutoValue2", "AutoValueChar2"
// and "ReturnChgMValue", which can only be put.
#define BW_MLINE_SETUP_MEMBERS(X)           \
  X(DotSize, GetPut, kDouble)               \
  X(AdditionalLineSpace, GetPut, kDouble)   \
  X(MeasureLineHeight, GetPut, kDouble)     \
  X(MeasureLineSpace, GetPut, kDouble)      \
  X(CharSpace, GetPut, kDouble)             \
  X(ExtendAdditionalLine, GetPut, kDouble)  \
  X(OuterLine, GetPut, kDouble)             \
  X(DragLine, GetPut, kDouble)              \
  X(CharLinesSpace, GetPut, kDouble)        \
  X(PermissibleCharSize, GetPut, kDouble)   \
  X(CharPosition, GetPut, kShort)           \
  X(CharDirection, GetPut, kShort)          \
  X(Valid, GetPut, kDouble)                 \
  X(ArrowMode, GetPut, kShort)              \
  X(ArrowType, GetPut, kShort)              \
  X(ArrowLength, GetPut, kDouble)           \
  X(ArrowAngle1, GetPut, kDouble)           \
  X(ArrowAngle2, GetPut, kDouble)           \
  X(LineKind, GetPut, kShort)               \
  X(LineSize, GetPut, kShort)               \
  X(LineSizeValue, GetPut, kDouble)         \
  X(LineColor, GetPut, kLong)               \
  X(CharSize, GetPut, kDouble)              \
  X(CharPermeate, GetPut, kShort)           \
  X(CharHDouble, GetPut, kShort)            \
  X(CharVDouble, GetPut, kShort)            \
  X(CharItalic, GetPut, kShort)             \
  X(CharBold, GetPut, kShort)               \
  X(CharUnderLine, GetPut, kShort)          \
  X(CharStrikeThrough, GetPut, kShort)      \
  X(CharBorder, GetPut, kShort)             \
  X(CharColor, GetPut, kLong)               \
  X(CharDecoColor, GetPut, kLong)           \
  X(MeasureLineType, GetPut, kShort)        \
  X(Style, GetPut, kShort)                  \
  X(AutoValue, GetPut, kShort)              \
  X(AutoValueChar, GetPut, kText)           \
  X(AdditionalLinePresence, GetPut, kShort) \
  X(DragLinePresence, GetPut, kShort)       \
  X(Permissible, GetPut, kShort)            \
  X(PermissibleChar, GetPutValue)           \
  X(PermissibleChar1, GetPutValue)          \
  X(PermissibleChar2, GetPutValue)          \
  X(Unit, GetPut, kShort)                   \
  X(UnitChar, GetPutValue)                  \
  X(AngleUnit, GetPut, kShort)              \
  X(SymbolLength, GetPut, kShort)           \
  X(SymbolLengthChar, GetPutValue)          \
  X(SymbolDiameter, GetPut, kShort)         \
  X(SymbolDiameterChar, GetPutValue)        \
  X(SymbolRadius, GetPut, kShort)           \
  X(SymbolRadiusChar, GetPutValue)          \
  X(SymbolChamfering, GetPut, kShort)       \
  X(SymbolChamferingChar, GetPutValue)      \
  X(KanjiFont, GetPutValue)                 \
  X(AlphabetFont, GetPutValue)              \
  X(ValueAutoChange, GetPut, kShort)        \
  X(AutoValue2, Put, kShort)                \
  X(AutoValueChar2, Put, kText)             \
  X(ReturnChgMValue, Put, kBool)            \
  X(ArrowModeSP, GetPut, kShort)            \
  X(ArrowTypeSP, GetPut, kShort)            \
  X(ArrowLengthSP, GetPut, kDouble)         \
  X(DotSizeSP, GetPut, kDouble)             \
  X(ArrowAngle1SP, GetPut, kDouble)         \
  X(ArrowAngle2SP, GetPut, kDouble)         \
  X(LineKindSP, GetPut, kShort)             \
  X(LineSizeSP, GetPut, kShort)             \
  X(LineSizeValueSP, Put, kDouble)          \
  X(LineColorSP, GetPut, kLong)             \
  X(CharSizeSP, GetPut, kDouble)            \
  X(CharPermeateSP, GetPut, kShort)         \
  X(CharHDoubleSP, GetPut, kShort)          \
  X(CharVDoubleSP, GetPut, kShort)          \
  X(CharItalicSP, GetPut, kShort)           \
  X(CharBoldSP, GetPut, kShort)             \
  X(CharUnderLineSP, GetPut, kShort)        \
  X(CharStrikeThroughSP, GetPut, kShort)    \
  X(CharBorderSP, GetPut, kShort)           \
  X(CharColorSP, GetPut, kLong)             \
  X(CharDecoColorSP, GetPut, kLong)         \
  X(KanjiFontSP, GetPutValue)               \
  X(AlphabetFontSP, GetPutValue)            \
  X(GetSignPostChar, MethodValue)
class CMLineSetupProxy : public CAttributeSetProxy {
 public:
  explicit CMLineSetupProxy(int kind = kCurrentAttributeSet)
      : CAttributeSetProxy(kMLineSetupSets, kind) {}
  BW_MLINE_SETUP_MEMBERS(BW_PROXY_MEMBER)
};

class CChangeMLineSetupProxy : public CMLineSetupProxy {
 public:
  CChangeMLineSetupProxy() : CMLineSetupProxy(kChangeAttributeSet) {}
};

// The handler of the component's event "xbwChangeMeasurevalue": shows the
// input method and text in dialog 303; after OK puts the dialog's input
// method ("AutoValue2") and text ("AutoValueChar2") on the setup of the
// selected dimension lines, and in every case "ReturnChgMValue" (TRUE
// after OK). Errors of the puts pass to the caller.
void OnChangeMeasureValue(int16_t inputMethod, const shared::CScriptString& text);

}  // namespace core
