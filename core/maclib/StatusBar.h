// The host's status bar as the core writes it: its elements are members of
// the "Controls" collection of the run time's "StatusBar", each with
// "Caption", "Ambient", "ForeColor" and "Visible".
//
// The service makes the element calls the core's frame asks for; nothing
// happens while the updates are suspended.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"

namespace core {

inline constexpr int32_t kStatusColourAmbient = -1;
inline constexpr int32_t kStatusColourUnchanged = -2;

// The element of that name, AddRef'd, or null.
IScriptObject* FindStatusBarControl(const char16_t* name);
// On the element: "Caption" := caption when one is given (non-null);
// colour -1: "Ambient" := TRUE; -2: the colours stay; any other value:
// "Ambient" := FALSE and "ForeColor" := colour; then "Visible" := TRUE.
// An unknown element changes nothing. Run-time errors are swallowed.
void SetStatusBarItem(const char16_t* name, const char16_t* caption, int32_t colour);
// On the element: "Visible" := visible; nothing for an unknown element or
// while the updates are suspended. The guarded put's code: 0 done, 1 no
// such element, else the run time's error code.
int SetStatusElementVisibleRaw(const char16_t* name, bool visible);
// The run time's "Caption" of the status bar itself (the whole line of an
// in-place server).
void SetStatusBarCaption(const char16_t* caption);
// Refreshes the status bar ("Refresh").
void RefreshStatusBar();
void SetStatusBarSuspended(bool suspended);

// Inserts a status-bar element named name after neighbour ("InsertAfter"
// of the status bar's "Controls" with the name, the neighbour and the two
// texts), then sets it hidden with its "BorderStyle", "Link", "LinkSpace"
// and "VariableSize". Answers the element AddRef'd, or null (nothing done
// while the updates are suspended, or when it cannot be made).
IScriptObject* CreateStatusBarElement(const char16_t* name, const char16_t* neighbour,
                                      const char16_t* caption, const char16_t* tip,
                                      int32_t borderStyle, int32_t link, int32_t linkSpace,
                                      int32_t variableSize);
// The status bar's "Visible"; nothing while the application runs as an
// in-place server.
void ShowStatusBar(bool visible);
// The status-bar state kept for the end of full-screen display.
void SetKeptStatusBarState(int32_t shown);
int32_t KeptStatusBarState();

}  // namespace core
