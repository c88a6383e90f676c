// Documents with figures for the selection tests: small records built field
// by field, the selection settings set through their settings record, and a
// document sited and activated in a view with its events recorded.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "figures/CompositeRecord.h"
#include "shell/services/DocumentError.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "RecordBuilders.h"
#include "RouteEventSink.h"
#include "interaction/SelectionManager.h"
#include "shell/SettingsRecords.h"
#include "ViewFixture.h"
#include "bwoleutl/OleUtlSinks.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"

namespace seltest {

using figtest::Bytes;

// The selection settings record (code 21).
constexpr int kSelectionSettingsCode = 21;
struct SelectionSettings {
  int16_t method = 4;
  int16_t aperture = 3;
  int32_t oneObject = 1;
  int32_t restriction = 0;
  int32_t restrictedKinds = 0;
  int16_t priority = 1;
  int16_t acrossPlanes = 1;
};

inline void ApplySelectionSettings(const SelectionSettings& s) {
  uint8_t record[20] = {};
  shared::PutI16LE(record + 0, s.method);
  shared::PutI16LE(record + 2, s.aperture);
  shared::PutI32LE(record + 4, s.oneObject);
  shared::PutI32LE(record + 8, s.restriction);
  shared::PutI32LE(record + 12, s.restrictedKinds);
  shared::PutI16LE(record + 16, s.priority);
  shared::PutI16LE(record + 18, s.acrossPlanes);
  ASSERT_EQ(ExchangeSettingsRecord(TheDravApp(), kSelectionSettingsCode, record,
                                   SettingsRecordExchange::Direction::kSet),
            SettingsRecordResult::kDone);
}

inline Bytes OnPlane(Bytes record, uint8_t plane) {
  record[figures::kPlaneAt] = plane;
  return record;
}

inline Bytes Locked(Bytes record) {
  shared::PutU16LE(record.data(), shared::ReadU16LE(record.data()) | figures::kFlagLocked);
  return record;
}

inline Bytes Weighted(Bytes record, uint16_t weight) {
  shared::PutU16LE(record.data() + figures::kWeightAt, weight);
  return record;
}

// A polyline through the points; closure 1 makes it closed.
inline Bytes Polyline(const std::vector<FDMPOINT>& points, int closure = 0) {
  Bytes r = figtest::Raw(6, static_cast<uint16_t>(figures::kListPointsAt + 8 * points.size()));
  shared::PutU16LE(r.data() + figures::kStyleAt,
                   static_cast<uint16_t>(closure << figures::kClosureShift));
  shared::PutU16LE(r.data() + figures::kCountAt, static_cast<uint16_t>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    figures::PutRecordPoint(r.data() + figures::kListPointsAt + 8 * i, points[i]);
  }
  return r;
}

// Records whose count word says n points (along the x axis).
inline Bytes PointSetOf(int n) {
  Bytes r = figtest::Raw(5, static_cast<uint16_t>(figures::kListPointsAt + 8 * n));
  shared::PutU16LE(r.data() + figures::kCountAt, static_cast<uint16_t>(n));
  for (int i = 0; i < n; ++i) shared::PutI32LE(r.data() + figures::kListPointsAt + 8 * i, 10 * i);
  return r;
}
inline Bytes BezierOf(int n) {
  Bytes r = figtest::Raw(9, static_cast<uint16_t>(24 * n + 2));
  shared::PutU16LE(r.data() + figures::kCountAt, static_cast<uint16_t>(n));
  return r;
}

// A frame record of a kind: its head of the given size, its size at byte 4
// (four bytes wide for a simple text frame), its rectangle at rectAt.
inline Bytes FrameOf(int kind, int headBytes, int rectAt, FDMRECT rect) {
  Bytes r(static_cast<size_t>(headBytes), 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + figures::kKindWordAt, static_cast<uint16_t>(0x6000 | kind));
  if (kind == 22) {
    shared::PutU32LE(r.data() + figures::kTextFrameLengthAt, static_cast<uint32_t>(headBytes));
  } else {
    shared::PutU16LE(r.data() + figures::kLengthAt, static_cast<uint16_t>(headBytes));
  }
  const int32_t v[] = {rect.left, rect.top, rect.right, rect.bottom};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(r.data() + rectAt + 4 * i, v[i]);
  return r;
}

// A simple text frame (kind 22) over the rectangle.
inline Bytes TextFrame(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  Bytes r = FrameOf(22, figures::kTextFrameHeadBytes, figures::kTextFrameRectAt,
                    FDMRECT{left, top, right, bottom});
  shared::PutI16LE(r.data() + figures::kTextFrameSimpleAt, -1);
  shared::PutU32LE(r.data() + figures::kTextFramePlaceAt, 0xFFFFFFFF);  // its text in the record
  return r;
}

// An image frame (kind 15) over the rectangle.
inline Bytes ImageFrame(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return FrameOf(15, figures::kImageHeadBytes, figures::kFrameRectAt,
                 FDMRECT{left, top, right, bottom});
}

// A composite of the sub-kind holding the children, in order.
inline Bytes Composite(HFDM store, uint8_t subKind, const std::vector<Bytes>& children) {
  Bytes group(shared::kMaxCompositeBytes, 0);
  figures::InitCompositeRecord(group.data());
  group[0] = 1;
  group[figures::kCompositeSubtypeAt] = subKind;
  for (const Bytes& child : children) {
    EXPECT_TRUE(figures::AppendCompositeChild(store, group.data(), child.data()));
  }
  return group;
}

// A fill of the outlines, in order.
inline Bytes FillOfOutlines(const std::vector<Bytes>& outlines) {
  Bytes fill = figtest::FillOf(outlines.front());
  for (size_t i = 1; i < outlines.size(); ++i) {
    const Bytes& outline = outlines[i];
    const uint16_t count = shared::ReadU16LE(fill.data() + 6);
    // Every table entry moves by the new entry's two bytes.
    Bytes grown(fill.size() + 2 + outline.size(), 0);
    std::copy(fill.begin(), fill.begin() + 44 + 2 * count, grown.begin());
    for (int e = 0; e < count; ++e) {
      shared::PutU16LE(grown.data() + 44 + 2 * e,
                       static_cast<uint16_t>(shared::ReadU16LE(fill.data() + 44 + 2 * e) + 2));
    }
    shared::PutU16LE(grown.data() + 44 + 2 * count, static_cast<uint16_t>(fill.size() + 2));
    std::copy(fill.begin() + 44 + 2 * count, fill.end(), grown.begin() + 46 + 2 * count);
    std::copy(outline.begin(), outline.end(), grown.begin() + fill.size() + 2);
    shared::PutU16LE(grown.data() + 4, static_cast<uint16_t>(grown.size()));
    shared::PutU16LE(grown.data() + 6, static_cast<uint16_t>(count + 1));
    fill = std::move(grown);
  }
  return fill;
}

// The figure numbers of a selection, in selection order.
inline std::vector<int> NumbersOf(const CSelection* selection) {
  std::vector<int> numbers;
  if (!selection) return numbers;
  for (const auto& item : selection->Items()) numbers.push_back(item->GetNumber());
  return numbers;
}

// The code of the document error a call raises; 0 when it raises none.
inline uint32_t RaisedCode(const std::function<void()>& call) {
  try {
    call();
  } catch (const CSprException& e) {
    return static_cast<uint32_t>(e.Number());
  }
  return 0;
}

// Keeps the program-wide settings the test changes.
class SettingsKeeper {
 public:
  SettingsKeeper() : saved_(TheDravApp().Settings()) {}
  ~SettingsKeeper() { TheDravApp().MutableSettings() = saved_; }
  SettingsKeeper(const SettingsKeeper&) = delete;
  SettingsKeeper& operator=(const SettingsKeeper&) = delete;

