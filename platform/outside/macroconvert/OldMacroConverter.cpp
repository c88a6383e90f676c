// Stand-in of the old-macro text converter "D11SMFC.DLL" (entry number
// 10). The old dialect ended its lines with a bare line feed; the macro
// engine reads carriage return and line feed. The converter takes the old
// text and answers the converted text in a block of its own
// (GlobalAlloc), which the caller frees.
#include <string>

#include "win/GlobalMemory.h"
#include "win/OrdinalTable.h"

namespace {

constexpr WORD kConvertOldMacroText = 10;

HGLOBAL ConvertOldMacroText(LPCSTR text) {
  if (!text) return nullptr;
  std::string converted;
  for (const char* c = text; *c; ++c) {
    if (*c == '\n' && (c == text || c[-1] != '\r')) converted += '\r';
    converted += *c;
  }
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, converted.size() + 1);
  if (!block) return nullptr;
  auto* bytes = static_cast<char*>(GlobalLock(block));
  converted.copy(bytes, converted.size());
  bytes[converted.size()] = '\0';
  GlobalUnlock(block);
  return block;
}

}  // namespace

BW_ORDINAL_TABLE_EXPORT const BwOrdinalEntry BwOrdinalTable[] = {
    {kConvertOldMacroText, reinterpret_cast<FARPROC>(&ConvertOldMacroText)}, {0, nullptr}};
