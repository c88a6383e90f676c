// The component's application object started and shut down around each test,
// with the window system, input and a manual clock reset.
#pragma once

#include <gtest/gtest.h>

#include "DravControlApp.h"

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BwUseManualClock(true);
    BwResetWindows();
    BwResetInput();
    ASSERT_TRUE(app.InitComponent(app.m_hInstance));
  }
  void TearDown() override {
    app.ExitInstance();
    BwResetWindows();
    BwResetInput();
    BwUseManualClock(false);
  }

  CDravControlApp& app = TheDravApp();
};
