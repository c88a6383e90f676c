// The toolbar machinery's elements of a command: the toolbox and menu
// items bound to a command number, and the values and texts it puts into
// them.
//
// The elements of a command are the collection that the run time's "ToolBars"
// answers to "CommandElements"(command); an element's value is its "Value",
// its text its "Text", its list its "List" (a run-time record of texts keyed
// 1, 2, ...), a cascade button's icon its "CurrentIconIndex" and an icon
// selector's index its "FocusIndex". The colour table object is the run
// time's global "ColorTable"; the standard item width is fixed.
#pragma once

#include <cstdint>
#include <span>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptValue.h"

namespace core {

// collection receives the elements AddRef'd; FALSE (and null) when no
// item is bound to the command.
BOOL GetCommandElements(int32_t command, IScriptObject** collection);
// Puts the value, or the text, into every element of the command.
void SetElementsValue(int32_t command, const shared::ScriptArg& value);
void SetElementsText(int32_t command, const char16_t* text);

// Shows the cascade button of cascade with the icon of index (the icon
// of command, which the cascade offers at that position).
void SetCascadeButtonIcon(int32_t cascade, int32_t command, int32_t index);
// Selects the index-th icon of the icon selectors bound to the command.
void SetIconSelectIndex(int32_t command, int32_t index);
// Gives the elements of the command the list record (texts keyed 1, 2...).
void SetListContents(int32_t command, const shared::ScriptValue& list);
// The same with a list made of the texts, in order.
void SetListOfTexts(int32_t command, std::span<const char16_t* const> texts);
// The font-name box's list: the installed font faces, each once, in the
// order the system lists them. The further arguments choose the faces'
// kind in the library and are not read here.
void FillFontList(int32_t command, int32_t a, int32_t b, int32_t c);
// The character-size box's list: the standard sizes in points.
void FillSizeList(int32_t command, int32_t a);
// The width of a standard toolbox item in pixels.
inline constexpr int32_t kStandardItemWidth = 24;
inline int32_t GetStandardItemWidth() { return kStandardItemWidth; }
// A face chosen in the font-name box: the library hands it back to the
// core's DRAV_FONTNAMECHANGE (first, apply = third, item), which reads the
// item's face; errors of that call are swallowed.
void ApplyFontChange(int32_t first, int32_t third, IScriptObject* item);
// The colour palettes of the colour items are made ready
// (APLIB_COLINITCOLORPALETTE). Not built yet: waits for the library's own
// colour palettes; none is kept here.
void InitColorPalettes();
// The colour table object, AddRef'd, or null.
IScriptObject* GetColorTableObject();

// Runs put(element) for every element of the command, walked with the run
// time's enumerator.
template <typename Put>
void ForEachCommandElement(int32_t command, Put put);

}  // namespace core

#include "../proxies/ScriptObjectProxy.h"

namespace core {

template <typename Put>
void ForEachCommandElement(int32_t command, Put put) {
  IScriptObject* elements = nullptr;
  if (!GetCommandElements(command, &elements)) return;
  CScriptCollectionProxy collection(elements);
  while (IScriptObject* element = collection.Next()) {
    CScriptObjectProxy held(element);
    put(held.Object());
  }
}

}  // namespace core
