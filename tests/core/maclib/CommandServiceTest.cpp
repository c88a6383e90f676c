/*
 * Registers a host's command sink through the service's request function, relays calls to it and
 * releases it again, checking the reference count on the way. The register code stores the sink
 * and can hand back access to the command table, the release code drops the sink, and another code
 * looks a command up by number. The relay answers kServiceFailed while no sink is registered. The
 * registration outlives the call that made it, so both tests see to it that it is released before
 * their sink goes away.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CommandLayer.h"
#include "CommandService.h"

namespace {

class RecordingSink final : public core::IHostCommandSink {
 public:
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return static_cast<ULONG>(++refs); }
  ULONG Release() override { return static_cast<ULONG>(--refs); }
  LONG Notify(LONG, void*, void*) override { return 0; }
  LONG CallForClient(LONG handle, LONG code, void* in, void* out) override {
    calls.push_back({handle, code, in, out});
    return 42;
  }

  struct Call {
    LONG handle;
    LONG code;
    void* in;
    void* out;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
  // Starts at 1 for the creator. The sink lives on the test's stack, so Release only counts and
  // does not delete.
  LONG refs = 1;
};

int Done(uint32_t) { return shared::kCommandDone; }

TEST(CommandService, TheRegisteredSinkReceivesTheRelayedCalls) {
  const shared::CommandTableEntry entries[] = {{10, &Done}};
  core::AddStandInCommandHandlers(entries);
  RecordingSink sink;
  int in = 0;
  int out = 0;
  EXPECT_EQ(core::RelayToHostCommandSink(1, 3, &in, &out), core::kServiceFailed);

  const core::CommandTableAccess* access = nullptr;
  EXPECT_EQ(core::HandleCommandServiceRequest(core::kServiceRegisterSink, &sink, &access), 0);
  EXPECT_EQ(sink.refs, 2);
  ASSERT_NE(access, nullptr);
  EXPECT_EQ(access->run(10), shared::kCommandDone);
  EXPECT_NE(access->find(10), nullptr);

  EXPECT_EQ(core::RelayToHostCommandSink(7, 3, &in, &out), 42);
  EXPECT_EQ(sink.calls, (std::vector<RecordingSink::Call>{{7, 3, &in, &out}}));

  // Other codes look a command up.
  uint32_t number = 10;
  const shared::CommandTableEntry* entry = nullptr;
  EXPECT_EQ(core::HandleCommandServiceRequest(9, &number, &entry), 0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->number, 10u);
  number = 11;
  EXPECT_EQ(core::HandleCommandServiceRequest(9, &number, &entry), core::kServiceFailed);

  EXPECT_EQ(core::HandleCommandServiceRequest(core::kServiceReleaseSink, nullptr, nullptr), 0);
  EXPECT_EQ(sink.refs, 1);
  EXPECT_EQ(core::RelayToHostCommandSink(7, 3, &in, &out), core::kServiceFailed);
  core::CommandLayerCleanup();
}

// A sink that the host let go of after registering it: the registration's
// reference is its only one. A relayed call that ends the registration
// still runs on a live sink.
class SelfReleasingSink final : public core::IHostCommandSink {
 public:
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return static_cast<ULONG>(++refs_); }
  ULONG Release() override {
    // The count is copied first, because refs_ no longer exists once the object has deleted
    // itself.
    const LONG left = --refs_;
    if (left == 0) {
      ++destroyed;
      delete this;
    }
    return static_cast<ULONG>(left);
  }
  LONG Notify(LONG, void*, void*) override { return 0; }
  // The registration is released before answer_ is read, so the relay has to hold a reference of
  // its own during the call; without it this read would touch a deleted object.
  LONG CallForClient(LONG, LONG, void*, void*) override {
    core::HandleCommandServiceRequest(core::kServiceReleaseSink, nullptr, nullptr);
    return answer_;
  }
  static inline int destroyed = 0;

 private:
  LONG refs_ = 1;
  LONG answer_ = 5;
};

TEST(CommandService, ASinkReleasedDuringItsRelayedCallLivesToTheCallsEnd) {
  SelfReleasingSink::destroyed = 0;
  auto* sink = new SelfReleasingSink;
  EXPECT_EQ(core::HandleCommandServiceRequest(core::kServiceRegisterSink, sink, nullptr), 0);
  // The count is 1 on creation, 2 when registered and 1 after this line. The relay raises it to 2,
  // the release inside the call lowers it to 1, and the end of the relay brings it to 0, which
  // destroys the sink.
  sink->Release();
  EXPECT_EQ(SelfReleasingSink::destroyed, 0);
  EXPECT_EQ(core::RelayToHostCommandSink(1, 2, nullptr, nullptr), 5);
  EXPECT_EQ(SelfReleasingSink::destroyed, 1);
  EXPECT_EQ(core::RelayToHostCommandSink(1, 2, nullptr, nullptr), core::kServiceFailed);
}

}  // namespace