 private:
  ProgramSettings saved_;
};

// A document activated in a view, with its events recorded and figures
// appended to its first page.
class SelectionViewTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    doc = doc_->get();
    SetFocus(view->m_hWnd);
    ASSERT_EQ(doc->GetActiveView(), view);
    ASSERT_EQ(doc->GetActiveViewPane(), activePane);
    page = static_cast<int16_t>(doc->GetFirstPageIndex());
    ASSERT_EQ(activePane->GetCurrentPage(), page);
    selection = doc->GetSelectionManager();
    doc->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
    sink = new RouteEventSink;
    ASSERT_EQ(OleUtlConnectSink(object_, IID_DDravDocEvents, sink, &cookie_), S_OK);
  }
  void TearDown() override {
    OleUtlDisconnectSink(object_, IID_DDravDocEvents, cookie_);
    object_->Release();
    sink->Release();
    ActiveViewTest::TearDown();
  }

  int Append(const Bytes& record) {
    EXPECT_EQ(doc->AppendFigure(page, const_cast<uint8_t*>(record.data())), 1);
    return doc->GetFigureCount(page) - 1;
  }
  // Makes the figures the current selection.
  void SelectCurrent(std::initializer_list<int> figures) {
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int figure : figures) ASSERT_EQ(selection->AddToWorkingSelection(page, figure), 1);
    selection->CommitWorkingSelection(1, 0);
  }
  // A point pick through the manager at (x, y).
  int PickAt(int32_t x, int32_t y, uint32_t code, int allowPointMode = 0, int aperture = 0) {
    return selection->SelectAt(activePane, page, FDMRECT{x, y, x, y}, FDMPOINT{x, y}, code,
                               allowPointMode, aperture);
  }
  std::vector<int> Working() const {
    return NumbersOf(selection->GetSelection(CSelectionManager::kWorkingSlot));
  }
  // The change flags (bit 0 first) of the attribute-changed events the sink
  // heard since it was last cleared; 0 when none fired.
  uint32_t AttributeChangeFlags() const {
    uint32_t flags = 0;
    for (const RouteEvent& e : sink->events) {
      if (e.id != kEventXbwAttributeChanged) continue;
      for (size_t i = 0; i < e.args.size(); ++i) {
        if (e.args[i].boolVal != VARIANT_FALSE) flags |= 1u << i;
      }
    }
    return flags;
  }
  std::vector<int> Current() const {
    return NumbersOf(selection->GetSelection(CSelectionManager::kCurrentSlot));
  }

  SettingsKeeper settings;
  CDravDoc* doc = nullptr;
  int16_t page = 0;
  CSelectionManager* selection = nullptr;
  RouteEventSink* sink = nullptr;

 private:
  IOleObject* object_ = nullptr;
  DWORD cookie_ = 0;
};

}  // namespace seltest
