#include <gtest/gtest.h>

#include "bwpre/ScriptObject.h"

namespace {

// A root object that, when its last reference goes, asks the run time for
// the root, as an application object tearing down would.
class DyingRoot final : public IScriptObject {
 public:
  static inline IScriptObject* rootSeenWhileDying = nullptr;

  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) {
      rootSeenWhileDying = SprGlobalObject();
      if (rootSeenWhileDying && rootSeenWhileDying != this) rootSeenWhileDying->Release();
      delete this;
    }
    return left;
  }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, DWORD, void**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, DWORD, LONG*) override { return E_NOTIMPL; }
  HRESULT Invoke(LONG, REFIID, DWORD, WORD, void*, void*, void*, UINT*) override {
    return E_NOTIMPL;
  }
  LONG Slot7() override { return 0; }
  LONG GetWellKnownMember(UINT) override { return kSprUnknownMember; }
  LONG GetMemberId(const char16_t*) override { return kSprUnknownMember; }
  LONG Slot10() override { return 0; }
  LONG Slot11() override { return 0; }
  LONG Slot12() override { return 0; }
  void InvokeMember(LONG, const char16_t*, DWORD, SprArgFrame*, SprValue*) override {}
  LONG DefaultSlot14(DWORD, DWORD, DWORD, DWORD) override { return 0; }
  void InvokeForward(LONG, const char16_t*, DWORD, SprArgFrame*, SprValue*, DWORD) override {}
  BOOL DefaultSlot16() override { return FALSE; }
  BOOL DefaultSlot17() override { return TRUE; }
  BOOL HasWellKnownMember5() override { return FALSE; }
  void* ReturnSelf() override { return this; }
  void ToObjectValue(SprValue*) override {}
  void* GetOwnerObject() override { return this; }

 private:
  ~DyingRoot() = default;
  ULONG refs_ = 1;
};

// The run time lets go of the old root only once the new one is in place, so
// the old root's teardown never sees itself as the root.
TEST(GlobalObjects, ReplacedRootIsNoLongerTheRootWhileItDies) {
  auto* old = new DyingRoot;
  SprSetGlobalObject(old);
  old->Release();
  auto* next = new DyingRoot;
  SprSetGlobalObject(next);
  EXPECT_EQ(DyingRoot::rootSeenWhileDying, next);
  next->Release();
  SprSetGlobalObject(nullptr);
  EXPECT_EQ(DyingRoot::rootSeenWhileDying, nullptr);
}

}  // namespace
