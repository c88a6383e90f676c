// The dialog manager: every dialog of the core runs through it. A caller
// either builds a dialog object itself and has it run modally, or asks for
// one of the palettes and tool windows by id, which the manager creates
// from its factory and shows modeless. The manager keeps the open dialogs
// in order of opening, moves, activates and closes them, and hides the
// modeless ones while an embedded object is UI-active.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "../framework/BxDialog.h"
#include "ComponentSettings.h"
#include "win/Geometry.h"

namespace core {

// The coordinate window's pseudo id in the hidden-dialog list.
inline constexpr int32_t kCoordinateWindowId = 10000;
inline constexpr uint32_t kPartsPaletteId = 369;
// What RunDialogById answers when it refuses to run.
inline constexpr int kDialogRefused = -1;

struct OpenDialogEntry {
  uint32_t id;
  BOOL callerOwns;  // 1 run modally by its caller, 0 created by id (modeless)
  CBxDialog* dialog;
  BOOL closing;
};

// For a factory id: the object in that id's slot is destroyed first, then
// a new one is made, kept in the slot and answered (not owned by the
// caller). Any other id gives null.
CBxDialog* CreateDialogById(uint32_t id);
// Destroys the objects in the factory slots (the macro hosting's unload).
void DestroyFactoryDialogs();

// With a dialog object: runs it modally (callerOwns 1) with the status
// elements hidden, inside a modal interval of the component, and answers
// its result. Without one: creates the factory dialog of the id, shows it
// modeless and answers the creation's result; an id outside the factory is
// refused with -1 and nothing runs.
int RunDialogById(uint32_t id, CBxDialog* dialog, HWND parent);
void RegisterDialog(uint32_t id, CBxDialog* dialog, BOOL callerOwns);
// The dialog object of the first open entry with the id, or null.
CBxDialog* FindDialogWindow(uint32_t id);
// 1, with the entry's id in id, when an open entry is run modally by its
// caller (its mode word, callerOwns, is 1); else 0 and id unchanged.
int FindModeOneDialog(uint32_t& id);
// The first entry run modally by its caller (a dialog at work): TRUE with
// its id and object; FALSE when none is open.
BOOL FindWorkingDialog(uint32_t* id, CBxDialog** dialog);
// The first entry with the id goes; a modeless one's window is destroyed
// first. Nothing for an id not open or already closing. Always 1.
int CloseDialog(uint32_t id);
// The window's top and left in screen coordinates; unchanged when the
// dialog is not open.
void GetDialogPosition(uint32_t id, int32_t& top, int32_t& left);
// Moves the window's top-left corner to (left, top) keeping its size, held
// on the screen; 0 when the dialog is not open.
BOOL MoveDialog(uint32_t id, int32_t top, int32_t left);
// The ids of the modeless entries in list order, then -1; TRUE when there
// is any.
BOOL GetModelessDialogIds(std::vector<int32_t>& ids);
// Destroys every dialog window and forgets every entry.
void DestroyAllDialogs();
// Makes the open dialog's window the active window.
void ActivateDialog(uint32_t id);

// The open modal or locked macro dialogs.
void RaiseModalDialogDepth();
void LowerModalDialogDepth();
bool HasOpenModalDialog();

// Moves rect, keeping its size, so that its centre lies at the centre of
// the run time's "Application" window (Left + Width / 2, Top + Height / 2).
void CenterRectOnApplicationWindow(RECT& rect);
// Moves rect, keeping its size, onto the screen: left edge, then right
// edge (which wins for a rectangle wider than the screen), then bottom,
// then top (which wins for one taller than the screen).
void ClampRectToScreen(RECT& rect);

// The modeless dialogs (and the coordinate window) hidden while an
// embedded object is UI-active, and reopened afterwards; keepParts leaves
// the parts palette (369) alone.
void HideModelessDialogs(bool keepParts);
void RestoreHiddenDialogs(bool keepParts);
// Whether dialogs are put away: set when HideModelessDialogs put any away,
// cleared once they are all back.
bool ArePalettesHidden();
// Set while previews are drawn in a document of their own: the dialogs put
// away then stay hidden (RestoreHiddenDialogs does nothing).
void SetPreviewSessionActive(bool active);
bool PreviewSessionActive();

// The dialogs hidden, ended by -1 (20 entries at most); also the list the
// last quit saved.
std::array<int32_t, kHiddenDialogIdCount>& HiddenDialogIds();

// True while the parts palette is open in its second state, in which the
// parts-file accessors use record 5059 instead of 5000.
// Not built yet: waits for the parts palette's states, so it never is.
bool PartsPaletteUsesSecondList();

}  // namespace core
