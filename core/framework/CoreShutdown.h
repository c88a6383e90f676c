// The core library's shutdown: once, when the library is unloaded after it
// was initialised, it releases what the core's services cached for the
// whole process, in this order: the accessible objects' shared type
// information; the message-box service's modules and data; the common
// dialogs' caches (with the font list cache), texts and objects, lists and
// on-demand library; the short product name. Each cache is left empty, so
// a later use builds it again.
#pragma once

#include <functional>


namespace core {

// The library's start-up marks it initialised; the shutdown clears it.
void MarkCoreLibraryInitialized();
bool CoreLibraryInitialized();

// Does nothing unless the library was initialised.
void ShutdownCoreLibrary();

// Called with each step's name as the shutdown reaches it (tests see the
// order by it); an empty function for none.
void SetShutdownObserver(std::function<void(const char* step)> observer);

}  // namespace core
