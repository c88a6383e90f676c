// The macro dialogs: dialogs described by the application library and
// opened from macros by their row in a fixed table of 87 rows, with their
// options, their data records, the data saved under the row's name, and
// the natives through which the library and macros reach them.
#pragma once

#include <cstdint>
#include <string_view>

#include "shared/ScriptValue.h"

namespace core {

struct MacroDialogRow {
  const char16_t* name;         // the key of the saved data; null for none
  const char16_t* displayName;  // what a macro sees as the dialog's name
  int32_t libraryDialogId;      // 0 for the rows of a name
  int32_t sequence;             // 1 to 87
};

inline constexpr int32_t kMacroDialogRows = 87;
// The row of an index (from 0), or null outside the table.
const MacroDialogRow* MacroDialogRowAt(int32_t index);

// Options of one opening, from a flags word: bit 0 loadSavedData, 1 Modal,
// 2 Lock, 3 Resize, 4 HelpButton, 5 MinButton, 6 MaxButton, 7 NoCaption, 8
// ToolWindow.
class MacroDialogOptions {
 public:
  MacroDialogOptions(uint32_t flags, int32_t value);

  // Opens the dialog of the row with a working copy of data (an empty
  // record when data holds none) and writes the copy back into data.
  // Answers 1 OK, 2 cancelled, else the library's answer.
  int32_t OpenByIndex(int32_t index, shared::ScriptValue& data);

  bool loadSavedData;
  bool modal;
  bool lock;
  bool resize;
  bool helpButton;
  bool minButton;
  bool maxButton;
  bool noCaption;
  bool toolWindow;
  int32_t value;
  bool noData = false;
};

// The saved data of the row's dialog into data (the empty value when none
// is saved or the row has no name); saving answers the library's result,
// 0 for a row without a name.
void LoadMacroDialogData(int32_t index, shared::ScriptValue& data);
int32_t SaveMacroDialogData(int32_t index, const SprValue& data);

// The dialog of the row among the run time's open "Dialogs" (by its
// display name, or the library's name of its id), made "Current" unless
// keepCurrent; 1 when found.
int ActivateMacroDialog(int32_t index, bool keepCurrent);

void DravOpenDialog(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravGetDialogData(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravSetDialogData(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravOpenDialogInit(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravOpenDialogEnd(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravCommunicateDialog(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravConvertDialogName(shared::ArgFrame* frame, shared::ScriptValue* result);
// DRAV_CB_SETREGDIALOGPOS and DRAV_CB_GETREGDIALOGPOS: nothing.
void DravNoOperation(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
