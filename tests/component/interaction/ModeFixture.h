// The view's own modes run as the document's current mode on a page with
// figures: the mode made by the input-mode switch, events and beeps
// recorded.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "view/EditPane.h"
#include "interaction/MouseMode.h"
#include "SelectionFixture.h"
#include "shell/SettingsRecords.h"
#include "win/Input.h"

namespace modetest {

inline constexpr UINT kLeft = MK_LBUTTON;

// Sets the add-to-selection key through its settings record (code 25,
// byte 32: 1 for Shift, 0 for Ctrl); the other key toggles.
inline void UseAddKey(bool shift) {
  constexpr int kAddKeySettingsCode = 25;
  constexpr int kAddKeyShiftAt = 32;
  std::array<uint8_t, 48> record{};
  ASSERT_EQ(ExchangeSettingsRecord(TheDravApp(), kAddKeySettingsCode, record.data(),
                                   SettingsRecordExchange::Direction::kGet),
            SettingsRecordResult::kDone);
  shared::PutI32LE(&record[kAddKeyShiftAt], shift ? 1 : 0);
  ASSERT_EQ(ExchangeSettingsRecord(TheDravApp(), kAddKeySettingsCode, record.data(),
                                   SettingsRecordExchange::Direction::kSet),
            SettingsRecordResult::kDone);
}

class ModeTest : public seltest::SelectionViewTest {
 protected:
  CMouseMode* Switch(int type) {
    EXPECT_EQ(doc->SetInputMode(type), 1);
    sink->Clear();
    return doc->GetCurrentMode();
  }
  void Click(CMouseMode* mode, int32_t x, int32_t y) {
    mode->OnLButtonDown(kLeft, page, x, y);
    mode->OnLButtonUp(0, page, x, y);
  }
  // The first argument of every event with the id, in order.
  std::vector<LONG> Args(DISPID id) const {
    std::vector<LONG> values;
    for (const RouteEvent& event : sink->events) {
      if (event.id == id && !event.args.empty()) values.push_back(event.args[0].lVal);
    }
    return values;
  }
  int Cursor() const { return doc->GetActiveViewPane()->GetCursorShape(); }
};

}  // namespace modetest
