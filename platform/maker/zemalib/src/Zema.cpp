/*
 * Keeps an in-memory input method: a context for each window that asks, with its settings,
 * composition window and font, and queued result. ZemaGetContext creates or finds a context and
 * counts it as held, most later calls go through OnHeld, which refuses a context that is not held,
 * and ZemaReleaseContext gives it back without discarding its state. Contexts, window associations
 * and counters share one process-wide state under a single lock. BwZemaQueueResult stores a result
 * and posts a message, after which ZemaGetCompositionString reads it.
 */
#include "zemalib/Zema.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// Owned by the state's context map; the pointer stays valid until BwZemaReset, also after it is
// released.
struct ZemaContext {
  BOOL open = FALSE;
  int held = 0;  // gets not yet released
  // Indexed by Setting.
  std::array<LONG, kZemaSettingCount> settings{};
  BOOL active = FALSE;
  HWND configured = nullptr;
  LONG flags = 0;
  ZemaCompositionForm form;
  LOGFONTW font{};
  // Empty, or one whole record of kZemaResultRecordBytes in the layout the header gives.
  std::vector<uint8_t> result;
  std::u16string reading;
  int endedCompositions = 0;
  std::basic_string<uint8_t> reconversion;
};

namespace {

// The values index the settings array, so their number must match kZemaSettingCount.
enum Setting { kConversion, kSentence, kComposition, kCandidate, kStatusPosition };

struct ZemaState {
  // Guards the whole state, fields of the contexts included. The mutex is not recursive, so code
  // that holds it must not call a function that locks it again.
  std::mutex lock;
  std::map<HWND, std::unique_ptr<ZemaContext>> contexts;
  // A null value means the input method is detached from the window; a window without an entry
  // counts as attached. The contexts are not owned here.
  std::map<HWND, HZEMACTX> associations;
  int outstanding = 0;
  int callsOutside = 0;
  LONG propertyAnswer = 0;
  int dialogEndedCalls = 0;
  HZEMACTX lastDialogEnded = nullptr;
};

ZemaState& TheState() {
  static ZemaState state;
  return state;
}

// Unlike OnHeld, this works on a context that has been released and counts no outside call.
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

// Runs change on a context the caller holds; a context not held counts as a
// call outside its pair and fails.
template <typename Change>
BOOL OnHeld(HZEMACTX context, Change change) {
  // Null fails without being counted as an outside call.
  if (!context) return FALSE;
  ZemaState& state = TheState();
  std::lock_guard hold(state.lock);
  if (context->held == 0) {
    ++state.callsOutside;
    return FALSE;
  }
  // Runs with the lock held, so change may use the state directly but must not lock it.
  return change(*context);
}

}  // namespace

