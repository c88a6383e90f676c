// Accessors of run-time objects that the start-up, quitting, timer and
// macro-hosting code uses: one function per member and access kind, each
// of three patterns.
//
// - Get: the member is read by name and converted to the wanted type
//   (32-bit and 16-bit integers through the run time's to-integer
//   conversion, the 16-bit one raising the overflow error when the value
//   does not fit; booleans; texts; objects, AddRef'd, null when the value
//   holds none).
// - Put: the value is put by name.
// - Method: the arguments are passed in order and the answer converted as
//   for a get.
// Errors of the run time pass to the caller; a null object raises the run
// time's object-required error. A member the object does not have changes
// nothing and reads as the empty value (0, FALSE, "", null).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace core {

// The three patterns.
int32_t GetLongMember(IScriptObject* object, const char16_t* name);
int16_t GetShortMember(IScriptObject* object, const char16_t* name);
bool GetBooleanMember(IScriptObject* object, const char16_t* name);
void GetTextMember(IScriptObject* object, const char16_t* name, shared::CScriptString& text);
IScriptObject* GetObjectMember(IScriptObject* object, const char16_t* name);
// A get with index arguments; the answer in result.
void GetValueMember(IScriptObject* object, const char16_t* name, shared::ScriptValue& result,
                    std::initializer_list<shared::ScriptArg> args);

void PutLongMember(IScriptObject* object, const char16_t* name, int32_t value);
void PutBooleanMember(IScriptObject* object, const char16_t* name, bool value);
void PutTextMember(IScriptObject* object, const char16_t* name, const char16_t* text);
// A put with index arguments before the value.
void PutValueMember(IScriptObject* object, const char16_t* name,
                    std::initializer_list<shared::ScriptArg> args);

// The by-name call with its arguments written out as a list: TRUE when the
// member exists; its answer (when wanted) in result. Errors pass to the
// caller.
BOOL CallMethodVarArgs(IScriptObject* object, const char16_t* name,
                       std::initializer_list<shared::ScriptArg> args,
                       shared::ScriptValue* result = nullptr);
// A method whose answer is an object (AddRef'd, null when none).
IScriptObject* CallObjectMember(IScriptObject* object, const char16_t* name,
                                std::initializer_list<shared::ScriptArg> args);

