// Puts the status line's guidance away while something else speaks to the
// user (a window list the host shows, for example): the guidance line,
// "RIGHT", "InputMode", the function-key elements "Func1_1" to "Func1_5"
// and "Func2_Layout" are hidden for the scope's life and shown again when
// it ends. Nothing is touched for flag 0, nor while the document runs as
// an in-place server (its guidance is the status bar's caption).
//
// Not built yet: waits for the counted hiding of these elements; the
// scope shows them at its end whatever they were before.
#pragma once

namespace core {

class CGuidanceSuspendScope {
 public:
  explicit CGuidanceSuspendScope(int flag);
  ~CGuidanceSuspendScope();
  CGuidanceSuspendScope(const CGuidanceSuspendScope&) = delete;
  CGuidanceSuspendScope& operator=(const CGuidanceSuspendScope&) = delete;

 private:
  bool hidden_ = false;
};

}  // namespace core
