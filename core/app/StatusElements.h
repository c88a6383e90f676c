// The core's elements of the host's status line: the command history, the
// guidance lines, the function-key elements and the layout element, which
// the core adds once beside the host's own ("BW_MENU_HELP", "InputMode",
// "RIGHT"); the guidance and key-hint texts written into them; the busy
// state; and the counted hiding of the function-key bar and the elements
// while modal work runs.
//
// While the drawing document runs as an in-place server none of these
// elements is touched: guidance then goes to the run time's "StatusBar"
// "Caption" instead.
#pragma once

#include <cstdint>
#include <string_view>

#include "shared/ScriptValue.h"

namespace core {

// Kinds of ShowStatusElements: 0 menu loop, 1 modal dialog, 2 inverts
// "Func2_Layout", 3 last document window closed, 4 point-status change.
inline constexpr int kMenuLoopElements = 0;
inline constexpr int kModalDialogElements = 1;
inline constexpr int kLayoutInvertedElements = 2;
inline constexpr int kLastWindowClosedElements = 3;
inline constexpr int kPointStatusElements = 4;

// The text a busy state shows.
inline constexpr char16_t kBusyGuidance[] = u"しばらくお待ちください";

// Adds the nine standard elements after their neighbours, hidden, with
// their border, link and colour values; nothing for an in-place server.
void CreateStatusElements();
// Whether CreateStatusElements has made the elements (for a normal
// document; an in-place server never makes them).
bool StatusElementsExist();
// Puts the status line's state back to its start (the elements not made,
// no counts, no guidance, no key handler): the host's status bar is gone
// with its elements.
void StatusLineCleanup();

// Creates the standard elements first when they do not exist yet, then
// sets the element's caption (colour -1 leaves the colours as they are)
// and shows it; nothing for an in-place server.
void SetStatusElementText(const char16_t* name, const char16_t* text, int32_t colour);
inline void ShowStatusText(const char16_t* name, const char16_t* text) {
  SetStatusElementText(name, text, -1);
}

// The guidance line: "Guidance" of a normal document (the text is kept
// as the current guidance), the status bar's "Caption" of an in-place
// server.
void ShowGuidanceText(const char16_t* text);
void HideGuidance();
std::u16string_view CurrentGuidanceText();
// The guidance message and the key hint of the component's events.
void OnDocumentGuidance(int32_t number);
void OnDocumentOperationGuidance(int32_t number);

// The busy text in "Guidance2" while "Guidance" is hidden, and back.
void ShowBusyGuidance(const char16_t* text);
void EndBusyGuidance();
// on: the busy guidance, the pending paints done and the wait cursor;
// off: the guidance back and the wait cursor released.
void SetBusyState(bool on);
// SetBusyState for the length of a scope.
class CBusyState {
 public:
  CBusyState() { SetBusyState(true); }
  ~CBusyState() { SetBusyState(false); }
  CBusyState(const CBusyState&) = delete;
  CBusyState& operator=(const CBusyState&) = delete;
};

// The function-key bar and the elements' visibility; nothing (and 0) for
// an in-place server.
void ShowFunctionKeyBar();
void HideFunctionKeyBar();
bool IsFunctionKeyBarShown();
void SetStatusElementVisible(const char16_t* name, bool visible);

// Counted hiding and showing of the function-key bar and the elements by
// kind (see the kinds above); kind 3 also resets every count and the
// elements.
void ShowStatusElements(int kind, bool show);

// The routine a click on "Func1_1" to "Func1_5" runs, or none.
using FunctionKeyHandler = void (*)(const char16_t* element);
void SetFunctionKeyHandler(FunctionKeyHandler handler);
FunctionKeyHandler CurrentFunctionKeyHandler();

// Resets "InputMode" and, for the modes that use them, the first function
// keys of an edit mode; the function-key handler is then cleared when a
// function key was reset.
void ResetStatusForEditMode(int32_t mode);

// Resets the command-history element.
void ResetCommandHistory();
// The command's name in "ComHistory" (the standard elements made first when
// they do not exist yet) with "BW_MENU_HELP" hidden; 0 without showing
// anything for a command the command-name table does not name, else 1.
int AddCommandHistory(uint32_t command);

// The refresh-suppression flag: set for the next command run, taken
// (cleared) by the command layer.
void SuppressNextCommandRefresh();
bool TakeRefreshFlag();

// Hides the function-key bar and the status elements while a modal
// interval runs (lock 1), and shows them again at its end.
class StatusBarLockScope {
 public:
  explicit StatusBarLockScope(BOOL lock) : lock_(lock) {
    if (lock_) ShowStatusElements(kModalDialogElements, false);
  }
  ~StatusBarLockScope() {
    if (lock_) ShowStatusElements(kModalDialogElements, true);
  }
  StatusBarLockScope(const StatusBarLockScope&) = delete;
  StatusBarLockScope& operator=(const StatusBarLockScope&) = delete;

 private:
  BOOL lock_;
};

// The menu loop of the host: a modal interval with the elements hidden.
void DravOnEnterMenuLoop(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravOnExitMenuLoop(shared::ArgFrame* frame, shared::ScriptValue* result);
// DRAV_HIDECOMHISTORY.
void DravHideComHistory();

}  // namespace core