HZEMACTX ZemaGetContext(HWND window) {
  if (!window || !IsWindow(window)) return nullptr;
  ZemaState& state = TheState();
  std::lock_guard hold(state.lock);
  // Indexing adds an empty entry for a new window, which the next line fills. A known window gets
  // its earlier context back, settings and all.
  auto& context = state.contexts[window];
  if (!context) context = std::make_unique<ZemaContext>();
  ++context->held;
  // Moves together with held here and in ZemaReleaseContext, so it equals the sum of held over all
  // contexts.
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
  // The pointer is compared with the window's own context before held is read through it, so an
  // unknown pointer is not followed.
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
  // Stores plain TRUE or FALSE whatever nonzero value comes in.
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

// Destroys the contexts as well, so pointers handed out earlier must not be used afterwards.
void BwZemaReset() {
  std::lock_guard hold(TheState().lock);
  TheState().contexts.clear();
  TheState().associations.clear();
  TheState().outstanding = 0;
  TheState().callsOutside = 0;
  TheState().propertyAnswer = 0;
  TheState().dialogEndedCalls = 0;
  TheState().lastDialogEnded = nullptr;
}

BOOL ZemaDialogEnded(HZEMACTX context) {
  std::lock_guard hold(TheState().lock);
  ++TheState().dialogEndedCalls;
  // Kept for comparison; the context is not read, and a null one is counted and stored too.
  TheState().lastDialogEnded = context;
  return context != nullptr;
}

int BwZemaDialogEndedCalls() {
  std::lock_guard hold(TheState().lock);
  return TheState().dialogEndedCalls;
}

HZEMACTX BwZemaLastDialogEnded() {
  std::lock_guard hold(TheState().lock);
  return TheState().lastDialogEnded;
}

BOOL ZemaSetOpenOn(HZEMACTX context) {
  return OnHeld(context, [](ZemaContext& c) {
    c.open = TRUE;
    return TRUE;
  });
}

BOOL ZemaSetOpenOff(HZEMACTX context) {
  return OnHeld(context, [](ZemaContext& c) {
    c.open = FALSE;
    return TRUE;
  });
}

// The window and flags are recorded for BwZemaStateOf; nothing is shown or moved.
BOOL ZemaConfigureWindow(HZEMACTX context, HWND window, LONG, LONG flags) {
  return OnHeld(context, [&](ZemaContext& c) {
    c.configured = window;
    c.flags = flags;
    return TRUE;
  });
}

BOOL ZemaSetActive(HZEMACTX context, BOOL active) {
  return OnHeld(context, [&](ZemaContext& c) {
    c.active = active ? TRUE : FALSE;
    return TRUE;
  });
}

BOOL ZemaGetCompositionWindow(HZEMACTX context, ZemaCompositionForm* form) {
  // Checked ahead of OnHeld, so a missing form is not counted as an outside call.
  if (!form) return FALSE;
  return OnHeld(context, [&](ZemaContext& c) {
    *form = c.form;
    return TRUE;
  });
}

BOOL ZemaSetCompositionWindow(HZEMACTX context, const ZemaCompositionForm* form) {
  if (!form) return FALSE;
  return OnHeld(context, [&](ZemaContext& c) {
    c.form = *form;
    return TRUE;
  });
}

BOOL ZemaGetCompositionFont(HZEMACTX context, LOGFONTW* font) {
  if (!font) return FALSE;
  return OnHeld(context, [&](ZemaContext& c) {
    *font = c.font;
    return TRUE;
  });
}

BOOL ZemaSetCompositionFont(HZEMACTX context, const LOGFONTW* font) {
  if (!font) return FALSE;
  return OnHeld(context, [&](ZemaContext& c) {
    c.font = *font;
    return TRUE;
  });
}

// Hands over the raw record and uses it up: a second call answers 0 until another result is
// queued.
LONG ZemaGetCompositionString(HZEMACTX context, void* record, DWORD bytes) {
  if (!record) return 0;
  LONG written = 0;
  OnHeld(context, [&](ZemaContext& c) {
    if (c.result.empty()) return FALSE;
    // A smaller buffer gets the start of the record, and the rest is lost with the clear below.
    const size_t n = std::min<size_t>(bytes, c.result.size());
    std::memcpy(record, c.result.data(), n);
    c.result.clear();
    // The reading belongs to this result, so it goes with it.
    c.reading.clear();
    written = static_cast<LONG>(n);
    return TRUE;
  });
  return written;
}

LONG ZemaGetCompositionString(HZEMACTX context, DWORD index, void* buffer, DWORD bytes) {
  // Tested before the context, so another index gives kZemaErrorGeneral even when the context is
  // null.
  if (index != GCS_RESULTSTR && index != GCS_RESULTREADSTR) return kZemaErrorGeneral;
  LONG answer = 0;
  OnHeld(context, [&](ZemaContext& c) {
    std::u16string_view units;
    if (index == GCS_RESULTREADSTR) {
      units = c.reading;
    } else if (c.result.size() >= static_cast<size_t>(kZemaResultUnitsAt)) {
      uint32_t claimed = 0;
      std::memcpy(&claimed, c.result.data(), sizeof claimed);
      // The claim is limited to what the record holds: (2048 - 68) / 2 = 990 units, so a claim of
      // 5000 yields 990.
      const size_t held = (c.result.size() - kZemaResultUnitsAt) / sizeof(char16_t);
      units = std::u16string_view(
          reinterpret_cast<const char16_t*>(c.result.data() + kZemaResultUnitsAt),
          std::min<size_t>(claimed, held));
    }
    const size_t needed = units.size() * sizeof(char16_t);
    // A size request: answers the bytes the whole string needs and copies nothing.
    if (!buffer || bytes == 0) {
      answer = static_cast<LONG>(needed);
      return TRUE;
    }
    // Rounds the buffer down to whole units, so 7 bytes take 3 units, or 6 bytes. The copy runs
    // inside the callback because the view points into the context, which the lock protects.
    const size_t copied = std::min<size_t>(needed, bytes / sizeof(char16_t) * sizeof(char16_t));
    if (copied > 0) std::memcpy(buffer, units.data(), copied);
    answer = static_cast<LONG>(copied);
    return TRUE;
  });
  return answer;
}

// Counts the request; a queued result stays in place.
BOOL ZemaEndComposition(HZEMACTX context) {
  return OnHeld(context, [](ZemaContext& c) {
    ++c.endedCompositions;
    return TRUE;
  });
}

LONG ZemaQueryProperty(HZEMACTX context, DWORD query) {
  LONG answer = 0;
  OnHeld(context, [&](ZemaContext&) {
    // Other queries answer 0. The state is read without locking because OnHeld already holds the
    // lock.
    if (query == kZemaQueryReconvertScope) answer = TheState().propertyAnswer;
    return TRUE;
  });
  return answer;
}

BOOL ZemaSetReconvertString(HZEMACTX context, int set, const void* record, DWORD size) {
  if (!record || size == 0) return FALSE;
  return OnHeld(context, [&](ZemaContext& c) {
    // Other values of set answer TRUE without storing, which leaves an earlier record in place.
    // The bytes are copied, so the caller may free its own.
    if (set == 1) c.reconversion.assign(static_cast<const uint8_t*>(record), size);
    return TRUE;
  });
}

int BwZemaCallsOutsideContext() {
  std::lock_guard hold(TheState().lock);
  return TheState().callsOutside;
}

void BwZemaQueueResult(HWND window, std::u16string_view units, uint32_t claimedUnits,
                       std::u16string_view fontName, std::u16string_view reading) {
  {
    ZemaState& state = TheState();
    std::lock_guard hold(state.lock);
    auto& context = state.contexts[window];
    // Queueing creates a missing context but does not count it as held; the receiver must still
    // get it before reading.
    if (!context) context = std::make_unique<ZemaContext>();
    std::vector<uint8_t>& r = context->result;
    // Zeroing the whole record terminates the font name and clears what an earlier result left.
    r.assign(kZemaResultRecordBytes, 0);
    // Stored as given, even when it exceeds the units copied below, so that readers can be tested
    // against a false claim.
    std::memcpy(r.data(), &claimedUnits, sizeof claimedUnits);
    // One of the 32 units is left for the terminator, so at most 31 are copied.
    const size_t nameUnits = std::min<size_t>(fontName.size(), kZemaResultFontUnits - 1);
    if (nameUnits > 0) std::memcpy(r.data() + kZemaResultFontAt, fontName.data(), nameUnits * 2);
    const size_t n = std::min<size_t>(units.size(), kZemaResultMaxUnits);
    if (n > 0) std::memcpy(r.data() + kZemaResultUnitsAt, units.data(), n * 2);
    context->reading = reading;
  }
  // Posted after the result is stored and the lock released, so the receiver finds the result
  // ready.
  PostMessageW(window, kZemaCompositionMessage, 0,
               kZemaResultStringBit | (reading.empty() ? 0 : LPARAM{GCS_RESULTREADSTR}));
}

BOOL ZemaAssociate(HWND window, HZEMACTX context) {
  if (!window || !IsWindow(window)) return FALSE;
  std::lock_guard hold(TheState().lock);
  // A null context is stored too, as the mark of a detached window; an existing context of the
  // window is left as it is.
  TheState().associations[window] = context;
  return TRUE;
}

BOOL BwZemaIsDetached(HWND window) {
  std::lock_guard hold(TheState().lock);
  auto found = TheState().associations.find(window);
  // Needs an entry that holds null; a window never associated is not detached.
  return found != TheState().associations.end() && found->second == nullptr;
}

BwZemaWindowState BwZemaStateOf(HWND window) {
  std::lock_guard hold(TheState().lock);
  BwZemaWindowState out;
  // Looks up without indexing, so asking about an unknown window creates no context and answers
  // the defaults.
  auto found = TheState().contexts.find(window);
  if (found == TheState().contexts.end()) return out;
  const ZemaContext& c = *found->second;
  out.active = c.active;
  out.configured = c.configured;
  out.flags = c.flags;
  out.endedCompositions = c.endedCompositions;
  out.reconversion = c.reconversion;
  return out;
}

void BwZemaSetPropertyAnswer(LONG answer) {
  std::lock_guard hold(TheState().lock);
  // Applies to all contexts until changed again or set back to 0 by BwZemaReset.
  TheState().propertyAnswer = answer;
}
