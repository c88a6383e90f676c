// The edit modes that work on the selection with clicks, installed by the
// document's input-mode switch: what they post to the view (view commands,
// host notices, the edit-macro request) taken off its queue, the guidance
// they fire, and the settings they read kept and given back.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "UndoFixture.h"
#include "figures/FigureRecord.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/MouseMode.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "shell/DravEvents.h"
#include "shell/DravView.h"
#include "win/Input.h"

namespace clickmode {

inline constexpr UINT kLeft = MK_LBUTTON;
inline constexpr UINT kShift = 4;
inline constexpr UINT kCtrl = 8;
inline constexpr DISPID kGuidanceEvent = 38;
inline constexpr DISPID kOperationGuidanceEvent = 40;
inline constexpr WPARAM kPreviousMode = 32780;
inline constexpr WPARAM kBackToSelect = 32781;
inline constexpr WPARAM kRenewMode = 32783;
inline constexpr UINT kEditMacroRequest = 0x500;

// A Bezier curve of straight segments (each handle on its anchor) through
// the anchors, the style bits given or'ed in.
inline seltest::Bytes StraightBezier(const std::vector<FDMPOINT>& anchors, uint16_t styleBits = 0) {
  const size_t n = anchors.size();
  seltest::Bytes r = figtest::Raw(9, static_cast<uint16_t>(24 * n + 2));
  shared::PutU16LE(r.data() + figures::kCountAt, static_cast<uint16_t>(n));
  uint8_t* handles = r.data() + figures::kListPointsAt + figures::kRecordPointBytes * n;
  for (size_t i = 0; i < n; ++i) {
    figures::PutRecordPoint(r.data() + figures::kListPointsAt + figures::kRecordPointBytes * i,
                            anchors[i]);
    if (i + 1 == n) break;
    figures::PutRecordPoint(handles + 16 * i, anchors[i]);
    figures::PutRecordPoint(handles + 16 * i + 8, anchors[i + 1]);
  }
  shared::PutU16LE(
      r.data() + figures::kStyleAt,
      static_cast<uint16_t>(shared::ReadU16LE(r.data() + figures::kStyleAt) | styleBits));
  return r;
}

class ClickModeTest : public undotest::UndoViewTest {
 protected:
  void SetUp() override {
    UndoViewTest::SetUp();
    setup = doc->GetEditSetup();
    ASSERT_NE(setup, nullptr);
    saved_ = std::make_unique<CEditSetupCopy>(*setup);
    TakeViewCommands();
    TakeMessages(kHostNotifyMessage);
    TakeMessages(kEditMacroRequest);
  }
  void TearDown() override {
    SetHostNotifyMode(false);
    doc->SetInputMode(1);
    saved_->RestoreInto(setup);
    TakeViewCommands();
    TakeMessages(kHostNotifyMessage);
    TakeMessages(kEditMacroRequest);
    UndoViewTest::TearDown();
  }

  template <typename Mode>
  Mode* Start(int type) {
    EXPECT_EQ(doc->SetInputMode(type), 1);
    return dynamic_cast<Mode*>(doc->GetCurrentMode());
  }
  int Click(CMouseMode* mode, int32_t x, int32_t y, UINT keys = 0) {
    const int result = mode->OnLButtonDown(kLeft | keys, page, x, y);
    mode->OnLButtonUp(keys, page, x, y);
    return result;
  }
  // The view commands posted to the view, taken off its queue.
  std::vector<WPARAM> TakeViewCommands() {
    std::vector<WPARAM> commands;
    MSG msg{};
    while (PeekMessageW(&msg, view->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
      commands.push_back(msg.wParam);
    }
    return commands;
  }
  // The lParams of the messages posted to the view, taken off its queue.
  std::vector<LPARAM> TakeMessages(UINT message) {
    std::vector<LPARAM> values;
    MSG msg{};
    while (PeekMessageW(&msg, view->m_hWnd, message, message, PM_REMOVE)) {
      values.push_back(msg.lParam);
    }
    return values;
  }
  std::vector<LPARAM> TakeHostNotices() { return TakeMessages(kHostNotifyMessage); }
  // The first argument of every event with the id, in order (a true flag
  // as 1).
  std::vector<LONG> Args(DISPID id) const {
    std::vector<LONG> values;
    for (const RouteEvent& event : sink->events) {
      if (event.id != id || event.args.empty()) continue;
      const VARIANT& arg = event.args[0];
      values.push_back(arg.vt == VT_BOOL ? -arg.boolVal : arg.lVal);
    }
    return values;
  }
  // The first argument of the last event with the id; -1 when none.
  LONG LastArg(DISPID id) const {
    const std::vector<LONG> values = Args(id);
    return values.empty() ? -1 : values.back();
  }
  void ClearPage() {
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
    selection->ClearSlot(CSelectionManager::kCurrentSlot);
  }

  CEditSetup* setup = nullptr;

 private:
  // The edit setup's fields the modes read.
  struct CEditSetupCopy {
    explicit CEditSetupCopy(const CEditSetup& s)
        : adjust{s.m_adjustMode, s.m_adjustRegion,   s.m_adjustHMode,
                 s.m_adjustHPos, s.m_adjustVMode,    s.m_adjustVPos,
                 s.m_spaceMode,  s.m_spaceDirection, s.m_spaceRegion},
          divide{s.m_divideMode,    s.m_divideCount, s.m_divideMarkKind, s.m_divideMarkSize,
                 s.m_pathCopyCount, s.m_transWay,    s.m_transContinue,  s.m_transCount},
          words{s.m_divideSideMark, s.m_pathCopySide,  s.m_pathCopyPickup,
                s.m_transRemain,    s.m_centerByMouse, s.m_transByValue},
          colour(s.m_divideMarkColor),
          centre(s.m_partsAffineCenter),
          move(s.m_move),
          angle(s.m_transAngle),
          ratios{s.m_affineRatioX, s.m_affineRatioY} {}
    void RestoreInto(CEditSetup* s) const {
      int16_t* a[] = {&s->m_adjustMode, &s->m_adjustRegion,   &s->m_adjustHMode,
                      &s->m_adjustHPos, &s->m_adjustVMode,    &s->m_adjustVPos,
                      &s->m_spaceMode,  &s->m_spaceDirection, &s->m_spaceRegion};
      for (size_t i = 0; i < 9; ++i) *a[i] = adjust[i];
      int16_t* d[] = {&s->m_divideMode,     &s->m_divideCount,   &s->m_divideMarkKind,
                      &s->m_divideMarkSize, &s->m_pathCopyCount, &s->m_transWay,
                      &s->m_transContinue,  &s->m_transCount};
      for (size_t i = 0; i < 8; ++i) *d[i] = divide[i];
      int32_t* w[] = {&s->m_divideSideMark, &s->m_pathCopySide,  &s->m_pathCopyPickup,
                      &s->m_transRemain,    &s->m_centerByMouse, &s->m_transByValue};
      for (size_t i = 0; i < 6; ++i) *w[i] = words[i];
      s->m_divideMarkColor = colour;
      s->m_partsAffineCenter = centre;
      s->m_move = move;
      s->m_transAngle = angle;
      s->m_affineRatioX = ratios[0];
      s->m_affineRatioY = ratios[1];
    }
    int16_t adjust[9];
    int16_t divide[8];
    int32_t words[6];
    uint32_t colour;
    POINT centre;
    POINT move;
    uint16_t angle;
    double ratios[2];
  };
  std::unique_ptr<CEditSetupCopy> saved_;
};

}  // namespace clickmode
