/*
 * Exposes the owning border's six style bytes to macros and keeps no pattern data of its own, so
 * every get reads the border and every put writes straight into it. The member handlers first call
 * CurrentDocument, which refreshes m_pDocument from the owner, and only then touch the bytes. The
 * two setters finish by adding a pending line-style change to that same document.
 */
#include "objectmodel/attributes/UserLineStyle.h"

#include <span>

#include "objectmodel/attributes/AttributeDocument.h"
#include "objectmodel/attributes/AttributeMembers.h"
#include "objectmodel/attributes/Border.h"
#include "geometry/PatternText.h"
#include "shared/ByteOrder.h"
#include "shared/DeziClass.h"
#include "shared/ScriptString.h"

namespace {

using namespace shared;

// The pattern bytes follow the 16-bit length in the 6-byte style.
constexpr size_t kUserLinePatternAt = 2;

// The span aliases bytes 2 to 5 of the border's style, so writing through it changes the border
// itself and cannot reach the length word in front. It must not outlive the border.
std::span<uint8_t, 4> PatternBytesOf(CBorder& border) {
  return std::span<uint8_t, 4>(border.m_userLineStyle + kUserLinePatternAt, 4);
}

void GetStyleApplication(CUserLineStyle& style, ArgFrame* frame, ScriptValue* result) {
  // Called for its side effect: m_pDocument is brought up to date before the shared getter runs.
  style.CurrentDocument();
  GetBoundApplication(style, frame, result);
}

void GetStyleDocument(CUserLineStyle& style, ArgFrame* frame, ScriptValue* result) {
  style.CurrentDocument();
  GetBoundDocument(style, frame, result);
}

using UserLineStyleTables =
    DeziObjectClass<IID_IUserLineStyle,
                    DeziProperty<u"Application", Arg(kDeziObject), &GetStyleApplication>,
                    DeziProperty<u"Parent", Arg(kDeziObject), &GetStyleDocument>,
                    DeziProperty<u"Length", Arg(kDeziShort).InRange(1, 32),
                                 &CUserLineStyle::GetLength, &CUserLineStyle::SetLength>,
                    DeziProperty<u"Pattern", Arg(kDeziString), &CUserLineStyle::GetPattern,
                                 &CUserLineStyle::SetPattern>>;

}  // namespace

IMPLEMENT_DYNCREATE(CUserLineStyle, CCmdTarget)
BEGIN_INTERFACE_MAP(CUserLineStyle, CCmdTarget)
INTERFACE_PART(CUserLineStyle, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CUserLineStyle::CUserLineStyle() : m_xScript(this, &UserLineStyleTables::descriptor) {}
CUserLineStyle::~CUserLineStyle() = default;

IAttributeDocument* CUserLineStyle::CurrentDocument() {
  // The owner's answer overwrites the cached pointer even when it is null, and the setters rely on
  // this stored value after their prologue.
  if (m_pOwner) m_pDocument = m_pOwner->CurrentDocument();
  return m_pDocument;
}

void CUserLineStyle::GetLength(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(CurrentDocument());
  result->SetShort(static_cast<int16_t>(ReadU16LE(m_pOwner->m_userLineStyle)));
}

void CUserLineStyle::SetLength(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(CurrentDocument());
  // Only the length word changes; the four pattern bytes keep their bits, including those beyond a
  // shorter length.
  PutU16LE(m_pOwner->m_userLineStyle, static_cast<uint16_t>(frame->GetShortArg(0)));
  AttributeDocumentOf(m_pDocument).AddPendingAttributeChanges(kPendingLineStyle);
}

void CUserLineStyle::GetPattern(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(CurrentDocument());
  const std::u16string text = BitPatternToText(
      PatternBytesOf(*m_pOwner), static_cast<int16_t>(ReadU16LE(m_pOwner->m_userLineStyle)));
  result->InitFromScriptString(CScriptString(text.c_str()));
}

void CUserLineStyle::SetPattern(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(CurrentDocument());
  CScriptString text;
  frame->GetStringArg(0, text);
  // The length word is not written here, so a text with a different number of digits leaves Length
  // as it was.
  TextToBitPattern(text.View(), PatternBytesOf(*m_pOwner));
  AttributeDocumentOf(m_pDocument).AddPendingAttributeChanges(kPendingLineStyle);
}
