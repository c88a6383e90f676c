/*
 * Converts text in both directions between multibyte strings and the macro string holder,
 * replacing the target's former content.
 */
#include "geometry/MacroText.h"

#include <vector>

#include "bwtex/TexConvert.h"
#include "win/Text.h"

int CStringToMacroString(std::string_view text, shared::CScriptString& holder) {
  // Room for every byte as a unit and the NUL: no text of n bytes needs more.
  std::vector<char16_t> buffer(text.size() + 1, u'\0');
  // A string_view need not end in a NUL, so a copy supplies one.
  const std::string source(text);
  if (TexConvertText(kTexConvertMultiByteToWide, source.c_str(), static_cast<int>(source.size()),
                     buffer.data(), static_cast<int>(buffer.size())) < 0) {
    // Drops whatever a failed conversion may have left in the buffer.
    buffer[0] = u'\0';
  }
  holder.SetText(buffer.data());
  return static_cast<int>(holder.Length());
}

int MacroStringToCString(const shared::CScriptString& holder, std::string& text) {
  text.clear();
  const int units = static_cast<int>(holder.Length());
  if (units == 0) return 0;
  // The first call only measures; the second fills exactly that many bytes.
  const int bytes =
      WideCharToMultiByte(CP_SHIFT_JIS, 0, holder.Text(), units, nullptr, 0, nullptr, nullptr);
  text.resize(static_cast<size_t>(bytes));
  WideCharToMultiByte(CP_SHIFT_JIS, 0, holder.Text(), units, text.data(), bytes, nullptr, nullptr);
  return static_cast<int>(text.size());
}
