// The interfaces between the component's view control and the core's
// library interface object "BW.DravLibraryInterface.4": the key assignment
// and the command relay that the view calls, and the view-state query that
// the view hands to the host through the relay.
#pragma once

#include <cstdint>

#include "com/Unknown.h"
#include "com/Variant.h"
#include "shared/LibraryInterfaceIds.h"
#include "win/Handles.h"

namespace shared {

inline constexpr char16_t kLibraryInterfaceProgId[] = u"BW.DravLibraryInterface.4";

// Modifier bits of a key stroke.
inline constexpr LONG kKeyModifierShift = 1;
inline constexpr LONG kKeyModifierCtrl = 2;
inline constexpr LONG kKeyModifierAlt = 4;

struct IKeyAssignment : IUnknown {
  // Runs what the current key set assigns to the key with the modifier
  // bits; answers a status (0x41101, 0x41201, 0x41202 and 0x41203 mean the
  // key was used) and the command number in command.
  virtual LONG TranslateKey(LONG virtualKey, LONG modifiers, LONG* command) = 0;

 protected:
  ~IKeyAssignment() = default;
};

// Codes of the relay that the view sends for itself.
inline constexpr LONG kRelayRegisterView = 1;
inline constexpr LONG kRelayUnregisterView = 2;
inline constexpr LONG kRelayProhibitOperation = 3;
inline constexpr LONG kRelayAllowOperation = 5;
// Asks whether a command id (in, uint32_t) is prohibited; out (LONG)
// receives 1 when it is.
inline constexpr LONG kRelayIsCommandProhibited = 7;
// Queries and a notice the view only passes on; what they mean is the
// host's. Codes 8, 9, 13, 14 and 2001 take a 32-bit value (in) and answer
// a LONG (out); code 12 carries nothing.
inline constexpr LONG kRelayQuery8 = 8;
inline constexpr LONG kRelayQuery9 = 9;
inline constexpr LONG kRelayNotify12 = 12;
inline constexpr LONG kRelayQuery13 = 13;
inline constexpr LONG kRelayQuery14 = 14;
inline constexpr LONG kRelayPaletteCommand = 2001;

struct ICommandRelay : IUnknown {
  // Passes the call to the host's command sink; -1 while none is
  // registered. in and out are shaped by the code.
  virtual LONG Relay(LONG handle, LONG code, void* in, void* out) = 0;

 protected:
  ~ICommandRelay() = default;
};

struct IViewStateQuery;

// The record a view hands to the relay when it registers (code 1, as in):
// the host keeps it and sets and clears prohibitions in the view's bitmap
// through it. The relay answers the view's handle (above 0) on success.
struct CommandHostRecord {
  static constexpr int32_t kOperationGroup = 514;  // the high word of every operation code
  static constexpr int32_t kRecordKind = 3;

  uint32_t* bitmap = nullptr;
  int32_t wordCount = 2048;
  int32_t handle = 0;  // from the relay; 0 while unregistered
  int32_t group = kOperationGroup;
  int32_t kind = kRecordKind;
  HWND window = nullptr;
  void* view = nullptr;      // the view control, for the host an opaque value
  void* document = nullptr;  // the document control, likewise
  IViewStateQuery* stateQuery = nullptr;
};

struct IViewStateQuery : IUnknown {
  // 0 when the view answered the code (answer then holds a VT_I4 value, or
  // a VT_BSTR text for the codes that answer texts, or is left empty for a
  // code that is handled without an answer), -1 when it did not.
  virtual LONG QueryState(LONG code, LONG argument, VARIANT* answer) = 0;

 protected:
  ~IViewStateQuery() = default;
};

}  // namespace shared
