#include "bwgci/GciContext.h"

#include <memory>
#include <new>
#include <unordered_map>

struct GciContext {};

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

size_t BwGciLiveContextCount() { return LiveContexts().size(); }
