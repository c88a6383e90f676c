// The run time's timers and their collection, as automation objects on
// the window layer's thread timers.
#include "bwpre/Timers.h"

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "Internal.h"
#include "bwpre/AutomationObject.h"
#include "com/Bstr.h"
#include "com/Dispatch.h"
#include "win/Timer.h"

namespace {

std::u16string Folded(const char16_t* name) { return bwpre::FoldedName(name); }

HRESULT FindId(const std::map<std::u16string, DISPID>& members, LPOLESTR* names, UINT count,
               DISPID* ids) {
  // Only the first name is looked up. Further names would be argument names, which no member here
  // has, so they give DISP_E_UNKNOWNNAME although ids[0] is already filled in.
  if (!names || !ids || count == 0) return E_INVALIDARG;
  auto it = members.find(Folded(names[0]));
  ids[0] = it == members.end() ? DISPID_UNKNOWN : it->second;
  if (it == members.end()) return DISP_E_UNKNOWNNAME;
  return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

bool IsPut(WORD flags) { return flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF); }

VARIANT* FirstArgument(DISPPARAMS* params) {
  // Automation passes arguments in reverse order, so the first one is the last element of rgvarg.
  return params && params->cArgs > 0 ? &params->rgvarg[params->cArgs - 1] : nullptr;
}

// Gives an automation object its reference count and the plain parts of IDispatch. The count
// starts at 1, a reference that belongs to whoever created the object, and the destructor is
// protected so that outside code ends the object through Release.
template <class Interface>
class Counted : public Interface {
 public:
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    // The new count is kept in a local because refs_ no longer exists once the object has deleted
    // itself.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }

 protected:
  virtual ~Counted() = default;

 private:
  std::atomic<ULONG> refs_{1};
};

SprTimerHandler timerHandler = nullptr;

class Timer;
// Running timers by their thread timer id.
std::map<UINT_PTR, Timer*>& Running() {
  // The pointers hold no reference. Timer::Stop removes the entry, and the destructor calls Stop,
  // so an entry does not outlive its timer.
  static std::map<UINT_PTR, Timer*> running;
  return running;
}

void TimerFired(HWND, UINT, UINT_PTR id, DWORD);

// A timer object with a name, an interval, an enable flag and a free tag for the script. It starts
// disabled with interval 0, and a thread timer exists only while it is enabled with an interval
// above 0.
class Timer final : public Counted<IDispatch> {
 public:
  enum Member : DISPID { kName = 1, kInterval, kEnable, kTag };

  explicit Timer(std::u16string name) : name_(std::move(name)) { VariantInit(&tag_); }

