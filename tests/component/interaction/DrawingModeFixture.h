// The drawing modes as the document's current mode in an activated view:
// the input settings, the current line, arrow and fill attributes they read
// are kept and put back, host notices are taken off the view's queue and
// the records the modes add are read from the page.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "UndoFixture.h"
#include "interaction/FigureInputMode.h"
#include "objectmodel/attributes/ArrowStyle.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/Interior.h"
#include "shell/DravEvents.h"
#include "win/Input.h"

namespace drawtest {

using seltest::Bytes;

inline constexpr UINT kNoKeys = 0;
inline constexpr UINT kShift = CFigureInputMode::kShiftKey;
inline constexpr UINT kCtrl = CFigureInputMode::kCtrlKey;

inline FDMPOINT At(int32_t x, int32_t y) { return FDMPOINT{x, y}; }
inline FDMPOINT PointAt(const Bytes& record, size_t offset) {
  return figures::ReadRecordPoint(record.data() + offset);
}
inline bool operator==(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }

class DrawingModeTest : public undotest::UndoViewTest {
 protected:
  void SetUp() override {
    UndoViewTest::SetUp();
    CInputSetup* setup = doc->GetInputSetup();
    savedSetup_ = {setup->m_lineMode,    setup->m_lineHVMode,    setup->m_lineRoadMode,
                   setup->m_boxMode,     setup->m_circleMode,    setup->m_circleShape,
                   setup->m_circleData,  setup->m_ellipseMode,   setup->m_ellipseShape,
                   setup->m_ellipseData, setup->m_ellipseRotate, setup->m_circleRoadData};
    CBorder* border = doc->GetBorder(0);
    savedWeight_ = border->m_weight;
    savedLineStyle_ = border->m_lineStyle;
    std::copy(std::begin(border->m_userLineStyle), std::end(border->m_userLineStyle),
              savedPattern_);
    savedArrowSide_ = doc->GetArrowStyle()->m_arrowSide;
    savedInteriorType_ = doc->GetInterior()->m_interiorType;
    SetHostNotifyMode(true);
    TakeNotices();
  }
  void TearDown() override {
    SetHostNotifyMode(false);
    BwFeedKey(VK_TAB, false);
    CInputSetup* setup = doc->GetInputSetup();
    int16_t* fields[] = {&setup->m_lineMode,    &setup->m_lineHVMode,    &setup->m_lineRoadMode,
                         &setup->m_boxMode,     &setup->m_circleMode,    &setup->m_circleShape,
                         &setup->m_circleData,  &setup->m_ellipseMode,   &setup->m_ellipseShape,
                         &setup->m_ellipseData, &setup->m_ellipseRotate, &setup->m_circleRoadData};
    for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = savedSetup_[i];
    CBorder* border = doc->GetBorder(0);
    border->m_weight = savedWeight_;
    border->m_lineStyle = savedLineStyle_;
    std::copy(std::begin(savedPattern_), std::end(savedPattern_), border->m_userLineStyle);
    doc->GetArrowStyle()->m_arrowSide = savedArrowSide_;
    doc->GetInterior()->m_interiorType = savedInteriorType_;
    // The mode goes before the document: its end may fire events.
    doc->SetInputMode(1);
    UndoViewTest::TearDown();
  }

  template <typename Mode>
  Mode* Start(int type) {
    EXPECT_EQ(doc->SetInputMode(type), 1);
    sink->Clear();
    auto* mode = dynamic_cast<Mode*>(doc->GetCurrentMode());
    EXPECT_NE(mode, nullptr);
    return mode;
  }

  // Press at a, move to b, release at b.
  void Drag(CMouseMode* mode, FDMPOINT a, FDMPOINT b, UINT keys = kNoKeys) {
    mode->OnLButtonDown(keys | MK_LBUTTON, page, a.x, a.y);
    mode->OnMouseMove(keys | MK_LBUTTON, page, b.x, b.y);
    mode->OnLButtonUp(keys, page, b.x, b.y);
  }
  void Click(CMouseMode* mode, FDMPOINT p, UINT keys = kNoKeys) {
    mode->OnMouseMove(keys, page, p.x, p.y);
    mode->OnLButtonDown(keys | MK_LBUTTON, page, p.x, p.y);
    mode->OnLButtonUp(keys, page, p.x, p.y);
  }

  // The host notices posted since the last call.
  std::vector<LPARAM> TakeNotices() {
    std::vector<LPARAM> values;
    MSG msg{};
    while (PeekMessageW(&msg, view->m_hWnd, kHostNotifyMessage, kHostNotifyMessage, PM_REMOVE)) {
      values.push_back(msg.lParam);
    }
    return values;
  }
  // The first argument of every event with the id, in order.
  std::vector<LONG> Args(DISPID id) const {
    std::vector<LONG> values;
    for (const RouteEvent& event : sink->events) {
      if (event.id == id && !event.args.empty()) values.push_back(event.args[0].lVal);
    }
    return values;
  }
  int Fired(DISPID id) const {
    int count = 0;
    for (const RouteEvent& event : sink->events) count += event.id == id ? 1 : 0;
    return count;
  }
  Bytes LastRecord() {
    const std::vector<Bytes> records = PageRecords(page);
    return records.empty() ? Bytes{} : records.back();
  }
  int Count() { return doc->GetFigureCount(page); }

 private:
  std::vector<int16_t> savedSetup_;
  double savedWeight_ = 0;
  int16_t savedLineStyle_ = 0;
  uint8_t savedPattern_[sizeof(CBorder::m_userLineStyle)] = {};
  int16_t savedArrowSide_ = 1;
  int16_t savedInteriorType_ = 0;
};

}  // namespace drawtest
