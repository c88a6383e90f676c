/*
 * Checks how connection points register sinks, deliver events to them and give their references
 * back. EventSource owns one point for a dispatch event and one for property notifications. A
 * fired event goes from FireBeforeDelete through the point to the sink's dispatch map and on to
 * EventSink::BeforeDelete, whose answer returns through a pointer to the source's local variable.
 * Both event sinks write to one log, so its order is the order of delivery. A sink is disconnected
 * with the cookie that its Advise handed out.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "com/ConnectionPoint.h"
#include "com/DispatchMap.h"

namespace connection_point_test {

// The event interface of the test source (a dispatch interface).
constexpr IID kEventsIid = com::MakeGuid("6A1C0D3E-5B7F-4E21-9C44-1F2E3D4C5B6A");
// The firing side and the sink's dispatch map both use this id; an event fired under another id
// would not find BeforeDelete.
constexpr DISPID kBeforeDeleteId = 9;

// An object that fires events and property notifications.
class EventSource : public IConnectionPointContainer {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IConnectionPointContainer) return E_NOINTERFACE;
    *object = static_cast<IConnectionPointContainer*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  // Only counts and never deletes, because the source is a member of the test fixture. The count
  // starts at 1, so a test can see whether all references came back.
  ULONG Release() override { return --refs; }
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** e) override {
    return com::EnumConnectionPointsOf(points, e);
  }
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
    return com::FindConnectionPointIn(points, iid, point);
  }

  // Fires BeforeDelete(Range, Cancel) and answers the sinks' Cancel.
  bool FireBeforeDelete() {
    // Starts as false, so the answer is "not cancelled" when no sink is connected or none objects.
    VARIANT_BOOL cancel = VARIANT_FALSE;
    // Dispatch arguments are passed last first: args[0] is Cancel, the second parameter, and
    // args[1] is Range, the first.
    VARIANT args[2];
    VariantInit(&args[0]);
    args[0].vt = VT_BYREF | VT_BOOL;
    // The sinks write into this stack variable, so the event has to be finished when FireEvent
    // returns.
    args[0].pboolVal = &cancel;
    VariantInit(&args[1]);
    args[1].vt = VT_DISPATCH;  // a null range object
    DISPPARAMS params{args, nullptr, 2, 0};
    events.FireEvent(kBeforeDeleteId, &params);
    return cancel != VARIANT_FALSE;
  }

  ULONG refs = 1;
  com::ConnectionPoint events{kEventsIid, this};
  com::ConnectionPoint notify{IID_IPropertyNotifySink, this};
  // The order here is the order of enumeration that ContainerFindsAndListsItsPoints expects. The
  // array must follow the two points, whose addresses it takes.
  com::ConnectionPoint* points[2] = {&events, &notify};
};

// A container's event sink, built with the dispatch helper: it logs each
// event it receives and answers Cancel as told.
class EventSink : public com::DispatchObject {
 public:
  EventSink(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}

  // Logs first and throws last, so a failing handler still leaves its name in the log. It sets
  // cancel but never clears it, so one sink's objection is not undone by the next sink.
  void BeforeDelete(IDispatch* range, bool* cancel) {
    log_->push_back(name_);
    if (answer) *cancel = true;
    if (unadviseDuringEvent) unadviseDuringEvent->Unadvise(cookie);
    if (fail) throw std::runtime_error("handler failed");
  }
  // Defined below the class, since the entry table needs the address of BeforeDelete and thus the
  // complete class.
  const com::DispatchMap& GetDispatchMap() const override;
  const IID& DispatchIid() const override { return kEventsIid; }

  bool answer = false;
  bool fail = false;
  IConnectionPoint* unadviseDuringEvent = nullptr;
  DWORD cookie = 0;

 private:
  std::vector<std::string>* log_;
  std::string name_;
};
constexpr com::DispatchEntry kSinkEntries[] = {
    com::DispatchObject::Method<&EventSink::BeforeDelete>(u"BeforeDelete", kBeforeDeleteId),
};
constexpr com::DispatchMap kSinkMap{nullptr, kSinkEntries};
const com::DispatchMap& EventSink::GetDispatchMap() const { return kSinkMap; }

// A property-notification sink that records what it is told.
class NotifySink : public IPropertyNotifySink {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IPropertyNotifySink) return E_NOINTERFACE;
    *object = static_cast<IPropertyNotifySink*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT OnChanged(DISPID id) override {
    changed.push_back(id);
    return S_OK;
  }
  // S_FALSE is how a sink refuses a change, and it is still a success code, so a check with FAILED
  // would miss it.
  HRESULT OnRequestEdit(DISPID id) override { return allowEdit ? S_OK : S_FALSE; }

  ULONG refs = 1;
  bool allowEdit = true;
  std::vector<DISPID> changed;
};

class ConnectionPointTest : public ::testing::Test {
 protected:
  // Gives back the references the fixture got from new. A sink that is still connected also has
  // the point's reference, so it can outlive this body.
  ~ConnectionPointTest() override {
    first->Release();
    second->Release();
  }
  // Stores the cookie in the sink too, so that the sink can disconnect itself from inside its
  // handler.
  DWORD Advise(EventSink* sink) {
    DWORD cookie = 0;
    EXPECT_EQ(source.events.Advise(sink, &cookie), S_OK);
    sink->cookie = cookie;
    return cookie;
  }
  // Release returns the count after its decrement, so the pair reports the present count and
  // leaves it unchanged.
  ULONG RefsOf(IUnknown* object) {
    object->AddRef();
    return object->Release();
  }

  // Declared first, so it exists before the sinks take its address and is destroyed after source
  // and its points.
  std::vector<std::string> log;
  EventSource source;
  EventSink* first = new EventSink(&log, "first");
  EventSink* second = new EventSink(&log, "second");
};

TEST_F(ConnectionPointTest, SinkAnswersThroughByReferenceBoolean) {
  Advise(first);
  EXPECT_FALSE(source.FireBeforeDelete());
  first->answer = true;
  EXPECT_TRUE(source.FireBeforeDelete());
  // One entry for each firing: the sink was called the first time too, it just did not object.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "first"}));
}

TEST_F(ConnectionPointTest, UnadviseStopsDelivery) {
  DWORD cookie = Advise(first);
  EXPECT_EQ(RefsOf(first), 2u);  // the point holds the sink
  EXPECT_EQ(source.events.Unadvise(cookie), S_OK);
  EXPECT_EQ(RefsOf(first), 1u);
  first->answer = true;
  EXPECT_FALSE(source.FireBeforeDelete());
  EXPECT_TRUE(log.empty());
  // A cookie is good for one Unadvise; the second finds no connection.
  EXPECT_EQ(source.events.Unadvise(cookie), CONNECT_E_NOCONNECTION);
}

TEST_F(ConnectionPointTest, SinksGetTheEventInAdviseOrder) {
  // Connected against the order of creation, so the log can only match if the order of Advise
  // counts.
  DWORD a = Advise(second);
  DWORD b = Advise(first);
  EXPECT_NE(a, b);
  source.FireBeforeDelete();
  EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));

  // A sink that unadvises itself while called does not keep the next from
  // its event.
  second->unadviseDuringEvent = &source.events;
  log.clear();
  source.FireBeforeDelete();
  source.FireBeforeDelete();
  // The first firing still reaches both sinks, although "second" disconnects during it; the next
  // one reaches only "first".
  EXPECT_EQ(log, (std::vector<std::string>{"second", "first", "first"}));
}

TEST_F(ConnectionPointTest, FailingHandlerPropagatesToTheFiringSide) {
  DWORD cookie = Advise(first);
  Advise(second);
  first->fail = true;
  EXPECT_THROW(source.FireBeforeDelete(), std::runtime_error);
  // The exception ends the firing, so "second" is not called.
  EXPECT_EQ(log, std::vector<std::string>{"first"});
  // The references taken for the firing were given back.
  EXPECT_EQ(RefsOf(first), 2u);
  EXPECT_EQ(RefsOf(second), 2u);
  // Throwing did not disconnect the sink; its cookie still works.
  EXPECT_EQ(source.events.Unadvise(cookie), S_OK);
}

TEST_F(ConnectionPointTest, SinkWithoutTheInterfaceCannotConnect) {
  NotifySink wrong;
  // Any value but zero, to show that a failed Advise clears the cookie.
  DWORD cookie = 7;
  EXPECT_EQ(source.events.Advise(&wrong, &cookie), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(cookie, 0u);
  EXPECT_EQ(wrong.refs, 1u);
  EXPECT_EQ(source.events.ConnectionCount(), 0u);
}

TEST_F(ConnectionPointTest, ContainerFindsAndListsItsPoints) {
  IConnectionPoint* point = nullptr;
  ASSERT_EQ(source.FindConnectionPoint(kEventsIid, &point), S_OK);
  EXPECT_EQ(point, &source.events);
  IID iid{};
  EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
  EXPECT_EQ(iid, kEventsIid);
  IConnectionPointContainer* container = nullptr;
  EXPECT_EQ(point->GetConnectionPointContainer(&container), S_OK);
  EXPECT_EQ(container, &source);
  container->Release();
  point->Release();
  // The variable still has the old pointer here, so the null check below proves that a failed
  // search resets it.
  EXPECT_EQ(source.FindConnectionPoint(IID_IDispatch, &point), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(point, nullptr);

  IEnumConnectionPoints* points = nullptr;
  ASSERT_EQ(source.EnumConnectionPoints(&points), S_OK);
  IConnectionPoint* found[3] = {};
  ULONG fetched = 0;
  // Asking for three of two points gives S_FALSE with both delivered, and each one carries a
  // reference that the caller must release.
  EXPECT_EQ(points->Next(3, found, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(found[0], &source.events);
  EXPECT_EQ(found[1], &source.notify);
  found[0]->Release();
  found[1]->Release();
  points->Release();
  EXPECT_EQ(source.refs, 1u);
}

TEST_F(ConnectionPointTest, EnumConnectionsListsSinksWithTheirCookies) {
  DWORD a = Advise(first);
  DWORD b = Advise(second);
  IEnumConnections* connections = nullptr;
  ASSERT_EQ(source.events.EnumConnections(&connections), S_OK);
  EXPECT_EQ(connections->Skip(1), S_OK);
  CONNECTDATA data{};
  ASSERT_EQ(connections->Next(1, &data, nullptr), S_OK);
  EXPECT_EQ(data.dwCookie, b);
  EXPECT_EQ(data.pUnk, static_cast<IUnknown*>(second));
  data.pUnk->Release();
  // At the end nothing new is handed out, so data is not released again here.
  EXPECT_EQ(connections->Next(1, &data, nullptr), S_FALSE);
  connections->Reset();
  IEnumConnections* copy = nullptr;
  // Cloned after the Reset, so the copy begins at the first sink.
  ASSERT_EQ(connections->Clone(&copy), S_OK);
  ASSERT_EQ(copy->Next(1, &data, nullptr), S_OK);
  EXPECT_EQ(data.dwCookie, a);
  data.pUnk->Release();
  copy->Release();
  connections->Release();
  EXPECT_EQ(RefsOf(first), 2u);  // only the point's reference is left
}

TEST_F(ConnectionPointTest, PropertyNotificationsReachEverySink) {
  NotifySink a;
  NotifySink b;
  DWORD cookieA = 0;
  DWORD cookieB = 0;
  ASSERT_EQ(source.notify.Advise(&a, &cookieA), S_OK);
  ASSERT_EQ(source.notify.Advise(&b, &cookieB), S_OK);
  source.notify.FireOnChanged(-501);
  EXPECT_EQ(a.changed, std::vector<DISPID>{-501});
  EXPECT_EQ(b.changed, std::vector<DISPID>{-501});
  EXPECT_TRUE(source.notify.FireOnRequestEdit(3));
  b.allowEdit = false;
  // One refusal is enough, even though the other sink agrees.
  EXPECT_FALSE(source.notify.FireOnRequestEdit(3));
  // Both sinks are locals and die before the fixture's source, so they must be disconnected here
  // or the point would be left with dangling pointers.
  EXPECT_EQ(source.notify.Unadvise(cookieA), S_OK);
  EXPECT_EQ(source.notify.Unadvise(cookieB), S_OK);
  EXPECT_EQ(a.refs, 1u);
  EXPECT_EQ(b.refs, 1u);
}

}  // namespace connection_point_test
