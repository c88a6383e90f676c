#include "bwgci/GciContext.h"

#include <memory>
#include <new>
#include <unordered_map>

struct GciContext {
  HDC dc = nullptr;
};

namespace {

// The process's live contexts, owned here.
std::unordered_map<HGCI, std::unique_ptr<GciContext>>& LiveContexts() {
  static auto* contexts = new std::unordered_map<HGCI, std::unique_ptr<GciContext>>;
  return *contexts;
}

}  // namespace

HGCI GciCreateContext(const GciContextAttributes*) {
  auto context = std::unique_ptr<GciContext>(new (std::nothrow) GciContext);
  if (!context) return nullptr;
  HGCI handle = context.get();
  LiveContexts().emplace(handle, std::move(context));
  return handle;
}

BOOL GciDestroyContext(HGCI context) { return LiveContexts().erase(context) == 1 ? TRUE : FALSE; }

namespace {

GciContext* LiveContext(HGCI context) {
  auto it = LiveContexts().find(context);
  return it == LiveContexts().end() ? nullptr : it->second.get();
}

}  // namespace

BOOL GciAttachDC(HGCI context, HDC dc) {
  GciContext* live = LiveContext(context);
  if (!live) return FALSE;
  live->dc = dc;
  return TRUE;
}

HDC GciDetachDC(HGCI context) {
  GciContext* live = LiveContext(context);
  if (!live) return nullptr;
  HDC dc = live->dc;
  live->dc = nullptr;
  return dc;
}

HDC GciGetDC(HGCI context) {
  GciContext* live = LiveContext(context);
  return live ? live->dc : nullptr;
}

size_t BwGciLiveContextCount() { return LiveContexts().size(); }
