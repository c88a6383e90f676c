// Helpers of the core's tests: the registry below the maker's root emptied
// around a test, and the message boxes the core shows, answered and kept.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApplicationRecords.h"
#include "MessageLibrary.h"
#include "bwpre/Errors.h"
#include "win/MessageBox.h"
#include "win/Registry.h"

namespace coretest {

struct ShownBox {
  std::u16string text;
  std::u16string caption;
  UINT style = 0;
};

// The library's settings records are read once and kept, so they go with the
// settings they were read from: the next use reads the emptied registry.
inline void ClearMakerSettings() {
  RegDeleteTreeW(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax");
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
  core::ReleaseLibraryRecords();
}

// Message records of the tests: the general message, the message that shows
// the run time's error text, and a few messages of the core.
inline constexpr uint32_t kQuestion = 0x02030101;  // category 1
inline constexpr uint32_t kFailure = 0x02030102;   // category 5, the error form
inline constexpr uint32_t kComponentMessage = 0x02020201;

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearMakerSettings();
    const core::MessageRecord records[] = {
        {0x02020BC2, 4, u"Error", u"general", 0xBC2, 1, u"drav.hlp", 3010},
        {0x02030A6D, 4, u"Error", u"run time: %PLACE01%", 0xA6D, 2, u"", 0},
        {0x020309BB, 2, u"Warning", u"no such warning", 0x9BB, 3, u"", 0},
        {kQuestion, 1, u"Question", u"save %PLACE01%?", 0x101, 41, u"core.hlp", 501},
        {kFailure, 5, u"Failure", u"failed", 0x102, 42, u"", 0},
        {kComponentMessage, 3, u"Note", u"component note", 0x201, 43, u"drav.hlp", 7},
    };
    core::InstallMessageRecords(records);
    BwSetMessageBoxResponder(
        [this](HWND, std::u16string_view text, std::u16string_view caption, UINT style) {
          boxes.push_back({std::u16string(text), std::u16string(caption), style});
          return answer;
        });
  }
  void TearDown() override {
    BwSetMessageBoxResponder(nullptr);
    core::RemoveMessageRecords();
    SprClearErrorState();
    ClearMakerSettings();
  }

  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> texts;
    for (const ShownBox& box : boxes) texts.push_back(box.text);
    return texts;
  }

  std::vector<ShownBox> boxes;
  int answer = IDOK;
};

}  // namespace coretest
