// The outside macro visor (the macro editor and debugger window) as the
// system meets it: the class "BW.OpenMacroVisor.1" of the module
// "BWMACHOST.dll", made in-process with the interface IMacroVisor. Its
// texts are 8-bit (code page 932).
//
// The visor asks its host to evaluate an expression through the expression
// callback (the expression, a mode, a member name and a text list to fill;
// the answer is a count), and passes messages of its own through the
// second callback.
//
// The stand-in records its calls in the module's log (MacroHostObjects.h):
// `BW.OpenMacroVisor.1.Run()`, `.Close()`, `.IsOpen()`,
// `.SetApplicationName("…")`, `.SetOption(n)`, `.SetSecondCallback(set)` or
// `(none)`, `.SetExpressionCallback(set)` or `(none)`. Run answers the
// scripted answer of "Run" as a long (0 when none) and leaves the visor
// open until Close. The module's entries BwOutsideVisorEvaluate and
// BwOutsideVisorMessage call the callbacks of the last visor made, as the
// visor would while it runs.
#pragma once

#include <string>
#include <vector>

#include "com/Guid.h"
#include "com/Unknown.h"

namespace outside {

inline constexpr const char16_t* kMacroVisorProgId = u"BW.OpenMacroVisor.1";
inline constexpr IID kMacroVisorIid = com::MakeGuid("EDD7E260-901F-11D2-B821-0060083A3D4C");

using VisorTextList = std::vector<std::string>;
using VisorExpressionCallback = LONG (*)(const char* expression, LONG mode, const char* member,
                                         VisorTextList* list);
using VisorMessageCallback = void (*)(const char* text);

// The operations by their positions after IUnknown's three.
struct IMacroVisor : IUnknown {
  virtual LONG Run() = 0;                                                    // 1
  virtual void Close() = 0;                                                  // 2
  virtual BOOL IsOpen() = 0;                                                 // 3
  virtual void SetApplicationName(const char* name) = 0;                     // 4
  virtual void Reserved5() = 0;                                              // 5
  virtual void SetOption(LONG option) = 0;                                   // 6
  virtual void SetSecondCallback(VisorMessageCallback callback) = 0;         // 7
  virtual void Reserved8() = 0;                                              // 8
  virtual void Reserved9() = 0;                                              // 9
  virtual void SetExpressionCallback(VisorExpressionCallback callback) = 0;  // 10
};

// The module's entries that play the running visor: -1 (or FALSE) when no
// visor or no callback is there.
using VisorEvaluateFn = LONG (*)(const char* expression, LONG mode, const char* member,
                                 VisorTextList* list);
using VisorMessageFn = BOOL (*)(const char* text);
inline constexpr const char kVisorEvaluateEntry[] = "BwOutsideVisorEvaluate";
inline constexpr const char kVisorMessageEntry[] = "BwOutsideVisorMessage";

}  // namespace outside
