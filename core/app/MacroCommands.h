// The menu and toolbar commands that concern macros: the macro engine's
// own dialogs (142, 143), a figure macro (144, 2848), the macro visor
// (145), two commands without effect (1670, 2269), the macro dialogs 206
// (2248, and 2309 for the macro set), 288 (2608) and 305 (2928); and the
// map mode of the map-making toolbox.
//
// The open dialogs are reached through their interface IMacroOpenDialogs;
// an object without it counts as missing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bwpre/ScriptObject.h"
#include "shared/CommandTableEntry.h"
#include "shared/ScriptString.h"

namespace core {

// The handler of the macro commands in the command table (142-145, 1670,
// 2248, 2269, 2309, 2608, 2848, 2928); another number answers 2.
int RunMacroCommand(uint32_t command);

// Stores the text of a macro-list control's entry under name in the
// document's "DocumentMacros": nothing for a missing entry (control method
// 40) or an empty name; control method 44 non-zero reports 0x02030F8B; a
// stored macro of that name whose "Script" differs from the text (case
// ignored) is replaced only on the answer 5 to 0x0203114F (kind 1) or
// 0x02031150 (kind 2). The text (control property 58) is stored as is
// when control method 47 answers non-zero, else converted by the old-macro
// text converter (export 10 of "D11SMFC.DLL": 8-bit text in, a text it
// allocates with GlobalAlloc out); without the converter the empty text
// is stored.
void StoreDocumentMacro(IScriptObject* control, int32_t entry, const char16_t* name, int32_t kind);

// What a store does with a document macro of the same name whose "Script"
// equals the new text without regard to case: replace it, or keep it
// (nothing stored, nothing asked).
enum class SameScriptMacro { Replace, Keep };
// Stores text under name in the document's "DocumentMacros" (a new macro
// by "Add", its "Script" put). A stored macro of that name whose script
// differs from compared (case ignored) is deleted first on the answer 5 to
// 0x0203114F (kind 1) or 0x02031150 (kind 2), and any other answer stores
// nothing. True when the text was stored.
bool StoreDocumentMacroText(const char16_t* name, std::u16string_view compared,
                            std::u16string_view text, int32_t kind, SameScriptMacro same);
// The text converted from the old macro dialect by the converter library
// (export 10 of "D11SMFC.DLL": 8-bit text in, a text it allocates with
// GlobalAlloc out); nullopt when the library cannot be found or the text
// does not convert.
std::optional<std::u16string> ConvertOldMacroText(std::u16string_view text);

// Whether the map-making toolbar ("地図作成") is visible.
BOOL IsMapToolbarVisible();
// Map mode 3 shows the map-making toolbar and switches the parts palette's
// map making on, any other mode hides and switches them off
// (ShowMapToolbar); then every toolbox item of command 3228 gets "Mode" =
// mode.
void SetMapMode(int32_t mode);

// Calls the macro collection's default member with name: kind 1 the root's
// "SystemMacros", kind 2 the "DocumentMacros" of "Document"; any other kind
// calls nothing. 0 when the call raised (the error state cleared), else 1.
BOOL RunNamedMacro(int32_t kind, const char16_t* name);
// The script of the document macro that the selection names: the figure
// macro (kind 2) or the edit macro (any other kind) of selected figure
// number index. The text stays as it was when the figure names no macro
// or the document has no macro of that name.
void GetDocumentMacroText(int32_t kind, int32_t index, shared::CScriptString& text);
// The macro options (record 139): figure macros are debugged when they run
// (field 2), edit-start macros may run (field 1).
BOOL ReadPartsMacroOption();
BOOL ReadPartsMacroStoredFlag();

}  // namespace core
