// The view's own modes run as the document's current mode on a page with
// figures: the mode made by the input-mode switch, events and beeps
// recorded.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "SelectionFixture.h"
#include "figures/FigureRecord.h"
#include "figures/MeasureLineFigure.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "shared/ByteOrder.h"
#include "interaction/MouseMode.h"
#include "shell/DravItem.h"
#include "shell/SettingsRecords.h"
#include "view/EditPane.h"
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

// A video control shown over a paste frame, as the container holds it:
// shown while the view activates it in place.
class ShownControl final : public IDravItem {
 public:
  explicit ShownControl(int page) : page_(page) {}
  int GetItemIndex() const override { return 1; }
  int GetTypeCode() const override { return '8'; }
  bool IsClientItem() const override { return true; }
  bool IsControlItem() const override { return true; }
  HWND GetControlWindow() const override { return reinterpret_cast<HWND>(1); }
  int GetPage() const override { return page_; }
  int GetFigurePlane() const override { return 1; }
  HRESULT QueryControlInterface(REFIID) override { return S_OK; }
  int QueryControlMode() override { return 2; }
  int GetInPlaceState() const override { return state_; }
  void SetInPlaceState(int state) override { state_ = state; }
  bool IsActiveItem() const override { return false; }
  void ActivateInPlace(CEditPane*) override { shown = true; }
  void Deactivate() override {
    shown = false;
    state_ = 0;
  }
  void Reposition() override {}
  bool shown = false;

 private:
  int page_;
  int state_ = 0;
};

// A dimension of the setup's type measuring 4000 units along y = 0 from x,
// its dimension line 2000 above, built and stored as the input does; a
// label given takes the place of the measured value's text.
inline seltest::Bytes DimensionRecord(CDravDoc* doc, const CMLineSetup& setup, int32_t x,
                                      const char* label = nullptr) {
  CMeasureLineFigure figure;
  figure.SetDocument(doc);
  figure.ApplySetup(setup, true);
  figure.SetPoint(0, {x, 0});
  figure.SetPoint(1, {x + 4000, 0});
  figure.ComputeValue({x + 1000, 50});
  if (label) figure.SetLabelText(0, label);
  figure.SetInputPoint(1, 0, x + 2000, -2000);
  figure.SetInputPoint(2, 0, x + 2000, -2000);
  EXPECT_EQ(figure.Build(), 1);
  figure.StoreSettings();
  const uint8_t* record = figure.GetRecord();
  return seltest::Bytes(record, record + shared::ReadU16LE(record + figures::kLengthAt));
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
  // The edit modes the view asked the host to return to (its
  // xbwRenewEditMode), in order; the events taken leave the sink.
  std::vector<short> TakeRenewedEditModes() {
    std::vector<short> modes;
    auto& events = sink->events;
    for (auto it = events.begin(); it != events.end();) {
      if (it->id != kEventXbwRenewEditMode) {
        ++it;
        continue;
      }
      modes.push_back(it->args.empty() ? short{-1} : it->args[0].iVal);
      for (VARIANT& v : it->args) VariantClear(&v);
      it = events.erase(it);
    }
    return modes;
  }
  // The view asked the host once to return to the input mode of type; the
  // host starts it, as its command for that edit mode does.
  void ExpectReturnTo(int type) {
    EXPECT_EQ(TakeRenewedEditModes(),
              std::vector<short>{static_cast<short>(doc->GetEditModeOf(type))});
    EXPECT_EQ(doc->SetInputMode(type), 1);
  }
};

}  // namespace modetest
