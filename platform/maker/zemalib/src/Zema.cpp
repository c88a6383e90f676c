#include "zemalib/Zema.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>

struct ZemaContext {
  BOOL open = FALSE;
  int held = 0;  // gets not yet released
  std::array<LONG, kZemaSettingCount> settings{};
};

namespace {

enum Setting { kConversion, kSentence, kComposition, kCandidate, kStatusPosition };

struct ZemaState {
  std::mutex lock;
  std::map<HWND, std::unique_ptr<ZemaContext>> contexts;
  int outstanding = 0;
};

ZemaState& TheState() {
  static ZemaState state;
  return state;
}

BOOL GetSetting(HZEMACTX context, Setting which, LONG* value) {
  if (!context || !value) return FALSE;
  std::lock_guard hold(TheState().lock);
  *value = context->settings[which];
  return TRUE;
}

BOOL SetSetting(HZEMACTX context, Setting which, LONG value) {
  if (!context) return FALSE;
  std::lock_guard hold(TheState().lock);
  context->settings[which] = value;
  return TRUE;
}

}  // namespace

HZEMACTX ZemaGetContext(HWND window) {
  if (!window || !IsWindow(window)) return nullptr;
  ZemaState& state = TheState();
  std::lock_guard hold(state.lock);
  auto& context = state.contexts[window];
  if (!context) context = std::make_unique<ZemaContext>();
  ++context->held;
  ++state.outstanding;
  return context.get();
}

// Only a context this window was given and has not yet released can be
// released, so a stray release cannot unbalance the count.
BOOL ZemaReleaseContext(HWND window, HZEMACTX context) {
  if (!context) return FALSE;
  ZemaState& state = TheState();
  std::lock_guard hold(state.lock);
  auto found = state.contexts.find(window);
  if (found == state.contexts.end() || found->second.get() != context || context->held == 0) {
    return FALSE;
  }
  --context->held;
  --state.outstanding;
  return TRUE;
}

BOOL ZemaGetOpenStatus(HZEMACTX context) {
  if (!context) return FALSE;
  std::lock_guard hold(TheState().lock);
  return context->open;
}

BOOL ZemaSetOpenStatus(HZEMACTX context, BOOL open) {
  if (!context) return FALSE;
  std::lock_guard hold(TheState().lock);
  context->open = open ? TRUE : FALSE;
  return TRUE;
}

BOOL ZemaGetConversionMode(HZEMACTX c, LONG* v) { return GetSetting(c, kConversion, v); }
BOOL ZemaSetConversionMode(HZEMACTX c, LONG v) { return SetSetting(c, kConversion, v); }
BOOL ZemaGetSentenceMode(HZEMACTX c, LONG* v) { return GetSetting(c, kSentence, v); }
BOOL ZemaSetSentenceMode(HZEMACTX c, LONG v) { return SetSetting(c, kSentence, v); }
BOOL ZemaGetCompositionStyle(HZEMACTX c, LONG* v) { return GetSetting(c, kComposition, v); }
BOOL ZemaSetCompositionStyle(HZEMACTX c, LONG v) { return SetSetting(c, kComposition, v); }
BOOL ZemaGetCandidateStyle(HZEMACTX c, LONG* v) { return GetSetting(c, kCandidate, v); }
BOOL ZemaSetCandidateStyle(HZEMACTX c, LONG v) { return SetSetting(c, kCandidate, v); }
BOOL ZemaGetStatusPosition(HZEMACTX c, LONG* v) { return GetSetting(c, kStatusPosition, v); }
BOOL ZemaSetStatusPosition(HZEMACTX c, LONG v) { return SetSetting(c, kStatusPosition, v); }

int BwZemaOutstandingContexts() {
  std::lock_guard hold(TheState().lock);
  return TheState().outstanding;
}

void BwZemaReset() {
  std::lock_guard hold(TheState().lock);
  TheState().contexts.clear();
  TheState().outstanding = 0;
}
