/*
 * Turns script values into index kinds and text, and moves names between strings and fixed-size
 * record fields, keeping no state between calls.
 */
#include "objectmodel/RecordCollection.h"

#include "com/AutomationErrors.h"
#include "shared/ByteOrder.h"
#include "shared/ScriptString.h"
#include "zidu/Exceptions.h"

namespace recordcollection {

bool IsIndexNumber(const shared::ScriptValue& value) {
  switch (value.Type()) {
    case shared::ScriptType::Byte:
    case shared::ScriptType::Short:
    case shared::ScriptType::Long:
    case shared::ScriptType::Single:
    case shared::ScriptType::Double:
      return true;
    default:
      return false;
  }
}

std::u16string TextOf(const shared::ScriptValue& value) {
  shared::CScriptString holder;
  value.ToScriptString(holder);
  // A null text pointer gives an empty string; otherwise the characters are copied, since holder
  // ends with this call.
  return holder.Text() ? std::u16string(holder.View()) : std::u16string();
}

void ThrowBadIndex() { AfxThrowOleDispatchExceptionScode(DISP_E_BADINDEX, u""); }

std::u16string ReadName(const uint8_t* field, size_t units) {
  std::u16string name;
  // Adding to u rather than subtracting from units keeps zero units from wrapping; the last unit
  // is never read.
  for (size_t u = 0; u + 1 < units; ++u) {
    const char16_t unit = static_cast<char16_t>(shared::ReadU16LE(field + 2 * u));
    if (unit == 0) break;
    name.push_back(unit);
  }
  return name;
}

void WriteName(uint8_t* field, size_t units, std::u16string_view name) {
  for (size_t u = 0; u < units; ++u) {
    // With units 4, "ABCDE" is stored as A, B, C, 0 and "A" as A, 0, 0, 0.
    const char16_t unit = u + 1 < units && u < name.size() ? name[u] : 0;
    shared::PutU16LE(field + 2 * u, unit);
  }
}

}  // namespace recordcollection
