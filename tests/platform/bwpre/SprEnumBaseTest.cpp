// The run time's walk of a collection: the enumerator is taken from the
// collection's member -4, hands out one value per fetch, answers -1 at the
// end and starts again when reset.
#include <gtest/gtest.h>

#include <vector>

#include "bwpre/ScriptObject.h"
#include "bwpre/SprEnumBase.h"
#include "bwpre/Value.h"

namespace {

// An enumerator of 32-bit numbers.
class NumberEnumerator final : public IEnumVARIANT {
 public:
  explicit NumberEnumerator(std::vector<LONG> numbers) : numbers_(std::move(numbers)) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IEnumVARIANT) {
      *object = this;
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The count is kept but nothing is deleted at zero, because the enumerator is a local variable
  // of the test, which also reads the count after the walk has let go.
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  // Hands out up to count numbers and moves on by as many. With {3, 1, 4} and a count of 1, three
  // calls answer S_OK. The fourth fetches 0 and answers S_FALSE, as do later ones until Reset puts
  // the position back to 0.
  HRESULT Next(ULONG count, VARIANT* values, ULONG* fetched) override {
    ULONG n = 0;
    for (; n < count && next_ < numbers_.size(); ++n, ++next_) {
      values[n].vt = VT_I4;
      values[n].lVal = numbers_[next_];
    }
    // The caller may pass null here when it does not want the number fetched.
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG) override { return E_NOTIMPL; }
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumVARIANT**) override { return E_NOTIMPL; }

  ULONG refs = 1;

 private:
  std::vector<LONG> numbers_;
  size_t next_ = 0;
};

// A collection whose member -4 read as a property answers the enumerator.
class NumberCollection final : public IScriptObject {
 public:
  explicit NumberCollection(NumberEnumerator& enumerator) : enumerator_(enumerator) {}
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Fixed answers: the collection is a local variable too, and its lifetime does not depend on
  // references.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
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
  void InvokeMember(LONG id, const char16_t*, DWORD flags, SprArgFrame*,
                    SprValue* result) override {
    // Only a plain property read of member -4 that has somewhere to put its result is answered.
    // Any other call leaves the result untouched.
    if (id != kSprNewEnumMember || flags != kSprInvokeGet || !result) return;
    // The tag below marks the interface as owned by the result, so whoever releases that value
    // gives back one reference, which has to be added here first.
    enumerator_.AddRef();
    result->tag = kSprOwnedInterfaceTag;
    result->payload.unknown = &enumerator_;
  }
  LONG DefaultSlot14(DWORD, DWORD, DWORD, DWORD) override { return 0; }
  void InvokeForward(LONG, const char16_t*, DWORD, SprArgFrame*, SprValue*, DWORD) override {}
  BOOL DefaultSlot16() override { return FALSE; }
  BOOL DefaultSlot17() override { return TRUE; }
  BOOL HasWellKnownMember5() override { return FALSE; }
  void* ReturnSelf() override { return this; }
  void ToObjectValue(SprValue*) override {}
  void* GetOwnerObject() override { return this; }

 private:
  NumberEnumerator& enumerator_;
};

// Fetches until the answer is anything but 0. The same item is used for each fetch and released
// once after the loop.
std::vector<LONG> FetchAll(SprEnumerator* walk) {
  std::vector<LONG> numbers;
  SprValue item = SprEmptyValue;
  while (SprEnumFetch(walk, &item) == 0) {
    EXPECT_EQ(item.tag, kSprLongTag);
    numbers.push_back(item.payload.i32);
  }
  SprValueRelease(&item);
  return numbers;
}

TEST(SprEnumBase, AWalkFetchesEachValueAndStartsAgainWhenReset) {
  NumberEnumerator enumerator({3, 1, 4});
  NumberCollection collection(enumerator);
  SprEnumerator* walk = SprEnumerate(&collection);
  EXPECT_EQ(FetchAll(walk), (std::vector<LONG>{3, 1, 4}));
  // Past the end it stays at the end until reset.
  EXPECT_TRUE(FetchAll(walk).empty());
  // Without the reset a third walk would come back empty like the second, since the enumerator
  // keeps its position.
  SprEnumReset(walk);
  EXPECT_EQ(FetchAll(walk), (std::vector<LONG>{3, 1, 4}));
  // The count began at 1 for the test itself, so 2 means that references taken while the walk was
  // set up, beyond the one it keeps, have been given back.
  EXPECT_EQ(enumerator.refs, 2u);  // the walk's reference
  SprEnumRelease(walk);
  EXPECT_EQ(enumerator.refs, 1u);
}

}  // namespace
