// The component's application object started and shut down around each test,
// with the window system, input and a manual clock reset.
#pragma once

#include <gtest/gtest.h>

#include "shell/DravControlApp.h"
#include "ProcessStateGuard.h"

// Starts the component as a fresh load of its library does: what an
// earlier start left (shared setup objects, registered formats, settings)
// is let go first. The start leaves the records the core hands over later
// as they were: they take a fresh load's values here.
inline void RestartComponent() {
  CDravControlApp& app = TheDravApp();
  app.ExitInstance();
  app.SetCoordinateDefaults(CoordinateDefaults{});
  app.SetPageTurnOption(0);
  ASSERT_TRUE(app.InitComponent(app.m_hInstance));
}

// Shuts the component down as its library's unloading does; safe to run
// more than once.
inline void ShutDownComponent() { TheDravApp().ExitInstance(); }

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BwUseManualClock(true);
    state_.AtEnd([] { BwUseManualClock(false); });
    state_.Reset(BwResetWindows).Reset(BwResetInput);
    RestartComponent();
    state_.AtEnd(ShutDownComponent);
  }
  void TearDown() override { state_.Release(); }

  CDravControlApp& app = TheDravApp();

 private:
  testsupport::ProcessStateGuard state_;
};
