// The conventions of member handlers of bound objects: the prologue, object
// results, the four lifetimes of sub-objects, collections and their
// enumerators.
//
// A bound class keeps its document in m_pDocument (null when not bound)
// and its interface part in m_xScript; the helpers below rely on both names.
// Objects are created through their class's creation function (the one its
// run-time class record holds); a creation that fails throws std::bad_alloc
// (the framework's memory exception).
#pragma once

#include <new>

#include "bwpre/SprEnumBase.h"
#include "shared/InterfacePart.h"
#include "shared/ScriptValue.h"
#include "zidu/CmdTarget.h"

namespace shared {

// Raises the component error 0x20209B9 (object not connected) when document
// is null; otherwise clears the run time's per-call error state.
void DeziHandlerPrologue(const void* document);

// A bound object as an owned object result holding a new reference; a null
// object gives the Nothing object.
template <typename T>
void ReturnObject(ScriptValue* result, T* object) {
  if (!object) {
    result->InitObject(nullptr, kInitObjectOwner);
    return;
  }
  object->ExternalAddRef();
  result->InitObject(&object->m_xScript, kInitObjectOwner);
}

// A new object as the result, which takes over its creation reference.
template <typename T>
void ReturnNewObject(ScriptValue* result, T* object) {
  result->InitObject(&object->m_xScript, kInitObjectOwner);
}

// A new enumerator as an owned interface result (0x80820017) holding its
// only reference.
void ReturnNewEnumerator(ScriptValue* result, CSprEnumBase* enumerator);

template <typename T>
T* CreateBoundObject() {
  CObject* object = T::CreateObject();
  if (!object) throw std::bad_alloc();
  return static_cast<T*>(object);
}

// Cached per document: created on the first request into slot, the same
// object afterwards.
template <typename T, typename Document>
void GetCachedSubObject(T*& slot, Document* document, ScriptValue* result) {
  if (!slot) {
    slot = CreateBoundObject<T>();
    slot->m_pDocument = document;
  }
  ReturnObject(result, slot);
}

// Lent program-wide: the object acts on the document that asked last.
template <typename T, typename Document>
void GetLentSubObject(T* lent, Document* document, ScriptValue* result) {
  lent->m_pDocument = document;
  ReturnObject(result, lent);
}

// Fresh per request: a new object, set up by setup (document and links);
// empty when it cannot be created.
template <typename T, typename Setup>
void GetFreshSubObject(ScriptValue* result, Setup setup) {
  CObject* object = T::CreateObject();
  if (!object) {
    result->SetEmpty();
    return;
  }
  T* fresh = static_cast<T*>(object);
  setup(fresh);
  ReturnNewObject(result, fresh);
}

// Held by its owner: the same object with a new reference.
template <typename T>
void GetHeldSubObject(T* held, ScriptValue* result) {
  ReturnObject(result, held);
}

// An owner's getter of a collection: without an argument (argument 0
// missing) the collection itself, otherwise what the collection's default
// member gives for the same arguments.
template <typename T>
void ReturnCollectionOrItem(T* collection, ArgFrame* frame, ScriptValue* result) {
  if (frame->PeekArg(0).IsMissing()) {
    ReturnObject(result, collection);
    return;
  }
  collection->ExternalAddRef();
  struct Releaser {
    T* held;
    ~Releaser() { held->ExternalRelease(); }
  } releaser{collection};
  SprCallObject(&collection->m_xScript, frame, kSprDefaultMember, kSprInvokeMethod, result);
}

}  // namespace shared
