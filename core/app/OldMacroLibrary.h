// The old-macro library: the library object under which the 144 functions
// of the older macro dialect resolve. Each name is bound to an empty
// function (every parameter optional and untyped, up to the name's count);
// a call is offered first to the "DravMac" library, then to the old-style
// function library, and runs in the first that knows the name; a name
// neither knows ends in the empty function and answers Empty.
//
// Also the old-macro settings interface DRAV_OLDMACIF, through which those
// libraries read and write the application's settings by code.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"
#include "zidu/CmdTarget.h"

namespace core {

inline constexpr IID IID_DravOldMacroLibrary =
    com::MakeGuid("1396F983-F31A-11D3-873E-006008C7F148");
const shared::DeziClassDescriptor& OldMacroLibraryDescriptor();

// The old-macro library's interface part: name-to-id keeps the asked name,
// invoke passes the call on to the outside libraries.
class COldMacroPart final : public shared::DeziInterfacePart {
 public:
  explicit COldMacroPart(const void* owner);
  LONG GetMemberId(const char16_t* name) override;
  void InvokeMember(LONG id, const char16_t* name, DWORD flags, SprArgFrame* frame,
                    SprValue* result) override;
};

// Made by GetDravLibrary or through its run-time class; the first one made
// while there is none becomes the process's library object (which then
// holds a reference of its own until DestroyDravLibrary).
class CDravLibraryObject : public CCmdTarget {
  DECLARE_DYNCREATE(CDravLibraryObject)

 public:
  CDravLibraryObject();
  ~CDravLibraryObject() override;

  IScriptObject* dravMacro = nullptr;
  IScriptObject* oldStyle = nullptr;
  IScriptObject* appStandard = nullptr;
  COldMacroPart m_xScript;
  shared::CScriptString requestedName;

  DECLARE_INTERFACE_MAP()
};

// The process's library object, made on first use (null before).
CDravLibraryObject* DravLibrary();
// The library object (made and its libraries initialised on first call) as
// an owned object value; Nothing when there is none.
void GetDravLibrary(shared::ScriptValue& result);
// Makes the execution library ready and takes the outside libraries,
// making and initialising the ones still missing.
void InitializeMacroLibraries();
// The application's unload: lets the library object go.
void DestroyDravLibrary();

// The two 16-bit values code 29 and 45 keep for the old-macro libraries:
// 29 the tab the drawing-style sheet opens at, 45 the print kind the print
// dialog opens with. The commands that use them reset them.
inline constexpr int32_t kDrawingStyleInitialTabCode = 29;
inline constexpr int32_t kPrintKindRequestCode = 45;
int16_t OldMacroKeptValue(int32_t code);
void SetOldMacroKeptValue(int32_t code, int16_t value);

// Natives.
void DravGetDravLibrary(shared::ArgFrame* frame, shared::ScriptValue* result);
// (code, value by reference).
void DravOldMacIf(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
