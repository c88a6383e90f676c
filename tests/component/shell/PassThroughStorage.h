// A storage that passes every call on to another, and a stream whose write
// comes out short: the failures of a container's storage that tests need.
#pragma once

#include <functional>

#include "com/Storage.h"

// A storage that passes every call on to inner; a test sets the hooks it
// needs (a hook answering other than S_OK ends the call with that answer).
class PassThroughStorage final : public IStorage {
 public:
  explicit PassThroughStorage(IStorage* inner) : inner_(inner) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IStorage) {
      *object = static_cast<IStorage*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateStream(LPCOLESTR n, DWORD m, DWORD a, DWORD b, IStream** s) override {
    HRESULT hr = inner_->CreateStream(n, m, a, b, s);
    if (SUCCEEDED(hr) && wrapStream) *s = wrapStream(n, *s);
    return hr;
  }
  HRESULT OpenStream(LPCOLESTR n, void* r, DWORD m, DWORD b, IStream** s) override {
    return inner_->OpenStream(n, r, m, b, s);
  }
  HRESULT CreateStorage(LPCOLESTR n, DWORD m, DWORD a, DWORD b, IStorage** s) override {
    if (createStorage) {
      if (HRESULT hr = createStorage(n); hr != S_OK) return hr;
    }
    return inner_->CreateStorage(n, m, a, b, s);
  }
  HRESULT OpenStorage(LPCOLESTR n, IStorage* p, DWORD m, SNB e, DWORD r, IStorage** s) override {
    return inner_->OpenStorage(n, p, m, e, r, s);
  }
  HRESULT CopyTo(DWORD c, const IID* i, SNB e, IStorage* t) override {
    return inner_->CopyTo(c, i, e, t);
  }
  HRESULT MoveElementTo(LPCOLESTR n, IStorage* t, LPCOLESTR nn, DWORD f) override {
    return inner_->MoveElementTo(n, t, nn, f);
  }
  HRESULT Commit(DWORD f) override { return inner_->Commit(f); }
  HRESULT Revert() override { return inner_->Revert(); }
  HRESULT EnumElements(DWORD a, void* b, DWORD c, IEnumSTATSTG** e) override {
    return inner_->EnumElements(a, b, c, e);
  }
  HRESULT DestroyElement(LPCOLESTR n) override { return inner_->DestroyElement(n); }
  HRESULT RenameElement(LPCOLESTR o, LPCOLESTR n) override { return inner_->RenameElement(o, n); }
  HRESULT SetElementTimes(LPCOLESTR n, const FILETIME* c, const FILETIME* a,
                          const FILETIME* m) override {
    return inner_->SetElementTimes(n, c, a, m);
  }
  HRESULT SetClass(REFCLSID c) override { return inner_->SetClass(c); }
  HRESULT SetStateBits(DWORD b, DWORD m) override { return inner_->SetStateBits(b, m); }
  HRESULT Stat(STATSTG* s, DWORD f) override { return inner_->Stat(s, f); }

  // Answers for CreateStorage by name.
  std::function<HRESULT(const char16_t* name)> createStorage;
  // Replaces a stream just created (the hook owns the one it is given).
  std::function<IStream*(const char16_t* name, IStream* made)> wrapStream;

 private:
  IStorage* inner_;
};

// A stream whose write number shortAt (counted from 1) writes one byte
// less than asked and says so.
class ShortWriteStream final : public IStream {
 public:
  ShortWriteStream(IStream* inner, int shortAt) : inner_(inner), shortAt_(shortAt) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    return inner_->QueryInterface(iid, object);
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    if (--refs_ > 0) return refs_;
    inner_->Release();
    delete this;
    return 0;
  }
  HRESULT Read(void* b, ULONG n, ULONG* r) override { return inner_->Read(b, n, r); }
  HRESULT Write(const void* b, ULONG n, ULONG* w) override {
    if (++writes_ == shortAt_ && n > 0) --n;
    return inner_->Write(b, n, w);
  }
  HRESULT Seek(LARGE_INTEGER m, DWORD o, ULARGE_INTEGER* p) override {
    return inner_->Seek(m, o, p);
  }
  HRESULT SetSize(ULARGE_INTEGER s) override { return inner_->SetSize(s); }
  HRESULT CopyTo(IStream* t, ULARGE_INTEGER b, ULARGE_INTEGER* r, ULARGE_INTEGER* w) override {
    return inner_->CopyTo(t, b, r, w);
  }
  HRESULT Commit(DWORD f) override { return inner_->Commit(f); }
  HRESULT Revert() override { return inner_->Revert(); }
  HRESULT LockRegion(ULARGE_INTEGER o, ULARGE_INTEGER b, DWORD t) override {
    return inner_->LockRegion(o, b, t);
  }
  HRESULT UnlockRegion(ULARGE_INTEGER o, ULARGE_INTEGER b, DWORD t) override {
    return inner_->UnlockRegion(o, b, t);
  }
  HRESULT Stat(STATSTG* s, DWORD f) override { return inner_->Stat(s, f); }
  HRESULT Clone(IStream** c) override { return inner_->Clone(c); }

 private:
  IStream* inner_;
  int shortAt_;
  int writes_ = 0;
  ULONG refs_ = 1;
};
