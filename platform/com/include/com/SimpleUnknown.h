// The IUnknown of an object that implements one interface, or two.
#pragma once

#include <atomic>

#include "com/Unknown.h"

namespace com {

// Answers QueryInterface for IUnknown and each of kIids (the interface and
// those it derives from) with the one Interface pointer, counts references,
// and deletes the object when the last one goes. The count starts at 1: the
// `new` that makes the object holds the first reference. A class that must
// let go of something when it dies does so in its destructor, which runs
// through the virtual destructor here.
template <class Interface, const IID&... kIids>
class SimpleUnknown : public Interface {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || ((iid == kIids) || ...)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  SimpleUnknown() = default;
  virtual ~SimpleUnknown() = default;

 private:
  std::atomic<ULONG> refs_{1};
};

// The same for an object of two interfaces: IUnknown and kFirst answer the
// First pointer, kSecond and kSecondBases (those Second derives from) the
// Second pointer; both count the one reference count.
template <class First, const IID& kFirst, class Second, const IID& kSecond,
          const IID&... kSecondBases>
class PairUnknown : public First, public Second {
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
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  PairUnknown() = default;
  virtual ~PairUnknown() = default;

 private:
  std::atomic<ULONG> refs_{1};
};

}  // namespace com
