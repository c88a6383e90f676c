// The items of the toolbars and toolboxes (buttons, cascade buttons, icon
// selectors, lists and combos, colour pickers), each bound to a command
// number: the handlers that turn an item's event into a command or a
// change of the current attributes, and the refresh operations that show
// current values in the items bound to a command.
//
// Every property read, put and call on an item goes through the guarded
// by-name helpers: a missing member leaves that step out.
#pragma once

#include <cstdint>
#include <span>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace core {

// The line-width box, whose caret goes back to the start after a new value.
inline constexpr int32_t kLineWidthBox = 1756;
inline constexpr int32_t kFontNameBox = 2268;
inline constexpr int32_t kCharSizeBox = 2270;

// The icon-order commands of a cascade; empty for a cascade without any
// and for a command that is no cascade.
std::span<const int32_t> CascadeCommands(int32_t cascade);
// The index-th (from 1) command of the cascade's row; 0 when there is none.
int32_t CascadeCommandAt(int32_t cascade, int32_t index);
// The position (from 1) of command in the cascade's row; 0 when absent.
int32_t CascadeIndexOf(int32_t cascade, int32_t command);
// The first cascade (in table order) that offers command; 0 when none.
int32_t CascadeOfCommand(int32_t command);
// The command a "ButtonClick" of an item runs; 0 for an item without one.
int32_t ButtonCommandOf(int32_t command);

// Kinds of the controls bound to commands (the position in the class-name
// list, compared without regard to case); -1 for a class not listed.
inline constexpr int32_t kControlKindCascadeButton = 13;
inline constexpr int32_t kControlKindFontCombo = 7;
inline constexpr int32_t kControlKindColorSelect = 17;
int32_t ControlKindOfClass(const char16_t* className);
int32_t ControlKindOf(int32_t command);

// Item handlers, called by the toolbox event native with the command id
// of the item and the item object.
void ToolboxClickHandler(int32_t id, IScriptObject* item, int32_t tag);
void RunControlMacro(IScriptObject* item);
void ToolboxIconHandler(int32_t id, IScriptObject* item);
void ToolboxKeyHandler(int32_t id, IScriptObject* item, int32_t key);
void ToolboxListPrepare(int32_t id);
void ToolboxOpenList(int32_t id, IScriptObject* item);
void ToolboxSelChanged();
void ToolboxChangeHandler(int32_t id, IScriptObject* item, int32_t first, int32_t flag);
void ToolboxFontChange(int32_t id, IScriptObject* item, int32_t first, int32_t third);
void ToolboxColorChange(int32_t id, IScriptObject* item, int32_t first, int32_t second,
                        int32_t flag);
void ToolboxPushHandler(int32_t id, IScriptObject* item, int32_t tag);

// The character size of the selection's text frames (or the current
// ones), rounded to one decimal, shown back in the size box.
void SetCharSizeFromItem(double value, IScriptObject* item);
// The font face of the selection's text frames (or the current ones),
// shown back in the font-name box.
void SetFontNameFromItem(const shared::CScriptString& text, IScriptObject* item);
// DRAV_FONTNAMECHANGE (long, apply, item): the item's "TextString" becomes
// the font face when apply is TRUE.
void DravFontNameChange(shared::ArgFrame* frame);

// Refresh operations on every element bound to a command.
void SetItemsLong(int32_t command, int32_t value);
// The number of selected figures; 0 when the selection cannot be read.
int32_t SelectedCount();
void SetItemsValue(int32_t command, const shared::ScriptArg& value);
void SetItemsText(int32_t command, const char16_t* text);
// "CaretPosition" := 0.
void ClearItemsCaret(int32_t command);
// "Redisp", then "FocusIndex" := index.
void RedisplayItems(int32_t command, int32_t index);

// A fill as the interior items show it; -1 in a value means "mixed".
struct InteriorItemRecord {
  int32_t command;
  int32_t color;
  int32_t backgroundColor;
  int32_t patternType;
  int32_t transparency;
  shared::CScriptString patterns[4];  // the 8, 16, 24 and 32 pixel patterns
  int32_t fillType;
};
struct LineItemRecord {
  int32_t command;
  int32_t unused;
  int32_t color;
  int32_t lineStyle;
  shared::CScriptString bitPattern;
  int32_t bitLength;
};
struct DotItemRecord {
  int32_t command;
  int32_t color;
  int32_t dotStyle;
};
// A gradation as the interior items show it; -1 in any value means
// "mixed".
struct GradationItemValues {
  int32_t borderColor;
  int32_t centerColor;
  int32_t centerX;
  int32_t centerY;
  int32_t gradationType;
  int32_t slantAngle;
};
// On the "Interior" of every element bound to the command: "InteriorType"
// -1 when a value is mixed; otherwise 2 (gradation), the six values put on
// its "Gradation" and its "TransitionColors" rebuilt from the collection
// transitions ("Item" 1 ... "Count", each with "Color" and "Position").
void ApplyGradationToControls(int32_t command, const GradationItemValues& values,
                              IScriptObject* transitions);
void SetInteriorItems(const InteriorItemRecord& fill);
void SetLineItems(const LineItemRecord& line);
void SetDotItems(const DotItemRecord& dot);

// Shows command id as the chosen or checked one: the icon of its cascade,
// the check of the commands that go with it, or its own "Switch".
void RefreshToggleItem(int32_t command);
bool IsToolBarShownByName(const char16_t* name);

}  // namespace core
