/*
 * Turns names and dotted paths into run-time objects, handing each back with a reference the
 * caller must release. A name is first compared with a table of names served by the current
 * document; without a match, or without a document, it goes to the run time's globals.
 * GetObjectByPath starts from such a global and reads one property per further part. Errors take
 * two routes: the Try functions and the run-time lookup turn exceptions into null and clear the
 * error state, while lookups through the document may throw.
 */
#include "ScriptCalls.h"

#include <string>
#include <string_view>

#include "../app/CoreErrors.h"
#include "../app/CurrentDocument.h"
#include "ScriptObjectProxy.h"
#include "bwpre/Errors.h"

namespace core {

namespace {

// The button style a failed path read is reported with.
constexpr UINT kPathReportButtons = 1;
// A path's first part names a global object of at least two characters.
constexpr size_t kShortestGlobalName = 2;

// Folds ASCII a to z only, so 'e' (0x65) becomes 'E' (0x45) and other characters must match
// exactly. The length test keeps "Page" from matching "Pages".
bool SameNameAnyCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// The object of a member, AddRef'd, read through a proxy that releases
// what it holds.
IScriptObject* ObjectOf(const shared::ScriptValue& value) { return value.GetObject(); }

IScriptObject* PropertyObject(IScriptObject* object, const char16_t* name) {
  shared::OwnedScriptValue value;
  GetPropertyByName(object, name, &value);
  return ObjectOf(value);
}

IScriptObject* MethodObject(IScriptObject* object, const char16_t* name, bool omittedArgument) {
  shared::OwnedScriptValue value;
  const shared::ScriptArg* args[] = {&shared::GetMissingArg()};
  // The array is filled either way; a count of 0 makes the call send no argument, as for "Range".
  CallMethodByName(object, name, &value, omittedArgument ? 1 : 0, args);
  return ObjectOf(value);
}

// The "Current" of a collection, read with the guarded get.
IScriptObject* CurrentOf(IScriptObject* collection) {
  shared::OwnedScriptValue value;
  TryGetPropertyByName(collection, u"Current", &value);
  return ObjectOf(value);
}

IScriptObject* ResolvePages(IScriptObject* document) {
  return MethodObject(document, u"Pages", true);
}

IScriptObject* ResolvePanes(IScriptObject* document) {
  // Each proxy owns the intermediate object it wraps and releases it on return, also when a later
  // call throws; only the panes reach the caller.
  const CScriptObjectProxy windows(PropertyObject(document, u"Windows"));
  const CScriptObjectProxy window(PropertyObject(windows.Object(), u"Current"));
  return MethodObject(window.Object(), u"Panes", true);
}

struct DocumentGlobal {
  const char16_t* name;
  IScriptObject* (*resolve)(IScriptObject* document);
};

// In the order the names are compared.
constexpr DocumentGlobal kDocumentGlobals[] = {
    {u"Document",
     [](IScriptObject* document) {
       // The pointer is borrowed, so a reference is added to give the caller one to release, as
       // with the other resolvers.
       if (document) document->AddRef();
       return document;
     }},
    {u"Border", [](IScriptObject* document) { return PropertyObject(document, u"Border"); }},
    {u"Interior", [](IScriptObject* document) { return PropertyObject(document, u"Interior"); }},
    {u"Range", [](IScriptObject* document) { return MethodObject(document, u"Range", false); }},
    {u"Pages", ResolvePages},
    {u"Page",
     [](IScriptObject* document) {
       const CScriptObjectProxy pages(ResolvePages(document));
       return CurrentOf(pages.Object());
     }},
    {u"Panes", ResolvePanes},
    {u"Pane",
     [](IScriptObject* document) {
       const CScriptObjectProxy panes(ResolvePanes(document));
       return CurrentOf(panes.Object());
     }},
};

IScriptObject* RunTimeGlobal(const char16_t* name) {
  try {
    return SprObjectOfName(name);
  } catch (...) {
    ScriptErrorCodeFromException(std::current_exception());
    SprClearErrorState();
    return nullptr;
  }
}

}  // namespace

BOOL HasCurrentDocument() { return CurrentEventDocument() != nullptr ? TRUE : FALSE; }

IScriptObject* ResolveGlobalObject(const char16_t* name) {
  if (IScriptObject* document = CurrentEventDocument()) {
    for (const DocumentGlobal& global : kDocumentGlobals) {
      if (SameNameAnyCase(name, global.name)) {
        // FALSE leaves the document's reference alone; the proxy serves to turn an unusable
        // document into null before the resolver sees it.
        const CDocumentProxy borrowed(document, FALSE);
        return global.resolve(borrowed.Object());
      }
    }
  }
  return RunTimeGlobal(name);
}

IScriptObject* GetGlobalObject(const char16_t* name) {
  return ResolveGlobalObject(std::u16string(name).c_str());
}

IScriptObject* TryGetGlobalObject(const char16_t* name) {
  try {
    return GetGlobalObject(name);
  } catch (...) {
    ScriptErrorCodeFromException(std::current_exception());
    SprClearErrorState();
    return nullptr;
  }
}

IScriptObject* GetRootObject() { return SprGlobalObject(); }

IScriptObject* TryGetRootObject() {
  try {
    return GetRootObject();
  } catch (...) {
    ScriptErrorCodeFromException(std::current_exception());
    SprClearErrorState();
    return nullptr;
  }
}

IScriptObject* GetObjectByPath(const char16_t* path) {
  std::u16string_view rest(path);
  const size_t firstDot = rest.find(u'.');
  if (firstDot == std::u16string_view::npos) return TryGetGlobalObject(path);
  // ".X" and "A.X" stop here with no lookup; a path without a dot has already gone to
  // TryGetGlobalObject, whatever its length.
  if (firstDot < kShortestGlobalName) return nullptr;
  IScriptObject* current = TryGetGlobalObject(std::u16string(rest.substr(0, firstDot)).c_str());
  rest.remove_prefix(firstDot + 1);
  while (current) {
    const size_t dot = rest.find(u'.');
    // A dot at the very start of the rest also ends the walk: "Document..X" asks for a last member
    // named ".X".
    const bool last = dot == std::u16string_view::npos || dot == 0;
    const std::u16string member(last ? rest : rest.substr(0, dot));
    shared::OwnedScriptValue value;
    const int code = TryGetPropertyByName(current, member.c_str(), &value);
    if (code != kCallDone) {
      ReleaseAndClearInterface(current);
      ReportError(static_cast<uint32_t>(code), kPathReportButtons, nullptr);
      return nullptr;
    }
    // The loop depends on current now being the member's object or null: null ends the walk, or is
    // the answer for the last part.
    shared::StoreValueObject(value, current);
    if (last) return current;
    rest.remove_prefix(dot + 1);
  }
  return nullptr;
}

}  // namespace core
