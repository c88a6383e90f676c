// The attribute setters behind the toolbox lists and the attribute dialogs:
// the line width (1756), the line style (1757), the dot style (2010) and
// size (2011), the arrow side (1758) and the fill pattern. A value goes to
// the selected figures when there are any, else to the attributes of new
// figures.
//
// A value for the selection is put on the document's change set
// ("ChangeBorder", "ChangeDotAppearance", "ChangeArrowStyle") and carried
// out by the component's change method (6022 lines, 6023 dots, 6086
// arrows); without a selection it goes to the current set and the
// component's method 10100 takes it over. An error of the component is
// reported (ReportError(code, 1)) and ends the setter; nothing is undone.
//
// Pattern rows: 32 pixels in a 32-bit word whose four bytes are in display
// order; their text is "0" and "1" characters, the first one the most
// significant bit of the first byte.
#pragma once

#include <cstdint>
#include <string>

#include "bwpre/ScriptObject.h"
#include "shared/CommandTableEntry.h"
#include "shared/ScriptString.h"

namespace core {

inline constexpr int32_t kLineWidthListBox = 1756;
// The entry of the line-width list that asks for any width.
inline constexpr int32_t kFreeLineWidthEntry = 9;
// The arrow list's entry (and side) that starts the add-arrow input mode.
inline constexpr int32_t kArrowDetailEntry = 5;

// Index 1: the user style of one "0" (style 0, length 1); 2-6: the styles
// 1-5; any other index: the pattern the list's "GetPattern"(index) answers
// as a user style (style 0, length its character count).
void SetLineStyleFromList(int32_t index, IScriptObject* list);
// Entries 1-8: 0 (one dot), 0.2, 0.4, 0.8, 1.0, 1.5, 2.0, 2.5 mm; 9 asks
// dialog 290 and applies only what is entered there. Other entries change
// nothing.
void SetLineWeightPreset(int32_t index);
void ApplyLineWeight(double width);
// The text typed into the line-width box: a number rounded to one decimal
// between 0.1 and 100 mm is applied, kept as the last free width (record
// 5020) and answers 0. "任意線幅" asks dialog 290 and applies what is
// entered there; it and any other text answer -1, the other texts (and a
// cancelled dialog) showing the current width in the box again.
int32_t SetLineWeightFromValue(const shared::CScriptString& text);
// Style 1 also puts 0 on 2011's items, leaving the dot weight; any other
// style shows the weight on 2011 again.
void SetDotStyle(int32_t style);
void SetDotWeight(int32_t size);
// Side 5 starts the add-arrow input mode and sets nothing.
void SetArrowSide(int32_t side);
// Index 90 or below: the pattern style, the user pattern's four rows
// emptied; above: the user pattern of entry index - 91 of the fill-pattern
// store (style 0 and its four rows), or style 0 alone when the store has
// no such entry.
void ApplyPatternStyle(IScriptObject* pattern, int32_t index);

// The first count characters of text (at most 32) as a row; a position
// past the text's end counts as "0".
uint32_t PatternTextToBits(const char16_t* text, int32_t count);
// Appends the first count pixels (at most 32) of the row to text.
void AppendPatternBits(std::u16string& text, uint32_t bits, int32_t count);

// The figure-editing tool window chosen by the user: command 3489 chooses
// the toolbar "図形編集" (it is shown, the current mode's toolbox hidden,
// and mode changes stop switching the drawing toolboxes); command 3490
// chooses the mode toolboxes (the reverse). Both answer 1.
inline constexpr uint32_t kChooseFigureEditToolbarCommand = 3489;
inline constexpr uint32_t kChooseModeToolboxCommand = 3490;
int ChooseToolWindow(uint32_t command);

}  // namespace core
