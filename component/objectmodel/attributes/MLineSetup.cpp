/*
 * Implements the life cycle of the measure-line setup: the script interface wired to its
 * descriptor, the not-set state and creation for a document. The constructor hands the member
 * table to m_xScript, so puts by name land in the same fields that ResetToUnset fills. The
 * sentinels used there are stored forms, picked so that the getters turn them into -1.
 */
#include "objectmodel/attributes/MLineSetup.h"

#include "objectmodel/attributes/MLineSetupMembers.h"
#include "shared/Binding.h"
#include "shared/DeziClass.h"

IMPLEMENT_DYNCREATE(CMLineSetup, CCmdTarget)

BEGIN_INTERFACE_MAP(CMLineSetup, CCmdTarget)
INTERFACE_PART(CMLineSetup, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CMLineSetup::CMLineSetup() : m_xScript(this, &MLineSetupDescriptor()) {}
CMLineSetup::~CMLineSetup() = default;

int CMLineSetup::IsMeasureLineTypeUnchanged() {
  // The comparison consumes a change: a second call without a new type answers 1. The initial 255
  // matches no type code, so a fresh setup answers 0 first.
  if (m_measureLineType == m_builtMeasureLineType) return 1;
  m_builtMeasureLineType = m_measureLineType;
  return 0;
}

namespace {

constexpr uint8_t kUnsetByte = static_cast<uint8_t>(-1);
// As a signed byte this is -2, and GetByte with Shift 1 makes it -1.
constexpr uint8_t kUnsetChoice = static_cast<uint8_t>(-2);
constexpr int32_t kUnsetLength = -40;
constexpr int32_t kUnsetSize = -10;
constexpr int32_t kUnsetValue = -1;

}  // namespace

void CMLineSetup::ResetToUnset() {
  for (uint8_t* flag :
       {&m_autoValue, &m_dragLinePresence, &m_valueAutoChange, &m_additionalLinePresence, &m_valid,
        &m_symbolLength, &m_symbolDiameter, &m_symbolRadius, &m_symbolChamfering, &m_angleUnit,
        &m_unit, &m_charPermeate, &m_charHDouble, &m_charVDouble, &m_charItalic, &m_charBold,
        &m_charUnderLine, &m_charStrikeThrough, &m_charBorder}) {
    *flag = kUnsetByte;
  }
  for (int32_t* colour : {&m_lineColor, &m_charColor, &m_charDecoColor}) *colour = kUnsetValue;
  for (int32_t* length :
       {&m_extendAdditionalLine, &m_additionalLineSpace, &m_outerLine, &m_charSpace, &m_dragLine,
        &m_measureLineHeight, &m_measureLineSpace, &m_charLinesSpace}) {
    *length = kUnsetLength;
  }
  for (int32_t* size :
       {&m_permissibleCharSize, &m_arrowLength, &m_dotSize, &m_lineSizeValue, &m_charSize}) {
    *size = kUnsetSize;
  }
  m_arrowAngle1 = kUnsetValue;
  m_arrowAngle2 = kUnsetValue;
  for (uint8_t* choice : {&m_style, &m_charPosition, &m_charDirection, &m_arrowMode, &m_arrowType,
                          &m_lineKind, &m_lineSize, &m_permissible}) {
    *choice = kUnsetChoice;
  }
  // Marking leaves the font string itself in place; GetFont then returns the empty value instead
  // of it.
  for (UnsetText font : {kUnsetKanjiFont, kUnsetKanaFont, kUnsetAlphabetFont, kUnsetNumericFont,
                         kUnsetKanjiFontSP, kUnsetAlphabetFontSP}) {
    SetTextUnset(font, true);
  }
}

CMLineSetup* CreateMLineSetupObject(IAttributeDocument* document) {
  CMLineSetup* setup = shared::CreateBoundObject<CMLineSetup>();
  // Member handlers pass this pointer to their prologue, so it is set before the caller gets the
  // object.
  setup->m_pDocument = document;
  return setup;
}
