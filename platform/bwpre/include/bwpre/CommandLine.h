// The run time's own function "ParseCommandLine" (text, switch table) ->
// record, found by name after the functions of the registered libraries.
//
// The switch table is a record whose members are records with a "Name"
// (text) and an "Option" (0: a switch without a value, 1: a switch with a
// value). The answer is a new record: the plain items under the keys 1, 2,
// ... in command-line order, each switch under its name as written, with
// its value (a text) for a switch with a value and True for the others.
//
// Grammar of this run time:
// - Items are separated by blanks (spaces and tabs) outside double quotes;
//   a double quote starts or ends a quoted stretch and is not part of the
//   item, so "a b" is one item a b and "" is an empty item.
// - An item that begins with an unquoted "/" followed by a name is a
//   switch. The name runs to the first ":" or "=" or to the item's end and
//   is looked up in the table without regard to ASCII case; a name the
//   table does not know is still answered, as a switch without a value.
// - A switch with a value takes the text after its ":" or "=", or else the
//   next item whole (whatever it begins with), or else the empty text.
// - Every other item is a plain item.
// - A switch written twice with the same name keeps its first place and
//   the later value (the answer is a record: one member per key; names
//   differing in case are different keys).
// A table that is not a record, or a member without a text "Name", raises
// the type-mismatch error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bwpre/Value.h"

// The function itself: result (released first) receives the answer.
void SprParseCommandLine(const SprValue* text, const SprValue* table, SprValue* result);

// An item of a command line as the parser splits it: its text (quotes
// removed, a switch with its "/") and whether it begins with an unquoted
// "/" (the parser takes such an item as a switch when a name follows).
struct SprCommandLineItem {
  std::u16string text;
  bool switchMarked = false;
};
std::vector<SprCommandLineItem> SprSplitCommandLine(std::u16string_view line);
