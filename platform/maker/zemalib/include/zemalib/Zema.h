// The input-method library: the input-method context of a window, its open
// status and the five settings a window keeps while it has the focus
// (conversion mode, sentence mode, composition style, candidate style and
// the status-window position), and switching the input method on and off.
//
// Each window has one context, made on first request; a context handed out
// must be given back with ZemaReleaseContext. The state of every context is
// process-wide, as the input method's is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "win/Font.h"
#include "win/Window.h"

using HZEMACTX = struct ZemaContext*;

// The settings kept with the open status.
inline constexpr int kZemaSettingCount = 5;

// Null for a null or destroyed window.
HZEMACTX ZemaGetContext(HWND window);
BOOL ZemaReleaseContext(HWND window, HZEMACTX context);
// The open status: TRUE while the input method is on for the context.
BOOL ZemaGetOpenStatus(HZEMACTX context);
BOOL ZemaSetOpenStatus(HZEMACTX context, BOOL open);
// The five settings; FALSE for a null context.
BOOL ZemaGetConversionMode(HZEMACTX context, LONG* value);
BOOL ZemaSetConversionMode(HZEMACTX context, LONG value);
BOOL ZemaGetSentenceMode(HZEMACTX context, LONG* value);
BOOL ZemaSetSentenceMode(HZEMACTX context, LONG value);
BOOL ZemaGetCompositionStyle(HZEMACTX context, LONG* value);
BOOL ZemaSetCompositionStyle(HZEMACTX context, LONG value);
BOOL ZemaGetCandidateStyle(HZEMACTX context, LONG* value);
BOOL ZemaSetCandidateStyle(HZEMACTX context, LONG value);
BOOL ZemaGetStatusPosition(HZEMACTX context, LONG* value);
BOOL ZemaSetStatusPosition(HZEMACTX context, LONG value);

// Switching on and off (the open status with the window's activation).
BOOL ZemaSetOpenOn(HZEMACTX context);
BOOL ZemaSetOpenOff(HZEMACTX context);
// Binds the context's windows to window (ordinal 2); flags 0x700 asks for
// the composition, candidate and status windows of the input method.
BOOL ZemaConfigureWindow(HZEMACTX context, HWND window, LONG reserved, LONG flags);
// Binds window to context (ordinal 352); a null context detaches the input
// method from the window, which then takes no composition. FALSE for a
// null or destroyed window.
BOOL ZemaAssociate(HWND window, HZEMACTX context);
// Activates or deactivates the context (ordinal 235).
BOOL ZemaSetActive(HZEMACTX context, BOOL active);

// The composition window's place (ordinals 359 and 360): style 2 places
// it at a point of the window's client area.
struct ZemaCompositionForm {
  DWORD style = 0;
  LONG x = 0;
  LONG y = 0;
};
inline constexpr DWORD kZemaFormAtPoint = 2;
BOOL ZemaGetCompositionWindow(HZEMACTX context, ZemaCompositionForm* form);
BOOL ZemaSetCompositionWindow(HZEMACTX context, const ZemaCompositionForm* form);
// The composition font (ordinals 371 and 372).
BOOL ZemaGetCompositionFont(HZEMACTX context, LOGFONTW* font);
BOOL ZemaSetCompositionFont(HZEMACTX context, const LOGFONTW* font);

// The result string of the last composition (ordinal 302), copied into a
// buffer record of kZemaResultRecordBytes: a u32 unit count at 0, the
// font name of the result (32 UTF-16 units, NUL-terminated; empty when
// the result names none) at 4 and the units from kZemaResultUnitsAt. The
// count is the input method's claim: a caller reads no more units than
// the record holds. Answers the bytes written, 0 when there is no result.
inline constexpr int kZemaResultRecordBytes = 2048;
inline constexpr int kZemaResultFontAt = 4;
inline constexpr int kZemaResultFontUnits = 32;
inline constexpr int kZemaResultUnitsAt = 68;
inline constexpr int kZemaResultMaxUnits = (kZemaResultRecordBytes - kZemaResultUnitsAt) / 2;
LONG ZemaGetCompositionString(HZEMACTX context, void* record, DWORD bytes);
// The strings of the last composition by index: GCS_RESULTSTR its result
// (as many units as the input method claims, never more than it holds),
// GCS_RESULTREADSTR the reading of that result. Copies whole UTF-16 units
// without a terminator, at most bytes of them, and answers the bytes
// copied; a null buffer or 0 bytes answers the bytes the string needs.
// 0 when there is none, kZemaErrorGeneral for another index. Reading by
// index leaves the result in place.
inline constexpr DWORD GCS_RESULTREADSTR = 0x0200;
inline constexpr DWORD GCS_RESULTSTR = 0x0800;
inline constexpr LONG kZemaErrorGeneral = -1;
LONG ZemaGetCompositionString(HZEMACTX context, DWORD index, void* buffer, DWORD bytes);
// Completes the current composition (ordinal 327).
BOOL ZemaEndComposition(HZEMACTX context);
// A property of the input method (ordinal 226); query 0x10000 answers 12
// when only the selected text is to be handed to reconversion.
LONG ZemaQueryProperty(HZEMACTX context, DWORD query);
inline constexpr DWORD kZemaQueryReconvertScope = 0x10000;
// Hands a reconversion record to the input method (ordinal 305): set 0
// asks whether it would take it, 1 starts the reconversion. Nonzero on
// success.
BOOL ZemaSetReconvertString(HZEMACTX context, int set, const void* record, DWORD size);

// A dialog that held the context ended its modal run (ordinal 71): the
// input method may let go of what it kept for the dialog's windows. The
// context is not held for the call.
BOOL ZemaDialogEnded(HZEMACTX context);

// Test facilities: the number of contexts handed out and not given back,
// and a fresh state for every window.
int BwZemaOutstandingContexts();
void BwZemaReset();
// Calls made with a context that was not held at the time (a call outside
// a ZemaGetContext / ZemaReleaseContext pair).
int BwZemaCallsOutsideContext();
// The calls of ZemaDialogEnded since the reset, and the last context given.
int BwZemaDialogEndedCalls();
HZEMACTX BwZemaLastDialogEnded();
// Queues units as the result of window's next composition, its record
// claiming claimedUnits, naming fontName, with reading as the result's
// reading (none when empty), and posts WM_IME_COMPOSITION with the
// result-string bit (0x0800), and the reading bit (0x0200) when there is a
// reading, to the window.
inline constexpr UINT kZemaCompositionMessage = 0x010F;
inline constexpr LPARAM kZemaResultStringBit = 0x0800;
void BwZemaQueueResult(HWND window, std::u16string_view units, uint32_t claimedUnits,
                       std::u16string_view fontName = {}, std::u16string_view reading = {});
// What the input method last took for window's context: the open status
// is ZemaGetOpenStatus; the active switch, the configured window and
// flags, the composition window and the last reconversion record.
struct BwZemaWindowState {
  BOOL active = FALSE;
  HWND configured = nullptr;
  LONG flags = 0;
  int endedCompositions = 0;
  std::basic_string<uint8_t> reconversion;
};
BwZemaWindowState BwZemaStateOf(HWND window);
// Whether ZemaAssociate detached the input method from window.
BOOL BwZemaIsDetached(HWND window);
// The answer ZemaQueryProperty gives every context.
void BwZemaSetPropertyAnswer(LONG answer);
