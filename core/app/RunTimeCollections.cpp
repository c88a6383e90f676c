/*
 * Keeps one process-wide table of object references, indexed by RunTimeCollection, and fills or
 * empties it as a whole. Filling it first drops what is held, then takes the global objects, then
 * the two entries that need further calls. Each lookup runs inside Guarded, so one failure leaves
 * its own slot null and the rest still get filled.
 */
#include "RunTimeCollections.h"

#include <array>

#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "CoreErrors.h"

namespace core {

namespace {

constexpr size_t kCollectionCount = static_cast<size_t>(RunTimeCollection::Count);
// The order must match the first enumerators of RunTimeCollection, because the fill loop uses the
// position here as the slot index.
constexpr const char16_t* kGlobalCollections[] = {u"Projects", u"Windows",  u"Documents",
                                                  u"Timers",   u"ToolBars", u"MenuBars"};

std::array<IScriptObject*, kCollectionCount>& Collections() {
  static std::array<IScriptObject*, kCollectionCount> collections{};
  return collections;
}

IScriptObject*& Slot(RunTimeCollection which) { return Collections()[static_cast<size_t>(which)]; }

// Runs take; a run-time or class-library exception leaves the slot empty.
template <typename Take>
IScriptObject* Guarded(Take take) {
  try {
    return take();
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
    return nullptr;
  }
}

}  // namespace

void CacheRunTimeCollections() {
  // Without this, a second call would overwrite held references and leak them.
  ReleaseRunTimeCollections();
  auto& collections = Collections();
  for (size_t i = 0; i < std::size(kGlobalCollections); ++i) {
    collections[i] =
        Guarded([&]() -> IScriptObject* { return GetGlobalObject(kGlobalCollections[i]); });
  }
  Slot(RunTimeCollection::WorkPlace) = Guarded([]() -> IScriptObject* {
    CScriptObjectProxy root(GetRootObject());
    return root.GetObjectProperty(u"WorkPlace");
  });
  Slot(RunTimeCollection::AppLibrary) = Guarded([]() -> IScriptObject* {
    // Reads the slot filled by the loop above, so this step must stay after it.
    IScriptObject* projects = CachedRunTimeCollection(RunTimeCollection::Projects);
    if (!projects) return nullptr;
    shared::OwnedScriptValue loaded;
    const shared::ScriptArg name = shared::ScriptArg::InitWideString(u"APPLIB");
    const shared::ScriptArg* args[] = {&name};
    if (!CallMethodByName(projects, u"GetLoadedObject", &loaded, 1, args)) return nullptr;
    if (SprTypeOf(loaded.tag) != kSprTypeObject || !SprValueIsValidRef(&loaded)) return nullptr;
    IScriptObject* object = loaded.payload.object;
    // The slot needs its own reference, since loaded goes away when this lambda returns;
    // ReleaseRunTimeCollections gives it back.
    object->AddRef();
    return object;
  });
}

void ReleaseRunTimeCollections() {
  for (IScriptObject*& collection : Collections()) {
    if (!collection) continue;
    IScriptObject* held = collection;
    // Cleared before Release, so code that runs during the release and asks for this collection
    // gets null instead of an object being destroyed.
    collection = nullptr;
    held->Release();
  }
}

IScriptObject* CachedRunTimeCollection(RunTimeCollection which) { return Slot(which); }

}  // namespace core
