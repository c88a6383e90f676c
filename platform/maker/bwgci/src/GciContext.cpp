#include "bwgci/GciContext.h"

#include <memory>
#include <new>
#include <unordered_map>

#include "GciState.h"

GciContext::~GciContext() {
  if (ownDc) {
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

int32_t libraryError = GCI_ERROR_NONE;

}  // namespace

namespace gci {

HGCI Adopt(std::unique_ptr<GciContext> context) {
  HGCI handle = context.get();
  LiveContexts().emplace(handle, std::move(context));
  return handle;
}

bool IsLive(HGCI context) { return context && LiveContexts().count(context) == 1; }

void SetLibraryError(int32_t code) { libraryError = code; }
int32_t LibraryError() { return libraryError; }

}  // namespace gci

HGCI GciCreateContext(const GciContextAttributes*) {
  auto context = std::unique_ptr<GciContext>(new (std::nothrow) GciContext);
  if (!context) return nullptr;
  return gci::Adopt(std::move(context));
}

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
