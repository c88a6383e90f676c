// The command layer's answers to the attribute boxes of the toolboxes:
// the line-width list (1756), the user line styles (1757), the dot style
// (2010) and size (2011) and the arrow list (1758), applied to the
// selected figures when there are any, else to the current attributes for
// new figures; and the width typed into the line-width box.
//
// An attribute applied to the selection is put on the document's change
// set ("ChangeBorder", "ChangeDotAppearance", "ChangeArrowStyle") and
// carried out by the component's change method (6022 lines, 6023 dots);
// without a selection it goes to the current set and the component's
// method 10100 takes it over.
//
// Not built yet: waits for the free-width dialog of entry 9 and the arrow
// detail dialog of entry 5. Until then entry 9 applies the last free width
// (record 5020) and entry 5 changes nothing.
#pragma once

#include <cstdint>
#include <span>

#include "bwpre/ScriptObject.h"
#include "shared/CommandTableEntry.h"
#include "shared/ScriptString.h"

namespace core {

inline constexpr int32_t kLineWidthListBox = 1756;
inline constexpr char16_t kFreeLineWidthText[] = u"任意線幅";
// The free width of the line-width list.
inline constexpr int32_t kFreeLineWidthEntry = 9;
// The arrow list's detail entry.
inline constexpr int32_t kArrowDetailEntry = 5;

// floor((value + 0.05) x 10) x 0.1: a value rounded to one decimal.
double RoundToTenth(double value);

// Entries 1-8: 0 (one dot), 0.2, 0.4, 0.8, 1.0, 1.5, 2.0, 2.5 mm; 9 the
// free width. Other entries change nothing.
void ApplyLineWidthEntry(int32_t ignored, int32_t entry);
void ApplyUserLineStyleEntry(int32_t entry, IScriptObject* item);
void ApplyDotStyleEntry(int32_t entry);
void ApplyDotSizeEntry(int32_t entry);
// 1 no arrows, 2 at the end, 3 at the start, 4 both.
void ApplyArrowEntry(int32_t entry);

// The text typed into the line-width box: "任意線幅" asks for the free
// width (entry 9) and answers 0; a number rounded to one decimal between
// 0.1 and 100 mm is applied, kept as the free width (record 5020) and
// answers 0; anything else shows the current width in the box again and
// answers -1.
int32_t SetLineWidthFromValue(const shared::CScriptString& text);

// The figure-editing tool window chosen by the user: command 3489 chooses
// the toolbar "図形編集" (it is shown, the current mode's toolbox hidden,
// and mode changes stop switching the drawing toolboxes); command 3490
// chooses the mode toolboxes (the reverse). Both answer 1.
inline constexpr uint32_t kChooseFigureEditToolbarCommand = 3489;
inline constexpr uint32_t kChooseModeToolboxCommand = 3490;
int ChooseToolWindow(uint32_t command);

}  // namespace core