  const std::u16string& Name() const { return name_; }
  void Stop() {
    // Zero means that no thread timer is running, so repeated calls do nothing.
    if (threadTimer_ == 0) return;
    KillTimer(nullptr, threadTimer_);
    Running().erase(threadTimer_);
    threadTimer_ = 0;
  }

  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    static const std::map<std::u16string, DISPID> members = {
        {u"NAME", kName}, {u"INTERVAL", kInterval}, {u"ENABLE", kEnable}, {u"TAG", kTag}};
    return FindId(members, names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT*) override {
    if (id == kTag) return InvokeTag(flags, params, result);
    VARIANT* value = FirstArgument(params);
    // Only the interval and the enable flag can be put here; a put to the name falls to the
    // default and is refused.
    if (IsPut(flags)) {
      if (!value) return DISP_E_PARAMNOTFOUND;
      VARIANT converted;
      VariantInit(&converted);
      switch (id) {
        case kInterval:
          // A negative number is refused because the cast to UINT would turn it into a huge
          // interval.
          if (FAILED(VariantChangeType(&converted, value, 0, VT_I4)) || converted.lVal < 0) {
            return DISP_E_TYPEMISMATCH;
          }
          interval_ = static_cast<UINT>(converted.lVal);
          break;
        case kEnable:
          if (FAILED(VariantChangeType(&converted, value, 0, VT_BOOL))) return DISP_E_TYPEMISMATCH;
          enabled_ = converted.boolVal != VARIANT_FALSE;
          break;
        default:
          return DISP_E_MEMBERNOTFOUND;
      }
      // Each successful put starts the period anew, even when the value has not changed.
      Restart();
      return S_OK;
    }
    if (!result) return S_OK;
    VariantInit(result);
    switch (id) {
      case kName:
        result->vt = VT_BSTR;
        result->bstrVal = com::AllocBstr(name_);
        return S_OK;
      case kInterval:
        result->vt = VT_I4;
        result->lVal = static_cast<LONG>(interval_);
        return S_OK;
      case kEnable:
        result->vt = VT_BOOL;
        result->boolVal = enabled_ ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

 private:
  ~Timer() override {
    Stop();
    VariantClear(&tag_);
    for (auto& [index, element] : tagElements_) VariantClear(&element);
  }

  // "Tag" without an argument is the whole tag; "Tag"(index) one element
  // of it, empty until put. A put's value comes last.
  HRESULT InvokeTag(WORD flags, DISPPARAMS* params, VARIANT* result) {
    const UINT count = params ? params->cArgs : 0;
    const bool put = IsPut(flags);
    if (put && count == 0) return DISP_E_PARAMNOTFOUND;
    VARIANT* slot = &tag_;
    // A put carries its value as one extra argument, so an index is present from two arguments on,
    // against one for a read. For Tag(3) = x, rgvarg[1] is the index 3 and rgvarg[0] is x.
    if (count > (put ? 1u : 0u)) {
      VARIANT index;
      VariantInit(&index);
      if (FAILED(VariantChangeType(&index, &params->rgvarg[count - 1], 0, VT_I4))) {
        return DISP_E_TYPEMISMATCH;
      }
      auto it = tagElements_.find(index.lVal);
      if (it == tagElements_.end()) {
        // Reading an unknown index answers empty and does not create the element.
        if (!put) {
          if (result) VariantInit(result);
          return S_OK;
        }
        it = tagElements_.try_emplace(index.lVal).first;
        // VariantCopy clears its destination before copying, so the new slot must already be a
        // valid VARIANT.
        VariantInit(&it->second);
      }
      slot = &it->second;
    }
    if (put) return VariantCopy(slot, &params->rgvarg[0]);
    if (!result) return S_OK;
    VariantInit(result);
    return VariantCopy(result, slot);
  }
  void Restart() {
    // The old thread timer has to go first; otherwise its id would be overwritten and it could no
    // longer be stopped.
    Stop();
    if (!enabled_ || interval_ == 0) return;
    // Without a window, SetTimer chooses the id itself. That id is the key by which TimerFired
    // finds the object again.
    threadTimer_ = SetTimer(nullptr, 0, interval_, &TimerFired);
    if (threadTimer_ != 0) Running()[threadTimer_] = this;
  }

  std::u16string name_;
  UINT interval_ = 0;
  bool enabled_ = false;
  VARIANT tag_;
  std::map<LONG, VARIANT> tagElements_;
  UINT_PTR threadTimer_ = 0;
};

// Runs on each tick of a thread timer and passes the timer to the handler as a script object. A
// tick is dropped when its id is no longer registered or no handler is set.
void TimerFired(HWND, UINT, UINT_PTR id, DWORD) {
  auto it = Running().find(id);
  if (it == Running().end() || !timerHandler) return;
  Timer* timer = it->second;
  // Holds the timer while the script object is made from it. The handler only borrows that object,
  // which is released here after the call.
  timer->AddRef();
  IScriptObject* object = SprObjectFromDispatch(timer);
  timer->Release();
  timerHandler(object);
  object->Release();
}

// Holds the timers in the order they were added, with one reference to each. Names need not be
// unique.
class TimerCollection final : public Counted<IDispatch> {
 public:
  enum Member : DISPID { kItem = DISPID_VALUE, kAdd = 1, kRemove, kCount };

  void Clear() {
    for (Timer* timer : timers_) {
      // Stopped explicitly, because a script may still hold a reference, and the timer would then
      // go on firing after it has left the collection.
      timer->Stop();
      timer->Release();
    }
    timers_.clear();
  }

  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    static const std::map<std::u16string, DISPID> members = {
        {u"ITEM", kItem}, {u"ADD", kAdd}, {u"REMOVE", kRemove}, {u"COUNT", kCount}};
    return FindId(members, names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT*) override {
    if (IsPut(flags)) return DISP_E_MEMBERNOTFOUND;
    VARIANT* key = FirstArgument(params);
    if (result) VariantInit(result);
    switch (id) {
      case kAdd: {
        VARIANT name;
        VariantInit(&name);
        if (!key || FAILED(VariantChangeType(&name, key, 0, VT_BSTR))) return DISP_E_TYPEMISMATCH;
        // The reference from construction belongs to the collection; Answer adds another for the
        // caller if a result is wanted.
        auto* timer = new Timer(std::u16string(com::BstrView(name.bstrVal)));
        VariantClear(&name);
        timers_.push_back(timer);
        return Answer(timer, result);
      }
      case kItem: {
        size_t at = 0;
        if (HRESULT hr = Find(key, &at); FAILED(hr)) return hr;
        return Answer(timers_[at], result);
      }
      case kRemove: {
        size_t at = 0;
        if (HRESULT hr = Find(key, &at); FAILED(hr)) return hr;
        Timer* timer = timers_[at];
        // Taken out of the list before its reference is given up, so the list holds no pointer to
        // a deleted timer.
        timers_.erase(timers_.begin() + static_cast<ptrdiff_t>(at));
        timer->Stop();
        timer->Release();
        return S_OK;
      }
      case kCount:
        if (result) {
          result->vt = VT_I4;
          result->lVal = static_cast<LONG>(timers_.size());
        }
        return S_OK;
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

 private:
  static HRESULT Answer(Timer* timer, VARIANT* result) {
    if (!result) return S_OK;
    // The VARIANT carries its own reference, which the caller gives up by clearing it.
    timer->AddRef();
    result->vt = VT_DISPATCH;
    result->pdispVal = timer;
    return S_OK;
  }
  // A text key is a name (the first timer of it), any other a 1-based index.
  HRESULT Find(VARIANT* key, size_t* at) const {
    if (!key) return DISP_E_PARAMNOTFOUND;
    const VARIANT& value = (key->vt & VT_BYREF) && key->pvarVal ? *key->pvarVal : *key;
    if (value.vt == VT_BSTR) {
      for (size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i]->Name() == com::BstrView(value.bstrVal)) {
          *at = i;
          return S_OK;
        }
      }
      return DISP_E_BADINDEX;
    }
    VARIANT index;
    VariantInit(&index);
    if (FAILED(VariantChangeType(&index, &value, 0, VT_I4))) return DISP_E_TYPEMISMATCH;
    // With three timers the indexes 1 to 3 are accepted, and 1 becomes position 0. Testing for
    // less than 1 first keeps a negative number out of the unsigned comparison.
    if (index.lVal < 1 || static_cast<size_t>(index.lVal) > timers_.size()) return DISP_E_BADINDEX;
    *at = static_cast<size_t>(index.lVal - 1);
    return S_OK;
  }

  std::vector<Timer*> timers_;
};

TimerCollection& Collection() {
  // Created on first use and not destroyed at exit. The reference from construction is kept, so
  // callers that release theirs do not delete the collection.
  static TimerCollection* collection = new TimerCollection;
  return *collection;
}

}  // namespace

IScriptObject* SprTimers() { return SprObjectFromDispatch(&Collection()); }

// A null handler silences the ticks, but the thread timers keep running.
void SprSetTimerHandler(SprTimerHandler handler) { timerHandler = handler; }

// Stops all timers and gives up the collection's references; the collection itself stays usable.
void SprClearTimers() { Collection().Clear(); }
