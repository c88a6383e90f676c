/*
 * Keeps the process's tables of contexts and drawing objects, whose handles are the addresses of
 * what the tables own. A handle is looked up before it is followed, so a stale one can be refused.
 * Selecting an object adds a hold, and a released object stays in its table until its last hold is
 * gone.
 */
#include "bwgci/GciContext.h"

#include <memory>
#include <new>
#include <unordered_map>

#include "GciState.h"

GciContext::~GciContext() {
  gci::LetGo(selected);
  gci::LetGo(selectedRegion);
  if (ownDc) {
    // GDI does not delete a bitmap that is still selected, so the earlier one goes back in before
    // the image is deleted.
    SelectObject(ownDc, imageBefore);
    DeleteDC(ownDc);
  }
  if (image) DeleteObject(image);
}

namespace {

// The process's live contexts, owned here.
std::unordered_map<HGCI, std::unique_ptr<GciContext>>& LiveContexts() {
  static auto* contexts = new std::unordered_map<HGCI, std::unique_ptr<GciContext>>;
  return *contexts;
}

// The process's live drawing objects, owned here.
std::unordered_map<HGCIOBJ, std::unique_ptr<GciObject>>& LiveObjects() {
  static auto* objects = new std::unordered_map<HGCIOBJ, std::unique_ptr<GciObject>>;
  return *objects;
}

// Read by GciQueryContext for a null context, as a failed bitmap creation has no context to keep
// its code.
int32_t libraryError = GCI_ERROR_NONE;

}  // namespace

namespace gci {

HGCI Adopt(std::unique_ptr<GciContext> context) {
  // Read first, since the move empties the pointer.
  HGCI handle = context.get();
  LiveContexts().emplace(handle, std::move(context));
  return handle;
}

bool IsLive(HGCI context) { return context && LiveContexts().count(context) == 1; }

HGCIOBJ AdoptObject(std::unique_ptr<GciObject> object) {
  HGCIOBJ handle = object.get();
  if (handle) LiveObjects().emplace(handle, std::move(object));
  return handle;
}

bool IsLiveObject(HGCIOBJ object) { return object && LiveObjects().count(object) == 1; }

void Hold(HGCIOBJ object) {
  if (object) ++object->holds;
}

// May free the object: a pen selected in two contexts and then released goes at the second call,
// when holds falls from 1 to 0.
void LetGo(HGCIOBJ object) {
  if (!object) return;
  --object->holds;
  if (object->released && object->holds == 0) LiveObjects().erase(object);
}

void SetLibraryError(int32_t code) { libraryError = code; }
int32_t LibraryError() { return libraryError; }

}  // namespace gci

HGCI GciCreateContext(const GciContextAttributes*) {
  auto context = std::unique_ptr<GciContext>(new (std::nothrow) GciContext);
  if (!context) return nullptr;
  return gci::Adopt(std::move(context));
}

BOOL GciReleaseObject(HGCIOBJ object) {
  if (!gci::IsLiveObject(object) || object->released) return FALSE;
  object->released = true;
  if (object->holds == 0) LiveObjects().erase(object);
  return TRUE;
}

// Erasing runs the destructor, which lets go of the selected objects.
BOOL GciDestroyContext(HGCI context) { return LiveContexts().erase(context) == 1 ? TRUE : FALSE; }

namespace {

GciContext* LiveContext(HGCI context) {
  auto it = LiveContexts().find(context);
  return it == LiveContexts().end() ? nullptr : it->second.get();
}

}  // namespace

size_t BwGciLiveContextCount() { return LiveContexts().size(); }

win::StandInProbe& BwGciProbe() {
  static auto* probe = new win::StandInProbe;
  return *probe;
}
