// The input-method library: the input-method context of a window, its open
// status and the five settings a window keeps while it has the focus
// (conversion mode, sentence mode, composition style, candidate style and
// the status-window position), and switching the input method on and off.
//
// Each window has one context, made on first request; a context handed out
// must be given back with ZemaReleaseContext. The state of every context is
// process-wide, as the input method's is.
#pragma once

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

// Test facilities: the number of contexts handed out and not given back,
// and a fresh state for every window.
int BwZemaOutstandingContexts();
void BwZemaReset();
