// Trackers started by hand on a document in a view: an owner that records
// what its trackers tell it, and the document's figures at hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "files/AutoBackup.h"
#include "shell/DravView.h"
#include "interaction/ModeTracker.h"
#include "interaction/MouseModeFactory.h"
#include "UndoFixture.h"

namespace trackertest {

// A point as a pair, so that a failing check prints it.
inline std::pair<int32_t, int32_t> XY(FDMPOINT p) { return {p.x, p.y}; }

// The event numbers the trackers fire.
inline constexpr DISPID kGuidanceEvent = 38;
inline constexpr DISPID kOperationGuidanceEvent = 40;
inline constexpr DISPID kShortcutMenuEvent = 33;
// Mouse keys of the messages.
inline constexpr UINT kLeft = 1;
inline constexpr UINT kShift = 4;
inline constexpr UINT kCtrl = 8;

// The owner of a tracker, as the press handlers are: it records the
// tracker's OnDetach and ReservedNotify calls. Installed as the document's
// mode it reports its tracker's state, as the select-and-edit mode does.
class OwnerMode : public CStandInMouseMode {
 public:
  explicit OwnerMode(CDravDoc* document) : CStandInMouseMode(document, MouseModeSpec{}) {}

  void OnDetach(int value) override { detaches.push_back(value); }
  void ReservedNotify(int value) override { notices.push_back(value); }
  int GetState() override { return tracker ? tracker->GetState() : kStateIdle; }

  std::vector<int> detaches;
  std::vector<int> notices;
  CModeTracker* tracker = nullptr;
};

class TrackerTest : public undotest::UndoViewTest {
 protected:
  void SetUp() override {
    UndoViewTest::SetUp();
    owner = std::make_unique<OwnerMode>(doc);
  }
  void TearDown() override {
    owner.reset();
    UndoViewTest::TearDown();
  }

  // The guidance pairs fired, in order.
  std::vector<std::pair<LONG, LONG>> GuidancePairs() const {
    std::vector<std::pair<LONG, LONG>> pairs;
    LONG guidance = -1;
    for (const RouteEvent& event : sink->events) {
      if (event.id == kGuidanceEvent) guidance = event.args[0].lVal;
      if (event.id == kOperationGuidanceEvent) pairs.emplace_back(guidance, event.args[0].lVal);
    }
    return pairs;
  }
  UINT AcceleratorTable() const { return view->GetAcceleratorId(); }
  // The add-to-selection key of the settings.
  static UINT AddKey() { return static_cast<UINT>(TheDravApp().Settings().continueSelectionKey); }

  std::unique_ptr<OwnerMode> owner;
};

}  // namespace trackertest
