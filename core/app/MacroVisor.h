// The macro visor: the outside macro editor and debugger window. The core
// creates it once, tells it the application's name, lends it an expression
// evaluator through the macro library, and passes the visor's messages to
// the control of the dialog that opened it in mode 1.
#pragma once

#include "com/Dispatch.h"
#include "outside/MacroVisor.h"
#include "shared/ScriptValue.h"

namespace core {

inline constexpr char16_t kMacroVisorProgId[] = u"BW.OpenMacroVisor.1";
inline constexpr char kVisorApplicationName[] = "DRAVIK.Application.11";
// The mode in which the visor's messages go to the opening dialog's control.
inline constexpr LONG kVisorMessagesToDialog = 1;
// The evaluation mode that lists a member of every element.
inline constexpr LONG kVisorListMembers = 2;
// The automation method of the message target that takes a visor message.
inline constexpr DISPID kVisorMessageDispId = 15;

// Makes the visor on the first call and runs it; answers the run's result,
// 0 when the visor cannot be made.
LONG OpenMacroVisor(LONG mode);
// Closes the visor when it is open.
void CloseMacroVisor();
// The visor's expression callback: evaluates expression with the macro
// library; mode 2 lists the member of each element of the answer into
// list and answers their number, any other mode answers its "Count". 0
// after an error.
LONG EvaluateExpression(const char* expression, LONG mode, const char* member,
                        outside::VisorTextList* list);
// The visor's second callback: the text goes to the message target.
void OnVisorMessage(const char* text);
// The control that takes the visor's messages (held; null for none).
void SetVisorMessageTarget(IDispatch* control);
// Lets the visor and the message target go (the library's unload).
void ReleaseMacroVisor();

// DRAV_CB_MACVSCALLBACK(text): the text goes to the message target.
void DravCbMacVsCallback(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
