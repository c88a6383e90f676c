// The document's command-method context: the state of the numbered command
// methods a macro runs on the document.
//
// It holds what the document control relies on when a macro's execution
// ends: the two running markers (a command method is running; a macro
// drives it), the context's state (1 while a step waits to be ended),
// ending that pending step, and the program-wide selection-display flag
// with the selection overlay it switches. The command methods themselves
// are the numbered macro commands (MacroCommandSet.h).
#pragma once

#include <cstdint>

class CSelectionManager;

class CommandMethodContext {
 public:
  static constexpr int32_t kStateIdle = 0;
  static constexpr int32_t kStatePendingStep = 1;

  explicit CommandMethodContext(CSelectionManager* selection) : selection_(selection) {}

  void SetRunningMarkers(int32_t method, int32_t macro) {
    runningMethod_ = method;
    runningMacro_ = macro;
  }
  void ClearRunningMarkers() { SetRunningMarkers(0, 0); }
  int32_t GetRunningMethodMarker() const { return runningMethod_; }
  int32_t GetRunningMacroMarker() const { return runningMacro_; }

  int32_t GetState() const { return state_; }
  void SetState(int32_t state) { state_ = state; }
  // In state 1 the pending step ends and the context becomes idle; 1 when
  // it ended one.
  int EndPendingStep();
  int GetEndedStepCount() const { return endedSteps_; }

  // Sets the program-wide selection-display flag and shows (the current
  // selection's overlay and handles again) or hides the selection.
  void SetSelectionDisplay(bool on);
  static int32_t GetSelectionDisplayFlag();

 private:
  CSelectionManager* selection_;
  int32_t runningMethod_ = 0;
  int32_t runningMacro_ = 0;
  int32_t state_ = kStateIdle;
  int endedSteps_ = 0;
};
