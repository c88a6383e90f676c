// The one view sink a view object keeps: which aspects reach it, priming,
// telling it once only, a sink that replaces itself while it is told, and
// the references the slot holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "com/SimpleUnknown.h"
#include "com/ViewObject.h"

namespace {

// Notes each aspect it is told of; may run an action on the next one.
class ViewSink : public com::SimpleUnknown<IAdviseSink, IID_IAdviseSink> {
 public:
  std::string told;
  LONG lastIndex = 0;
  std::function<void()> onNext;
  ULONG References() {
    AddRef();
    return Release();
  }
  void OnDataChange(FORMATETC*, STGMEDIUM*) override { told += 'd'; }
  void OnViewChange(DWORD aspect, LONG index) override {
    told += std::to_string(aspect);
    lastIndex = index;
    if (onNext) std::exchange(onNext, nullptr)();
  }
  void OnRename(IMoniker*) override {}
  void OnSave() override {}
  void OnClose() override {}
};

TEST(ViewAdviseSlot, OnlyTheAdvisedAspectsReachTheSinkAndItIsHeldUntilDropped) {
  auto* sink = new ViewSink;
  {
    com::ViewAdviseSlot slot;
    ASSERT_EQ(slot.Set(DVASPECT_CONTENT | DVASPECT_ICON, 0, sink), S_OK);
    EXPECT_EQ(sink->References(), 2u);
    slot.SendOnViewChange(DVASPECT_CONTENT);
    slot.SendOnViewChange(DVASPECT_THUMBNAIL);
    slot.SendOnViewChange(DVASPECT_ICON);
    EXPECT_EQ(sink->told, "14");
    EXPECT_EQ(sink->lastIndex, -1);

    DWORD aspects = 0, flags = 9;
    IAdviseSink* kept = nullptr;
    ASSERT_EQ(slot.Get(&aspects, &flags, &kept), S_OK);
    EXPECT_EQ(aspects, DVASPECT_CONTENT | DVASPECT_ICON);
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(kept, sink);
    kept->Release();
    // Null drops the sink: nothing more is told, and the slot answers none.
    ASSERT_EQ(slot.Set(DVASPECT_CONTENT, 0, nullptr), S_OK);
    EXPECT_EQ(sink->References(), 1u);
    slot.SendOnViewChange(DVASPECT_CONTENT);
    EXPECT_EQ(sink->told, "14");
    ASSERT_EQ(slot.Get(&aspects, nullptr, &kept), S_OK);
    EXPECT_EQ(kept, nullptr);
    EXPECT_EQ(aspects, 0u);
    // A slot that goes lets go of its sink.
    slot.Set(DVASPECT_CONTENT, 0, sink);
  }
  EXPECT_EQ(sink->References(), 1u);
  sink->Release();
}

TEST(ViewAdviseSlot, APrimedSinkIsToldAtOnceAndAOnceOnlySinkIsDroppedAfterItsFirst) {
  struct Case {
    const char* name;
    DWORD flags;
    std::string toldAtSet;
    std::string toldAfterTwo;
  };
  const Case cases[] = {
      {"plain", 0, "", "11"},
      {"primed", ADVF_PRIMEFIRST, "1", "111"},
      {"once", ADVF_ONLYONCE, "", "1"},
      {"primed once", ADVF_PRIMEFIRST | ADVF_ONLYONCE, "1", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* sink = new ViewSink;
    com::ViewAdviseSlot slot;
    ASSERT_EQ(slot.Set(DVASPECT_CONTENT, c.flags, sink), S_OK);
    EXPECT_EQ(sink->told, c.toldAtSet);
    slot.SendOnViewChange(DVASPECT_CONTENT);
    slot.SendOnViewChange(DVASPECT_CONTENT);
    EXPECT_EQ(sink->told, c.toldAfterTwo);
    slot.Set(0, 0, nullptr);
    EXPECT_EQ(sink->References(), 1u);
    sink->Release();
  }
}

// A sink that puts another one in its place while it is told: the new one
// hears the next change, and the first one is not freed under its call.
TEST(ViewAdviseSlot, ASinkThatReplacesItselfWhileToldHandsOverTheNextChange) {
  auto* first = new ViewSink;
  auto* second = new ViewSink;
  com::ViewAdviseSlot slot;
  slot.Set(DVASPECT_CONTENT, 0, first);
  first->onNext = [&] { slot.Set(DVASPECT_CONTENT, 0, second); };
  slot.SendOnViewChange(DVASPECT_CONTENT);
  slot.SendOnViewChange(DVASPECT_CONTENT);
  EXPECT_EQ(first->told, "1");
  EXPECT_EQ(second->told, "1");
  EXPECT_EQ(first->References(), 1u);
  first->Release();
  slot.Set(0, 0, nullptr);
  second->Release();
}

}  // namespace
