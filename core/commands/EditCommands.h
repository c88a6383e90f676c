// The edit menu's commands (undo, redo, repeat, cut, copy, delete, paste,
// paste special, paste in front and behind), the two commands that empty
// the drawing of the current document, the effect palette's switch, the
// snapshot display switch and the attribute boxes whose whole effect is
// the leave-mode method the command runner sends first.
//
// Most of them execute one component method; the component implements it.
// Errors the component raises in those methods pass to the command runner,
// which reports them. Every handler answers 1 unless said otherwise.
#pragma once

#include <cstdint>

namespace core {

// The messages of these commands (their texts are the message library's).
inline constexpr uint32_t kAskEmptyDrawingMessage = 0x02030BB1;
inline constexpr uint32_t kDocumentInMacroEditorMessage = 0x020310AD;
inline constexpr uint32_t kFigureEditReopenFailedMessage = 0x02030B87;

// The component methods the edit commands execute.
inline constexpr int32_t kDeleteSelectionMethod = 2011;
inline constexpr int32_t kResetDrawingMethod = 2012;
inline constexpr int32_t kEmptyDrawingMethod = 2013;
inline constexpr int32_t kPasteMethod = 2023;
inline constexpr int32_t kPasteSpecialMethod = 2026;
inline constexpr int32_t kUndoMethod = 2031;

// 15 undo (2031), 3304 redo (2032), 17 cut (2021), 18 copy (2022), 19 and
// 208 delete (2011), 20 paste (2023), 3305 paste in front (2028), 3306
// paste behind (2029).
int RunEditMethodCommand(uint32_t command);
// 16: runs the remembered command again (command source 1) when the
// status object answers 1 (enabled) for it; the outer runner then skips
// its refresh once. Answers the repeated command's result, else 1.
int RepeatLastCommand(uint32_t command);
// 21: dialog 326 on the clipboard's data; 2 when the dialog is not
// confirmed. The component's own formats paste as method 2023, other
// formats through the edit setup's paste properties and method 2026.
int PasteSpecialCommand(uint32_t command);
// 26: empties the drawing (method 2013, one undoable step) after asking
// (message 0x02030BB1) when the document is unsaved, an outside tool's,
// embedded or holds figures; answers 6 and -1 cancel (2).
int ClearDrawingCommand(uint32_t command);
// 2691: resets the drawing (method 2012, a fresh undo history); refused
// (0x020310AD, 2) while the macro editor holds the document; asks as
// command 26 does. A document edited for another application is opened
// again from its file and emptied instead, and left unsaved.
int ResetDrawingCommand(uint32_t command);
// 3612: the input setup's "SelFigSnap" when figures are selected.
int SnapSelectionCommand(uint32_t command);
// 108 and 109: methods 6027 and 6028, then the open effect palette's
// controls disabled or enabled.
int DisableEffectPaletteCommand(uint32_t command);
int EnableEffectPaletteCommand(uint32_t command);
// 2911: the document's "xbwIsDisplaySnapshot" switched.
int ToggleSnapshotDisplayCommand(uint32_t command);
// 1756-1758, 2010, 2011, 2134-2136, 3550: nothing.
int LeaveModeOnlyCommand(uint32_t command);

}  // namespace core
