// The running object table: a registered moniker is compared with the one
// asked for while the table is open to other callers, so that a moniker
// whose comparison reaches the table again (from its own thread or from
// another) is answered instead of locking the table up.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "StorageTestSupport.h"
#include "com/RunningObjectTable.h"
#include "com/SimpleUnknown.h"

using namespace storagetest;

namespace {

// An object that counts its references and never deletes itself.
class CountedObject final : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = iid == IID_IUnknown ? this : nullptr;
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  std::atomic<ULONG> refs{0};
};

// An item moniker that runs a step the first time it is compared, then
// compares as the item moniker it wraps.
class CallingBackMoniker final
    : public com::SimpleUnknown<IMoniker, IID_IPersist, IID_IPersistStream, IID_IMoniker> {
 public:
  CallingBackMoniker(const char16_t* item, std::function<void()> step) : step_(std::move(step)) {
    EXPECT_EQ(S_OK, CreateItemMoniker(u"!", item, inner_.Out()));
  }
  HRESULT IsEqual(IMoniker* other) override {
    if (!called_.exchange(true)) step_();
    return inner_->IsEqual(other);
  }
  HRESULT GetClassID(CLSID* clsid) override { return inner_->GetClassID(clsid); }
  HRESULT IsDirty() override { return inner_->IsDirty(); }
  HRESULT Load(IStream* stream) override { return inner_->Load(stream); }
  HRESULT Save(IStream* stream, BOOL clearDirty) override {
    return inner_->Save(stream, clearDirty);
  }
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override { return inner_->GetSizeMax(size); }
  HRESULT GetDisplayName(IBindCtx* context, IMoniker* left, LPOLESTR* name) override {
    return inner_->GetDisplayName(context, left, name);
  }
  HRESULT Enum(BOOL forward, IEnumMoniker** parts) override { return inner_->Enum(forward, parts); }
  HRESULT IsSystemMoniker(DWORD* kind) override { return inner_->IsSystemMoniker(kind); }
  HRESULT BindToObject(IBindCtx* context, IMoniker* left, REFIID iid, void** object) override {
    return inner_->BindToObject(context, left, iid, object);
  }

 private:
  Ref<IMoniker> inner_;
  std::function<void()> step_;
  std::atomic<bool> called_{false};
};

IRunningObjectTable* Table() {
  IRunningObjectTable* table = nullptr;
  EXPECT_EQ(S_OK, GetRunningObjectTable(0, &table));
  return table;
}

IMoniker* Item(const char16_t* item) {
  IMoniker* moniker = nullptr;
  EXPECT_EQ(S_OK, CreateItemMoniker(u"!", item, &moniker));
  return moniker;
}

// A second caller that asks the table from a thread of its own; the thread
// is joined when the probe goes, once the table has answered it.
class SecondCaller {
 public:
  ~SecondCaller() {
    if (thread_.joinable()) thread_.join();
  }
  // Whether the table answered the question within a patience far longer
  // than an answer takes; a table that stays locked never does.
  bool AnsweredMeanwhile(IMoniker* name) {
    std::promise<HRESULT> answer;
    std::future<HRESULT> answered = answer.get_future();
    thread_ = std::thread([name, answer = std::move(answer)]() mutable {
      answer.set_value(Table()->IsRunning(name));
    });
    constexpr auto kPatience = std::chrono::seconds(10);
    return answered.wait_for(kPatience) == std::future_status::ready;
  }

 private:
  std::thread thread_;
};

TEST(RunningObjectTableTest, AComparisonThatAsksTheTableAgainIsAnswered) {
  IRunningObjectTable* table = Table();
  CountedObject running;
  CountedObject other;
  Ref<IMoniker> otherName(Item(u"other"));
  SecondCaller second;
  bool answeredMeanwhile = false;
  HRESULT sameThreadAnswer = E_FAIL;
  // The same thread may only reach the table once another thread could:
  // otherwise it would wait for itself.
  Ref<IMoniker> name(new CallingBackMoniker(u"running", [&] {
    answeredMeanwhile = second.AnsweredMeanwhile(otherName.get());
    if (!answeredMeanwhile) return;
    DWORD cookie = 0;
    EXPECT_EQ(S_OK, table->Register(0, &other, otherName.get(), &cookie));
    sameThreadAnswer = table->IsRunning(otherName.get());
    EXPECT_EQ(S_OK, table->Revoke(cookie));
  }));
  DWORD cookie = 0;
  ASSERT_EQ(S_OK, table->Register(0, &running, name.get(), &cookie));

  Ref<IMoniker> asked(Item(u"running"));
  Ref<IUnknown> found;
  EXPECT_EQ(S_OK, table->GetObject(asked.get(), found.Out()));
  EXPECT_EQ(found.get(), static_cast<IUnknown*>(&running));
  EXPECT_TRUE(answeredMeanwhile) << "the table stayed locked while it compared";
  EXPECT_EQ(sameThreadAnswer, S_OK);

  found.Reset();
  EXPECT_EQ(S_OK, table->Revoke(cookie));
  EXPECT_EQ(running.refs.load(), 0u);
  EXPECT_EQ(other.refs.load(), 0u);
}

// A comparison that revokes its own registration: the moniker and the
// object stay alive until the lookup is done with them, and every
// reference is given back.
TEST(RunningObjectTableTest, ARegistrationRevokedWhileItIsComparedIsReleasedOnce) {
  IRunningObjectTable* table = Table();
  CountedObject running;
  DWORD cookie = 0;
  SecondCaller second;
  Ref<IMoniker> probe(Item(u"probe"));
  auto* name = new CallingBackMoniker(u"revoked", [&] {
    if (second.AnsweredMeanwhile(probe.get())) EXPECT_EQ(S_OK, table->Revoke(cookie));
  });
  ASSERT_EQ(S_OK, table->Register(0, &running, name, &cookie));
  // The table's reference is now the moniker's only one.
  name->Release();

  Ref<IMoniker> asked(Item(u"revoked"));
  Ref<IUnknown> found;
  table->GetObject(asked.get(), found.Out());
  found.Reset();
  EXPECT_EQ(E_INVALIDARG, table->Revoke(cookie)) << "the comparison revoked it";
  EXPECT_EQ(running.refs.load(), 0u);
}

}  // namespace
