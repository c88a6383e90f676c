// An interface pointer of the stand-ins' tests, released when its holder
// goes.
#pragma once

namespace outsidetest {

template <class T>
struct Ref {
  T* p = nullptr;
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() {
    if (p) p->Release();
  }
  // Where QueryInterface and its kin write the pointer.
  void** Out() { return reinterpret_cast<void**>(&p); }
  T* operator->() const { return p; }
};

}  // namespace outsidetest
