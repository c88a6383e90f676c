// Storage kinds of the run time that values hold, shared between its files.
#pragma once

#include <string>

#include "bwpre/NameTables.h"
#include "bwpre/Value.h"

struct IScriptObject;

namespace bwpre {

// Records (payload ptr).
void* NewRecord();
void* CopyRecord(const void* record);
void DeleteRecord(void* record);

// Call objects of named functions (payload ptr).
void* CopyCall(const void* call);
void DeleteCall(void* call);

// An owned copy of a text block.
SprTextBlock* DuplicateBlock(const SprTextBlock* block);

// The library of the run time's own functions (no reference counting).
IScriptObject* Builtins();

// A value's text through the run time's conversion.
std::u16string ValueText(const SprValue* value);
// An owned text value (the caller releases it).
SprValue OwnedText(const char16_t* text);

// The run time's functions "ThisTime", "Left" and "Right" (result released
// first).
void RunThisTime(const SprArgFrame* frame, SprValue* result);
void RunLeft(const SprArgFrame* frame, SprValue* result);
void RunRight(const SprArgFrame* frame, SprValue* result);

// The run time's functions "System" and "ExistFile" (SystemFunctions.cpp).
void RunSystem(const SprArgFrame* frame, SprValue* result);
void RunExistFile(const SprArgFrame* frame, SprValue* result);

}  // namespace bwpre
