// What the component tells the object model, the view's verb menu and the
// command methods about an OLE item's class: its user-type names, its verbs,
// the classes it can be converted to and the name of its data format.
//
// Each asks the item's object first and, when the object leaves the answer
// to the registry (OLE_S_USEREG), the registry of its class; registry keys
// that cannot be read count as absent. Only client items with an object
// answer; every other item gets the failure value of the operation.
//
// Verbs numbered below 0 (the standard verbs a class may list) are never
// counted, listed or found. Verb names reach callers as the ANSI code page
// shows them, at most 95 characters.
#pragma once

#include <cstdint>

#include "bwoleutl/OleUtlItem.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

// The texts the user type falls back to.
inline constexpr char16_t kOleObjectSuffix[] = u"オブジェクト";
inline constexpr char16_t kUnknownObjectText[] = u"不明オブジェクト";
inline constexpr char16_t kUnknownText[] = u"不明";
// The answer of the verb operations that failed.
inline constexpr LONG kOleVerbFailed = -100;
// The capacity of the full type names of the conversion list.
inline constexpr int kConvertTypeNameCapacity = 50;

// The user-type name of the form in task memory: the object's, the
// registry's for its class, the one its storage records, else the
// registry's text for unknown types (followed by "オブジェクト" with suffix
// set) or "不明オブジェクト" / "不明". 1 when a text was produced; 0 without
// object or out pointer.
int GetOleItemUserType(COleUtlItem* item, LPOLESTR* userType, DWORD form, int suffix);
// The object's full type name into buffer (capacity characters, always
// terminated): 1 when it fitted whole; 0 when it was cut or the object gave
// none (the buffer then holds the unknown-type text).
int GetOleItemFullTypeName(COleUtlItem* item, LPWSTR buffer, int capacity);
// The name of the item's stored clipboard format (its number below 0xC000)
// or the class's default file format; 1 when found.
int GetOleItemFormatName(COleUtlItem* item, char* buffer, int size);
int GetClassDefaultFileFormat(COleUtlItem* item, char* buffer, int size);
// The item's own class, then every registered class that lists the item's
// format as convertible (readable when readable is set, else read-writable):
// type names into names and ProgIDs into progIds from the run time's first
// array index. The number of entries; 0 for no client item or an error.
int GetOleItemConvertList(COleUtlItem* item, shared::ScriptValue* names,
                          shared::ScriptValue* progIds, int readable);
// The verb names into array from the first index; the number stored.
int GetOleItemVerbNames(COleUtlItem* item, shared::ScriptValue* array);
// The number of verbs; 0 when the object has none, -1 on any other failure.
int CountOleItemVerbs(COleUtlItem* item);
// The index-th verb (from 0) with a name: 1 and the name in holder, else 0.
int GetOleItemVerbName(int index, COleUtlItem* item, shared::CScriptString& holder);
// The number of the first verb named name; 0 when none is; -100 on failure.
LONG FindOleItemVerb(COleUtlItem* item, LPCWSTR name);
// The number of the index-th verb (from 1); -100 for an index below 1, a
// failed enumeration or no such verb.
LONG GetOleItemVerbId(COleUtlItem* item, int16_t index);

// The index (from 0) of the entry of the comma-separated list that equals
// name regardless of case; -1 when none does. The commas walked over are
// replaced by terminators.
int FindInCommaList(char* list, const char* name);
// The ANSI text as UTF-16 into buffer (capacity characters, terminated);
// the number of characters converted.
int MultiByteToWideTerminated(const char* text, LPWSTR buffer, int capacity);
