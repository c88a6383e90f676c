// The IUnknown of an object that implements one interface, or two.
#pragma once

#include <atomic>

#include "com/Unknown.h"

namespace com {

// The reference count of an object of the interfaces: it starts at 1 (the
// `new` that makes the object holds the first reference) and the object is
// deleted when the last one goes. A class that must let go of something
// when it dies does so in its destructor, which runs through the virtual
// destructor here.
template <class... Interfaces>
class CountedUnknown : public Interfaces... {
 public:
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  CountedUnknown() = default;
  virtual ~CountedUnknown() = default;

 private:
  std::atomic<ULONG> refs_{1};
};

// Answers QueryInterface for IUnknown and each of kIids (the interface and
// those it derives from) with the one Interface pointer.
template <class Interface, const IID&... kIids>
class SimpleUnknown : public CountedUnknown<Interface> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || ((iid == kIids) || ...)) {
      *object = static_cast<Interface*>(this);
      this->AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }

 protected:
  SimpleUnknown() = default;
};

// The same for an object of two interfaces: IUnknown and kFirst answer the
// First pointer, kSecond and kSecondBases (those Second derives from) the
// Second pointer; both count the one reference count.
template <class First, const IID& kFirst, class Second, const IID& kSecond,
          const IID&... kSecondBases>
class PairUnknown : public CountedUnknown<First, Second> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == kFirst) {
      *object = static_cast<First*>(this);
    } else if (iid == kSecond || ((iid == kSecondBases) || ...)) {
      *object = static_cast<Second*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    this->AddRef();
    return S_OK;
  }

 protected:
  PairUnknown() = default;
};

}  // namespace com
