#include "commands/MacroMeasureText.h"

#include "commands/MacroCommandSet.h"
#include "shared/DocumentError.h"
#include "win/Text.h"

namespace {

constexpr shared::DocumentErrorCode kErrMeasureTextTooLong = 0x2020D41;

}  // namespace

std::string ReadMeasureText(const char16_t* text, int limit) {
  if (!text) ThrowDocumentError(CMacroCommandSet::kErrBadArgument);
  // Characters the code page cannot hold become its default character, as
  // the class library's conversion makes them.
  const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(size > 0 ? static_cast<size_t>(size) : 1, '\0');
  if (size > 0) WideCharToMultiByte(CP_ACP, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  bytes.resize(bytes.size() - 1);
  if (static_cast<int>(bytes.size()) > limit) ThrowDocumentError(kErrMeasureTextTooLong);
  return bytes;
}
