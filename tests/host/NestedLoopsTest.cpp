// The work place's nested loops as a waiting macro uses them: reading
// "Revolve" runs the thread's messages until a message's handler puts
// "Revolve", whose value the read answers.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "HostObject.h"
#include "NestedLoops.h"
#include "shared/ByNameCalls.h"
#include "shared/ScriptValue.h"
#include "win/Window.h"

namespace nestedloopstest {

using shared::ScriptArg;

// What each posted message does when the loop dispatches it, by wParam.
std::vector<std::function<void()>>& Actions() {
  static std::vector<std::function<void()>> actions;
  return actions;
}

LRESULT ActingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) {
    Actions().at(wParam)();
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class NestedLoops : public testing::Test {
 protected:
  void SetUp() override {
    loops.Install(workPlace);
    WNDCLASSW wc{};
    wc.lpfnWndProc = ActingProc;
    wc.lpszClassName = u"BwNestedLoopProbe";
    RegisterClassW(&wc);
    window = CreateWindowExW(0, u"BwNestedLoopProbe", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
  }
  void TearDown() override {
    DestroyWindow(window);
    Actions().clear();
    workPlace.ReleaseValues();
  }

  // Posts a message whose dispatch runs action.
  void Later(std::function<void()> action) {
    Actions().push_back(std::move(action));
    PostMessageW(window, WM_APP, Actions().size() - 1, 0);
  }
  struct Answer {
    uint32_t tag;
    int32_t value;
  };
  // Reads "Revolve": its answer's tag and, for a number, its value.
  Answer Revolve() {
    shared::OwnedScriptValue answer;
    EXPECT_TRUE(shared::GetPropertyByName(&workPlace, u"Revolve", &answer));
    return {answer.tag, answer.tag == kSprEmptyTag ? 0 : answer.ToLong()};
  }
  void PutRevolve(int32_t value) {
    const ScriptArg arg = ScriptArg::InitLong(value);
    const ScriptArg* args[] = {&arg};
    EXPECT_TRUE(shared::PutPropertyByName(&workPlace, u"Revolve", 1, args));
  }
  int32_t Depth() {
    shared::OwnedScriptValue depth;
    shared::GetPropertyByName(&workPlace, u"RevolveDepth", &depth);
    return depth.ToLong();
  }
  void Dispel(int32_t how) {
    const ScriptArg arg = ScriptArg::InitLong(how);
    const ScriptArg* args[] = {&arg};
    shared::CallMethodByName(&workPlace, u"Dispel", nullptr, 1, args);
  }

  host::HostObject workPlace;
  host::NestedLoops loops;
  HWND window = nullptr;
};

TEST_F(NestedLoops, TheReadAnswersTheValueAMessagePutsAndLoopsNest) {
  std::vector<int32_t> depths;
  int32_t inner = 0;
  Later([&] {
    depths.push_back(Depth());
    Later([&] {
      depths.push_back(Depth());
      PutRevolve(3);
    });
    inner = Revolve().value;
    PutRevolve(5);
  });
  EXPECT_EQ(Depth(), 0);
  EXPECT_EQ(Revolve().value, 5);
  EXPECT_EQ(inner, 3);
  EXPECT_EQ(depths, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Depth(), 0);
}

TEST_F(NestedLoops, DispelWithOneEndsEveryLoopAndOtherValuesNone) {
  Later([&] {
    Dispel(2);
    EXPECT_EQ(Depth(), 1);
    Later([&] { Dispel(1); });
  });
  EXPECT_EQ(Revolve().tag, kSprEmptyTag);
  EXPECT_EQ(Depth(), 0);
  // A put with no loop running changes nothing.
  PutRevolve(9);
  Later([&] { PutRevolve(4); });
  EXPECT_EQ(Revolve().value, 4);
}

TEST_F(NestedLoops, AHandlerThatRaisesLeavesNoLoopListed) {
  Later([] { throw std::runtime_error("handler failed"); });
  shared::OwnedScriptValue answer;
  try {
    shared::GetPropertyByName(&workPlace, u"Revolve", &answer);
  } catch (const std::runtime_error&) {
    // The raise may reach the caller or be turned into a failed read.
  }
  EXPECT_EQ(loops.Depth(), 0);
  // A later put finds no dead loop to end.
  PutRevolve(7);
  EXPECT_EQ(loops.Depth(), 0);
}

}  // namespace nestedloopstest
