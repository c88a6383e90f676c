#include "NestedLoops.h"

#include "bwpre/Convert.h"
#include "win/Window.h"

namespace host {

namespace {

constexpr int32_t kDispelAll = 1;

SprValue LongValue(int32_t n) {
  SprValue v = SprEmptyValue;
  v.tag = kSprLongTag;
  v.payload.i32 = n;
  return v;
}

}  // namespace

NestedLoops::~NestedLoops() { EndAll(); }

void NestedLoops::Install(HostObject& workPlace) {
  workPlace.SetMethod(u"Revolve", [this](const auto& args, SprValue* result) {
    if (args.empty()) {
      Run(result);
    } else {
      End(*args.back());
    }
  });
  workPlace.SetMethod(u"RevolveDepth",
                      [this](const auto&, SprValue* result) { *result = LongValue(Depth()); });
  workPlace.SetMethod(u"Dispel", [this](const auto& args, SprValue*) {
    if (!args.empty() && SprToInteger(args[0]) == kDispelAll) EndAll();
  });
}

void NestedLoops::Run(SprValue* result) {
  Loop loop;
  loops_.push_back(&loop);
  // A handler that raises leaves through DispatchMessageW: the loop must not
  // stay listed once its frame is gone.
  struct Unlist {
    std::vector<Loop*>& loops;
    Loop* loop;
    ~Unlist() { std::erase(loops, loop); }
  } unlist{loops_, &loop};
  MSG msg;
  while (!loop.ended) {
    if (!GetMessageW(&msg, nullptr, 0, 0)) {
      // The application quits: the outer loop must see the quit too.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  *result = loop.answer;
}

void NestedLoops::End(const SprValue& value) {
  if (loops_.empty()) return;
  Loop* innermost = loops_.back();
  SprValueRelease(&innermost->answer);
  SprValueCopy(&innermost->answer, &value);
  innermost->ended = true;
}

void NestedLoops::EndAll() {
  for (Loop* loop : loops_) loop->ended = true;
}

}  // namespace host
