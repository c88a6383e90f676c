/*
 * Turns a macro call into a one-line note and carries out the Raise lines of a script.
 * RunMacroScript cuts the script into trimmed lines, Operands splits what follows the keyword, and
 * Raise records the error with the macro run time before throwing it. RaiseMacroError enters the
 * same path with a number alone. No state is kept here between calls, and a raise leaves by
 * exception, so the lines after it are not run.
 */
#include "MacroRun.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bwpre/Errors.h"
#include "com/Bstr.h"
#include "com/Variant.h"

namespace outside {

namespace {

constexpr std::u16string_view kRaiseStatement = u"Raise";
// The parts after Raise: number, description, help file, help context,
// source.
enum RaisePart { kRaiseNumber, kRaiseDescription, kRaiseHelpFile, kRaiseHelpContext, kRaiseSource };

std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
  // A carriage return counts as blank at the end, so a script with CRLF line ends can be cut at
  // the line feed alone.
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t' || text.back() == u'\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// The comma-separated parts of a statement's operands; a part in double
// quotes is a text (its quotes removed) and may hold commas.
std::vector<std::u16string> Operands(std::u16string_view text) {
  std::vector<std::u16string> parts(1);
  bool quoted = false;
  for (char16_t c : text) {
    if (c == u'"') {
      quoted = !quoted;
    } else if (c == u',' && !quoted) {
      parts.emplace_back();
    } else {
      parts.back().push_back(c);
    }
  }
  // Trimmed after the split, so 5, "Bad, value" gives the parts 5 and Bad, value. An empty text
  // still gives one empty part.
  for (std::u16string& part : parts) part = std::u16string(Trim(part));
  return parts;
}

int32_t Number(const std::u16string& text) {
  int64_t value = 0;
  bool negative = false;
  size_t at = 0;
  if (at < text.size() && text[at] == u'-') {
    negative = true;
    ++at;
  }
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    value = value * 10 + (text[at] - u'0');
    // Stopping at the first value past INT32_MAX keeps the 64-bit sum from overflowing on a long
    // run of digits.
    if (value > INT32_MAX) break;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

[[noreturn]] void Raise(const std::vector<std::u16string>& parts) {
  auto part = [&](RaisePart which) {
    // A part left out reads as an empty text, which Number turns into 0.
    return static_cast<size_t>(which) < parts.size() ? parts[which] : std::u16string();
  };
  const int32_t number = Number(part(kRaiseNumber));
  // Only the low 16 bits of the number enter the result code, so 13 gives 0x800A000D. The full
  // number is passed on separately.
  const HRESULT result =
      static_cast<HRESULT>(kSprRuntimeErrorFacility | static_cast<uint16_t>(number));
  SprSetErrorInfo(static_cast<uint32_t>(Number(part(kRaiseSource))),
                  part(kRaiseDescription).c_str(), result, 0, number, part(kRaiseHelpFile).c_str(),
                  static_cast<uint32_t>(Number(part(kRaiseHelpContext))), 0);
  SprThrowPendingError();
}

std::u16string Describe(const VARIANT& arg) {
  VARIANT value;
  VariantInit(&value);
  // Copies through a by-reference argument, so the switch need not handle VT_BYREF. The copy is
  // owned here and cleared at the end.
  if (FAILED(VariantCopyInd(&value, &arg))) return u"?";
  std::u16string text;
  switch (value.vt) {
    case VT_EMPTY:
      text = u"Empty";
      break;
    case VT_BOOL:
      text = value.boolVal ? u"True" : u"False";
      break;
    case VT_BSTR:
      text = u"\"" + std::u16string(com::BstrView(value.bstrVal)) + u"\"";
      break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      text = value.punkVal ? u"object" : u"Nothing";
      break;
    default: {
      VARIANT converted;
      VariantInit(&converted);
      text = SUCCEEDED(VariantChangeType(&converted, &value, 0, VT_BSTR))
                 ? std::u16string(com::BstrView(converted.bstrVal))
                 : u"?";
      VariantClear(&converted);
    }
  }
  VariantClear(&value);
  return text;
}

}  // namespace

std::u16string DescribeMacroRun(const std::u16string& name, const VARIANT* args, UINT count) {
  std::u16string note = name + u"(";
  for (UINT i = 0; i < count; ++i) {
    if (i > 0) note += u", ";
    note += Describe(args[i]);
  }
  return note + u")";
}

void RunMacroScript(const std::u16string& script) {
  std::u16string_view rest(script);
  while (!rest.empty()) {
    const size_t end = rest.find(u'\n');
    const std::u16string_view line = Trim(rest.substr(0, end));
    rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 1);
    // Raise must stand alone or be followed by a space: Raised 5 is passed over, while a bare
    // Raise raises number 0.
    if (line.substr(0, kRaiseStatement.size()) == kRaiseStatement &&
        (line.size() == kRaiseStatement.size() || line[kRaiseStatement.size()] == u' ')) {
      Raise(Operands(line.substr(kRaiseStatement.size())));
    }
  }
}

void RaiseMacroError(int32_t number) {
  const std::string digits = std::to_string(number);
  Raise({std::u16string(digits.begin(), digits.end())});
}

}  // namespace outside
