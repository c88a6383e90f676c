/*
 * Gives macros text access to four square bitmaps held inside the object, with one pair of handler
 * templates serving all four sizes. The size index ties everything together: it selects the entry
 * of kSizes, the bitmap array and the presence bit in m_flags. The member table instantiates the
 * templates for indexes 0 to 3, and their bodies are defined in this file. A put converts
 * hexadecimal text into the bitmap, updates its presence bit and then reports a pending fill
 * change to the document.
 */
#include "objectmodel/attributes/UserPattern.h"

#include <algorithm>

#include "objectmodel/attributes/AttributeMembers.h"
#include "geometry/PatternText.h"
#include "shared/DeziClass.h"
#include "shared/ScriptString.h"

IMPLEMENT_DYNCREATE(CUserPattern, CCmdTarget)

namespace {

using namespace shared;

using UserPatternTables = DeziObjectClass<
    IID_IUserPattern,
    DeziProperty<u"Application", Arg(kDeziObject), &GetBoundApplication<CUserPattern>>,
    DeziProperty<u"Parent", Arg(kDeziObject), &GetBoundDocument<CUserPattern>>,
    DeziProperty<u"Pattern8", Arg(kDeziString), &CUserPattern::GetPatternText<0>,
                 &CUserPattern::SetPatternText<0>>,
    DeziProperty<u"Pattern16", Arg(kDeziString), &CUserPattern::GetPatternText<1>,
                 &CUserPattern::SetPatternText<1>>,
    DeziProperty<u"Pattern24", Arg(kDeziString), &CUserPattern::GetPatternText<2>,
                 &CUserPattern::SetPatternText<2>>,
    DeziProperty<u"Pattern32", Arg(kDeziString), &CUserPattern::GetPatternText<3>,
                 &CUserPattern::SetPatternText<3>>>;

}  // namespace

BEGIN_INTERFACE_MAP(CUserPattern, CCmdTarget)
INTERFACE_PART(CUserPattern, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CUserPattern::CUserPattern() : m_xScript(this, &UserPatternTables::descriptor) {}
CUserPattern::~CUserPattern() = default;

// Each span carries its array's full length, which is width / 8 * width bytes: the 24-pixel bitmap
// has 3 * 24 = 72. It views the member itself, so writes change the pattern.
std::span<uint8_t> CUserPattern::Bitmap(int sizeIndex) {
  switch (sizeIndex) {
    case 0:
      return m_pattern8;
    case 1:
      return m_pattern16;
    case 2:
      return m_pattern24;
    case 3:
      return m_pattern32;
    default:
      return {};
  }
}

std::span<const uint8_t> CUserPattern::Bitmap(int sizeIndex) const {
  // The cast lets both overloads share one switch; the bytes become const again in the returned
  // span.
  return const_cast<CUserPattern*>(this)->Bitmap(sizeIndex);
}

int CUserPattern::SizeIndexOf(int width) {
  const auto* found = std::find(std::begin(kSizes), std::end(kSizes), width);
  return found == std::end(kSizes) ? -1 : static_cast<int>(found - std::begin(kSizes));
}

void CUserPattern::CopyFrom(const CUserPattern& other) {
  m_flags = other.m_flags;
  // Bitmaps whose presence bit is clear are copied too, so the bytes kept behind an undefined size
  // travel along. m_pDocument stays that of the target.
  for (int i = 0; i < kSizeCount; ++i) std::ranges::copy(other.Bitmap(i), Bitmap(i).begin());
}

bool CUserPattern::Equals(const CUserPattern& other) const {
  for (int i = 0; i < kSizeCount; ++i) {
    if (!std::ranges::equal(Bitmap(i), other.Bitmap(i))) return false;
  }
  return true;
}

template <int SizeIndex>
void CUserPattern::GetPatternText(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  // The presence bit decides, not the bytes: index 2 tests bit value 4, and when it is clear the
  // text is empty even if the 24-pixel bitmap still holds pixels.
  const std::u16string text = m_flags & (1u << SizeIndex)
                                  ? PatternRowsToHexText(Bitmap(SizeIndex), kSizes[SizeIndex])
                                  : std::u16string();
  result->InitFromScriptString(CScriptString(text.c_str()));
}

template <int SizeIndex>
void CUserPattern::SetPatternText(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  CScriptString text;
  frame->GetStringArg(0, text);
  IAttributeDocument& document = AttributeDocumentOf(m_pDocument);
  const uint16_t flag = static_cast<uint16_t>(1u << SizeIndex);
  if (text.Length() == 0) {
    // The complement is computed as int, hence the cast back to 16 bits: flag 4 gives the mask
    // 0xFFFB, which leaves the other three sizes defined.
    m_flags &= static_cast<uint16_t>(~flag);
  } else {
    // A short text would be read past its end: it is refused instead.
    if (!HexTextToPatternRows(text.View(), kSizes[SizeIndex], Bitmap(SizeIndex))) {
      document.ThrowInvalidPropertyValue();
    }
    m_flags |= flag;
  }
  // Reached after clearing as well as after storing, since undefining a size also counts as a
  // change of the fill.
  document.AddPendingAttributeChanges(kPendingFill);
}
