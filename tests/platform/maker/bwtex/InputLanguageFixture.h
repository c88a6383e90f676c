// The input language is process-wide: tests that change it put back the
// language they found.
#pragma once

#include <gtest/gtest.h>

#include "bwtex/TexInputLanguage.h"
#include "win/Font.h"

class InputLanguageFixture : public testing::Test {
 protected:
  void SetUp() override {
    charset_ = TexGetInputCharset();
    layout_ = TexGetInputLayout();
  }
  void TearDown() override { TexInputLanguageChanged(charset_, layout_); }

 private:
  BYTE charset_ = DEFAULT_CHARSET;
  LPARAM layout_ = 0;
};
