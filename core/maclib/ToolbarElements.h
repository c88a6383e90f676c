// The toolbar machinery's elements of a command: the toolbox and menu
// items bound to a command number, and the values and texts it puts into
// them.
//
// Least form of the machinery: the elements of a command are the
// collection that the run time's "ToolBars" answers to
// "CommandElements"(command); an element's value is its "Value", its text
// its "Text".
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptValue.h"

namespace core {

// collection receives the elements AddRef'd; FALSE (and null) when no
// item is bound to the command.
BOOL GetCommandElements(int32_t command, IScriptObject** collection);
// Puts the value, or the text, into every element of the command.
void SetElementsValue(int32_t command, const shared::ScriptArg& value);
void SetElementsText(int32_t command, const char16_t* text);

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