// The members of the root object, windows, documents, collections and
// timers, as the core uses them.
inline int32_t GetTop(IScriptObject* o) { return GetLongMember(o, u"Top"); }
inline int32_t GetWidth(IScriptObject* o) { return GetLongMember(o, u"Width"); }
inline int32_t GetHeight(IScriptObject* o) { return GetLongMember(o, u"Height"); }
inline int32_t GetLeft(IScriptObject* o) { return GetLongMember(o, u"Left"); }
inline int32_t GetClientLeft(IScriptObject* o) { return GetLongMember(o, u"ClientLeft"); }
inline int32_t GetClientTop(IScriptObject* o) { return GetLongMember(o, u"ClientTop"); }
inline int32_t GetWindowState(IScriptObject* o) { return GetLongMember(o, u"WindowState"); }
inline void PutWindowState(IScriptObject* o, int32_t state) {
  PutLongMember(o, u"WindowState", state);
}
inline void GetCommandLine(IScriptObject* root, shared::CScriptString& text) {
  GetTextMember(root, u"CommandLine", text);
}
inline IScriptObject* GetCommandSet(IScriptObject* root) {
  return GetObjectMember(root, u"CommandSet");
}
inline IScriptObject* GetProjects(IScriptObject* root) {
  return GetObjectMember(root, u"Projects");
}
inline void PutDisplayFullScreen(IScriptObject* root, int32_t on) {
  PutLongMember(root, u"DisplayFullScreen", on);
}
inline bool GetRunAutomation(IScriptObject* root) {
  return GetBooleanMember(root, u"RunAutomation");
}
inline bool GetRunEmbedded(IScriptObject* root) { return GetBooleanMember(root, u"RunEmbedded"); }
inline IScriptObject* GetDebugDialogs(IScriptObject* o) {
  return GetObjectMember(o, u"DebugDialogs");
}
inline BOOL CallQuit(IScriptObject* root, int32_t how) {
  return CallMethodVarArgs(root, u"Quit", {shared::ScriptArg::InitLong(how)});
}
inline void CallClose(IScriptObject* o, int32_t how) {
  CallMethodVarArgs(o, u"Close", {shared::ScriptArg::InitLong(how)});
}
inline void CallTrackPopup(IScriptObject* o, int32_t a, int32_t b, int32_t x, int32_t y) {
  CallMethodVarArgs(o, u"TrackPopup",
                    {shared::ScriptArg::InitLong(a), shared::ScriptArg::InitLong(b),
                     shared::ScriptArg::InitLong(x), shared::ScriptArg::InitLong(y)});
}
inline IScriptObject* GetElements(IScriptObject* o) { return GetObjectMember(o, u"Elements"); }
inline IScriptObject* GetDebugProject(IScriptObject* o) {
  return GetObjectMember(o, u"DebugProject");
}
inline IScriptObject* CallOpen(IScriptObject* o, int32_t a, int32_t b) {
  return CallObjectMember(o, u"Open",
                          {shared::ScriptArg::InitLong(a), shared::ScriptArg::InitLong(b)});
}
inline void GetTag(IScriptObject* timer, int32_t index, shared::ScriptValue& value) {
  GetValueMember(timer, u"Tag", value, {shared::ScriptArg::InitLong(index)});
}
inline void PutTag(IScriptObject* timer, int32_t index, const SprValue& value) {
  PutValueMember(timer, u"Tag",
                 {shared::ScriptArg::InitLong(index),
                  shared::ScriptArg::InitByRef(const_cast<SprValue*>(&value))});
}
inline IScriptObject* GetControls(IScriptObject* o) { return GetObjectMember(o, u"Controls"); }
// The collection's default member with an index or a key.
IScriptObject* CallDefaultMember(IScriptObject* collection, const shared::ScriptArg& indexOrKey);
inline void PutModal(IScriptObject* o, bool modal) { PutBooleanMember(o, u"Modal", modal); }
inline IScriptObject* CallAdd(IScriptObject* collection,
                              std::initializer_list<shared::ScriptArg> args = {}) {
  return CallObjectMember(collection, u"Add", args);
}
inline void PutSaved(IScriptObject* document, bool saved) {
  PutBooleanMember(document, u"Saved", saved);
}
inline void CallArrange(IScriptObject* o, int32_t how) {
  CallMethodVarArgs(o, u"Arrange", {shared::ScriptArg::InitLong(how)});
}
inline void CallQuerySelect(IScriptObject* o) { CallMethodVarArgs(o, u"QuerySelect", {}); }
inline void CallDispel(IScriptObject* o, int32_t how) {
  CallMethodVarArgs(o, u"Dispel", {shared::ScriptArg::InitLong(how)});
}
inline void PutDialogIME(IScriptObject* o, int32_t mode) { PutLongMember(o, u"DialogIME", mode); }
inline void GetRevolve(IScriptObject* o, shared::ScriptValue& value) {
  GetValueMember(o, u"Revolve", value, {});
}
inline void PutRevolve(IScriptObject* o, const SprValue& value) {
  PutValueMember(o, u"Revolve", {shared::ScriptArg::InitByRef(const_cast<SprValue*>(&value))});
}
inline int32_t GetRevolveDepth(IScriptObject* o) { return GetLongMember(o, u"RevolveDepth"); }
inline void PutXbwServerDocName(IScriptObject* document, const char16_t* text) {
  PutTextMember(document, u"xbwServerDocName", text);
}
inline void PutXbwServerObjName(IScriptObject* document, const char16_t* text) {
  PutTextMember(document, u"xbwServerObjName", text);
}
inline void GetXbwFullName(IScriptObject* document, shared::CScriptString& text) {
  GetTextMember(document, u"xbwFullName", text);
}
inline void PutXbwFullName(IScriptObject* document, const char16_t* text) {
  PutTextMember(document, u"xbwFullName", text);
}
inline void GetXbwBwEditParam(IScriptObject* document, shared::CScriptString& text) {
  GetTextMember(document, u"xbwBwEditParam", text);
}
inline void PutXbwBwEditParam(IScriptObject* document, const char16_t* text) {
  PutTextMember(document, u"xbwBwEditParam", text);
}
inline bool GetXbwBwEditAsk(IScriptObject* document) {
  return GetBooleanMember(document, u"xbwBwEditAsk");
}
inline void PutXbwBwEditAsk(IScriptObject* document, bool ask) {
  PutBooleanMember(document, u"xbwBwEditAsk", ask);
}
// "Count" of a collection; 0 when a class-library exception occurs.
int32_t GetCountGuarded(IScriptObject* collection);

}  // namespace core
